// The striker's trigger contacts: falling into a pocket (a foul) and overlapping coins
// while it is placed.

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/contact_events.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/main_script.h"

#include <algorithm>
#include <array>

namespace game {

void mainScript::onTriggerEnter(const engine::TriggerEvent& event) {
  if (bGameOver) return;
  const GameObject& other = *event.other;
  if (other.name() == "holesTrigger") {
    cueBallPotted = true;
    if (cueBallRigidbody != nullptr) cueBallRigidbody->setVelocity(Vector3(0.0f));
    showNotification("FOUL!\nStriker Pocketed", 3.0f);
    if (gameMode == TIME_TRIAL) {
      // The streak is lost, and the foul costs time and multiplier.
      ttBackToBackPots = 0;
      for (engine::Image* slot : ttBallsDisplayImgs) {
        if (slot != nullptr) slot->sprite = guiBallsTex[3];
      }
      ttCurrentTime -= 30;
      ttScoreMultiplier = std::max(ttScoreMultiplier - 0.5f, 1.0f);
      if (guiScoreMultiplierText != nullptr) {
        guiScoreMultiplierText->setText(multiplierText(ttScoreMultiplier));
      }
    } else if (gameMode == CHALLENGES) {
      // Lost once the foul notification has gone.
      scheduleGameCompleteAfterNotif = true;
      bGameOver = true;
      return;
    }
  }
  if (other.name() == "holesSoundTrigger") holesSoundTriggerOnEnter();
  if (ballIsStanding && other.compareTag("ballTag") && !aiPlaying) {
    // Placed over a coin: no shot until the striker is clear.
    strikerPlaceble = false;
    if (golaErrorObj != nullptr) golaErrorObj->setActive(true);
    showPowerMeter(false);
    showBottomBlinkingText("Don't Touch The Coins");
  }
}

void mainScript::onTriggerExit(const engine::TriggerEvent& event) {
  if (!ballIsStanding || !event.other->compareTag("ballTag") || cueBallObj == nullptr) return;
  std::array<engine::Collider*, 4> near{};
  const int count =
      eng().physics().overlapSphere(cueBallObj->position(), 0.7f, ballsLayerMask, near);
  if (count == 0 && !aiPlaying) {
    strikerPlaceble = true;
    if (golaErrorObj != nullptr) golaErrorObj->setActive(false);
    showPowerMeter(true);
    hideBottomBlinkingText();
  }
}

}  // namespace game
