/*
 * Keeps a sound switch in step with the store: wake chains a handler in front of the toggle's own,
 * and update sets the toggle when the watch reports its object newly active.
 */
#include "game/ui/toggle_on_enabled.h"

#include <functional>
#include <utility>

#include "engine/app/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"

namespace game {

void toggleOnEnabled::wake() {
  // A second pass would wrap the handler around itself again.
  if (toggle_ != nullptr) return;
  toggle_ = gameObject().getComponent<engine::Toggle>();
  if (engine::GameObject* background = gameObject().child("Background")) {
    graphic = background->getComponent<engine::Image>();
  }
  if (toggle_ == nullptr) return;
  if (graphic != nullptr) graphic->setEnabled(!toggle_->isOn());
  // Taken out before onValueChanged is overwritten below, or the earlier handler would be lost.
  std::function<void(bool)> reported = std::move(toggle_->onValueChanged);
  engine::Image* image = graphic;
  toggle_->onValueChanged = [image, reported = std::move(reported)](bool on) {
    if (image != nullptr) image->setEnabled(!on);
    if (reported) reported(on);
  };
}

void toggleOnEnabled::update() {
  if (!watch_.cameActive(engine().clock().frameCount())) return;
  if (toggle_ == nullptr) wake();
  if (toggle_ == nullptr) return;
  // Reported like a player's change when it differs, so the setting follows.
  toggle_->setIsOn(engine().store().getInt("soundEnabled", 1) == 1, true);
}

}  // namespace game
