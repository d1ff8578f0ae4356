/*
 * Creates five posed root objects as camera rigs, then one camera placed in world space from the
 * in-game rig's pose. The rigs have to be posed first, since the camera's start is computed
 * through that rig's transform. The camera is not parented to a rig here; the returned struct
 * holds non-owning pointers to the scene's objects.
 */
#include "content/scene/camera_rigs.h"

#include "content/board/board_layout.h"
#include "engine/app/engine.h"
#include "engine/render/camera.h"

namespace content {

using engine::GameObject;
using engine::Vector3;

namespace {

GameObject& addRig(engine::Scene& scene, const char* name, const Vector3& position,
                   const Vector3& euler) {
  GameObject& rig = scene.createObject(name);
  rig.setPosition(position);
  rig.setEulerAngles(euler);
  return rig;
}

}  // namespace

CameraRigs buildCameraRigs(engine::Engine& engine) {
  engine::Scene& scene = engine.scene();
  CameraRigs out;
  const float y = layout::kPieceY;
  const float baseline = layout::kBaselineZ;
  constexpr float kPitch = 50.0f;
  out.mainMenuParent =
      &addRig(scene, "cameraMainMenuParent", {35.0f, 26.0f, -23.0f}, {32.0f, 317.0f, 0.0f});
  out.inGameParent =
      &addRig(scene, "cameraInGameParent", {0.0f, y, -baseline}, {kPitch, 0.0f, 0.0f});
  out.topParent = &addRig(scene, "cameraTopParent", {0.0f, 44.0f, 0.0f}, {90.0f, 0.0f, 0.0f});
  // Mirrors the in-game rig: the opposite baseline with a 180 degree yaw, so the same pitch looks
  // back over the board.
  out.aiParent = &addRig(scene, "cameraAiParent", {0.0f, y, baseline}, {kPitch, 180.0f, 0.0f});
  out.freeViewParent =
      &addRig(scene, "cameraFreeViewParent", {0.0f, y, 0.0f}, {kPitch, 0.0f, 0.0f});

  GameObject& cameraObject = scene.createObject("Main Camera");
  cameraObject.setTag("MainCamera");
  // Where the in-game rig holds the camera at the default pitch and zoom: 3.5 up and
  // pitch / 3.4 + 15 back.
  constexpr float kZoom = 15.0f;
  // With a pitch of 50 this is 50 / 3.4 + 15, about 29.7 back along the rig's own tilted axis, so
  // the camera ends up well above the board as well as behind it.
  const Vector3 local(0.0f, 3.5f, -(kPitch / 3.4f + kZoom));
  cameraObject.setPosition(out.inGameParent->transformPoint(local));
  cameraObject.setRotation(out.inGameParent->rotation());
  auto& camera = cameraObject.addComponent<engine::Camera>();
  camera.fieldOfView = 52.0f;
  camera.nearClip = 0.5f;
  camera.farClip = 600.0f;
  camera.setViewportSize(engine.screenWidth(), engine.screenHeight());
  engine.setMainCamera(&camera);
  out.cameraObject = &cameraObject;
  out.camera = &camera;

  out.renderTextureUI = &scene.createObject("cameraRenderTextureUI");
  return out;
}

}  // namespace content
