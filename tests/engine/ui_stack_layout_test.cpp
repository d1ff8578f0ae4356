// The canvas's shape-dependent layout: the shorter-side scale, anchors per orientation,
// and stacks that place their children in lines and columns, wrapping what does not fit,
// re-run whenever the window changes size.

#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/ui_builders.h"

namespace engine {
namespace {

using ui::Anchors;

class StackLayoutTest : public ::testing::Test {
 protected:
  StackLayoutTest() : canvas_(ui::makeCanvas(scene_, {1280.0f, 720.0f})) {
    canvas_.setScaleRule(CanvasScaleRule::ShorterSide);
    canvas_.setScreenSize(1280, 720);
  }

  RectTransform& item(GameObject& parent, const char* name, Vector2 size) {
    return ui::makeRect(parent, name, Anchors::pinned(ui::point::topLeft, size));
  }
  // Top-left corner and size in window pixels.
  static ScreenRect at(const RectTransform& rect) { return rect.screenRect(); }

  Scene scene_;
  Canvas& canvas_;
};

TEST_F(StackLayoutTest, TheShorterSideSetsTheScaleInEitherOrientation) {
  struct Case {
    int width, height;
    float scale;
    bool portrait;
  };
  const Case cases[] = {{1280, 720, 1.0f, false}, {720, 1280, 1.0f, true},
                        {800, 600, 600.0f / 720.0f, false}, {1080, 2340, 1.5f, true},
                        {2560, 1080, 1.5f, false}};
  for (const Case& c : cases) {
    canvas_.setScreenSize(c.width, c.height);
    EXPECT_FLOAT_EQ(canvas_.scaleFactor(), c.scale) << c.width << "x" << c.height;
    EXPECT_EQ(canvas_.portrait(), c.portrait);
    EXPECT_FLOAT_EQ(std::min(canvas_.canvasSize().x, canvas_.canvasSize().y), 720.0f);
  }
}

TEST_F(StackLayoutTest, ColumnsSideBySideInLandscapeOneUnderTheOtherUpright) {
  GameObject& box = ui::makeRect(canvas_.gameObject(), "Box", Anchors::fill()).gameObject();
  StackLayout& stack = box.addComponent<StackLayout>();
  stack.landscape = {.columns = 2, .paddingTop = 20.0f};
  stack.portrait = {.paddingTop = 20.0f};
  stack.lineSpacing = 10.0f;
  stack.columnGap = 40.0f;
  RectTransform& a = item(box, "A", {200.0f, 50.0f});
  RectTransform& b = item(box, "B", {200.0f, 50.0f});
  // A part that belongs to B: it keeps its place beside B and takes no room.
  RectTransform& tag = item(box, "Tag", {30.0f, 20.0f});
  LayoutElement& attached = tag.gameObject().addComponent<LayoutElement>();
  attached.attached = true;
  attached.offset = {210.0f, 15.0f};
  RectTransform& c = item(box, "C", {200.0f, 50.0f});
  c.gameObject().addComponent<LayoutElement>().newColumn = true;
  // Off the stack: stays where its anchors put it.
  RectTransform& free = item(box, "Free", {10.0f, 10.0f});
  free.gameObject().addComponent<LayoutElement>().ignore = true;
  free.anchoredPosition = {5.0f, -5.0f};

  canvas_.arrange();
  // 1280 wide: two columns of 200 and a gap of 40, centred.
  EXPECT_FLOAT_EQ(at(a).x, 420.0f);
  EXPECT_FLOAT_EQ(at(a).y, 20.0f);
  EXPECT_FLOAT_EQ(at(b).y, 80.0f);
  EXPECT_FLOAT_EQ(at(c).x, 660.0f);
  EXPECT_FLOAT_EQ(at(c).y, 20.0f);
  EXPECT_FLOAT_EQ(at(tag).x, at(b).x + 210.0f);
  EXPECT_FLOAT_EQ(at(tag).y, at(b).y + 15.0f);
  EXPECT_FLOAT_EQ(at(free).x, 5.0f);

  // Upright, at once: one centred column, C under B.
  const std::uint32_t before = c.placementCount();
  canvas_.setScreenSize(720, 1280);
  EXPECT_FLOAT_EQ(at(a).x, 260.0f);
  EXPECT_FLOAT_EQ(at(c).x, 260.0f);
  EXPECT_FLOAT_EQ(at(c).y, 140.0f);
  EXPECT_GT(c.placementCount(), before);
  EXPECT_FLOAT_EQ(at(free).x, 5.0f);
}

TEST_F(StackLayoutTest, ItemsShareALineUntilItIsFullAndKeepTheirOwnAnchors) {
  GameObject& box =
      ui::makeRect(canvas_.gameObject(), "Box", Anchors::pinned(ui::point::topLeft, {500.0f, 400.0f}))
          .gameObject();
  StackLayout& stack = box.addComponent<StackLayout>();
  stack.setShape({.horizontal = StackAlign::Start, .lineAlign = StackAlign::Start});
  stack.itemSpacing = 20.0f;
  stack.lineSpacing = 0.0f;
  RectTransform* cells[3];
  for (int k = 0; k < 3; ++k) {
    // Anchored at the box's left edge, pivot on the right, as an element sliding in from
    // that edge is: the stack writes only its anchored position.
    Anchors fromEdge;
    fromEdge.min = fromEdge.max = ui::point::topLeft;
    fromEdge.pivot = ui::point::topRight;
    fromEdge.sizeDelta = {200.0f, 100.0f};
    cells[k] = &ui::makeRect(box, "Cell", fromEdge);
    LayoutElement& how = cells[k]->gameObject().addComponent<LayoutElement>();
    how.sameLine = true;
    how.portraitSize = {150.0f, 100.0f};
  }
  canvas_.arrange();
  EXPECT_FLOAT_EQ(at(*cells[0]).x, 0.0f);
  EXPECT_FLOAT_EQ(at(*cells[1]).x, 220.0f);
  // A third would end at 640, past the box: it wraps.
  EXPECT_FLOAT_EQ(at(*cells[2]).x, 0.0f);
  EXPECT_FLOAT_EQ(at(*cells[2]).y, 100.0f);
  EXPECT_EQ(cells[1]->anchorMin, ui::point::topLeft);
  EXPECT_EQ(cells[1]->pivot, ui::point::topRight);
  EXPECT_FLOAT_EQ(cells[1]->anchoredPosition.x, 420.0f);

  // Upright the cells are narrower, and three fit.
  canvas_.setScreenSize(720, 1280);
  EXPECT_FLOAT_EQ(at(*cells[2]).x, 340.0f);
  EXPECT_FLOAT_EQ(at(*cells[2]).width, 150.0f);
  EXPECT_FLOAT_EQ(at(*cells[2]).y, 0.0f);
}

TEST_F(StackLayoutTest, AspectAnchorsFollowTheOrientationAndStopAtTheirMaximum) {
  GameObject& panel = ui::makeRect(canvas_.gameObject(), "Panel", Anchors::fill()).gameObject();
  AspectAnchors& anchors = panel.addComponent<AspectAnchors>(
      Anchors::fill(24.0f, 24.0f, 24.0f, 24.0f),
      Anchors::pinned(ui::point::top, {600.0f, 300.0f}, {0.0f, -50.0f}));
  anchors.landscapeMax = {1000.0f, 500.0f};
  canvas_.arrange();
  const RectTransform& rect = *panel.getComponent<RectTransform>();
  struct Case {
    int width, height;
    ScreenRect expected;
  };
  const Case cases[] = {
      {1280, 720, {140.0f, 110.0f, 1000.0f, 500.0f}},  // stretched, held at the maximum
      {800, 600, {20.0f, 91.6667f, 760.0f, 416.6667f}},  // 960 x 720 units: the width gives way
      {720, 1280, {60.0f, 50.0f, 600.0f, 300.0f}},     // portrait: its own anchors
  };
  for (const Case& c : cases) {
    canvas_.setScreenSize(c.width, c.height);
    const ScreenRect r = at(rect);
    EXPECT_NEAR(r.x, c.expected.x, 0.01f) << c.width << "x" << c.height;
    EXPECT_NEAR(r.y, c.expected.y, 0.01f);
    EXPECT_NEAR(r.width, c.expected.width, 0.01f);
    EXPECT_NEAR(r.height, c.expected.height, 0.01f);
  }
}

}  // namespace
}  // namespace engine
