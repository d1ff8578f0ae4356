// Ray casts, sphere casts, sphere overlaps and capsule checks: what they hit, where, with
// which normal and at what distance; what masks, triggers and the simulation hide.

#include "physics_fixture.h"

#include <array>
#include <cmath>

namespace engine::testing {
namespace {

constexpr float kDistanceTolerance = 1e-4f;
constexpr float kNormalTolerance = 1e-4f;

// A piece at the origin, a long rail at x = 10 (inner face at 9.25), a pocket trigger at
// z = 6, a piece on layer 8 at z = -6, and an inactive piece at x = -6.
class PhysicsQuery : public PhysicsFixture {
 protected:
  // The sizes give the numbers used below: the rail is 1.5 wide, so its inner face is at 10 - 0.75
  // = 9.25, and it runs from z = -15 to 15; the pocket covers z = 5 to 7. Moving or resizing one
  // of these objects changes the expected hits in several tests.
  void SetUp() override {
    piece = &makePiece("piece", {0.0f, kBoardY, 0.0f});
    rail = &makeBox("rail", {10.0f, kBoardY, 0.0f}, {1.5f, 2.0f, 30.0f});
    pocket = &makeTrigger("pocket", {0.0f, kBoardY, 6.0f}, 1.0f);
    layered = &makePiece("layered", {0.0f, kBoardY, -6.0f});
    layered->setLayer(8);
    hidden = &makePiece("hidden", {-6.0f, kBoardY, 0.0f});
    hidden->setActive(false);
  }

  // Checks the components separately, so a failure shows which axis is off. The tolerance applies
  // to each axis, not to the length of the difference.
  static void expectVector(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
  }

  // GoogleTest builds a new fixture for each test, so a test may move, relayer or activate these
  // objects without affecting the next one.
  GameObject* piece = nullptr;
  GameObject* rail = nullptr;
  GameObject* pocket = nullptr;
  GameObject* layered = nullptr;
  GameObject* hidden = nullptr;
};

// Two rows use directions that are not unit length, (2, 0, 0) and (1, 0, 1), because the reported
// distance has to stay in world units whatever the length of the direction.
TEST_F(PhysicsQuery, RaycastReportsObjectPointNormalAndDistance) {
  struct Case {
    const char* what;
    Vector3 origin;
    Vector3 direction;
    GameObject* expected;
    Vector3 point;
    Vector3 normal;
  };
  // At 0.45 off the centre line of a radius 0.5 sphere, the ray meets the surface at x =
  // -sqrt(0.25 - 0.2025) = -0.218. The normal is that offset divided by the radius, about (-0.436,
  // 0, 0.9).
  const float grazeZ = 0.45f;
  const float grazeX = std::sqrt(0.25f - grazeZ * grazeZ);
  const Case cases[] = {
      {"piece centre on",
       {-3.0f, kBoardY, 0.0f},
       axis::right,
       piece,
       {-0.5f, kBoardY, 0.0f},
       {-1.0f, 0.0f, 0.0f}},
      {"piece grazed",
       {-3.0f, kBoardY, grazeZ},
       {2.0f, 0.0f, 0.0f},
       piece,
       {-grazeX, kBoardY, grazeZ},
       {-grazeX / 0.5f, 0.0f, grazeZ / 0.5f}},
      {"rail face far along",
       {5.0f, kBoardY, 12.0f},
       axis::right,
       rail,
       {9.25f, kBoardY, 12.0f},
       {-1.0f, 0.0f, 0.0f}},
      {"rail slantwise",
       {5.0f, kBoardY, 0.0f},
       {1.0f, 0.0f, 1.0f},
       rail,
       {9.25f, kBoardY, 4.25f},
       {-1.0f, 0.0f, 0.0f}},
      {"piece from above",
       {0.0f, 10.0f, 0.0f},
       {0.0f, -1.0f, 0.0f},
       piece,
       {0.0f, kBoardY + 0.5f, 0.0f},
       axis::up},
      {"trigger",
       {0.0f, kBoardY, 3.0f},
       axis::forward,
       pocket,
       {0.0f, kBoardY, 5.0f},
       {0.0f, 0.0f, -1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    // Asserted rather than expected: after a miss there is no hit to compare, so the test stops
    // here and the trace names the row.
    ASSERT_TRUE(world.raycast(c.origin, c.direction, 50.0f, kAllLayers, hit));
    EXPECT_EQ(hit.object, c.expected);
    EXPECT_EQ(hit.collider, c.expected->getComponent<Collider>());
    expectVector(hit.point, c.point, kDistanceTolerance);
    expectVector(hit.normal, c.normal, kNormalTolerance);
    // For the slantwise rail, (5, 0) to (9.25, 4.25) in x and z is 6.01 units. A distance counted
    // in multiples of the direction (1, 0, 1) would come out as 4.25 and fail here.
    EXPECT_NEAR(hit.distance, distance(c.origin, c.point), kDistanceTolerance);
  }
}

// One hit record serves all the calls, so its fields are read only straight after a call that was
// asserted to succeed.
TEST_F(PhysicsQuery, RaycastMissesAndFilters) {
  RaycastHit hit;
  // Too short, aimed away, from inside, at an inactive piece.
  EXPECT_FALSE(world.raycast({-3.0f, kBoardY, 0.0f}, axis::right, 2.4f, kAllLayers, hit));
  // This ray also runs through the inactive piece at x = -6, so the miss depends on that piece
  // being hidden as well.
  EXPECT_FALSE(world.raycast({-3.0f, kBoardY, 0.0f}, -axis::right, 50.0f, kAllLayers, hit));
  EXPECT_FALSE(world.raycast({-6.0f, 20.0f, 0.0f}, -axis::up, 50.0f, kAllLayers, hit));
  // The origin is the centre of the piece. A ray does not report the collider it starts inside,
  // and nothing else lies below.
  EXPECT_FALSE(world.raycast({0.0f, kBoardY, 0.0f}, -axis::up, 50.0f, kAllLayers, hit));
  // Triggers can be left out; the ray then reaches nothing behind the pocket.
  EXPECT_FALSE(world.raycast({0.0f, kBoardY, 3.0f}, axis::forward, 50.0f, kAllLayers, hit, false));
  // Masks: the layered piece is on layer 8 only.
  const Vector3 south{0.0f, kBoardY, -3.0f};
  // A mask holds one bit per layer. ~(1u << 8) clears bit 8 alone, which removes the piece at z =
  // -6, and nothing else lies on this path.
  EXPECT_FALSE(world.raycast(south, -axis::forward, 50.0f, ~(1u << 8), hit));
  ASSERT_TRUE(world.raycast(south, -axis::forward, 50.0f, 1u << 8, hit));
  EXPECT_EQ(hit.object, layered);
  // The collision matrix is the simulation's; queries go by their own mask.
  world.setLayerCollision(0, 8, false);
  ASSERT_TRUE(world.raycast(south, -axis::forward, 50.0f, kAllLayers, hit));
  EXPECT_EQ(hit.object, layered);
  // A mask that leaves out the near piece lets the ray on to the rail.
  piece->setLayer(3);
  // With bit 3 cleared the piece no longer stops the ray at x = -0.5, and the rail's face at 9.25
  // is well within the length of 50.
  ASSERT_TRUE(world.raycast({-3.0f, kBoardY, 0.0f}, axis::right, 50.0f, ~(1u << 3), hit));
  EXPECT_EQ(hit.object, rail);
  // Nonsense input finds nothing.
  EXPECT_FALSE(world.raycast({-3.0f, kBoardY, 0.0f}, Vector3(0.0f), 50.0f, kAllLayers, hit));
  // Origin and direction are those of a ray that does hit the piece, so the negative length alone
  // causes the miss.
  EXPECT_FALSE(world.raycast({-3.0f, kBoardY, 0.0f}, axis::right, -1.0f, kAllLayers, hit));
  EXPECT_FALSE(world.raycast({std::nanf(""), kBoardY, 0.0f}, axis::right, 50.0f, kAllLayers, hit));
  // Infinity is accepted as a length, unlike NaN or a negative number, so a caller can ask for a
  // ray without a limit.
  EXPECT_TRUE(world.raycast({-3.0f, kBoardY, 0.0f}, axis::right, kInfinity, kAllLayers, hit));
}

// No step runs between the first changes and their queries, so a query has to pick up a new
// position, activation or collider state by itself.
TEST_F(PhysicsQuery, QueriesSeeObjectsWhereTheyAreNow) {
  RaycastHit hit;
  piece->setPosition({0.0f, kBoardY, 2.0f});
  // A length of 8 ends the ray at x = 5, short of the rail at 9.25. Otherwise the rail would be
  // hit once the piece has left the path.
  EXPECT_FALSE(world.raycast({-3.0f, kBoardY, 0.0f}, axis::right, 8.0f, kAllLayers, hit));
  ASSERT_TRUE(world.raycast({-3.0f, kBoardY, 2.0f}, axis::right, 8.0f, kAllLayers, hit));
  EXPECT_EQ(hit.object, piece);
  hidden->setActive(true);
  ASSERT_TRUE(world.raycast({-9.0f, kBoardY, 0.0f}, axis::right, 8.0f, kAllLayers, hit));
  EXPECT_EQ(hit.object, hidden);
  // Switching off the collider is enough to hide the object from queries, though the object itself
  // stays active.
  hidden->getComponent<Collider>()->setEnabled(false);
  EXPECT_FALSE(world.raycast({-9.0f, kBoardY, 0.0f}, axis::right, 8.0f, kAllLayers, hit));
  // And moving pieces where the last step left them.
  body(*piece).setVelocity({0.0f, 0.0f, -10.0f});
  // 0.1 s at -10 takes the piece from z = 2 to z = 1, so a ray along z = 1 meets it centre on, 3 -
  // 0.5 = 2.5 away.
  simulate(0.1f);
  ASSERT_TRUE(world.raycast({-3.0f, kBoardY, 1.0f}, axis::right, 8.0f, kAllLayers, hit));
  EXPECT_EQ(hit.object, piece);
  EXPECT_NEAR(hit.distance, 2.5f, kDistanceTolerance);
}

// The results measure different things: the distance is how far the sphere's centre travels, the
// point lies on the surface of the object hit, and the normal points from that surface towards the
// sphere.
TEST_F(PhysicsQuery, SphereCastReportsCentreTravelAndContactPoint) {
  struct Case {
    const char* what;
    Vector3 origin;
    Vector3 direction;
    float radius;
    GameObject* expected;
    float travel;
    Vector3 point;
    Vector3 normal;
  };
  // A striker-sized sphere passing 0.6 off the piece's centre touches it when the
  // centres are 1.19 apart.
  const float reach = kStrikerRadius + kPieceRadius;
  const float offset = 0.6f;
  // sqrt(1.19 x 1.19 - 0.6 x 0.6) is about 1.028, so the centre goes from x = -5 to x = -1.028, a
  // travel of about 3.972.
  const float along = std::sqrt(reach * reach - offset * offset);
  // Unit vector from the sphere's centre at contact to the piece's centre, about (0.864, -0.504)
  // in x and z. Going back 0.5 along it from the piece's centre gives the contact point, about
  // (-0.432, 0.252).
  const Vector3 towards = normalise(Vector3(along, 0.0f, -offset));
  // In the head-on row two radii of 0.5 leave 5 - 1 = 4 to travel. In the rail row the centre
  // stops 0.69 before the face, at x = 8.56, after 6.56; at z = -8 it passes the layered piece 2
  // away, more than the 1.19 needed to touch.
  const Case cases[] = {
      {"piece off centre",
       {-5.0f, kBoardY, offset},
       axis::right,
       kStrikerRadius,
       piece,
       5.0f - along,
       Vector3(0.0f, kBoardY, 0.0f) - towards * kPieceRadius,
       -towards},
      {"piece head on",
       {-5.0f, kBoardY, 0.0f},
       axis::right,
       kPieceRadius,
       piece,
       4.0f,
       {-0.5f, kBoardY, 0.0f},
       -axis::right},
      {"rail",
       {2.0f, kBoardY, -8.0f},
       axis::right,
       kStrikerRadius,
       rail,
       9.25f - kStrikerRadius - 2.0f,
       {9.25f, kBoardY, -8.0f},
       -axis::right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    ASSERT_TRUE(world.sphereCast(c.origin, c.radius, c.direction, 50.0f, kAllLayers, hit));
    EXPECT_EQ(hit.object, c.expected);
    EXPECT_NEAR(hit.distance, c.travel, kDistanceTolerance);
    expectVector(hit.point, c.point, kDistanceTolerance);
    expectVector(hit.normal, c.normal, kNormalTolerance);
  }
}

TEST_F(PhysicsQuery, SphereCastSkipsWhatItStartsInAndWhatIsFiltered) {
  RaycastHit hit;
  // Starting overlapping the piece: it is not in the way, the rail is.
  ASSERT_TRUE(
      world.sphereCast({0.3f, kBoardY, 0.0f}, kStrikerRadius, axis::right, 50.0f, kAllLayers, hit));
  EXPECT_EQ(hit.object, rail);
  // The travel counts from the start inside the piece: 9.25 - 0.69 - 0.3 = 8.26.
  EXPECT_NEAR(hit.distance, 9.25f - kStrikerRadius - 0.3f, kDistanceTolerance);
  // Triggers only when asked for.
  ASSERT_TRUE(world.sphereCast({0.0f, kBoardY, 2.0f}, 0.5f, axis::forward, 50.0f, kAllLayers, hit));
  EXPECT_EQ(hit.object, pocket);
  // The pocket's near side is at z = 5, so a sphere of radius 0.5 stops with its centre at 4.5,
  // which is 2.5 from the start.
  EXPECT_NEAR(hit.distance, 2.5f, kDistanceTolerance);
  EXPECT_FALSE(
      world.sphereCast({0.0f, kBoardY, 2.0f}, 0.5f, axis::forward, 50.0f, kAllLayers, hit, false));
  EXPECT_FALSE(
      world.sphereCast({0.0f, kBoardY, -2.0f}, 0.5f, -axis::forward, 50.0f, ~(1u << 8), hit));
  // The sweep passes over the inactive piece at x = -6 and ends with its front at -3.5, short of
  // the active piece's surface at -0.5.
  EXPECT_FALSE(world.sphereCast({-9.0f, kBoardY, 0.0f}, 0.5f, axis::right, 5.0f, kAllLayers, hit));
  // A zero radius finds nothing even on a line through the piece; it does not fall back to a ray
  // cast.
  EXPECT_FALSE(world.sphereCast({-5.0f, kBoardY, 0.0f}, 0.0f, axis::right, 50.0f, kAllLayers, hit));
}

TEST_F(PhysicsQuery, OverlapSphereListsEachColliderOnce) {
  std::array<Collider*, 8> results{};
  // Reads only the first n slots. The array is reused between queries, so the slots after n may be
  // null or hold colliders from an earlier call.
  auto found = [&](int n, const GameObject* o) {
    for (int i = 0; i < n; ++i) {
      if (&results[i]->gameObject() == o) return true;
    }
    return false;
  };
  // This sphere reaches from z = 0 to z = 6, so it takes in part of the piece and the near half of
  // the pocket, while the rail is too far off in x.
  int n = world.overlapSphere({0.0f, kBoardY, 3.0f}, 3.0f, kAllLayers, results);
  EXPECT_EQ(n, 2);
  EXPECT_TRUE(found(n, piece));
  EXPECT_TRUE(found(n, pocket));
  n = world.overlapSphere({0.0f, kBoardY, 3.0f}, 3.0f, kAllLayers, results, false);
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(found(n, piece));
  // Everything but the inactive piece, on all layers; then without layer 8.
  n = world.overlapSphere({0.0f, kBoardY, 0.0f}, 10.0f, kAllLayers, results);
  // The rail counts because its face at 9.25 is within the radius of 10, although its centre is
  // not inside the sphere. The hidden piece, 6 away, is left out only for being inactive.
  EXPECT_EQ(n, 4);
  EXPECT_FALSE(found(n, hidden));
  n = world.overlapSphere({0.0f, kBoardY, 0.0f}, 10.0f, ~(1u << 8), results);
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(found(n, layered));
  // Room for two only.
  n = world.overlapSphere({0.0f, kBoardY, 0.0f}, 10.0f, kAllLayers,
                          std::span<Collider*>(results.data(), 2));
  // Four colliders match here, but the count is the number written, limited by the span. That
  // makes it usable as a loop bound, and it does not tell the caller that others were left out.
  EXPECT_EQ(n, 2);
  // Just short of the rail's face, then just over it.
  EXPECT_EQ(world.overlapSphere({8.0f, kBoardY, 0.0f}, 1.24f, kAllLayers, results), 0);
  // 8 + 1.26 = 9.26 is past the face at 9.25, where the radius of 1.24 ended at 9.24.
  n = world.overlapSphere({8.0f, kBoardY, 0.0f}, 1.26f, kAllLayers, results);
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(found(n, rail));
  EXPECT_EQ(world.overlapSphere({0.0f, kBoardY, 0.0f}, -1.0f, kAllLayers, results), 0);
}

TEST_F(PhysicsQuery, CheckCapsuleFindsWhatTheSegmentPassesNear) {
  struct Case {
    const char* what;
    Vector3 a;
    Vector3 b;
    float radius;
    std::uint32_t mask;
    bool triggers;
    bool expected;
  };
  const float y = kBoardY;
  const Case cases[] = {
      {"across the piece", {-3.0f, y, 0.9f}, {3.0f, y, 0.9f}, 0.41f, kAllLayers, true, true},
      {"just past the piece", {-3.0f, y, 0.9f}, {3.0f, y, 0.9f}, 0.39f, kAllLayers, true, false},
      {"end cap reaches it", {-3.0f, y, 0.0f}, {-0.9f, y, 0.0f}, 0.41f, kAllLayers, true, true},
      {"end cap short of it", {-3.0f, y, 0.0f}, {-0.9f, y, 0.0f}, 0.39f, kAllLayers, true, false},
      {"a point is a sphere", {0.0f, y, 1.0f}, {0.0f, y, 1.0f}, 0.55f, kAllLayers, true, true},
      {"vertical through it", {0.0f, 0.0f, 0.0f}, {0.0f, 8.0f, 0.0f}, 0.1f, kAllLayers, true, true},
      {"pocket, triggers", {-3.0f, y, 6.0f}, {3.0f, y, 6.0f}, 0.1f, kAllLayers, true, true},
      {"pocket, no triggers", {-3.0f, y, 6.0f}, {3.0f, y, 6.0f}, 0.1f, kAllLayers, false, false},
      {"layered, masked out", {-3.0f, y, -6.0f}, {3.0f, y, -6.0f}, 0.1f, ~(1u << 8), true, false},
      {"layered, masked in", {-3.0f, y, -6.0f}, {3.0f, y, -6.0f}, 0.1f, 1u << 8, true, true},
      {"inactive piece", {-8.0f, y, 0.0f}, {-4.0f, y, 0.0f}, 0.5f, kAllLayers, true, false},
      {"along the rail", {8.0f, y, -5.0f}, {8.0f, y, 5.0f}, 1.3f, kAllLayers, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(world.checkCapsule(c.a, c.b, c.radius, c.mask, c.triggers), c.expected);
  }
  // The segment starts at the piece's centre, so only the zero radius can make this false.
  EXPECT_FALSE(world.checkCapsule({0.0f, y, 0.0f}, {1.0f, y, 0.0f}, 0.0f, kAllLayers));
}

}  // namespace
}  // namespace engine::testing
