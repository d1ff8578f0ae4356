// The UI's per-frame work allocates nothing once a canvas has been through a frame: a
// counting global operator new watches 100 frames of
// pointer traffic, event delivery and draw-list building on a 50-element canvas.

#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_builders.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/allocation_counter.h"

namespace engine {
namespace {

using ui::Anchors;

// Counts from construction until stop().
class CountAllocations {
 public:
  // Reads the count before destroying the counter. Later calls return the stored number, so
  // calling it twice is harmless.
  long stop() {
    if (!stopped_) {
      seen_ = counter_->count();
      counter_.reset();
      stopped_ = true;
    }
    return seen_;
  }

 private:
  // Held in an optional so that `stop()` can end it before this object goes out of scope.
  // `std::in_place` builds it together with the object, which is when counting starts.
  std::optional<testing_support::AllocationCounter> counter_{std::in_place};
  long seen_ = 0;
  bool stopped_ = false;
};

TEST(UiAllocation, TheCounterSeesAllocations) {
  // Without this the zero below could come from a counter that never counts.
  CountAllocations counting;
  // Two allocations are expected: the string object, and its 64 characters, which are too many for
  // the space inside the object.
  std::string* s = new std::string(64, 'x');
  const long seen = counting.stop();
  delete s;
  EXPECT_GE(seen, 2);
}

TEST(UiAllocation, UnchangedCanvasFramesAllocateNothing) {
  Scene scene;
  Canvas& canvas = ui::makeCanvas(scene);
  GameObject& root = canvas.gameObject();
  EventSystem events(canvas);

  GameObject& hud =
      ui::makePanel(root, "Hud", Anchors::fill(), Color(0.1f, 0.1f, 0.12f, 0.6f), 12).gameObject();
  ui::makeText(hud, "Title", Anchors::pinned(ui::point::top, {600, 60}),
               "<color=orange>Carrom</color> <color=#FFFFFF80>night</color>", 40);
  Text& score = ui::makeText(hud, "Score", Anchors::pinned(ui::point::topRight, {300, 50}),
                             "Score <color=yellow>120</color>", 28);
  int clicks = 0;
  // Button 0 spans x 20 to 220 and y 20 to 80, which puts its centre at the `button0` point used
  // below.
  for (int i = 0; i < 4; ++i) {
    ui::makeButton(hud, "Btn" + std::to_string(i),
                   Anchors::pinned(ui::point::bottomLeft, {200, 60}, {20.0f + 220.0f * i, 20}),
                   "Button", Color(1.0f, 0.7f, 0.2f, 1.0f), [&] { ++clicks; });
  }
  int sliderChanges = 0;
  Slider& power =
      ui::makeSlider(hud, "Power", Anchors::pinned(ui::point::right, {400, 30}, {-20, 0}), 0, 1,
                     0.5f, Color::black(), Color::white());
  power.onValueChanged = [&](float) { ++sliderChanges; };
  ui::makeToggle(hud, "Sound", Anchors::pinned(ui::point::left, {300, 40}, {20, 100}), "Sound",
                 true);
  ui::makeInputField(hud, "Name", Anchors::pinned(ui::point::left, {300, 50}, {20, 40}), "Name");
  // The content is 700 units high in a view of 300, so there are 400 units to scroll through.
  ScrollRect& scroll = ui::makeScrollView(
      hud, "Scores", Anchors::pinned(ui::point::centre, {400, 300}), 10 * 70, Color::black());
  for (int i = 0; i < 10; ++i) {
    GameObject& row = ui::makePanel(scroll.content->gameObject(), "Row" + std::to_string(i),
                                    Anchors::pinned(ui::point::top, {380, 60}, {0, -70.0f * i}),
                                    Color(0.2f, 0.2f, 0.2f, 1.0f))
                          .gameObject();
    ui::makeText(row, "Label", Anchors::fill(10), "Row <color=green>ok</color>", 22);
  }
  // Lies between y 520 and 640, clear of the points pressed below. Its group alpha brings faded
  // children into the measured drawing.
  GameObject& dialog =
      ui::makePanel(root, "Dialog", Anchors::pinned(ui::point::top, {500, 120}, {0, -80}),
                    Color(0, 0, 0, 0.8f))
          .gameObject();
  dialog.addComponent<CanvasGroup>().alpha = 0.7f;
  ui::makeText(dialog, "Message", Anchors::fill(10), "Your turn", 30);
  ui::makeText(dialog, "Hint", Anchors::pinned(ui::point::bottom, {400, 30}), "tap to aim", 20);

  // The new elements need a layout pass before the pointer positions below match what is on the
  // canvas.
  canvas.updateLayout();
  ASSERT_GE(canvas.drawOrder().size(), 50u);

  // Copied here, before counting starts, so that setting the score in each frame needs no new
  // string on the caller's side.
  const std::string sameScore = score.text();
  const Vector2 button0{120, 50};
  const Vector2 sliderAt{1280 - 20 - 200, 360};
  const Vector2 inScroll{640, 300};
  // One list serves the warm-up and the counted frames, so storage it has already grown can be
  // used again.
  UiDrawList list;
  float scrollLowest = 1e9f;
  float scrollHighest = -1e9f;
  // Plays a script of ten frames: click a button, drag the slider, drag the scroll view, then
  // rest. `up` changes sign with each round, so one round scrolls by 80 units and the next scrolls
  // back; without that the view would soon stand at its end.
  const auto frame = [&](int i) {
    const float up = (i / 10) % 2 == 0 ? 40.0f : -40.0f;
    UiPointer p;
    switch (i % 10) {
      case 0:
        p = {true, true, false, button0};
        break;
      case 1:
        p = {false, false, true, button0};
        break;
      case 2:
        p = {true, true, false, sliderAt};
        break;
      case 3:
        // The offset varies with `i`, so the value dragged to differs from one round to the next.
        p = {true, false, false, sliderAt + Vector2(60.0f + float(i % 7), 0)};
        break;
      case 4:
        p = {false, false, true, sliderAt - Vector2(90, 0)};
        break;
      case 5:
        p = {true, true, false, inScroll};
        break;
      case 6:
        p = {true, false, false, inScroll + Vector2(0, up)};
        break;
      case 7:
        p = {true, false, false, inScroll + Vector2(0, 2 * up)};
        break;
      case 8:
        p = {false, false, true, inScroll + Vector2(0, 2 * up)};
        break;
      default:
        p = {false, false, false, {900, 600}};
        break;
    }
    events.process(p, {});
    score.setText(sameScore);
    canvas.buildDrawList(list);
    scrollLowest = std::min(scrollLowest, scroll.content->anchoredPosition.y);
    scrollHighest = std::max(scrollHighest, scroll.content->anchoredPosition.y);
  };
  // Two full rounds, so each pointer case and both scroll directions have run before counting
  // begins.
  for (int i = 0; i < 20; ++i) frame(i);
  const int clicksBefore = clicks;
  const int sliderChangesBefore = sliderChanges;
  // Taken after frame 19. The counted run ends on frame 99, at the same point of a scroll-back
  // round, so the same rows are in view and the two command counts can be compared.
  const std::size_t commands = list.commands.size();
  // Forgets the warm-up, so the distance checked below comes from the counted frames alone.
  scrollLowest = 1e9f;
  scrollHighest = -1e9f;

  CountAllocations counting;
  for (int i = 0; i < 100; ++i) frame(i);
  // Stopped before the checks, which might allocate themselves.
  const long allocations = counting.stop();

  EXPECT_EQ(allocations, 0);
  // The frames did real work: clicks delivered, the slider dragged, the view scrolled,
  // the same commands drawn (rows scrolled out of the view are culled, so not all 50).
  EXPECT_EQ(clicks - clicksBefore, 10);
  EXPECT_GE(sliderChanges - sliderChangesBefore, 20);
  EXPECT_GT(scrollHighest - scrollLowest, 50.0f);
  EXPECT_EQ(list.commands.size(), commands);
  EXPECT_GE(commands, 30u);
}

}  // namespace
}  // namespace engine
