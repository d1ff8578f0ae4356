// The notification banner on game time and the bottom blinking text on real time.

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game_test_context.h"
#include "game/ui/notification_script.h"
#include "support/json.h"

namespace game_test {
namespace {

using game::mainScript;
using game::notificationScript;

// Every test starts in the InGame scene with the banner still away. A fatal failure in SetUp skips
// the test body, so the tests may use `script` without a null check of their own.
class GameNotification : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx.settle();
    ctx.goTo("InGame");
    banner = ctx.find("Canvas/InGame/NotificationParent/Notification");
    script = banner->getComponent<notificationScript>();
    ASSERT_NE(script, nullptr);
  }
  // Frames until the banner has gone (at most `limit` seconds); the game seconds it took.
  float untilGone(float limit) {
    // The limit is counted in frames at 60 a second, but the result is read from the game clock,
    // so frames run during a pause use up the limit without adding seconds. If the banner never
    // goes, the loop still ends, and the caller sees that from activeSelf or from its upper bound.
    const float start = ctx.engine().clock().time();
    for (int i = 0; i < int(limit * 60) && banner->activeSelf(); ++i) ctx.frame();
    return ctx.engine().clock().time() - start;
  }
  float y() const { return banner->getComponent<engine::RectTransform>()->anchoredPosition.y; }

  GameTestContext ctx;
  engine::GameObject* banner = nullptr;
  notificationScript* script = nullptr;
};

TEST_F(GameNotification, ItWaitsAwayUntilShown) {
  EXPECT_FALSE(banner->activeSelf());
  EXPECT_EQ(script->targetPosY, -60.0f);  // the designed place, captured at wake
  EXPECT_EQ(script->notifAnimValue, 1.0f);
  // An empty text is ignored: the banner stays inactive and no notification event is recorded.
  ctx.game().showNotification("", 3.0f);
  EXPECT_FALSE(banner->activeSelf());
  EXPECT_TRUE(ctx.events("notification").empty());
}

TEST_F(GameNotification, AnUntouchedBannerSlidesInStaysAndCompletesOnce) {
  mainScript& g = ctx.game();
  ASSERT_FALSE(g.tossDone);
  const float shownAt = ctx.engine().clock().time();
  g.showNotification("Queen needs cover.", 3.0f);
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_EQ(notificationScript::notifText, "Queen needs cover.");
  EXPECT_EQ(banner->child("Text")->getComponent<engine::Text>()->text(), "Queen needs cover.");
  EXPECT_TRUE(ctx.engine().scheduler().isInvoking("hideNotif"));
  EXPECT_EQ(y(), 0.0f);  // away: targetPosY - targetPosY

  // The animation value runs from 1 (away) to 0 (in place), so after the slide y has come from 0
  // to about -60, the designed place. Play must not start yet, as the banner is still up.
  ctx.simulate(1.5f);
  EXPECT_LT(script->notifAnimValue, 0.01f);
  EXPECT_NEAR(y(), -60.0f, 1.0f);
  EXPECT_FALSE(g.tossDone);

  // untilGone starts counting 1.5 s after the banner was shown, so that time is added back. The
  // total is the 3 s stay plus a slide out of less than a second.
  const float took = untilGone(3.0f) + 1.5f;
  EXPECT_FALSE(banner->activeSelf());
  EXPECT_GT(took, 3.0f);
  EXPECT_LT(took, 4.0f);
  // The completion started play, once.
  EXPECT_TRUE(g.tossDone);
  EXPECT_EQ(g.ttGameStartTime, int(shownAt + took));
  EXPECT_EQ(notificationScript::notifText, "");
  // Clearing the flag makes a second completion visible: if one came within the next 5 s, it would
  // set tossDone again.
  g.tossDone = false;
  ctx.simulate(5.0f);
  EXPECT_FALSE(g.tossDone);

  const auto notes = ctx.events("notification");
  ASSERT_EQ(notes.size(), 1u);
  // The fallback values differ from the expected ones, so a missing field fails the check instead
  // of passing unnoticed.
  EXPECT_EQ(testing_support::parseJson(notes[0]).value("text", ""), "Queen needs cover.");
  EXPECT_EQ(testing_support::parseJson(notes[0]).value("seconds", -1.0), 3.0)
      << notes[0];
}

TEST_F(GameNotification, ATapWhileItSlidesInDoesNothingButATapOnceInPlaceDismissesIt) {
  ctx.game().showNotification("FOUL!\nStriker Pocketed", 3.0f);
  ctx.frame();
  // The banner accepts a tap only once the value has dropped below 0.15. If one frame already took
  // it that far, the next tap would exercise the wrong case, hence the fatal check.
  ASSERT_GE(script->notifAnimValue, 0.15f);
  ctx.tap();
  // A target of 0 means the banner is still heading into place; the tap has neither turned it
  // round nor cancelled its timer.
  EXPECT_EQ(script->notifAnimTarget, 0.0f);
  EXPECT_TRUE(ctx.engine().scheduler().isInvoking("hideNotif"));
  while (script->notifAnimValue >= 0.15f) ctx.frame();
  ctx.tap();
  EXPECT_EQ(script->notifAnimTarget, 1.0f);
  // Dismissing by tap also cancels the pending timeout, so it cannot hide the banner a second
  // time.
  EXPECT_FALSE(ctx.engine().scheduler().isInvoking("hideNotif"));
  // Less than a second is far short of the 3 s timeout, so it was the tap that sent the banner
  // away. Completion still runs on this path and sets tossDone.
  EXPECT_LT(untilGone(3.0f), 1.0f);
  EXPECT_FALSE(banner->activeSelf());
  EXPECT_TRUE(ctx.game().tossDone);
}

TEST_F(GameNotification, APauseFreezesTheSlideAndTheTimeout) {
  mainScript& g = ctx.game();
  g.showNotification("Kali to Play", 3.0f);
  ctx.simulate(0.1f);
  g.pauseUnpauseGame();
  ASSERT_TRUE(g.bGamePaused);
  const float value = script->notifAnimValue;
  ctx.frame();  // the position follows the value one frame behind
  const float yPaused = y();
  const float gameTime = ctx.engine().clock().time();
  // Five seconds is longer than the whole 3 s stay, so a timeout running on real time would have
  // removed the banner here.
  ctx.simulate(5.0f);
  EXPECT_EQ(script->notifAnimValue, value);
  EXPECT_EQ(y(), yPaused);
  EXPECT_EQ(ctx.engine().clock().time(), gameTime);
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_TRUE(ctx.engine().scheduler().isInvoking("hideNotif"));

  g.pauseUnpauseGame();
  const float rest = untilGone(5.0f);
  // About 0.1 s had passed before the pause, which leaves 2.9 s of the stay, followed by a slide
  // out of less than a second.
  EXPECT_GT(rest, 2.9f);  // the 3 s count on from where they stopped
  EXPECT_LT(rest, 3.9f);
  EXPECT_TRUE(g.tossDone);
}

TEST_F(GameNotification, ANewNotificationRestartsTheBannerAndItsTimer) {
  mainScript& g = ctx.game();
  g.showNotification("First", 3.0f);
  ctx.simulate(1.0f);
  g.showNotification("Second", 2.0f);
  // The second call comes while the first banner is in place, and it puts the animation back to
  // fully away instead of only swapping the text.
  EXPECT_EQ(script->notifAnimValue, 1.0f);
  EXPECT_EQ(banner->child("Text")->getComponent<engine::Text>()->text(), "Second");
  // The time is measured from the second call: its own 2 s stay plus the slide out.
  const float took = untilGone(4.0f);
  EXPECT_GT(took, 2.0f);
  EXPECT_LT(took, 3.0f);
}

TEST_F(GameNotification, ItShowsThePictureOfThePlayerToMove) {
  mainScript& g = ctx.game();
  const auto avatar = [&](int p) { return banner->child(p == 0 ? "Avatar1" : "Avatar2"); };
  mainScript::currentTurn = game::PLAYER_2;
  g.showNotification("Adam to Play", 3.0f);
  EXPECT_FALSE(avatar(0)->activeSelf());
  EXPECT_TRUE(avatar(1)->activeSelf());
  EXPECT_EQ(avatar(1)->getComponent<engine::Image>()->sprite,
            g.avatarTexArray[mainScript::chosenAvatar[1]]);
  // Without this check, two null pointers would compare equal above and a missing picture would
  // pass.
  ASSERT_NE(g.avatarTexArray[mainScript::chosenAvatar[1]], nullptr);
  mainScript::currentTurn = game::PLAYER_1;
  g.showNotification("Kali to Play", 3.0f);
  EXPECT_TRUE(avatar(0)->activeSelf());
  EXPECT_FALSE(avatar(1)->activeSelf());
  EXPECT_EQ(avatar(0)->getComponent<engine::Image>()->sprite,
            g.avatarTexArray[mainScript::chosenAvatar[0]]);
}

TEST_F(GameNotification, TheBottomTextBlinksOnRealTimeAlsoDuringAPause) {
  mainScript& g = ctx.game();
  engine::GameObject* line = ctx.find("Canvas/InGame/BottomBlinkingText");
  g.showBottomBlinkingText("Thinking...");
  EXPECT_TRUE(line->activeSelf());
  EXPECT_EQ(line->getComponent<engine::Text>()->text(), "Thinking...");
  auto* group = line->getComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  // Each extreme starts at the opposite end of the range, so the first frame measured replaces
  // both.
  float lowest = 1.0f;
  float highest = 0.0f;
  // The pause comes before the measuring loop, so game time stands still and only the real clock
  // can move the alpha.
  g.pauseUnpauseGame();
  for (int i = 0; i < 40; ++i) {
    ctx.frame();
    const float real = ctx.engine().clock().realTimeSinceStartup();
    // The alpha swings between 0.5 and 1 and back in half a second: at 0.25 s it is 1.0, at 0.5 s
    // it is 0.5 again. The 40 frames, at 60 a second, cover more than one such swing.
    EXPECT_NEAR(group->alpha, engine::pingPong(2.0f * real, 0.5f) + 0.5f, 1e-5f);
    lowest = std::min(lowest, group->alpha);
    highest = std::max(highest, group->alpha);
  }
  EXPECT_LT(lowest, 0.6f);
  EXPECT_GT(highest, 0.9f);
  g.hideBottomBlinkingText();
  EXPECT_FALSE(line->activeSelf());
}

// The completion is called directly, without a banner, so each flag it reads can be set by hand.
TEST(GameNotificationChain, TheCompletionRunsTheWaitingStepsInOrder) {
  GameTestContext ctx;
  ctx.settle();
  mainScript& g = ctx.game();
  g.tossDone = true;
  g.scheduleAiModeBasedCallAfterNotif = true;
  g.onNotificationComplete();
  EXPECT_FALSE(g.scheduleAiModeBasedCallAfterNotif);  // the computer's turn was released
  EXPECT_EQ(g.ttGameStartTime, 0);                    // play was already live
  g.tossDone = false;
  // Moving the clock on by 2 s makes the expected start time differ from the initial 0, so the
  // check shows that the time was really written.
  ctx.simulate(2.0f);
  g.onNotificationComplete();
  EXPECT_TRUE(g.tossDone);
  EXPECT_EQ(g.ttGameStartTime, int(ctx.engine().clock().time()));
}

}  // namespace
}  // namespace game_test
