// The aiming guide: the prediction of the striker's first contact along the aim, and which
// of the guide's parts are shown for each guide type.

#include "engine/render/mesh_renderer.h"
#include "game/main_script.h"
#include "game/shot/shot_physics.h"

namespace game {

namespace {

// Reach of the ray that sizes the MED line; if nothing on the table-side mask lies within it, that
// line keeps its last length.
constexpr float kCastLength = 100.0f;
// The main line stops short of the contact, so it ends at the ring instead of under it.
constexpr float kMainLineShortening = 0.54f;

}  // namespace

// Predicts the contact first, then places the guide's parts from it. When nothing is hit, the
// ring, the arrows and the main line's length keep their last values, though the main line still
// follows the striker and the aim.
void mainScript::updateGuide() {
  if (cueBallObj == nullptr || cueParentObjTransform == nullptr ||
      guideMainLineTransform == nullptr) {
    return;
  }
  engine::PhysicsWorld& physics = eng().physics();
  const Vector3 strikerPos = cueBallObj->position();
  const Vector3 aim = cueParentObjTransform->forward();
  // The lines lie flat on the board whatever the pivot's pitch and roll.
  const engine::Quaternion aimYawOnly =
      engine::eulerToQuat({0.0f, cueParentObjTransform->eulerAngles().y, 0.0f});

  // Only x and z follow the striker; the line keeps its own height.
  guideMainLineTransform->setPosition(
      {strikerPos.x, guideMainLineTransform->position().y, strikerPos.z});
  guideMainLineTransform->setRotation(aimYawOnly);

  const shotPhysics::ContactPrediction p =
      shotPhysics::predictContact(physics, strikerPos, aim, sCastRadiusStriker, ballLineLayerMask,
                                  &lineHit);
  if (p.hit) {
    const bool coinHit = p.coinHit;
    guideReflectDirVec = p.reflectDir;
    guideColRingPosVec = p.ringPos;
    if (guideColRingTransform != nullptr) guideColRingTransform->setPosition(guideColRingPosVec);
    if (guideDirStrikerTrans != nullptr) {
      guideDirStrikerTrans->setPosition(guideColRingPosVec);
      guideDirStrikerTrans->setRotation(p.strikerRotation);
      // Zero for a full, head-on hit, growing as the contact gets thinner. A contact that is not a
      // coin leaves the last angle in place.
      if (coinHit) guideTempAngle = engine::angleBetween(aim, -p.normal);
    }
    if (guideDirTargetTrans != nullptr) {
      // The normal points from the contact back towards the ring, so this steps two cast radii
      // past the ring's centre: with a radius of 0.5, one unit.
      guideDirTargetTrans->setPosition(p.ringPos - p.normal * (2.0f * sCastRadiusStriker));
      guideDirTargetTrans->setRotation(p.targetRotation);
      lastTargetVector = guideDirTargetTrans->forward();
    } else {
      lastTargetVector = p.targetDir;
    }

    Vector3 lineScale = guideMainLineTransform->localScale();
    // A contact 10 away gives a z scale of 9.46.
    lineScale.z = p.distance - kMainLineShortening;
    guideMainLineTransform->setLocalScale(lineScale);

    // Leaves only now, so the reflection, ring position and target direction above stay current
    // even with the guide hidden.
    if (guideType == NO) return;
    if (guideDirTargetMesh != nullptr) {
      if (coinHit) {
        // The target arrow comes back only for a human's LONG guide; other types leave it as it
        // was.
        if (guideType == LONG && !aiPlaying) guideDirTargetMesh->setActive(true);
      } else {
        guideDirTargetMesh->setActive(false);
      }
    }
  }

  if (guideType == MED && guideFullLineTransform != nullptr) {
    guideFullLineTransform->setPosition(guideMainLineTransform->position());
    guideFullLineTransform->setRotation(guideMainLineTransform->rotation());
    // Overwrites lineHit from the prediction, which is harmless here because p holds its own
    // results.
    if (physics.raycast(strikerPos, aim, kCastLength, tableSideLayerMask, lineHit)) {
      Vector3 scale = guideFullLineTransform->localScale();
      scale.z = lineHit.distance;
      guideFullLineTransform->setLocalScale(scale);
    }
  }
}

// Switches the parts without storing val in guideType, which updateGuide reads. Every part is set
// on each valid call, so those of the previous type go off.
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
