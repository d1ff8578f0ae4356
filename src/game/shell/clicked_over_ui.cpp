#include "game/shell/clicked_over_ui.h"

#include "engine/app/engine.h"

namespace game {

bool ClickedOverUi::test(engine::Engine& engine) {
  engine::EventSystem* events = engine.eventSystem();
  if (events == nullptr) return false;
  const engine::Input& input = engine.input();
  // The game's frame runs before the event system's pass, so the point is tested now.
  if (events->isPointerOverUi(input.pointerPosition())) return true;
  if (input.touchCount() > 0 && input.touch(0).phase == engine::TouchPhase::Began) {
    return events->isPointerOverUi(input.touch(0).position);
  }
  return false;
}

}  // namespace game
