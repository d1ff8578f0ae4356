/*
 * Keeps the on state and the checkmark in step; the image is updated before onValueChanged runs,
 * so a handler sees the new state.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/image.h"

namespace engine {

void Toggle::setIsOn(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  showCheckmark();
  if (notify) detail::invokeReplaceable(onValueChanged, isOn_);
}

void Toggle::showCheckmark() {
  if (checkmark != nullptr) checkmark->setEnabled(isOn_);
}

void Toggle::refreshVisuals(bool interactableNow) {
  Selectable::refreshVisuals(interactableNow);
  showCheckmark();
}

}  // namespace engine
