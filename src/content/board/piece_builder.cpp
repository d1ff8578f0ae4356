#include "content/board/piece_builder.h"

#include <string>

#include "content/assets/piece_textures.h"
#include "content/assets/ui_sprites.h"
#include "content/board/board_layout.h"
#include "engine/app/engine.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/match/pocket_components.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using engine::Vector3;

namespace {

Material lacquered(const engine::Texture& texture, float specular, float shininess) {
  Material m;
  m.texture = &texture;
  m.specularStrength = specular;
  m.shininess = shininess;
  return m;
}

Material shadowMaterial(Resources& res) {
  Material m;
  m.texture = &res.add(makeShadowTexture());
  m.unlit = true;
  m.transparent = true;
  m.baseColor = Color(0.0f, 0.0f, 0.0f, 0.85f);
  return m;
}

// A soft contact shadow under a model whose underside is `below` under its origin, a
// little towards the far side and to the right, away from the key light.
void addShadow(engine::Scene& scene, GameObject& model, float below, float diameter,
               const engine::Mesh& disc, const Material& material) {
  GameObject& shade = scene.createObject("shadow", &model);
  shade.setLocalPosition({0.05f, -below + 0.008f, 0.07f});
  shade.setLocalScale(Vector3(diameter));
  shade.addComponent<MeshRenderer>(&disc, material);
}

void makeBody(GameObject& o, float radius, float mass, float restitution) {
  auto& body = o.addComponent<engine::Rigidbody>();
  body.setFreezePositionY(true);
  body.setFreezeRotation(true);
  body.setMass(mass);
  o.addComponent<engine::SphereCollider>(radius).setRestitution(restitution);
}

}  // namespace

PieceObjects buildPieces(engine::Engine& engine, Resources& res) {
  engine::Scene& scene = engine.scene();
  PieceObjects out;
  const engine::Mesh& coin = res.add(engine::meshes::cylinder(
      layout::kCoinRadius, layout::kCoinThickness, 40, {.capped = true, .bevel = 0.05f}));
  // A unit disc, scaled to each shadow's size.
  const engine::Mesh& shadowDisc = res.add(engine::meshes::disc(0.5f, 24));
  const Material shadow = shadowMaterial(res);
  const Material faces[3] = {
      lacquered(res.add(makeCoinTexture(CoinKind::White)), 0.45f, 60.0f),
      lacquered(res.add(makeCoinTexture(CoinKind::Black)), 0.6f, 70.0f),
      lacquered(res.add(makeCoinTexture(CoinKind::Queen)), 0.6f, 70.0f),
  };

  // Marks for players who tell the coins apart by shape rather than colour: a dark ring
  // on each white coin, a light dot on each black one, lying on the face. Hidden until the
  // coin-pattern setting turns them on.
  const float faceTop = layout::kCoinThickness * 0.5f + 0.004f;
  const engine::Mesh& ringMark = res.add(
      engine::meshes::ring(layout::kCoinRadius * 0.30f, layout::kCoinRadius * 0.46f, 40));
  const engine::Mesh& dotMark = res.add(engine::meshes::disc(layout::kCoinRadius * 0.30f, 32));
  Material ringInk;
  ringInk.baseColor = Color(0.16f, 0.09f, 0.04f, 1.0f);
  ringInk.specularStrength = 0.3f;
  Material dotInk;
  dotInk.baseColor = Color(0.97f, 0.93f, 0.82f, 1.0f);
  dotInk.specularStrength = 0.3f;

  GameObject& ballsParent = scene.createObject("ballsParent");
  out.ballsParent = &ballsParent;
  const auto spots = layout::rackPositions();
  for (int k = 0; k < 19; ++k) {
    GameObject& piece = scene.createObject(std::to_string(k + 1), &ballsParent);
    piece.setPosition(spots[std::size_t(k)]);
    piece.setTag("ballTag");
    piece.setLayer(layers::kPieces);
    makeBody(piece, layout::kCoinRadius, 1.0f, engine::SphereCollider::kDefaultRestitution);
    piece.addComponent<game::rotateBall>();
    GameObject& mesh = scene.createObject("ballMesh", &piece);
    mesh.addComponent<MeshRenderer>(&coin, faces[k < 9 ? 0 : (k < 18 ? 1 : 2)]);
    if (k < 18) {
      GameObject& mark = scene.createObject("patternMark", &mesh);
      mark.setLocalPosition({0.0f, faceTop, 0.0f});
      mark.addComponent<MeshRenderer>(k < 9 ? &ringMark : &dotMark, k < 9 ? ringInk : dotInk);
      mark.setActive(false);
    }
    addShadow(scene, mesh, layout::kCoinThickness * 0.5f, 2.6f * layout::kCoinRadius, shadowDisc,
              shadow);
    out.pieces[std::size_t(k)] = &piece;
  }

  // Wide enough to take a swipe anywhere over the rack, flat so it stays off the striker.
  GameObject& rackTouch = scene.createObject("rackRotateTouchTrigger");
  rackTouch.setPosition({0.0f, layout::kPieceY, 0.0f});
  rackTouch.setLayer(layers::kRackTouch);
  rackTouch.addComponent<engine::BoxCollider>(Vector3(6.4f, 1.0f, 6.4f)).setTrigger(true);
  out.rackRotateTouchTrigger = &rackTouch;
  return out;
}

StrikerObjects buildStriker(engine::Engine& engine, Resources& res) {
  engine::Scene& scene = engine.scene();
  StrikerObjects out;
  GameObject& striker = scene.createObject("gola");
  out.striker = &striker;
  striker.setPosition({0.0f, layout::kPieceY, -layout::kBaselineZ});
  striker.setLayer(layers::kStriker);
  // Heavier than a coin, as a real striker is.
  makeBody(striker, layout::kStrikerRadius, 1.5f, 0.9f);
  striker.getComponent<engine::SphereCollider>()->setTrigger(true);
  out.effectsPlayer = &striker.addComponent<engine::AudioSource>();

  GameObject& mesh = scene.createObject("ballMesh", &striker);
  out.mesh = &mesh;
  const Material shadow = shadowMaterial(res);
  const engine::Mesh& shadowDisc = res.add(engine::meshes::disc(0.5f, 24));
  // The striker is thicker than a coin but stands on the same surface. The skins carry
  // that offset themselves: the game eases their parent's local height between 0 (down)
  // and the lift while the striker is held.
  const float standUp = (layout::kStrikerThickness - layout::kCoinThickness) * 0.5f;
  addShadow(scene, mesh, layout::kCoinThickness * 0.5f, 2.7f * layout::kStrikerRadius, shadowDisc,
            shadow);
  GameObject& skinsParent = scene.createObject("strikers", &mesh);
  out.skinsParent = &skinsParent;
  const engine::Mesh& disc = res.add(engine::meshes::cylinder(
      layout::kStrikerRadius, layout::kStrikerThickness, 48, {.capped = true, .bevel = 0.06f}));
  for (int s = 0; s < kStrikerSkinCount; ++s) {
    GameObject& skin = scene.createObject(std::to_string(s), &skinsParent);
    skin.setLocalPosition({0.0f, standUp, 0.0f});
    const engine::Texture& face = res.add(makeStrikerSkin(s));
    skin.addComponent<MeshRenderer>(&disc, lacquered(face, 0.6f, 64.0f));
    // The screens show the same skins; made once, they are shared by path.
    engine.resources().addSprite("strikers/" + std::to_string(s), res.sprite(face));
    skin.setActive(s == 0);
    out.skins[std::size_t(s)] = &skin;
  }

  GameObject& touch = scene.createObject("golaTouchTrigger", &striker);
  touch.setLayer(layers::kStrikerTouch);
  touch.addComponent<engine::SphereCollider>(1.25f).setTrigger(true);
  out.touchTrigger = &touch;

  // The marker lies just above the surface; its mesh is a ring in the object's x-y plane,
  // and the object is tipped forward a quarter turn so that plane is the board's.
  GameObject& error = scene.createObject("golaErrorObj", &striker);
  error.setLocalPosition({0.0f, -layout::kCoinThickness * 0.5f + 0.02f, 0.0f});
  error.setLocalEulerAngles({90.0f, 0.0f, 0.0f});
  engine::Mesh ring = engine::meshes::ring(0.47f, 0.56f, 48);
  // (x, y, z) -> (x, z, -y): the ring's plane becomes x-y, its face -z, which the quarter
  // turn above points up.
  ring.transform(engine::Matrix4(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1));
  Material red;
  red.baseColor = Color(0.93f, 0.16f, 0.12f, 0.85f);
  red.unlit = true;
  red.transparent = true;
  red.renderOrder = 3;
  error.addComponent<MeshRenderer>(&res.add(std::move(ring)), red);
  error.setActive(false);
  out.errorMarker = &error;
  return out;
}

}  // namespace content
