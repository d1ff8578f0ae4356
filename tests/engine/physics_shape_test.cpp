// Shapes as the world sees them: capsules along each axis, centre offsets, the object's
// scale and rotation, and shape changes at runtime.

#include "physics_fixture.h"

#include <cmath>

namespace engine::testing {
namespace {

using PhysicsShape = PhysicsFixture;

constexpr float kTolerance = 1e-4f;

TEST_F(PhysicsShape, CapsuleRunsAlongItsDirection) {
  struct Case {
    CapsuleDirection direction;
    Vector3 axis;
  };
  const Case cases[] = {{CapsuleDirection::X, axis::right},
                        {CapsuleDirection::Y, axis::up},
                        {CapsuleDirection::Z, axis::forward}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.direction));
    Scene local;
    PhysicsWorld w(local);
    GameObject& post = local.createObject("post");
    post.setPosition({1.0f, 2.0f, 3.0f});
    post.addComponent<CapsuleCollider>(0.5f, 3.0f, c.direction);
    // A direction at right angles to the capsule's axis. Up serves for X and Z, but it would run
    // along a Y capsule, so that one takes right.
    const Vector3 across = c.direction == CapsuleDirection::Y ? axis::right : axis::up;
    RaycastHit hit;
    // Along the axis the cap is 1.5 from the centre; across it the side is 0.5.
    ASSERT_TRUE(w.raycast(post.position() - c.axis * 10.0f, c.axis, 20.0f, kAllLayers, hit));
    // 10 - 1.5 = 8.5. If the height left out the caps, the end would be 2 from the centre and this
    // would read 8.
    EXPECT_NEAR(hit.distance, 8.5f, kTolerance);
    EXPECT_NEAR(dot(hit.normal, -c.axis), 1.0f, kTolerance);
    ASSERT_TRUE(w.raycast(post.position() + c.axis * 0.9f - across * 10.0f, across, 20.0f,
                          kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 9.5f, kTolerance);
    EXPECT_NEAR(dot(hit.normal, -across), 1.0f, kTolerance);
    // Just beyond the cylinder's end the cap curves away.
    ASSERT_TRUE(w.raycast(post.position() + c.axis * 1.3f - across * 10.0f, across, 20.0f,
                          kAllLayers, hit));
    // 1.3 along the axis is 0.3 past the cap's centre at 1.0, where the cap is sqrt(0.25 - 0.09) =
    // 0.4 wide from the axis. The distance is therefore 9.6, not the 9.5 of the straight side.
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(0.25f - 0.3f * 0.3f), kTolerance);
  }
}

TEST_F(PhysicsShape, PieceBouncesOffCapsulePost) {
  GameObject& post = scene.createObject("post");
  post.setPosition({4.0f, kBoardY, 0.0f});
  post.addComponent<CapsuleCollider>(0.5f, 4.0f, CapsuleDirection::Y);
  GameObject& piece = makePiece("piece", {0.0f, kBoardY, 0.0f}, {10.0f, 0.0f, 0.0f});
  simulate(0.6f);
  // The bounce uses the product of both restitutions. Reading the defaults from the classes keeps
  // the test valid if either is changed.
  const float e = SphereCollider::kDefaultRestitution * CapsuleCollider::kDefaultRestitution;
  EXPECT_NEAR(body(piece).velocity().x, -10.0f * e, 1e-3f);
  EXPECT_NEAR(body(piece).velocity().z, 0.0f, 1e-4f);
}

TEST_F(PhysicsShape, RotatedRailReflectsAboutItsTurnedNormal) {
  GameObject& rail = makeBox("rail", {6.0f, kBoardY, 0.0f}, {1.0f, 2.0f, 20.0f});
  rail.setRotation(angleAxis(30.0f, axis::up));
  GameObject& piece = makePiece("piece", {0.0f, kBoardY, 0.0f}, {20.0f, 0.0f, 0.0f});
  simulate(0.5f);
  // The rail's local -x face points back at the piece.
  const Vector3 n = rail.rotation() * -axis::right;
  const Vector3 v(20.0f, 0.0f, 0.0f);
  const float e = SphereCollider::kDefaultRestitution * BoxCollider::kDefaultRestitution;
  // Reverses the part of v along n and scales it by e, while the part along the rail is kept, so a
  // contact that slowed the slide would fail here. Here v . n is about -17.32, which gives x = 20
  // - (1 + e) x 15 and z = (1 + e) x 8.66.
  const Vector3 expected = v - (1.0f + e) * dot(v, n) * n;
  EXPECT_NEAR(body(piece).velocity().x, expected.x, 1e-3f);
  EXPECT_NEAR(body(piece).velocity().z, expected.z, 1e-3f);
}

TEST_F(PhysicsShape, CentreOffsetMovesTheShapeAndTheBodyCarriesTheObject) {
  GameObject& piece = makePiece("piece", {0.0f, kBoardY, 0.0f}, {10.0f, 0.0f, 0.0f});
  // Moves only the shape, to z = 2; the object stays at z = 0. The wall covers z = 1.5 to 2.5, so
  // a contact can come only from the moved shape.
  piece.getComponent<SphereCollider>()->setCenter({0.0f, 0.0f, 2.0f});
  makeBox("wall", {5.0f, kBoardY, 2.0f}, {1.0f, 2.0f, 1.0f});
  RaycastHit hit;
  ASSERT_TRUE(world.raycast({-3.0f, kBoardY, 2.0f}, axis::right, 20.0f, kAllLayers, hit));
  EXPECT_EQ(hit.object, &piece);
  EXPECT_NEAR(hit.point.x, -0.5f, kTolerance);
  simulate(0.6f);
  // The shape met the wall (which the object's own origin would have missed) and the
  // object stayed 2 behind its shape.
  EXPECT_LT(body(piece).velocity().x, 0.0f);
  ASSERT_TRUE(
      world.raycast({piece.position().x, kBoardY, -3.0f}, axis::forward, 20.0f, kAllLayers, hit));
  // The shape's centre is 2 ahead of the object in z, less the radius of 0.5. This holds after the
  // bounce too, so the offset survives the trip from body back to object.
  EXPECT_NEAR(hit.point.z, 1.5f, kTolerance);
}

// No step runs in this test, so each ray depends on the query picking up the latest scale, radius
// or size. The holder doubles everything below it: the ball's radius becomes 1, and the box's 3
// along z becomes 6, so its face is 3 from its centre.
TEST_F(PhysicsShape, ObjectScaleScalesTheShapeAtRuntimeToo) {
  GameObject& holder = scene.createObject("holder");
  holder.setLocalScale(Vector3(2.0f));
  GameObject& ball = scene.createObject("ball", &holder);
  ball.addComponent<SphereCollider>(0.5f);
  GameObject& box = scene.createObject("box", &holder);
  box.setLocalPosition({5.0f, 0.0f, 0.0f});  // at x = 10 in the world
  box.addComponent<BoxCollider>(Vector3(1.0f, 1.0f, 3.0f));
  RaycastHit hit;
  ASSERT_TRUE(world.raycast({-5.0f, 0.0f, 0.0f}, axis::right, 20.0f, kAllLayers, hit));
  EXPECT_NEAR(hit.distance, 4.0f, kTolerance);
  ASSERT_TRUE(world.raycast({10.0f, 0.0f, -10.0f}, axis::forward, 20.0f, kAllLayers, hit));
  EXPECT_NEAR(hit.distance, 7.0f, kTolerance);

  ball.setLocalScale({1.0f, 3.0f, 1.0f});  // the sphere takes the largest axis: 2 x 3
  ASSERT_TRUE(world.raycast({-5.0f, 0.0f, 0.0f}, axis::right, 20.0f, kAllLayers, hit));
  // The largest world scale is 2 x 3 = 6, which makes the radius 3 and the distance 5 - 3 = 2,
  // even though the ray runs along x, where the scale is only 2.
  EXPECT_NEAR(hit.distance, 2.0f, kTolerance);
  ball.getComponent<SphereCollider>()->setRadius(0.25f);
  ASSERT_TRUE(world.raycast({-5.0f, 0.0f, 0.0f}, axis::right, 20.0f, kAllLayers, hit));
  // The same scale of 6 applies to the new radius: 0.25 x 6 = 1.5, and 5 - 1.5 = 3.5.
  EXPECT_NEAR(hit.distance, 3.5f, kTolerance);
  box.getComponent<BoxCollider>()->setSize({1.0f, 1.0f, 1.0f});
  ASSERT_TRUE(world.raycast({10.0f, 0.0f, -10.0f}, axis::forward, 20.0f, kAllLayers, hit));
  EXPECT_NEAR(hit.distance, 9.0f, kTolerance);
}

TEST_F(PhysicsShape, GrownPieceMeetsTheRailEarlier) {
  GameObject& piece = makePiece("piece", {0.0f, kBoardY, 0.0f}, {10.0f, 0.0f, 0.0f});
  makeBox("rail", {10.75f, kBoardY, 0.0f}, {1.5f, 2.0f, 10.0f});
  simulate(0.1f);
  // Changed while the piece is moving, at x = 1. The rail's face is at 10.75 - 0.75 = 10, so the
  // centre now turns back at x = 8 instead of 9.5.
  piece.getComponent<SphereCollider>()->setRadius(2.0f);
  simulate(1.0f);
  EXPECT_LT(body(piece).velocity().x, 0.0f);
  // The grown shape never gets its centre past 8. The margin allows for a slight overlap at the
  // contact.
  EXPECT_LT(piece.position().x, 8.0f + 1e-3f);
}

}  // namespace
}  // namespace engine::testing
