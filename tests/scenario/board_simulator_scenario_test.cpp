// The computer's copy of the board against the board itself: the same shot from the same
// state must come to the same rest on both, and the copy must not allocate per shot.

#include "board_play_fixture.h"
#include "game/opponent/board_simulator.h"
#include "game/shot/shot_physics.h"
#include "support/allocation_counter.h"
#include "support/bullet_allocations.h"

#include <random>

namespace {

using game::BoardSimulator;
using game::mainScript;

class BoardSimulatorTest : public testing_support::BoardPlayTest {
 protected:
  void SetUp() override {
    BoardPlayTest::SetUp();
    startMatch(mainScript::PRACTICE, mainScript::SOLO);
    sim_ = game().makeBoardSimulator();
  }
  void TearDown() override {
    sim_.reset();
    BoardPlayTest::TearDown();
  }

  // A seeded position: some pieces scattered clear of each other, of the pockets and of
  // the striker's spot, and a shot at one of them.
  struct Position {
    float strikerX = 0.0f;
    float yaw = 0.0f;
    float power = 0.0f;
  };
  Position layOut(std::mt19937& rng) {
    std::uniform_real_distribution<float> across(-10.5f, 10.5f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    clearBoard();
    // The practice rack ends when nineteen pieces have dropped, counted over the shots.
    game().ballsPottedCount = 0;
    const float baselineZ = game().baselineCentre(mainScript::currentTurn).z;
    const float strikerX = -8.0f + 16.0f * unit(rng);
    const int count = 3 + int(unit(rng) * 16.0f);
    std::vector<engine::Vector3> laid;
    for (int k = 0; k < 19 && int(laid.size()) < count; ++k) {
      for (int attempt = 0; attempt < 50; ++attempt) {
        const engine::Vector3 p{across(rng), 3.6f, across(rng)};
        bool clear = engine::distance(p, {strikerX, 3.6f, baselineZ}) > 1.5f &&
                     std::fabs(p.x) + std::fabs(p.z) < 19.0f;
        for (const engine::Vector3& q : laid) clear = clear && engine::distance(p, q) > 1.05f;
        if (!clear) continue;
        place(k, p.x, p.z);
        laid.push_back(p);
        break;
      }
    }
    placeStriker(strikerX);
    Position pos;
    pos.strikerX = strikerX;
    const engine::Vector3 aimAt = laid[std::size_t(unit(rng) * float(laid.size() - 1))];
    const engine::Vector3 from = game().cueBallObj->position();
    pos.yaw = std::atan2(aimAt.x - from.x, aimAt.z - from.z) * 57.29578f + (unit(rng) - 0.5f) * 6.0f;
    pos.power = 0.3f + 1.2f * unit(rng);
    return pos;
  }

  std::unique_ptr<BoardSimulator> sim_;
};

TEST_F(BoardSimulatorTest, TwoHundredSeededShotsComeToTheSameRestOnTheCopyAndTheBoard) {
  std::mt19937 rng(20261226u);
  int played = 0;
  int pottedSomewhere = 0;
  for (int i = 0; played < 200 && i < 400; ++i) {
    mainScript& g = game();
    const Position pos = layOut(rng);
    aimAt(0.0f, 0.0f);
    g.inputToRotValue.x = pos.yaw;
    g.inputToRotTarget.x = pos.yaw;
    g.cueRotValueX = pos.yaw;
    g.cueParentObjTransform->setEulerAngles({0.0f, pos.yaw, 0.0f});
    frames(2);
    // The computer's shots meet a piece first (a human's bank shot leaves harder).
    const game::shotPhysics::ContactPrediction first = game::shotPhysics::predictContact(
        engine_->physics(), g.cueBallObj->position(), game::shotPhysics::aimAlongYaw(pos.yaw),
        mainScript::sCastRadiusStriker, g.ballLineLayerMask);
    if (!first.coinHit) continue;
    // Never the opening break: that is the first strike of a rack only.
    g.strikeCount = 1;

    const game::BoardState before = BoardSimulator::capture(g.ballsArray, *g.cueBallObj);
    const game::SimShot shot{g.cueBallObj->position(), pos.yaw, pos.power};
    const game::ShotOutcome copy = sim_->play(before, shot, {g.powderAmountVal, false});
    ASSERT_TRUE(copy.settled) << "position " << i;

    g.hitTheBall(pos.power);
    const float took = waitForRest();
    ASSERT_GT(took, 0.0f) << "position " << i;
    ++played;
    pottedSomewhere += copy.pocketedCount > 0 ? 1 : 0;
    for (int k = 0; k < 19; ++k) {
      engine::GameObject* piece = g.ballsArray[std::size_t(k)];
      const game::BoardState::Piece& rest = copy.rest.pieces[std::size_t(k)];
      ASSERT_EQ(piece->activeSelf(), rest.active) << "position " << i << ", piece " << k;
      if (!rest.active) continue;
      // The two worlds meet their bodies in different orders (pieces leave and come
      // back), which Bullet's solver may feel in the last bits: a rest within 1 cm (a
      // fiftieth of a coin) is the same rest.
      EXPECT_LT(engine::distance(piece->position(), rest.position), 0.01f)
          << "position " << i << ", piece " << k;
    }
    // A cleared practice rack asks whether to play again: a new one goes on instead.
    bool anyLeft = false;
    for (engine::GameObject* piece : g.ballsArray) anyLeft = anyLeft || piece->activeSelf();
    if (!anyLeft) startMatch(mainScript::PRACTICE, mainScript::SOLO);
  }
  EXPECT_EQ(played, 200);
  // The positions must exercise pocketing, not only slides on an open board.
  EXPECT_GT(pottedSomewhere, 20);
}

TEST_F(BoardSimulatorTest, AShotOnTheCopyAllocatesNothingAndRepeatsExactly) {
  std::mt19937 rng(7u);
  const Position pos = layOut(rng);
  mainScript& g = game();
  const game::BoardState before = BoardSimulator::capture(g.ballsArray, *g.cueBallObj);
  const game::SimShot shot{g.cueBallObj->position(), pos.yaw, pos.power};
  const game::ShotOutcome first = sim_->play(before, shot, {0.0f, false});
  long allocations = 0;
  game::ShotOutcome again;
  {
    testing_support::AllocationCounter counter;
    for (int i = 0; i < 5; ++i) (void)sim_->play(before, shot, {0.0f, false});
    again = sim_->play(before, shot, {0.0f, false});
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(again.steps, first.steps);
  for (int k = 0; k < 19; ++k) {
    EXPECT_EQ(again.rest.pieces[std::size_t(k)].active, first.rest.pieces[std::size_t(k)].active);
    EXPECT_EQ(again.rest.pieces[std::size_t(k)].position, first.rest.pieces[std::size_t(k)].position);
  }
}

}  // namespace
