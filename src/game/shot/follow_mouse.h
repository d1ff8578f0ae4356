#pragma once
// An image that stands in for the system pointer: while the component is enabled and its
// object active, the system pointer is hidden and the image's pivot sits on the pointer.
// The pointer is the engine's primary pointer (a finger, or the mouse, held or hovering).

#include "engine/scene/component.h"

namespace game {

class FollowMouse final : public engine::Behaviour {
 public:
  // Every frame: asks the application to hide the system pointer for this frame, and
  // moves the object's UI rect so that its pivot is at the pointer. An object without a
  // RectTransform under a canvas is not moved.
  void update() override;
};

}  // namespace game
