// Practice's UNDO and RE-RACK on the real board: UNDO puts every piece, the striker and
// the counts back exactly as they were before the last shot, once; RE-RACK lays a fresh
// rack; neither acts outside practice or while pieces move.

#include "scenario/board_play_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace testing_support {
namespace {

using game::mainScript;

struct BoardState {
  std::array<bool, mainScript::TOTAL_BALLS_COUNT> active{};
  std::array<engine::Vector3, mainScript::TOTAL_BALLS_COUNT> positions{};
  engine::Vector3 striker{0.0f};
  int pocketed = 0;
  int strikes = 0;
};

class PracticeUndo : public BoardPlayTest {
 protected:
  BoardState board() {
    BoardState s;
    mainScript& g = game();
    for (std::size_t k = 0; k < s.active.size(); ++k) {
      s.active[k] = g.ballsArray[k]->activeSelf();
      s.positions[k] = g.ballsArray[k]->position();
    }
    s.striker = g.cueBallObj->position();
    s.pocketed = g.ballsPottedCount;
    s.strikes = g.strikeCount;
    return s;
  }
  int undoEvents() {
    std::ifstream in(eventsPath_);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      n += line.find("\"type\":\"undo\"") != std::string::npos ? 1 : 0;
    }
    return n;
  }
  void click(const char* path) {
    ASSERT_TRUE(engine_->eventSystem()->click(engine_->scene().get(path)));
  }
  static constexpr const char* kUndo = "Canvas/InGame/PracticeBtns/UndoBtn";
  static constexpr const char* kReRack = "Canvas/InGame/PracticeBtns/ReRackBtn";
};

TEST_F(PracticeUndo, UndoPutsTheBoardBackAsItWasBeforeTheShotOnce) {
  startMatch(mainScript::PRACTICE, mainScript::SOLO);
  ASSERT_TRUE(engine_->scene().get(kUndo).activeInHierarchy());
  // A shot into the pack, then one that pots a coin, so the undo has counts to restore.
  aimAt(0.0f, 0.0f);
  ASSERT_GT(shoot(1.4f), 0.0f);
  frames(30);
  lineUpPot(0, 1.0f, 1.0f, 2.0f);
  frames(30);
  const BoardState before = board();
  ASSERT_GT(shoot(0.6f), 0.0f);
  frames(30);
  const BoardState after = board();
  ASSERT_NE(after.strikes, before.strikes);

  ASSERT_TRUE(game().canReplay());
  click(kUndo);
  // The shot undone cannot be replayed: it no longer led to the board shown.
  EXPECT_FALSE(game().canReplay());
  const BoardState undone = board();
  EXPECT_EQ(undone.active, before.active);
  for (std::size_t k = 0; k < before.positions.size(); ++k) {
    if (!before.active[k]) continue;
    EXPECT_EQ(undone.positions[k], before.positions[k]) << "piece " << k;
  }
  EXPECT_EQ(undone.striker, before.striker);
  EXPECT_EQ(undone.pocketed, before.pocketed);
  EXPECT_EQ(undone.strikes, before.strikes);
  EXPECT_EQ(undoEvents(), 1);
  // Nothing moves off by itself afterwards: the restored pieces rest.
  frames(60);
  EXPECT_TRUE(mainScript::ballIsStanding);
  EXPECT_TRUE(everyActivePieceOnTheBoard());

  // A second UNDO has no earlier shot to go back to.
  click(kUndo);
  EXPECT_EQ(undoEvents(), 1);
}

TEST_F(PracticeUndo, ReRackLaysAFreshRack) {
  startMatch(mainScript::PRACTICE, mainScript::SOLO);
  aimAt(0.0f, 0.0f);
  ASSERT_GT(shoot(1.4f), 0.0f);
  frames(30);
  click(kReRack);
  frames(120);
  mainScript& g = game();
  EXPECT_EQ(g.strikeCount, 0);
  EXPECT_EQ(g.ballsPottedCount, 0);
  for (engine::GameObject* piece : g.ballsArray) EXPECT_TRUE(piece->activeSelf());
  // The fresh rack has no shot before it to undo, nor one to replay.
  g.undoLastShot();
  EXPECT_EQ(undoEvents(), 0);
  EXPECT_FALSE(g.canReplay());
}

TEST_F(PracticeUndo, NeitherActsOutsidePracticeOrWhilePiecesMove) {
  startMatch(mainScript::CLASSIC);
  EXPECT_FALSE(engine_->scene().get(kUndo).activeInHierarchy());
  aimAt(0.0f, 0.0f);
  ASSERT_GT(shoot(1.4f), 0.0f);
  const BoardState classic = board();
  game().undoLastShot();
  game().reRack();
  EXPECT_EQ(board().strikes, classic.strikes);
  EXPECT_EQ(undoEvents(), 0);

  startMatch(mainScript::PRACTICE, mainScript::SOLO);
  aimAt(0.0f, 0.0f);
  frames(2);
  game().hitTheBall(1.4f);
  frames(3);
  ASSERT_FALSE(mainScript::ballIsStanding);
  game().undoLastShot();
  game().reRack();
  EXPECT_EQ(game().strikeCount, 1);
  EXPECT_EQ(undoEvents(), 0);
}

}  // namespace
}  // namespace testing_support
