// The aiming guide: which of its parts are shown for each guide type.

#include "engine/render/mesh_renderer.h"
#include "game/main_script.h"

namespace game {

// The prediction of the first contact along the aim, drawn by the guide's parts.
void mainScript::updateGuide() {}

void mainScript::showGuideWithType(GUIDE_TYPE val) {
  const auto setRenderer = [](engine::MeshRenderer* renderer, bool on) {
    if (renderer != nullptr) renderer->setEnabled(on);
  };
  const auto setShown = [](GameObject* object, bool shown) {
    if (object != nullptr) object->setActive(shown);
  };
  bool lines = false;
  bool arrows = false;
  bool fullLine = false;
  switch (val) {
    case NO:
      break;
    case MED:
      fullLine = true;
      break;
    case FULL:
      lines = true;
      break;
    case LONG:
      lines = true;
      arrows = true;
      break;
    default:
      return;  // another value changes nothing
  }
  setRenderer(guideMainLineRenderer, lines);
  setRenderer(guideColRingRenderer, lines);
  setShown(guideDirStrikerMesh, arrows);
  setShown(guideDirTargetMesh, arrows);
  setShown(guideFullLineTransform, fullLine);
  if (val == LONG) {
    // The long guide's arrows: the striker's 1.6 long, the coin's 4.
    if (guideDirStrikerScalerTrans != nullptr) {
      Vector3 scale = guideDirStrikerScalerTrans->localScale();
      scale.z = 1.6f;
      guideDirStrikerScalerTrans->setLocalScale(scale);
    }
    if (guideDirTargetScalerTrans != nullptr) {
      Vector3 scale = guideDirTargetScalerTrans->localScale();
      scale.z = 4.0f;
      guideDirTargetScalerTrans->setLocalScale(scale);
    }
  }
}

}  // namespace game
