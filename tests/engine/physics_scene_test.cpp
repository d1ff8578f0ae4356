// How bodies follow the scene: kinematic bodies, moves of a parent, the vertical freeze,
// gravity, deactivation, layers and pairs set never to collide.

#include "physics_fixture.h"

namespace engine::testing {
namespace {

using PhysicsScene = PhysicsFixture;

// The game moves a kinematic body through its object, and the world derives the velocity from the
// change of pose: 0.1 per step of 0.02 s is 5 units per second. That velocity is what a struck
// piece feels.
TEST_F(PhysicsScene, KinematicBodyFollowsItsObjectAndPushesPieces) {
  GameObject& pusher = makePiece("pusher", {-3.0f, kBoardY, 0.0f});
  body(pusher).setKinematic(true);
  GameObject& piece = makePiece("piece", {0.0f, kBoardY, 0.0f});
  logContacts(piece);
  // Its first pose is where it appears; from then on the game moves it 0.1 per step,
  // 5 units per second.
  world.step(kFixedStep);
  // The pusher starts 3 from the piece and touches it when the centres are 1 apart, after 20 of
  // the 30 steps. The remaining steps show that the strike changes neither its path nor its speed.
  for (int i = 0; i < 30; ++i) {
    pusher.translate({0.1f, 0.0f, 0.0f});
    world.step(kFixedStep);
    EXPECT_NEAR(pusher.position().x, -3.0f + 0.1f * float(i + 1), 1e-5f);
    EXPECT_NEAR(body(pusher).velocity().x, 5.0f, 1e-3f);
  }
  // Struck by an unstoppable body at 5: it leaves at (1 + e) x 5 and the pusher is unmoved.
  EXPECT_NEAR(body(piece).velocity().x, (1.0f + 0.95f * 0.95f) * 5.0f, 0.01f);
  // The two restitutions multiply: (1 + 0.9025) x 5 is about 9.51 along x, and a centre-on strike
  // gives nothing sideways.
  EXPECT_NEAR(body(piece).velocity().z, 0.0f, 1e-4f);
  // The piece leaves at about 9.5 while the pusher follows at 5, so they do not meet again and one
  // event is all there should be.
  const auto hits = contactsOf(piece, ContactKind::CollisionEnter);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].other, &pusher);
  // Seen from the piece, its own velocity minus the pusher's before the bounce: 0 - 5 = -5. After
  // the bounce the difference would be positive.
  EXPECT_NEAR(hits[0].relativeVelocity.x, -5.0f, 1e-3f);
}

// The gap is only 0.001, so a small false velocity or an early contact would set the piece moving.
// Both comparisons are exact, because rest has to mean zero and not a rounding remainder.
TEST_F(PhysicsScene, KinematicBodyStandingStillHasNoVelocity) {
  GameObject& k = makePiece("k", {0.0f, kBoardY, 0.0f});
  body(k).setKinematic(true);
  GameObject& piece = makePiece("piece", {1.0f + 1e-3f, kBoardY, 0.0f});
  simulate(0.5f);
  EXPECT_EQ(body(k).velocity(), Vector3(0.0f));
  EXPECT_EQ(body(piece).velocity(), Vector3(0.0f));
}

TEST_F(PhysicsScene, RotatingParentCarriesStaticAndDynamicChildren) {
  GameObject& board = scene.createObject("board");
  GameObject& rail = makeBox("rail", {5.0f, kBoardY, 0.0f}, {1.0f, 2.0f, 4.0f}, &board);
  GameObject& piece =
      makePiece("piece", {2.0f, kBoardY, 0.0f}, Vector3(0.0f), kPieceRadius, 1.0f, &board);
  // Some steps run before the board turns, so the turn reaches bodies that are already in the
  // simulation rather than setting their first pose.
  simulate(0.1f);
  // A quarter turn about the vertical: +x goes to -z.
  board.setLocalRotation(angleAxis(90.0f, axis::up));
  world.step(kFixedStep);
  // The parent turn takes (2, 0) in x and z to (0, -2). The piece is a dynamic body, so this also
  // shows that a move through the scene wins over the pose the body had in the world.
  const Vector3 expected = board.rotation() * Vector3(2.0f, kBoardY, 0.0f);
  EXPECT_NEAR(piece.position().x, expected.x, 1e-4f);
  EXPECT_NEAR(piece.position().z, expected.z, 1e-4f);
  // Being carried is a change of place, not motion: unlike a kinematic body, the piece gains no
  // velocity from it.
  EXPECT_EQ(body(piece).velocity(), Vector3(0.0f));

  // The rail went with the board: a ray finds it past the piece, and the piece sent
  // along the turned axis bounces off it.
  const Vector3 outward = normalise(rail.position() - Vector3(0.0f, kBoardY, 0.0f));
  EXPECT_NEAR(outward.z, -1.0f, 1e-5f);
  RaycastHit hit;
  ASSERT_TRUE(world.raycast({0.0f, kBoardY, 0.0f}, outward, 20.0f, kAllLayers, hit));
  EXPECT_EQ(hit.object, &piece);
  // Starts 1 beyond the piece's centre, outside its radius of 0.5 and 3 from the middle. The
  // rail's near face is at 5 - 0.5 = 4.5, hence the distance of 1.5.
  ASSERT_TRUE(world.raycast(piece.position() + outward, outward, 20.0f, kAllLayers, hit));
  EXPECT_EQ(hit.object, &rail);
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
  // The piece touches the rail once its centre is 4 from the middle, 0.2 s from here, so 0.5 s
  // leaves time to bounce. Had the rail's shape stayed on the x axis, nothing would turn the piece
  // back.
  body(piece).setVelocity(outward * 10.0f);
  simulate(0.5f);
  EXPECT_LT(dot(body(piece).velocity(), outward), 0.0f);
}

TEST_F(PhysicsScene, FrozenPieceStaysLevelUntilReleasedThenFalls) {
  GameObject& piece = makePiece("piece", {0.0f, kBoardY, 0.0f}, {2.0f, 0.0f, 0.0f});
  // Vertical pushes are dropped while frozen, whatever their origin.
  body(piece).addForce({0.0f, 50.0f, 0.0f}, ForceMode::Impulse);
  simulate(1.0f);
  // Compared exactly: a frozen height must not drift at all, even over a second of steps with
  // gravity and an upward impulse.
  EXPECT_EQ(piece.position().y, kBoardY);
  EXPECT_EQ(body(piece).velocity().y, 0.0f);

  body(piece).setFreezePositionY(false);
  // Taken from the world rather than written as a number, so the test holds for whatever gravity
  // the fixture starts with. The sign is turned to make g a positive size.
  const float g = -world.gravity().y;
  const float seconds = 0.5f;
  simulate(seconds);
  // 0.5 s is 25 steps. Updating velocity before position makes the fall g x 0.0004 x 325 = 0.13 g,
  // against 0.125 g from the formula. The difference of 0.005 g is exactly the allowance below,
  // and the extra 1e-3 covers rounding.
  EXPECT_NEAR(body(piece).velocity().y, -g * seconds, 1e-3f);
  // Integrated a step at a time: exact velocity, position off by at most g t dt / 2.
  EXPECT_NEAR(piece.position().y, kBoardY - 0.5f * g * seconds * seconds,
              0.5f * g * seconds * kFixedStep + 1e-3f);
  EXPECT_NEAR(body(piece).velocity().x, 2.0f, 1e-4f);
}

TEST_F(PhysicsScene, GravityFollowsUseGravityAndTheWorldSetting) {
  GameObject& free = makePiece("free", {0.0f, 0.0f, 0.0f});
  body(free).setFreezePositionY(false);
  GameObject& floating = makePiece("floating", {5.0f, 0.0f, 0.0f});
  body(floating).setFreezePositionY(false);
  body(floating).setUseGravity(false);
  // Set after the bodies were made, so the new value has to reach existing bodies: -20 x 0.2 s =
  // -4. The floating one must stay at zero, with neither the old nor the new gravity acting on it.
  world.setGravity({0.0f, -20.0f, 0.0f});
  simulate(0.2f);
  EXPECT_NEAR(body(free).velocity().y, -4.0f, 1e-4f);
  EXPECT_EQ(body(floating).velocity().y, 0.0f);
  EXPECT_EQ(world.gravity(), Vector3(0.0f, -20.0f, 0.0f));
}

TEST_F(PhysicsScene, InactiveBodyIsOutOfTheSimulationAndComesBackAtItsPose) {
  GameObject& piece = makePiece("piece", {0.0f, kBoardY, 0.0f}, {5.0f, 0.0f, 0.0f});
  GameObject& blocker = makePiece("blocker", {3.0f, kBoardY, 0.0f});
  simulate(0.1f);
  // The piece is at x = 0.5 by now. Left in the simulation it would touch the blocker at x = 2,
  // 0.3 s later, so the 0.5 s that follows would show it.
  piece.setActive(false);
  simulate(0.5f);
  // Stopped where it was and not in the blocker's way.
  EXPECT_NEAR(piece.position().x, 0.5f, 1e-4f);
  // Deactivation clears the velocity, so the piece would come back at rest if the test did not
  // give it a new one.
  EXPECT_EQ(body(piece).velocity(), Vector3(0.0f));
  RaycastHit hit;
  // The ray passes x = 0.5, where the inactive piece still stands, before it gets to the blocker.
  ASSERT_TRUE(world.raycast({-5.0f, kBoardY, 0.0f}, axis::right, 20.0f, kAllLayers, hit));
  EXPECT_EQ(hit.object, &blocker);

  // Moved and given a velocity while inactive: both hold when it comes back.
  piece.setPosition({-2.0f, kBoardY, 1.0f});
  body(piece).setVelocity({0.0f, 0.0f, 3.0f});
  piece.setActive(true);
  simulate(0.2f);
  EXPECT_NEAR(piece.position().x, -2.0f, 1e-4f);
  // 1 + 3 x 0.2 = 1.6: the motion starts from the pose and velocity given while inactive, with
  // nothing left of the old 5 along x.
  EXPECT_NEAR(piece.position().z, 1.6f, 1e-4f);
  EXPECT_EQ(blocker.position(), Vector3(3.0f, kBoardY, 0.0f));
}

// Setting the position of a dynamic body is a jump. The next step goes on from the new place at
// the old velocity, 10 + 5 x 0.02 = 10.1, and the jump itself is not read as speed.
TEST_F(PhysicsScene, MovedDynamicBodyKeepsItsVelocity) {
  GameObject& piece = makePiece("piece", {0.0f, kBoardY, 0.0f}, {5.0f, 0.0f, 0.0f});
  simulate(0.1f);
  piece.setPosition({10.0f, kBoardY, -2.0f});
  world.step(kFixedStep);
  EXPECT_NEAR(piece.position().x, 10.1f, 1e-4f);
  EXPECT_NEAR(piece.position().z, -2.0f, 1e-5f);
}

TEST_F(PhysicsScene, LayerMatrixDecidesWhichPiecesMeet) {
  struct Case {
    bool collide;
  };
  // Each case gets its own scene and world, so a layer setting cannot carry over. The world is
  // declared after the scene it refers to and is therefore destroyed first.
  for (const Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.collide);
    Scene local;
    PhysicsWorld w(local);
    GameObject& a = local.createObject("a");
    a.setLayer(8);
    a.setPosition({0.0f, kBoardY, 0.0f});
    a.addComponent<SphereCollider>();
    auto& ba = a.addComponent<Rigidbody>();
    ba.setFreezePositionY(true);
    ba.setVelocity({10.0f, 0.0f, 0.0f});
    GameObject& b = local.createObject("b");
    b.setLayer(9);
    b.setPosition({3.0f, kBoardY, 0.0f});
    b.addComponent<SphereCollider>();
    b.addComponent<Rigidbody>().setFreezePositionY(true);
    w.setLayerCollision(8, 9, c.collide);
    // Asked with the layers swapped, because the setting holds for the pair in either order. Layer
    // 8 against itself must stay as it was.
    EXPECT_EQ(w.layersCollide(9, 8), c.collide);
    EXPECT_TRUE(w.layersCollide(8, 8));
    for (int i = 0; i < 25; ++i) w.step(kFixedStep);
    // Between equal masses a nearly elastic strike hands most of the speed to b, leaving a well
    // under 5. Without a collision a keeps its 10 and travels 5 units in the 25 steps, past b at x
    // = 3.
    EXPECT_EQ(ba.velocity().x < 5.0f, c.collide);
  }
}

TEST_F(PhysicsScene, ChangingLayersAtRuntimeRefiltersPairs) {
  GameObject& pocket = makeTrigger("pocket", {0.0f, kBoardY, 0.0f}, 1.0f);
  logContacts(pocket);
  GameObject& piece = makePiece("piece", {0.0f, kBoardY, 0.0f});
  // Has no effect yet, as the piece is still on layer 0. Only the pocket logs, so each change of
  // the overlap adds one record.
  world.setLayerCollision(0, 5, false);
  world.step(kFixedStep);
  ASSERT_EQ(contacts.size(), 1u);

  piece.setLayer(5);  // now a layer the pocket ignores: the overlap ends
  world.step(kFixedStep);
  ASSERT_EQ(contacts.size(), 2u);
  EXPECT_EQ(contacts[1].kind, ContactKind::TriggerExit);

  // This time no object changes, only the matrix. The overlap already in place has to be filtered
  // again and reported as a new one.
  world.setLayerCollision(0, 5, true);
  world.step(kFixedStep);
  ASSERT_EQ(contacts.size(), 3u);
  EXPECT_EQ(contacts[2].kind, ContactKind::TriggerEnter);
}

TEST_F(PhysicsScene, IgnoredPairPassesThroughWhileOthersStillCollide) {
  GameObject& striker = makePiece("striker", {0.0f, kBoardY, 0.0f}, {10.0f, 0.0f, 0.0f});
  GameObject& ghost = makePiece("ghost", {2.0f, kBoardY, 0.0f});
  makeBox("wall", {6.0f, kBoardY, 0.0f}, {1.0f, 2.0f, 4.0f});
  auto& sc = *striker.getComponent<Collider>();
  auto& gc = *ghost.getComponent<Collider>();
  world.ignoreCollision(sc, gc);
  // Set as (sc, gc) and asked as (gc, sc): the order of the pair does not matter.
  EXPECT_TRUE(world.isIgnoringCollision(gc, sc));
  simulate(0.6f);
  EXPECT_EQ(body(ghost).velocity(), Vector3(0.0f));
  EXPECT_LT(body(striker).velocity().x, 0.0f);  // off the wall, through the ghost again

  world.ignoreCollision(sc, gc, false);
  EXPECT_FALSE(world.isIgnoringCollision(sc, gc));
  striker.setPosition({0.0f, kBoardY, 0.0f});
  body(striker).setVelocity({10.0f, 0.0f, 0.0f});
  // The strike comes after 0.1 s, with centres 1 apart, and sends the ghost off at about 9.5. By
  // 0.3 s it is near x = 3.9, still short of the wall, so its velocity is that of the strike
  // alone.
  simulate(0.3f);
  EXPECT_GT(body(ghost).velocity().x, 5.0f);
}

TEST_F(PhysicsScene, BodyWithoutEnabledColliderMovesButTouchesNothing) {
  GameObject& piece = makePiece("piece", {0.0f, kBoardY, 0.0f}, {10.0f, 0.0f, 0.0f});
  piece.getComponent<Collider>()->setEnabled(false);
  makeBox("wall", {3.0f, kBoardY, 0.0f}, {1.0f, 2.0f, 4.0f});
  simulate(0.5f);
  // 10 x 0.5 = 5 takes the piece right through the wall at 2.5 to 3.5. The body still moves; only
  // its contacts are gone.
  EXPECT_NEAR(piece.position().x, 5.0f, 1e-4f);
  piece.getComponent<Collider>()->setEnabled(true);
  // Sent back from the far side, the piece touches the wall's other face at x = 4 after 0.1 s,
  // which shows the collider is in use again.
  body(piece).setVelocity({-10.0f, 0.0f, 0.0f});
  simulate(0.5f);
  EXPECT_GT(body(piece).velocity().x, 0.0f);
}

TEST_F(PhysicsScene, FurtherColliderOnABodyFollowsIt) {
  GameObject& striker = makePiece("striker", {0.0f, kBoardY, 0.0f}, {4.0f, 0.0f, 0.0f});
  // A second collider on the same object, larger than the first. As a trigger it reports contacts
  // for the body without stopping it, and the object's one handler hears of both shapes.
  auto& sensor = striker.addComponent<SphereCollider>(2.0f);
  sensor.setTrigger(true);
  logContacts(striker);
  GameObject& piece = makePiece("piece", {6.0f, kBoardY, 0.0f});
  // The sensor reaches the piece (2.0 + its 0.5) when the striker is at x = 3.5, after
  // 0.875 s; the bodies would meet at x = 5, after 1.25 s.
  simulate(1.0f);
  ASSERT_FALSE(contacts.empty());
  EXPECT_EQ(contacts[0].kind, ContactKind::TriggerEnter);
  EXPECT_EQ(contacts[0].other, &piece);
  // At 1.0 s only the sensor has reached the piece, so neither velocity may have changed.
  EXPECT_EQ(body(piece).velocity(), Vector3(0.0f));
  EXPECT_EQ(body(striker).velocity(), Vector3(4.0f, 0.0f, 0.0f));
}

TEST_F(PhysicsScene, RefusedInputKeepsTheOldValues) {
  GameObject& piece = makePiece("piece", {0.0f, kBoardY, 0.0f}, {1.0f, 0.0f, 0.0f});
  auto& b = body(piece);
  b.setMass(-1.0f);
  b.setMass(std::nanf(""));
  b.setDrag(-2.0f);
  b.setVelocity({std::nanf(""), 0.0f, 0.0f});
  b.addForce({kInfinity, 0.0f, 0.0f}, ForceMode::Impulse);
  auto& sphere = *piece.getComponent<SphereCollider>();
  sphere.setRadius(0.0f);
  // Unlike the refused values, this one is limited to the range: 3 becomes 1, as checked below,
  // and does not leave the old restitution in place.
  sphere.setRestitution(3.0f);
  EXPECT_EQ(b.mass(), 1.0f);
  EXPECT_EQ(b.drag(), 0.0f);
  EXPECT_EQ(b.velocity(), Vector3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(sphere.radius(), kPieceRadius);
  EXPECT_EQ(sphere.restitution(), 1.0f);
  // NaN, negative and zero steps must leave the piece exactly at x = 0 although it has a velocity
  // of 1.
  world.step(std::nanf(""));
  world.step(-1.0f);
  world.step(0.0f);
  EXPECT_EQ(piece.position().x, 0.0f);
  // Neither index is a valid layer. The normal step after it shows that the world still runs and
  // moves the piece by 1 x 0.02.
  world.setLayerCollision(-1, 40, false);
  world.step(kFixedStep);
  EXPECT_NEAR(piece.position().x, kFixedStep, 1e-6f);
}

}  // namespace
}  // namespace engine::testing
