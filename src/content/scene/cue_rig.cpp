#include "content/scene/cue_rig.h"

#include <string>

#include "content/assets/piece_textures.h"
#include "content/board/board_layout.h"
#include "content/scene/scene_meshes.h"
#include "engine/app/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace content {

using engine::GameObject;
using engine::Vector3;

CueRig buildCueRig(engine::Engine& engine, Resources& res, const Vector3& strikerPosition) {
  engine::Scene& scene = engine.scene();
  CueRig out;
  GameObject& pivot = scene.createObject("cueParent");
  pivot.setPosition(strikerPosition);
  out.cueParent = &pivot;

  GameObject& cue = scene.createObject("cueObj", &pivot);
  cue.setLayer(layers::kCue);
  // A broad target along the stick's length, starting behind the striker's touch area so a
  // press on the striker is not taken for a press on the cue.
  constexpr float kTargetNear = 1.3f;
  constexpr float kTargetFar = 12.0f;
  auto& target =
      cue.addComponent<engine::BoxCollider>(Vector3(2.0f, 1.2f, kTargetFar - kTargetNear));
  target.setCenter({0.0f, 0.2f, -(kTargetNear + kTargetFar) * 0.5f});
  target.setTrigger(true);
  out.cueObj = &cue;
  out.cueCollider = &target;

  GameObject& group = scene.createObject("group", &cue);
  // The rest pull-back the aiming stage keeps with no power set.
  group.setLocalPosition({0.0f, 0.0f, -0.6f});
  out.group = &group;
  GameObject& setPos = scene.createObject("setPos", &group);
  out.setPos = &setPos;

  // About 34 cm long, tapering from 5 mm to 2 mm in radius.
  const engine::Mesh& stick = res.add(cueStickMesh(13.0f, 0.2f, 0.085f));
  for (int c = 0; c < kCueDesignCount; ++c) {
    GameObject& model = scene.createObject("stick" + std::to_string(c), &setPos);
    // The tip stops just short of the striker's edge, at the striker's middle height.
    model.setLocalPosition({0.0f, 0.03f, -(layout::kStrikerRadius + 0.1f)});
    engine::Material lacquer;
    lacquer.texture = &res.add(makeCueTexture(c));
    engine.resources().addSprite("cues/" + std::to_string(c), res.sprite(*lacquer.texture));
    lacquer.specularStrength = 0.55f;
    lacquer.shininess = 72.0f;
    model.addComponent<engine::MeshRenderer>(&stick, lacquer);
    model.setActive(false);
    out.sticks[std::size_t(c)] = &model;
  }

  // At rest the holder waits beyond the near frame, a little to the right of the aim.
  GameObject& holding = scene.createObject("cueSetPosHoldingParent");
  holding.setPosition({strikerPosition.x + 4.0f, strikerPosition.y, -layout::kFrameOuter});
  holding.lookAt(strikerPosition);
  out.holdingParent = &holding;
  out.holdingRotator = &scene.createObject("rotator", &holding);
  return out;
}

}  // namespace content
