// Screen navigation: the shared animation value, the panel swap, the pending action, the
// title slide, the element animations and the back key on every screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/game_test_context.h"
#include "game/ui/message_box_script.h"
#include "game/ui/ui_animator.h"
#include "support/json.h"

namespace game_test {
namespace {

using game::mainScript;

// Says only that nothing is pending. The string "null" stands for no destination, and btnAnimValue
// is not looked at, so this can be true while the elements are still moving in.
bool idle(const mainScript& g) {
  return g.btnAnimTarget == 0.0f && g.screenToGoAfterMenuAnim == "null" &&
         g.whatToDoAfterMenuAnim.empty();
}

TEST(GameScreenNavigation, TheFirstFrameSeesTheWholeRealTimeSinceStart) {
  GameTestContext ctx;
  // The time of the last frame starts at zero, so the first delta equals the whole elapsed time.
  // dtTimeAtLastFrame is an absolute time, not a delta, and the two agree only on this frame.
  ctx.frame(0.25f);
  EXPECT_EQ(mainScript::deltaTimeCustom, 0.25f);
  EXPECT_EQ(mainScript::dtTimeAtLastFrame, 0.25f);
  ctx.frame(0.1f);
  EXPECT_NEAR(mainScript::deltaTimeCustom, 0.1f, 1e-6f);
  // The real-time delta goes on while the game clock stands.
  ctx.engine().clock().setTimeScale(0.0f);
  ctx.frame(0.05f);
  EXPECT_NEAR(mainScript::deltaTimeCustom, 0.05f, 1e-6f);
  EXPECT_EQ(ctx.engine().clock().deltaTime(), 0.0f);
}

TEST(GameScreenNavigation, NothingMovesInTheFirstHalfSecondThenTheFirstScreenArrives) {
  GameTestContext ctx;
  ctx.frames(29);  // 0.483 s
  // Both values start at 1, which means fully away; 0 means in place.
  EXPECT_EQ(mainScript::btnAnimValue, 1.0f);
  EXPECT_EQ(mainScript::gameNamePos, 1.0f);
  // Three more frames make 32, or 0.533 s, just past the half second for which both values are
  // held.
  ctx.frames(3);
  EXPECT_LT(mainScript::btnAnimValue, 1.0f);
  EXPECT_LT(mainScript::gameNamePos, 1.0f);
  ctx.settle();
  EXPECT_EQ(mainScript::btnAnimValue, 0.0f);
  EXPECT_FALSE(mainScript::bAnimateGui);
  EXPECT_EQ(mainScript::curScreen, "MainMenu");
  // The first screen slides in without a switch, so no screen event is sent for it.
  EXPECT_TRUE(ctx.events("screen").empty());
}

// Follows one switch through both halves: the value climbs to 1, the panels change places there,
// and it falls back to 0. Callers must not expect curScreen to change at the call itself, since
// the request only stores the destination and sets the target.
TEST(GameScreenNavigation, ASwitchWhileIdleAnimatesFullyOutSwapsAndComesBackIn) {
  GameTestContext ctx;
  ctx.settle();
  mainScript& g = ctx.game();
  g.switchScreen("Settings");
  EXPECT_EQ(mainScript::btnAnimValue, 0.0f);  // not 1, so it does not jump
  EXPECT_EQ(g.btnAnimTarget, 1.0f);
  EXPECT_EQ(g.prevScreen, "MainMenu");
  EXPECT_EQ(g.screenToGoAfterMenuAnim, "Settings");

  float last = 0.0f;
  int outFrames = 0;
  // The limit of 300 frames keeps a switch that never swaps from hanging the test; the ASSERT
  // after the loop then reports it.
  while (mainScript::curScreen == "MainMenu" && outFrames < 300) {
    ctx.frame();
    ++outFrames;
    // The swap frame is left out, because the value snaps to 1 in it. So last keeps the final
    // value before the snap, which is checked below to be at least 0.95.
    if (mainScript::curScreen == "MainMenu") {
      EXPECT_GE(mainScript::btnAnimValue, last);
      EXPECT_TRUE(mainScript::bAnimateGui);
      last = mainScript::btnAnimValue;
    }
  }
  ASSERT_EQ(mainScript::curScreen, "Settings");
  // The swap frame: the value snapped to 1, the panels swapped, the in-half armed.
  EXPECT_EQ(mainScript::btnAnimValue, 1.0f);
  EXPECT_GE(last, 0.95f);
  // The flag is already off on the swap frame although the value is 1, so it cannot be read as
  // "the value is not at rest".
  EXPECT_FALSE(mainScript::bAnimateGui);
  EXPECT_EQ(g.btnAnimTarget, 0.0f);
  EXPECT_FALSE(ctx.find("Canvas/MainMenu")->activeSelf());
  EXPECT_TRUE(ctx.find("Canvas/Settings")->activeSelf());

  last = 1.0f;
  // The comparison with 0 is exact and the loop has no limit: it ends only because the in-half
  // finishes by landing on 0 itself rather than creeping towards it.
  while (mainScript::btnAnimValue != 0.0f) {
    ctx.frame();
    EXPECT_LE(mainScript::btnAnimValue, last);
    last = mainScript::btnAnimValue;
  }
  EXPECT_TRUE(idle(g));
  EXPECT_FALSE(mainScript::bAnimateGui);
  const auto screens = ctx.events("screen");
  // One switch sends one event, and it carries the destination, not the screen left behind.
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(testing_support::parseJson(screens[0]).value("screen", ""), "Settings") << screens[0];
}

TEST(GameScreenNavigation, ASwitchWhileTheValueSitsAtOneDropsItToZeroFirst) {
  GameTestContext ctx;
  ctx.settle();
  mainScript& g = ctx.game();
  // A count other than zero, so that the reset by the pending action can be seen.
  mainScript::totalBallsPocketed = 12;
  // An action without a screen change leaves the screen away.
  g.doThisAfterAnim("callbackResetStats");
  ctx.simulate(1.5f);
  EXPECT_EQ(mainScript::btnAnimValue, 1.0f);
  // With no destination there is no swap to arm the in-half, so both the value and its target stay
  // at 1. The next switch therefore starts from a screen that is already away.
  EXPECT_EQ(g.btnAnimTarget, 1.0f);
  EXPECT_EQ(mainScript::curScreen, "MainMenu");
  EXPECT_EQ(mainScript::totalBallsPocketed, 0);  // the action ran by name
  EXPECT_TRUE(g.whatToDoAfterMenuAnim.empty());

  g.switchScreen("Stats");
  // The drop happens inside the call, before a frame runs. It gives the new switch a full out-half
  // to play, where a value left at 1 would already be at its target.
  EXPECT_EQ(mainScript::btnAnimValue, 0.0f);
  EXPECT_EQ(g.btnAnimTarget, 1.0f);
  ctx.settle();
  EXPECT_EQ(mainScript::curScreen, "Stats");
}

TEST(GameScreenNavigation, SwitchingToTheScreenShownStillAnimatesAndReactivatesIt) {
  GameTestContext ctx;
  ctx.settle();
  engine::GameObject* menu = ctx.find("Canvas/MainMenu");
  // Read after settling, so the difference below counts only what this switch does to the panel.
  const std::uint32_t before = menu->poseVersion();
  ctx.goTo("MainMenu");
  EXPECT_EQ(mainScript::curScreen, "MainMenu");
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_EQ(menu->poseVersion(), before + 2);  // off, then on again
  EXPECT_EQ(ctx.events("screen").size(), 1u);
}

TEST(GameScreenNavigation, TheLastOfTwoSwitchesInOneOutHalfWins) {
  GameTestContext ctx;
  ctx.settle();
  mainScript& g = ctx.game();
  g.switchScreen("Settings");
  ctx.frames(3);
  // Makes sure that the first switch is still on its way out; had the panels been swapped already,
  // the second call would be an ordinary switch from Settings.
  ASSERT_LT(mainScript::btnAnimValue, 0.95f);
  g.switchScreen("Stats");
  EXPECT_EQ(g.prevScreen, "MainMenu");  // the screen still shown, not the first destination
  ctx.settle();
  EXPECT_EQ(mainScript::curScreen, "Stats");
  const auto screens = ctx.events("screen");
  // The second call replaced the stored destination, so Settings was never shown and sent no
  // event.
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_NE(screens[0].find("Stats"), std::string::npos);
}

TEST(GameScreenNavigation, ASwitchDuringTheInHalfTurnsBackFromWhereItStands) {
  GameTestContext ctx;
  ctx.settle();
  mainScript& g = ctx.game();
  g.switchScreen("Settings");
  while (mainScript::curScreen != "Settings") ctx.frame();
  // A few frames after the swap put the value between its two ends, and the ASSERTs below confirm
  // it. At exactly 1 the next call would take the drop to zero instead.
  ctx.frames(4);
  const float midway = mainScript::btnAnimValue;
  ASSERT_GT(midway, 0.05f);
  ASSERT_LT(midway, 0.95f);
  g.switchScreen("Stats");
  EXPECT_EQ(mainScript::btnAnimValue, midway);
  EXPECT_EQ(g.prevScreen, "Settings");
  // The value carries on a little with its velocity, then turns and leaves again; the
  // in-half never finishes.
  float lowest = midway;
  // Stops at the swap to Stats or after 30 frames, so lowest covers the turn of the value and not
  // the in-half of the next screen.
  for (int i = 0; i < 30 && mainScript::curScreen == "Settings"; ++i) {
    ctx.frame();
    lowest = std::min(lowest, mainScript::btnAnimValue);
  }
  // Allows for the overshoot: from a midway value of 0.6, for example, the lowest point must stay
  // above 0.5.
  EXPECT_GT(lowest, midway - 0.1f);
  ctx.settle();
  EXPECT_EQ(mainScript::curScreen, "Stats");
}

TEST(GameScreenNavigation, SwitchToPrevScreenTwiceGoesBackToTheSameScreen) {
  GameTestContext ctx;
  ctx.settle();
  mainScript& g = ctx.game();
  ctx.goTo("Pause");
  g.messageBoxOk("Hello", "");
  ctx.settle();
  ASSERT_EQ(mainScript::curScreen, "MessageBox");
  EXPECT_EQ(g.prevScreen, "Pause");
  g.switchToPrevScreen();
  ctx.settle();
  EXPECT_EQ(mainScript::curScreen, "Pause");
  // Going back does not record the message box as the previous screen. That is why a second call
  // leads to Pause again and does not bounce back to the box.
  EXPECT_EQ(g.prevScreen, "Pause");
  g.switchToPrevScreen();
  ctx.settle();
  EXPECT_EQ(mainScript::curScreen, "Pause");
  // Pause, MessageBox, Pause and Pause again: the switch to the screen already shown is counted as
  // well.
  EXPECT_EQ(ctx.events("screen").size(), 4u);
}

TEST(GameScreenNavigation, ANameOutsideTheTableChangesNothing) {
  GameTestContext ctx;
  ctx.settle();
  mainScript& g = ctx.game();
  g.switchScreen("Nowhere");
  EXPECT_TRUE(idle(g));
  EXPECT_EQ(g.prevScreen, "MainMenu");
  // The command path must refuse an unknown name as the direct call does. The nullopt result does
  // not tell a refusal, as the accepted gameNameOut command gives the same; the checks after the
  // wait do.
  EXPECT_EQ(ctx.engine().commands().call("switchScreen", "Bogus"), std::nullopt);
  // Long enough for a switch started by mistake to show up in the screen or the value.
  ctx.simulate(1.0f);
  EXPECT_EQ(mainScript::curScreen, "MainMenu");
  EXPECT_EQ(mainScript::btnAnimValue, 0.0f);
}

TEST(GameScreenNavigation, TheTitleSlidesOnRealTimeAndFreezesOnTheMatchScreen) {
  GameTestContext ctx;
  ctx.settle();
  mainScript& g = ctx.game();
  // The title only comes close to its target here, so it is compared with a margin, unlike
  // btnAnimValue, which lands exactly on 0.
  ASSERT_LT(mainScript::gameNamePos, 0.01f);
  EXPECT_EQ(ctx.engine().commands().call("gameNameOut", ""), std::nullopt);
  EXPECT_EQ(g.gameNameTargetPos, 1.0f);
  ctx.engine().clock().setTimeScale(0.0f);  // real time drives it
  ctx.simulate(1.0f);
  EXPECT_GT(mainScript::gameNamePos, 0.99f);
  g.gameNameIn();
  EXPECT_EQ(g.gameNameTargetPos, 0.0f);
  ctx.goTo("InGame");
  // Sampled only after the arrival, because the title may still move on the way to the match
  // screen.
  const float frozen = mainScript::gameNamePos;
  ctx.simulate(0.5f);
  EXPECT_EQ(mainScript::gameNamePos, frozen);
}

TEST(GameScreenNavigation, AnimatedElementsFollowTheSharedValue) {
  GameTestContext ctx;
  // A single frame activates the menu but stays inside the opening half second, so the shared
  // value is still 1 for the positions checked below.
  ctx.frame();
  auto rect = [&](const char* path) {
    return ctx.find(path)->getComponent<engine::RectTransform>();
  };
  engine::RectTransform* play = rect("Canvas/MainMenu/PlayBtn");
  engine::RectTransform* slider = rect("Canvas/MainMenu/Slider");
  engine::RectTransform* title = rect("Canvas/MainMenu/Title");
  engine::GameObject* grower = ctx.find("Canvas/MainMenu/Grower");
  auto* fader = ctx.find("Canvas/MainMenu/Fader")->getComponent<engine::CanvasGroup>();
  ASSERT_NE(fader, nullptr);  // given one because it fades
  // The designed positions are captured at the first activation; with the value at 1 and
  // the elements animating, they sit 10 % beyond the anchor origin.
  auto animator = [&](const char* path) {
    return ctx.find(path)->getComponent<game::uiAnimator>();
  };
  EXPECT_EQ(animator("Canvas/MainMenu/PlayBtn")->targetPosX, 300.0f);
  EXPECT_EQ(animator("Canvas/MainMenu/Slider")->targetPosY, 120.0f);
  EXPECT_EQ(animator("Canvas/MainMenu/Title")->targetPosX, -200.0f);
  // The position is target - 1.1 * value * target. At value 1 that leaves -0.1 * target: 300 gives
  // -30, 120 gives -12 and -200 gives 20. The sign turns over, so an element leaves across its
  // anchor origin whichever side it was designed on.
  EXPECT_FLOAT_EQ(play->anchoredPosition.x, -30.0f);
  EXPECT_FLOAT_EQ(slider->anchoredPosition.y, -12.0f);
  EXPECT_FLOAT_EQ(title->anchoredPosition.x, 20.0f);
  EXPECT_EQ(fader->alpha, 0.0f);
  // Only x and y shrink; z keeps its 1.
  EXPECT_EQ(grower->localScale(), engine::Vector3(0.0f, 0.0f, 1.0f));

  ctx.settle();
  EXPECT_NEAR(play->anchoredPosition.x, 300.0f, 1.0f);
  EXPECT_NEAR(slider->anchoredPosition.y, 120.0f, 0.5f);
  EXPECT_NEAR(fader->alpha, 1.0f, 0.003f);
  EXPECT_NEAR(grower->localScale().x, 1.0f, 0.003f);
  EXPECT_EQ(play->anchoredPosition.y, -100.0f);  // only x slides

  ctx.game().switchScreen("Stats");
  ctx.frames(5);
  // The same formula is checked partway, with the value read from the animation and not assumed.
  // At 0.5, for example, the button would stand at 300 - 165 = 135 and the fader at 0.5.
  const float v = mainScript::btnAnimValue;
  ASSERT_GT(v, 0.1f);
  EXPECT_NEAR(play->anchoredPosition.x, 300.0f - 1.1f * v * 300.0f, 1e-3f);
  EXPECT_NEAR(slider->anchoredPosition.y, 120.0f - 1.1f * v * 120.0f, 1e-3f);
  EXPECT_NEAR(fader->alpha, 1.0f - v, 1e-6f);
  EXPECT_NEAR(grower->localScale().y, 1.0f - v, 1e-6f);
  // The title follows gameNamePos and not btnAnimValue, so a switch of screens alone does not
  // carry it away.
  EXPECT_NEAR(title->anchoredPosition.x, -200.0f + 1.1f * mainScript::gameNamePos * 200.0f, 1e-3f);
}

// The back key, screen by screen.
struct BackCase {
  const char* from;
  // May be left empty, as may check; the loop tests both before calling them, since calling an
  // empty std::function throws.
  std::function<void(GameTestContext&)> before;  // after arriving on `from`
  const char* expected;                          // the screen once everything has settled
  std::function<void(GameTestContext&)> check;
};

TEST(GameScreenNavigation, TheBackKeyOnEveryScreen) {
  using Ctx = GameTestContext;
  // Sets the flag and the clock directly, which leaves the current screen alone. Both are set to
  // match the state that the InGame row expects after a pause.
  const auto paused = [](Ctx& c) {
    c.game().bGamePaused = true;
    c.engine().clock().setTimeScale(0.0f);
  };
  const auto solo = [](Ctx& c) { c.game().modeType = mainScript::SOLO; };
  // Sends the title away first, so that the two checks below can tell a back key that calls it in
  // (target 0) from one that leaves it alone (target still 1).
  const auto titleAway = [](Ctx& c) { c.game().gameNameTargetPos = 1.0f; };
  const auto titleIn = [](Ctx& c) { EXPECT_EQ(c.game().gameNameTargetPos, 0.0f); };
  const auto titleStays = [](Ctx& c) { EXPECT_EQ(c.game().gameNameTargetPos, 1.0f); };
  // Rows that share a screen differ only in the state set before the key. Settings, for example,
  // leads to Pause when paused, to EnterName when it was opened from there, and otherwise to
  // MainMenu. A row that expects its own screen says that the key does nothing.
  const std::vector<BackCase> cases = {
      {"MainMenu",
       {},
       "MessageBox",
       [](Ctx&) {
         EXPECT_EQ(game::messageBoxScript::msgText, "ARE YOU SURE YOU WANT TO CLOSE THE GAME?");
         EXPECT_EQ(game::messageBoxScript::msgConfirmCallback2, "callbackCloseGame");
         EXPECT_EQ(game::messageBoxScript::messageType, game::CANCEL_YES);
       }},
      {"ModeTypeSelect", titleAway, "MainMenu", titleStays},
      {"EnterName", titleAway, "ModeTypeSelect", titleIn},
      {"EnterNameSolo", titleAway, "MainMenu", titleIn},
      {"SelectChallenge", titleAway, "MainMenu", titleIn},
      {"SelectAvatar", solo, "EnterNameSolo", {}},
      {"SelectAvatar", {}, "EnterName", {}},
      {"SelectStriker", paused, "Pause", {}},
      {"SelectStriker", solo, "EnterNameSolo", {}},
      {"SelectCue", {}, "EnterName", {}},
      {"About", titleAway, "MainMenu", titleStays},
      {"Settings", paused, "Pause", {}},
      {"Settings", [](Ctx& c) { c.game().cameFromEnterNameToSettings = true; }, "EnterName",
       [](Ctx& c) { EXPECT_FALSE(c.game().cameFromEnterNameToSettings); }},
      {"Settings", titleAway, "MainMenu",
       [](Ctx& c) {
         EXPECT_EQ(c.game().gameNameTargetPos, 0.0f);
         EXPECT_FALSE(c.find("cameraRenderTextureUI")->activeSelf());
         EXPECT_TRUE(c.engine().store().hasKey("guideType"));  // the settings were saved
       }},
      {"SelectControl", {}, "SelectControl", {}},
      {"Stats", titleAway, "MainMenu", titleIn},
      {"InGame",
       {},
       "Pause",
       [](Ctx& c) {
         EXPECT_TRUE(c.game().bGamePaused);
         EXPECT_EQ(c.engine().clock().timeScale(), 0.0f);
       }},
      {"Pause", [](Ctx& c) { c.game().pauseUnpauseGame(); }, "InGame",
       [](Ctx& c) {
         EXPECT_FALSE(c.game().bGamePaused);
         EXPECT_EQ(c.engine().clock().timeScale(), 1.0f);
       }},
      {"GameOver", titleAway, "MainMenu", titleIn},
      {"GameOverSolo", titleAway, "MainMenu", titleIn},
      {"Help", paused, "Pause", {}},
      {"Rules", paused, "Pause", {}},
      {"Rules", titleAway, "MainMenu", titleIn},
  };
  for (const BackCase& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.expected);
    // A new context for each row keeps the pause, solo and title changes of one case out of the
    // next.
    GameTestContext ctx;
    ctx.settle();
    // The menu is already shown after settling, and going to it again would run a whole extra
    // switch.
    if (std::string_view(c.from) != "MainMenu") ctx.goTo(c.from);
    ASSERT_EQ(mainScript::curScreen, c.from);
    // Put the camera object on and remove the saved key beforehand; otherwise the Settings row
    // could pass without the back key having switched the one off and written the other.
    ctx.find("cameraRenderTextureUI")->setActive(true);
    ctx.engine().store().deleteKey("guideType");
    if (c.before) c.before(ctx);
    ctx.backKey();
    // The final screen cannot tell "nothing happened" from a switch to the same screen, which
    // animates too. So the pending state is checked straight after the key, before settling would
    // clear it.
    if (std::string_view(c.from) == c.expected) {
      EXPECT_TRUE(idle(ctx.game()));  // nothing started
    }
    ctx.settle();
    EXPECT_EQ(mainScript::curScreen, c.expected);
    if (c.check) c.check(ctx);
  }
}

TEST(GameScreenNavigation, TheBackKeyIsIgnoredWhileANameFieldHasTheFocus) {
  GameTestContext ctx;
  ctx.settle();
  ctx.goTo("EnterName");
  EXPECT_EQ(ctx.frameWith({{engine::UiAction::Kind::Click, "Canvas/EnterName/NamePlayer2"}}), "");
  // Without the focus the key would lead to ModeTypeSelect, as in the table above, so the focus
  // has to be certain before the key is pressed.
  ASSERT_NE(ctx.engine().eventSystem()->focusedObject(), nullptr);
  ctx.backKey();
  ctx.simulate(1.0f);
  EXPECT_EQ(mainScript::curScreen, "EnterName");
}

TEST(GameScreenNavigation, HelpClosesOnATapAndAnnouncesTheBreakWhenPlayIsNotLive) {
  GameTestContext ctx;
  ctx.settle();
  ctx.goTo("Help");
  ctx.tap();
  // Checked before settling, while the call is still waiting in the scheduler; the announcement
  // itself is looked for after the extra second below.
  EXPECT_TRUE(ctx.engine().scheduler().isInvoking("doToss"));
  ctx.settle();
  EXPECT_EQ(mainScript::curScreen, "InGame");
  ctx.simulate(1.0f);
  const auto notes = ctx.events("notification");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find(ctx.game().playerNames[0] + " will break first."), std::string::npos)
      << notes[0];
}

TEST(GameScreenNavigation, WhilePausedTheMenusTheHelpTapAndTheStrikerPreviewStillRun) {
  GameTestContext ctx;
  ctx.settle();
  mainScript& g = ctx.game();
  // The pause is set by hand, so no switch to the Pause screen comes in between. With the time
  // scale at 0, whatever still moves below has to run on real time.
  g.bGamePaused = true;
  ctx.engine().clock().setTimeScale(0.0f);
  ctx.goTo("SelectStriker");
  ASSERT_EQ(mainScript::curScreen, "SelectStriker");
  engine::GameObject* preview = g.selectStrikerMeshTrans[g.selectedStriker];
  ASSERT_NE(preview, nullptr);
  const engine::Quaternion before = preview->rotation();
  ctx.frame(0.1f);
  // 100 degrees a second of real time about its own forward axis: 10 degrees here.
  const float turned = engine::radToDeg(glm::angle(glm::inverse(before) * preview->rotation()));
  EXPECT_NEAR(turned, 10.0f, 0.01f);
  ctx.goTo("Help");
  ctx.tap();
  ctx.settle();
  // The same tap on Help leads to InGame when the game is not paused; here it goes back to Pause,
  // so reading the help does not resume the match.
  EXPECT_EQ(mainScript::curScreen, "Pause");
}

}  // namespace
}  // namespace game_test
