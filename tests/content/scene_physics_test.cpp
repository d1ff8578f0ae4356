// The real game scene's physics, built headless: which layers meet, what the game's casts
// find through its masks, that pieces on every challenge spot rest clear of pockets and
// rims, and that a piece or the striker taken by a pocket's mouth drops into its well.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "content/board/board_layout.h"
#include "content/resources.h"
#include "content/scene/game_scene.h"
#include "engine/app/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/contact_events.h"
#include "game/levels/challenge_arrays.h"
#include "game/match/pocket_components.h"

namespace {

using engine::GameObject;
using engine::RaycastHit;
using engine::Vector3;
namespace layout = content::layout;
namespace layers = content::layers;

// Time advanced by one physics step. The loops below count in these steps, so 10 steps cover 0.2,
// 40 cover 0.8 and 150 cover 3.
constexpr float kStep = 0.02f;

// googletest makes a fresh fixture for each test, so pieces moved, components added or mouths
// switched off in one test are not seen by the next. The members are built in the order declared,
// and the scene comes last because its initialiser uses both the engine and the resources.
class ScenePhysics : public ::testing::Test {
 protected:
  GameObject& at(std::string_view path) { return engine.scene().get(path); }
  // Pieces are counted from 0 here but named from 1 in the scene: piece(0) is "ballsParent/1" and
  // piece(18) is "ballsParent/19".
  GameObject& piece(int k) { return at("ballsParent/" + std::to_string(k + 1)); }
  engine::PhysicsWorld& physics() { return engine.physics(); }

  // Declared before the engine: the scene points into it until the engine is gone.
  content::Resources resources;
  engine::Engine engine{engine::EngineSettings{}};
  content::GameScene scene = content::buildGameScene(engine, resources);
};

// Every contact its object takes part in, with the physics step it came in.
class ContactRecorder final : public engine::Behaviour {
 public:
  // Keeps the other object's name as its own string, so an entry can be read without going back to
  // that object.
  struct Entry {
    int step;
    bool trigger;
    std::string other;
  };
  // Set by the test before each physics step; the recorder does not count by itself. It stays 0
  // where a test only asks whether contacts happened at all.
  int step = 0;
  std::vector<Entry> entries;
  // The game stops the striker when it enters a pocket's drop trigger; a test can do the same.
  bool stopInDropTrigger = false;

  // The entry is written before the stop, so the drop trigger is on record even though the body
  // loses its speed in the same callback. Only the name "holesTrigger" stops it; the sound trigger
  // above is passed at full speed.
  void onTriggerEnter(const engine::TriggerEvent& e) override {
    entries.push_back({step, true, e.other->name()});
    if (stopInDropTrigger && e.other->name() == "holesTrigger") {
      gameObject().getComponent<engine::Rigidbody>()->setVelocity(Vector3(0.0f));
    }
  }
  void onCollisionEnter(const engine::CollisionEvent& e) override {
    entries.push_back({step, false, e.other->name()});
  }
  // Entries are appended as contacts happen, so the first match is the earliest one. It looks at
  // triggers and collisions alike. The result is -1 if the object was never met, which is why
  // tests number their steps from 1 and check for a result above 0.
  [[nodiscard]] int firstStep(std::string_view other) const {
    for (const Entry& e : entries) {
      if (e.other == other) return e.step;
    }
    return -1;
  }
};

TEST_F(ScenePhysics, TouchAreasBoundsAndCueMeetNothingElseEverythingMeets) {
  const int apart[] = {layers::kStrikerTouch, layers::kRackTouch, layers::kBoundingBox,
                       layers::kCue};
  const int meeting[] = {layers::kDefault, layers::kPieces,     layers::kStriker,
                         layers::kRails,   layers::kPocketRims, layers::kPockets};
  // Tried against all 32 layers a 32-bit mask can name, so the layers set apart must also ignore
  // themselves and each other.
  for (const int a : apart) {
    for (int b = 0; b < 32; ++b) EXPECT_FALSE(physics().layersCollide(a, b)) << a << " " << b;
  }
  // Each pair is asked in both orders, and each layer with itself, so a one-sided entry in the
  // layer table would show.
  for (const int a : meeting) {
    for (const int b : meeting) EXPECT_TRUE(physics().layersCollide(a, b)) << a << " " << b;
  }
  const auto& striker = *at("gola").getComponent<engine::Collider>();
  // Ignored pairs of colliders are asked about separately from the layers, so the striker's two
  // pairs are checked here as well as the layer table above.
  EXPECT_TRUE(
      physics().isIgnoringCollision(striker, *at("boundingBox").getComponent<engine::Collider>()));
  EXPECT_TRUE(physics().isIgnoringCollision(
      striker, *at("cueParent/cueObj").getComponent<engine::Collider>()));
}

// Runs a table of casts and checks the nearest hit's tag and distance. For a sphere the distance
// is how far its centre travels, so the radius comes off: from z = -9.5 to the side at -14 with
// radius 0.69 leaves 14 - 9.5 - 0.69 = 3.81.
TEST_F(ScenePhysics, TheGamesCastsFindPiecesSidesAndRimsThroughTheirMasks) {
  const float y = layout::kPieceY;
  const Vector3 striker(0.0f, y, -layout::kBaselineZ);
  const Vector3 toCorner = engine::normalise(Vector3(1.0f, 0.0f, 1.0f));
  struct Case {
    const char* what;
    Vector3 origin;
    Vector3 direction;
    float radius;  // 0: a ray
    std::uint32_t mask;
    const char* tag;
    float distance;  // < 0: only more than -distance
  };
  // Some starting points are tight. The path along a rail runs at z = 13.5 with radius 0.48,
  // reaching 13.98, so it clears the side at 14 by 0.02 and can go on to the rim. A ray from the
  // middle into a corner covers 14 along each axis, about 19.8 in all.
  const Case cases[] = {
      {"the aim up the board meets the rack",
       striker,
       {0, 0, 1},
       0.69f,
       layers::ballLineLayerMask,
       "ballTag",
       -5.0f},
      {"the aim down the board meets the near side",
       striker,
       {0, 0, -1},
       0.69f,
       layers::ballLineLayerMask,
       "colSideTag",
       14.0f - 9.5f - 0.69f},
      {"the cue's pitch cast meets the side behind",
       striker,
       {0, 0, -1},
       0.11f,
       layers::ballLineLayerMask,
       "colSideTag",
       14.0f - 9.5f - 0.11f},
      {"the full line runs to the far side",
       striker,
       {0, 0, 1},
       0.0f,
       layers::tableSideLayerMask,
       "colSideTag",
       14.0f + 9.5f},
      {"a side's inner face stands at x = 14",
       {0, y, 0},
       {1, 0, 0},
       0.0f,
       layers::tableSideLayerMask,
       "colSideTag",
       14.0f},
      {"a side's inner face stands at x = -14",
       {0, y, 5},
       {-1, 0, 0},
       0.0f,
       layers::tableSideLayerMask,
       "colSideTag",
       14.0f},
      {"a path into a corner meets its rim",
       {0, y, 0},
       toCorner,
       0.0f,
       layers::tableSideLayerMask,
       "colHoleTag",
       14.0f * std::sqrt(2.0f)},
      {"a path along a rail meets the rim near the pocket",
       {0, y, 13.5f},
       {1, 0, 0},
       0.48f,
       layers::tableSideLayerMask,
       "colHoleTag",
       -11.0f},
      {"the guide into a corner still finds a side",
       {4, y, 4},
       toCorner,
       0.69f,
       layers::ballLineLayerMask,
       "colSideTag",
       -11.0f},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    // A zero radius picks the plain ray. The limit of 100 is far above the longest exact distance
    // in the table, 14 + 9.5 = 23.5, so it does not decide any case.
    const bool found =
        c.radius > 0.0f ? physics().sphereCast(c.origin, c.radius, c.direction, 100.0f, c.mask, hit)
                        : physics().raycast(c.origin, c.direction, 100.0f, c.mask, hit);
    // Has to be fatal: the lines after it read hit.object, which is only meaningful when something
    // was found.
    ASSERT_TRUE(found) << c.what;
    EXPECT_TRUE(hit.object->compareTag(c.tag)) << c.what << ": " << hit.object->path();
    if (c.distance >= 0.0f) {
      EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
    } else {
      // A negative entry is a lower bound with its sign turned: -11 asks for a hit farther than
      // 11.
      EXPECT_GT(hit.distance, -c.distance) << c.what;
    }
  }

  // The rest pose of the cue: from far behind the striker along the aim to the frame's edge.
  RaycastHit hit;
  // The ray starts 100 behind the striker and is 100 long, so it ends at the striker's centre. The
  // hit must therefore be the frame's near edge and cannot be the far one.
  ASSERT_TRUE(physics().raycast(striker - Vector3(0, 0, 100), {0, 0, 1}, 100.0f,
                                layers::boundingBoxLayerMask, hit));
  EXPECT_EQ(hit.object->name(), "boundingBox");
  EXPECT_NEAR(hit.point.z, -layout::kFrameOuter, 1e-3f);

  // The pieces' mask holds the 19 pieces and nothing else.
  std::array<engine::Collider*, 64> found{};
  // Radius 30 reaches past the corners, which lie about 19.8 from the middle. The buffer has room
  // for 64, so a stray collider on this layer would push the count above 19 instead of being cut
  // off.
  const int n = physics().overlapSphere({0, y, 0}, 30.0f, layers::ballsLayerMask, found);
  EXPECT_EQ(n, 19);
  for (int i = 0; i < n; ++i)
    EXPECT_TRUE(found[std::size_t(i)]->gameObject().compareTag("ballTag"));
}

TEST_F(ScenePhysics, TouchesThroughTheCameraFindTheStrikerTheRackAndTheCue) {
  const engine::Camera& camera = *engine.mainCamera();
  // Goes from a world point to its pixel and back out as a ray, the way a finger on the screen
  // would. The depth check catches a point behind the camera, whose pixel would mean nothing.
  const auto touch = [&](const Vector3& world, std::uint32_t mask, RaycastHit& hit) {
    const Vector3 pixel = camera.worldToScreenPoint(world);
    EXPECT_GT(pixel.z, 0.0f);
    const engine::Ray ray = camera.screenPointToRay({pixel.x, pixel.y});
    return physics().raycast(ray.origin, ray.direction, 100.0f, mask, hit);
  };
  const Vector3 striker = at("gola").position();
  // Aims at the top face, half a thickness above the centre, since that is the part seen from
  // above.
  const Vector3 strikerTop = striker + Vector3(0, layout::kStrikerThickness * 0.5f, 0);
  struct Case {
    const char* what;
    Vector3 point;
    std::uint32_t mask;
    const char* expected;  // nullptr: nothing
  };
  // Each cast sees only the layers in its mask, so other objects along the ray do not hide the one
  // asked for. The cases that expect nothing reuse masks that do hit elsewhere in the table, which
  // shows that the touch areas end where they should.
  const Case cases[] = {
      {"the striker picks up", strikerTop, layers::golaTouchTriggerLayerMask, "golaTouchTrigger"},
      {"beside the striker picks up", strikerTop + Vector3(0.9f, 0, 0),
       layers::golaTouchTriggerLayerMask, "golaTouchTrigger"},
      {"the rack turns",
       {1.5f, layout::kPieceY, 0.5f},
       layers::rackRotateTouchTriggerLayer,
       "rackRotateTouchTrigger"},
      {"far from the rack does not turn it",
       {8.0f, layout::kSurfaceY, 6.0f},
       layers::rackRotateTouchTriggerLayer,
       nullptr},
      {"behind the striker grabs the cue", striker + Vector3(0, 0.3f, -4.0f), layers::cueLayerMask,
       "cueObj"},
      {"the striker itself is not the cue", strikerTop, layers::cueLayerMask, nullptr},
      {"the board far off is not the striker",
       {0, layout::kSurfaceY, 0},
       layers::golaTouchTriggerLayerMask,
       nullptr},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool found = touch(c.point, c.mask, hit);
    if (c.expected == nullptr) {
      EXPECT_FALSE(found) << c.what << ": " << (found ? hit.object->path() : "");
    } else {
      ASSERT_TRUE(found) << c.what;
      EXPECT_EQ(hit.object->name(), c.expected) << c.what;
    }
  }
}

// Lays out each level on the same 19 pieces and checks it twice: an overlap query before any step
// for clearance from the board's parts, then a short simulation in which no piece may touch
// anything or drift.
TEST_F(ScenePhysics, EveryChallengeLayoutRestsWithoutTouchingPocketsRimsOrSides) {
  // The pieces' own layer is left out, so neighbours do not count in the overlap query. A touch
  // between two pieces is caught later by the recorders, which note contacts whatever the layer.
  constexpr std::uint32_t kBoard = layers::mask(layers::kRails) |
                                   layers::mask(layers::kPocketRims) |
                                   layers::mask(layers::kPockets);
  std::array<ContactRecorder*, 19> recorders{};
  // One recorder per piece serves all levels. Pieces are switched off rather than destroyed
  // between levels, so these pointers stay good, and the entries are cleared for each layout.
  for (int k = 0; k < 19; ++k)
    recorders[std::size_t(k)] = &piece(k).addComponent<ContactRecorder>();
  std::array<engine::Collider*, 8> found{};
  for (int level = 0; level < game::mainScript::TOTAL_CHALLENGE_LEVELS; ++level) {
    // Laid out as the game lays a level out: targets on the black coins, obstacles on the
    // white ones, everything else off the board.
    std::array<Vector3, 19> spots{};
    std::array<bool, 19> used{};
    // A level's spots are flat: their y becomes the board's z, and the height is the same for each
    // piece. For example (2, 5) becomes (2, kPieceY, 5).
    const auto place = [&](int k, engine::Vector2 at) {
      spots[std::size_t(k)] = {at.x, layout::kPieceY, at.y};
      used[std::size_t(k)] = true;
    };
    const auto& targets = game::challengeArrays::normalPos[std::size_t(level)];
    // Targets fill indices 9 to 18, the names "10" to "19", and obstacles start at 0. The two stay
    // apart only while a level has at most 10 targets and 9 obstacles.
    for (std::size_t i = 0; i < targets.size(); ++i) place(9 + int(i), targets[i]);
    const auto obstacles = game::challengeArrays::placedObstacles(level);
    for (std::size_t i = 0; i < obstacles.size(); ++i) place(int(i), obstacles[i]);
    for (int k = 0; k < 19; ++k) {
      GameObject& p = piece(k);
      recorders[std::size_t(k)]->entries.clear();
      p.setActive(used[std::size_t(k)]);
      if (!used[std::size_t(k)]) continue;
      p.setPosition(spots[std::size_t(k)]);
      // Clears any speed left from the previous level, which would otherwise carry the piece off
      // its new spot.
      p.getComponent<engine::Rigidbody>()->setVelocity(Vector3(0.0f));
      // Asks for 0.02 more than the coin's radius, so a layout that only just clears a rim fails
      // too.
      EXPECT_EQ(physics().overlapSphere(spots[std::size_t(k)], layout::kCoinRadius + 0.02f, kBoard,
                                        found),
                0)
          << "level " << level << " piece " << k;
    }
    for (int s = 0; s < 10; ++s) physics().step(kStep);
    for (int k = 0; k < 19; ++k) {
      if (!used[std::size_t(k)]) continue;
      const auto& entries = recorders[std::size_t(k)]->entries;
      EXPECT_TRUE(entries.empty()) << "level " << level << " piece " << k << " met "
                                   << (entries.empty() ? "" : entries[0].other);
      // Catches a piece that was pushed without a recorded contact; pieces at rest must stay
      // within 0.0001 of their spot.
      EXPECT_NEAR(distance(piece(k).position(), spots[std::size_t(k)]), 0.0f, 1e-4f)
          << "level " << level << " piece " << k;
    }
  }
}

// Gathers the closest places where a striker can rest without being taken, then asks which pocket
// volumes a sphere of the striker's size reaches there.
TEST_F(ScenePhysics, TheStrikerRestingBesideAPocketTouchesNoneOfItsDropVolumes) {
  // Just outside the striker's mouth, and at the ends of both baselines.
  std::vector<Vector3> places;
  for (int h = 0; h < layout::kPocketCount; ++h) {
    const Vector3 c = layout::pocketCentre(h);
    const float sx = c.x > 0 ? 1.0f : -1.0f;
    const float sz = c.z > 0 ? 1.0f : -1.0f;
    const float edge = layout::kHalfSize - layout::kStrikerRadius;
    // The striker's mouth is met when the centres are as far apart as the two radii together; 0.02
    // more puts the striker just outside it.
    const float reach = layout::kStrikerRadius + layout::kStrikerMouthRadius + 0.02f;
    // Against the rail, with 0.21 as the sideways offset from the pocket's centre, the other leg
    // of the right triangle keeps the whole distance equal to reach.
    places.push_back({sx * edge, c.y, c.z - sz * std::sqrt(reach * reach - 0.21f * 0.21f)});
    // 0.7071 is about 1 / sqrt(2), so equal steps on both axes add up to reach along the diagonal.
    places.push_back({c.x - sx * reach * 0.7071f, c.y, c.z - sz * reach * 0.7071f});
  }
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float sz : {-1.0f, 1.0f}) {
      places.push_back(
          {sx * layout::kBaselineHalfLength, layout::kPieceY, sz * layout::kBaselineZ});
    }
  }
  std::array<engine::Collider*, 8> found{};
  for (const Vector3& p : places) {
    // Finding nothing passes as well. A hit on the striker's mouth, the sound trigger or the drop
    // trigger fails by its name.
    const int n =
        physics().overlapSphere(p, layout::kStrikerRadius, layers::mask(layers::kPockets), found);
    for (int i = 0; i < n; ++i) {
      // Only the pieces' mouth may reach it, and that mouth takes only pieces.
      EXPECT_EQ(found[std::size_t(i)]->gameObject().name(), "mouth") << p.x << ", " << p.z;
    }
  }
}

// Checks the built pockets against the layout: mouths on the centre, two boxes stacked beneath the
// opening with the sound one on top, and rims with the right tag and layer.
TEST_F(ScenePhysics, EachPocketHasItsMouthsAndItsTriggersUnderTheOpening) {
  for (int h = 0; h < layout::kPocketCount; ++h) {
    const std::string base = "pockets/pocket" + std::to_string(h) + "/";
    const Vector3 c = layout::pocketCentre(h);
    EXPECT_NEAR(distance(at("holePoses/holePos" + std::to_string(h)).position(), c), 0.0f, 1e-5f);
    // Written as a number rather than taken from the layout, so moving the pockets fails here and
    // has to be done knowingly.
    EXPECT_NEAR(std::abs(c.x), 13.1f, 1e-5f);
    EXPECT_NEAR(std::abs(c.z), 13.1f, 1e-5f);

    struct Mouth {
      const char* name;
      bool forStriker;
    };
    for (const Mouth m : {Mouth{"mouth", false}, Mouth{"strikerMouth", true}}) {
      GameObject& o = at(base + m.name);
      const auto* force = o.getComponent<game::eachHolesForce>();
      ASSERT_NE(force, nullptr) << base << m.name;
      EXPECT_EQ(force->forStriker, m.forStriker);
      EXPECT_TRUE(o.getComponent<engine::SphereCollider>()->isTrigger());
      EXPECT_NEAR(distance(o.position(), c), 0.0f, 1e-5f);
    }

    struct Volume {
      const char* name;
      bool onlyForSound;
    };
    // Each pass of the loop fills one of these, the sound box its bottom and the drop box its top,
    // so they can be compared once both have been visited.
    float soundBottom = 0.0f, dropTop = 0.0f;
    for (const Volume v : {Volume{"holesSoundTrigger", true}, Volume{"holesTrigger", false}}) {
      GameObject& o = at(base + v.name);
      const auto* trigger = o.getComponent<game::holesTrigger>();
      ASSERT_NE(trigger, nullptr) << base << v.name;
      EXPECT_EQ(trigger->onlyForSound, v.onlyForSound);
      const auto* box = o.getComponent<engine::BoxCollider>();
      EXPECT_TRUE(box->isTrigger());
      // Takes the box as unrotated, unscaled and centred on its object; a box with an offset would
      // need it added here.
      const Vector3 lo = o.position() - box->size() * 0.5f;
      const Vector3 hi = o.position() + box->size() * 0.5f;
      // Under the whole opening, and below the resting striker's underside.
      EXPECT_LT(hi.y, layout::kPieceY - layout::kStrikerRadius) << v.name;
      // Tests the corners of the square around the round opening. They lie farther out than the
      // circle itself, so a box that holds all four covers the whole opening.
      for (const float dx : {-1.0f, 1.0f}) {
        for (const float dz : {-1.0f, 1.0f}) {
          const Vector3 rim = c + layout::kPocketRadius * Vector3(dx, 0, dz);
          EXPECT_TRUE(rim.x > lo.x && rim.x < hi.x && rim.z > lo.z && rim.z < hi.z) << v.name;
        }
      }
      (v.onlyForSound ? soundBottom : dropTop) = v.onlyForSound ? lo.y : hi.y;
    }
    // The drop box may not reach up into the sound box, so a falling piece meets the sound first.
    // The small tolerance lets the two faces touch.
    EXPECT_GE(soundBottom, dropTop - 1e-4f);

    for (const char* rim : {"rimAlongX", "rimAlongZ"}) {
      GameObject& o = at(base + rim);
      EXPECT_TRUE(o.compareTag("colHoleTag"));
      EXPECT_EQ(o.layer(), layers::kPocketRims);
    }
  }
}

// A piece taken by a mouth is released and sent at the pocket's centre and down, harder
// the farther off and the faster it came (the pull of the pocket's mouth).
// The mouths' own pull is switched off where a test applies it by hand at a chosen spot.
void switchOffMouths(engine::Scene& scene) {
  // Only the component is switched off. The mouth objects and their trigger colliders stay in the
  // scene, so contacts with them can still be recorded.
  for (const auto& object : scene.objects()) {
    if (auto* mouth = object->getComponent<game::eachHolesForce>()) mouth->setEnabled(false);
  }
}

// The sideways speed grows with the offset from the centre. At a factor of 50 an unhindered body
// would cover the offset in exactly one step of 0.02; at the cap of 70 it overshoots to 1.4 times
// the offset, and at the floor of 15 it covers 0.3 of it. The fall is 12 whatever the offset.
void releaseAtMouth(GameObject& body, const Vector3& centre, float speed) {
  auto& rb = *body.getComponent<engine::Rigidbody>();
  // With its height frozen the body would ignore the downward speed and slide across the opening.
  rb.setFreezePositionY(false);
  const Vector3 d = centre - body.position();
  const float s = std::clamp(speed, 15.0f, 70.0f);
  rb.setVelocity({d.x * s, -12.0f, d.z * s});
}

// Drops a coin into each pocket from several sides and speeds, following it step by step to see
// that it stays inside the well and meets the two triggers in order.
TEST_F(ScenePhysics, ACoinTakenByAMouthDropsThroughTheSoundTriggerThenTheDropTrigger) {
  switchOffMouths(engine.scene());
  // Where a coin's centre can be when the mouth takes it: from the board, along either
  // rail, and tucked into the corner beyond the centre.
  const float reach = layout::kPieceMouthRadius + layout::kCoinRadius;
  // How far beyond the pocket's centre a coin's centre lies when the coin touches the rail.
  // alongRail is the other leg of the triangle, so that the coin is exactly reach away from the
  // centre, where the mouth first meets it.
  const float railLane = layout::kHalfSize - layout::kCoinRadius - layout::kPocketCentre;
  const float alongRail = std::sqrt(reach * reach - railLane * railLane);
  struct Case {
    float towardsBoardX;  // offsets from the centre, positive towards the board's middle
    float towardsBoardZ;
    float speed;
  };
  // The speeds of 90 and 126 lie above the cap and are released as 70, so both ends of the range a
  // shot can bring are held to the same pull. A negative offset lies on the rail's side of the
  // centre.
  const Case cases[] = {
      {reach * 0.7071f, reach * 0.7071f, 20.0f},
      {reach * 0.7071f, reach * 0.7071f, 90.0f},
      {alongRail, -railLane, 70.0f},
      {-railLane, alongRail, 40.0f},
      {reach, 0.0f, 126.0f},
      {-0.28f, -0.28f, 70.0f},
  };
  for (int h = 0; h < layout::kPocketCount; ++h) {
    const Vector3 c = layout::pocketCentre(h);
    const float sx = c.x > 0 ? 1.0f : -1.0f;
    const float sz = c.z > 0 ? 1.0f : -1.0f;
    for (const Case& k : cases) {
      GameObject& coin = piece(h);
      coin.setActive(true);
      coin.setPosition({c.x - sx * k.towardsBoardX, layout::kPieceY, c.z - sz * k.towardsBoardZ});
      // A new recorder for each case starts with no entries, so a trigger met in an earlier case
      // cannot be taken for one met now.
      auto& recorder = coin.addComponent<ContactRecorder>();
      releaseAtMouth(coin, c, k.speed);
      // Ends as soon as the drop trigger is met, or after 40 steps if it never is; the checks
      // after the loop then fail on the missing entry.
      for (int s = 1; s <= 40 && recorder.firstStep("holesTrigger") < 0; ++s) {
        recorder.step = s;
        physics().step(kStep);
        const Vector3 p = coin.position();
        // Keeps the coin's centre inside the board's sides: a fast pull that overshoots the pocket
        // must not carry it out through a rail.
        ASSERT_LT(std::abs(p.x), layout::kHalfSize) << h << " " << k.speed;
        ASSERT_LT(std::abs(p.z), layout::kHalfSize) << h << " " << k.speed;
        // Inside the well's reach, under the surface once it has left the mouth.
        ASSERT_LT((c.x - p.x) * sx, layout::kWellReachInwards) << h << " " << k.speed;
        // Multiplying by the sign makes the offset positive towards the board's middle in each of
        // the corners. A coin beyond the centre gives a negative value and is held by the side
        // checks above instead.
        ASSERT_LT((c.z - p.z) * sz, layout::kWellReachInwards) << h << " " << k.speed;
        ASSERT_LT(p.y, layout::kPieceY) << h << " " << k.speed;
      }
      const int sound = recorder.firstStep("holesSoundTrigger");
      const int drop = recorder.firstStep("holesTrigger");
      EXPECT_GT(sound, 0) << h << " " << k.towardsBoardX << " " << k.speed;
      // Strictly later: meeting both triggers in the same step would fail, as the sound has to
      // come before the drop.
      EXPECT_GT(drop, sound) << h << " " << k.towardsBoardX << " " << k.speed;
      // The game takes a dropped piece off the board there; here it just stops watching.
      recorder.setEnabled(false);
      coin.setActive(false);
      physics().step(kStep);
    }
  }
}

// Follows the striker for the full time instead of stopping at the trigger, because it stays in
// the well after the drop and has to settle there.
TEST_F(ScenePhysics, AStrikerTakenByItsMouthComesToRestInTheWell) {
  switchOffMouths(engine.scene());
  GameObject& striker = at("gola");
  // As during a shot: solid.
  striker.getComponent<engine::SphereCollider>()->setTrigger(false);
  auto& recorder = striker.addComponent<ContactRecorder>();
  // Takes away the speed of the pull in the drop trigger, as the game does; the striker then only
  // has to fall the rest of the way.
  recorder.stopInDropTrigger = true;
  const Vector3 c = layout::pocketCentre(2);
  const float reach = layout::kStrikerRadius + layout::kStrikerMouthRadius;
  // Subtracting on both axes places the striker on the board's side only for a pocket with
  // positive x and z, so another pocket would need its signs worked in.
  striker.setPosition({c.x - reach * 0.7071f, layout::kPieceY, c.z - reach * 0.7071f});
  releaseAtMouth(striker, c, 70.0f);
  auto& body = *striker.getComponent<engine::Rigidbody>();
  for (int s = 1; s <= 150; ++s) {
    recorder.step = s;
    physics().step(kStep);
  }
  EXPECT_GT(recorder.firstStep("holesTrigger"), 0);
  EXPECT_LT(length(body.velocity()), 0.1f);
  const Vector3 p = striker.position();
  // The striker's collider is a sphere, so at rest its centre stands one radius above the floor of
  // the net.
  EXPECT_NEAR(p.y, layout::kNetFloorTopY + layout::kStrikerRadius, 0.05f);
  EXPECT_LT(std::abs(p.x - c.x), layout::kWellReachInwards);
  EXPECT_LT(std::abs(p.z - c.z), layout::kWellReachInwards);
}

}  // namespace
