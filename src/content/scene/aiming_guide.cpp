#include "content/scene/aiming_guide.h"

#include "content/board/board_layout.h"
#include "content/scene/scene_meshes.h"
#include "engine/app/engine.h"
#include "engine/render/mesh_renderer.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using engine::Vector3;

namespace {

// Just above the surface, so the guide never flickers into it; shadows are drawn first.
constexpr float kGuideLift = 0.012f;

Material guideMaterial(float alpha) {
  Material m;
  m.baseColor = Color(1.0f, 1.0f, 1.0f, alpha);
  m.unlit = true;
  m.transparent = true;
  m.renderOrder = 2;
  return m;
}

// A mesh child lowered from piece height onto the surface.
GameObject& addLoweredMesh(engine::Scene& scene, GameObject& parent, const engine::Mesh& mesh,
                           const Material& material) {
  GameObject& o = scene.createObject("mesh", &parent);
  o.setLocalPosition({0.0f, layout::kSurfaceY + kGuideLift - layout::kPieceY, 0.0f});
  o.addComponent<MeshRenderer>(&mesh, material);
  return o;
}

}  // namespace

GuideObjects buildAimingGuide(engine::Engine& engine, Resources& res, const Vector3& striker) {
  engine::Scene& scene = engine.scene();
  GuideObjects out;
  // The strokes carry their own soft edges and outline in their vertex colours; the
  // material draws them as they are.
  const Material line = guideMaterial(1.0f);
  const Material arrow = guideMaterial(1.0f);
  const engine::Mesh& lineMesh = res.add(guideLineMesh(0.22f));
  const engine::Mesh& arrowMesh = res.add(guideArrowMesh(0.22f, 0.56f, 0.32f));
  const Vector3 onSurface(striker.x, layout::kSurfaceY + kGuideLift, striker.z);

  GameObject& mainLine = scene.createObject("guideMainLine");
  mainLine.setPosition(onSurface);
  GameObject& mainLineMesh = scene.createObject("mesh", &mainLine);
  out.mainLineRenderer = &mainLineMesh.addComponent<MeshRenderer>(&lineMesh, line);
  // Up to the ring's place below, short of it by what the game shortens the line by.
  mainLine.setLocalScale({1.0f, 1.0f, 5.0f - 0.54f});
  out.mainLine = &mainLine;

  GameObject& ring = scene.createObject("guideColRing");
  ring.setPosition({striker.x, layout::kPieceY, striker.z + 5.0f});
  const engine::Mesh& ringMesh =
      res.add(guideRingMesh(layout::kStrikerRadius - 0.15f, layout::kStrikerRadius - 0.03f));
  out.colRingRenderer = addLoweredMesh(scene, ring, ringMesh, line).getComponent<MeshRenderer>();
  out.colRing = &ring;

  const auto addArrow = [&](const char* name, GameObject*& object, GameObject*& scaler,
                            GameObject*& mesh) {
    GameObject& o = scene.createObject(name);
    o.setPosition({striker.x, layout::kPieceY, striker.z + 5.0f});
    GameObject& s = scene.createObject("scaler", &o);
    GameObject& m = addLoweredMesh(scene, s, arrowMesh, arrow);
    m.setActive(false);
    object = &o;
    scaler = &s;
    mesh = &m;
  };
  addArrow("guideDirStriker", out.dirStriker, out.dirStrikerScaler, out.dirStrikerMesh);
  addArrow("guideDirTarget", out.dirTarget, out.dirTargetScaler, out.dirTargetMesh);

  GameObject& fullLine = scene.createObject("guideFullLine");
  fullLine.setPosition(onSurface);
  // Up to the far side of the board.
  fullLine.setLocalScale({1.0f, 1.0f, layout::kHalfSize - striker.z});
  fullLine.addComponent<MeshRenderer>(&lineMesh, line);
  fullLine.setActive(false);
  out.fullLine = &fullLine;

  out.mainLineRenderer->setEnabled(false);
  out.colRingRenderer->setEnabled(false);

  GameObject& indicator = scene.createObject("ballInHandIndicator");
  indicator.setPosition({striker.x, layout::kSurfaceY + kGuideLift, striker.z});
  indicator.setLocalScale({4.5f, 1.0f, 4.5f});
  Material glow = guideMaterial(0.65f);
  glow.baseColor = Color(1.0f, 0.86f, 0.55f, 0.65f);
  indicator.addComponent<MeshRenderer>(&res.add(engine::meshes::ring(0.165f, 0.2f, 48)), glow);
  indicator.setActive(false);
  out.ballInHandIndicator = &indicator;
  return out;
}

}  // namespace content
