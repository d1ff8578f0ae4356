/*
 * Writes the load's own error, or a fixed message when load is null or has not failed, and then
 * opens the panel; text and panel may each be null.
 */
#include "game/shell/load_failure.h"

#include "engine/app/scene_load.h"
#include "engine/ui/text.h"
#include "game/set_active.h"

namespace game {

void showLoadFailure(engine::GameObject* panel, engine::Text* text,
                     const std::shared_ptr<engine::SceneLoad>& load) {
  if (text != nullptr) {
    text->setText(load && load->failed() ? load->error()
                                        : "The game is missing from this installation.");
  }
  setActive(panel, true);
}

}  // namespace game
