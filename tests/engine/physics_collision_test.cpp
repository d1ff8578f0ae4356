// Collisions between pieces and with rails: momentum, restitution, contact normals and the
// collision events that report them.

#include "physics_fixture.h"

#include <cmath>

namespace engine::testing {
namespace {

using PhysicsCollision = PhysicsFixture;

// Two default sphere colliders meet at this restitution; a sphere and a box at the other.
constexpr float kPieceOnPiece =
    SphereCollider::kDefaultRestitution * SphereCollider::kDefaultRestitution;
// Restitutions combine by multiplication, so changing either collider's default moves the expected
// speeds below with it.
constexpr float kPieceOnRail =
    SphereCollider::kDefaultRestitution * BoxCollider::kDefaultRestitution;

// Covers equal and unequal masses, both radii and speeds from 3 to 189, where a body crosses
// several of its own diameters in one step.
TEST_F(PhysicsCollision, HeadOnImpactFollowsMomentumAndRestitution) {
  struct Case {
    float massA, radiusA, speedA, massB;
  };
  const Case cases[] = {
      {1.0f, kPieceRadius, 20.0f, 1.0f},
      {1.0f, kPieceRadius, kFastest, 1.0f},
      {1.5f, kStrikerRadius, kFastest, 1.0f},
      {1.0f, kPieceRadius, 3.0f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "massA " << c.massA << " speed " << c.speedA);
    Scene local;
    // Each case gets its own scene and world, so bodies left over from an earlier case can't
    // disturb it.
    PhysicsWorld w(local);
    std::vector<ContactRecord> log;
    GameObject& a = local.createObject("a");
    a.setPosition({-6.0f, kBoardY, 0.0f});
    a.addComponent<SphereCollider>(c.radiusA);
    auto& ba = a.addComponent<Rigidbody>();
    ba.setMass(c.massA);
    ba.setFreezePositionY(true);
    ba.setVelocity({c.speedA, 0.0f, 0.0f});
    a.addComponent<ContactLog>(log);
    GameObject& b = local.createObject("b");
    b.setPosition({3.0f, kBoardY, 0.0f});
    b.addComponent<SphereCollider>(kPieceRadius);
    auto& bb = b.addComponent<Rigidbody>();
    bb.setMass(c.massB);
    bb.setFreezePositionY(true);
    b.addComponent<ContactLog>(log);

    // Long enough for the slowest case to meet, short enough that the fastest stays apart.
    for (int i = 0; i < 8 + int(9.0f / (c.speedA * kFixedStep)); ++i) w.step(kFixedStep);

    const float total = c.massA + c.massB;
    // The standard one-dimensional impact result with b at rest. For equal masses and restitution
    // e, a keeps (1 - e) / 2 of its speed and b takes (1 + e) / 2.
    const float expectA = (c.massA - kPieceOnPiece * c.massB) * c.speedA / total;
    const float expectB = c.massA * (1.0f + kPieceOnPiece) * c.speedA / total;
    // Scaled by speed so that slow and fast cases are held to the same relative error.
    const float tolerance = 1e-3f * c.speedA;
    EXPECT_NEAR(ba.velocity().x, expectA, tolerance);
    EXPECT_NEAR(bb.velocity().x, expectB, tolerance);
    EXPECT_NEAR(c.massA * ba.velocity().x + c.massB * bb.velocity().x, c.massA * c.speedA,
                tolerance);
    // The vertical freeze must hold exactly, hence no tolerance beyond float rounding.
    EXPECT_FLOAT_EQ(a.position().y, kBoardY);
    EXPECT_FLOAT_EQ(b.position().y, kBoardY);

    // One enter event for each body: the contact must not be reported twice or to one side only.
    ASSERT_EQ(log.size(), 2u);
    for (const ContactRecord& r : log) {
      EXPECT_EQ(r.kind, ContactKind::CollisionEnter);
      const bool selfIsA = r.self == &a;
      EXPECT_EQ(r.other, selfIsA ? &b : &a);
      // From the other piece towards the receiver.
      EXPECT_NEAR(r.normal.x, selfIsA ? -1.0f : 1.0f, 1e-4f);
      EXPECT_NEAR(r.normal.z, 0.0f, 1e-4f);
      // Relative velocity is the receiver's minus the other's, taken before the impact, so its
      // sign flips between the two records.
      EXPECT_NEAR(r.relativeVelocity.x, selfIsA ? c.speedA : -c.speedA, tolerance);
      // b never moved before the impact, so the contact is on its near surface.
      EXPECT_NEAR(r.point.x, 3.0f - kPieceRadius, 2e-3f);
      EXPECT_NEAR(r.point.z, 0.0f, 1e-4f);
    }
  }
}

// A piece at rest is struck off-centre: it leaves along the line of centres at contact,
// with the normal component of the closing speed shared out as restitution says.
TEST_F(PhysicsCollision, GlancingImpactSendsTargetAlongLineOfCentres) {
  struct Case {
    float offset;  // of the target's centre from the striking path, in sums of radii
    float speed;
  };
  const Case cases[] = {{0.1f, 30.0f},  {0.3f, 30.0f},     {0.5f, 30.0f},    {0.7f, 30.0f},
                        {0.9f, 30.0f},  {0.97f, 30.0f},    {0.5f, kFastest}, {0.9f, kFastest},
                        {-0.6f, 60.0f}, {-0.95f, kFastest}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "offset " << c.offset << " speed " << c.speed);
    Scene local;
    PhysicsWorld w(local);
    std::vector<ContactRecord> log;
    // Sum of the two radii, the distance between centres at contact.
    const float reach = 2.0f * kPieceRadius;
    GameObject& a = local.createObject("a");
    a.setPosition({-8.0f, kBoardY, 0.0f});
    a.addComponent<SphereCollider>(kPieceRadius);
    auto& ba = a.addComponent<Rigidbody>();
    ba.setFreezePositionY(true);
    ba.setVelocity({c.speed, 0.0f, 0.0f});
    GameObject& b = local.createObject("b");
    // Body a travels along z = 0, so this z offset is also the z gap at contact, and offset
    // becomes the sine of the angle between path and line of centres.
    b.setPosition({2.0f, kBoardY, c.offset * reach});
    b.addComponent<SphereCollider>(kPieceRadius);
    auto& bb = b.addComponent<Rigidbody>();
    bb.setFreezePositionY(true);
    b.addComponent<ContactLog>(log);

    for (int i = 0; i < 3 + int(10.0f / (c.speed * kFixedStep)); ++i) w.step(kFixedStep);

    // Line of centres at contact, from a towards b.
    const float along = std::sqrt(1.0f - c.offset * c.offset);
    const Vector3 line(along, 0.0f, c.offset);
    const float normalSpeed = c.speed * along;
    // The 0.5 is the share for equal masses, as neither body's mass is changed here.
    const Vector3 expectB = line * (0.5f * (1.0f + kPieceOnPiece) * normalSpeed);
    // What b doesn't take stays with a, including all the tangential speed: contact friction would
    // break this.
    const Vector3 expectA = Vector3(c.speed, 0.0f, 0.0f) - expectB;
    EXPECT_LT(angleBetween(bb.velocity(), line), 0.3f);
    EXPECT_NEAR(length(bb.velocity()), length(expectB), 2e-3f * c.speed);
    EXPECT_NEAR(ba.velocity().x, expectA.x, 2e-3f * c.speed);
    EXPECT_NEAR(ba.velocity().z, expectA.z, 2e-3f * c.speed);
    EXPECT_NEAR(ba.velocity().x + bb.velocity().x, c.speed, 1e-3f * c.speed);
    EXPECT_NEAR(ba.velocity().z + bb.velocity().z, 0.0f, 1e-3f * c.speed);

    // Only b carries a log, so one record is expected here instead of two.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_LT(angleBetween(log[0].normal, line), 0.3f);
    // The contact lies on b's surface, one radius back from its centre towards a.
    EXPECT_NEAR(log[0].point.x, 2.0f - line.x * kPieceRadius, 5e-3f);
    EXPECT_NEAR(log[0].point.z, c.offset * reach - line.z * kPieceRadius, 5e-3f);
  }
}

// The rail has no Rigidbody, so it acts as an immovable wall: only the speed along x is reversed
// and scaled.
TEST_F(PhysicsCollision, RailReflectsNormalSpeedByRestitutionAndKeepsTangential) {
  struct Case {
    float degrees;  // from the rail's normal
    float speed;
  };
  const Case cases[] = {{0.0f, 2.0f},      {0.0f, 50.0f},     {30.0f, 50.0f},
                        {60.0f, 50.0f},    {80.0f, 50.0f},    {0.0f, kFastest},
                        {45.0f, kFastest}, {80.0f, kFastest}, {60.0f, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.degrees << " degrees at " << c.speed);
    Scene local;
    PhysicsWorld w(local);
    GameObject& rail = local.createObject("rail");
    rail.setPosition({10.75f, kBoardY, 0.0f});  // inner face at x = 10
    // Long enough for the steepest path: at 80 degrees the piece drifts about 54 along z before it
    // hits, within the half length of 100.
    rail.addComponent<BoxCollider>(Vector3(1.5f, 2.0f, 200.0f));
    GameObject& piece = local.createObject("piece");
    piece.setPosition({0.0f, kBoardY, 0.0f});
    piece.addComponent<SphereCollider>(kPieceRadius);
    auto& body = piece.addComponent<Rigidbody>();
    body.setFreezePositionY(true);
    const float angle = degToRad(c.degrees);
    body.setVelocity({c.speed * std::cos(angle), 0.0f, c.speed * std::sin(angle)});

    // The centre meets the rail after 9.5 along x, the face at 10 less the radius; dividing by the
    // cosine gives the length of the slanted path.
    const float travel = 9.5f / std::cos(angle);
    for (int i = 0; i < 3 + int(travel / (c.speed * kFixedStep)); ++i) w.step(kFixedStep);

    // At 60 degrees and speed 50, the normal part is 25 and gets scaled, while the tangential 43.3
    // must survive unchanged.
    EXPECT_NEAR(body.velocity().x, -kPieceOnRail * c.speed * std::cos(angle), 1e-3f * c.speed);
    EXPECT_NEAR(body.velocity().z, c.speed * std::sin(angle), 1e-3f * c.speed);
    // The piece must end on the inner side, so passing through the rail at high speed fails here.
    EXPECT_LT(piece.position().x, 10.0f - kPieceRadius + 1e-3f);
  }
}

TEST_F(PhysicsCollision, CreepingPieceStopsAgainstRailInsteadOfBouncing) {
  buildRails();
  // The two speeds bracket the limit below which an impact doesn't bounce: 0.15 must stop and 0.3
  // must rebound. Both cover the 0.5 to the rail within the 4 seconds simulated, the slower in
  // about 3.3.
  GameObject& creeping = makePiece("creeping", {13.0f, kBoardY, 0.0f}, {0.15f, 0.0f, 0.0f});
  GameObject& moving = makePiece("moving", {13.0f, kBoardY, 5.0f}, {0.3f, 0.0f, 0.0f});
  simulate(4.0f);
  EXPECT_NEAR(body(creeping).velocity().x, 0.0f, 1e-4f);
  // The inner face is at x = 14, so a resting centre sits one radius short of it.
  EXPECT_NEAR(creeping.position().x, 13.5f, 1e-3f);
  EXPECT_NEAR(body(moving).velocity().x, -0.3f * kPieceOnRail, 1e-4f);
}

TEST_F(PhysicsCollision, ClusterImpactConservesMomentum) {
  // The offset of 0.1 in z breaks the symmetry, so the sideways momentum must cancel among pieces
  // flying at unequal angles.
  GameObject& striker =
      makePiece("striker", {-6.0f, kBoardY, 0.1f}, {kFastest, 0.0f, 0.0f}, kStrikerRadius, 1.5f);
  std::vector<GameObject*> pieces;
  // A tight triangle, as the pieces start.
  for (int row = 0; row < 3; ++row) {
    for (int k = 0; k <= row; ++k) {
      // Just over half the square root of 3, the row spacing of touching circles, so pieces in
      // neighbouring rows start without overlap.
      const float x = 0.8661f * float(row) * 2.0f * kPieceRadius;
      // Centres each row on z = 0; pieces within a row touch exactly.
      const float z = (float(k) - 0.5f * float(row)) * 2.0f * kPieceRadius;
      pieces.push_back(&makePiece("p", {x, kBoardY, z}));
    }
  }
  // Five steps, with the striker arriving during the second. No rails are built, so nothing
  // outside the group can take momentum away.
  simulate(0.1f);
  Vector3 momentum = 1.5f * body(striker).velocity();
  float energy = 0.5f * 1.5f * dot(body(striker).velocity(), body(striker).velocity());
  for (GameObject* p : pieces) {
    // The pieces have makePiece's default mass of 1, so their velocity is their momentum.
    momentum += body(*p).velocity();
    energy += 0.5f * dot(body(*p).velocity(), body(*p).velocity());
  }
  EXPECT_NEAR(momentum.x, 1.5f * kFastest, 1e-3f * kFastest);
  EXPECT_NEAR(momentum.z, 0.0f, 1e-3f * kFastest);
  EXPECT_NEAR(momentum.y, 0.0f, 1e-6f);
  // Inelastic impacts lose energy and never make it.
  EXPECT_LT(energy, 0.5f * 1.5f * kFastest * kFastest);
  // A loose lower bound, so that a solver that swallows most of the energy fails as well.
  EXPECT_GT(energy, 0.3f * 0.5f * 1.5f * kFastest * kFastest);
  for (GameObject* p : pieces) EXPECT_FLOAT_EQ(p->position().y, kBoardY);
}

TEST_F(PhysicsCollision, MaterialChangesApplyAtTheNextStep) {
  buildRails();
  GameObject& piece = makePiece("piece", {0.0f, kBoardY, 0.0f}, {30.0f, 0.0f, 0.0f});
  auto* rail = scene.get("railEast").getComponent<BoxCollider>();
  // The rail's 0.5 times the piece's 1.0 gives 0.5, so 30 comes back as -15.
  rail->setRestitution(0.5f);
  piece.getComponent<SphereCollider>()->setRestitution(1.0f);
  // The rail is reached after 0.45 seconds, which leaves too little time to cross to the opposite
  // one.
  simulate(0.6f);
  EXPECT_NEAR(body(piece).velocity().x, -15.0f, 0.03f);
}

TEST_F(PhysicsCollision, DragDecaysSpeedExponentially) {
  for (const float drag : {0.5f, 2.0f}) {
    SCOPED_TRACE(drag);
    Scene local;
    PhysicsWorld w(local);
    GameObject& piece = local.createObject("piece");
    piece.addComponent<SphereCollider>();
    auto& b = piece.addComponent<Rigidbody>();
    b.setFreezePositionY(true);
    b.setDrag(drag);
    b.setVelocity({10.0f, 0.0f, -5.0f});
    for (int i = 0; i < 50; ++i) w.step(kFixedStep);
    // Fifty steps of 0.02 make one second, so with drag 2 a speed of 10 falls to about 1.35.
    const float k = std::exp(-drag * 1.0f);
    EXPECT_NEAR(b.velocity().x, 10.0f * k, 1e-3f);
    EXPECT_NEAR(b.velocity().z, -5.0f * k, 1e-3f);
    // The distance covered is the integral of the decaying speed, up to the step length.
    EXPECT_NEAR(piece.position().x, 10.0f * (1.0f - k) / drag, 10.0f * kFixedStep);
  }
}

TEST_F(PhysicsCollision, AddForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    Vector3 expected;  // after one step, for a body of mass 2 given (4, 0, -2)
  };
  // Impulse and Force divide by the mass, the other two ignore it; Force and Acceleration also
  // scale by the step. Force gives 4 / 2 * 0.02 = 0.04 along x.
  const Case cases[] = {
      {ForceMode::Impulse, {2.0f, 0.0f, -1.0f}},
      {ForceMode::VelocityChange, {4.0f, 0.0f, -2.0f}},
      {ForceMode::Force, {2.0f * kFixedStep, 0.0f, -1.0f * kFixedStep}},
      {ForceMode::Acceleration, {4.0f * kFixedStep, 0.0f, -2.0f * kFixedStep}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    Scene local;
    PhysicsWorld w(local);
    GameObject& piece = local.createObject("piece");
    piece.addComponent<SphereCollider>();
    auto& b = piece.addComponent<Rigidbody>();
    b.setMass(2.0f);
    b.setFreezePositionY(true);
    // The vertical part is dropped by the freeze.
    b.addForce({4.0f, 7.0f, -2.0f}, c.mode);
    w.step(kFixedStep);
    EXPECT_NEAR(b.velocity().x, c.expected.x, 1e-5f);
    EXPECT_EQ(b.velocity().y, 0.0f);
    EXPECT_NEAR(b.velocity().z, c.expected.z, 1e-5f);
    // A force lasts one step only.
    w.step(kFixedStep);
    // If the force were kept, the Force case would read 0.08 here instead of 0.04.
    EXPECT_NEAR(b.velocity().x, c.expected.x, 1e-5f);
  }
}

TEST_F(PhysicsCollision, KinematicBodyIgnoresForces) {
  GameObject& k = makePiece("k", {0.0f, kBoardY, 0.0f});
  body(k).setKinematic(true);
  // A velocity change doesn't depend on mass, so a large mass could not hide a response.
  body(k).addForce({5.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
  simulate(0.2f);
  // Compared exactly: a kinematic body must not drift at all, even by rounding.
  EXPECT_EQ(k.position(), Vector3(0.0f, kBoardY, 0.0f));
  EXPECT_EQ(body(k).velocity(), Vector3(0.0f));
}

}  // namespace
}  // namespace engine::testing
