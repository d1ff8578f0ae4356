#pragma once
// Showing and hiding the scene objects the game looks up at start.

#include "engine/scene/game_object.h"

namespace game {

// A missing object (a scene without it) is skipped, never a crash.
inline void setActive(engine::GameObject* object, bool active) {
  if (object != nullptr) object->setActive(active);
}

}  // namespace game
