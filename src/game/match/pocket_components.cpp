#include "game/match/pocket_components.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/main_script.h"

namespace game {

void holesTrigger::start() {
  // The controller records itself when it is created; it counts only if it is the one on
  // this scene's striker.
  const engine::GameObject* striker = gameObject().scene().find("gola");
  mainScript* controller = mainScript::instance;
  const bool onStriker =
      controller != nullptr && striker != nullptr && &controller->gameObject() == striker;
  mainScriptScript = onStriker ? controller : nullptr;
}

void eachHolesForce::start() { thisPosition = gameObject().position(); }

void rotateBall::start() {
  thisRigidbody = gameObject().getComponent<engine::Rigidbody>();
  thisTransform = &gameObject();
}

}  // namespace game
