// Buttons and the pointer: clicks, what blocks them, the topmost element, isPointerOverUi,
// event order and the scripted click.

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

// Feeds the event system one frame per process() call. The pointer flags are, in order, held now,
// went down this frame and went up this frame, followed by the position. Members are initialised
// in declaration order, so the canvas exists before the EventSystem is bound to it. Positions have
// their origin at the bottom-left, whereas the draw list's rects count y from the top.
struct Ui {
  Scene scene;
  Canvas& canvas = ui::makeCanvas(scene);
  GameObject& root = canvas.gameObject();
  EventSystem events{canvas};

  void press(Vector2 p) { events.process({true, true, false, p}); }
  void move(Vector2 p) { events.process({true, false, false, p}); }
  void release(Vector2 p) { events.process({false, false, true, p}); }
  // With no flag set the pointer is up and nothing changed, which also makes this the way to
  // report a press that vanished without a release.
  void hover(Vector2 p) { events.process({false, false, false, p}); }
  // Takes two frames. A press and release within one frame is a separate case, sent to process()
  // directly.
  void tap(Vector2 p) {
    press(p);
    release(p);
  }
};

// Window points (origin bottom-left) at the centres of two buttons placed side by side.
constexpr Vector2 kLeftCentre{540, 360};
// The buttons are 160 wide and 100 to either side of the window's centre at x 640, so they cover
// 460 .. 620 and 660 .. 820 with a gap between them.
constexpr Vector2 kRightCentre{740, 360};
constexpr Vector2 kEmpty{100, 650};

// The click callbacks capture this to reach the counters, so an instance has to stay where it was
// built and must not be copied.
struct TwoButtons : Ui {
  int leftClicks = 0;
  int rightClicks = 0;
  Button& left =
      ui::makeButton(root, "Left", Anchors::pinned(ui::point::centre, {160, 80}, {-100, 0}), "L",
                     Color::white(), [this] { ++leftClicks; });
  Button& right =
      ui::makeButton(root, "Right", Anchors::pinned(ui::point::centre, {160, 80}, {100, 0}), "R",
                     Color::white(), [this] { ++rightClicks; });
};

TEST(UiButton, ClickIsPressAndReleaseOverTheSameButton) {
  struct Step {
    enum { Press, Move, Release, PressAndRelease } what;
    Vector2 at;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int left;
    int right;
  };
  // The press and the release must both land on the same button; where the pointer goes in between
  // does not matter. The offset (30, 10) in the wandering case gives (570, 370), still inside the
  // left button, so the exact point need not match either.
  const Case cases[] = {
      {"press and release on left",
       {{Step::Press, kLeftCentre}, {Step::Release, kLeftCentre}},
       1,
       0},
      {"press left, release right",
       {{Step::Press, kLeftCentre}, {Step::Release, kRightCentre}},
       0,
       0},
      {"press left, release on nothing",
       {{Step::Press, kLeftCentre}, {Step::Release, kEmpty}},
       0,
       0},
      {"press on nothing, release left",
       {{Step::Press, kEmpty}, {Step::Release, kLeftCentre}},
       0,
       0},
      {"press left, wander off and back, release left",
       {{Step::Press, kLeftCentre},
        {Step::Move, kEmpty},
        {Step::Move, kRightCentre},
        {Step::Move, kLeftCentre + Vector2(30, 10)},
        {Step::Release, kLeftCentre + Vector2(30, 10)}},
       1,
       0},
      {"press and release within one frame", {{Step::PressAndRelease, kRightCentre}}, 0, 1},
      {"release without a press", {{Step::Release, kLeftCentre}}, 0, 0},
  };
  for (const Case& c : cases) {
    // New buttons and a new event system for each row, so that no held press or count carries
    // over.
    TwoButtons ui;
    for (const Step& s : c.steps) {
      switch (s.what) {
        case Step::Press:
          ui.press(s.at);
          break;
        case Step::Move:
          ui.move(s.at);
          break;
        case Step::Release:
          ui.release(s.at);
          break;
        case Step::PressAndRelease:
          // The pointer ends the frame up, with both the press and the release flag set. The press
          // has to be handled first, or the release would find nothing to click.
          ui.events.process({false, true, true, s.at});
          break;
      }
    }
    EXPECT_EQ(ui.leftClicks, c.left) << c.name;
    EXPECT_EQ(ui.rightClicks, c.right) << c.name;
  }
}

TEST(UiButton, ALostReleaseIsNoClick) {
  TwoButtons ui;
  ui.press(kLeftCentre);
  // The pointer is reported up without a release (the touch was cancelled).
  ui.hover(kLeftCentre);
  ui.release(kLeftCentre);
  EXPECT_EQ(ui.leftClicks, 0);
}

TEST(UiButton, OnlyActiveInteractableButtonsRespond) {
  struct Case {
    const char* name;
    void (*change)(Button& button, GameObject& panel);
    // Whether the pointer still counts as over the UI after the change. A dead button still blocks
    // while its image can be hit; an inactive object, alpha 0 or a group with blocksRaycasts off
    // leaves nothing to hit.
    bool overUi;
  };
  const Case cases[] = {
      {"not interactable (still blocks the pointer)",
       [](Button& b, GameObject&) { b.interactable = false; }, true},
      {"button component disabled", [](Button& b, GameObject&) { b.setEnabled(false); }, true},
      {"object inactive", [](Button& b, GameObject&) { b.gameObject().setActive(false); }, false},
      {"parent inactive", [](Button&, GameObject& p) { p.setActive(false); }, false},
      {"group not interactable",
       [](Button&, GameObject& p) { p.addComponent<CanvasGroup>().interactable = false; }, true},
      {"group lets the pointer through",
       [](Button&, GameObject& p) { p.addComponent<CanvasGroup>().blocksRaycasts = false; }, false},
      {"group at alpha 0", [](Button&, GameObject& p) { p.addComponent<CanvasGroup>().alpha = 0; },
       false},
  };
  for (const Case& c : cases) {
    Ui ui;
    int clicks = 0;
    // A bare rect without a graphic, so the panel itself never takes a hit and the false rows
    // depend on the button alone.
    GameObject& panel = ui::makeRect(ui.root, "Panel", Anchors::fill()).gameObject();
    Button& button =
        ui::makeButton(panel, "Ok", Anchors{}, "OK", Color::white(), [&] { ++clicks; });
    // A first working click proves that the tap point and the callback are right, so a count that
    // stays at 1 later is due to the change.
    ui.tap({640, 360});
    ASSERT_EQ(clicks, 1) << c.name << ": the untouched button must work";

    c.change(button, panel);
    ui.tap({640, 360});
    EXPECT_EQ(clicks, 1) << c.name;
    ui.hover({640, 360});
    EXPECT_EQ(ui.events.isPointerOverUi(), c.overUi) << c.name;

    // The scripted click must obey the same conditions as the pointer and give a reason when it
    // refuses, even where the button merely lets the pointer through.
    const UiActionResult scripted = ui.events.click(button.gameObject());
    EXPECT_FALSE(scripted) << c.name;
    EXPECT_FALSE(scripted.reason.empty()) << c.name;
    EXPECT_EQ(clicks, 1) << c.name;
  }
}

TEST(UiButton, TopmostElementWins) {
  Ui ui;
  int lower = 0;
  int upper = 0;
  // Both buttons use default anchors and so share the middle of the canvas; their order among the
  // siblings decides which one is hit.
  Button& bottom =
      ui::makeButton(ui.root, "Bottom", Anchors{}, "", Color::white(), [&] { ++lower; });
  Button& top = ui::makeButton(ui.root, "Top", Anchors{}, "", Color::white(), [&] { ++upper; });
  ui.tap({640, 360});
  EXPECT_EQ(upper, 1);
  EXPECT_EQ(lower, 0);

  // Moving the first button to the end of the siblings puts it on top.
  bottom.gameObject().setParent(nullptr, false);
  // Attaching the detached object again appends it after the other children, which makes it the
  // last drawn and the first hit.
  bottom.gameObject().setParent(&ui.root, false);
  ui.tap({640, 360});
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 1);

  // A plain panel over both swallows the press; without a raycast target it does not.
  Image& cover = ui::makePanel(ui.root, "Cover", Anchors::fill(), Color(0, 0, 0, 0.5f));
  ui.tap({640, 360});
  // The sum stays at 2, so neither button below the cover got the click.
  EXPECT_EQ(lower + upper, 2);
  cover.raycastTarget = false;
  ui.tap({640, 360});
  // Bottom is still the topmost button, so the tap that passes through the cover goes to it.
  EXPECT_EQ(lower, 2);
  (void)top;
}

TEST(UiButton, HitsOnAChildReachTheButton) {
  Ui ui;
  int clicks = 0;
  Button& button =
      ui::makeButton(ui.root, "Btn", Anchors{}, "Go", Color::white(), [&] { ++clicks; });
  Image& icon = ui::makePanel(button.gameObject(), "Icon",
                              Anchors::pinned(ui::point::right, {30, 30}), Color::black());
  Text& label = *button.gameObject().child("Label")->getComponent<Text>();
  // As a raycast target the label takes the hit itself, so the click has to travel up from it to
  // the button.
  label.raycastTarget = true;
  ui.tap({640, 360});  // on the label
  ui.tap({675, 360});  // on the icon at the right end
  EXPECT_EQ(clicks, 2);
  // raycast() returns the object that was hit, not the button that answers for it.
  EXPECT_EQ(ui.events.raycast({675, 360}), &icon.gameObject());
}

TEST(UiButton, TurnedButtonsAreHitWhereTheyAreDrawn) {
  Ui ui;
  int clicks = 0;
  Button& bar = ui::makeButton(ui.root, "Bar", Anchors{}, "", Color::white(), [&] { ++clicks; });
  // Turned by 90 degrees, the 300 by 40 bar covers x 620 .. 660 and y 210 .. 510. The first tap at
  // x 760 would hit the unturned bar and must miss; the second at y 480 would miss the unturned
  // bar and must hit.
  bar.gameObject().getComponent<RectTransform>()->sizeDelta = {300, 40};
  bar.gameObject().setLocalEulerAngles({0, 0, 90});
  ui.tap({640 + 120, 360});
  EXPECT_EQ(clicks, 0);
  ui.tap({640, 360 + 120});
  EXPECT_EQ(clicks, 1);
}

TEST(UiButton, PressedLookOnlyWhileHeldOver) {
  TwoButtons ui;
  ui.left.colors.pressed = Color(0.5f, 0.5f, 0.5f, 1.0f);
  Image& image = *ui.left.gameObject().getComponent<Image>();
  UiDrawList list;
  ui.press(kLeftCentre);
  ui.canvas.buildDrawList(list);
  EXPECT_TRUE(ui.left.isPressed());
  EXPECT_EQ(image.stateTint(), ui.left.colors.pressed);
  // The white image times the pressed colour gives 0.5, so the tint reaches the draw list and not
  // just the component.
  EXPECT_NEAR(list.commands[0].color.r, 0.5f, 1e-6f);
  ui.move(kEmpty);
  ui.canvas.buildDrawList(list);
  // Leaving the button ends the pressed look but not the press itself, which is why moving back
  // below shows it again without a new press.
  EXPECT_FALSE(ui.left.isPressed());
  EXPECT_EQ(image.stateTint(), ui.left.colors.normal);
  ui.move(kLeftCentre);
  EXPECT_TRUE(ui.left.isPressed());
  ui.release(kLeftCentre);
  EXPECT_FALSE(ui.left.isPressed());
}

TEST(UiEventSystem, PointerOverUi) {
  Ui ui;
  Image& panel = ui::makePanel(ui.root, "Hud", Anchors::pinned(ui::point::topLeft, {200, 100}),
                               Color::white());
  ui::makeText(ui.root, "Caption", Anchors::fill(), "Board caption");  // not a raycast target
  // The panel covers x 0 .. 200 and y 620 .. 720, so this is its centre. The caption fills the
  // whole canvas and would make the board point count as UI too if it took raycasts.
  const Vector2 onPanel{100, 670};
  const Vector2 onBoard{640, 300};

  ui.hover(onPanel);
  EXPECT_TRUE(ui.events.isPointerOverUi());
  ui.hover(onBoard);
  EXPECT_FALSE(ui.events.isPointerOverUi());

  // A press that began on the UI keeps the pointer to the UI until it is released.
  ui.press(onPanel);
  ui.move(onBoard);
  EXPECT_TRUE(ui.events.isPointerOverUi());
  ui.release(onBoard);
  // The release ends the hold in the same frame, and the answer depends on the position again.
  EXPECT_FALSE(ui.events.isPointerOverUi());
  // A press that began on the board stays the game's while it crosses the UI...
  ui.press(onBoard);
  EXPECT_FALSE(ui.events.isPointerOverUi());
  ui.move(onPanel);
  // The flag reports the panel under the pointer even though the press began on the board, so a
  // game that owns a drag has to remember that itself.
  EXPECT_TRUE(ui.events.isPointerOverUi());
  ui.release(onPanel);

  // The query by position answers now, before the frame's process().
  EXPECT_TRUE(ui.events.isPointerOverUi(onPanel));
  EXPECT_FALSE(ui.events.isPointerOverUi(onBoard));
  panel.gameObject().setActive(false);
  // The position query reads the current scene, so the hidden panel is gone at once, with no
  // process() in between.
  EXPECT_FALSE(ui.events.isPointerOverUi(onPanel));
  EXPECT_EQ(ui.events.raycast(onPanel), nullptr);
}

TEST(UiEventSystem, BadPointerInputIsHarmless) {
  TwoButtons ui;
  const float nan = std::nanf("");
  // Comparisons with NaN are false, so this press must land on nothing and leave no button held
  // for the release below.
  ui.press({nan, nan});
  ui.move({kLeftCentre});
  ui.release({1e30f, -1e30f});
  ui.press(kLeftCentre);
  // The new press replaces the one held on the left button, so the release clicks the right button
  // alone.
  ui.press(kRightCentre);  // a second press without a release
  ui.release(kRightCentre);
  EXPECT_EQ(ui.leftClicks, 0);
  EXPECT_EQ(ui.rightClicks, 1);
  // One NaN coordinate is enough to make the point miss.
  EXPECT_FALSE(ui.events.isPointerOverUi({nan, 0}));
}

TEST(UiEventSystem, EventsComeAfterThePointerPassInOrder) {
  Ui ui;
  std::vector<std::string> log;
  InputField& field =
      ui::makeInputField(ui.root, "Name", Anchors::pinned(ui::point::top, {300, 50}), "Your name");
  Toggle& toggle = ui::makeToggle(ui.root, "Sound", Anchors::pinned(ui::point::bottom, {300, 50}),
                                  "Sound", false);
  Button& button = ui::makeButton(ui.root, "Ok", Anchors{}, "OK", Color::white());
  // The three callbacks write to one log, so the final comparison checks their order across frames
  // as well as within one.
  field.onEndEdit = [&](const std::string& text) { log.push_back("end:" + text); };
  toggle.onValueChanged = [&](bool on) {
    log.push_back(std::string("toggle:") + (on ? "on" : "off"));
  };
  button.onClick = [&] {
    // The pointer pass is over: the toggle already shows its new state.
    log.push_back(std::string("click, toggle ") + (toggle.isOn() ? "on" : "off"));
  };

  // The scripted click gives the field the focus, which the typed text in the next frame needs.
  ASSERT_TRUE(ui.events.click(field.gameObject()));
  ui.events.process({}, {"Ann", 0, false});
  EXPECT_EQ(ui.events.focusedObject(), &field.gameObject());
  // Press on the button (ending the edit) and release over it in one frame.
  ui.events.process({false, true, true, {640, 360}});
  // The toggle is 50 high and pinned to the bottom edge, so its centre is at y 25.
  ui.tap({640, 25});
  ui.tap({640, 360});
  EXPECT_EQ(log, (std::vector<std::string>{"end:Ann", "click, toggle off", "toggle:on",
                                           "click, toggle on"}));
  EXPECT_EQ(ui.events.focusedObject(), nullptr);
}

TEST(UiEventSystem, AClickOnAButtonAHandlerHidJustBeforeIsDropped) {
  Ui ui;
  GameObject& dialog = ui::makeRect(ui.root, "Dialog", Anchors::fill()).gameObject();
  int clicks = 0;
  InputField& field =
      ui::makeInputField(dialog, "Name", Anchors::pinned(ui::point::top, {300, 50}), "");
  ui::makeButton(dialog, "Ok", Anchors{}, "OK", Color::white(), [&] { ++clicks; });
  // Runs after the pointer pass but before the click of the same frame, so the button is already
  // inactive when its turn comes.
  field.onEndEdit = [&](const std::string&) { dialog.setActive(false); };
  ASSERT_TRUE(ui.events.click(field.gameObject()));
  ui.events.process({false, true, true, {640, 360}});
  // Shows that the handler did run, so the absent click is due to the hidden dialog and not to a
  // press that never ended the edit.
  EXPECT_FALSE(dialog.activeSelf());
  EXPECT_EQ(clicks, 0);
}

TEST(UiEventSystem, AHandlerMayReplaceItsOwnCallback) {
  Ui ui;
  std::vector<int> calls;
  Button& button = ui::makeButton(ui.root, "Next", Anchors{}, "Next", Color::white());
  button.onClick = [&] {
    calls.push_back(1);
    // This replaces the callable that is still running, so the event system has to keep that one
    // alive until it returns. The new one is first used on the next tap, which gives 1, 2, 2.
    button.onClick = [&] { calls.push_back(2); };
  };
  ui.tap({640, 360});
  ui.tap({640, 360});
  ui.tap({640, 360});
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST(UiScripted, ClickGoesThroughThePressAndReleaseSteps) {
  Ui ui;
  std::vector<std::string> log;
  InputField& field =
      ui::makeInputField(ui.root, "Name", Anchors::pinned(ui::point::top, {300, 50}), "");
  Button& button = ui::makeButton(ui.root, "Ok", Anchors{}, "OK", Color::white(),
                                  [&] { log.push_back("click"); });
  field.onEndEdit = [&](const std::string&) { log.push_back("end"); };

  // Like a real press elsewhere, the scripted click ends the field's edit first.
  ASSERT_TRUE(ui.events.click(field.gameObject()));
  EXPECT_EQ(ui.events.focusedObject(), &field.gameObject());
  const UiActionResult result = ui.events.click(button.gameObject());
  EXPECT_TRUE(result);
  // The reason is filled in for refusals and stays empty on success.
  EXPECT_TRUE(result.reason.empty());
  EXPECT_EQ(log, (std::vector<std::string>{"end", "click"}));
  // The scripted press is also released, so no pressed look remains.
  EXPECT_FALSE(button.isPressed());
  // It does not count as the pointer being over the UI.
  EXPECT_FALSE(ui.events.isPointerOverUi());

  // A click that lands while the real pointer holds another press cancels that press.
  int held = 0;
  ui::makeButton(ui.root, "Held", Anchors::pinned(ui::point::bottom, {100, 50}), "", Color::white(),
                 [&] { ++held; });
  ui.press({640, 25});
  // The scripted click takes over the single press slot, so the real release below no longer
  // belongs to the button at the bottom.
  ASSERT_TRUE(ui.events.click(button.gameObject()));
  ui.release({640, 25});
  EXPECT_EQ(held, 0);
}

TEST(UiScripted, RefusesWhatCannotBeClicked) {
  Ui ui;
  GameObject& label = ui::makeText(ui.root, "Title", Anchors{}, "Title").gameObject();
  Slider& slider = ui::makeSlider(ui.root, "Volume", Anchors::pinned(ui::point::bottom, {300, 30}),
                                  0, 1, 0.5f, Color::black(), Color::white());
  // The content is 1000 high in a view of 200, so a row at the content's bottom edge starts out
  // far below the visible part.
  ScrollRect& list = ui::makeScrollView(
      ui.root, "List", Anchors::pinned(ui::point::left, {300, 200}), 1000, Color::black());
  int clicks = 0;
  Button& far = ui::makeButton(list.content->gameObject(), "Row9",
                               Anchors::pinned(ui::point::bottom, {280, 60}), "Row 9",
                               Color::white(), [&] { ++clicks; });
  // This object is not under the canvas, so its button must be refused although the component
  // itself is in order.
  GameObject& loose = ui.scene.createObject("Loose");
  Button& outside = loose.addComponent<Button>([&] { ++clicks; });
  (void)outside;

  EXPECT_FALSE(ui.events.click(label));
  EXPECT_FALSE(ui.events.click(slider.gameObject()));
  const UiActionResult clipped = ui.events.click(far.gameObject());
  EXPECT_FALSE(clipped);
  EXPECT_NE(clipped.reason.find("clipped"), std::string_view::npos) << clipped.reason;
  EXPECT_FALSE(ui.events.click(loose));
  // The far button and the loose one share this counter, so it shows that a refusal runs no
  // callback.
  EXPECT_EQ(clicks, 0);

  // Position 0 is the bottom end of the content, which brings the last row into the view and makes
  // the same click succeed.
  list.setNormalizedPosition(0.0f);
  EXPECT_TRUE(ui.events.click(far.gameObject()));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
