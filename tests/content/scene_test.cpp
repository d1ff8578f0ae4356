// The real game scene, built headless: the objects, names, tags and layers the game looks
// up, the rack, the striker, the cue and the guide, and the resources registered by path.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/assets/piece_textures.h"
#include "content/board/board_layout.h"
#include "content/resources.h"
#include "content/scene/game_scene.h"
#include "content/scene/scene_resources.h"
#include "engine/app/engine.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "game/match/pocket_components.h"

namespace {

using engine::GameObject;
using engine::Vector3;
namespace layout = content::layout;
namespace layers = content::layers;

class SceneContent : public ::testing::Test {
 protected:
  GameObject& at(std::string_view path) { return engine.scene().get(path); }

  // Declared before the engine: the scene points into it until the engine is gone.
  content::Resources resources;
  engine::Engine engine{engine::EngineSettings{}};
  content::GameScene scene = content::buildGameScene(engine, resources);
};

template <typename T>
bool has(const GameObject& o) {
  return o.getComponent<T>() != nullptr;
}

// The extent of a mesh's positions along one axis.
std::pair<float, float> extent(const engine::Mesh& mesh, int axis) {
  float lo = 1e9f, hi = -1e9f;
  for (const Vector3& p : mesh.positions) {
    lo = std::min(lo, p[axis]);
    hi = std::max(hi, p[axis]);
  }
  return {lo, hi};
}

TEST_F(SceneContent, EveryObjectTheGameLooksUpIsThereWithWhatItNeeds) {
  using Check = std::function<bool(const GameObject&)>;
  const Check any = [](const GameObject&) { return true; };
  const Check rendered = [](const GameObject& o) { return has<engine::MeshRenderer>(o); };
  const Check inactive = [](const GameObject& o) { return !o.activeSelf(); };
  struct Case {
    std::string path;
    Check check;
  };
  std::vector<Case> cases = {
      {"cameraMainMenuParent", any},
      {"cameraInGameParent", any},
      {"cameraTopParent", any},
      {"cameraAiParent", any},
      {"cameraFreeViewParent", any},
      {"cameraRenderTextureUI", [](const GameObject& o) { return o.activeSelf(); }},
      {"Main Camera",
       [](const GameObject& o) { return has<engine::Camera>(o) && o.compareTag("MainCamera"); }},
      {"cueParent", any},
      {"cueParent/cueObj", [](const GameObject& o) { return has<engine::BoxCollider>(o); }},
      {"cueParent/cueObj/group", any},
      {"cueParent/cueObj/group/setPos", any},
      {"cueSetPosHoldingParent", any},
      {"cueSetPosHoldingParent/rotator", any},
      {"ballInHandIndicator",
       [](const GameObject& o) { return has<engine::MeshRenderer>(o) && !o.activeSelf(); }},
      {"room0", [](const GameObject& o) { return o.activeSelf(); }},
      {"room1", inactive},
      {"ballsParent", any},
      {"rackRotateTouchTrigger", [](const GameObject& o) { return has<engine::BoxCollider>(o); }},
      {"guideMainLine", any},
      {"guideMainLine/mesh", rendered},
      {"guideColRing", any},
      {"guideColRing/mesh", rendered},
      {"guideDirStriker", any},
      {"guideDirStriker/scaler", any},
      {"guideDirStriker/scaler/mesh", rendered},
      {"guideDirTarget", any},
      {"guideDirTarget/scaler", any},
      {"guideDirTarget/scaler/mesh", rendered},
      {"guideFullLine", rendered},
      {"railHitAudioObj", [](const GameObject& o) { return has<engine::AudioSource>(o); }},
      {"gola/golaErrorObj",
       [](const GameObject& o) { return has<engine::MeshRenderer>(o) && !o.activeSelf(); }},
      {"gola/golaTouchTrigger", [](const GameObject& o) { return has<engine::SphereCollider>(o); }},
      {"gola/ballMesh", any},
      {"boundingBox", [](const GameObject& o) { return has<engine::BoxCollider>(o); }},
      {"Directional Light", [](const GameObject& o) { return has<engine::Light>(o); }},
      {"gola",
       [](const GameObject& o) {
         return has<engine::Rigidbody>(o) && has<engine::SphereCollider>(o) &&
                has<engine::AudioSource>(o);
       }},
  };
  for (int k = 1; k <= 19; ++k) {
    cases.push_back({"ballsParent/" + std::to_string(k), any});
    cases.push_back({"ballsParent/" + std::to_string(k) + "/ballMesh", rendered});
  }
  for (int c = 0; c < 6; ++c) {
    cases.push_back({"cueParent/cueObj/group/setPos/stick" + std::to_string(c), rendered});
  }
  for (int h = 0; h < 4; ++h) cases.push_back({"holePoses/holePos" + std::to_string(h), any});
  for (int s = 0; s < 10; ++s)
    cases.push_back({"gola/ballMesh/strikers/" + std::to_string(s), rendered});

  for (const Case& c : cases) {
    const GameObject* o = engine.scene().find(c.path);
    ASSERT_NE(o, nullptr) << c.path;
    EXPECT_TRUE(c.check(*o)) << c.path;
  }
  EXPECT_EQ(engine.mainCamera(), at("Main Camera").getComponent<engine::Camera>());
}

TEST_F(SceneContent, PiecesAreNamedByNumberTaggedAndAloneOnTheirLayer) {
  const auto spots = layout::rackPositions();
  std::set<const engine::Texture*> faces[3];
  for (int k = 0; k < 19; ++k) {
    const GameObject& piece = at("ballsParent/" + std::to_string(k + 1));
    EXPECT_EQ(piece.name(), std::to_string(k + 1));
    EXPECT_TRUE(piece.compareTag("ballTag")) << k;
    EXPECT_EQ(piece.layer(), layers::kPieces) << k;
    const auto* body = piece.getComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr) << k;
    EXPECT_TRUE(body->freezePositionY()) << k;
    EXPECT_FALSE(body->isKinematic()) << k;
    const auto* sphere = piece.getComponent<engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr) << k;
    EXPECT_FLOAT_EQ(sphere->radius(), 0.5f) << k;
    EXPECT_FALSE(sphere->isTrigger()) << k;
    EXPECT_TRUE(has<game::rotateBall>(piece)) << k;
    const GameObject& mesh = *piece.child("ballMesh");
    EXPECT_NE(mesh.child("shadow"), nullptr) << k;
    // The fly-in glides the model back to local zero, where the coin sits on the surface.
    EXPECT_EQ(mesh.localPosition(), Vector3(0.0f)) << k;
    const auto [bottom, top] = extent(*mesh.getComponent<engine::MeshRenderer>()->mesh, 1);
    EXPECT_NEAR(mesh.position().y + bottom, layout::kSurfaceY, 1e-4f) << k;
    faces[k < 9 ? 0 : (k < 18 ? 1 : 2)].insert(
        mesh.getComponent<engine::MeshRenderer>()->material.texture);
    EXPECT_NEAR(distance(piece.position(), spots[std::size_t(k)]), 0.0f, 1e-5f) << k;
  }
  // One face for the whites, one for the blacks, one for the queen, and all different.
  for (const auto& f : faces) EXPECT_EQ(f.size(), 1u);
  EXPECT_NE(*faces[0].begin(), *faces[1].begin());
  EXPECT_NE(*faces[1].begin(), *faces[2].begin());
  EXPECT_NE(*faces[0].begin(), *faces[2].begin());

  // Casts read every hit on the pieces' layer as a piece number.
  int onPieceLayer = 0;
  for (const auto& o : engine.scene().objects()) {
    if (o->layer() != layers::kPieces) continue;
    ++onPieceLayer;
    EXPECT_EQ(o->parent(), scene.board.pieces.ballsParent) << o->path();
  }
  EXPECT_EQ(onPieceLayer, 19);
}

TEST_F(SceneContent, TheRackHasTheQueenAtTheCentreAndNoOverlapsInsideTheRails) {
  const auto spots = layout::rackPositions();
  EXPECT_EQ(spots[18], Vector3(0.0f, layout::kPieceY, 0.0f));
  for (std::size_t a = 0; a < spots.size(); ++a) {
    EXPECT_FLOAT_EQ(spots[a].y, layout::kPieceY);
    EXPECT_LE(std::abs(spots[a].x), layout::kHalfSize - layout::kCoinRadius) << a;
    EXPECT_LE(std::abs(spots[a].z), layout::kHalfSize - layout::kCoinRadius) << a;
    for (std::size_t b = a + 1; b < spots.size(); ++b) {
      EXPECT_GE(distance(spots[a], spots[b]), 2.0f * layout::kCoinRadius) << a << " " << b;
    }
  }
  // A tight rack: every coin touches a neighbour but for the hair's gap.
  for (std::size_t a = 0; a < spots.size(); ++a) {
    float nearest = 1e9f;
    for (std::size_t b = 0; b < spots.size(); ++b) {
      if (a != b) nearest = std::min(nearest, distance(spots[a], spots[b]));
    }
    EXPECT_NEAR(nearest, layout::kRackSpacing, 1e-4f) << a;
  }
}

TEST_F(SceneContent, TheStrikerRestsAsATriggerWithTenSkinsAndItsTouchArea) {
  const GameObject& striker = at("gola");
  EXPECT_EQ(striker.position(), Vector3(0.0f, layout::kPieceY, -layout::kBaselineZ));
  EXPECT_EQ(striker.layer(), layers::kStriker);
  const auto* sphere = striker.getComponent<engine::SphereCollider>();
  EXPECT_FLOAT_EQ(sphere->radius(), 0.69f);
  EXPECT_TRUE(sphere->isTrigger());
  EXPECT_TRUE(striker.getComponent<engine::Rigidbody>()->freezePositionY());
  // The striker's body takes its own collider, not the touch area's.
  EXPECT_EQ(sphere->attachedRigidbody(), striker.getComponent<engine::Rigidbody>());

  // The game eases the model's local position to zero and the skins' parent's local height
  // between zero and the lift: at those rest values the striker stands on the surface.
  EXPECT_EQ(at("gola/ballMesh").localPosition(), Vector3(0.0f));
  EXPECT_EQ(at("gola/ballMesh/strikers").localPosition(), Vector3(0.0f));
  std::set<const engine::Texture*> skins;
  for (int s = 0; s < 10; ++s) {
    const GameObject& skin = at("gola/ballMesh/strikers/" + std::to_string(s));
    EXPECT_EQ(skin.activeSelf(), s == 0) << s;
    const auto* renderer = skin.getComponent<engine::MeshRenderer>();
    skins.insert(renderer->material.texture);
    float bottom = 1e9f;
    for (const Vector3& p : renderer->mesh->positions)
      bottom = std::min(bottom, skin.transformPoint(p).y);
    EXPECT_NEAR(bottom, layout::kSurfaceY, 1e-4f) << s;
  }
  EXPECT_EQ(skins.size(), 10u);

  const GameObject& touch = at("gola/golaTouchTrigger");
  EXPECT_EQ(touch.layer(), layers::kStrikerTouch);
  EXPECT_TRUE(touch.getComponent<engine::SphereCollider>()->isTrigger());
  EXPECT_GT(touch.getComponent<engine::SphereCollider>()->radius(), 0.69f + 0.3f);

  // The error marker pulses with local scale (e, e, 1): its x-y plane must be the board's.
  GameObject& error = at("gola/golaErrorObj");
  const auto& ring = *error.getComponent<engine::MeshRenderer>()->mesh;
  // The pulse's smallest size.
  error.setLocalScale({1.5f, 1.5f, 1.0f});
  float lo = 1e9f, hi = -1e9f, alongX = 0.0f, alongZ = 0.0f, nearest = 1e9f;
  for (const Vector3& p : ring.positions) {
    const Vector3 w = error.transformPoint(p);
    lo = std::min(lo, w.y);
    hi = std::max(hi, w.y);
    alongX = std::max(alongX, std::abs(w.x - striker.position().x));
    alongZ = std::max(alongZ, std::abs(w.z - striker.position().z));
    nearest = std::min(nearest, std::hypot(w.x - striker.position().x, w.z - striker.position().z));
  }
  EXPECT_NEAR(hi - lo, 0.0f, 1e-4f);
  EXPECT_GT(lo, layout::kSurfaceY);
  EXPECT_LT(lo, layout::kSurfaceY + 0.05f);
  // A circle, grown evenly, clear of the striker's edge even at its smallest.
  EXPECT_NEAR(alongX, alongZ, 1e-3f);
  EXPECT_GT(nearest, layout::kStrikerRadius);
}

TEST_F(SceneContent, TheSticksLieAlongTheAimBehindTheStrikerTipFirst) {
  const Vector3 striker = at("gola").position();
  std::set<const engine::Texture*> designs;
  for (int c = 0; c < 6; ++c) {
    GameObject& stick = at("cueParent/cueObj/group/setPos/stick" + std::to_string(c));
    EXPECT_FALSE(stick.activeSelf()) << c;
    const auto* renderer = stick.getComponent<engine::MeshRenderer>();
    designs.insert(renderer->material.texture);
    // The vertex nearest the striker is the tip (u = 1), the farthest the butt (u = 0).
    const engine::Mesh& mesh = *renderer->mesh;
    std::size_t tip = 0, butt = 0;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
      const float z = stick.transformPoint(mesh.positions[i]).z;
      if (z > stick.transformPoint(mesh.positions[tip]).z) tip = i;
      if (z < stick.transformPoint(mesh.positions[butt]).z) butt = i;
    }
    const Vector3 tipAt = stick.transformPoint(mesh.positions[tip]);
    EXPECT_LT(tipAt.z, striker.z - layout::kStrikerRadius) << c;
    EXPECT_GT(tipAt.z, striker.z - layout::kStrikerRadius - 1.0f) << c;
    EXPECT_NEAR(tipAt.x, striker.x, 0.1f) << c;
    EXPECT_NEAR(mesh.uvs[tip].x, 1.0f, 1e-5f) << c;
    EXPECT_NEAR(mesh.uvs[butt].x, 0.0f, 1e-5f) << c;
    EXPECT_GT(distance(tipAt, stick.transformPoint(mesh.positions[butt])), 8.0f) << c;
  }
  EXPECT_EQ(designs.size(), 6u);
}

TEST_F(SceneContent, GuidesAreUnitShapesAlongZDrawnThinJustAboveTheSurfaceAndStartHidden) {
  struct Case {
    std::string path;
    float length;  // along local z; 0: a ring
    float widest;  // across x, outline included
  };
  // Thick enough to read from the far end of the board, thin enough to leave it in view:
  // the lines under half a unit, the arrow heads under a striker's radius and a bit.
  const Case cases[] = {
      {"guideMainLine/mesh", 1.0f, 0.5f},          {"guideFullLine", 1.0f, 0.5f},
      {"guideDirStriker/scaler/mesh", 1.0f, 0.8f}, {"guideDirTarget/scaler/mesh", 1.0f, 0.8f},
      {"guideColRing/mesh", 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    GameObject& o = at(c.path);
    const auto* renderer = o.getComponent<engine::MeshRenderer>();
    EXPECT_TRUE(renderer->material.unlit) << c.path;
    EXPECT_TRUE(renderer->material.transparent) << c.path;
    const engine::Mesh& mesh = *renderer->mesh;
    const auto [z0, z1] = extent(mesh, 2);
    const auto [x0, x1] = extent(mesh, 0);
    const auto [y0, y1] = extent(mesh, 1);
    EXPECT_FLOAT_EQ(y0, y1) << c.path;
    if (c.length > 0.0f) {
      EXPECT_NEAR(z0, 0.0f, 1e-6f) << c.path;
      EXPECT_NEAR(z1, 1.0f, 1e-6f) << c.path;
      EXPECT_LT(x1 - x0, c.widest) << c.path;
      // Every line at least twice as wide as a hairline at the board's far end.
      EXPECT_GT(x1 - x0, 0.3f) << c.path;
    } else {
      // The contact ring's outline reaches just past the striker's edge.
      EXPECT_NEAR(x1, layout::kStrikerRadius, 0.05f) << c.path;
      EXPECT_GE(x1, layout::kStrikerRadius) << c.path;
    }
    // A white core on a dark outline, fading out at its outer edge so it is smooth at any
    // zoom.
    ASSERT_EQ(mesh.colors.size(), mesh.positions.size()) << c.path;
    bool core = false, outline = false, faded = false;
    for (const engine::Color& k : mesh.colors) {
      core |= k.r > 0.99f && k.g > 0.99f && k.b > 0.99f && k.a > 0.99f;
      outline |= k.r < 0.2f && k.g < 0.2f && k.b < 0.2f && k.a > 0.7f;
      faded |= k.a < 0.01f;
    }
    EXPECT_TRUE(core) << c.path;
    EXPECT_TRUE(outline) << c.path;
    EXPECT_TRUE(faded) << c.path;
    EXPECT_FLOAT_EQ(renderer->material.baseColor.a, 1.0f) << c.path;
    const float y = o.transformPoint(mesh.positions.front()).y;
    EXPECT_GT(y, layout::kSurfaceY) << c.path;
    EXPECT_LT(y, layout::kSurfaceY + 0.03f) << c.path;
  }
  // As with no guide shown.
  EXPECT_FALSE(scene.guide.mainLineRenderer->enabled());
  EXPECT_FALSE(scene.guide.colRingRenderer->enabled());
  EXPECT_FALSE(at("guideDirStriker/scaler/mesh").activeSelf());
  EXPECT_FALSE(at("guideDirTarget/scaler/mesh").activeSelf());
  EXPECT_FALSE(at("guideFullLine").activeSelf());
  // The main line's local z scale is its length: scaled to 3, it reaches 3 ahead.
  GameObject& line = at("guideMainLine");
  line.setLocalScale({1.0f, 1.0f, 3.0f});
  const auto [z0, z1] =
      extent(*at("guideMainLine/mesh").getComponent<engine::MeshRenderer>()->mesh, 2);
  EXPECT_NEAR(at("guideMainLine/mesh").transformPoint({0.0f, 0.0f, z1}).z - line.position().z, 3.0f,
              1e-4f);
  EXPECT_NEAR(at("guideMainLine/mesh").transformPoint({0.0f, 0.0f, z0}).z, line.position().z,
              1e-4f);
}

TEST_F(SceneContent, SpritesAndClipsAreRegisteredByPath) {
  const engine::ResourceLibrary& library = engine.resources();
  std::vector<std::string_view> sprites(content::kHudCoinSpritePaths.begin(),
                                        content::kHudCoinSpritePaths.end());
  sprites.insert(sprites.end(), content::kAvatarSpritePaths.begin(),
                 content::kAvatarSpritePaths.end());
  std::set<const engine::Texture*> textures;
  for (std::string_view path : sprites) {
    const engine::Sprite* sprite = library.sprite(path);
    ASSERT_NE(sprite, nullptr) << path;
    ASSERT_NE(sprite->texture, nullptr) << path;
    EXPECT_GT(sprite->texture->width(), 0) << path;
    textures.insert(sprite->texture);
  }
  EXPECT_EQ(textures.size(), sprites.size());
  for (std::string_view path : {"guiballs/0", "guiballs/3", "avatars/2"}) {
    EXPECT_NE(library.sprite(path), nullptr) << path;
  }

  std::set<std::uint64_t> ids;
  for (std::string_view path : content::kClipPaths) {
    const engine::AudioClip* clip = library.clip(path);
    ASSERT_NE(clip, nullptr) << path;
    EXPECT_FALSE(clip->empty()) << path;
    EXPECT_EQ(clip->channels(), 1) << path;
    EXPECT_EQ(clip->name(), path);
    ids.insert(clip->id());
  }
  EXPECT_EQ(ids.size(), content::kClipPaths.size());
  for (std::string_view path : {"Sounds/ball-hit-1", "Sounds/ball-hit-2", "Sounds/rail-hit"}) {
    EXPECT_NE(library.clip(path), nullptr) << path;
  }
  EXPECT_LT(library.clip("Sounds/ball-hit-1")->durationSeconds(), 0.1);
  EXPECT_EQ(library.sprite("guiballs/4"), nullptr);
}

}  // namespace

namespace {

TEST_F(SceneContent, TheSecondRoomIsPaintedTheFirstTimeItIsShown) {
  GameObject& room1 = at("room1");
  ASSERT_FALSE(room1.activeSelf());
  const auto* floor = room1.child("floor")->getComponent<engine::MeshRenderer>();
  ASSERT_NE(floor, nullptr);
  ASSERT_NE(floor->material.texture, nullptr);
  EXPECT_EQ(floor->material.texture->width(), 0);  // nothing painted while the room is off
  room1.setActive(true);
  engine.step(1.0f / 60.0f);
  EXPECT_GT(floor->material.texture->width(), 0);
  EXPECT_EQ(floor->material.texture->pixels().size(),
            std::size_t(floor->material.texture->width()) * floor->material.texture->height() * 4);
}

}  // namespace
