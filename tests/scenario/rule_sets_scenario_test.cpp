// The rule set chosen on the name screen, as the real game plays it: chosen by a tap,
// saved and found again at the next start, put on the board (no queen for NO QUEEN), and a
// whole board of a series ended and racked afresh.

#include <gtest/gtest.h>

#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/main_script.h"
#include "scripted_game.h"

namespace {

using game::mainScript;
using scenario::ScriptedGame;

class RuleSetScenario : public scenario::ScriptedGameTest {};

TEST_F(RuleSetScenario, TheChooserCyclesTheRuleSetsAndTheChoiceIsKept) {
  {
    ScriptedGame g(dataDir_);
    ASSERT_EQ(g.play("10 click Canvas/MainMenu/PlayVsComputerBtn\n"), "");
    ASSERT_EQ(mainScript::curScreen, "EnterName");
    const auto& caption = g.component<engine::Text>("Canvas/EnterName/BG/Group/RuleSet/RuleSetBtn/Label");
    EXPECT_EQ(caption.text(), "RULES: CLASSIC");
    const char* names[] = {"RULES: OFFICIAL", "RULES: FREESTYLE", "RULES: NO QUEEN", "RULES: CLASSIC",
                           "RULES: OFFICIAL"};
    for (const char* name : names) {
      ASSERT_EQ(g.play("0 click Canvas/EnterName/BG/Group/RuleSet/RuleSetBtn\n", 5), "");
      EXPECT_EQ(caption.text(), name);
    }
    EXPECT_EQ(g.game().ruleSet, mainScript::OFFICIAL_RULES);
    // A value no rule set has is ignored.
    ASSERT_EQ(g.play("0 call setRuleSet 7\n0 call setRuleSet -1\n", 1), "");
    EXPECT_EQ(g.game().ruleSet, mainScript::OFFICIAL_RULES);
  }
  ScriptedGame again(dataDir_);
  EXPECT_EQ(again.game().ruleSet, mainScript::OFFICIAL_RULES);
  EXPECT_EQ(again.component<engine::Text>("Canvas/EnterName/BG/Group/RuleSet/RuleSetBtn/Label").text(),
            "RULES: OFFICIAL");
}

TEST_F(RuleSetScenario, ADamagedStoredRuleSetFallsBackToClassic) {
  {
    ScriptedGame g(dataDir_);
    g.engine().store().setInt("ruleSet", 42);
  }
  ScriptedGame g(dataDir_);
  EXPECT_EQ(g.game().ruleSet, mainScript::CLASSIC_RULES);
}

TEST_F(RuleSetScenario, NoQueenRacksEighteenCoinsAndTheScoreLineShowsOnlyWithPoints) {
  struct Case {
    int ruleSet;
    bool queen;
    bool scoreLine;
  };
  for (const Case& c : {Case{0, true, false}, Case{1, true, true}, Case{2, true, true},
                        Case{3, false, false}}) {
    SCOPED_TRACE(c.ruleSet);
    ScriptedGame g(dataDir_);
    ASSERT_EQ(g.play("0 call setRuleSet " + std::to_string(c.ruleSet) +
                         "\n0 call setGameMode 0\n0 call setModeType 1\n1 call startNewGame\n",
                     400),
              "");
    mainScript& game = g.game();
    EXPECT_EQ(game.ballsArray[18]->activeSelf(), c.queen);
    for (int k = 0; k < 18; ++k) EXPECT_TRUE(game.ballsArray[std::size_t(k)]->activeSelf());
    EXPECT_EQ(g.at("Canvas/InGame/RightSideText").activeSelf(), c.scoreLine);
  }
}

TEST_F(RuleSetScenario, AnOfficialBoardWonRacksTheNextForTheOtherBreaker) {
  ScriptedGame g(dataDir_);
  ASSERT_EQ(g.play("0 call setRuleSet 1\n0 call setGameMode 0\n0 call setModeType 1\n"
                   "1 call startNewGame\n",
                   420),
            "");
  mainScript& game = g.game();
  ASSERT_TRUE(game.tossDone);
  // Player 1 has eight white coins down and covered the queen; the ninth drops now.
  for (int k = 0; k < 8; ++k) game.holesTriggerOnEnter(k + 1);
  game.curQueenState = mainScript::POTTED_BY_P1;
  game.holesTriggerOnEnter(19);
  game.curQueenState = mainScript::POTTED_BY_P1;
  game.hitTheBall(0.0f);
  game.holesTriggerOnEnter(9);
  for (int i = 0; i < 600 && !mainScript::ballIsStanding; ++i) g.frames(1);
  ASSERT_TRUE(mainScript::ballIsStanding);
  EXPECT_EQ(game.boardNumber, 2);
  EXPECT_EQ(game.matchPoints, (std::array<int, 2>{12, 0}));
  EXPECT_EQ(mainScript::currentTurn, game::PLAYER_2);
  EXPECT_EQ(game.strikeCount, 0);
  for (const engine::GameObject* piece : game.ballsArray) EXPECT_TRUE(piece->activeSelf());
  EXPECT_EQ(g.component<engine::Text>("Canvas/InGame/RightSideText").text(), "12  :  0");
  EXPECT_EQ(g.component<engine::Text>("Canvas/InGame/RightSideText/Title").text(), "BOARD 2");
  // Player 2 breaks from its own baseline.
  EXPECT_GT(game.cueBallObj->position().z, 9.0f);
}

}  // namespace

namespace {

TEST_F(RuleSetScenario, TheOfficialStrokeTimerPassesAnIdleTurnWithItsRing) {
  ScriptedGame g(dataDir_);
  ASSERT_EQ(g.play("0 call setRuleSet 1\n0 call setStrokeTimer 15\n0 call setGameMode 0\n"
                   "0 call setModeType 1\n1 call startNewGame\n",
                   420),
            "");
  mainScript& game = g.game();
  ASSERT_TRUE(game.tossDone);
  const engine::GameObject& ring = g.at("Canvas/InGame/GuiBallDisplay/Image/StrokeRing");
  g.seconds(7.0f);
  EXPECT_TRUE(ring.activeSelf());
  EXPECT_EQ(mainScript::currentTurn, game::PLAYER_1);
  const float half = g.component<engine::Image>("Canvas/InGame/GuiBallDisplay/Image/StrokeRing").fillAmount;
  EXPECT_GT(half, 0.2f);
  EXPECT_LT(half, 0.8f);
  g.seconds(9.0f);
  EXPECT_EQ(mainScript::currentTurn, game::PLAYER_2);
  // Player 2's striker waits on its own baseline, with a fresh timer.
  EXPECT_GT(game.cueBallObj->position().z, 9.0f);
  EXPECT_GT(g.component<engine::Image>("Canvas/InGame/GuiBallDisplay/Image/StrokeRing").fillAmount,
            0.8f);
  // Off, no timer runs: the turn stays.
  ScriptedGame off(dataDir_);
  ASSERT_EQ(off.play("0 call setStrokeTimer 0\n0 call setGameMode 0\n0 call setModeType 1\n"
                     "1 call startNewGame\n",
                     420),
            "");
  off.seconds(20.0f);
  EXPECT_EQ(mainScript::currentTurn, game::PLAYER_1);
  EXPECT_FALSE(off.at("Canvas/InGame/GuiBallDisplay/Image/StrokeRing").activeSelf());
  // A timer the choices do not have is ignored.
  ASSERT_EQ(off.play("0 call setStrokeTimer 20\n", 1), "");
  EXPECT_EQ(off.game().strokeTimer, 0);
}

}  // namespace
