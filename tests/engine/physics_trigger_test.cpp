// Trigger overlaps: enter and exit events, their order, handlers that deactivate objects,
// and colliders that leave the simulation while inside a trigger.

#include "physics_fixture.h"

namespace engine::testing {
namespace {

using PhysicsTrigger = PhysicsFixture;

// Keeps the order of the records, so a whole sequence of events can be compared at once and a
// failure prints it in full.
std::vector<ContactKind> kindsOf(const std::vector<ContactRecord>& records) {
  std::vector<ContactKind> kinds;
  for (const ContactRecord& r : records) kinds.push_back(r.kind);
  return kinds;
}

TEST_F(PhysicsTrigger, PieceCrossingTriggerEntersThenLeavesOnBothSides) {
  struct Case {
    float speed;
    float triggerRadius;
  };
  // The last two cross the whole trigger within one fixed step.
  const Case cases[] = {{5.0f, 1.0f}, {60.0f, 1.0f}, {kFastest, 0.3f}, {kFastest, 0.05f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.speed << " through radius " << c.triggerRadius);
    // The log belongs to the fixture, not to the local scene, so records of the previous case have
    // to be cleared by hand.
    contacts.clear();
    Scene local;
    PhysicsWorld w(local);
    GameObject& pocket = local.createObject("pocket");
    pocket.setPosition({0.0f, kBoardY, 0.0f});
    pocket.addComponent<SphereCollider>(c.triggerRadius).setTrigger(true);
    logContacts(pocket);
    GameObject& piece = local.createObject("piece");
    // Passes slightly beside the trigger's centre, by a fifth of its radius, so the crossing is
    // not a perfectly centred one.
    piece.setPosition({-5.0f, kBoardY, 0.2f * c.triggerRadius});
    piece.addComponent<SphereCollider>(kPieceRadius);
    auto& b = piece.addComponent<Rigidbody>();
    b.setFreezePositionY(true);
    b.setVelocity({c.speed, 0.0f, 0.0f});
    logContacts(piece);

    std::vector<int> enterSteps;
    for (int i = 0; piece.position().x < 5.0f; ++i) {
      const std::size_t before = contacts.size();
      w.step(kFixedStep);
      // Looks only at the first record a step adds. The enters for the two objects count as one
      // entry if they arrive together, so the check for a single entry below also shows that both
      // sides hear of it in the same step.
      if (contacts.size() > before && contacts[before].kind == ContactKind::TriggerEnter) {
        enterSteps.push_back(i);
      }
    }
    ASSERT_EQ(contacts.size(), 4u);
    EXPECT_EQ(kindsOf(contacts),
              (std::vector<ContactKind>{ContactKind::TriggerEnter, ContactKind::TriggerEnter,
                                        ContactKind::TriggerExit, ContactKind::TriggerExit}));
    for (const ContactRecord& r : contacts) {
      EXPECT_TRUE((r.self == &pocket && r.other == &piece) ||
                  (r.self == &piece && r.other == &pocket));
    }
    // One enter goes to the pocket and one to the piece. Which comes first is left open.
    EXPECT_NE(contacts[0].self, contacts[1].self);
    // The trigger never pushes.
    EXPECT_EQ(b.velocity(), Vector3(c.speed, 0.0f, 0.0f));
    EXPECT_EQ(enterSteps.size(), 1u);
  }
}

// The piece enters a trigger and, later in the same step, would strike another piece.
class PhysicsPocketAndNeighbour : public PhysicsTrigger {
 protected:
  // The contact positions follow from the radii: 1.55 - 0.05 - 0.5 = 1.0 for the trigger and 2.15
  // - 0.5 - 0.5 = 1.15 for the neighbour. The third step covers x = 0.8 to 1.2, so changing the
  // speed, the step or either position can split the two events over different steps.
  void SetUp() override {
    // At 20 units/s the piece moves 0.4 per step: it reaches the trigger at x = 1.0 and
    // the neighbour at x = 1.15, both during the third step.
    pocket = &makeTrigger("pocket", {1.55f, kBoardY, 0.0f}, 0.05f);
    piece = &makePiece("piece", {0.0f, kBoardY, 0.0f}, {20.0f, 0.0f, 0.0f});
    neighbour = &makePiece("neighbour", {2.15f, kBoardY, 0.0f});
    // The pocket is not logged here, because the tests differ in what its handler does and each
    // adds its own.
    logContacts(*piece);
    logContacts(*neighbour);
  }
  GameObject* pocket = nullptr;
  GameObject* piece = nullptr;
  GameObject* neighbour = nullptr;
};

TEST_F(PhysicsPocketAndNeighbour, BothEventsArriveInOneStepInOrder) {
  logContacts(*pocket);
  // Two steps bring the piece to x = 0.8, before either contact, so all the events below belong to
  // the one step that follows.
  simulate(0.04f);
  EXPECT_TRUE(contacts.empty());
  world.step(kFixedStep);
  // Events come in the order of their contacts, trigger first, with one record for each of the two
  // objects.
  EXPECT_EQ(kindsOf(contacts),
            (std::vector<ContactKind>{ContactKind::TriggerEnter, ContactKind::TriggerEnter,
                                      ContactKind::CollisionEnter, ContactKind::CollisionEnter}));
}

TEST_F(PhysicsPocketAndNeighbour, HandlerDeactivatingPieceDropsItsLaterEvents) {
  // The function given as then runs while the step is being reported. In the pocket's records the
  // other object is the piece, so it is switched off with its strike on the neighbour still
  // waiting to be reported.
  logContacts(*pocket).then = [&](const ContactRecord& r) {
    if (r.kind == ContactKind::TriggerEnter) r.other->setActive(false);
  };
  simulate(0.06f);
  // The piece heard of the pocket before or after the pocket did, as Bullet ordered the
  // pair; nobody hears of the strike that came later in the step.
  for (const ContactRecord& r : contacts) EXPECT_EQ(r.kind, ContactKind::TriggerEnter);
  EXPECT_TRUE(contactsOf(*neighbour, ContactKind::CollisionEnter).empty());
  ASSERT_EQ(contactsOf(*pocket, ContactKind::TriggerEnter).size(), 1u);

  // The deactivated piece leaves the pocket at the next step, told to the pocket only.
  contacts.clear();
  // The exit is found by the next step, not at the moment of deactivation. The log was cleared, so
  // this record is the exit alone.
  world.step(kFixedStep);
  ASSERT_EQ(contacts.size(), 1u);
  EXPECT_EQ(contacts[0].kind, ContactKind::TriggerExit);
  EXPECT_EQ(contacts[0].self, pocket);
  EXPECT_EQ(contacts[0].other, piece);
  // Further steps must not repeat the exit for an object that is still inactive.
  simulate(0.2f);
  EXPECT_EQ(contacts.size(), 1u);
  // Its body stopped. The strike did happen within the step, only unreported.
  EXPECT_EQ(body(*piece).velocity(), Vector3(0.0f));
  // The neighbour got its speed in the strike, about 19 of the piece's 20. Dropping an event does
  // not undo the motion behind it.
  EXPECT_GT(body(*neighbour).velocity().x, 15.0f);
}

TEST_F(PhysicsTrigger, LeavingTheSimulationInsideTriggerLeavesItAtTheNextStep) {
  struct Case {
    const char* how;
    // Takes the piece out with false and puts it back with true, so one test body covers the
    // different ways of leaving. The piece has a parent in each case because one of them acts on
    // the parent.
    std::function<void(GameObject&, bool)> setIn;
  };
  const Case cases[] = {
      {"deactivate", [](GameObject& o, bool in) { o.setActive(in); }},
      {"disable collider",
       [](GameObject& o, bool in) { o.getComponent<Collider>()->setEnabled(in); }},
      {"deactivate parent", [](GameObject& o, bool in) { o.parent()->setActive(in); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    contacts.clear();
    Scene local;
    PhysicsWorld w(local);
    GameObject& pocket = local.createObject("pocket");
    pocket.setPosition({0.0f, kBoardY, 0.0f});
    pocket.addComponent<SphereCollider>(1.0f).setTrigger(true);
    logContacts(pocket);
    GameObject& holder = local.createObject("holder");
    GameObject& piece = local.createObject("piece", &holder);
    piece.setPosition({0.3f, kBoardY, 0.0f});
    piece.addComponent<SphereCollider>(kPieceRadius);
    piece.addComponent<Rigidbody>().setFreezePositionY(true);

    // The piece starts inside the trigger, so the first step reports the enter without any
    // movement. Only the pocket logs, which gives one record per event.
    w.step(kFixedStep);
    ASSERT_EQ(kindsOf(contacts), std::vector<ContactKind>{ContactKind::TriggerEnter});
    c.setIn(piece, false);
    w.step(kFixedStep);
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[1].kind, ContactKind::TriggerExit);
    EXPECT_EQ(contacts[1].other, &piece);
    // An overlap that has ended must stay quiet: a second exit here would raise the count.
    w.step(kFixedStep);
    EXPECT_EQ(contacts.size(), 2u);
    // Back in the simulation, still inside: a new overlap.
    c.setIn(piece, true);
    w.step(kFixedStep);
    ASSERT_EQ(contacts.size(), 3u);
    EXPECT_EQ(contacts[2].kind, ContactKind::TriggerEnter);
  }
}

// The log is kept through all three passes, so the later counts are totals. The gate covers x =
// 2.5 to 3.5, and the piece crosses it, bounces off it and crosses it again.
TEST_F(PhysicsTrigger, SwitchingTriggerAtRuntimeChangesPassThroughToBounce) {
  GameObject& gate = makeBox("gate", {3.0f, kBoardY, 0.0f}, {1.0f, 2.0f, 6.0f});
  auto& collider = *gate.getComponent<BoxCollider>();
  collider.setTrigger(true);
  logContacts(gate);
  GameObject& piece = makePiece("piece", {0.0f, kBoardY, 0.0f}, {10.0f, 0.0f, 0.0f});
  simulate(0.6f);
  EXPECT_EQ(kindsOf(contactsOf(gate, ContactKind::TriggerEnter)).size(), 1u);
  EXPECT_EQ(kindsOf(contactsOf(gate, ContactKind::TriggerExit)).size(), 1u);
  EXPECT_NEAR(piece.position().x, 6.0f, 1e-3f);

  collider.setTrigger(false);
  // From x = 6 the piece touches the gate's far face at x = 4 after 0.2 s, and the remaining 0.4 s
  // carries it away again.
  body(piece).setVelocity({-10.0f, 0.0f, 0.0f});
  simulate(0.6f);
  EXPECT_EQ(contactsOf(gate, ContactKind::CollisionEnter).size(), 1u);
  EXPECT_GT(body(piece).velocity().x, 0.0f);
  // The centre must be more than a radius outside the face at 3.5, so the piece was turned back
  // and is not stuck in the gate.
  EXPECT_GT(piece.position().x, 3.5f + kPieceRadius);

  collider.setTrigger(true);
  body(piece).setVelocity({-10.0f, 0.0f, 0.0f});
  simulate(0.5f);
  // One enter from the first pass and one from this one; the bounce added a collision and no
  // trigger event.
  EXPECT_EQ(contactsOf(gate, ContactKind::TriggerEnter).size(), 2u);
  EXPECT_EQ(body(piece).velocity(), Vector3(-10.0f, 0.0f, 0.0f));
}

TEST_F(PhysicsTrigger, HandlersMayQueryButNotStep) {
  GameObject& pocket = makeTrigger("pocket", {1.0f, kBoardY, 0.0f}, 0.5f);
  GameObject& piece = makePiece("piece", {0.0f, kBoardY, 0.0f}, {5.0f, 0.0f, 0.0f});
  GameObject& far = makePiece("far", {6.0f, kBoardY, 0.0f});
  bool sawFar = false;
  float pieceXInHandler = 0.0f;
  // The results are kept in outer variables and checked after the step, so the handler itself only
  // gathers them.
  logContacts(pocket).then = [&](const ContactRecord&) {
    pieceXInHandler = piece.position().x;
    world.step(kFixedStep);  // refused: the step is still being reported
    RaycastHit hit;
    sawFar = world.raycast({3.0f, kBoardY, 0.0f}, axis::right, 10.0f, kAllLayers, hit) &&
             hit.object == &far;
  };
  simulate(0.1f);
  ASSERT_EQ(contactsOf(pocket, ContactKind::TriggerEnter).size(), 1u);
  EXPECT_TRUE(sawFar);
  // The position read in the handler is already the moved one: objects are updated before events
  // are reported.
  EXPECT_GT(pieceXInHandler, 0.0f);
  // 5 x 0.1 = 0.5. If the step asked for in the handler had run, the piece would be 0.1 further.
  EXPECT_NEAR(piece.position().x, 0.5f, 1e-4f);
}

// The box covers x = 0 to 1 and so lies well inside the trigger, yet neither object has a moving
// body. Both are logged, so an event on either side would show.
TEST_F(PhysicsTrigger, StaticCollidersNeverTriggerEachOther) {
  GameObject& pocket = makeTrigger("pocket", {0.0f, kBoardY, 0.0f}, 1.0f);
  logContacts(pocket);
  GameObject& rail = makeBox("rail", {0.5f, kBoardY, 0.0f}, {1.0f, 1.0f, 1.0f});
  logContacts(rail);
  simulate(0.1f);
  EXPECT_TRUE(contacts.empty());
}

}  // namespace
}  // namespace engine::testing
