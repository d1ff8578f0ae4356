#pragma once
// A value between a minimum and a maximum, set by dragging along a track. The slider
// stretches its fill rect from the start of the track to the value and stands its
// handle rect at the value (both by their anchors, each frame).

#include "engine/ui/selectable.h"

#include <functional>

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  [[nodiscard]] SelectableKind kind() const override { return SelectableKind::Slider; }

  [[nodiscard]] float value() const { return value_; }
  // Clamped to the range and, with whole numbers, rounded. With notify, onValueChanged is
  // called now, before returning, if the value changed. A NaN is ignored.
  void setValue(float v, bool notify = true);
  // 0 at the minimum, 1 at the maximum (0 when the range is empty).
  [[nodiscard]] float normalizedValue() const;
  void setNormalizedValue(float t, bool notify = true);

  [[nodiscard]] float minValue() const { return min_; }
  [[nodiscard]] float maxValue() const { return max_; }
  // The bounds in either order. The value is clamped into them without notification.
  void setRange(float minValue, float maxValue);
  [[nodiscard]] bool wholeNumbers() const { return wholeNumbers_; }
  // On: the value is always a whole number (rounded now, without notification).
  void setWholeNumbers(bool whole);

  // The value a window point (pixels, origin bottom-left) stands for: its place along the
  // track, clamped to the ends and snapped like setValue. The track is the handle's
  // parent rect, else the fill's parent rect, else the slider's own rect.
  [[nodiscard]] float valueAtScreenPoint(Vector2 windowPoint) const;

  SliderDirection direction = SliderDirection::LeftToRight;
  // Not owned; rects of the same scene, normally descendants of the slider.
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  // A drag's changes are reported from EventSystem::process() after the pointer pass,
  // at most once per frame.
  std::function<void(float)> onValueChanged;
  // A press of the pointer on the slider began: reported before the change of value the
  // press itself makes. Scripted sets (EventSystem::setSlider) are no press.
  std::function<void()> onPointerDown;
  // The press that began on the slider is over, reported after the last change of value
  // it made. `released` is true when the pointer was lifted, false when the press was
  // lost without a release: a cancelled touch, a new press or a scripted click before the
  // release, or the slider no longer answering the pointer (hidden, turned off). Every
  // reported press gets exactly one of these, even when the slider has gone inactive.
  std::function<void(bool released)> onPointerUp;

 protected:
  void refreshVisuals(bool interactableNow) override;

 private:
  friend class EventSystem;
  // The value as setValue would store it.
  [[nodiscard]] float constrain(float v) const;
  // Stores without notifying; whether the value changed.
  bool assign(float v);
  void placeParts();

  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
  bool wholeNumbers_ = false;
};

}  // namespace engine
