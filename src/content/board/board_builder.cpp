#include "content/board/board_builder.h"

#include <string>

#include "content/assets/board_texture.h"
#include "content/assets/room_textures.h"
#include "content/board/board_layout.h"
#include "content/board/board_meshes.h"
#include "engine/app/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace content {

using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using engine::Vector3;

namespace {

// A side collider from corner lo to corner hi.
GameObject& addSide(engine::Scene& scene, GameObject& parent, std::string name, Vector3 lo,
                    Vector3 hi) {
  GameObject& side = scene.createObject(std::move(name), &parent);
  side.setPosition((lo + hi) * 0.5f);
  side.setTag("colSideTag");
  side.setLayer(layers::kRails);
  side.addComponent<engine::BoxCollider>(glm::abs(hi - lo));
  return side;
}

// The sides of the frame: for each rail, the stretch between its two rims with its face
// on the surface's edge, and behind each rim a face set back by the rim's depth.
std::vector<GameObject*> buildSides(engine::Scene& scene, GameObject& frame) {
  GameObject& parent = scene.createObject("sides", &frame);
  const float h = layout::kHalfSize;
  const float outer = layout::kFrameOuter;
  const float rim = layout::kRimStart;
  const float behind = h + layout::kRimDepth;
  const float y0 = layout::kRailColliderBottomY;
  const float y1 = layout::kRailColliderTopY;
  std::vector<GameObject*> sides;
  int n = 0;
  const auto add = [&](Vector3 lo, Vector3 hi) {
    sides.push_back(&addSide(scene, parent, "side" + std::to_string(n++), lo, hi));
  };
  for (const float s : {-1.0f, 1.0f}) {
    // Rails along x at z = s * h, then along z at x = s * h.
    add({-rim, y0, s * h}, {rim, y1, s * outer});
    add({s * h, y0, -rim}, {s * outer, y1, rim});
    for (const float e : {-1.0f, 1.0f}) {
      add({e * rim, y0, s * behind}, {e * outer, y1, s * outer});
      add({s * behind, y0, e * rim}, {s * outer, y1, e * outer});
    }
  }
  return sides;
}

}  // namespace

void applyLayerCollisions(engine::PhysicsWorld& physics) {
  for (const int apart :
       {layers::kStrikerTouch, layers::kRackTouch, layers::kBoundingBox, layers::kCue}) {
    for (int other = 0; other < 32; ++other) physics.setLayerCollision(apart, other, false);
  }
}

BoardObjects buildBoard(engine::Engine& engine, Resources& res) {
  engine::Scene& scene = engine.scene();
  BoardObjects out;

  // The playing surface, its markings painted into the texture, its holes cut.
  GameObject& board = scene.createObject("board");
  out.board = &board;
  board.setPosition({0.0f, layout::kSurfaceY, 0.0f});
  Material surface;
  // The largest texture of the scene is painted while the rest is built.
  surface.texture = &res.paintAside([] { return makeBoardTexture(1024); });
  surface.specularStrength = 0.32f;
  surface.shininess = 56.0f;
  board.addComponent<MeshRenderer>(&res.add(boardSurfaceMesh()), surface);

  GameObject& frame = scene.createObject("frame");
  out.frame = &frame;
  frame.setPosition({0.0f, layout::kSurfaceY, 0.0f});
  Material rosewood;
  rosewood.texture = &res.paintAside([] { return makeRosewoodTexture(); });
  rosewood.specularStrength = 0.4f;
  rosewood.shininess = 44.0f;
  frame.addComponent<MeshRenderer>(&res.add(frameMesh()), rosewood);
  out.sides = buildSides(scene, frame);

  out.pockets = buildPockets(engine, res);

  GameObject& bounds = scene.createObject("boundingBox");
  bounds.setPosition({0.0f, layout::kPieceY, 0.0f});
  bounds.setLayer(layers::kBoundingBox);
  const float span = 2.0f * layout::kFrameOuter;
  bounds.addComponent<engine::BoxCollider>(Vector3(span, 2.0f, span)).setTrigger(true);
  out.boundingBox = &bounds;

  out.pieces = buildPieces(engine, res);
  out.striker = buildStriker(engine, res);
  out.rooms = buildRooms(engine, res);
  applyLayerCollisions(engine.physics());
  return out;
}

}  // namespace content
