/*
 * Slides the banner in and out and reports to the controller once it is gone. The controller fills
 * in the static request and calls showNotification(), which resets the slide and schedules
 * hideNotif(). That call or a tap turns the target to 1, and update() eases notifAnimValue towards
 * it. When the banner is away, update() clears the text, calls onNotificationComplete() and
 * switches the object off.
 */
#include "game/ui/notification_script.h"

#include "engine/app/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/main_script.h"

namespace game {

void notificationScript::wake() {
  if (awake) return;
  awake = true;
  engine::GameObject& banner = gameObject();
  rectTransform = banner.getComponent<engine::RectTransform>();
  if (engine::GameObject* text = banner.child("Text")) {
    notifTextComp = text->getComponent<engine::Text>();
  }
  avatarObjs = {banner.child("Avatar1"), banner.child("Avatar2")};
  for (int p = 0; p < 2; ++p) {
    avatarImages[p] =
        avatarObjs[p] != nullptr ? avatarObjs[p]->getComponent<engine::Image>() : nullptr;
  }
  if (engine::GameObject* striker = banner.scene().find("gola")) {
    mainScriptScript = striker->getComponent<mainScript>();
  }
  if (rectTransform != nullptr) {
    // The designed y has to be read before the last line of this block moves the banner to y 0.
    targetPosY = rectTransform->anchoredPosition.y;
    placementSeen = rectTransform->placementCount();
    notifAnimValue = 1.0f;
    rectTransform->anchoredPosition.y = targetPosY - targetPosY * notifAnimValue;
  }
}

void notificationScript::showNotification() {
  wake();
  // Must run before y is written below, or a freshly placed y would be lost.
  takeNewPlacement();
  if (notifText.empty()) return;
  notifAnimTarget = 0.0f;
  notifAnimValue = 1.0f;
  if (rectTransform != nullptr) rectTransform->anchoredPosition.y = targetPosY - targetPosY;
  gameObject().setActive(true);
  fillStep();
  engine::Scheduler& scheduler = engine().scheduler();
  // Drops the timer of a banner already showing, so the new text gets its full time.
  scheduler.cancelInvoke("hideNotif");
  scheduler.invoke("hideNotif", timeout);
}

void notificationScript::fillStep() {
  if (notifTextComp != nullptr) notifTextComp->setText(notifText);
  const int turn = mainScript::currentTurn == PLAYER_2 ? 1 : 0;
  if (mainScriptScript != nullptr && avatarImages[turn] != nullptr) {
    const int avatar = mainScript::chosenAvatar[turn];
    // An index outside the picture list leaves the old sprite in place.
    if (avatar >= 0 && avatar < int(mainScriptScript->avatarTexArray.size())) {
      avatarImages[turn]->sprite = mainScriptScript->avatarTexArray[avatar];
    }
  }
  if (avatarObjs[0] != nullptr) avatarObjs[0]->setActive(turn == 0);
  if (avatarObjs[1] != nullptr) avatarObjs[1]->setActive(turn == 1);
}

void notificationScript::hideNotif() { notifAnimTarget = 1.0f; }

void notificationScript::takeNewPlacement() {
  if (rectTransform == nullptr || rectTransform->placementCount() == placementSeen) return;
  placementSeen = rectTransform->placementCount();
  targetPosY = rectTransform->anchoredPosition.y;
}

void notificationScript::update() {
  wake();
  takeNewPlacement();
  if (rectTransform != nullptr) {
    // 10 % past the anchor origin, so the banner is fully out of view when it leaves.
    rectTransform->anchoredPosition.y = targetPosY - 1.1f * notifAnimValue * targetPosY;
  }
  engine::Engine& eng = engine();
  notifAnimValue = engine::smoothDamp(notifAnimValue, notifAnimTarget, notifAnimVel, 0.2f,
                                      engine::kInfinity, eng.clock().deltaTime());
  // The easing only creeps up on 1, so 0.96 counts as arrived; 1.1 x 0.96 is already past the
  // origin. The target is tested too, because a banner just shown also starts at 1.
  if (notifAnimValue > 0.96f && notifAnimTarget == 1.0f) {
    // Cleared before the controller is told, so text found afterwards can only be a new request.
    notifText.clear();
    notifAnimValue = 1.0f;
    if (mainScriptScript != nullptr) mainScriptScript->onNotificationComplete();
    // A notification requested by the completion chain itself keeps the banner up.
    if (notifText.empty()) gameObject().setActive(false);
    return;
  }
  // Nearly in place: a tap dismisses the banner early.
  if (notifAnimValue < 0.15f && eng.input().pointerDownThisFrame()) {
    eng.scheduler().cancelInvoke("hideNotif");
    notifAnimTarget = 1.0f;
  }
}

}  // namespace game
