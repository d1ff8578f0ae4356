#pragma once
// A rectangle drawn from a sprite or as a solid (optionally rounded) colour.

#include "engine/core/image.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

// Where a partial fill starts: Start fills left-to-right, bottom-to-top or clockwise;
// End fills right-to-left, top-to-bottom or counter-clockwise.
enum class FillOrigin { Start, End };

class Image : public Component {
 public:
  Image() = default;
  explicit Image(Color colour, const Sprite* image = nullptr) : color(colour), sprite(image) {}

  Color color = Color::white();
  // Not owned; must outlive the image. nullptr draws a solid rectangle.
  const Sprite* sprite = nullptr;
  float cornerRadius = 0.0f;  // canvas units
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;  // 0 .. 1, clamped when drawn
  FillOrigin fillOrigin = FillOrigin::Start;
  // Whether the pointer hits this image (and so the element and its button, if any).
  bool raycastTarget = true;
  // Draw the sprite at its own aspect ratio, as large as fits, centred in the rect.
  bool preserveAspect = false;

  // The colour a button or toggle gives this image for its state; multiplied with
  // `color` when drawn. White unless a selectable targets this image.
  [[nodiscard]] Color stateTint() const { return stateTint_; }
  void setStateTint(Color tint) { stateTint_ = tint; }

 private:
  Color stateTint_ = Color::white();
};

}  // namespace engine
