// Rect layout and canvas scaling.

#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Each layout test builds an element under a canvas root, reads its rect back in window pixels and
// compares it with a rect worked out separately. The table-driven cases state that rect as a
// formula over the canvas size, the scale and the window height, so one case serves several window
// shapes. Further tests cover fixed numbers, rotation, elements with no canvas, and the scale
// factor the formulas rely on. The last test checks that the builder helpers produce children at
// fixed paths with the right components on them.
constexpr float kPixelTolerance = 1e-3f;

struct ScreenSize {
  int width;
  int height;
};

// The shapes are 16:9, 4:3 and 20:9, so the canvas is tried both narrower and wider than the first
// one.
constexpr ScreenSize kScreens[] = {{1280, 720}, {1024, 768}, {2400, 1080}};

// Checks the four values separately, so a failure shows which edge or size is off. The text in
// what names the case, as the same check runs for many cases.
void expectRect(const ScreenRect& actual, const ScreenRect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kPixelTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kPixelTolerance) << what;
  EXPECT_NEAR(actual.width, expected.width, kPixelTolerance) << what;
  EXPECT_NEAR(actual.height, expected.height, kPixelTolerance) << what;
}

// What each case knows of the screen to state its expected rect: the canvas size C in
// canvas units, the scale s (pixels per unit) and the window height H in pixels.
struct Frame {
  // Multiplying by s gives the window size in pixels on both axes.
  Vector2 canvas;
  float s;
  // Needed for the y flip. Canvas y runs up and ScreenRect y runs down, so a top edge t units
  // above the bottom lands at screenHeight - t * s.
  float screenHeight;
};

// Pairs a way to build an element with the rect it must get. Both callbacks take all they need as
// arguments, so a case can be run again for another window in a new scene.
struct LayoutCase {
  const char* name;
  // Builds the element under the canvas root and returns the rect to measure.
  std::function<RectTransform&(GameObject& root)> build;
  // Takes the frame instead of holding fixed numbers, because the canvas size in units changes
  // with the window shape.
  std::function<ScreenRect(const Frame&)> expected;
};

std::vector<LayoutCase> layoutCases() {
  using ui::Anchors;
  return {
      {"stretched over the whole canvas",
       [](GameObject& root) -> RectTransform& {
         return ui::makeRect(root, "Full", Anchors::fill());
       },
       [](const Frame& f) {
         // The canvas size times the scale is the window size, so this rect covers the whole
         // window.
         return ScreenRect{0, 0, f.canvas.x * f.s, f.canvas.y * f.s};
       }},
      {"stretched with margins left 10 bottom 20 right 30 top 40",
       [](GameObject& root) -> RectTransform& {
         // The margins are given in the order left, bottom, right, top.
         return ui::makeRect(root, "Inset", Anchors::fill(10, 20, 30, 40));
       },
       [](const Frame& f) {
         // The y of the result is the top margin, 40, because ScreenRect counts down from the top.
         // The width loses 10 + 30 and the height 20 + 40.
         return ScreenRect{10 * f.s, 40 * f.s, (f.canvas.x - 40) * f.s, (f.canvas.y - 60) * f.s};
       }},
      {"stretched along the top, pivot at its left end, 100 shorter",
       [](GameObject& root) -> RectTransform& {
         // Both anchor points have the same y, so the anchor rect has no height. The sizeDelta
         // height of 60 is then the whole height, while -100 is added to the canvas width.
         Anchors a = Anchors::span(ui::point::topLeft, ui::point::topRight);
         // The pivot y of 1 holds the top edge on the anchor line, so the bar hangs down into the
         // canvas.
         a.pivot = {0, 1};
         a.sizeDelta = {-100, 60};
         return ui::makeRect(root, "TopBar", a);
       },
       [](const Frame& f) {
         // The pivot keeps the left end on the anchor; the shortening comes off the right.
         return ScreenRect{0, 0, (f.canvas.x - 100) * f.s, 60 * f.s};
       }},
      {"point anchor at the centre, moved by (50, 25)",
       [](GameObject& root) -> RectTransform& {
         // Default anchors give a 100 x 100 rect with its pivot and its anchor at the centre. The
         // cases that set no size rely on this.
         RectTransform& r = ui::makeRect(root, "Point", Anchors{});
         r.sizeDelta = {200, 100};
         r.anchoredPosition = {50, 25};
         return r;
       },
       [](const Frame& f) {
         // Centre at (C/2 + (50, 25)); y measured up, so the top is 50 above the centre.
         return ScreenRect{(f.canvas.x / 2 + 50 - 100) * f.s,
                           f.screenHeight - (f.canvas.y / 2 + 25 + 50) * f.s, 200 * f.s, 100 * f.s};
       }},
      {"pinned to the top-right corner, 20 in",
       [](GameObject& root) -> RectTransform& {
         return ui::makeRect(root, "Corner",
                             Anchors::pinned(ui::point::topRight, {300, 80}, {-20, -20}));
       },
       [](const Frame& f) {
         // The offset of -20 moves the right edge in, and the width of 300 is taken off after it,
         // giving C.x - 320. On a 1280 x 720 canvas at scale 1 the rect is (960, 20, 300, 80).
         return ScreenRect{(f.canvas.x - 320) * f.s, 20 * f.s, 300 * f.s, 80 * f.s};
       }},
      {"pivot at the bottom-left corner, scaled (2, 0.5) about it",
       [](GameObject& root) -> RectTransform& {
         RectTransform& r = ui::makeRect(root, "Scaled", Anchors{});
         // With the pivot at the corner, the lower-left corner stays at the canvas centre and
         // scaling grows the rect only to the right and up.
         r.pivot = {0, 0};
         r.gameObject().setLocalScale({2.0f, 0.5f, 1.0f});
         return r;
       },
       [](const Frame& f) {
         // The default 100 x 100 becomes 200 x 50. On a 1280 x 720 canvas at scale 1 the top is
         // 720 - (360 + 50) = 310.
         return ScreenRect{f.canvas.x / 2 * f.s, f.screenHeight - (f.canvas.y / 2 + 50) * f.s,
                           200 * f.s, 50 * f.s};
       }},
      {"scaled about the centre pivot",
       [](GameObject& root) -> RectTransform& {
         RectTransform& r = ui::makeRect(root, "Grown", Anchors{});
         r.gameObject().setLocalScale({1.5f, 1.5f, 1.0f});
         return r;
       },
       [](const Frame& f) {
         // 100 * 1.5 = 150, spread evenly about the centre pivot, so each edge is 75 from the
         // canvas centre.
         return ScreenRect{(f.canvas.x / 2 - 75) * f.s,
                           f.screenHeight - (f.canvas.y / 2 + 75) * f.s, 150 * f.s, 150 * f.s};
       }},
      {"nested: stretched child in a pinned parent",
       [](GameObject& root) -> RectTransform& {
         RectTransform& parent = ui::makeRect(
             root, "Box", Anchors::pinned(ui::point::bottomLeft, {400, 300}, {100, 50}));
         // Anchors are fractions of the parent's rect, not of the canvas: the left one is 100 +
         // 0.25 * 400 = 200.
         RectTransform& child = ui::makeRect(parent.gameObject(), "Inner",
                                             Anchors::span({0.25f, 0.5f}, {0.75f, 1.0f}));
         child.sizeDelta = {-20, -10};
         return child;
       },
       [](const Frame& f) {
         // Parent [100, 500] x [50, 350]; anchor rect [200, 400] x [200, 350]; shrunk by
         // 10 and 5 on each side: [210, 390] x [205, 345].
         return ScreenRect{210 * f.s, f.screenHeight - 345 * f.s, 180 * f.s, 140 * f.s};
       }},
      {"nested: child in the corner of a parent scaled 2 about its centre",
       [](GameObject& root) -> RectTransform& {
         RectTransform& parent = ui::makeRect(root, "Big", Anchors{});
         parent.sizeDelta = {200, 200};
         // The scale is set on the parent but the child is measured, so this case fails if a
         // parent's scale is not passed down to both the position and the size of its children.
         parent.gameObject().setLocalScale({2.0f, 2.0f, 1.0f});
         return ui::makeRect(parent.gameObject(), "Badge",
                             Anchors::pinned(ui::point::topRight, {50, 50}));
       },
       [](const Frame& f) {
         // Local [50, 100]^2 around the parent's centre, doubled: [100, 200]^2.
         return ScreenRect{(f.canvas.x / 2 + 100) * f.s,
                           f.screenHeight - (f.canvas.y / 2 + 200) * f.s, 100 * f.s, 100 * f.s};
       }},
      {"three levels of stretched insets",
       [](GameObject& root) -> RectTransform& {
         RectTransform& a = ui::makeRect(root, "A", Anchors::fill(10, 10, 10, 10));
         RectTransform& b = ui::makeRect(a.gameObject(), "B", Anchors::fill(20, 0, 0, 20));
         return ui::makeRect(b.gameObject(), "C", Anchors::span({0, 0}, {0.5f, 0.5f}));
       },
       [](const Frame& f) {
         // B spans [30, C.x - 10] x [10, C.y - 30]; C is its lower-left quarter.
         const float bw = f.canvas.x - 40;
         // A takes 10 off the top and 10 off the bottom, and B takes another 20 off the top, 40 in
         // all. The width loses 40 the same way, from the left and right.
         const float bh = f.canvas.y - 40;
         // For a canvas height of 720, bh is 680, so the top of C is 10 + 340 = 350 units up,
         // which is y = 370 at scale 1.
         return ScreenRect{30 * f.s, f.screenHeight - (10 + bh / 2) * f.s, bw / 2 * f.s,
                           bh / 2 * f.s};
       }},
  };
}

// Runs every case on every window size and checks two routes to the same rect: the one computed on
// request and the one stored by the layout pass.
TEST(UiLayout, RectsOnThreeScreenSizes) {
  for (const ScreenSize screen : kScreens) {
    // The vector returned here is a temporary that the range-for keeps alive until the loop ends,
    // so c stays valid.
    for (const LayoutCase& c : layoutCases()) {
      // A new scene for each case keeps elements of earlier cases out of the layout.
      Scene scene;
      Canvas& canvas = ui::makeCanvas(scene);
      // The window size must be set before the frame is filled, since the canvas size and the
      // scale both depend on it.
      canvas.setScreenSize(screen.width, screen.height);
      RectTransform& rect = c.build(canvas.gameObject());
      // Size and scale are taken from the canvas itself, so a wrong scale would not show up here.
      // ScaleWithScreenSize checks the scale against its own numbers.
      const Frame frame{canvas.canvasSize(), canvas.scaleFactor(), float(screen.height)};
      const std::string what = std::string(c.name) + " at " + std::to_string(screen.width) + "x" +
                               std::to_string(screen.height);
      // No layout pass has run yet, so screenRect() has to work out the rect by itself.
      expectRect(rect.screenRect(), c.expected(frame), what);

      // The layout pass must agree with the on-demand computation.
      canvas.updateLayout();
      // layout() is in canvas terms, so it goes through toScreenRect() before it can be compared
      // in pixels.
      const ScreenRect fromPass = canvas.toScreenRect(rect.layout());
      expectRect(fromPass, c.expected(frame), what + " (layout pass)");
    }
  }
}

TEST(UiLayout, LiteralRectsAt720p) {
  // Numbers worked out by hand, so a consistent mistake in the y flip cannot hide.
  Scene scene;
  Canvas& canvas = ui::makeCanvas(scene);
  canvas.setScreenSize(1280, 720);
  RectTransform& inset =
      ui::makeRect(canvas.gameObject(), "Inset", ui::Anchors::fill(10, 20, 30, 40));
  // The scale is 1 here, so units are pixels: 1280 - 10 - 30 = 1240 and 720 - 20 - 40 = 660.
  expectRect(inset.screenRect(), {10, 40, 1240, 660}, "inset");
  RectTransform& bottomLeft = ui::makeRect(
      canvas.gameObject(), "BL", ui::Anchors::pinned(ui::point::bottomLeft, {100, 50}, {5, 5}));
  // The top edge is 5 + 50 = 55 above the bottom of the window, so y is 720 - 55 = 665.
  expectRect(bottomLeft.screenRect(), {5, 665, 100, 50}, "bottom-left");
  EXPECT_NEAR(bottomLeft.rectSize().x, 100.0f, 1e-4f);
  EXPECT_NEAR(bottomLeft.rectSize().y, 50.0f, 1e-4f);
}

TEST(UiLayout, RectSizeIgnoresOwnScaleAndClampsNegative) {
  Scene scene;
  Canvas& canvas = ui::makeCanvas(scene);
  RectTransform& r = ui::makeRect(canvas.gameObject(), "R", ui::Anchors::fill(0, 0, 0, 0));
  // The scale of 3 must not reach rectSize(), which stays 1280 x 720 and not 3840 x 2160.
  r.gameObject().setLocalScale({3.0f, 3.0f, 1.0f});
  EXPECT_NEAR(r.rectSize().x, 1280.0f, 1e-3f);
  EXPECT_NEAR(r.rectSize().y, 720.0f, 1e-3f);
  // The width would be 1280 - 2000 = -720 and is clamped to 0. The height, 720 - 10 = 710, is left
  // as it is, so each axis is clamped on its own.
  r.sizeDelta = {-2000.0f, -10.0f};
  EXPECT_EQ(r.rectSize().x, 0.0f);
  EXPECT_NEAR(r.rectSize().y, 710.0f, 1e-3f);
}

TEST(UiLayout, RotationTurnsTheRectAboutItsPivot) {
  Scene scene;
  Canvas& canvas = ui::makeCanvas(scene);
  RectTransform& bar = ui::makeRect(canvas.gameObject(), "Bar", ui::Anchors{});
  bar.sizeDelta = {200, 40};
  bar.gameObject().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
  // Needed before the layout() reads below, which use the result of this pass.
  canvas.updateLayout();

  // Before the turn the bar is wide; after a quarter turn it stands upright.
  const Vector2 centre(640, 360);
  // The bar is 200 long, so once upright it reaches 100 above and below the centre but only 20 to
  // each side. A point 90 above is inside and one 90 to the right is not.
  EXPECT_TRUE(bar.containsScreenPoint(centre + Vector2(0, 90)));
  EXPECT_FALSE(bar.containsScreenPoint(centre + Vector2(90, 0)));
  // A counter-clockwise turn of 90 in the y-up canvas reads as -90 in screen terms, where y runs
  // down.
  EXPECT_NEAR(Canvas::screenRotation(bar.layout()), -90.0f, 1e-3f);
  // screenBounds() is the upright box around the turned corners: 640 - 20 = 620, 360 - 100 = 260,
  // with width and height swapped.
  const ScreenRect bounds = canvas.screenBounds(bar.layout());
  expectRect(bounds, {620, 260, 40, 200}, "bounds of the turned bar");
  // The unrotated rect keeps its centre.
  expectRect(bar.screenRect(), {540, 340, 200, 40}, "rect before the turn");

  // Turned about a corner pivot, the centre moves: pivot (0, 0) at the canvas centre,
  // a quarter turn counter-clockwise sends the bar up from the pivot, to its left.
  bar.pivot = {0, 0};
  // The turned bar covers 40 to the left of the pivot and 200 above it. The point is given with y
  // up, unlike ScreenRect, so +100 means above.
  EXPECT_TRUE(bar.containsScreenPoint(centre + Vector2(-20, 100)));
  EXPECT_FALSE(bar.containsScreenPoint(centre + Vector2(20, 100)));
  // This point lies inside the bar as it was before the turn, so it fails if the hit test ignores
  // the rotation.
  EXPECT_FALSE(bar.containsScreenPoint(centre + Vector2(100, 20)));
}

// Without a canvas there is no scale or window to map to, so the screen rect is empty, yet the
// element still has its own size of 100 units.
TEST(UiLayout, ElementOutsideACanvasHasNoScreenRect) {
  Scene scene;
  GameObject& loose = scene.createObject("Loose");
  RectTransform& rect = loose.addComponent<RectTransform>();
  EXPECT_EQ(rect.canvas(), nullptr);
  const ScreenRect r = rect.screenRect();
  EXPECT_EQ(r.width, 0.0f);
  EXPECT_EQ(r.height, 0.0f);
  // An empty rect must contain no point, not even the origin.
  EXPECT_FALSE(rect.containsScreenPoint({0, 0}));
  EXPECT_NEAR(rect.rectSize().x, 100.0f, 1e-4f);
}

struct ScaleCase {
  Vector2 reference;
  ScreenSize screen;
  // 0 follows the width ratio, 1 follows the height ratio, and values between blend the two.
  float match;
  float expectedScale;
};

// The expected scale is (width ratio)^(1 - match) * (height ratio)^match. For 2400 x 1080 the
// ratios are 1.875 and 1.5, so a match of 0.25 gives 1.875^0.75 * 1.5^0.25, about 1.773.
TEST(UiCanvas, ScaleWithScreenSize) {
  const ScaleCase cases[] = {
      {{1280, 720}, {1280, 720}, 0.5f, 1.0f},
      {{1280, 720}, {2560, 1440}, 0.5f, 2.0f},
      {{1280, 720}, {640, 360}, 0.0f, 0.5f},
      // Twice as wide, same height: width only 2, height only 1, halfway sqrt(2).
      {{1280, 720}, {2560, 720}, 0.0f, 2.0f},
      {{1280, 720}, {2560, 720}, 1.0f, 1.0f},
      {{1280, 720}, {2560, 720}, 0.5f, std::sqrt(2.0f)},
      {{1280, 720}, {1024, 768}, 0.5f, std::sqrt(0.8f * (768.0f / 720.0f))},
      {{1280, 720}, {2400, 1080}, 0.5f, std::sqrt(1.875f * 1.5f)},
      {{1280, 720}, {2400, 1080}, 0.25f, std::pow(1.875f, 0.75f) * std::pow(1.5f, 0.25f)},
      // Out-of-range match values are clamped.
      {{1280, 720}, {2560, 720}, 7.0f, 1.0f},
      {{1280, 720}, {2560, 720}, -3.0f, 2.0f},
  };
  for (const ScaleCase& c : cases) {
    Scene scene;
    Canvas& canvas = ui::makeCanvas(scene, c.reference, c.match);
    canvas.setScreenSize(c.screen.width, c.screen.height);
    EXPECT_NEAR(canvas.scaleFactor(), c.expectedScale, 1e-5f)
        << c.screen.width << "x" << c.screen.height << " match " << c.match;
    // Whatever the match, the canvas must fill the window exactly on both axes. Only its size in
    // units changes with the aspect ratio.
    EXPECT_NEAR(canvas.canvasSize().x * canvas.scaleFactor(), float(c.screen.width), 1e-2f);
    EXPECT_NEAR(canvas.canvasSize().y * canvas.scaleFactor(), float(c.screen.height), 1e-2f);
  }
}

TEST(UiCanvas, AnyAspectKeepsCentredContentOnScreen) {
  // A 600x400 dialog at the centre stays fully on screen from narrow 4:3 to wide 21:9,
  // and keeps its shape.
  for (const ScreenSize screen : {ScreenSize{1024, 768}, ScreenSize{2400, 1080},
                                  ScreenSize{3440, 1440}, ScreenSize{800, 600}}) {
    Scene scene;
    Canvas& canvas = ui::makeCanvas(scene);
    canvas.setScreenSize(screen.width, screen.height);
    RectTransform& dialog = ui::makeRect(canvas.gameObject(), "Dialog", ui::Anchors{});
    dialog.sizeDelta = {600, 400};
    const ScreenRect r = dialog.screenRect();
    EXPECT_GE(r.x, 0.0f);
    EXPECT_GE(r.y, 0.0f);
    EXPECT_LE(r.x + r.width, float(screen.width));
    EXPECT_LE(r.y + r.height, float(screen.height));
    // One scale serves both axes, so 600 / 400 = 1.5 holds in any window.
    EXPECT_NEAR(r.width / r.height, 1.5f, 1e-4f);
    EXPECT_NEAR(r.x + r.width / 2, screen.width / 2.0f, 1e-2f);
  }
}

TEST(UiCanvas, DegenerateSizesDoNotBreakTheLayout) {
  Scene scene;
  // A NaN match fails every ordered comparison, so a plain range clamp would let it through into
  // the scale.
  Canvas& canvas = ui::makeCanvas(scene, {0.0f, -5.0f}, std::nanf(""));
  EXPECT_TRUE(std::isfinite(canvas.scaleFactor()));
  // A minimised window can report a size of zero. The scale must stay finite and above zero, as
  // pixels are divided by it to get canvas units.
  canvas.setScreenSize(0, -10);
  EXPECT_TRUE(std::isfinite(canvas.scaleFactor()));
  EXPECT_GT(canvas.scaleFactor(), 0.0f);
  RectTransform& r = ui::makeRect(canvas.gameObject(), "R", ui::Anchors::fill());
  const ScreenRect rect = r.screenRect();
  EXPECT_TRUE(std::isfinite(rect.x) && std::isfinite(rect.width));
  UiDrawList list;
  // Nothing in the list is checked. The point is that building it from such sizes completes.
  canvas.buildDrawList(list);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Code that looks parts up by path depends on the child names the builders choose, so renaming one
// of them fails here.
TEST(UiBuilders, PartsAreFoundByPath) {
  Scene scene;
  Canvas& canvas = ui::makeCanvas(scene);
  GameObject& menu = ui::makeRect(canvas.gameObject(), "Menu", ui::Anchors::fill()).gameObject();
  ui::makeButton(menu, "PlayBtn", ui::Anchors{}, "Play", Color::white());
  ui::makeSlider(menu, "Volume", ui::Anchors{}, 0, 1, 1, Color::black(), Color::white());
  ui::makeToggle(menu, "Sound", ui::Anchors{}, "Sound", true);
  ui::makeInputField(menu, "Name", ui::Anchors{}, "Your name", 12);
  ui::makeScrollView(menu, "Stats", ui::Anchors{}, 500, Color::black());

  EXPECT_EQ(scene.find("Canvas"), &canvas.gameObject());
  const Text* label = scene.get("Canvas/Menu/PlayBtn/Label").getComponent<Text>();
  // Stops the test here, because the lines below dereference label.
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Play");
  EXPECT_TRUE(label->bold);
  // find() returns a pointer that can be tested, so a missing part is reported with its path.
  for (const char* path :
       {"Canvas/Menu/Volume/Fill Area/Fill", "Canvas/Menu/Volume/Handle Slide Area/Handle",
        "Canvas/Menu/Sound/Box/Checkmark", "Canvas/Menu/Sound/Label",
        "Canvas/Menu/Name/Placeholder", "Canvas/Menu/Name/Text",
        "Canvas/Menu/Stats/Viewport/Content"}) {
    const GameObject* part = scene.find(path);
    ASSERT_NE(part, nullptr) << path;
    EXPECT_NE(part->getComponent<RectTransform>(), nullptr) << path;
  }
  // The mask sits on the viewport, the parent of the content, so the content can move while the
  // clipping area stays put.
  EXPECT_NE(scene.get("Canvas/Menu/Stats/Viewport").getComponent<RectMask>(), nullptr);
  const Slider& volume = *scene.get("Canvas/Menu/Volume").getComponent<Slider>();
  EXPECT_EQ(volume.value(), 1.0f);
  // The slider must point at the very component found by path, not merely at some rect.
  EXPECT_EQ(volume.handleRect,
            scene.get("Canvas/Menu/Volume/Handle Slide Area/Handle").getComponent<RectTransform>());
  const Toggle& sound = *scene.get("Canvas/Menu/Sound").getComponent<Toggle>();
  EXPECT_TRUE(sound.isOn());
  // The toggle was built switched on, so its checkmark has to be enabled from the start, without a
  // click.
  EXPECT_TRUE(sound.checkmark->enabled());
  EXPECT_EQ(scene.get("Canvas/Menu/Name").getComponent<InputField>()->characterLimit, 12);
}

}  // namespace
}  // namespace engine
