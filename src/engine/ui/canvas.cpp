/*
 * Turns the object tree under the canvas into a flat list of draw commands for the window. The
 * reference resolution, the window size and the scale rule give one factor, recomputed whenever
 * one of them changes, which takes canvas units to pixels. updateLayout() walks the active
 * elements, stores each one's layout, clip, alpha and input flags on its RectTransform and records
 * the draw order; buildDrawList() runs that pass first and then reads the stored results. Canvas
 * space has y up and the draw list has y down, so the conversions to screen rects flip it.
 */
#include "engine/ui/canvas.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace engine {
namespace {

// Room for a screen of menus before the first pass has to grow the list.
constexpr std::size_t kExpectedElements = 256;

// NaN fails the comparison and becomes 1 too, which keeps the divisions and logarithms in
// updateScale() away from zero.
float atLeastOne(float v) { return v >= 1.0f ? v : 1.0f; }

Color multiply(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The part of `rect` a sprite fills at its own aspect ratio, centred.
ScreenRect fitAspect(const ScreenRect& rect, const Sprite* sprite) {
  // Falls back to the whole rect when there is no picture to take an aspect ratio from. A sprite
  // without a size of its own uses its texture's.
  if (sprite == nullptr || sprite->texture == nullptr) return rect;
  const float w = float(sprite->width > 0 ? sprite->width : sprite->texture->width());
  const float h = float(sprite->height > 0 ? sprite->height : sprite->texture->height());
  if (!(w > 0.0f) || !(h > 0.0f) || !(rect.width > 0.0f) || !(rect.height > 0.0f)) return rect;
  // The smaller ratio makes both sides fit: a 50 x 50 sprite in a 200 x 100 rect gets k = 2, so it
  // is drawn 100 x 100 with 50 pixels free on the left and right.
  const float k = std::min(rect.width / w, rect.height / h);
  ScreenRect fitted{0.0f, 0.0f, w * k, h * k};
  fitted.x = rect.x + (rect.width - fitted.width) * 0.5f;
  fitted.y = rect.y + (rect.height - fitted.height) * 0.5f;
  return fitted;
}

}  // namespace

// The screen starts out equal to the reference, so the scale is 1 until a window size is set. A
// NaN match becomes 0.5 here, while the setter ignores NaN and keeps the old value.
Canvas::Canvas(Vector2 referenceResolution, float matchWidthOrHeight)
    : reference_(atLeastOne(referenceResolution.x), atLeastOne(referenceResolution.y)),
      match_(std::isnan(matchWidthOrHeight) ? 0.5f : clamp01(matchWidthOrHeight)),
      screen_(reference_) {
  order_.reserve(kExpectedElements);
  updateScale();
}

void Canvas::setReferenceResolution(Vector2 resolution) {
  reference_ = {atLeastOne(resolution.x), atLeastOne(resolution.y)};
  updateScale();
}

void Canvas::setMatchWidthOrHeight(float match) {
  if (std::isnan(match)) return;
  match_ = clamp01(match);
  updateScale();
}

void Canvas::setScaleRule(CanvasScaleRule rule) {
  rule_ = rule;
  updateScale();
}

void Canvas::setScreenSize(int width, int height) {
  screen_ = {atLeastOne(float(width)), atLeastOne(float(height))};
  updateScale();
  // arrangedFor_ starts at (0, 0) and a screen side is at least 1, so the first call arranges even
  // when the window equals the reference. The scale is already up to date at this point.
  if (screen_ != arrangedFor_) arrange();
}

void Canvas::arrange() {
  arrangedFor_ = screen_;
  const bool upright = portrait();
  // An explicit stack instead of recursion. A parent is handled before its children are pushed,
  // and inactive objects are not filtered out, so they are already in place when they are shown
  // later.
  std::vector<GameObject*> pending{&gameObject()};
  while (!pending.empty()) {
    GameObject* object = pending.back();
    pending.pop_back();
    if (auto* anchors = object->getComponent<AspectAnchors>()) anchors->apply(upright);
    if (auto* stack = object->getComponent<StackLayout>()) stack->arrange(upright);
    // Reversed, so the children come off the stack in their own order.
    const auto& children = object->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
  }
}

void Canvas::updateScale() {
  if (rule_ == CanvasScaleRule::ShorterSide) {
    // With a 1280 x 720 reference, a 1080 x 2400 window and a 2400 x 1080 one both give 1080 / 720
    // = 1.5.
    scale_ = std::min(screen_.x, screen_.y) / std::min(reference_.x, reference_.y);
    return;
  }
  // Blending the logarithms keeps a window twice as wide and half as tall at scale 1
  // with match 0.5, where a linear blend would grow the canvas.
  const float logWidth = std::log2(screen_.x / reference_.x);
  const float logHeight = std::log2(screen_.y / reference_.y);
  // For a 2560 x 720 window on a 1280 x 720 reference the logarithms are 1 and 0; match 0.5 gives
  // 0.5, so the scale is about 1.41.
  scale_ = std::exp2(logWidth + (logHeight - logWidth) * match_);
}

RectLayout Canvas::rootLayout() const {
  RectLayout root;
  root.size = canvasSize();
  return root;
}

// The column lengths carry the rect's scale but not its turn, which screenRotation() reports
// separately. The top edge comes from the flip: at scale 1 in a 720 pixel high window, a centre at
// y = 100 with height 40 starts at 720 - 120 = 600.
ScreenRect Canvas::toScreenRect(const RectLayout& layout) const {
  const Vector2 centre = layout.centre();
  const float width = glm::length(layout.toCanvas.column0) * layout.size.x;
  const float height = glm::length(layout.toCanvas.column1) * layout.size.y;
  return {(centre.x - width * 0.5f) * scale_, screen_.y - (centre.y + height * 0.5f) * scale_,
          width * scale_, height * scale_};
}

// A turned rect can have its extremes at any corner, so all four are transformed: a 100 x 100 rect
// turned by 45 degrees gives a box about 141 wide. The highest canvas y becomes the top edge on
// screen.
ScreenRect Canvas::screenBounds(const RectLayout& layout) const {
  const Vector2 lo = layout.min;
  const Vector2 hi = layout.min + layout.size;
  Vector2 minCorner(kInfinity);
  Vector2 maxCorner(-kInfinity);
  for (const Vector2 corner : {lo, hi, Vector2(lo.x, hi.y), Vector2(hi.x, lo.y)}) {
    const Vector2 p = layout.toCanvas.apply(corner);
    minCorner = glm::min(minCorner, p);
    maxCorner = glm::max(maxCorner, p);
  }
  return {minCorner.x * scale_, screen_.y - maxCorner.y * scale_,
          (maxCorner.x - minCorner.x) * scale_, (maxCorner.y - minCorner.y) * scale_};
}

float Canvas::screenRotation(const RectLayout& layout) {
  const Vector2 x = layout.toCanvas.column0;
  // An x axis scaled down to nothing has no direction, so it counts as unturned.
  if (x.x == 0.0f && x.y == 0.0f) return 0.0f;
  // Counter-clockwise in the y-up canvas is clockwise-negative on the y-down screen.
  return -radToDeg(std::atan2(x.y, x.x));
}

void Canvas::updateLayout() {
  // The count goes up and the old order is dropped even when the canvas is inactive, so a hidden
  // canvas yields an empty draw list rather than last frame's elements.
  ++pass_;
  order_.clear();
  RectTransform* root = gameObject().getComponent<RectTransform>();
  if (root == nullptr || !gameObject().activeInHierarchy()) return;
  Inherited top;
  top.clip = {0.0f, 0.0f, screen_.x, screen_.y};
  visit(*root, rootLayout(), top);
}

// Inherited is passed by value, so what a group or mask changes here reaches this element's
// descendants but not its siblings.
void Canvas::visit(RectTransform& rect, const RectLayout& layout, Inherited inherited) {
  const RectTransform::Parts& parts = rect.parts();
  if (parts.group != nullptr && parts.group->enabled()) {
    const float groupAlpha = parts.group->alpha;
    // Alphas multiply down the tree: a group at 0.5 inside another at 0.5 shows at 0.25. A NaN
    // alpha hides the group. The two flags below can only be turned off by a group, never back on
    // for a child.
    inherited.alpha *= std::isnan(groupAlpha) ? 0.0f : clamp01(groupAlpha);
    inherited.interactable = inherited.interactable && parts.group->interactable;
    inherited.blocksRaycasts = inherited.blocksRaycasts && parts.group->blocksRaycasts;
  }
  RectTransform::Computed& computed = rect.computed_;
  computed.layout = layout;
  computed.clip = inherited.clip;
  computed.alpha = inherited.alpha;
  computed.interactable = inherited.interactable;
  computed.blocksRaycasts = inherited.blocksRaycasts;
  computed.pass = pass_;
  order_.push_back(&rect);

  if (Selectable* s = parts.selectable; s != nullptr && s->enabled()) {
    s->refreshVisuals(inherited.interactable && s->interactable);
  }
  if (ScrollRect* scroll = parts.scroll; scroll != nullptr && scroll->enabled()) {
    // Runs before the loop below computes the child layouts, so a change it makes to a child's
    // rect counts in this same pass.
    scroll->clampContent();
  }
  if (parts.mask != nullptr && parts.mask->enabled()) {
    // Narrowed only after this element's own clip was stored, so a mask cuts its descendants but
    // not itself. The clip is axis-aligned: a turned mask cuts to the box around it.
    inherited.clip = screenRectIntersection(inherited.clip, screenBounds(layout));
  }
  for (GameObject* child : rect.gameObject().children()) {
    // Skipping a child skips its whole subtree; the same goes for a child without a RectTransform,
    // even if objects further down have one.
    if (!child->activeSelf()) continue;
    RectTransform* childRect = child->getComponent<RectTransform>();
    if (childRect == nullptr) continue;
    visit(*childRect, childRect->layoutIn(layout), inherited);
  }
}

void Canvas::buildDrawList(UiDrawList& list) {
  updateLayout();
  list.clear();
  // An element adds at most two commands, an image and a text, so the command list does not grow
  // while it is being filled.
  if (list.commands.capacity() < order_.size() * 2) list.commands.reserve(order_.size() * 2);
  for (const RectTransform* rect : order_) drawElement(*rect, list);
}

void Canvas::drawElement(const RectTransform& rect, UiDrawList& list) const {
  const RectTransform::Computed& c = rect.computed_;
  // The negated comparisons also skip an element whose alpha or clip size is NaN.
  if (!(c.alpha > 0.0f) || !(c.clip.width > 0.0f) || !(c.clip.height > 0.0f)) return;
  const RectTransform::Parts& parts = rect.parts();
  const Image* image = parts.image != nullptr && parts.image->enabled() ? parts.image : nullptr;
  const Text* text = parts.text != nullptr && parts.text->enabled() && !parts.text->runs().empty()
                         ? parts.text
                         : nullptr;
  if (image == nullptr && text == nullptr) return;
  // Scroll lists keep many rows outside their viewport; those cost nothing to skip. An
  // unwrapped text may run past its rect, so only the clip can tell where it ends.
  const bool outside = !screenRectsOverlap(screenBounds(c.layout), c.clip);
  if (outside && (text == nullptr || text->wrap)) return;
  // The text may still reach into the clip, but the image ends at the rect and cannot be seen.
  if (outside) image = nullptr;

  const ScreenRect screen = toScreenRect(c.layout);
  const float rotation = screenRotation(c.layout);
  const float scaleX = glm::length(c.layout.toCanvas.column0);
  const float scaleY = glm::length(c.layout.toCanvas.column1);

  if (image != nullptr) {
    UiDrawCommand& cmd = list.commands.emplace_back();
    cmd.kind = UiDrawCommand::Kind::Quad;
    cmd.rect = image->preserveAspect ? fitAspect(screen, image->sprite) : screen;
    cmd.clip = c.clip;
    cmd.color = multiply(image->color, image->stateTint());
    // An image takes the inherited alpha into its colour. A text passes it on separately below,
    // because its runs bring their own colours.
    cmd.color.a *= c.alpha;
    cmd.sprite = image->sprite;
    // The smaller axis scale keeps corners round on an unevenly scaled rect: radius 8 at canvas
    // scale 1.5 with axis scales 2 and 1 gives 12 pixels.
    cmd.cornerRadius = std::max(0.0f, image->cornerRadius) * scale_ * std::min(scaleX, scaleY);
    cmd.fill = image->fillMethod;
    cmd.fillAmount = std::isnan(image->fillAmount) ? 0.0f : clamp01(image->fillAmount);
    cmd.fillFromEnd = image->fillOrigin == FillOrigin::End;
    cmd.rotation = rotation;
  }
  if (text != nullptr) {
    UiDrawCommand& cmd = list.commands.emplace_back();
    cmd.kind = UiDrawCommand::Kind::Text;
    cmd.rect = screen;
    cmd.clip = c.clip;
    cmd.color = text->color;
    cmd.rotation = rotation;
    // All texts share one run list, and a command names its part by start and count. The start has
    // to be read before this text's runs are appended.
    cmd.firstRun = int(list.runs.size());
    cmd.runCount = int(text->runs().size());
    cmd.fontSize = textPixelSize(*text, {screen.width, screen.height}, scaleY);
    cmd.bold = text->bold;
    cmd.wrap = text->wrap;
    cmd.align = text->align;
    cmd.valign = text->valign;
    cmd.alpha = c.alpha;
    const std::string_view source = text->text();
    for (const RichRun& run : text->runs()) {
      list.runs.push_back(TextRun{source.substr(run.begin, run.length), text->runColor(run)});
    }
  }
}

void Canvas::setTextMeasure(TextMeasure measure) { measure_ = std::move(measure); }

void Canvas::setTextScale(float scale) {
  textScale_ = std::isnan(scale) ? 1.0f : clamp(scale, 1.0f, 2.0f);
}

float Canvas::textPixelSize(const Text& text, Vector2 box, float scaleY) const {
  const float designed = std::max(0.0f, text.fontSize) * scale_ * scaleY;
  // Without an enlargement, a measure, any runs or a positive size there is nothing to fit, so the
  // designed size is returned unmeasured.
  if (!(textScale_ > 1.0f) || !measure_ || text.runs().empty() || !(designed > 0.0f)) {
    return designed;
  }
  Text::FitMemo& memo = text.fitMemo;
  // Fitting can measure a text up to eight times, so the last result is kept and returned while
  // these inputs stay the same.
  if (memo.revision == text.revision() && memo.box == box && memo.designed == designed &&
      memo.scale == textScale_) {
    return memo.fitted;
  }
  std::string shown;
  // Only the characters covered by runs are drawn, so only those are measured.
  for (const RichRun& run : text.runs()) shown.append(text.text(), run.begin, run.length);
  // A grown text keeps a little room to spare on each side: whoever draws it may build
  // its glyphs at a slightly different size, and a wrapped text must not gain a line.
  constexpr float kRoom = 0.95f;
  const float width = box.x * kRoom;
  const auto fits = [&](float size) {
    const Vector2 used = measure_(shown, size, text.bold, text.wrap ? width : 0.0f);
    return used.x <= width && used.y <= box.y * kRoom;
  };
  // From the full size down in eight steps to the designed one, which the layout was
  // made for and which is kept even if it does not fit.
  constexpr int kSteps = 8;
  const float target = designed * textScale_;
  float fitted = designed;
  for (int k = 0; k < kSteps; ++k) {
    // Whole pixels, so the typeface is built at few sizes.
    const float size = std::floor(target - (target - designed) * float(k) / float(kSteps));
    // Rounding down can land on or below the designed size when the enlargement is small; later
    // steps are no larger, so the search ends with the designed size.
    if (size <= designed) break;
    if (fits(size)) {
      fitted = size;
      break;
    }
  }
  memo = {text.revision(), box, designed, textScale_, fitted};
  return fitted;
}

}  // namespace engine
