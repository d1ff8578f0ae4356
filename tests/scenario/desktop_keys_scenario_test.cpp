// The desktop's keys in a live match, played through input scripts as --input plays them:
// the arrows turn the aim in fine and coarse steps, Up and Down or the wheel set the SET
// POWER slider, Space strikes, and none of them acts when the player may not shoot.

#include "engine/ui/slider.h"
#include "scenario/placement_power_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace testing_support {
namespace {

using game::mainScript;

constexpr float kTolerance = 1e-4f;

class DesktopKeys : public PlacementPowerTest {
 protected:
  float sliderValue() {
    return engine_->scene().get(kSetPowerSlider).getComponent<engine::Slider>()->value();
  }
};

TEST_F(DesktopKeys, ArrowsTurnTheAimByATenthOfADegreeOrADegreeWithShift) {
  startWith(mainScript::SET_POWER);
  mainScript& g = game();
  const float before = g.inputToRotTarget.x;
  play("0 key right\n0 key right\n0 key right\n1 key shift+left\n");
  EXPECT_NEAR(g.inputToRotTarget.x - before, 0.3f - 1.0f, kTolerance);
  settle();
  // The pivot eases onto the target: the aim the guide and the launch use.
  EXPECT_NEAR(g.cueParentObjTransform->eulerAngles().y, engine::repeat(before - 0.7f, 360.0f),
              0.01f);
}

TEST_F(DesktopKeys, UpDownAndTheWheelSetThePowerOnTheSetPowerScheme) {
  startWith(mainScript::SET_POWER);
  const float start = sliderValue();
  play("0 key up\n0 key up\n1 key shift+down\n");
  EXPECT_NEAR(sliderValue(), start + 0.02f - 0.1f, kTolerance);
  EXPECT_NEAR(game().strikePowerVal, sliderValue(), kTolerance);
  EXPECT_TRUE(game().powerValDisplayObj->activeSelf());
  play("0 key up\n", [](int, engine::Input& input) { input.wheel(2.0f); });
  EXPECT_NEAR(sliderValue(), start + 0.03f, kTolerance);
  play("0 key shift+up\n0 key shift+up\n0 key shift+up\n0 key shift+up\n0 key shift+up\n");
  EXPECT_NEAR(sliderValue(), 1.0f, kTolerance);
  // The readout goes away a second after the last change.
  frames(70);
  EXPECT_FALSE(game().powerValDisplayObj->activeSelf());
}

TEST_F(DesktopKeys, SpaceStrikesWithTheSlidersPower) {
  startWith(mainScript::SET_POWER);
  const int strikes = game().strikeCount;
  play("0 key down\n1 key space\n");
  EXPECT_EQ(game().strikeCount, strikes + 1);
  ASSERT_FALSE(strikePowers().empty());
  EXPECT_NEAR(strikePowers().back(), 1.4f * sliderValue(), kTolerance);
  // A second Space while the pieces move is no shot.
  play("0 key space\n");
  EXPECT_EQ(game().strikeCount, strikes + 1);
}

TEST_F(DesktopKeys, NoKeyActsWhenThePlayerMayNotShoot) {
  struct Case {
    const char* name;
    mainScript::CONTROLS scheme;
    std::function<void(mainScript&)> arrange;
    bool aimTurns;
  };
  const Case cases[] = {
      {"the computer's turn", mainScript::SET_POWER, [](mainScript& g) { g.aiPlaying = true; },
       false},
      {"the striker held", mainScript::SET_POWER, [](mainScript& g) { g.bBallInHand = true; },
       false},
      {"the meter slid out", mainScript::SET_POWER,
       [](mainScript& g) { g.showPowerMeter(false); }, true},
      {"another scheme", mainScript::POWER_FLICK, [](mainScript&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startWith(c.scheme);
    mainScript& g = game();
    c.arrange(g);
    const float aim = g.inputToRotTarget.x;
    const float power = sliderValue();
    const int strikes = g.strikeCount;
    play("0 key up\n0 key right\n1 key space\n");
    EXPECT_EQ(g.strikeCount, strikes);
    EXPECT_NEAR(sliderValue(), power, kTolerance);
    EXPECT_NEAR(g.inputToRotTarget.x - aim, c.aimTurns ? 0.1f : 0.0f, kTolerance);
    g.aiPlaying = false;
    g.bBallInHand = false;
  }
}

}  // namespace
}  // namespace testing_support
