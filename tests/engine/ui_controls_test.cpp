// Sliders, toggles, input fields and scroll views driven by the pointer, the typing of a
// frame and the scripted operations.

#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

using ui::Anchors;

// For values worked out from a pointer position. Values held at an end of the range are compared
// exactly.
constexpr float kValueTolerance = 1e-4f;

// A canvas with its event system, for tests to act on as a user would. Each member is built from
// the one before it, so their order matters: the scene owns what `canvas` and `root` refer to, and
// is destroyed after the event system.
struct Ui {
  Scene scene;
  Canvas& canvas = ui::makeCanvas(scene);
  GameObject& root = canvas.gameObject();
  EventSystem events{canvas};

  // The three flags stand for held, went down in this frame and went up in this frame. Each call
  // to `process` is one frame, so a tap takes two.
  void press(Vector2 p) { events.process({true, true, false, p}); }
  void move(Vector2 p) { events.process({true, false, false, p}); }
  void release(Vector2 p) { events.process({false, false, true, p}); }
  void tap(Vector2 p) {
    press(p);
    release(p);
  }
  // The pointer is left at its defaults, neither held nor pressed, so typing does not count as a
  // press elsewhere and the focus stays where it is.
  void type(std::string_view text, int backspaces = 0, bool enter = false) {
    events.process({}, {text, backspaces, enter});
  }
};

// A 400x30 slider at the centre; its handle travels 370 units, from x = 455 to 825.
struct SliderUi : Ui {
  std::vector<float> changes;
  Slider& slider = ui::makeSlider(root, "Power", Anchors::pinned(ui::point::centre, {400, 30}),
                                  0.0f, 10.0f, 0.0f, Color::black(), Color::white());
  SliderUi() {
    // Captures `this`, so a `SliderUi` must stay where it was built and not be copied or moved.
    slider.onValueChanged = [this](float v) { changes.push_back(v); };
  }
  // The slider covers x 440 to 840, and half of a 30-unit handle is kept free at each end. A
  // fraction of 0.2 is x = 529 and gives the value 2 on the range 0 to 10.
  static Vector2 at(float fraction) { return {455.0f + 370.0f * fraction, 360.0f}; }
};

TEST(UiSlider, DraggingSetsTheValueOncePerFrame) {
  SliderUi ui;
  ui.press(SliderUi::at(0.2f));
  EXPECT_NEAR(ui.slider.value(), 2.0f, kValueTolerance);
  ui.move(SliderUi::at(0.5f));
  EXPECT_NEAR(ui.slider.value(), 5.0f, kValueTolerance);
  ui.move(SliderUi::at(0.5f));  // no movement, no event
  ui.move({2000, 50});          // far past the end, and off the slider
  EXPECT_EQ(ui.slider.value(), 10.0f);
  // The release carries a position of its own, which still sets the value before the drag ends.
  ui.release({100, 360});  // released beyond the start
  EXPECT_EQ(ui.slider.value(), 0.0f);
  // Five positions were sent but only four changed the value; the repeated one adds no entry.
  ASSERT_EQ(ui.changes.size(), 4u);
  EXPECT_NEAR(ui.changes[0], 2.0f, kValueTolerance);
  EXPECT_NEAR(ui.changes[1], 5.0f, kValueTolerance);
  EXPECT_EQ(ui.changes[2], 10.0f);
  EXPECT_EQ(ui.changes[3], 0.0f);

  // The layout pass stands the handle at the value and stretches the fill to it.
  ui.slider.setValue(7.5f, false);
  ui.canvas.updateLayout();
  EXPECT_NEAR(ui.slider.handleRect->anchorMin.x, 0.75f, kValueTolerance);
  EXPECT_NEAR(ui.slider.handleRect->anchorMax.x, 0.75f, kValueTolerance);
  EXPECT_NEAR(ui.slider.fillRect->anchorMax.x, 0.75f, kValueTolerance);
  EXPECT_EQ(ui.slider.fillRect->anchorMin.x, 0.0f);
  const ScreenRect handle = ui.slider.handleRect->screenRect();
  // The handle's centre has to be where a pointer would set the same value: 455 + 277.5 = 732.5.
  EXPECT_NEAR(handle.x + handle.width / 2, 455.0f + 370.0f * 0.75f, 1e-2f);
  EXPECT_EQ(ui.changes.size(), 4u);
}

TEST(UiSlider, WholeNumbersSnap) {
  struct Case {
    float fraction;
    float expected;
  };
  // The fraction times 10 is rounded to the nearest whole number: 0.34 gives 3.4 and then 3, while
  // 0.36 gives 3.6 and then 4. No case sits on a half.
  const Case cases[] = {{0.0f, 0.0f},  {0.04f, 0.0f},  {0.06f, 1.0f}, {0.34f, 3.0f},
                        {0.36f, 4.0f}, {0.97f, 10.0f}, {1.0f, 10.0f}};
  for (const Case& c : cases) {
    SliderUi ui;
    ui.slider.setWholeNumbers(true);
    // Starts from 5, which no case expects, so the result must come from the press.
    ui.slider.setValue(5.0f, false);
    ui.press(SliderUi::at(c.fraction));
    ui.release(SliderUi::at(c.fraction));
    EXPECT_EQ(ui.slider.value(), c.expected) << "at " << c.fraction;
  }
  SliderUi ui;
  ui.slider.setValue(3.6f, false);
  // Switching the option on has to snap the value already there, without waiting for the next
  // change.
  ui.slider.setWholeNumbers(true);
  EXPECT_EQ(ui.slider.value(), 4.0f);
}

// Each pointer is 100 of 400 units along the slider's own axis and off centre on the other, which
// shows that the second axis is ignored. A reversed direction turns 0.25 into 0.75 and anchors the
// fill to the far side, from 0.25 to 1.
TEST(UiSlider, DirectionsMapThePointerAndTheFill) {
  struct Case {
    SliderDirection direction;
    Vector2 pointer;  // a quarter of the way along x or up y
    float expected;
    Vector2 fillMin;
    Vector2 fillMax;
  };
  // A 400x400 slider at the centre: x from 440, y from 160.
  const Case cases[] = {
      {SliderDirection::LeftToRight, {540, 500}, 0.25f, {0, 0}, {0.25f, 1}},
      {SliderDirection::RightToLeft, {540, 500}, 0.75f, {0.25f, 0}, {1, 1}},
      {SliderDirection::BottomToTop, {700, 260}, 0.25f, {0, 0}, {1, 0.25f}},
      {SliderDirection::TopToBottom, {700, 260}, 0.75f, {0, 0.25f}, {1, 1}},
  };
  for (const Case& c : cases) {
    Ui ui;
    Image& body = ui::makePanel(ui.root, "Dial", Anchors::pinned(ui::point::centre, {400, 400}),
                                Color::white());
    // No handle is assigned, so the value runs over the full 400 units, without the inset of the
    // slider above.
    Slider& slider = body.gameObject().addComponent<Slider>();
    slider.direction = c.direction;
    slider.fillRect = &ui::makeRect(body.gameObject(), "Fill", Anchors::fill());
    ui.tap(c.pointer);
    EXPECT_NEAR(slider.value(), c.expected, kValueTolerance) << int(c.direction);
    ui.canvas.updateLayout();
    EXPECT_NEAR(slider.fillRect->anchorMin.x, c.fillMin.x, kValueTolerance) << int(c.direction);
    EXPECT_NEAR(slider.fillRect->anchorMin.y, c.fillMin.y, kValueTolerance) << int(c.direction);
    EXPECT_NEAR(slider.fillRect->anchorMax.x, c.fillMax.x, kValueTolerance) << int(c.direction);
    EXPECT_NEAR(slider.fillRect->anchorMax.y, c.fillMax.y, kValueTolerance) << int(c.direction);
  }
}

TEST(UiSlider, SetValueAndScriptedSet) {
  SliderUi ui;
  ui.slider.setValue(42.0f);
  EXPECT_EQ(ui.slider.value(), 10.0f);
  ui.slider.setValue(3.0f, false);
  // NaN cannot be clamped to the range, so it is ignored: the value stays 3 and nothing is
  // reported.
  ui.slider.setValue(std::nanf(""));
  EXPECT_EQ(ui.slider.value(), 3.0f);
  EXPECT_EQ(ui.changes, (std::vector<float>{10.0f}));
  // The ends are given in the wrong order and get swapped. The value 3 lies inside -4 to 4, so it
  // stays and no change is reported.
  ui.slider.setRange(4.0f, -4.0f);
  EXPECT_EQ(ui.slider.minValue(), -4.0f);
  EXPECT_EQ(ui.slider.maxValue(), 4.0f);
  EXPECT_EQ(ui.slider.value(), 3.0f);
  EXPECT_NEAR(ui.slider.normalizedValue(), 7.0f / 8.0f, kValueTolerance);

  // A scripted value outside the range is clamped and still counts as done, while NaN is refused.
  EXPECT_TRUE(ui.events.setSlider(ui.slider.gameObject(), -10.0f));
  EXPECT_EQ(ui.slider.value(), -4.0f);
  EXPECT_FALSE(ui.events.setSlider(ui.slider.gameObject(), std::nanf("")));
  ui.slider.interactable = false;
  const UiActionResult refused = ui.events.setSlider(ui.slider.gameObject(), 1.0f);
  EXPECT_FALSE(refused);
  // A refusal must carry a reason, so that the caller can tell why nothing happened.
  EXPECT_FALSE(refused.reason.empty());
  EXPECT_EQ(ui.slider.value(), -4.0f);
  EXPECT_EQ(ui.changes, (std::vector<float>{10.0f, -4.0f}));
  // A slider that is not interactable ignores the pointer too.
  ui.tap(SliderUi::at(1.0f));
  EXPECT_EQ(ui.slider.value(), -4.0f);
}

// The press and release of a slider, in one log with its changes of value, as its owner
// sees them: every press reported gets exactly one end, a lost press ends unreleased.
TEST(UiSlider, PressAndReleaseAreReportedAroundTheChanges) {
  struct Step {
    enum { Press, Move, Release, PressAndRelease, Lose, Hide, ClickButton, ScriptedSet } what;
    float at = 0.0f;  // fraction along the slider, or the scripted value
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> log;
  };
  // The first entry of a press is always "down", ahead of the value it sets. In the lost touch the
  // value stays at 7, because the position of a frame without hold or release is not used. After
  // the slider is hidden, the later move and release add nothing, so its end is reported once.
  const Case cases[] = {
      {"a drag",
       {{Step::Press, 0.2f}, {Step::Move, 0.5f}, {Step::Move, 0.5f}, {Step::Release, 0.6f}},
       {"down", "value 2", "value 5", "value 6", "up released"}},
      {"a tap within one frame", {{Step::PressAndRelease, 0.3f}}, {"down", "value 3", "up released"}},
      {"a release where the press was", {{Step::Press, 0.4f}, {Step::Release, 0.4f}},
       {"down", "value 4", "up released"}},
      {"a lost touch", {{Step::Press, 0.4f}, {Step::Move, 0.7f}, {Step::Lose}},
       {"down", "value 4", "value 7", "up lost"}},
      {"a scripted click before the release", {{Step::Press, 0.1f}, {Step::ClickButton}},
       {"down", "value 1", "up lost", "click"}},
      {"hidden while held",
       {{Step::Press, 0.5f}, {Step::Hide}, {Step::Move, 0.9f}, {Step::Release, 0.9f}},
       {"down", "value 5", "up lost"}},
      {"a scripted set is no press", {{Step::ScriptedSet, 8.0f}}, {"value 8"}},
      {"a press off the slider", {{Step::PressAndRelease, 1.6f}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SliderUi ui;
    std::vector<std::string> log;
    ui.slider.onValueChanged = [&log](float v) {
      // Rounded, so that a small float error, such as 4.9999 for 5, does not change the text in
      // the log.
      log.push_back("value " + std::to_string(int(std::lround(v))));
    };
    ui.slider.onPointerDown = [&log] { log.push_back("down"); };
    ui.slider.onPointerUp = [&log](bool released) {
      log.push_back(released ? "up released" : "up lost");
    };
    Button& button = ui::makeButton(ui.root, "Other", Anchors::pinned(ui::point::top, {100, 50}),
                                    "B", Color::white(), [&log] { log.push_back("click"); });
    for (const Step& step : c.steps) {
      // A fraction above 1.5 marks a press away from the slider. The scripted set passes 8 in the
      // same field, but it does not use `p`.
      const Vector2 p = step.at > 1.5f ? Vector2(100, 100) : SliderUi::at(step.at);
      switch (step.what) {
        case Step::Press: ui.press(p); break;
        case Step::Move: ui.move(p); break;
        case Step::Release: ui.release(p); break;
        // Went down and up in one frame and is no longer held at its end, as with a tap shorter
        // than a frame.
        case Step::PressAndRelease: ui.events.process({false, true, true, p}); break;
        // Neither held nor released: the pointer is simply gone. The event system has to notice
        // this from the missing hold.
        case Step::Lose: ui.events.process({false, false, false, SliderUi::at(0.9f)}); break;
        case Step::Hide: ui.slider.gameObject().setActive(false); break;
        // The scripted click has to end the held press first, which is why "up lost" comes before
        // "click" in the log.
        case Step::ClickButton: EXPECT_TRUE(ui.events.click(button.gameObject())); break;
        case Step::ScriptedSet:
          EXPECT_TRUE(ui.events.setSlider(ui.slider.gameObject(), step.at));
          break;
      }
    }
    EXPECT_EQ(log, c.log);
  }
}

TEST(UiToggle, ClickFlipsAndShowsTheCheckmark) {
  Ui ui;
  std::vector<bool> changes;
  Toggle& toggle = ui::makeToggle(ui.root, "Sound", Anchors::pinned(ui::point::centre, {300, 40}),
                                  "Sound", false);
  toggle.onValueChanged = [&](bool on) { changes.push_back(on); };
  UiDrawList list;
  ui.canvas.buildDrawList(list);
  // The baseline with the checkmark hidden. Switched on, the toggle should draw exactly one
  // command more.
  const std::size_t offCommands = list.commands.size();

  ui.tap({500, 360});  // the box at the left end
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(toggle.checkmark->enabled());
  ui.canvas.buildDrawList(list);
  EXPECT_EQ(list.commands.size(), offCommands + 1);

  ui.tap({700, 360});  // the label
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(toggle.checkmark->enabled());
  // A scripted click takes the same path as a tap: it flips the value and reports the change.
  ASSERT_TRUE(ui.events.click(toggle.gameObject()));
  EXPECT_TRUE(toggle.isOn());
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));

  // The silent form skips the callback but still has to update the checkmark, or the screen would
  // disagree with the value.
  toggle.setIsOn(false, false);
  EXPECT_FALSE(toggle.checkmark->enabled());
  toggle.setIsOn(true);
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true, true}));
  toggle.interactable = false;
  ui.tap({500, 360});
  EXPECT_TRUE(toggle.isOn());
}

// Logs the changes and the ends of edits separately, so that tests can check how often each is
// reported as well as the text.
struct FieldUi : Ui {
  std::vector<std::string> changes;
  std::vector<std::string> ended;
  InputField& field = ui::makeInputField(
      root, "Name", Anchors::pinned(ui::point::centre, {300, 50}), "Enter your name");
  FieldUi() {
    field.onValueChanged = [this](const std::string& t) { changes.push_back(t); };
    field.onEndEdit = [this](const std::string& t) { ended.push_back(t); };
  }
  // What is on the screen, which differs from the field's own text by the caret while it has the
  // focus. Run a layout pass before reading it.
  const std::string& shown() const { return field.textComponent->text(); }
};

TEST(UiInputField, FocusTypeAndEnter) {
  FieldUi ui;
  // Without a focused field the typed text has nowhere to go and is dropped, not kept for later.
  ui.type("ignored");
  EXPECT_TRUE(ui.field.text().empty());
  EXPECT_TRUE(ui.field.placeholder->enabled());

  ui.tap({640, 360});
  EXPECT_TRUE(ui.field.isFocused());
  EXPECT_EQ(ui.events.focusedObject(), &ui.field.gameObject());
  ui.type("Ann");
  ui.type("a", 1);  // backspaces first, then the typed text
  ui.canvas.updateLayout();
  EXPECT_EQ(ui.field.text(), "Ana");
  EXPECT_EQ(ui.shown(), std::string("Ana") + std::string(InputField::kCaret));
  EXPECT_FALSE(ui.field.placeholder->enabled());
  ui.type("", 0, true);
  EXPECT_FALSE(ui.field.isFocused());
  EXPECT_EQ(ui.events.focusedObject(), nullptr);
  ui.canvas.updateLayout();
  EXPECT_EQ(ui.shown(), "Ana");
  // One entry for each frame of typing: the backspace and the letter of the second frame are
  // reported together as "Ana".
  EXPECT_EQ(ui.changes, (std::vector<std::string>{"Ann", "Ana"}));
  EXPECT_EQ(ui.ended, (std::vector<std::string>{"Ana"}));
  // Typed tags stay plain text on screen.
  ui.tap({640, 360});
  ui.type("<color=red>x");
  ui.canvas.updateLayout();
  EXPECT_EQ(ui.field.textComponent->runs().size(), 1u);
}

TEST(UiInputField, EditingRules) {
  struct Case {
    const char* name;
    std::string start;
    int limit;
    bool selectAll;
    std::string typed;
    int backspaces;
    std::string expected;
  };
  // A limit of 0 means no limit. In the case that mixes both edits, the backspace makes room
  // first: "abcde" becomes "abcd", x fits and y is cut. An é is one character in two bytes, so a
  // limit in bytes would keep just one of the four. The lone \xc3 starts a sequence that never
  // ends and is dropped as a whole.
  const Case cases[] = {
      {"first edit replaces the text", "Player 1", 0, true, "Bo", 0, "Bo"},
      {"first backspace clears the text", "Player 1", 0, true, "", 1, ""},
      {"without select-all typing appends", "Player 1", 0, false, "!", 0, "Player 1!"},
      {"backspaces remove characters", "Hello", 0, false, "", 2, "Hel"},
      {"backspace removes a whole UTF-8 character", "né", 0, false, "", 1, "n"},
      {"more backspaces than characters", "ab", 0, false, "", 9, ""},
      {"limit cuts typing", "", 5, false, "abcdefgh", 0, "abcde"},
      {"limit counts characters, not bytes", "", 3, false, "éééé", 0, "ééé"},
      {"limit after backspace", "abcde", 5, false, "xy", 1, "abcdx"},
      {"control characters and broken UTF-8 are dropped", "", 0, false,
       "a\x01"
       "b\xff"
       "c\n\xc3",
       0, "abc"},
      {"an over-long form is dropped", "", 0, false,
       "\xc0\xaf"
       "ok",
       0, "ok"},
  };
  for (const Case& c : cases) {
    FieldUi ui;
    ui.field.characterLimit = c.limit;
    // Set before the tap, because it takes effect when the field gets the focus.
    ui.field.selectAllOnFocus = c.selectAll;
    ui.field.setText(c.start, false);
    ui.tap({640, 360});
    ui.type(c.typed, c.backspaces);
    EXPECT_EQ(ui.field.text(), c.expected) << c.name;
    // However many characters go or come in a frame, it is reported once, and not at all if the
    // text ends up the same.
    const bool changed = c.expected != c.start;
    EXPECT_EQ(ui.changes.size(), changed ? 1u : 0u) << c.name;
  }
}

TEST(UiInputField, EditEndsWhenThePointerPressesElsewhereOrTheFieldGoes) {
  FieldUi ui;
  ui.tap({640, 360});
  ui.type("Zed");
  // The press alone ends the edit; the focus is checked before the release is sent.
  ui.press({100, 100});  // on nothing
  EXPECT_FALSE(ui.field.isFocused());
  ui.release({100, 100});
  EXPECT_EQ(ui.ended, (std::vector<std::string>{"Zed"}));

  ui.tap({640, 360});
  ui.field.gameObject().setActive(false);
  // The field was hidden while being edited. This frame must not reach it, yet the end of the edit
  // is still reported, with the text it had.
  ui.type("more");
  EXPECT_FALSE(ui.field.isFocused());
  EXPECT_EQ(ui.field.text(), "Zed");
  EXPECT_EQ(ui.ended, (std::vector<std::string>{"Zed", "Zed"}));

  ui.field.gameObject().setActive(true);
  // Longer than the limit set on the next line, which does not touch the text already there. The
  // second `setText` is the call that cuts it to five characters.
  ui.field.setText("too long for five", false);
  ui.field.characterLimit = 5;
  ui.field.setText("too long for five");
  EXPECT_EQ(ui.field.text(), "too l");
  EXPECT_EQ(ui.changes.back(), "too l");
}

TEST(UiScripted, TypeTextFocusesTypesAndEnds) {
  FieldUi ui;
  ui.field.setText("Player 1", false);
  // One call goes through the whole edit: it takes the focus, replaces the old text instead of
  // adding to it, and ends. The change and the end are therefore reported once each.
  const UiActionResult typed = ui.events.typeText(ui.field.gameObject(), "Rani");
  ASSERT_TRUE(typed) << typed.reason;
  EXPECT_EQ(ui.field.text(), "Rani");
  EXPECT_FALSE(ui.field.isFocused());
  EXPECT_EQ(ui.changes, (std::vector<std::string>{"Rani"}));
  EXPECT_EQ(ui.ended, (std::vector<std::string>{"Rani"}));

  Button& button = ui::makeButton(ui.root, "Ok", Anchors::pinned(ui::point::bottom, {100, 50}),
                                  "OK", Color::white());
  // A button has no text to edit, so the call is refused rather than passed on to another object.
  EXPECT_FALSE(ui.events.typeText(button.gameObject(), "x"));
  ui.field.interactable = false;
  EXPECT_FALSE(ui.events.typeText(ui.field.gameObject(), "x"));
  EXPECT_EQ(ui.field.text(), "Rani");
}

// A 300x200 scroll view with its top-left corner at (100, 600) in window pixels and
// 1000 units of content: it can scroll 800.
struct ScrollUi : Ui {
  ScrollRect& scroll = ui::makeScrollView(
      root, "Scores", Anchors::pinned(ui::point::bottomLeft, {300, 200}, {100, 400}), 1000,
      Color::black());
  int rowClicks = 0;
  Button& row = ui::makeButton(scroll.content->gameObject(), "Row0",
                               Anchors::pinned(ui::point::top, {280, 60}, {0, -10}), "Row",
                               Color::white(), [this] { ++rowClicks; });
  // Goes through the half-way point, as a real drag spreads over several frames, and releases
  // where the last move ended, so the release itself adds no distance.
  void drag(Vector2 from, Vector2 to) {
    press(from);
    move(from + (to - from) * 0.5f);
    move(to);
    release(to);
  }
};

TEST(UiScrollRect, DragMovesTheContentWithinItsEnds) {
  ScrollUi ui;
  // The top is 1 and the bottom is 0, opposite to the content's offset, which grows as it moves
  // up. An offset of 100 out of 800 is therefore 1 - 0.125 = 0.875.
  EXPECT_EQ(ui.scroll.normalizedPosition(), 1.0f);
  EXPECT_NEAR(ui.scroll.scrollRange(), 800.0f, kValueTolerance);

  ui.drag({250, 450}, {250, 550});  // up by 100: shows what is lower
  EXPECT_NEAR(ui.scroll.content->anchoredPosition.y, 100.0f, kValueTolerance);
  EXPECT_NEAR(ui.scroll.normalizedPosition(), 0.875f, kValueTolerance);
  // Five drags of 180 on top of the first 100 ask for 1000 units, so the content has to stop at
  // 800.
  ui.drag({250, 410}, {250, 590});
  ui.drag({250, 410}, {250, 590});
  ui.drag({250, 410}, {250, 590});
  ui.drag({250, 410}, {250, 590});
  ui.drag({250, 410}, {250, 590});
  EXPECT_NEAR(ui.scroll.content->anchoredPosition.y, 800.0f, kValueTolerance);
  EXPECT_EQ(ui.scroll.normalizedPosition(), 0.0f);
  ui.drag({250, 590}, {250, -5000});
  EXPECT_NEAR(ui.scroll.content->anchoredPosition.y, 0.0f, kValueTolerance);

  // Small wobbles do not scroll; a drag that starts on a row scrolls and does not click.
  ui.drag({250, 570}, {252, 575});
  EXPECT_NEAR(ui.scroll.content->anchoredPosition.y, 0.0f, kValueTolerance);
  EXPECT_EQ(ui.rowClicks, 1);
  // Ends at y = 620, above the view's top edge at 600. The drag stays with the view it started in,
  // so all 50 units count.
  ui.drag({250, 570}, {250, 620});
  EXPECT_NEAR(ui.scroll.content->anchoredPosition.y, 50.0f, kValueTolerance);
  EXPECT_EQ(ui.rowClicks, 1);

  ui.scroll.setNormalizedPosition(0.5f);
  EXPECT_NEAR(ui.scroll.content->anchoredPosition.y, 400.0f, kValueTolerance);
  // Below 0 is treated as 0, the bottom, and not as a position further down.
  ui.scroll.setNormalizedPosition(-3.0f);
  EXPECT_NEAR(ui.scroll.content->anchoredPosition.y, 800.0f, kValueTolerance);
}

TEST(UiScrollRect, ContentShorterThanTheViewStaysAtTheTop) {
  ScrollUi ui;
  ui.scroll.content->sizeDelta.y = 150;
  // Puts the content out of place by hand; the layout pass has to bring it back even though no
  // drag took place.
  ui.scroll.content->anchoredPosition.y = -30;
  ui.canvas.updateLayout();
  EXPECT_EQ(ui.scroll.content->anchoredPosition.y, 0.0f);
  EXPECT_EQ(ui.scroll.scrollRange(), 0.0f);
  // With nothing to scroll, offset divided by range would be 0 / 0, so the position is defined as
  // the top.
  EXPECT_EQ(ui.scroll.normalizedPosition(), 1.0f);
  ui.drag({250, 450}, {250, 550});
  EXPECT_EQ(ui.scroll.content->anchoredPosition.y, 0.0f);
}

TEST(UiScrollRect, DragFollowsTheCanvasScaleAndClipsRows) {
  ScrollUi ui;
  // Twice the size the other tests use, so one canvas unit is two pixels and a drag of 80 pixels
  // moves the content by 40 units.
  ui.canvas.setScreenSize(2560, 1440);
  // The view now spans x 200 .. 800 and y 800 .. 1200 in window pixels.
  ui.drag({500, 900}, {500, 980});
  EXPECT_NEAR(ui.scroll.content->anchoredPosition.y, 40.0f, kValueTolerance);

  UiDrawList list;
  ui.canvas.buildDrawList(list);
  // Background, row image, row label: the row is clipped to the viewport.
  ASSERT_EQ(list.commands.size(), 3u);
  // The draw list measures y from the top and the pointer from the bottom, hence the subtraction
  // from 1440.
  const ScreenRect& clip = list.commands[1].clip;
  EXPECT_NEAR(clip.x, 200.0f, 1e-3f);
  EXPECT_NEAR(clip.y, 1440.0f - 1200.0f, 1e-3f);
  EXPECT_NEAR(clip.width, 600.0f, 1e-3f);
  EXPECT_NEAR(clip.height, 400.0f, 1e-3f);
  // The row now reaches 30 units (60 px) above the view's top: that part is out of reach.
  EXPECT_NEAR(list.commands[1].rect.y, clip.y - 60.0f, 1e-3f);
  // The row covers y 1140 to 1260, so this point is on it but above the view's edge at 1200. The
  // clip has to hold for the pointer as well as for drawing; the second tap, at 1170, is inside
  // both.
  ui.tap({500, 1230});
  EXPECT_EQ(ui.rowClicks, 0);
  ui.tap({500, 1170});
  EXPECT_EQ(ui.rowClicks, 1);

  // Scrolled further, the row is wholly out of the view and not drawn at all.
  ui.scroll.scrollBy(100.0f);
  ui.canvas.buildDrawList(list);
  EXPECT_EQ(list.commands.size(), 1u);
}

}  // namespace
}  // namespace engine
