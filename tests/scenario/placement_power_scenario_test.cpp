// Placing the striker and shooting with each power scheme through the real input path:
// scripted touches on the board, the striker, the cue and the meter's controls, as an
// --input script plays them, on the real scene and canvas.

#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "scenario/placement_power_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {
namespace {

using game::mainScript;
using game::uiAnimatorPowerMeter;
using engine::Vector2;
using engine::Vector3;

// A slider's place comes from whole pixels: a track of about 200 pixels reads to 1/200.
constexpr float kPixelPower = 0.01f;

class PlacementPowerScenario : public PlacementPowerTest {
 protected:
  // A drag of the single scripted touch: down at `from`, then `steps` moves of `step`
  // pixels each frame, up `hold` frames after the last move. Frames count from `first`.
  static std::string drag(Vector2 from, Vector2 step, int steps, int first = 0, int hold = 2) {
    std::string script = line(first, "touch-down", from);
    Vector2 at = from;
    for (int i = 1; i <= steps; ++i) {
      at += step;
      script += line(first + i, "touch-move", at);
    }
    return script + line(first + steps + hold, "touch-up");
  }

  // A touch that goes through the given points, one a frame, and lifts `hold` frames after.
  static std::string path(const std::vector<Vector2>& points, int hold = 1) {
    std::string script = line(0, "touch-down", points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
      script += line(int(i), "touch-move", points[i]);
    }
    return script + line(int(points.size()) - 1 + hold, "touch-up");
  }

  // The points of a vertical slider from one fraction to another, `frames` steps.
  std::vector<Vector2> slide(const char* slider, float from, float to, int frames) {
    std::vector<Vector2> points;
    for (int i = 0; i <= frames; ++i) {
      points.push_back(sliderPoint(slider, from + (to - from) * float(i) / float(frames)));
    }
    return points;
  }

  [[nodiscard]] Vector2 strikerOnScreen() { return screenPointOf(game().cueBallObj->position()); }
  [[nodiscard]] bool cueInRestPose() {
    return game().cueSetPosTransform->parent() == game().cueSetPosHoldingRotatorTrans;
  }
  [[nodiscard]] bool guideShown() { return game().guideFullLineTransform->activeSelf(); }
};

TEST_F(PlacementPowerScenario, TouchingTheStrikersBaseLiftsItAndLettingGoPutsItDown) {
  startWith(mainScript::SET_POWER, game::Right, 2.0f);
  mainScript& g = game();
  ASSERT_FALSE(cueInRestPose());
  ASSERT_TRUE(guideShown());
  bool heldSeen = false;
  float highest = 0.0f;
  play(line(0, "touch-down", strikerOnScreen()) + line(40, "touch-up"),
       [&](int frame, engine::Input&) {
         if (frame < 2 || frame > 40) return;
         heldSeen = true;
         EXPECT_TRUE(g.bBallInHand) << frame;
         EXPECT_TRUE(g.ballInHandIndicatorObj->activeSelf()) << frame;
         EXPECT_TRUE(cueInRestPose()) << frame;
         EXPECT_FALSE(guideShown()) << frame;
         EXPECT_EQ(g.strikerVerticalAnimTarget, mainScript::strikerVerticalAnimTopVal);
         highest = std::max(highest, g.strikerParentTrans->localPosition().y);
       });
  EXPECT_TRUE(heldSeen);
  EXPECT_NEAR(highest, 0.8f, 0.02f);
  frames(2);
  EXPECT_FALSE(g.bBallInHand);
  EXPECT_FALSE(g.ballInHandIndicatorObj->activeSelf());
  EXPECT_FALSE(cueInRestPose());
  EXPECT_TRUE(guideShown());
  EXPECT_EQ(g.strikerVerticalAnimTarget, 0.0f);
  frames(60);
  EXPECT_NEAR(g.strikerParentTrans->localPosition().y, 0.0f, 0.01f);
  // Put down where it was picked up: a touch without a drag does not move it.
  EXPECT_NEAR(g.cueBallObj->position().x, 2.0f, 1e-4f);
}

TEST_F(PlacementPowerScenario, TouchesThatDoNotPickTheStrikerUp) {
  struct Case {
    const char* name;
    std::function<Vector2()> where;
    bool piecesMoving;
  };
  const Case cases[] = {
      {"a touch on the board",
       [this] { return screenPointOf({-5.0f, 3.6f, 0.0f}); }, false},
      {"a touch on the striker while a coin still moves",
       [this] { return strikerOnScreen(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startWith(mainScript::SET_POWER, game::Right, 2.0f);
    mainScript& g = game();
    if (c.piecesMoving) {
      place(4, -6.0f, 6.0f);
      g.ballsRigidbodyArray[4]->setVelocity({0.0f, 0.0f, -3.0f});
      mainScript::ballIsStanding = false;
    }
    const int strikes = g.strikeCount;
    play(line(0, "touch-down", c.where()) + line(3, "touch-up"), [&](int frame, auto&) {
      if (frame > 0) {
        EXPECT_FALSE(g.bBallInHand) << frame;
      }
    });
    EXPECT_FALSE(g.bBallInHand);
    EXPECT_FALSE(g.ballInHandIndicatorObj->activeSelf());
    EXPECT_EQ(g.strikeCount, strikes);
  }
}

TEST_F(PlacementPowerScenario, AFingerLiftedWhilePiecesMoveKeepsTheStrikerHeld) {
  startWith(mainScript::SET_POWER, game::Right, 1.0f);
  mainScript& g = game();
  place(4, -6.0f, 6.0f);
  play(line(0, "touch-down", strikerOnScreen()) + line(6, "touch-up"),
       [&](int frame, engine::Input&) {
         if (frame != 3) return;
         ASSERT_TRUE(g.bBallInHand);
         g.ballsRigidbodyArray[4]->setVelocity({0.0f, 0.0f, -6.0f});
         mainScript::ballIsStanding = false;
       });
  frames(1);
  EXPECT_TRUE(g.bBallInHand);
  EXPECT_TRUE(g.ballInHandIndicatorObj->activeSelf());
}

TEST_F(PlacementPowerScenario, DuringTheComputersTurnATouchLiftsButDoesNotMoveTheStriker) {
  startWith(mainScript::SET_POWER, game::Right, 1.0f);
  mainScript& g = game();
  g.aiPlaying = true;
  const Vector3 before = g.cueBallObj->position();
  play(drag(strikerOnScreen(), {12.0f, 0.0f}, 20), [&](int frame, engine::Input&) {
    if (frame < 2 || frame > 21) return;
    EXPECT_TRUE(g.bBallInHand) << frame;
    EXPECT_TRUE(cueInRestPose()) << frame;
    // Whatever the aim input says, the computer's striker stays put.
    g.inputValues = {8.0f, 0.0f};
  });
  g.inputValues = {0.0f, 0.0f};
  frames(1);
  EXPECT_EQ(g.cueBallObj->position(), before);
  EXPECT_FALSE(g.bBallInHand);
  EXPECT_FALSE(cueInRestPose());
  EXPECT_TRUE(guideShown());
}

// The drag itself needs the aim input of a swipe (touch aiming); without it there is
// nothing to drag with.
TEST_F(PlacementPowerScenario, DraggingSlidesTheStrikerAlongTheBaselineAndOverACoin) {
  startWith(mainScript::SET_POWER, game::Right, 0.0f);
  mainScript& g = game();
  // A coin at the right end of player 1's baseline: a striker stopped at 8.4 lies on it.
  place(2, 8.0f, -9.5f);
  float strongestInput = 0.0f;
  const auto watch = [&](int, engine::Input&) {
    strongestInput = std::max(strongestInput, std::fabs(g.inputValues.x));
  };
  // Two long swipes, each a new pick-up where the striker then is: the whole baseline.
  const auto dragFar = [&](float direction) {
    for (int i = 0; i < 2; ++i) play(drag(strikerOnScreen(), {30.0f * direction, 0.0f}, 12), watch);
  };
  play(drag(strikerOnScreen(), {10.0f, 0.0f}, 6), watch);
  ASSERT_GT(strongestInput, 0.0f) << "a swipe gave no aim input";
  const float afterShortDrag = g.cueBallObj->position().x;
  EXPECT_GT(afterShortDrag, 0.3f);
  EXPECT_LT(afterShortDrag, 8.4f);
  EXPECT_NEAR(g.cueBallObj->position().z, -9.5f, 1e-4f);

  // Far to the right: stopped at 8.4, on the coin there.
  dragFar(1.0f);
  frames(3);
  EXPECT_NEAR(g.cueBallObj->position().x, 8.4f, 1e-4f);
  EXPECT_NEAR(g.cueBallObj->position().z, -9.5f, 1e-4f);
  EXPECT_FALSE(g.strikerPlaceble);
  EXPECT_TRUE(g.golaErrorObj->activeSelf());
  EXPECT_GE(g.golaErrorScaleVal, 1.5f);
  EXPECT_LE(g.golaErrorScaleVal, 3.0f);
  EXPECT_FALSE(uiAnimatorPowerMeter::meterShown());
  const int strikes = g.strikeCount;
  g.setPowerOnStrikeBtn();
  EXPECT_EQ(g.strikeCount, strikes);

  // Back to the left end: clear of the coin, the meter returns.
  dragFar(-1.0f);
  frames(3);
  EXPECT_NEAR(g.cueBallObj->position().x, -8.4f, 1e-4f);
  EXPECT_TRUE(g.strikerPlaceble);
  EXPECT_FALSE(g.golaErrorObj->activeSelf());
  EXPECT_TRUE(uiAnimatorPowerMeter::meterShown());

  // Player 2's striker stays on its own baseline.
  mainScript::currentTurn = game::PLAYER_2;
  placeStriker(0.0f);
  aimAt(0.0f, 0.0f);
  settle();
  dragFar(strikerOnScreen().x > 0.5f * float(engine_->screenWidth()) ? -1.0f : 1.0f);
  EXPECT_NEAR(std::fabs(g.cueBallObj->position().x), 8.4f, 1e-4f);
  EXPECT_NEAR(g.cueBallObj->position().z, 9.5f, 1e-4f);
}

TEST_F(PlacementPowerScenario, TheStrikerOverACoinCannotBeShotFromTheMeter) {
  startWith(mainScript::SET_POWER, game::Right, 3.0f);
  mainScript& g = game();
  // Put down over a coin: the contact handlers raise the error.
  place(6, 3.3f, -9.5f);
  frames(3);
  ASSERT_FALSE(g.strikerPlaceble);
  EXPECT_TRUE(g.golaErrorObj->activeSelf());
  EXPECT_EQ(g.bottomBlinkingTextText->text(), "Don't Touch The Coins");
  settle();
  EXPECT_GE(g.golaErrorScaleVal, 1.5f);
  const int strikes = g.strikeCount;
  // The meter is out of reach: the STRIKE button's place on the screen has nothing now.
  const Vector2 button = centreOf(kStrikeBtn);
  EXPECT_TRUE(button.x > float(engine_->screenWidth()));
  play(line(0, "touch-down", {float(engine_->screenWidth()) - 40.0f, button.y}) +
       line(1, "touch-up"));
  g.setPowerOnStrikeBtn();
  EXPECT_EQ(g.strikeCount, strikes);
  // Moved clear, it can be shot again.
  placeStriker(-3.0f);
  frames(3);
  EXPECT_TRUE(g.strikerPlaceble);
  EXPECT_FALSE(g.golaErrorObj->activeSelf());
  settle();
  play(line(0, "touch-down", centreOf(kStrikeBtn)) + line(1, "touch-up"));
  EXPECT_EQ(g.strikeCount, strikes + 1);
}

TEST_F(PlacementPowerScenario, SetPowerBySlidingAndTheStrikeButton) {
  startWith(mainScript::SET_POWER);
  mainScript& g = game();
  bool seenHeld = false;
  play(path(slide(kSetPowerSlider, 0.3f, 0.8f, 10), 2), [&](int frame, engine::Input&) {
    if (frame < 2 || frame > 11) return;
    seenHeld = true;
    EXPECT_FALSE(g.camCanRotate) << frame;
    EXPECT_TRUE(g.powerValDisplayObj->activeSelf()) << frame;
  });
  EXPECT_TRUE(seenHeld);
  EXPECT_TRUE(g.camCanRotate);
  EXPECT_FALSE(g.powerValDisplayObj->activeSelf());
  EXPECT_NEAR(g.strikePowerVal, 0.8f, kPixelPower);
  EXPECT_NEAR(g.cueDistance, g.strikePowerVal, 1e-6f);
  const float set = g.strikePowerVal;
  EXPECT_EQ(g.powerValDisplayText->text(), std::to_string(int(set * 100.0f)) + "%");
  EXPECT_TRUE(strikePowers().empty());

  play(line(0, "touch-down", centreOf(kStrikeBtn)) + line(2, "touch-up"));
  ASSERT_EQ(strikePowers().size(), 1u);
  EXPECT_NEAR(strikePowers().back(), 1.4f * set, 1e-5f);
  EXPECT_GT(engine::length(g.cueBallRigidbody->velocity()), 10.0f);
}

TEST_F(PlacementPowerScenario, AFlickFiresOnTheWayBackAndIsCalledOffNearTheTop) {
  struct Case {
    const char* name;
    float backTo;  // where the finger comes back to before it lifts (below 0: past the end)
    std::optional<float> shot;
  };
  const Case cases[] = {
      {"lifted at 0.5 after 0.8: called off", 0.5f, std::nullopt},
      {"lifted at 0.3 after 0.8: shot with 0.8", 0.3f, 0.8f},
      {"back to the bottom: shot with 0.8 at once", -0.1f, 0.8f},
  };
  startWith(mainScript::POWER_FLICK);
  mainScript& g = game();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = strikePowers().size();
    std::vector<Vector2> points = slide(kFlickSlider, 0.0f, 0.8f, 6);
    const std::vector<Vector2> back = slide(kFlickSlider, 0.8f, c.backTo, 2);
    points.insert(points.end(), back.begin() + 1, back.end());
    const int releaseFrame = int(points.size()) - 1 + 3;
    bool firedBeforeRelease = false;
    play(path(points, 3), [&](int frame, engine::Input&) {
      if (frame == releaseFrame) firedBeforeRelease = strikePowers().size() > before;
    });
    frames(1);
    const std::vector<float> powers = strikePowers();
    if (c.shot) {
      ASSERT_EQ(powers.size(), before + 1);
      EXPECT_NEAR(powers.back(), *c.shot, kPixelPower);
      // Back at the bottom it fires while the finger is still down.
      EXPECT_EQ(firedBeforeRelease, c.backTo < 0.0f);
    } else {
      EXPECT_EQ(powers.size(), before);
    }
    EXPECT_EQ(g.powerFlickSliderObj->value(), 0.0f);
    EXPECT_EQ(g.strikePowerVal, 0.0f);
    EXPECT_TRUE(g.camCanRotate);
    readyForNextShot();
  }
}

class DragCueScenario : public PlacementPowerScenario {
 protected:
  void SetUp() override {
    PlacementPowerScenario::SetUp();
    startWith(mainScript::DRAG_CUE);
    // A point on the cue, four units behind the striker.
    mainScript& g = game();
    cue_ = screenPointOf(g.cueBallObj->position() - g.cueParentObjTransform->forward() * 4.0f +
                         Vector3(0.0f, 0.3f, 0.0f));
    // The full pull is 50 reference pixels.
    fullPull_ = g.screenMul * 50.0f;
    ASSERT_LT(cue_.y + fullPull_ + 4.0f, float(engine_->screenHeight())) << "no room to pull";
  }

  // Down on the cue, pulled back `peak` of the full pull in `pullFrames`, then forward to
  // `forwardTo` in `strokeFrames`, lifted `hold` frames later.
  std::string stroke(float peak, int pullFrames, float forwardTo, int strokeFrames, int hold) {
    std::vector<Vector2> points;
    for (int i = 0; i <= pullFrames; ++i) {
      points.push_back(cue_ + Vector2(0.0f, fullPull_ * peak * float(i) / float(pullFrames)));
    }
    for (int i = 1; i <= strokeFrames; ++i) {
      const float pull = peak + (forwardTo - peak) * float(i) / float(strokeFrames);
      points.push_back(cue_ + Vector2(0.0f, fullPull_ * pull));
    }
    return path(points, hold);
  }

  Vector2 cue_{0.0f};
  float fullPull_ = 0.0f;
};

TEST_F(DragCueScenario, AStrokeKeepsThePeakLessTheTimeItTakes) {
  struct Case {
    const char* name;
    float peak;
    float forwardTo;
    int strokeFrames;
    int hold;
    std::optional<int> shotFramesAfterStrokeBegan;
  };
  // The stroke begins on the first frame after the peak; pulled 6 frames, so the peak is at
  // frame 6 and the stroke begins at frame 7.
  const Case cases[] = {
      {"back to the start height in 6 frames", 0.6f, 0.0f, 6, 3, 12 - 7},
      {"a slow stroke of a second and a half halves the peak", 0.6f, 0.0f, 90, 3, 96 - 7},
      {"lifted under a third of the peak", 0.6f, 0.15f, 4, 2, 12 - 7},
      {"full pull", 1.0f, 0.0f, 3, 2, 9 - 7},
  };
  mainScript& g = game();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = strikePowers().size();
    bool sawOpen = false;
    play(stroke(c.peak, 6, c.forwardTo, c.strokeFrames, c.hold), [&](int frame, engine::Input&) {
      if (frame == 4) {
        sawOpen = true;
        EXPECT_TRUE(g.settingPowerNow);
        EXPECT_FALSE(g.controlDragDone);
        EXPECT_TRUE(g.powerValDisplayObj->activeSelf());
        EXPECT_GT(g.cueDistance, 0.0f);
      }
    });
    EXPECT_TRUE(sawOpen);
    const std::vector<float> powers = strikePowers();
    ASSERT_EQ(powers.size(), before + 1);
    const float t = std::min(1.0f, float(*c.shotFramesAfterStrokeBegan) / 60.0f);
    EXPECT_NEAR(powers.back(), c.peak / (1.0f + t), kPixelPower);
    EXPECT_TRUE(g.controlDragDone);
    EXPECT_FALSE(g.settingPowerNow);
    EXPECT_FALSE(g.powerValDisplayObj->activeSelf());
    readyForNextShot();
  }
}

TEST_F(DragCueScenario, GesturesThatShootNothing) {
  struct Case {
    const char* name;
    std::function<std::string()> script;
    int secondFingerAt;  // frame of a second finger's press, or -1
  };
  const Case cases[] = {
      {"pulled fully back and let go", [this] { return stroke(1.0f, 5, 1.0f, 0, 3); },
       -1},
      {"let go above a third of the peak",
       [this] { return stroke(0.6f, 5, 0.3f, 3, 2); }, -1},
      {"a second finger during the drag",
       [this] { return stroke(0.6f, 5, 0.0f, 6, 3); }, 6},
      {"a press beside the cue",
       [this] { return drag(screenPointOf({-8.0f, 3.6f, 4.0f}), {0.0f, 12.0f}, 8); },
       -1},
  };
  mainScript& g = game();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int strikes = g.strikeCount;
    play(c.script(), [&](int frame, engine::Input& input) {
      if (frame == c.secondFingerAt) {
        ASSERT_FALSE(g.controlDragDone);
        ASSERT_GT(g.strikePowerVal, 0.0f);
        input.touchDown(1, {200.0f, 200.0f});
      }
      if (c.secondFingerAt >= 0 && frame == c.secondFingerAt + 2) {
        // Closed at once, power gone, before the first finger has moved back.
        EXPECT_TRUE(g.controlDragDone);
        EXPECT_FALSE(g.settingPowerNow);
        EXPECT_EQ(g.strikePowerVal, 0.0f);
        EXPECT_EQ(g.cueDistance, 0.0f);
        EXPECT_FALSE(g.powerValDisplayObj->activeSelf());
        input.touchUp(1);
      }
    });
    frames(2);
    EXPECT_EQ(g.strikeCount, strikes);
    EXPECT_TRUE(mainScript::ballIsStanding);
    EXPECT_TRUE(g.controlDragDone);
    EXPECT_EQ(g.strikePowerVal, 0.0f);
    EXPECT_EQ(g.cueDistance, 0.0f);
    EXPECT_FALSE(g.powerValDisplayObj->activeSelf());
  }
}

TEST_F(DragCueScenario, AStrikerOverACoinIsNotShotWithTheCue) {
  mainScript& g = game();
  place(6, 0.4f, -9.5f);
  frames(3);
  ASSERT_FALSE(g.strikerPlaceble);
  play(stroke(0.6f, 6, 0.0f, 4, 2));
  frames(2);
  EXPECT_TRUE(strikePowers().empty());
  EXPECT_TRUE(mainScript::ballIsStanding);
  EXPECT_TRUE(g.controlDragDone);
  EXPECT_EQ(g.strikePowerVal, 0.0f);
}

TEST_F(PlacementPowerScenario, EachPlayersHandAndSchemeOnOneDevice) {
  startWith(mainScript::SET_POWER);
  mainScript& g = game();
  g.controlMode = {mainScript::SET_POWER, mainScript::POWER_FLICK};
  g.handMode = {game::Right, game::Left};
  g.switchControls();
  settle();
  const float middle = float(engine_->screenWidth()) * 0.5f;
  EXPECT_GT(centreOf(kStrikeBtn).x, middle);
  EXPECT_LT(centreOf("Canvas/InGame/LeftSideBtnsParent").x, middle);
  // Player 1 strikes from the right edge; nothing is pocketed, so the turn passes.
  play(line(0, "touch-down", centreOf(kStrikeBtn)) + line(1, "touch-up"));
  ASSERT_EQ(strikePowers().size(), 1u);
  readyForNextShot();
  ASSERT_EQ(mainScript::currentTurn, game::PLAYER_2);
  // Player 2 flicks from the left edge, the side buttons now on the right.
  EXPECT_FALSE(g.powerMeterSetPowerObj->activeSelf());
  EXPECT_LT(sliderPoint(kFlickSlider, 0.5f).x, middle);
  EXPECT_GT(centreOf("Canvas/InGame/LeftSideBtnsParent").x, middle);
  std::vector<Vector2> points = slide(kFlickSlider, 0.0f, 0.7f, 5);
  points.push_back(sliderPoint(kFlickSlider, 0.2f));
  play(path(points, 2));
  ASSERT_EQ(strikePowers().size(), 2u);
  EXPECT_NEAR(strikePowers().back(), 0.7f, kPixelPower);
}

class FourByThreeScenario : public PlacementPowerScenario {
 protected:
  FourByThreeScenario() {
    settings_.screenWidth = 1024;
    settings_.screenHeight = 768;
  }
};

TEST_F(FourByThreeScenario, TheFullSizeMeterSetsAndStrikes) {
  for (const game::HAND_MODE hand : {game::Right, game::Left}) {
    SCOPED_TRACE(int(hand));
    if (hand == game::Right) {
      startWith(mainScript::SET_POWER, hand);
    } else {
      game().handMode = {hand, hand};
      game().switchControls();
      settle();
    }
    mainScript& g = game();
    ASSERT_TRUE(g.iPadDevice);
    // Full size, as on any screen: its inner side 130 in from the edge, the outer side
    // 130 - 110 from it.
    const float scale = engine_->canvas()->scaleFactor();
    const engine::ScreenRect meter = rectOf("Canvas/InGame/PowerMeters");
    const float edge = hand == game::Right ? float(engine_->screenWidth()) - (meter.x + meter.width)
                                           : meter.x;
    EXPECT_NEAR(meter.width, 110.0f * scale, 1.0f);
    EXPECT_NEAR(edge, 20.0f * scale, 1.0f);
    const std::size_t before = strikePowers().size();
    play(path(slide(kSetPowerSlider, 0.2f, 0.6f, 6), 2));
    EXPECT_NEAR(g.strikePowerVal, 0.6f, 2.0f * kPixelPower);
    play(line(0, "touch-down", centreOf(kStrikeBtn)) + line(1, "touch-up"));
    ASSERT_EQ(strikePowers().size(), before + 1);
    EXPECT_NEAR(strikePowers().back(), 1.4f * g.strikePowerVal, 1e-5f);
    readyForNextShot();
  }
}

}  // namespace
}  // namespace testing_support
