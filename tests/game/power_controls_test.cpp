// The power controls on the real scene and canvas: the initial power of each scheme, the
// SET POWER slider and strike button, the POWER FLICK gesture, the readout, the meter's
// slide on real time and the hand-mode layout, also on a 4:3 screen.

#include "content/ui/ui_binding.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "scenario/placement_power_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {
namespace {

using game::mainScript;
using game::uiAnimatorPowerMeter;
using engine::Vector2;

// Powers pass through float products and slider values, so they are compared with this margin.
// Values that are reset are compared exactly with 0.
constexpr float kPowerTolerance = 1e-4f;

class PowerControls : public PlacementPowerTest {
 protected:
  engine::Slider& setPowerSlider() {
    return *engine_->scene().get(kSetPowerSlider).getComponent<engine::Slider>();
  }
  std::string readout() { return game().powerValDisplayText->text(); }
  bool readoutShown() { return game().powerValDisplayObj->activeSelf(); }
  engine::GameObject& object(const std::string& path) { return engine_->scene().get(path); }
};

TEST_F(PowerControls, EachSchemeStartsFromItsOwnPower) {
  // For one scheme and number of strikes already made: the power expected after switchControls,
  // and which of the two meter groups is active.
  struct Case {
    mainScript::CONTROLS scheme;
    int strikeCount;
    float power;
    bool setPowerGroup;
    bool flickGroup;
  };
  // SET_POWER starts at 0.95 before the first strike and at 0.55 after three. The other two
  // schemes start at 0, and DRAG_CUE shows neither group.
  const Case cases[] = {
      {mainScript::SET_POWER, 0, 0.95f, true, false},
      {mainScript::SET_POWER, 3, 0.55f, true, false},
      {mainScript::POWER_FLICK, 0, 0.0f, false, true},
      {mainScript::DRAG_CUE, 5, 0.0f, false, false},
  };
  startWith(mainScript::SET_POWER);
  mainScript& g = game();
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.scheme) * 100 + c.strikeCount);
    // 0.3 is no case's expected power, so a switch that left the old value in place would fail.
    g.strikePowerVal = 0.3f;
    g.strikeCount = c.strikeCount;
    g.controlMode[mainScript::currentTurn] = c.scheme;
    g.switchControls();
    EXPECT_NEAR(g.strikePowerVal, c.power, kPowerTolerance);
    EXPECT_NEAR(g.cueDistance, c.power, kPowerTolerance);
    EXPECT_EQ(g.powerMeterSetPowerObj->activeSelf(), c.setPowerGroup);
    EXPECT_EQ(g.powerMeterPowerFlickObj->activeSelf(), c.flickGroup);
    if (c.scheme == mainScript::SET_POWER) {
      // Through the slider's own binding: the readout and the fill follow it.
      EXPECT_NEAR(setPowerSlider().value(), c.power, kPowerTolerance);
      EXPECT_NEAR(g.setPowerFillImgComp->fillAmount, c.power, kPowerTolerance);
      // Adding 0.5 gives the nearest whole percent even if the float product lands just under it:
      // 0.95 becomes 95.5, cut to 95.
      EXPECT_EQ(readout(), std::to_string(int(c.power * 100.0f + 0.5f)) + "%");
    }
  }
}

// Each press and release the canvas binds reaches an operation the game has registered.
TEST_F(PowerControls, TheSlidersPressesAndReleasesReachTheGame) {
  // An empty name means the slider binds no operation for that event. Only the flick slider has
  // one for a lost press.
  struct Case {
    const char* slider;
    const char* down;
    const char* up;
    const char* lost;
  };
  const Case cases[] = {
      {kSetPowerSlider, "setPowerOnPointerDown", "setPowerOnPointerUp", ""},
      {kFlickSlider, "powerFlickOnPointerDown", "powerFlickOnPointerUp", "powerFlickOnPointerLost"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slider);
    const auto* bound = object(c.slider).getComponent<content::ui::BoundPointerOperations>();
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->down, c.down);
    EXPECT_EQ(bound->up, c.up);
    EXPECT_EQ(bound->lost, c.lost);
    for (const std::string* name : {&bound->down, &bound->up, &bound->lost}) {
      if (name->empty()) continue;
      // Pointer operations are called without an argument, so each must be registered with kind
      // None. The slider setters checked below take the slider's float value.
      EXPECT_EQ(engine_->commands().argKind(*name), engine::ArgKind::None) << *name;
    }
  }
  for (const char* name : {"setStrikePowerVal_SetPower", "setStrikePowerVal_PowerFlick"}) {
    EXPECT_EQ(engine_->commands().argKind(name), engine::ArgKind::Float) << name;
  }
  EXPECT_EQ(engine_->commands().argKind("setPowerOnStrikeBtn"), engine::ArgKind::None);
  EXPECT_EQ(engine_->commands().argKind("showPowerValDisplay"), engine::ArgKind::Int);
}

// A touch the system takes away mid-flick ends the gesture through its own operation.
TEST_F(PowerControls, ALostTouchOnTheFlickSliderShootsNothing) {
  startWith(mainScript::POWER_FLICK);
  mainScript& g = game();
  engine::Input& input = engine_->input();
  const Vector2 bottom = sliderPoint(kFlickSlider, 0.0f);
  const float height = float(engine_->screenHeight());
  // The touch is fed in between beginFrame and runFrame, so the frame being run is the one that
  // handles it.
  const auto frameWith = [&](const std::function<void()>& touch) {
    engine_->beginFrame(kFrame);
    touch();
    (void)engine_->runFrame();
  };
  frameWith([&] { input.touchDown(0, engine::fromTopLeft(bottom, height)); });
  // The last point, 0.2, is below half of the 0.8 peak, where an ordinary release would shoot.
  // That no strike follows is therefore due to the cancelled touch alone.
  for (const float f : {0.3f, 0.6f, 0.8f, 0.2f}) {
    frameWith([&] { input.touchMove(0, engine::fromTopLeft(sliderPoint(kFlickSlider, f), height)); });
  }
  // The stored power keeps the peak of about 0.8 although the slider has already come back to 0.2.
  EXPECT_GT(g.strikePowerVal, 0.7f);
  EXPECT_FALSE(g.camCanRotate);
  frameWith([&] { input.touchCancel(0); });
  // Two more frames give a delayed strike the chance to show up before the list is checked.
  frames(2);
  EXPECT_TRUE(strikePowers().empty());
  EXPECT_EQ(g.strikePowerVal, 0.0f);
  EXPECT_TRUE(g.camCanRotate);
  EXPECT_EQ(g.powerFlickSliderObj->value(), 0.0f);
}

TEST_F(PowerControls, TheReadoutTruncatesThePercentage) {
  struct Case {
    float power;
    const char* text;
  };
  // The fraction is cut off, not rounded: 0.999 reads 99% and 0.019 reads 1%. The float 0.7 is
  // stored slightly below 0.7, yet it must still read 70%.
  const Case cases[] = {{0.999f, "99%"}, {0.55f, "55%"}, {1.0f, "100%"},
                        {0.0f, "0%"},    {0.019f, "1%"}, {0.7f, "70%"}};
  startWith(mainScript::SET_POWER);
  for (const Case& c : cases) {
    game().setStrikePowerVal_SetPower(c.power);
    EXPECT_EQ(readout(), c.text) << c.power;
  }
}

TEST_F(PowerControls, SetPowerStrikesWithOnePointFourTimesTheSlider) {
  const float values[] = {1.0f, 0.5f, 0.25f};
  startWith(mainScript::SET_POWER);
  mainScript& g = game();
  engine::EventSystem& events = *engine_->eventSystem();
  for (const float value : values) {
    SCOPED_TRACE(value);
    const int strikes = g.strikeCount;
    // Setting the slider through the event system runs its canvas binding, so the power, cue
    // distance and fill are checked as results of the slider alone.
    ASSERT_TRUE(events.setSlider(object(kSetPowerSlider), value));
    EXPECT_NEAR(g.strikePowerVal, value, kPowerTolerance);
    EXPECT_NEAR(g.cueDistance, value, kPowerTolerance);
    EXPECT_NEAR(g.setPowerFillImgComp->fillAmount, value, kPowerTolerance);
    ASSERT_TRUE(events.click(object(kStrikeBtn)));
    EXPECT_EQ(g.strikeCount, strikes + 1);
    ASSERT_FALSE(strikePowers().empty());
    // The factor applies only to the strike, not to the stored power: a slider at 0.5 strikes with
    // 0.7, and a full slider with 1.4.
    EXPECT_NEAR(strikePowers().back(), 1.4f * value, kPowerTolerance);
    // The meter slides away with the launch; a second press during its slide is no shot.
    EXPECT_FALSE(uiAnimatorPowerMeter::meterShown());
    // The second press comes two frames into the slide, and the unchanged count shows that it was
    // refused.
    frames(2);
    (void)events.click(object(kStrikeBtn));
    EXPECT_EQ(g.strikeCount, strikes + 1);
    // The strike has sent the meter away, and the button does nothing while it is out, so the next
    // value needs the table made ready first.
    readyForNextShot();
  }
}

TEST_F(PowerControls, TheStrikeButtonWaitsForTheMeterAndTheRest) {
  startWith(mainScript::SET_POWER);
  mainScript& g = game();
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::function<void()> undo;
  };
  // Each case breaks exactly one condition for striking and then restores it, so a refusal can be
  // traced to that condition.
  const Case cases[] = {
      {"the meter slid out",
       [&g] { g.showPowerMeter(false); }, [&g] { g.showPowerMeter(true); }},
      {"pieces still moving",
       [] { mainScript::ballIsStanding = false; }, [] { mainScript::ballIsStanding = true; }},
      {"the striker held", [&g] { g.bBallInHand = true; }, [&g] { g.bBallInHand = false; }},
      {"the computer's turn", [&g] { g.aiPlaying = true; }, [&g] { g.aiPlaying = false; }},
  };
  const int strikes = g.strikeCount;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    // The handler is called directly, without a click through the canvas, so the refusal has to
    // come from the game's own checks.
    g.setPowerOnStrikeBtn();
    EXPECT_EQ(g.strikeCount, strikes);
    c.undo();
  }
  // And with everything in place it strikes.
  g.setPowerOnStrikeBtn();
  // This strike shows that the refusals above came from the arranged conditions and that each undo
  // really restored its state.
  EXPECT_EQ(g.strikeCount, strikes + 1);
}

TEST_F(PowerControls, SetPowerHoldsTheAimAndShowsTheReadoutWhilePressed) {
  startWith(mainScript::SET_POWER);
  mainScript& g = game();
  // Pressing the slider blocks camera rotation, so dragging it cannot turn the aim. The release
  // must give rotation back and hide the readout.
  g.setPowerOnPointerDown();
  EXPECT_FALSE(g.camCanRotate);
  EXPECT_TRUE(readoutShown());
  g.setPowerOnPointerUp();
  EXPECT_TRUE(g.camCanRotate);
  EXPECT_FALSE(readoutShown());
}

// A flick shoots with the highest value reached, without the 1.4 factor of SET POWER. It fires on
// a release below half the peak, or as soon as the slider is back at 0. A release higher up calls
// it off.
TEST_F(PowerControls, AFlickFiresWithItsPeakOnTheWayBack) {
  struct Case {
    const char* name;
    std::vector<float> values;  // the slider's values during the gesture, in order
    bool lost;                  // the press ends without a release
    std::optional<float> shot;  // the shot's power, if any
  };
  // With a peak of 0.8 the limit is 0.4: releasing at 0.5 is called off, while 0.39 and 0.3 shoot.
  // With a peak of 0.6 the limit is 0.3, so 0.29 still shoots. A lost press never shoots, even at
  // 0.3 after 0.8.
  const Case cases[] = {
      {"released at 0.5 after 0.8 is called off", {0.2f, 0.8f, 0.5f}, false, std::nullopt},
      {"released at 0.3 after 0.8 shoots with 0.8", {0.8f, 0.3f}, false, 0.8f},
      {"back to exactly 0 shoots at once", {0.4f, 0.8f, 0.0f}, false, 0.8f},
      {"the peak is the highest value", {0.5f, 0.8f, 0.6f, 0.39f}, false, 0.8f},
      {"released just below half the peak", {0.6f, 0.29f}, false, 0.6f},
      {"never above 0", {}, false, std::nullopt},
      {"a press lost on the way back", {0.8f, 0.3f}, true, std::nullopt},
  };
  startWith(mainScript::POWER_FLICK);
  mainScript& g = game();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list of strikes keeps growing over the cases, so each one is judged by how many it adds.
    const std::size_t before = strikePowers().size();
    g.powerFlickOnPointerDown();
    EXPECT_FALSE(g.camCanRotate);
    for (const float v : c.values) {
      g.powerFlickSliderObj->setValue(v);
      // The cue shows the slider's place, not the peak.
      if (v > 0.0f) {
        EXPECT_NEAR(g.cueDistance, v, kPowerTolerance);
      }
    }
    if (c.lost) {
      g.powerFlickOnPointerLost();
    } else {
      // In the case that returns to 0, the shot has already gone before this release. The exact
      // count below makes sure that the release adds no second one.
      g.powerFlickOnPointerUp();
    }
    const std::vector<float> powers = strikePowers();
    if (c.shot) {
      ASSERT_EQ(powers.size(), before + 1);
      EXPECT_NEAR(powers.back(), *c.shot, kPowerTolerance);
    } else {
      EXPECT_EQ(powers.size(), before);
    }
    // Whatever the outcome, the gesture is at rest with the slider at the bottom.
    EXPECT_EQ(g.strikePowerVal, 0.0f);
    EXPECT_EQ(g.controlPowerFlickSliderVal, 0.0f);
    EXPECT_EQ(g.cueDistance, 0.0f);
    EXPECT_TRUE(g.camCanRotate);
    EXPECT_EQ(g.powerFlickSliderObj->value(), 0.0f);
    EXPECT_FALSE(readoutShown());
    readyForNextShot();
  }
}

TEST_F(PowerControls, AFlickThatComesBackTwiceShootsOnce) {
  startWith(mainScript::POWER_FLICK);
  mainScript& g = game();
  g.powerFlickOnPointerDown();
  // The first return to 0 fires with 0.7. The rise to 0.5 belongs to the same press, so neither
  // its return to 0 nor the release may fire again.
  for (const float v : {0.7f, 0.0f, 0.5f, 0.0f}) g.powerFlickSliderObj->setValue(v);
  g.powerFlickOnPointerUp();
  ASSERT_EQ(strikePowers().size(), 1u);
  EXPECT_NEAR(strikePowers().back(), 0.7f, kPowerTolerance);
}

TEST_F(PowerControls, TheMeterSlidesOnRealTimeAlsoWhenTheClockStands) {
  startWith(mainScript::SET_POWER);
  mainScript& g = game();
  engine::RectTransform& panel = *g.powerMetersParentRectTrans;
  EXPECT_NEAR(panel.anchoredPosition.x, -130.0f, 0.5f);
  // With the time scale at 0 game time stands still, so any movement of the panel must come from
  // real time.
  engine_->clock().setTimeScale(0.0f);
  g.showPowerMeter(false);
  frames(3);
  // On its way out after three frames, and all the way out (a tenth beyond the edge) later.
  EXPECT_GT(panel.anchoredPosition.x, -120.0f);
  // The whole way is 143 units, from -130 in place to 13 outside, a tenth of the 130 inset past
  // the edge. After three frames the panel must be between the two, so it slides and does not
  // jump.
  EXPECT_LT(panel.anchoredPosition.x, 13.0f);
  frames(60);
  EXPECT_NEAR(panel.anchoredPosition.x, 13.0f, 0.5f);
  // Rotation is blocked by hand first, to prove that showing the meter is what enables it again.
  g.camCanRotate = false;
  g.showPowerMeter(true);
  EXPECT_TRUE(g.camCanRotate);
  frames(60);
  EXPECT_NEAR(panel.anchoredPosition.x, -130.0f, 0.5f);
  engine_->clock().setTimeScale(1.0f);
}

// Where each part of the HUD stands, by the hand mode of the player to move.
struct Layout {
  bool meterOnRight;
  bool sideButtonsOnRight;
  bool okOnRight;
};

class HandModes : public PowerControls {
 protected:
  // A part counts as on the right when its centre lies beyond half the screen width, so this
  // checks the real placement and not just the anchor settings.
  Layout measure() {
    const float middle = float(engine_->screenWidth()) * 0.5f;
    const auto onRight = [&](const std::string& path) { return centreOf(path).x > middle; };
    return {onRight("Canvas/InGame/PowerMeters"), onRight("Canvas/InGame/LeftSideBtnsParent"),
            onRight("Canvas/InGame/OkBtn")};
  }
  // For a right-handed player the meter and the OK button stand on the right and the side buttons
  // on the left; for a left-handed player all three swap sides. `inset` is how far the shown meter
  // is moved in from its edge, given without a sign.
  void expectLayout(game::HAND_MODE hand, float inset) {
    const mainScript& g = game();
    const bool right = hand == game::Right;
    const Layout seen = measure();
    EXPECT_EQ(seen.meterOnRight, right);
    EXPECT_EQ(seen.sideButtonsOnRight, !right);
    EXPECT_EQ(seen.okOnRight, right);
    const engine::RectTransform& meter = *g.powerMetersParentRectTrans;
    EXPECT_EQ(meter.anchorMin.x, right ? 1.0f : 0.0f);
    EXPECT_EQ(meter.anchorMax.x, right ? 1.0f : 0.0f);
    // The pivot is on the side opposite the anchor, so at position 0 the meter would lie just
    // outside the screen. Moving it by -130 on the right, or 130 on the left, brings it in.
    EXPECT_EQ(meter.pivot.x, right ? 0.0f : 1.0f);
    EXPECT_EQ(uiAnimatorPowerMeter::targetPosX, right ? -inset : inset);
    // The target is set at once and compared exactly, but the panel slides towards it, so its
    // position gets a margin of half a unit.
    EXPECT_NEAR(meter.anchoredPosition.x, right ? -inset : inset, 0.5f);
    const engine::RectTransform& side = *g.leftSideBtnsParentRectTrans;
    EXPECT_EQ(side.anchorMin.x, right ? 0.0f : 1.0f);
    EXPECT_EQ(side.pivot.x, right ? 1.0f : 0.0f);
    EXPECT_EQ(side.anchoredPosition.x, right ? 100.0f : -100.0f);
    const engine::RectTransform& ok = *g.okBtnParentRectTrans;
    EXPECT_EQ(ok.anchorMax.x, right ? 1.0f : 0.0f);
    EXPECT_EQ(ok.pivot.x, right ? 1.0f : 0.0f);
    // The shown meter lies wholly on the screen, `inset` in from its edge (scaled).
    const engine::ScreenRect r = rectOf("Canvas/InGame/PowerMeters");
    EXPECT_GE(r.x, 0.0f);
    EXPECT_LE(r.x + r.width, float(engine_->screenWidth()));
  }
};

TEST_F(HandModes, EachPlayerGetsTheirOwnLayout) {
  startWith(mainScript::SET_POWER);
  mainScript& g = game();
  g.handMode = {game::Right, game::Left};
  g.controlMode = {mainScript::SET_POWER, mainScript::POWER_FLICK};
  // Player 1 comes round again at the end to show that the layout and the controls also switch
  // back.
  for (const game::TURN turn : {game::PLAYER_1, game::PLAYER_2, game::PLAYER_1}) {
    SCOPED_TRACE(int(turn));
    mainScript::currentTurn = turn;
    g.switchControls();
    // The meter's place is animated, so the slide has to finish before anything is measured.
    settle();
    expectLayout(g.handMode[turn], 130.0f);
    EXPECT_EQ(g.powerMeterSetPowerObj->activeSelf(), turn == game::PLAYER_1);
    EXPECT_EQ(g.powerMeterPowerFlickObj->activeSelf(), turn == game::PLAYER_2);
  }
}

class FourByThree : public HandModes {
 protected:
  // The fixture's constructor runs before SetUp, so the 4:3 size is already in the settings by
  // then.
  FourByThree() {
    settings_.screenWidth = 1024;
    settings_.screenHeight = 768;
  }
};

TEST_F(FourByThree, TheMeterKeepsItsSizeAndSlidesInByItsFullInset) {
  mainScript& g = game();
  EXPECT_TRUE(g.iPadDevice);
  const engine::Vector3 scale = g.powerMetersParentRectTrans->gameObject().localScale();
  // At scale 1 the meter is not shrunk on this screen, so the same inset of 130 is expected as on
  // the default one.
  EXPECT_EQ(scale.x, 1.0f);
  EXPECT_EQ(scale.y, 1.0f);
  startWith(mainScript::SET_POWER);
  for (const game::HAND_MODE hand : {game::Right, game::Left, game::Right}) {
    SCOPED_TRACE(int(hand));
    g.handMode[mainScript::currentTurn] = hand;
    g.switchControls();
    settle();
    expectLayout(hand, 130.0f);
  }
}

}  // namespace
}  // namespace testing_support
