#include "game/ui/message_box_script.h"

#include "engine/app/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"

namespace game {

namespace {

void show(engine::GameObject* object, bool visible) {
  if (object != nullptr) object->setActive(visible);
}

void setCaption(engine::GameObject* button, const std::string& caption) {
  if (button == nullptr) return;
  if (auto* label = button->getComponentInChildren<engine::Text>()) label->setText(caption);
}

}  // namespace

void messageBoxScript::resetRequest() {
  msgText.clear();
  msgConfirmCallback1.clear();
  msgConfirmCallback2.clear();
  messageType = OK;
  msgBtnsText = {"CANCEL", "YES"};
}

void messageBoxScript::update() {
  const std::int64_t frame = engine().clock().frameCount();
  const std::uint32_t pose = gameObject().poseVersion();
  // The panel's own activity flag changes its pose version, so a panel switched off and
  // on within one frame (a box opened over itself) counts as shown again.
  if (frame != lastUpdateFrame + 1 || pose != lastPoseVersion) showRequest();
  lastUpdateFrame = frame;
  lastPoseVersion = pose;
}

void messageBoxScript::showRequest() {
  const bool twoButtons = messageType == CANCEL_YES;
  for (int b : {kCancel, kYes}) {
    show(BtnGroups[b], twoButtons);
    show(Btns[b], twoButtons);
  }
  show(BtnGroups[kOk], !twoButtons);
  show(Btns[kOk], !twoButtons);
  if (twoButtons) {
    setCaption(Btns[kCancel], msgBtnsText[0]);
    setCaption(Btns[kYes], msgBtnsText[1]);
  }
  if (messageTextComp != nullptr) messageTextComp->setText(msgText);
}

}  // namespace game
