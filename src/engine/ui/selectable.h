#pragma once
// The base of the UI elements that answer the pointer: buttons, toggles, sliders and
// input fields. Each tints a target image by its state.

#include "engine/core/math.h"
#include "engine/scene/component.h"

#include <functional>
#include <utility>

namespace engine {

class Image;

// Multiplied with the target image's own colour.
struct SelectableColors {
  Color normal = Color::white();
  Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class SelectableKind { Button, Toggle, Slider, InputField };

class Selectable : public Component {
 public:
  // Off: the element ignores the pointer and scripted operations, and shows `disabled`.
  bool interactable = true;
  // The image tinted by state; nullptr: the Image on the same object, if there is one.
  // Not owned; an image of the same scene.
  Image* targetGraphic = nullptr;
  SelectableColors colors;

  [[nodiscard]] virtual SelectableKind kind() const = 0;
  // Enabled, `interactable`, active in the hierarchy, and no canvas group above (or on)
  // the element turns interaction off. Computed now from the parent chain.
  [[nodiscard]] bool isInteractableInHierarchy() const;
  // While the pointer that pressed this element is held down over it.
  [[nodiscard]] bool isPressed() const { return pressed_; }

 protected:
  // Run by the canvas's layout pass each frame, before the element's children are laid
  // out, so a selectable may move or show its own parts. `interactableNow` is
  // isInteractableInHierarchy() as the pass found it.
  virtual void refreshVisuals(bool interactableNow);

 private:
  friend class Canvas;
  friend class EventSystem;
  bool pressed_ = false;
};

namespace detail {
// Calls a callback in a way that lets the callback replace itself (a message box that
// rebinds its own button from inside the click): the running function is moved out first
// and put back only if nothing was stored in its place.
template <typename Signature, typename... Args>
void invokeReplaceable(std::function<Signature>& slot, Args&&... args) {
  if (!slot) return;
  std::function<Signature> running = std::move(slot);
  slot = nullptr;
  running(std::forward<Args>(args)...);
  if (!slot) slot = std::move(running);
}
}  // namespace detail

}  // namespace engine
