#pragma once
// Turns one frame's pointer and typing into UI events: clicks, toggles, slider drags,
// scroll drags, input-field focus and editing. One pointer (a touch or the mouse).
//
// Each process() call runs, in this order:
//   1. a layout pass of the canvas;
//   2. a focused field that is no longer active or interactable ends its edit;
//   3. the pointer pass: press (topmost element under the pointer), movement while held
//      (slider drag; a scroll drag once the pointer has moved past dragThreshold, which
//      cancels the press of a button inside the scroll view), release (a click when the
//      pointer is released over the same element it pressed);
//   4. the text pass for the focused field: backspaces, then typed text, then enter;
//   5. the events, in the order they arose: clicks (Button::onClick), toggle changes,
//      slider presses (Slider::onPointerDown), slider changes (at most one per slider per
//      frame, with the value at delivery), slider releases (Slider::onPointerUp), field
//      changes (one per frame), ended edits.
// Elements respond only while active in the hierarchy, enabled and interactable (their
// own flag and every canvas group above). A click whose button an earlier handler of the
// same frame deactivated is dropped. A handler may replace any callback, its own too.

#include "engine/core/math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Canvas;
class Component;
class GameObject;
class InputField;
class RectTransform;
class ScrollRect;
class Selectable;
class Slider;

struct UiPointer {
  bool down = false;
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
  // Window pixels, origin at the bottom-left corner, y up.
  Vector2 position{0.0f, 0.0f};
};

struct UiTextInput {
  // UTF-8 typed this frame. Control characters and broken sequences are dropped.
  std::string_view typed;
  int backspaces = 0;
  bool enter = false;
};

// The outcome of a scripted operation; `reason` says why it was refused (a static text).
struct [[nodiscard]] UiActionResult {
  bool done = false;
  std::string_view reason;
  explicit operator bool() const { return done; }
};

class EventSystem {
 public:
  // The canvas must outlive the event system (both normally live as long as the scene).
  explicit EventSystem(Canvas& canvas);

  // Once per frame, after the game's own frame routines. Not to be called from a handler
  // (such a call does nothing).
  void process(const UiPointer& pointer, const UiTextInput& text = {});

  // Whether the pointer of the last process() was over a raycast target (an enabled
  // Image, or a Text with raycastTarget on) of an active element that is visible (canvas
  // group alpha above 0), blocks raycasts and is not clipped away, or a press that began
  // over one is still held.
  [[nodiscard]] bool isPointerOverUi() const { return pointerOverUi_; }
  // The same test for a window point now (a layout pass first). The game's frame runs
  // before process(), so a touch that starts this frame is tested with this.
  [[nodiscard]] bool isPointerOverUi(Vector2 windowPoint);
  // The object whose raycast target is topmost at a window point now, or nullptr.
  [[nodiscard]] GameObject* raycast(Vector2 windowPoint);
  // The input field being edited, or nullptr.
  [[nodiscard]] GameObject* focusedObject() const;

  // Scripted operations (tests, input scripts). Each runs a layout pass, refuses an
  // element the pointer could not use (inactive, disabled, not interactable, under a
  // canvas group that is not interactable, lets the pointer through or is at alpha 0, or
  // clipped out of view) and otherwise drives the same press, release, drag and typing
  // steps as the pointer, then delivers the events before returning. Called from inside a
  // handler, their events follow once the running handler returns.
  //
  // A press and release at the centre of a button, toggle or input field. A pointer
  // press in progress is cancelled first.
  UiActionResult click(GameObject& object);
  // Focuses the input field (as a click does, so the first edit replaces the text when
  // selectAllOnFocus is on), types `text`, then presses enter (ending the edit).
  UiActionResult typeText(GameObject& inputField, std::string_view text);
  // Moves the slider to `value` as a drag would (clamped, snapped); refuses a NaN.
  UiActionResult setSlider(GameObject& slider, float value);

  // How far (canvas units) a held pointer must move before a scroll view takes it over.
  float dragThreshold = 10.0f;

  // While held, no element answers the pointer or a scripted operation (they are refused
  // with a reason), as if each were not interactable; an input field being edited keeps
  // its edit, and nothing looks disabled. For a moment in which the elements shown are on
  // their way out (the game changing screens, say).
  void setHeld(bool held) { held_ = held; }
  [[nodiscard]] bool held() const { return held_; }

 private:
  enum class EventKind {
    Click,
    ToggleChanged,
    SliderPressed,
    SliderChanged,
    SliderReleased,
    FieldChanged,
    EditEnded
  };
  struct PendingEvent {
    EventKind kind;
    Component* target;
    bool on;
  };
  struct Press {
    bool active = false;
    bool startedOverUi = false;
    bool dragging = false;
    Selectable* target = nullptr;
    ScrollRect* scroll = nullptr;
    Vector2 start{0.0f};
    Vector2 last{0.0f};
  };

  [[nodiscard]] RectTransform* hitTest(Vector2 windowPoint) const;
  [[nodiscard]] Selectable* selectableAt(const RectTransform* hit) const;
  [[nodiscard]] ScrollRect* scrollAt(const RectTransform* hit) const;
  [[nodiscard]] bool respondsNow(const Selectable& selectable) const;
  [[nodiscard]] std::string_view refusal(const Selectable& selectable) const;
  // refusal(), and while held_ the hold's own reason first.
  [[nodiscard]] std::string_view refusalNow(const Selectable& selectable) const;

  void pointerPass(const UiPointer& pointer);
  void beginPress(Selectable* target, ScrollRect* scroll, bool overUi, Vector2 position);
  void movePress(const RectTransform* hover, Vector2 position);
  void endPress(const Selectable* releasedOver, Vector2 position, bool released);
  void activate(Selectable& selectable);
  void moveSlider(Slider& slider, float value);
  void scrollBy(ScrollRect& scroll, Vector2 windowDelta);
  void textPass(const UiTextInput& text);
  void endEdit();
  void queue(EventKind kind, Component& target, bool on = false);
  void deliver();
  [[nodiscard]] UiActionResult clickSelectable(Selectable& selectable);

  Canvas* canvas_;
  Press press_;
  InputField* focused_ = nullptr;
  bool pointerOverUi_ = false;
  bool delivering_ = false;
  bool held_ = false;
  std::vector<PendingEvent> events_;
};

}  // namespace engine
