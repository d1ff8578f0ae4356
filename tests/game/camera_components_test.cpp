// The two small stand-alone components: the spinning, pulsing decoration and the image
// that follows the pointer in place of the system pointer.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_builders.h"
#include "game/real_game_test.h"
#include "game/shot/follow_mouse.h"
#include "game/shot/rotate_object.h"
#include "support/frame_delta.h"

namespace {

using engine::Vector2;
using engine::Vector3;

using testing_support::kFrame;

// A rate of 5 about z gives 7 * 5 = 35 degrees a second, so 105 after three seconds. The size is
// checked in the same loop, after each step, against a formula driven by real time since startup
// rather than by the spin.
TEST(RotateObject, TurnsSevenTimesItsDirectionPerSecondAndPulsesOverTwoPointFourSeconds) {
  engine::Engine engine(engine::EngineSettings{});
  engine::GameObject& star = engine.scene().createObject("star");
  // The odd z scale of 3 shows that the pulse writes x and y and leaves z as it was set.
  star.setLocalScale({1.0f, 1.0f, 3.0f});
  star.addComponent<game::rotateObject>().rotationDir = {0.0f, 0.0f, 5.0f};
  float smallest = 10.0f;
  float largest = 0.0f;
  // Three seconds: 105 degrees about z, and more than one whole pulse.
  for (int i = 0; i < 180; ++i) {
    engine.step(kFrame);
    const Vector3 s = star.localScale();
    EXPECT_FLOAT_EQ(s.x, s.y);
    EXPECT_FLOAT_EQ(s.z, 3.0f);
    // The ping-pong runs 0 to 0.4 and back while its argument grows by 0.8, which takes 2.4 s at a
    // third of real time. At 0.6 s the scale is 0.8 + 0.2 = 1.0, at 1.2 s it peaks at 1.2, and at
    // 2.4 s it is back at 0.8.
    const float expected =
        0.8f + engine::pingPong(engine.clock().realTimeSinceStartup() / 3.0f, 0.4f);
    EXPECT_NEAR(s.x, expected, 1e-5f);
    smallest = std::min(smallest, s.x);
    largest = std::max(largest, s.x);
  }
  EXPECT_NEAR(star.localEulerAngles().z, 105.0f, 0.01f);
  EXPECT_NEAR(star.localEulerAngles().x, 0.0f, 0.01f);
  // A frame moves the scale by about 0.0056, so samples can miss the exact turning points; the
  // 0.01 margin allows for that. The two checks after these bound the overshoot.
  EXPECT_LT(smallest, 0.81f);
  EXPECT_GT(largest, 1.19f);
  EXPECT_GE(smallest, 0.8f - 1e-5f);
  EXPECT_LE(largest, 1.2f + 1e-5f);

  // Its spin stops with the game clock.
  engine.clock().setTimeScale(0.0f);
  const float z = star.localEulerAngles().z;
  for (int i = 0; i < 30; ++i) engine.step(kFrame);
  EXPECT_FLOAT_EQ(star.localEulerAngles().z, z);
}

// Builds a new engine, canvas and off-centre panel for each test. Tests hang a marker under the
// panel, run frames through frame() and compare pivotOf() with the pointer, both in window pixels.
class FollowMouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineSettings settings;
    settings.screenWidth = 1920;  // twice the reference 960 x 540: 2 pixels a canvas unit
    settings.screenHeight = 1080;
    engine_ = std::make_unique<engine::Engine>(settings);
    engine::Canvas& canvas = engine::ui::makeCanvas(engine_->scene(), {960.0f, 540.0f});
    engine_->setCanvas(canvas);
    // A panel off the centre, so the marker's parent frame is not the window's.
    panel_ = &engine::ui::makeRect(canvas.gameObject(), "Panel",
                                   engine::ui::Anchors::pinned(engine::ui::point::topRight,
                                                               {400.0f, 300.0f}, {-20.0f, -10.0f}))
                  .gameObject();
  }
  // The hover is fed between beginFrame and runFrame so that the frame being run already sees it;
  // the tests check the result straight after one call.
  void frame(Vector2 pointer) {
    engine_->beginFrame(kFrame);
    engine_->input().pointerHover(pointer);
    (void)engine_->runFrame();
  }
  // Where a rect's pivot is drawn, in window pixels, origin bottom-left.
  Vector2 pivotOf(engine::GameObject& object) {
    const auto* rect = object.getComponent<engine::RectTransform>();
    const engine::ScreenRect r = rect->screenRect();
    // The screen rect counts y downwards from the top, while the pivot counts upwards from the
    // rect's bottom, hence the two flips. With y 100, height 80 and pivot 0.5 the pivot is 140
    // below the top, so 940 above the bottom of a 1080 window.
    return {r.x + r.width * rect->pivot.x,
            float(engine_->screenHeight()) - (r.y + r.height * (1.0f - rect->pivot.y))};
  }

  std::unique_ptr<engine::Engine> engine_;
  // Not owned: it points into the scene of engine_, and SetUp sets it.
  engine::GameObject* panel_ = nullptr;
};

TEST_F(FollowMouseTest, TheImageSitsOnThePointerWhateverItsAnchors) {
  struct Case {
    const char* what;
    engine::ui::Anchors anchors;
  };
  const Case cases[] = {
      {"centred", engine::ui::Anchors::pinned(engine::ui::point::centre, {40.0f, 40.0f})},
      {"in a corner",
       engine::ui::Anchors::pinned(engine::ui::point::bottomLeft, {40.0f, 40.0f}, {15.0f, 25.0f})},
      {"stretched", engine::ui::Anchors::fill(150.0f, 100.0f, 150.0f, 100.0f)},
  };
  int k = 0;
  for (const Case& c : cases) {
    engine::GameObject& marker = engine::ui::makePanel(*panel_, "Marker" + std::to_string(k++),
                                                       c.anchors, engine::Color::white())
                                     .gameObject();
    marker.addComponent<game::FollowMouse>();
    // The last point is the window's bottom-left corner, far from the panel at the top right, so
    // the marker has to leave its parent's area to reach it.
    for (const Vector2 pointer : {Vector2(300, 200), Vector2(1700, 900), Vector2(0, 0)}) {
      frame(pointer);
      const Vector2 at = pivotOf(marker);
      EXPECT_NEAR(at.x, pointer.x, 0.01f) << c.what;
      EXPECT_NEAR(at.y, pointer.y, 0.01f) << c.what;
    }
    // Earlier markers stay under the panel, so each is switched off before the next case adds its
    // own follower.
    marker.setActive(false);
  }
}

// Covers three ways for the following to stop or not to have begun: no component yet, the
// component disabled, and a parent made inactive. A frame is run after each change, before the
// state is read.
TEST_F(FollowMouseTest, TheSystemPointerIsHiddenOnlyWhileTheImageFollows) {
  frame({10, 10});
  EXPECT_FALSE(engine_->application().systemPointerHidden());
  engine::GameObject& marker =
      engine::ui::makePanel(*panel_, "Marker",
                            engine::ui::Anchors::pinned(engine::ui::point::centre, {40.0f, 40.0f}),
                            engine::Color::white())
          .gameObject();
  auto& follow = marker.addComponent<game::FollowMouse>();
  frame({10, 10});
  EXPECT_TRUE(engine_->application().systemPointerHidden());
  follow.setEnabled(false);
  frame({10, 10});
  EXPECT_FALSE(engine_->application().systemPointerHidden());
  follow.setEnabled(true);
  frame({10, 10});
  EXPECT_TRUE(engine_->application().systemPointerHidden());
  // The marker's own component stays enabled here; it is the inactive parent that has to bring the
  // system pointer back.
  panel_->setActive(false);
  frame({10, 10});
  EXPECT_FALSE(engine_->application().systemPointerHidden());
}

using ShippedDecorations = testing_support::RealGameTest;

TEST_F(ShippedDecorations, TheResultStarsSpinAndTheHelpScreenShowsThePointer) {
  engine::GameObject& stars =
      engine_->scene().get("Canvas/GameOverSolo/Bg/Group/ScoreText/ParticleStar");
  // Without this an empty group would pass, since the loop below would check nothing.
  ASSERT_FALSE(stars.children().empty());
  for (engine::GameObject* star : stars.children()) {
    auto* spin = star->getComponent<game::rotateObject>();
    ASSERT_NE(spin, nullptr) << star->name();
    // With a zero direction a star would still pulse but never turn.
    EXPECT_GT(engine::length(spin->rotationDir), 0.0f) << star->name();
  }
  engine::GameObject& marker = engine_->scene().get("Canvas/Help/PointerMarker");
  EXPECT_NE(marker.getComponent<game::FollowMouse>(), nullptr);
  // It must not take the tap that closes the screen.
  EXPECT_FALSE(marker.getComponent<engine::Image>()->raycastTarget);
  // Only while the help screen is shown, and a finger is on it, is the system pointer
  // hidden and the ring drawn; the ring goes with the finger that opened the screen.
  const auto* ring = marker.getComponent<engine::Image>();
  // Same order as a hover frame in the fixture above: input goes in after beginFrame and before
  // runFrame.
  const auto touchFrame = [this](const std::function<void(engine::Input&)>& touch) {
    engine_->beginFrame(kFrame);
    touch(engine_->input());
    (void)engine_->runFrame();
  };
  EXPECT_FALSE(engine_->application().systemPointerHidden());
  game().switchScreen("Help");
  touchFrame([](engine::Input& in) { in.touchDown(1, {300.0f, 300.0f}); });
  frames(60);
  EXPECT_TRUE(engine_->application().systemPointerHidden());
  EXPECT_TRUE(ring->enabled());
  // The touch is cancelled rather than lifted, so it does not count as the tap that closes the
  // screen; the check on curScreen confirms that Help is still showing.
  touchFrame([](engine::Input& in) { in.touchCancel(1); });
  frames(1);
  EXPECT_EQ(game::mainScript::curScreen, "Help");
  EXPECT_FALSE(ring->enabled()) << "the ring stays after the finger has gone";
  EXPECT_FALSE(engine_->application().systemPointerHidden());
  // A mouse hovering over the screen is a pointer that is there.
  touchFrame([](engine::Input& in) { in.pointerHover({200.0f, 200.0f}); });
  EXPECT_TRUE(ring->enabled());
  EXPECT_TRUE(engine_->application().systemPointerHidden());
  // No new input is sent after the hover, so it is leaving the screen, not losing the pointer,
  // that must show the system pointer again.
  game().backButtonFunctions();
  frames(60);
  EXPECT_FALSE(engine_->application().systemPointerHidden());
}

}  // namespace
