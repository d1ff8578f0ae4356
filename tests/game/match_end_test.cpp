// The end of a match through the real scene: the result screens, the win sound, the
// challenge unlock, the time-trial best score and the statistics; and the next solo rack.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game_test_context.h"
#include "game/levels/challenge_arrays.h"
#include "game/main_script.h"
#include "game/shot/ui_animator_power_meter.h"
#include "real_game_test.h"
#include "support/json.h"

namespace {

using game::challengeArrays;
using game::mainScript;

constexpr std::string_view kWinSound = "playGameWinSoundInvoke";

class MatchEnd : public testing_support::RealGameTest {
 protected:
  engine::Store& store() { return engine_->store(); }
  engine::Scheduler& scheduler() { return engine_->scheduler(); }

  // A match of this mode and type about to end; nothing pending from an earlier case.
  void prepare(mainScript::GAME_MODE mode, mainScript::MODE_TYPE type) {
    scheduler().cancelInvoke();
    game().gameMode = mode;
    game().modeType = type;
    game().bGameOver = false;
  }
  // Long enough for a screen switch to swap the panels.
  void letTheScreenSwitch() { frames(60); }

  static bool shown(const engine::GameObject* object) {
    return object != nullptr && object->activeSelf();
  }
  static std::string textOf(const engine::Text* text) {
    return text != nullptr ? text->text() : "<no text>";
  }
};

TEST_F(MatchEnd, AWonChallengeUnlocksTheNextLevelAndTheSavedProgressNeverGoesDown) {
  struct Case {
    int level;         // the level just won
    int storedBefore;  // the saved highest unlocked level, -1: never saved
    int levelAfter;
    int storedAfter;
  };
  const Case cases[] = {
      {28, 28, 29, 29},  // the last level is unlocked
      {29, 29, 29, 29},  // the last level stays the last
      {0, -1, 1, 1},     // the first win saves the first unlock
      {5, 20, 6, 20},    // replaying an earlier level saves nothing
      {19, 20, 20, 20},  // equal to the saved progress: nothing to save either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    mainScript& g = game();
    prepare(mainScript::CHALLENGES, mainScript::SOLO);
    store().deleteKey("curChallengeLevel");
    if (c.storedBefore >= 0) store().setInt("curChallengeLevel", c.storedBefore);
    g.curChallengeLevel = c.level;
    g.bChallengeWon = true;
    g.gmOverSoloScoreBestText->setText("BEST SCORE: 99");
    g.gameCompleteEvent();

    EXPECT_TRUE(g.bGameOver);
    EXPECT_EQ(g.curChallengeLevel, c.levelAfter);
    EXPECT_EQ(store().getInt("curChallengeLevel", -1), c.storedAfter);
    EXPECT_EQ(textOf(g.gmOverSoloScoreText), "LEVEL COMPLETED");
    // The line under it tells the stars the clear earned, not a best score.
    EXPECT_NE(textOf(g.gmOverSoloScoreBestText).find(" OF 3 STARS: "), std::string::npos);
    EXPECT_TRUE(shown(g.gmOverSoloScoreParticleObj));
    EXPECT_FALSE(shown(g.gmOverSoloPlayAgainBtn));
    EXPECT_TRUE(shown(g.gmOverSoloNextLevelBtn));
    EXPECT_TRUE(scheduler().isInvoking(kWinSound));
  }
  letTheScreenSwitch();
  EXPECT_EQ(mainScript::curScreen, "GameOverSolo");
}

TEST_F(MatchEnd, ALostChallengeOffersTheSameLevelAgainWithoutASound) {
  mainScript& g = game();
  prepare(mainScript::CHALLENGES, mainScript::SOLO);
  store().setInt("curChallengeLevel", 12);
  g.curChallengeLevel = 7;
  g.bChallengeWon = false;
  g.gameCompleteEvent();

  EXPECT_EQ(g.curChallengeLevel, 7);
  EXPECT_EQ(store().getInt("curChallengeLevel", -1), 12);
  EXPECT_EQ(textOf(g.gmOverSoloScoreText), "LEVEL FAILED");
  EXPECT_EQ(textOf(g.gmOverSoloScoreBestText), "");
  EXPECT_FALSE(shown(g.gmOverSoloScoreParticleObj));
  EXPECT_TRUE(shown(g.gmOverSoloPlayAgainBtn));
  EXPECT_FALSE(shown(g.gmOverSoloNextLevelBtn));
  EXPECT_FALSE(scheduler().isInvoking(kWinSound));
  // A solo game counts as a game played, even lost.
  EXPECT_EQ(mainScript::totalGamesPlayed, 1);
  EXPECT_EQ(store().getInt("totalGamesPlayed", -1), 1);
  letTheScreenSwitch();
  EXPECT_EQ(mainScript::curScreen, "GameOverSolo");
}

// The whole way: the level is chosen, its last target drops, and play-again starts the
// level just unlocked.
TEST_F(MatchEnd, PocketingTheLastTargetOfLevel28ThenPlayingAgainStartsLevel29) {
  mainScript& g = game();
  g.setGameMode(mainScript::CHALLENGES);
  g.setModeType(mainScript::SOLO);
  g.curChallengeLevel = 28;
  g.startChallengeLevel(28);
  frames(60);
  ASSERT_EQ(mainScript::curScreen, "InGame");
  ASSERT_EQ(g.curChallengeLevel, 28);

  const int targets = challengeArrays::targetCount(28);
  for (int i = 0; i < targets; ++i) g.holesTriggerOnEnter(10 + i);  // black coins by name
  EXPECT_TRUE(g.bChallengeWon);
  EXPECT_TRUE(g.bGameOver);
  EXPECT_EQ(g.curChallengeLevel, 29);
  EXPECT_EQ(store().getInt("curChallengeLevel", -1), 29);
  EXPECT_TRUE(scheduler().isInvoking(kWinSound));
  letTheScreenSwitch();
  EXPECT_EQ(mainScript::curScreen, "GameOverSolo");

  g.onClickPlayAgainBtn();
  letTheScreenSwitch();
  EXPECT_EQ(mainScript::curScreen, "InGame");
  EXPECT_FALSE(g.bGameOver);
  EXPECT_FALSE(g.bChallengeWon);
  EXPECT_EQ(g.curChallengeLevel, 29);
  const int targets29 = challengeArrays::targetCount(29);
  for (int k = 9; k < 18; ++k) {
    EXPECT_EQ(g.ballsArray[std::size_t(k)]->activeSelf(), k - 9 < targets29) << k;
  }
}

TEST_F(MatchEnd, ATimeTrialScoreMustBeatTheBestToBeANewBest) {
  struct Case {
    int score;
    int best;
    int bestAfter;
    const char* bestText;
    bool saved;
    // Stars and the chime: only for a score above nothing.
    bool celebrated = true;
  };
  const Case cases[] = {
      {1500, 1500, 1500, "BEST SCORE: 1500", false},  // equal is not a new best
      {1000, 1500, 1500, "BEST SCORE: 1500", false},
      {1750, 1500, 1750, "<color=#f90>NEW</color> BEST SCORE: 1750", true},
      {0, 0, 0, "BEST SCORE: 0", false, false},
      {0, 1500, 1500, "BEST SCORE: 1500", false, false},
      {250, 0, 250, "<color=#f90>NEW</color> BEST SCORE: 250", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("score " + std::to_string(c.score) + " best " + std::to_string(c.best));
    mainScript& g = game();
    prepare(mainScript::TIME_TRIAL, mainScript::SOLO);
    store().deleteKey("ttBestScore");
    mainScript::ttBestScore = c.best;
    g.scoreValue = c.score;
    g.gameCompleteEvent();

    EXPECT_EQ(mainScript::ttBestScore, c.bestAfter);
    EXPECT_EQ(store().hasKey("ttBestScore"), c.saved);
    if (c.saved) {
      EXPECT_EQ(store().getInt("ttBestScore", -1), c.bestAfter);
    }
    EXPECT_EQ(textOf(g.gmOverSoloScoreText), std::to_string(c.score));
    EXPECT_EQ(textOf(g.gmOverSoloScoreBestText), c.bestText);
    EXPECT_EQ(shown(g.gmOverSoloScoreParticleObj), c.celebrated);
    EXPECT_TRUE(shown(g.gmOverSoloPlayAgainBtn));
    EXPECT_FALSE(shown(g.gmOverSoloNextLevelBtn));
    EXPECT_EQ(scheduler().isInvoking(kWinSound), c.celebrated);
  }
  EXPECT_EQ(mainScript::totalGamesPlayed, int(std::size(cases)));
}

TEST_F(MatchEnd, TheWinSoundPlaysAfterItsModesDelay) {
  ASSERT_NE(mainScript::audioComponent, nullptr);
  ASSERT_NE(game().gameWinSound, nullptr);
  struct Case {
    mainScript::GAME_MODE mode;
    mainScript::MODE_TYPE type;
    int framesBefore;  // still pending after these frames
    int framesAfter;   // played after these
  };
  // 0.3 s for a solo result, 0.7 s for a two-sided one; frames of 1/60 s.
  const Case cases[] = {{mainScript::TIME_TRIAL, mainScript::SOLO, 17, 19},
                        {mainScript::CLASSIC, mainScript::TWO_PLAYER, 41, 43}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    prepare(c.mode, c.type);
    mainScript::audioComponent->stop();
    game().gameWinner = 0;
    // A time trial celebrates only a real score.
    game().scoreValue = 250;
    game().gameCompleteEvent();
    frames(c.framesBefore);
    EXPECT_TRUE(scheduler().isInvoking(kWinSound));
    EXPECT_FALSE(mainScript::audioComponent->isPlaying());
    frames(c.framesAfter - c.framesBefore);
    EXPECT_FALSE(scheduler().isInvoking(kWinSound));
    EXPECT_TRUE(mainScript::audioComponent->isPlaying());
  }
}

TEST_F(MatchEnd, TheWinSoundIsSilentWithSoundOff) {
  ASSERT_NE(mainScript::audioComponent, nullptr);
  mainScript::soundEnabled = false;
  mainScript::audioComponent->stop();
  game().playGameWinSoundInvoke();
  EXPECT_FALSE(mainScript::audioComponent->isPlaying());
  mainScript::soundEnabled = true;
  game().playGameWinSoundInvoke();
  EXPECT_TRUE(mainScript::audioComponent->isPlaying());
}

TEST_F(MatchEnd, TwoSidedResultsCountGamesAndSoundsByTypeAndWinner) {
  struct Case {
    mainScript::MODE_TYPE type;
    int winner;
    bool sound;
    int won;     // totalGamesWonSinglePlayer after the case, from 0
    int played;  // totalGamesPlayed after the case, from 0
  };
  const Case cases[] = {
      {mainScript::SINGLE_PLAYER, 0, true, 1, 1},   // a win against the computer
      {mainScript::SINGLE_PLAYER, 1, false, 0, 1},  // a loss: played, not won, silent
      {mainScript::TWO_PLAYER, 0, true, 0, 0},      // two players: sound for either winner,
      {mainScript::TWO_PLAYER, 1, true, 0, 0},      // and no game counted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(int(c.type)) + " winner " + std::to_string(c.winner));
    mainScript& g = game();
    prepare(mainScript::CLASSIC, c.type);
    mainScript::totalGamesWonSinglePlayer = 0;
    mainScript::totalGamesPlayed = 0;
    store().deleteKey("totalGamesWonSinglePlayer");
    store().deleteKey("totalGamesPlayed");
    g.gameWinner = c.winner;
    g.gameCompleteEvent();

    EXPECT_TRUE(g.bGameOver);
    EXPECT_EQ(scheduler().isInvoking(kWinSound), c.sound);
    EXPECT_EQ(mainScript::totalGamesWonSinglePlayer, c.won);
    EXPECT_EQ(mainScript::totalGamesPlayed, c.played);
    EXPECT_EQ(store().getInt("totalGamesWonSinglePlayer", 0), c.won);
    EXPECT_EQ(store().hasKey("totalGamesWonSinglePlayer"), c.won > 0);
    EXPECT_EQ(store().getInt("totalGamesPlayed", 0), c.played);
    EXPECT_EQ(store().hasKey("totalGamesPlayed"), c.played > 0);
  }
}

TEST_F(MatchEnd, TheTwoSidedResultShowsBothPlayersAndPutsTheBadgeOnTheWinner) {
  mainScript& g = game();
  ASSERT_NE(g.gmOverWinnerParentTrans, nullptr);
  ASSERT_NE(g.gmOverAvatarObjs[0], nullptr);
  ASSERT_NE(g.gmOverAvatarObjs[1], nullptr);
  ASSERT_NE(g.avatarTexArray[2], g.avatarTexArray[0]);
  // Where the badge sits on its portrait, in window pixels.
  const auto badgeOffset = [&](int p) {
    const engine::ScreenRect badge =
        g.gmOverWinnerParentTrans->getComponent<engine::RectTransform>()->screenRect();
    const engine::ScreenRect avatar =
        g.gmOverAvatarObjs[std::size_t(p)]->getComponent<engine::RectTransform>()->screenRect();
    return engine::Vector2(badge.x - avatar.x, badge.y - avatar.y);
  };
  ASSERT_EQ(g.gmOverWinnerParentTrans->parent(), g.gmOverAvatarObjs[0]);
  const engine::Vector2 onFirst = badgeOffset(0);
  const auto portrait = [&](int p) {
    return g.gmOverAvatarObjs[std::size_t(p)]->getComponent<engine::Image>()->sprite;
  };

  prepare(mainScript::CLASSIC, mainScript::SINGLE_PLAYER);
  mainScript::chosenAvatar = {2, 0};
  g.playerNames = {"Asha", "Ravi [ CPU ]"};
  g.gameWinner = 1;
  g.gmOverRackText->setText("RACK 3");
  g.gameCompleteEvent();

  EXPECT_EQ(portrait(0), g.avatarTexArray[2]);
  EXPECT_EQ(portrait(1), g.avatarTexArray[0]);
  EXPECT_EQ(textOf(g.gmOverNameTexts[0]), "Asha");
  EXPECT_EQ(textOf(g.gmOverNameTexts[1]), "Ravi [ CPU ]");
  EXPECT_EQ(g.gmOverWinnerParentTrans->parent(), g.gmOverAvatarObjs[1]);
  // The same placement on the winner's portrait as it had on the first one.
  EXPECT_NEAR(badgeOffset(1).x, onFirst.x, 0.01f);
  EXPECT_NEAR(badgeOffset(1).y, onFirst.y, 0.01f);
  EXPECT_EQ(textOf(g.gmOverRackText), "");
  letTheScreenSwitch();
  EXPECT_EQ(mainScript::curScreen, "GameOver");

  // The next match's winner gets the badge back.
  prepare(mainScript::CLASSIC, mainScript::TWO_PLAYER);
  mainScript::chosenAvatar = {1, 1};
  g.gameWinner = 0;
  g.gameCompleteEvent();
  EXPECT_EQ(g.gmOverWinnerParentTrans->parent(), g.gmOverAvatarObjs[0]);
  EXPECT_EQ(portrait(0), g.avatarTexArray[1]);
  EXPECT_EQ(portrait(1), g.avatarTexArray[1]);

  // A match of points shows its final score where the rack line stands.
  prepare(mainScript::CLASSIC, mainScript::TWO_PLAYER);
  g.ruleSet = mainScript::OFFICIAL_RULES;
  g.matchPoints = {25, 11};
  g.gameCompleteEvent();
  EXPECT_EQ(textOf(g.gmOverRackText), "POINTS  25  :  11");
  g.ruleSet = mainScript::CLASSIC_RULES;
}

TEST_F(MatchEnd, EveryMatchEndSavesThePlayedTimeAndThePocketedCount) {
  frames(180);  // some play time to account for
  mainScript& g = game();
  prepare(mainScript::CLASSIC, mainScript::TWO_PLAYER);
  mainScript::totalBallsPocketed = 7;
  g.gameCompleteEvent();
  EXPECT_GE(mainScript::totalTimePlayed, 3);
  EXPECT_EQ(store().getInt("totalTimePlayed", -1), mainScript::totalTimePlayed);
  EXPECT_EQ(mainScript::totalTimeFormated, mainScript::formatTime(mainScript::totalTimePlayed));
  EXPECT_EQ(store().getInt("totalBallsPocketed", -1), 7);
}

TEST_F(MatchEnd, TheNextSoloRackKeepsTheRunAndResetsTheCounts) {
  mainScript& g = game();
  g.setGameMode(mainScript::TIME_TRIAL);
  g.setModeType(mainScript::SOLO);
  g.startNewGame();
  frames(60);
  ASSERT_EQ(mainScript::curScreen, "InGame");

  // A run in progress: a cleared rack, the striker somewhere on the board.
  g.tossDone = true;
  g.scoreValue = 4750;
  g.ttCurrentTime = 131;
  g.ttScoreMultiplier = 2.5f;
  g.ttBackToBackPots = 4;
  g.ttCurrentRackNum = 1;
  g.practiceCurRackNum = 2;
  g.curQueenState = mainScript::POTTED_BY_P1;
  g.strikeCount = 12;
  g.ballsPottedCount = 19;
  g.ballsPottedArray = {9, 9};
  g.ballsAssignment = {mainScript::BLACK, mainScript::WHITE};
  g.cueBallPotted = true;
  g.aiPlaying = false;
  for (engine::GameObject* piece : g.ballsArray) piece->setActive(false);
  g.cueBallObj->setPosition({3.0f, 3.6f, 2.0f});
  g.cueBallRigidbody->setVelocity({1.0f, 0.0f, 4.0f});
  g.rackRotateTouchTriggerObj->setActive(false);
  g.showPowerMeter(false);

  g.soloModesNextRack();

  EXPECT_EQ(g.strikeCount, 0);
  EXPECT_EQ(g.ballsPottedCount, 0);
  EXPECT_EQ(g.ballsPottedArray, (std::array<int, 2>{0, 0}));
  EXPECT_EQ(g.ballsAssignment[0], mainScript::WHITE);
  EXPECT_EQ(g.ballsAssignment[1], mainScript::BLACK);
  EXPECT_FALSE(g.cueBallPotted);
  // The run carries on.
  EXPECT_TRUE(g.tossDone);
  EXPECT_EQ(g.scoreValue, 4750);
  EXPECT_EQ(g.ttCurrentTime, 131);
  EXPECT_FLOAT_EQ(g.ttScoreMultiplier, 2.5f);
  EXPECT_EQ(g.ttBackToBackPots, 4);
  EXPECT_EQ(g.ttCurrentRackNum, 1);
  EXPECT_EQ(g.practiceCurRackNum, 2);
  EXPECT_EQ(g.curQueenState, mainScript::POTTED_BY_P1);
  // The striker back on player 1's baseline, still; the aim pivot with it.
  const engine::Vector3 striker = g.cueBallObj->position();
  EXPECT_NEAR(striker.x, 0.0f, 1e-4f);
  EXPECT_NEAR(striker.y, 3.6f, 1e-4f);
  EXPECT_NEAR(striker.z, -9.5f, 1e-4f);
  EXPECT_EQ(engine::length(g.cueBallRigidbody->velocity()), 0.0f);
  EXPECT_TRUE(g.cueBallRigidbody->freezePositionY());
  EXPECT_NEAR(engine::length(g.cueParentObjTransform->position() - striker), 0.0f, 1e-4f);
  // A full rack flying in, the rack turnable, the shot controls up for the human.
  for (int k = 0; k < mainScript::TOTAL_BALLS_COUNT; ++k) {
    const engine::GameObject* piece = g.ballsArray[std::size_t(k)];
    EXPECT_TRUE(piece->activeSelf()) << k;
    EXPECT_NEAR(engine::length(piece->position() - g.ballPositions[std::size_t(k)]), 0.0f, 1e-4f)
        << k;
  }
  EXPECT_TRUE(scheduler().isInvoking("coinsComingStartAnimInvoke"));
  EXPECT_TRUE(g.rackRotateTouchTriggerObj->activeSelf());
  EXPECT_TRUE(game::uiAnimatorPowerMeter::meterShown());
}

TEST_F(MatchEnd, ANewRackDuringTheComputersTurnLeavesTheShotControlsAlone) {
  mainScript& g = game();
  g.gameMode = mainScript::PRACTICE;
  g.aiPlaying = true;
  g.showPowerMeter(false);
  g.replaceAllBalls();
  EXPECT_FALSE(game::uiAnimatorPowerMeter::meterShown());
  for (const engine::GameObject* piece : g.ballsArray) EXPECT_TRUE(piece->activeSelf());
}

TEST(MatchEndEvents, TheMatchEndIsReportedInTheEventLog) {
  game_test::GameTestContext ctx;
  ctx.settle();
  mainScript& g = ctx.game();
  g.gameMode = mainScript::TIME_TRIAL;
  g.modeType = mainScript::SOLO;
  g.scoreValue = 2000;
  g.gameCompleteEvent();
  ctx.frame();
  const auto ends = ctx.events("matchEnd");
  ASSERT_EQ(ends.size(), 1u);
  const testing_support::Json end = testing_support::parseJson(ends[0]);
  EXPECT_EQ(end.value("gameMode", -1), 2) << ends[0];
  EXPECT_EQ(end.value("modeType", -1), 2) << ends[0];
  EXPECT_EQ(end.value("gameWinner", -1), 0) << ends[0];
  EXPECT_EQ(end.value("bChallengeWon", true), false) << ends[0];
  EXPECT_EQ(end.value("scoreValue", -1), 2000) << ends[0];
}

}  // namespace
