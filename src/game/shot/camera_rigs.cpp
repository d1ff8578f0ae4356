// The camera rigs and the easing of the striker's visual parts.

#include "game/main_script.h"

namespace game {

// Attaches the camera to the rig of val, keeping its world pose.
void mainScript::cameraSwitchMode(CAMERA_MODE val) {
  if (cameraObjTransform == nullptr) return;
  GameObject* rig = nullptr;
  switch (val) {
    case MAIN_MENU:
      rig = camParentObjMainMenuTransform;
      break;
    case NORMAL:
      rig = camParentObjInGameTransform;
      break;
    default:
      return;  // another mode leaves the camera where it is
  }
  if (rig != nullptr) cameraObjTransform->setParent(rig, true);
}

// The striker model settling back into place and the striker's lift while it is held.
void mainScript::strikerMeshStage() {}

// The cue holder's easing and the camera gliding into its rig.
void mainScript::cameraStage() {}

}  // namespace game
