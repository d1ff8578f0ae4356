/*
 * Decides whether an element answers the pointer and tints its image by state.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace engine {

bool Selectable::isInteractableInHierarchy() const {
  if (!interactable || !enabled() || !gameObject().activeInHierarchy()) return false;
  // The walk starts at the element itself and ends at the root; a disabled group is passed over.
  for (const GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
    const CanvasGroup* group = o->getComponent<CanvasGroup>();
    if (group != nullptr && group->enabled() && !group->interactable) return false;
  }
  return true;
}

void Selectable::refreshVisuals(bool interactableNow) {
  Image* target = targetGraphic != nullptr ? targetGraphic : gameObject().getComponent<Image>();
  if (target == nullptr) return;
  // Tested before pressed_, so an element turned off while held shows the disabled tint.
  if (!interactableNow) {
    target->setStateTint(colors.disabled);
  } else if (pressed_) {
    target->setStateTint(colors.pressed);
  } else {
    target->setStateTint(colors.normal);
  }
}

}  // namespace engine
