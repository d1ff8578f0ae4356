#pragma once
// An image that stands in for the system pointer: while the component is enabled, its
// object active and a pointer on the screen, the system pointer is hidden and the image's
// pivot sits on the pointer. The pointer is the engine's primary pointer (a finger, or the
// mouse, held or hovering); a finger's marker goes when the finger lifts.

#include "engine/scene/component.h"

namespace game {

class FollowMouse final : public engine::Behaviour {
 public:
  // Every frame: with no pointer on the screen the object's image is not drawn; otherwise
  // it is, the application is asked to hide the system pointer for this frame, and the
  // object's UI rect moves so that its pivot is at the pointer. An object without a
  // RectTransform under a canvas is not moved.
  void update() override;
};

}  // namespace game
