// Scenarios through the menus and into a match, driven as a player and an input script
// would: clicks on scene buttons, `call` operations, touches and the back key.

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/game_test_context.h"
#include "game/ui/message_box_script.h"
#include "game/ui/notification_script.h"
#include "support/json.h"

namespace game_test {
namespace {

using game::mainScript;
using Kind = engine::UiAction::Kind;

std::vector<std::string> screensVisited(const GameTestContext& ctx) {
  std::vector<std::string> screens;
  for (const std::string& line : ctx.events("screen")) {
    screens.push_back(testing_support::parseJson(line).value("screen", "<none>"));
  }
  return screens;
}

TEST(ScenarioMenus, AWalkThroughTheScreensWithButtonsAndTheBackKey) {
  GameTestContext ctx;
  // Settling after each input lets the screen change finish, so the next click or back key meets
  // the screen it is meant for.
  ctx.settle();
  EXPECT_EQ(ctx.frameWith({{Kind::Click, "Canvas/MainMenu/PlayBtn"}}), "");
  ctx.settle();
  EXPECT_EQ(mainScript::curScreen, "ModeTypeSelect");
  EXPECT_EQ(ctx.frameWith({{Kind::Click, "Canvas/ModeTypeSelect/VsCpuBtn"}}), "");
  ctx.settle();
  EXPECT_EQ(mainScript::curScreen, "EnterName");
  EXPECT_EQ(ctx.game().modeType, mainScript::SINGLE_PLAYER);
  // Two back keys retrace the two clicks: EnterName to ModeTypeSelect, then ModeTypeSelect to
  // MainMenu.
  ctx.backKey();
  ctx.settle();
  ctx.backKey();
  ctx.settle();
  EXPECT_EQ(mainScript::curScreen, "MainMenu");
  // Back on the main menu asks before closing; CANCEL keeps the game.
  ctx.backKey();
  ctx.settle();
  EXPECT_EQ(mainScript::curScreen, "MessageBox");
  EXPECT_EQ(ctx.frameWith({{Kind::Click, "Canvas/MessageBox/CancelGroup/CancelBtn"}}), "");
  ctx.settle();
  EXPECT_EQ(mainScript::curScreen, "MainMenu");
  EXPECT_FALSE(ctx.engine().application().quitRequested());
  ctx.backKey();
  ctx.settle();
  EXPECT_EQ(ctx.frameWith({{Kind::Click, "Canvas/MessageBox/YesGroup/YesBtn"}}), "");
  ctx.frame();
  EXPECT_TRUE(ctx.engine().application().quitRequested());
  // Seven entries: two clicks forward, two steps back, the box, its cancellation and the box
  // again. The opening MainMenu is not among them, and answering YES adds no entry.
  const std::vector<std::string> expected{"ModeTypeSelect", "EnterName",  "ModeTypeSelect",
                                          "MainMenu",       "MessageBox", "MainMenu",
                                          "MessageBox"};
  EXPECT_EQ(screensVisited(ctx), expected);
}

TEST(ScenarioMenus, ScriptedCallsReachTheOperationsAndRefuseWhatIsNotThere) {
  GameTestContext ctx;
  ctx.settle();
  EXPECT_EQ(ctx.frameWith({{Kind::Call, "switchScreen", "Stats"}}), "");
  ctx.settle();
  EXPECT_EQ(mainScript::curScreen, "Stats");
  // A non-empty result is the refusal: "fast" is not a number, and onBallStand cannot be reached
  // by a scripted call.
  EXPECT_NE(ctx.frameWith({{Kind::Call, "setGameMode", "fast"}}), "");
  EXPECT_NE(ctx.frameWith({{Kind::Call, "onBallStand"}}), "");
  // Out-of-range modes from a script are ignored.
  EXPECT_EQ(ctx.frameWith({{Kind::Call, "setGameMode", "9"}, {Kind::Call, "setModeType", "-1"}}),
            "");
  // The ignored calls also return an empty string, so only the unchanged fields show that 9 and -1
  // had no effect.
  EXPECT_EQ(ctx.game().gameMode, mainScript::CLASSIC);
  EXPECT_EQ(ctx.game().modeType, mainScript::SINGLE_PLAYER);
  EXPECT_EQ(ctx.frameWith({{Kind::Call, "setGameMode", "3"}, {Kind::Call, "setModeType", "2"}}),
            "");
  EXPECT_EQ(ctx.game().gameMode, mainScript::PRACTICE);
  EXPECT_EQ(ctx.game().modeType, mainScript::SOLO);
}

TEST(ScenarioMatch, ATimeTrialIsAnnouncedAndThenGoesLiveWithItsClock) {
  GameTestContext ctx;
  ctx.settle();
  // The operations run in list order within one frame, so both modes are in place before
  // startNewGame reads them.
  EXPECT_EQ(ctx.frameWith({{Kind::Call, "setGameMode", "2"},
                           {Kind::Call, "setModeType", "2"},
                           {Kind::Call, "startNewGame"}}),
            "");
  const double startedAt = ctx.engine().clock().timePrecise();
  mainScript& g = ctx.game();
  // The full 240 seconds are on display, as 4:00, before play is live; the clock does not run
  // during the announcement.
  EXPECT_EQ(g.ttCurrentTime, 240);
  EXPECT_EQ(g.guiRightSideText->text(), "4:00");
  EXPECT_EQ(g.guiRightSideTitleText->text(), "TIME");
  EXPECT_EQ(g.guiScoreMultiplierText->text(), "x1");
  EXPECT_EQ(g.guiScoreDisplayText->text(), "0");
  for (engine::Image* slot : g.ttBallsDisplayImgs) {
    EXPECT_TRUE(slot->gameObject().activeSelf());
    EXPECT_EQ(slot->sprite, g.guiBallsTex[3]);
  }
  // 1.9 seconds shows nothing and 0.2 more shows the banner, which pins the announcement to about
  // two seconds after the start.
  ctx.simulate(1.9f);
  EXPECT_EQ(mainScript::curScreen, "InGame");
  EXPECT_TRUE(ctx.events("notification").empty());
  ctx.simulate(0.2f);
  const auto notes = ctx.events("notification");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(testing_support::parseJson(notes[0]).value("text", ""), "Time Trial Start");
  // The fallback of -1 cannot equal 5, so a missing "seconds" field fails here.
  EXPECT_EQ(testing_support::parseJson(notes[0]).value("seconds", -1.0), 5.0);
  EXPECT_FALSE(g.tossDone);
  // The banner goes after its five seconds; then play is live and the clock starts.
  while (!g.tossDone && ctx.engine().clock().timePrecise() < startedAt + 10.0) ctx.frame();
  // The loop also ends at its ten-second limit, so this tells a live match from a timeout.
  ASSERT_TRUE(g.tossDone);
  // Two seconds of waiting plus five of banner: play cannot go live before seven.
  EXPECT_GT(ctx.engine().clock().timePrecise(), startedAt + 7.0);
  EXPECT_EQ(g.ttGameStartTime, int(ctx.engine().clock().time()));
  // A minute later: the clock counts from the whole second play went live in, so it
  // reads 2:58 or 2:59 depending on where in that second the banner finished.
  ctx.simulate(61.0f);
  // For example, live at 7.4 stores 7; 61 seconds later the time is 68.4, and 7 - 68.4 + 240 =
  // 178.6, cut to 178, or 2:58.
  const int remaining = int((float(g.ttGameStartTime) - ctx.engine().clock().time()) + 240.0f);
  EXPECT_GE(remaining, 178);
  EXPECT_LE(remaining, 179);
  EXPECT_EQ(g.guiRightSideText->text(), mainScript::formatInGameTime(remaining));
}

TEST(ScenarioMatch, AMatchAgainstTheComputerNamesItAndNeverDoublesTheSuffix) {
  GameTestContext ctx;
  ctx.settle();
  mainScript& g = ctx.game();
  g.setGameMode(mainScript::CLASSIC);
  g.setModeType(mainScript::SINGLE_PLAYER);
  ctx.goTo("EnterName");
  // Both names are typed before the click in the same frame, so the start already sees them.
  EXPECT_EQ(ctx.frameWith({{Kind::Text, "Canvas/EnterName/NamePlayer1", "Uma"},
                           {Kind::Text, "Canvas/EnterName/NamePlayer2", "Bot"},
                           {Kind::Click, "Canvas/EnterName/StartBtn"}}),
            "");
  EXPECT_EQ(g.playerNames[1], "Bot [ CPU ]");
  // The suffix lives only in the name used for play. The stored name stays plain, which is what
  // lets it be restored later.
  EXPECT_EQ(ctx.engine().store().getString("playerNames1", ""), "Bot");
  ctx.settle();
  // A restart goes through the start again with a name that already carries the suffix, the case
  // where it could be doubled.
  g.askRestartGame();
  ctx.settle();
  g.messageBoxOnYes();
  ctx.settle();
  EXPECT_EQ(g.playerNames[1], "Bot [ CPU ]");
  ctx.simulate(2.0f);
  const auto notes = ctx.events("notification");
  // Must stop the test when empty, since back() on an empty vector is undefined.
  ASSERT_FALSE(notes.empty());
  EXPECT_NE(notes.back().find("Uma will break first."), std::string::npos) << notes.back();
  // Leaving for the main menu brings back the stored name.
  g.quitToMainMenu();
  EXPECT_EQ(g.playerNames[1], "Bot");
}

TEST(ScenarioMatch, ABlankNameStopsTheStartWithTheRightMessage) {
  struct Case {
    const char* screen;
    int modeType;
    const char* message;
  };
  for (const Case c : {Case{"EnterName", mainScript::TWO_PLAYER, "Please enter the player names."},
                       Case{"EnterNameSolo", mainScript::SOLO, "Please enter the player name."}}) {
    SCOPED_TRACE(c.screen);
    // A fresh context for each case keeps the first case's open box and modes out of the second.
    GameTestContext ctx;
    ctx.settle();
    ctx.game().setModeType(c.modeType);
    ctx.goTo(c.screen);
    // The solo screen has a single field, NamePlayer. For two players only the second field is
    // blanked, so one blank name is enough to stop the start.
    const std::string field = std::string("Canvas/") + c.screen +
                              (c.modeType == mainScript::SOLO ? "/NamePlayer" : "/NamePlayer2");
    // Three spaces rather than an empty string: a name of nothing but spaces counts as blank.
    EXPECT_EQ(ctx.frameWith({{Kind::Text, field, "   "}, {Kind::Call, "startNewGame"}}), "");
    ctx.settle();
    EXPECT_EQ(mainScript::curScreen, "MessageBox");
    EXPECT_EQ(game::messageBoxScript::msgText, c.message);
    EXPECT_EQ(game::messageBoxScript::messageType, game::OK);
    // No toss is pending, so the match cannot begin behind the message box.
    EXPECT_FALSE(ctx.engine().scheduler().isInvoking("doToss"));
    ctx.backKey();
    ctx.settle();
    EXPECT_EQ(mainScript::curScreen, c.screen);
  }
}

TEST(ScenarioMatch, TheBackKeyPausesAndResumesAfterThePauseMenuHasGone) {
  GameTestContext ctx;
  ctx.settle();
  mainScript& g = ctx.game();
  g.playerNames[0] = "Dev";
  g.startNewGame();
  ctx.simulate(2.5f);  // the announcement is showing
  engine::GameObject* banner = ctx.find("Canvas/InGame/NotificationParent/Notification");
  ASSERT_TRUE(banner->activeSelf());
  ctx.backKey();
  // The pause takes hold with the key itself; the Pause screen is only checked after settling.
  EXPECT_TRUE(g.bGamePaused);
  EXPECT_EQ(ctx.engine().clock().timeScale(), 0.0f);
  EXPECT_EQ(mainScript::pauseStatsText, "Player:  Dev\nTarget Coins:  White");
  const double pausedAt = ctx.engine().clock().timePrecise();
  ctx.settle();
  EXPECT_EQ(mainScript::curScreen, "Pause");
  ctx.simulate(10.0f);
  // With the time scale at zero the game clock must not move at all, hence exact equality over ten
  // simulated seconds.
  EXPECT_EQ(ctx.engine().clock().timePrecise(), pausedAt);
  EXPECT_FALSE(g.tossDone);  // the banner stood still
  ctx.backKey();
  // Still paused while the pause menu leaves.
  ctx.frame();
  EXPECT_TRUE(g.bGamePaused);
  ctx.settle();
  EXPECT_EQ(mainScript::curScreen, "InGame");
  EXPECT_FALSE(g.bGamePaused);
  EXPECT_EQ(ctx.engine().clock().timeScale(), 1.0f);
  // The banner came up at about two seconds and had run for about half a second when paused, so
  // roughly 4.5 of its five remain and five more seconds finish it.
  ctx.simulate(5.0f);
  EXPECT_TRUE(g.tossDone);
}

}  // namespace
}  // namespace game_test
