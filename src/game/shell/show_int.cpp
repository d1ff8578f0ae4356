/*
 * Passes a full-screen ad request to the AdManager, if one exists.
 */
#include "game/main_script.h"
#include "game/shell/ad_manager.h"

namespace game {

void mainScript::ShowInt() {
  if (AdManager::instance != nullptr) AdManager::instance->ShowInt();
}

}  // namespace game
