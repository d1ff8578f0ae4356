#pragma once
// A settings switch that shows the stored sound setting every time its screen is shown,
// and hides its "Background" picture while it is on.

#include "engine/scene/component.h"
#include "game/ui/activation_watch.h"

namespace engine {
class Image;
class Toggle;
}  // namespace engine

namespace game {

class toggleOnEnabled final : public engine::Behaviour {
 public:
  // The toggle's child "Background".
  engine::Image* graphic = nullptr;

  // Finds the background and follows the toggle's changes, ahead of whatever the toggle
  // already reports to. Call once, after the toggle has its own change handler.
  void wake();
  void update() override;

 private:
  engine::Toggle* toggle_ = nullptr;
  ActivationWatch watch_;
};

}  // namespace game
