// Random and malformed input on a working screen: nothing crashes and every control keeps
// its promises.

#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace engine {
namespace {

using ui::Anchors;

// Drives one canvas through 5000 frames of seeded random pointer, text, resize and activation
// input, checking after each frame that control values and draw commands stay in range. A frame
// picks a pointer sample, builds some text, now and then changes a control directly, then runs
// process and buildDrawList, so the assertions see what that input produced. Row buttons write the
// slider, the toggle shows the popup and the popup's button hides it, so one gesture can alter
// another control. The helper counts UTF-8 characters by skipping continuation bytes (10xxxxxx): a
// two-byte letter counts once.
std::size_t countCodePoints(const std::string& s) {
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
  return n;
}

TEST(UiRobustness, RandomInputKeepsEveryControlInRange) {
  Scene scene;
  Canvas& canvas = ui::makeCanvas(scene);
  GameObject& root = canvas.gameObject();
  EventSystem events(canvas);

  GameObject& panel =
      ui::makePanel(root, "Panel", Anchors::fill(40, 40, 40, 40), Color::black()).gameObject();
  Slider& slider =
      ui::makeSlider(panel, "Level", Anchors::pinned(ui::point::top, {500, 40}, {0, -20}), 0, 5, 2,
                     Color::black(), Color::white());
  slider.setWholeNumbers(true);
  InputField& field = ui::makeInputField(
      panel, "Name", Anchors::pinned(ui::point::left, {400, 60}, {20, 0}), "Name", 8);
  ScrollRect& scroll = ui::makeScrollView(
      panel, "List", Anchors::pinned(ui::point::right, {400, 400}, {-20, 0}), 1200, Color::black());
  for (int i = 0; i < 12; ++i) {
    // Rows 6 to 11 ask for values above the slider's maximum of 5, so clicking them exercises its
    // clamping.
    ui::makeButton(scroll.content->gameObject(), "Row" + std::to_string(i),
                   Anchors::pinned(ui::point::top, {380, 90}, {0, -100.0f * i}), "Row",
                   Color::white(), [&slider, i] { slider.setValue(float(i)); });
  }
  GameObject& popup =
      ui::makePanel(root, "Popup", Anchors::pinned(ui::point::bottom, {600, 200}), Color::white())
          .gameObject();
  ui::makeButton(popup, "Hide", Anchors::fill(20), "Hide", Color::black(),
                 [&popup] { popup.setActive(false); });
  ui::makeToggle(panel, "Mute", Anchors::pinned(ui::point::bottomLeft, {300, 50}, {20, 20}), "Mute",
                 false)
      .onValueChanged = [&popup](bool on) { popup.setActive(on); };
  // Nested tags with a bad colour value, one closing tag too many and a last tag that is never
  // finished.
  ui::makeText(panel, "Rich", Anchors::pinned(ui::point::bottomRight, {300, 50}),
               "<color=red>a<color=#zz>b</color></color></color><color=");

  // Half the frames are noise (inconsistent flags, anywhere, sometimes not a number); the
  // rest are gestures on the controls (press, drag a little or a lot, release) so that
  // fields get focused, sliders dragged and the list scrolled.
  const RectTransform* targets[] = {
      field.gameObject().getComponent<RectTransform>(),
      slider.gameObject().getComponent<RectTransform>(),
      scroll.gameObject().getComponent<RectTransform>(),
      panel.find("Mute")->getComponent<RectTransform>(),
      popup.find("Hide")->getComponent<RectTransform>(),
  };
  std::mt19937 random(2024);
  std::uniform_real_distribution<float> x(-200.0f, 1500.0f);
  std::uniform_real_distribution<float> y(-200.0f, 900.0f);
  std::uniform_real_distribution<float> jitter(-40.0f, 40.0f);
  const float oddValues[] = {std::numeric_limits<float>::quiet_NaN(), kInfinity, -kInfinity, 1e30f};
  UiDrawList list;
  std::string typed;
  int gestureFrames = 0;
  Vector2 gestureAt{0.0f};
  int focusedFrames = 0;
  int fieldEdits = 0;
  field.onValueChanged = [&fieldEdits](const std::string&) { ++fieldEdits; };
  float lowestScroll = 1.0f;
  for (int frame = 0; frame < 5000; ++frame) {
    UiPointer p;
    if (gestureFrames > 0) {
      // Counts down before the pointer is built, so a drawn 3 gives the press, two held frames and
      // then the release at zero.
      --gestureFrames;
      gestureAt += Vector2(jitter(random), jitter(random));
      p = {gestureFrames > 0, false, gestureFrames == 0, gestureAt};
    } else if (random() % 2 == 0) {
      const ScreenRect r = targets[random() % std::size(targets)]->screenRect();
      // screenRect measures y from the top and the pointer from the bottom, hence the flip: on a
      // 720-high screen, a rect at y 100 with height 60 is pressed at 590.
      gestureAt = {r.x + r.width / 2, canvas.screenSize().y - (r.y + r.height / 2)};
      // Zero is a valid draw: press and release then arrive in the same frame.
      gestureFrames = int(random() % 6);
      p = {gestureFrames > 0, true, gestureFrames == 0, gestureAt};
    } else {
      p.down = random() % 2 == 0;
      p.pressedThisFrame = random() % 4 == 0;
      p.releasedThisFrame = random() % 4 == 0;
      p.position = {x(random), y(random)};
      if (random() % 50 == 0) p.position.x = oddValues[random() % std::size(oddValues)];
    }
    typed.clear();
    // Zero to three arbitrary bytes, so control characters and broken UTF-8 sequences reach the
    // field.
    for (int i = int(random() % 4); i > 0; --i) typed.push_back(char(random() % 256));
    const UiTextInput text{typed, int(random() % 5) - 1, random() % 10 == 0};
    // Widths and heights start at -100, so zero and negative sizes are tried too.
    if (random() % 200 == 0) {
      canvas.setScreenSize(int(random() % 3000) - 100, int(random() % 2000) - 100);
    }
    // Takes the field, slider and list away even in mid-gesture; the popup hangs off the root and
    // is unaffected.
    if (random() % 300 == 0) panel.setActive(!panel.activeSelf());
    if (random() % 400 == 0) (void)events.typeText(field.gameObject(), typed);
    if (random() % 400 == 0) (void)events.setSlider(slider.gameObject(), oddValues[random() % 4]);

    events.process(p, text);
    canvas.buildDrawList(list);
    focusedFrames += events.focusedObject() != nullptr;
    lowestScroll = std::min(lowestScroll, scroll.normalizedPosition());

    // NaN fails this comparison as well, so an odd value that got stored would be caught here.
    ASSERT_GE(slider.value(), 0.0f) << "frame " << frame;
    ASSERT_LE(slider.value(), 5.0f) << "frame " << frame;
    ASSERT_EQ(slider.value(), std::round(slider.value())) << "frame " << frame;
    // The limit of 8 is in characters, not bytes: eight two-byte letters are 16 bytes and still
    // fit.
    ASSERT_LE(countCodePoints(field.text()), 8u) << "frame " << frame;
    for (char c : field.text()) ASSERT_GE(static_cast<unsigned char>(c), 0x20u);
    ASSERT_GE(scroll.normalizedPosition(), 0.0f);
    ASSERT_LE(scroll.normalizedPosition(), 1.0f);
    for (const UiDrawCommand& cmd : list.commands) {
      ASSERT_GE(cmd.firstRun, 0);
      // Each command draws a slice of the shared run list, which must end inside it.
      ASSERT_LE(std::size_t(cmd.firstRun + cmd.runCount), list.runs.size());
      ASSERT_GE(cmd.fillAmount, 0.0f);
      ASSERT_LE(cmd.fillAmount, 1.0f);
    }
  }
  // The run reached the controls it means to test.
  EXPECT_GT(focusedFrames, 20);
  EXPECT_GT(fieldEdits, 5);
  EXPECT_LT(lowestScroll, 0.9f);
  // The only field is the only thing that can hold the focus.
  if (events.focusedObject() != nullptr) {
    EXPECT_EQ(events.focusedObject(), &field.gameObject());
  }
}

}  // namespace
}  // namespace engine
