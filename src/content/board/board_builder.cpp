#include "content/board/board_builder.h"

#include "content/assets/board_texture.h"
#include "content/assets/piece_textures.h"
#include "content/assets/room_textures.h"
#include "content/assets/ui_sprites.h"
#include "content/board/board_layout.h"
#include "engine/app/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

#include <string>

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using engine::Vector3;

namespace {

Material textured(const engine::Texture& texture, float specular, float shininess) {
  Material m;
  m.texture = &texture;
  m.specularStrength = specular;
  m.shininess = shininess;
  return m;
}

void addRail(engine::Scene& scene, GameObject& frame, const char* name, const Vector3& centre,
             const Vector3& size, const engine::Mesh& mesh, const Material& material) {
  GameObject& rail = scene.createObject(name, &frame);
  rail.setPosition(centre);
  rail.setTag("colSideTag");
  rail.setLayer(layers::kRails);
  rail.addComponent<engine::BoxCollider>(size).setRestitution(0.8f);
  rail.addComponent<MeshRenderer>(&mesh, material);
}

// A piece: the physics object at the rack spot and its visible model "ballMesh" with a
// soft shadow under it.
GameObject& addPiece(engine::Scene& scene, GameObject& parent, int index, const Vector3& spot,
                     const engine::Mesh& coin, const engine::Mesh& shadow,
                     const Material& face, const Material& shadowMaterial) {
  GameObject& piece = scene.createObject(std::to_string(index + 1), &parent);
  piece.setPosition(spot);
  piece.setTag("ballTag");
  piece.setLayer(layers::kPieces);
  auto& body = piece.addComponent<engine::Rigidbody>();
  body.setFreezePositionY(true);
  body.setFreezeRotation(true);
  body.setMass(1.0f);
  piece.addComponent<engine::SphereCollider>(layout::kCoinRadius).setRestitution(0.95f);
  GameObject& mesh = scene.createObject("ballMesh", &piece);
  mesh.addComponent<MeshRenderer>(&coin, face);
  GameObject& shade = scene.createObject("shadow", &mesh);
  shade.setLocalPosition({0.03f, -layout::kCoinThickness * 0.5f + 0.01f, -0.03f});
  shade.addComponent<MeshRenderer>(&shadow, shadowMaterial);
  return piece;
}

}  // namespace

BoardObjects buildBoard(engine::Engine& engine, Resources& res) {
  engine::Scene& scene = engine.scene();
  BoardObjects out;

  // The playing surface, its markings painted into the texture.
  const engine::Texture& boardTexture = res.add(makeBoardTexture(1024));
  GameObject& board = scene.createObject("board");
  out.board = &board;
  board.setPosition({0.0f, layout::kSurfaceY, 0.0f});
  Material surface = textured(boardTexture, 0.35f, 48.0f);
  // The plane maps v = 0 to the far edge (+z); the board texture has z = -14 on its top row.
  surface.uvScale = {1.0f, -1.0f};
  surface.uvOffset = {0.0f, 1.0f};
  const float side = 2.0f * layout::kHalfSize;
  board.addComponent<MeshRenderer>(&res.add(engine::meshes::plane(side, side)), surface);

  // The frame: four rosewood rails whose inner faces bound the surface.
  const engine::Texture& rosewood = res.add(makeRosewoodTexture());
  const Material railMaterial = textured(rosewood, 0.3f, 40.0f);
  GameObject& frame = scene.createObject("frame");
  const float w = layout::kRailWidth;
  const float h = layout::kRailHeight;
  const float railY = layout::kSurfaceY - 0.3f + h * 0.5f;
  const float outer = layout::kHalfSize + w;
  const Vector3 longSize(2.0f * outer, h, w);
  const Vector3 shortSize(w, h, 2.0f * layout::kHalfSize);
  const engine::Mesh& longMesh = res.add(engine::meshes::box(longSize));
  const engine::Mesh& shortMesh = res.add(engine::meshes::box(shortSize));
  const float c = layout::kHalfSize + w * 0.5f;
  addRail(scene, frame, "railNear", {0, railY, -c}, longSize, longMesh, railMaterial);
  addRail(scene, frame, "railFar", {0, railY, c}, longSize, longMesh, railMaterial);
  addRail(scene, frame, "railLeft", {-c, railY, 0}, shortSize, shortMesh, railMaterial);
  addRail(scene, frame, "railRight", {c, railY, 0}, shortSize, shortMesh, railMaterial);

  // The pieces at their rack spots.
  const engine::Mesh& coin = res.add(engine::meshes::cylinder(
      layout::kCoinRadius, layout::kCoinThickness, 40, {.capped = true, .bevel = 0.05f}));
  const engine::Mesh& shadow = res.add(engine::meshes::disc(0.8f, 24));
  Material shadowMaterial = textured(res.add(makeShadowTexture()), 0.0f, 1.0f);
  shadowMaterial.unlit = true;
  shadowMaterial.transparent = true;
  shadowMaterial.baseColor = Color(0, 0, 0, 0.55f);
  const Material faces[3] = {
      textured(res.add(makeCoinTexture(CoinKind::White)), 0.5f, 60.0f),
      textured(res.add(makeCoinTexture(CoinKind::Black)), 0.6f, 70.0f),
      textured(res.add(makeCoinTexture(CoinKind::Queen)), 0.6f, 70.0f),
  };
  GameObject& ballsParent = scene.createObject("ballsParent");
  out.ballsParent = &ballsParent;
  const auto spots = layout::rackPositions();
  for (int k = 0; k < 19; ++k) {
    const Material& face = faces[k < 9 ? 0 : (k < 18 ? 1 : 2)];
    addPiece(scene, ballsParent, k, spots[size_t(k)], coin, shadow, face, shadowMaterial);
  }

  // The striker on player 1's baseline.
  GameObject& striker = scene.createObject("gola");
  out.striker = &striker;
  striker.setPosition({0.0f, layout::kPieceY, -layout::kBaselineZ});
  striker.setLayer(layers::kStriker);
  auto& strikerBody = striker.addComponent<engine::Rigidbody>();
  strikerBody.setFreezePositionY(true);
  strikerBody.setFreezeRotation(true);
  strikerBody.setMass(1.5f);
  striker.addComponent<engine::SphereCollider>(layout::kStrikerRadius).setRestitution(0.9f);
  GameObject& strikerMesh = scene.createObject("ballMesh", &striker);
  const engine::Mesh& strikerDisc = res.add(engine::meshes::cylinder(
      layout::kStrikerRadius, layout::kStrikerThickness, 48, {.capped = true, .bevel = 0.06f}));
  strikerMesh.setLocalPosition({0.0f, (layout::kStrikerThickness - layout::kCoinThickness) * 0.5f,
                                0.0f});
  strikerMesh.addComponent<MeshRenderer>(
      &strikerDisc, textured(res.add(makeStrikerSkin(0)), 0.6f, 64.0f));
  GameObject& strikerShadow = scene.createObject("shadow", &strikerMesh);
  strikerShadow.setLocalPosition({0.04f, -layout::kStrikerThickness * 0.5f + 0.01f, -0.04f});
  strikerShadow.setLocalScale(Vector3(1.3f));
  strikerShadow.addComponent<MeshRenderer>(&shadow, shadowMaterial);

  // A warm key light from high above, a little behind player 1.
  GameObject& light = scene.createObject("Directional Light");
  out.light = &light;
  light.setEulerAngles({62.0f, 12.0f, 0.0f});
  light.addComponent<engine::Light>(Color(1.0f, 0.94f, 0.84f), 1.0f);
  engine.renderSettings().ambient = Color(0.42f, 0.39f, 0.36f);
  engine.renderSettings().clearColor = Color(0.05f, 0.04f, 0.035f);

  // The floor of the first room: a soft dark vignette under the board.
  GameObject& room = scene.createObject("room0");
  room.setPosition({0.0f, 0.0f, 0.0f});
  Material floor = textured(res.add(makeFloorTexture(0)), 0.05f, 8.0f);
  room.addComponent<MeshRenderer>(&res.add(engine::meshes::plane(160.0f, 160.0f)), floor);
  return out;
}

}  // namespace content
