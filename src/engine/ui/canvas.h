#pragma once
// The root of a UI: the object named "Canvas" carries it (and a RectTransform). It lays
// out every UI element under it for the window and fills the draw list each frame.
//
// Scaling: the canvas is laid out at a reference resolution and scaled to the window by
// one factor. By default it blends (in log space) the width ratio and the height ratio:
// match 0 follows the width, 1 the height, 0.5 both equally. With the shorter-side rule
// the factor is the window's shorter side over the reference's shorter side, so a phone
// held upright and the same phone turned draw every element at the same size. The root
// rect then covers the window: canvasSize() = screenSize() / scaleFactor().
//
// A window taller than wide is portrait. Whenever the window's size changes (and when the
// canvas is first given one) the canvas runs its arrangement pass: every AspectAnchors
// and StackLayout under it, inactive ones included, parents before children.
//
// Draw order is the hierarchy's depth-first order: a parent before its children, a
// later sibling over an earlier one; on one object the image before the text.

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class Text;

enum class CanvasScaleRule { MatchWidthOrHeight, ShorterSide };

class Canvas : public Component {
 public:
  explicit Canvas(Vector2 referenceResolution = {1280.0f, 720.0f}, float matchWidthOrHeight = 0.5f);

  // Sizes below one pixel (or NaN) count as one.
  void setReferenceResolution(Vector2 resolution);
  [[nodiscard]] Vector2 referenceResolution() const { return reference_; }
  // 0 .. 1, clamped.
  void setMatchWidthOrHeight(float match);
  [[nodiscard]] float matchWidthOrHeight() const { return match_; }
  void setScaleRule(CanvasScaleRule rule);
  [[nodiscard]] CanvasScaleRule scaleRule() const { return rule_; }

  // The window's size in pixels (the reference resolution until set). A side below one
  // pixel (a minimised window) counts as one. Runs the arrangement pass when the size
  // differs from the last one arranged for.
  void setScreenSize(int width, int height);
  [[nodiscard]] Vector2 screenSize() const { return screen_; }
  [[nodiscard]] bool portrait() const { return screen_.y > screen_.x; }
  // Places every AspectAnchors and StackLayout under the canvas for the window as it is.
  void arrange();
  // Window pixels per canvas unit.
  [[nodiscard]] float scaleFactor() const { return scale_; }
  // The root rect's size in canvas units.
  [[nodiscard]] Vector2 canvasSize() const { return screen_ / scale_; }

  // The root rect: from (0, 0) to canvasSize(), in canvas units.
  [[nodiscard]] RectLayout rootLayout() const;
  // Window pixels (origin bottom-left, y up) to canvas units (the same orientation).
  [[nodiscard]] Vector2 windowToCanvas(Vector2 windowPoint) const { return windowPoint / scale_; }
  // A laid-out rect in window pixels, origin top-left: the rect before its rotation.
  [[nodiscard]] ScreenRect toScreenRect(const RectLayout& layout) const;
  // The axis-aligned window-pixel box (origin top-left) around the turned rect.
  [[nodiscard]] ScreenRect screenBounds(const RectLayout& layout) const;
  // The rect's turn on screen in degrees clockwise, as the draw list wants it.
  [[nodiscard]] static float screenRotation(const RectLayout& layout);

  // Lays out every active element under the canvas and lets buttons, sliders, toggles,
  // fields and scroll views update their own parts. Run by buildDrawList() and by
  // EventSystem::process(); allocates nothing once the canvas has been through one pass
  // with as many elements.
  void updateLayout();
  // Replaces the list's contents with this frame's commands (after a layout pass). The
  // list's text views point into the canvas's texts: valid until a text changes or the
  // next build. Allocation-free in steady state when the same list is reused.
  void buildDrawList(UiDrawList& list);

  // How wide and tall (window pixels) a text measures at a pixel size, wrapped within
  // wrapWidth (0: on one line). The engine sets one when a typeface is at hand.
  using TextMeasure =
      std::function<Vector2(std::string_view text, float pixelSize, bool bold, float wrapWidth)>;
  void setTextMeasure(TextMeasure measure);
  // Every text is drawn this much larger than designed (clamped to 1 .. 2), but never
  // larger than fits its rect: a text that would overflow is drawn at the largest size
  // that fits, and never below its designed size. Without a measure texts keep their
  // designed size whatever the scale.
  void setTextScale(float scale);
  [[nodiscard]] float textScale() const { return textScale_; }
  // The pixel size this text is drawn at in a rect of this size (window pixels), with
  // scaleY the rect's own vertical scale.
  [[nodiscard]] float textPixelSize(const Text& text, Vector2 box, float scaleY) const;

  // The active elements in draw order, as the last layout pass found them.
  [[nodiscard]] const std::vector<RectTransform*>& drawOrder() const { return order_; }
  // Increases with every layout pass.
  [[nodiscard]] std::uint32_t layoutPass() const { return pass_; }

 private:
  struct Inherited {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    ScreenRect clip;
  };
  void visit(RectTransform& rect, const RectLayout& layout, Inherited inherited);
  void updateScale();
  void drawElement(const RectTransform& rect, UiDrawList& list) const;

  Vector2 reference_;
  float match_;
  float textScale_ = 1.0f;
  TextMeasure measure_;
  CanvasScaleRule rule_ = CanvasScaleRule::MatchWidthOrHeight;
  Vector2 arrangedFor_{0.0f, 0.0f};
  Vector2 screen_;
  float scale_ = 1.0f;
  std::uint32_t pass_ = 0;
  std::vector<RectTransform*> order_;
};

}  // namespace engine
