// The controller's side of the notification banner and the bottom blinking text.

#include "engine/ui/text.h"
#include "game/main_script.h"
#include "game/ui/notification_script.h"

namespace game {

void mainScript::showNotification(std::string_view msg, float timeout) {
  notificationScript::notifText = msg;
  notificationScript::timeout = timeout;
  engine::EventLog& log = eng().eventLog();
  if (log.enabled() && !msg.empty()) {
    log.begin("notification").field("text", msg).field("seconds", timeout);
    log.commit();
  }
  if (notificationComp != nullptr) {
    notificationComp->showNotification();
    return;
  }
  // Without a banner nothing would ever finish the request: the chain it holds up (the
  // start of play, the computer's turn, the result screen) goes on at once instead.
  if (notificationScript::notifText.empty()) return;
  notificationScript::notifText.clear();
  onNotificationComplete();
}

void mainScript::onNotificationComplete() {
  if (!tossDone) gameStartAfterToss();
  if (scheduleAiModeBasedCallAfterNotif) aiModeBasedCall();
  if (scheduleGameCompleteAfterNotif) gameCompleteEvent();
}

void mainScript::showBottomBlinkingText(std::string_view val) {
  if (bottomBlinkingTextObj == nullptr) return;
  bottomBlinkingTextObj->setActive(true);
  if (bottomBlinkingTextText != nullptr) bottomBlinkingTextText->setText(val);
}

void mainScript::hideBottomBlinkingText() {
  if (bottomBlinkingTextObj != nullptr) bottomBlinkingTextObj->setActive(false);
}

}  // namespace game
