// The message box: opening it, its buttons and captions, answering it both ways, and the
// fixed questions with their confirm actions.

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/game_test_context.h"
#include "game/ui/message_box_script.h"
#include "support/json.h"

namespace game_test {
namespace {

using game::mainScript;
using game::messageBoxScript;
using Kind = engine::UiAction::Kind;

std::string textAt(GameTestContext& ctx, const char* path) {
  const engine::GameObject* object = ctx.find(path);
  const auto* text = object != nullptr ? object->getComponentInChildren<engine::Text>() : nullptr;
  return text != nullptr ? text->text() : "<none>";
}

// Tests the whole chain of parents, not just the object's own flag. The path must exist, as the
// result of find is not checked.
bool shown(GameTestContext& ctx, const char* path) { return ctx.find(path)->activeInHierarchy(); }

TEST(GameMessageBox, ACancelYesBoxShowsTwoCaptionedButtonsAndItsText) {
  GameTestContext ctx;
  ctx.settle();
  // The captions are given in the order cancel, yes: "NO" lands on CancelBtn and "SURE" on YesBtn,
  // and the logged event lists them the same way.
  ctx.game().messageBoxCancelYes("Really?", "", "callbackResetStats", {"NO", "SURE"});
  ctx.settle();
  ASSERT_EQ(mainScript::curScreen, "MessageBox");
  EXPECT_TRUE(shown(ctx, "Canvas/MessageBox/CancelGroup/CancelBtn"));
  EXPECT_TRUE(shown(ctx, "Canvas/MessageBox/YesGroup/YesBtn"));
  // Reads the group's own flag, so it must be switched off itself and not merely hidden by a
  // parent.
  EXPECT_FALSE(ctx.find("Canvas/MessageBox/OkGroup")->activeSelf());
  EXPECT_EQ(textAt(ctx, "Canvas/MessageBox/CancelGroup/CancelBtn"), "NO");
  EXPECT_EQ(textAt(ctx, "Canvas/MessageBox/YesGroup/YesBtn"), "SURE");
  EXPECT_EQ(textAt(ctx, "Canvas/MessageBox/Text"), "Really?");
  const auto boxes = ctx.events("messageBox");
  ASSERT_EQ(boxes.size(), 1u);
  const testing_support::Json box = testing_support::parseJson(boxes[0]);
  EXPECT_EQ(box.value("text", ""), "Really?") << boxes[0];
  EXPECT_EQ(box.at("buttons"), testing_support::Json::parse(R"(["NO","SURE"])")) << boxes[0];
}

TEST(GameMessageBox, AnOkBoxShowsOneButtonAndAReopenedBoxShowsTheNewRequest) {
  GameTestContext ctx;
  ctx.settle();
  mainScript& g = ctx.game();
  g.messageBoxCancelYes("First", "", "callbackResetStats", {"CANCEL", "YES"});
  ctx.settle();
  // A box opened over the box: the panel goes off and on within one frame.
  g.messageBoxOk("Second", "");
  ctx.settle();
  EXPECT_EQ(mainScript::curScreen, "MessageBox");
  EXPECT_EQ(textAt(ctx, "Canvas/MessageBox/Text"), "Second");
  // Both groups were on for the first request, so opening the second one has to switch them off.
  EXPECT_FALSE(ctx.find("Canvas/MessageBox/CancelGroup")->activeSelf());
  EXPECT_FALSE(ctx.find("Canvas/MessageBox/YesGroup")->activeSelf());
  EXPECT_TRUE(shown(ctx, "Canvas/MessageBox/OkGroup/OkBtn"));
  // The OK request keeps the YES callback of the box before; only OK's path is used.
  EXPECT_EQ(messageBoxScript::msgConfirmCallback2, "callbackResetStats");
  EXPECT_EQ(messageBoxScript::msgConfirmCallback1, "");
  // Opening a box over a box logs a second event, so the new request is at index 1.
  const auto boxes = ctx.events("messageBox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(testing_support::parseJson(boxes[1]).at("buttons"),
            testing_support::Json::parse(R"(["OK"])"))
      << boxes[1];
}

// A box opened over a box (a second question, or a notice, while one is showing) still
// leads back to the screen under the first: its answer and the back key never come back
// to the box itself, which would leave nothing to leave it by.
TEST(GameMessageBox, ABoxOverABoxReturnsToTheScreenUnderBoth) {
  // A new context for each way of leaving, so the second round starts without any screen history
  // from the first.
  for (const bool byBackKey : {false, true}) {
    SCOPED_TRACE(byBackKey ? "back key" : "OK");
    GameTestContext ctx;
    ctx.settle();
    // The screen that must come back after two boxes. A box that simply remembered the current
    // screen when opened would remember MessageBox on the second opening.
    ctx.goTo("Stats");
    mainScript& g = ctx.game();
    g.askResetStats();
    ctx.settle();
    g.messageBoxOk("Second", "");
    ctx.settle();
    ASSERT_EQ(mainScript::curScreen, "MessageBox");
    if (byBackKey) {
      ctx.backKey();
    } else {
      EXPECT_EQ(ctx.frameWith({{Kind::Click, "Canvas/MessageBox/OkGroup/OkBtn"}}), "");
    }
    ctx.settle();
    EXPECT_EQ(mainScript::curScreen, "Stats");
  }
}

// A confirmed restart leaves the box for the match; a back key pressed while the box is
// still leaving must not turn that into a way back to the box.
TEST(GameMessageBox, TheBackKeyAfterAConfirmedRestartStillReachesTheMatch) {
  GameTestContext ctx;
  ctx.settle();
  ctx.goTo("Pause");
  mainScript& g = ctx.game();
  g.askRestartGame();
  ctx.settle();
  ASSERT_EQ(mainScript::curScreen, "MessageBox");
  EXPECT_EQ(ctx.frameWith({{Kind::Click, "Canvas/MessageBox/YesGroup/YesBtn"}}), "");
  ctx.frame();  // the restart runs, starting its own change of screen
  // Pressed before the screens settle, while the box is still on its way out.
  ctx.backKey();
  ctx.settle();
  EXPECT_NE(mainScript::curScreen, "MessageBox");
  // A second press after everything has settled finds a box left behind as the screen to return
  // to, which the first check could miss.
  ctx.backKey();
  ctx.settle();
  EXPECT_NE(mainScript::curScreen, "MessageBox");
}

TEST(GameMessageBox, YesRunsItsCallbackByNameAndReturnsToTheScreenBefore) {
  GameTestContext ctx;
  ctx.settle();
  ctx.goTo("Stats");
  // A count other than zero, so that the reset is visible.
  mainScript::totalBallsPocketed = 40;
  ctx.game().askResetStats();
  ctx.settle();
  ASSERT_EQ(mainScript::curScreen, "MessageBox");
  EXPECT_EQ(ctx.frameWith({{Kind::Click, "Canvas/MessageBox/YesGroup/YesBtn"}}), "");
  // Scheduled with no delay: it runs while the box is still leaving.
  ctx.frame();
  EXPECT_EQ(mainScript::totalBallsPocketed, 0);
  // The callback has already run while the screen is still the box, so a confirm action must not
  // assume that the screen before is back.
  EXPECT_EQ(mainScript::curScreen, "MessageBox");
  ctx.settle();
  EXPECT_EQ(mainScript::curScreen, "Stats");
}

TEST(GameMessageBox, CancelRunsNothingForTheFixedQuestions) {
  GameTestContext ctx;
  ctx.settle();
  ctx.goTo("Stats");
  mainScript::totalBallsPocketed = 40;
  ctx.game().askResetStats();
  ctx.settle();
  EXPECT_EQ(ctx.frameWith({{Kind::Click, "Canvas/MessageBox/CancelGroup/CancelBtn"}}), "");
  ctx.settle();
  EXPECT_EQ(mainScript::curScreen, "Stats");
  EXPECT_EQ(mainScript::totalBallsPocketed, 40);
  // The -1 is the default for a key that is not stored: cancelling wrote neither the 40 nor a
  // reset count.
  EXPECT_EQ(ctx.engine().store().getInt("totalBallsPocketed", -1), -1);
}

TEST(GameMessageBox, TheBackKeyOnAnOkBoxActsAsOkAndRunsItsCallback) {
  GameTestContext ctx;
  ctx.settle();
  ctx.goTo("Pause");
  mainScript::ttBestScore = 900;
  // An OK box takes its callback as the second argument, and the back key has to run it just as a
  // click on OK would.
  ctx.game().messageBoxOk("Reset?", "callbackResetStats");
  ctx.settle();
  ctx.backKey();
  ctx.settle();
  EXPECT_EQ(mainScript::ttBestScore, 0);
  // The callback changes no screen, so the box returns to the one it was opened from.
  EXPECT_EQ(mainScript::curScreen, "Pause");
}

TEST(GameMessageBox, TheFixedQuestionsAskWithTheirTextsAndAnswers) {
  struct Case {
    // The name under which the question is called through a UI action, so the test also covers
    // that the name is known there.
    const char* operation;
    const char* text;
    const char* yes;
  };
  const Case cases[] = {
      {"askResetStats", "Are you sure you want to reset the Stats?", "callbackResetStats"},
      {"askRestartGame", "ARE YOU SURE YOU WANT TO RESTART THE GAME? GAME PROGRESS WILL BE LOST.",
       "callbackRestart"},
      {"askQuitGame", "ARE YOU SURE YOU WANT TO LEAVE THE GAME PLAY?", "callbackQuit"},
      {"askResetGame",
       "ALL YOUR PROGRESS AND SETTINGS WILL BE RESET. ARE YOU SURE YOU WANT TO DO "
       "THIS?\n(REQUIRES RESTART)",
       "callbackResetGame"},
  };
  // One context serves all the questions, so each round has to end on the main menu, where the
  // next one opens.
  GameTestContext ctx;
  ctx.settle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    ASSERT_EQ(ctx.frameWith({{Kind::Call, c.operation}}), "");
    ctx.settle();
    EXPECT_EQ(mainScript::curScreen, "MessageBox");
    EXPECT_EQ(messageBoxScript::msgText, c.text);
    // Checked beside msgText because the stored request and the text on the panel are separate,
    // and the panel could still show the question before.
    EXPECT_EQ(textAt(ctx, "Canvas/MessageBox/Text"), c.text);
    EXPECT_EQ(messageBoxScript::messageType, game::CANCEL_YES);
    EXPECT_EQ(messageBoxScript::msgConfirmCallback1, "");
    EXPECT_EQ(messageBoxScript::msgConfirmCallback2, c.yes);
    // The fixed questions use the plain captions, cancel first.
    EXPECT_EQ(messageBoxScript::msgBtnsText, (std::array<std::string, 2>{"CANCEL", "YES"}));
    ctx.backKey();
    ctx.settle();
    EXPECT_EQ(mainScript::curScreen, "MainMenu");
  }
}

TEST(GameMessageBox, RestartConfirmedStartsANewMatch) {
  GameTestContext ctx;
  ctx.settle();
  ctx.game().askRestartGame();
  ctx.settle();
  EXPECT_EQ(ctx.frameWith({{Kind::Click, "Canvas/MessageBox/YesGroup/YesBtn"}}), "");
  ctx.settle();
  EXPECT_EQ(mainScript::curScreen, "InGame");
  // The toss is still waiting at this point, which shows that a match was begun and not just its
  // screen opened.
  EXPECT_TRUE(ctx.engine().scheduler().isInvoking("doToss"));
  for (engine::GameObject* piece : ctx.game().ballsArray) EXPECT_TRUE(piece->activeSelf());
}

TEST(GameMessageBox, QuitConfirmedLeavesTheMatchForTheMainMenu) {
  GameTestContext ctx;
  ctx.settle();
  mainScript& g = ctx.game();
  g.startNewGame();
  ctx.settle();
  ASSERT_EQ(mainScript::curScreen, "InGame");
  g.askQuitGame();
  ctx.settle();
  // Answers through the handler itself rather than a click on the button.
  g.messageBoxOnYes();
  ctx.settle();
  EXPECT_EQ(mainScript::curScreen, "MainMenu");
  // Leaving must also clear the board and drop a pending toss, or the match would go on behind the
  // main menu.
  for (engine::GameObject* piece : g.ballsArray) EXPECT_FALSE(piece->activeSelf());
  EXPECT_FALSE(ctx.engine().scheduler().isInvoking("doToss"));
  EXPECT_EQ(g.gameNameTargetPos, 0.0f);
  // The played time of a match left before its end is saved.
  EXPECT_TRUE(ctx.engine().store().hasKey("totalTimePlayed"));
}

TEST(GameMessageBox, CloseConfirmedQuitsTheApplication) {
  GameTestContext ctx;
  ctx.settle();
  // On the main menu the back key does not quit by itself; it opens a question.
  ctx.backKey();
  ctx.settle();
  ASSERT_EQ(mainScript::curScreen, "MessageBox");
  EXPECT_FALSE(ctx.engine().application().quitRequested());
  EXPECT_EQ(ctx.frameWith({{Kind::Click, "Canvas/MessageBox/YesGroup/YesBtn"}}), "");
  // The click only schedules the confirm action, so the quit request appears a frame later.
  ctx.frame();
  EXPECT_TRUE(ctx.engine().application().quitRequested());
}

TEST(GameMessageBox, ResetGameConfirmedClearsTheStoreButKeepsThisRun) {
  GameTestContext ctx;
  ctx.settle();
  mainScript& g = ctx.game();
  engine::Store& store = ctx.engine().store();
  // Stored first, so that its absence afterwards is the work of the reset.
  store.setInt("curChallengeLevel", 12);
  const std::string name = g.playerNames[0];
  mainScript::totalGamesPlayed = 8;
  g.askResetGame();
  ctx.settle();
  g.messageBoxOnYes();
  ctx.settle();
  // These keys must be gone altogether, while the statistics below must be present with the value
  // 0. The zeros therefore have to be written after the store is cleared, not before.
  EXPECT_FALSE(store.hasKey("curChallengeLevel"));
  EXPECT_FALSE(store.hasKey("startupCounter"));
  EXPECT_FALSE(store.hasKey("guideType"));
  for (const char* key : {"totalGamesWonSinglePlayer", "totalBallsPocketed", "totalTimePlayed",
                          "totalGamesPlayed", "ttBestScore"}) {
    EXPECT_TRUE(store.hasKey(key)) << key;
    EXPECT_EQ(store.getInt(key, -1), 0) << key;
  }
  EXPECT_EQ(mainScript::totalGamesPlayed, 0);
  // The name held in memory outlives the cleared store, so the running game carries on with it.
  EXPECT_EQ(g.playerNames[0], name);
  EXPECT_EQ(mainScript::curScreen, "MainMenu");
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

// The callback's name is checked when the box opens, not when it is answered, so a misspelt one
// stops the program at once. The second half expects the same of an action put off until after an
// animation.
TEST(GameMessageBoxDeathTest, AnAnswerNamingNoScheduledMethodFailsWhenTheBoxOpens) {
  // In this style the child process runs the test again from its start, so it builds a context of
  // its own. Dying skips the destructors, which is why the folders are removed inside the
  // statement.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  GameTestContext ctx;
  ctx.frame();
  // The child that dies removes its own context's folders first.
  EXPECT_DEATH(
      {
        ctx.removeFilesNow();
        ctx.game().messageBoxOk("Hi", "noSuchAnswer");
      },
      "noSuchAnswer");
  EXPECT_DEATH(
      {
        ctx.removeFilesNow();
        ctx.game().doThisAfterAnim("noSuchAction");
      },
      "noSuchAction");
}

}  // namespace
}  // namespace game_test
