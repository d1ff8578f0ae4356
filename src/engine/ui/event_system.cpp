/*
 * Turns one frame's pointer and typing into changes on the UI elements, then tells the game about
 * them. The pointer and text passes change state at once (pressed looks, slider values, toggles,
 * focus, field text) but only append to events_; deliver() runs the handlers afterwards. Hit
 * testing and refusals read the layout computed by the canvas's last pass, so each public entry
 * point that needs them calls updateLayout() first. Scripted operations share the private steps
 * and the same press_, focused_ and events_.
 */
#include "engine/ui/event_system.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

#include <cmath>

namespace engine {
namespace {

// More events than one frame of one pointer and one field can raise, so that queueing
// never allocates after construction.
constexpr std::size_t kEventCapacity = 64;

}  // namespace

EventSystem::EventSystem(Canvas& canvas) : canvas_(&canvas) { events_.reserve(kEventCapacity); }

GameObject* EventSystem::focusedObject() const {
  return focused_ != nullptr ? &focused_->gameObject() : nullptr;
}

// Walks the draw order backwards, so the element drawn last is tested first. The clip rect and the
// layout use different spaces, hence two points: with a screen 1080 high, window y 100 is 980 from
// the top for the clip test, while the layout test takes canvas coordinates.
RectTransform* EventSystem::hitTest(Vector2 windowPoint) const {
  if (!std::isfinite(windowPoint.x) || !std::isfinite(windowPoint.y)) return nullptr;
  const Vector2 canvasPoint = canvas_->windowToCanvas(windowPoint);
  const Vector2 topLeftPoint(windowPoint.x, canvas_->screenSize().y - windowPoint.y);
  const std::vector<RectTransform*>& order = canvas_->drawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const RectTransform& rect = **it;
    const RectTransform::Computed& c = rect.computed_;
    // Written as a negated comparison so that a NaN alpha is skipped as well as zero.
    if (!c.blocksRaycasts || !(c.alpha > 0.0f)) continue;
    const RectTransform::Parts& parts = rect.parts();
    const bool imageTarget =
        parts.image != nullptr && parts.image->enabled() && parts.image->raycastTarget;
    const bool textTarget =
        parts.text != nullptr && parts.text->enabled() && parts.text->raycastTarget;
    if (!imageTarget && !textTarget) continue;
    if (!screenRectContains(c.clip, topLeftPoint) || !c.layout.contains(canvasPoint)) continue;
    return *it;
  }
  return nullptr;
}

// A disabled component is passed over and the search goes on to its ancestors, unlike one that is
// merely not interactable. The climb ends at the canvas or at an object without a RectTransform.
Selectable* EventSystem::selectableAt(const RectTransform* hit) const {
  // The nearest selectable at or above the hit element takes the press, even when it is
  // not interactable: a disabled button still swallows the touch.
  for (const GameObject* o = hit != nullptr ? &hit->gameObject() : nullptr; o != nullptr;
       o = o->parent()) {
    const RectTransform* rect = o->getComponent<RectTransform>();
    if (rect == nullptr) break;
    Selectable* s = rect->parts().selectable;
    if (s != nullptr && s->enabled()) return s;
    if (rect->parts().canvas != nullptr) break;
  }
  return nullptr;
}

// Searched separately from the selectable, so one press can hold both a button and the scroll view
// around it; movePress() decides which of them gets the movement.
ScrollRect* EventSystem::scrollAt(const RectTransform* hit) const {
  for (const GameObject* o = hit != nullptr ? &hit->gameObject() : nullptr; o != nullptr;
       o = o->parent()) {
    const RectTransform* rect = o->getComponent<RectTransform>();
    if (rect == nullptr) break;
    ScrollRect* s = rect->parts().scroll;
    if (s != nullptr && s->enabled()) return s;
    if (rect->parts().canvas != nullptr) break;
  }
  return nullptr;
}

bool EventSystem::respondsNow(const Selectable& selectable) const {
  return refusalNow(selectable).empty();
}

std::string_view EventSystem::refusalNow(const Selectable& selectable) const {
  if (held_) return "the UI is held: what it shows is on its way out";
  return refusal(selectable);
}

// Returns the first reason found, or an empty string when the element can respond. The order
// matters: the fields of computed_ are read only after the pass check.
std::string_view EventSystem::refusal(const Selectable& selectable) const {
  const GameObject& object = selectable.gameObject();
  if (!object.activeInHierarchy()) return "the element is inactive";
  if (!selectable.enabled()) return "the element's component is disabled";
  if (!selectable.interactable) return "the element is not interactable";
  const RectTransform* rect = object.getComponent<RectTransform>();
  // An element the latest layout pass did not reach still holds values from an earlier pass, so
  // its pass number must match before the rest of computed_ means anything.
  if (rect == nullptr || rect->computed_.pass != canvas_->layoutPass()) {
    return "the element is not laid out under the canvas";
  }
  const RectTransform::Computed& c = rect->computed_;
  if (!c.interactable) return "a canvas group above the element is not interactable";
  if (!c.blocksRaycasts) return "a canvas group above the element lets the pointer through";
  if (!(c.alpha > 0.0f)) return "the element is hidden by a canvas group at alpha 0";
  // Partial visibility is enough: the element's screen bounds only have to overlap the clip rect.
  if (!screenRectsOverlap(canvas_->screenBounds(c.layout), c.clip)) {
    return "the element is clipped out of view";
  }
  return {};
}

void EventSystem::process(const UiPointer& pointer, const UiTextInput& text) {
  if (delivering_) return;
  canvas_->updateLayout();
  // Uses refusal() and not refusalNow(), because a hold alone must not end the edit of the focused
  // field.
  if (focused_ != nullptr && !refusal(*focused_).empty()) endEdit();
  pointerPass(pointer);
  // Runs after the pointer pass, so text typed in the frame whose click focuses a field already
  // goes into that field.
  textPass(text);
  deliver();
}

bool EventSystem::isPointerOverUi(Vector2 windowPoint) { return raycast(windowPoint) != nullptr; }

// Shares hitTest() with the pointer pass but leaves press_ and pointerOverUi_ alone, so it can be
// asked between frames without disturbing a press.
GameObject* EventSystem::raycast(Vector2 windowPoint) {
  canvas_->updateLayout();
  RectTransform* hit = hitTest(windowPoint);
  return hit != nullptr ? &hit->gameObject() : nullptr;
}

void EventSystem::pointerPass(const UiPointer& pointer) {
  const RectTransform* hover = hitTest(pointer.position);
  if (pointer.pressedThisFrame) {
    // A second press without a release in between: the first one never completes.
    if (press_.active) endPress(nullptr, press_.last, false);
    Selectable* target = selectableAt(hover);
    // The press is still recorded without a target, so it counts as over the UI and can still drag
    // the scroll view behind a disabled button.
    if (target != nullptr && !respondsNow(*target)) target = nullptr;
    beginPress(target, scrollAt(hover), hover != nullptr, pointer.position);
  } else if (press_.active && pointer.down) {
    movePress(hover, pointer.position);
  }
  // Not an else branch: a tap reported as pressed and released in the same frame begins and ends
  // its press here, and so still clicks.
  if (press_.active && (pointer.releasedThisFrame || !pointer.down)) {
    // Up without a release report (a lost touch) ends the press without a click.
    endPress(selectableAt(hover), pointer.position, pointer.releasedThisFrame);
  }
  // Read after endPress() has reset press_, so in the frame of a release only the hover counts.
  pointerOverUi_ = hover != nullptr || (press_.active && press_.startedOverUi);
}

void EventSystem::beginPress(Selectable* target, ScrollRect* scroll, bool overUi,
                             Vector2 position) {
  // Pressing the focused field keeps its edit going; any other target, or none, ends it before the
  // new press starts.
  if (focused_ != nullptr && target != focused_) endEdit();
  press_ = {};
  press_.active = true;
  press_.startedOverUi = overUi;
  press_.target = target;
  press_.scroll = scroll;
  press_.start = position;
  press_.last = position;
  if (target == nullptr) return;
  target->pressed_ = true;
  if (target->kind() == SelectableKind::Slider) {
    auto& slider = static_cast<Slider&>(*target);
    // Queued before the move so that onPointerDown runs ahead of onValueChanged. The slider
    // already has its new value by then, since both handlers run later in deliver().
    queue(EventKind::SliderPressed, slider);
    moveSlider(slider, slider.valueAtScreenPoint(position));
  }
}

// A slider target takes the movement before any scroll view is considered, so dragging a slider
// inside a scroll view does not scroll it.
void EventSystem::movePress(const RectTransform* hover, Vector2 position) {
  Selectable* target = press_.target;
  if (target != nullptr && target->kind() == SelectableKind::Slider) {
    auto& slider = static_cast<Slider&>(*target);
    // A slider that stops responding in mid-drag keeps its press but no longer follows the
    // pointer.
    if (respondsNow(slider)) moveSlider(slider, slider.valueAtScreenPoint(position));
  } else if (press_.scroll != nullptr) {
    // Positions are in window pixels, so the threshold is scaled to match: 10 canvas units at a
    // scale factor of 2 is 20 pixels.
    const float threshold = dragThreshold * canvas_->scaleFactor();
    if (!press_.dragging && glm::length(position - press_.start) > threshold) {
      // From here the touch scrolls; the button under it will not be clicked.
      press_.dragging = true;
      // last has followed the pointer in the frames below the threshold. Going back to start makes
      // the first scroll cover the whole movement: with a threshold of 20 pixels and the pointer
      // now 25 away, it scrolls by 25.
      press_.last = press_.start;
      if (target != nullptr) {
        target->pressed_ = false;
        // With no target left, endPress() returns early and no click can follow.
        press_.target = target = nullptr;
      }
    }
    if (press_.dragging) scrollBy(*press_.scroll, position - press_.last);
  }
  if (target != nullptr && target->kind() != SelectableKind::Slider) {
    // Pressed look only while the pointer is still over the element.
    target->pressed_ = selectableAt(hover) == target;
  }
  press_.last = position;
}

// Also the way to cancel: a null releasedOver with released false clears the pressed look and
// activates nothing. press_ is reset first, so the target is copied out beforehand.
void EventSystem::endPress(const Selectable* releasedOver, Vector2 position, bool released) {
  Selectable* target = press_.target;
  press_ = {};
  if (target == nullptr) return;
  target->pressed_ = false;
  const bool answers = released && respondsNow(*target);
  if (target->kind() == SelectableKind::Slider) {
    auto& slider = static_cast<Slider&>(*target);
    if (answers) moveSlider(slider, slider.valueAtScreenPoint(position));
    // Queued for a cancelled or refused press too, with false, so that a handler that reacted to
    // onPointerDown still gets its onPointerUp.
    queue(EventKind::SliderReleased, slider, answers);
    return;
  }
  if (!answers) return;
  // Both sides come from selectableAt(), so pressing a button's label and releasing on its image
  // still counts as the same element.
  if (releasedOver == target) {
    activate(*target);
  }
}

void EventSystem::activate(Selectable& selectable) {
  switch (selectable.kind()) {
    case SelectableKind::Button:
      queue(EventKind::Click, selectable);
      break;
    case SelectableKind::Toggle: {
      auto& toggle = static_cast<Toggle&>(selectable);
      toggle.setIsOn(!toggle.isOn(), false);
      // The new state travels in the event, so the handler gets the value this flip produced even
      // if the toggle changes again before delivery.
      queue(EventKind::ToggleChanged, toggle, toggle.isOn());
      break;
    }
    case SelectableKind::InputField: {
      auto& field = static_cast<InputField&>(selectable);
      // Clicking a field that already has focus changes nothing, so its next edit does not start
      // replacing the whole text again.
      if (focused_ != &field) {
        if (focused_ != nullptr) endEdit();
        focused_ = &field;
        field.setFocused(true);
      }
      break;
    }
    case SelectableKind::Slider:
      break;
  }
}

// Queues nothing when assign() returns false. A press and a release in one frame may both move the
// slider but leave a single event, because deliver() reads the value when it runs.
void EventSystem::moveSlider(Slider& slider, float value) {
  if (!slider.assign(value)) return;
  for (const PendingEvent& e : events_) {
    if (e.kind == EventKind::SliderChanged && e.target == &slider) return;
  }
  queue(EventKind::SliderChanged, slider);
}

// Converts a movement, not a point, so only the linear part of the inverse applies. At a scale
// factor of 2, a 30 pixel drag is 15 canvas units, then turned into the viewport's own axes; only
// the local y part scrolls. A viewport collapsed to zero scale has no inverse and the drag is
// ignored.
void EventSystem::scrollBy(ScrollRect& scroll, Vector2 windowDelta) {
  const RectTransform* view = scroll.viewportRect();
  if (view == nullptr) return;
  Affine2 toLocal;
  if (!view->layout().toCanvas.inverse(toLocal)) return;
  const Vector2 local = toLocal.applyLinear(windowDelta / canvas_->scaleFactor());
  scroll.scrollBy(local.y);
}

void EventSystem::textPass(const UiTextInput& text) {
  if (focused_ == nullptr) return;
  if (focused_->edit(text.backspaces, text.typed)) {
    bool queued = false;
    for (const PendingEvent& e : events_) {
      queued = queued || (e.kind == EventKind::FieldChanged && e.target == focused_);
    }
    if (!queued) queue(EventKind::FieldChanged, *focused_);
  }
  // Comes after the change is queued, so onValueChanged runs before onEndEdit.
  if (text.enter) endEdit();
}

void EventSystem::endEdit() {
  InputField* field = focused_;
  if (field == nullptr) return;
  focused_ = nullptr;
  field->setFocused(false);
  queue(EventKind::EditEnded, *field);
}

// The flag depends on the kind: a toggle's new state, or whether a slider's release was answered.
// The target is kept as a raw pointer and must still exist when deliver() reaches the event.
void EventSystem::queue(EventKind kind, Component& target, bool on) {
  events_.push_back(PendingEvent{kind, &target, on});
}

void EventSystem::deliver() {
  // A scripted operation inside a handler gets here while the outer loop is running; returning
  // leaves its events for that loop.
  if (delivering_) return;
  delivering_ = true;
  // By index: a handler's scripted operation may queue more events behind this one.
  for (std::size_t i = 0; i < events_.size(); ++i) {
    // A copy, because a handler that queues more events can make the vector reallocate.
    const PendingEvent e = events_[i];
    switch (e.kind) {
      case EventKind::Click: {
        auto& button = static_cast<Button&>(*e.target);
        // Only clicks are checked again at delivery; the other kinds report a change already made
        // and go out regardless.
        if (button.gameObject().activeInHierarchy()) detail::invokeReplaceable(button.onClick);
        break;
      }
      case EventKind::ToggleChanged:
        detail::invokeReplaceable(static_cast<Toggle&>(*e.target).onValueChanged, e.on);
        break;
      case EventKind::SliderPressed:
        detail::invokeReplaceable(static_cast<Slider&>(*e.target).onPointerDown);
        break;
      case EventKind::SliderChanged: {
        auto& slider = static_cast<Slider&>(*e.target);
        detail::invokeReplaceable(slider.onValueChanged, slider.value());
        break;
      }
      case EventKind::SliderReleased:
        detail::invokeReplaceable(static_cast<Slider&>(*e.target).onPointerUp, e.on);
        break;
      case EventKind::FieldChanged: {
        auto& field = static_cast<InputField&>(*e.target);
        detail::invokeReplaceable(field.onValueChanged, field.text());
        break;
      }
      case EventKind::EditEnded: {
        auto& field = static_cast<InputField&>(*e.target);
        detail::invokeReplaceable(field.onEndEdit, field.text());
        break;
      }
    }
  }
  events_.clear();
  delivering_ = false;
}

// Needs a layout pass from the caller. No hit test is made, so anything drawn over the element
// does not matter.
UiActionResult EventSystem::clickSelectable(Selectable& selectable) {
  if (const std::string_view why = refusalNow(selectable); !why.empty()) return {false, why};
  if (press_.active) endPress(nullptr, press_.last, false);
  // refusalNow() has already turned away an element without a RectTransform, so the pointer is not
  // null here.
  const RectTransform& rect = *selectable.gameObject().getComponent<RectTransform>();
  const Vector2 centre = rect.computed_.layout.centre() * canvas_->scaleFactor();
  beginPress(&selectable, nullptr, true, centre);
  endPress(&selectable, centre, true);
  return {true, {}};
}

UiActionResult EventSystem::click(GameObject& object) {
  canvas_->updateLayout();
  Selectable* selectable = object.getComponent<Selectable>();
  if (selectable == nullptr) return {false, "the object has no button, toggle or input field"};
  if (selectable->kind() == SelectableKind::Slider) {
    return {false, "the object is a slider, which is set by dragging, not clicked"};
  }
  // The result is fixed before the handlers run, so whatever they do to the element does not alter
  // it.
  const UiActionResult result = clickSelectable(*selectable);
  deliver();
  return result;
}

UiActionResult EventSystem::typeText(GameObject& inputField, std::string_view text) {
  canvas_->updateLayout();
  auto* field = inputField.getComponent<InputField>();
  if (field == nullptr) return {false, "the object has no input field"};
  // A field already being edited is not clicked again, so typing continues the current edit.
  if (focused_ != field) {
    if (const UiActionResult clicked = clickSelectable(*field); !clicked) return clicked;
  } else if (const std::string_view why = refusalNow(*field); !why.empty()) {
    return {false, why};
  }
  // Enter is always set, so focus is given up and onEndEdit is queued even for an empty text.
  textPass(UiTextInput{text, 0, true});
  deliver();
  return {true, {}};
}

UiActionResult EventSystem::setSlider(GameObject& slider, float value) {
  canvas_->updateLayout();
  auto* s = slider.getComponent<Slider>();
  if (s == nullptr) return {false, "the object has no slider"};
  if (std::isnan(value)) return {false, "the value is not a number"};
  if (const std::string_view why = refusalNow(*s); !why.empty()) return {false, why};
  // Only the value moves: no press is begun, so onPointerDown and onPointerUp do not run.
  moveSlider(*s, value);
  deliver();
  return {true, {}};
}

}  // namespace engine
