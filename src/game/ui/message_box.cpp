// The controller's side of the message box: opening a box, answering it, and the fixed
// questions with their confirm actions.

#include "game/main_script.h"
#include "game/ui/message_box_script.h"

namespace game {

namespace {

// Reads the request back from the static fields, so it must run after they are filled in.
void logMessageBox(engine::Engine& e) {
  engine::EventLog& log = e.eventLog();
  if (!log.enabled()) return;
  engine::JsonWriter& out = log.begin("messageBox");
  out.field("text", messageBoxScript::msgText);
  out.key("buttons").beginArray();
  if (messageBoxScript::messageType == CANCEL_YES) {
    out.value(messageBoxScript::msgBtnsText[0]).value(messageBoxScript::msgBtnsText[1]);
  } else {
    // A one-button box does not use msgBtnsText, which may still hold the captions of an earlier
    // question.
    out.value("OK");
  }
  out.endArray();
  log.commit();
}

const std::array<std::string, 2> kCancelYes{"CANCEL", "YES"};

}  // namespace

void mainScript::messageBoxOk(std::string_view msg, std::string_view callback1) {
  // The name is checked before the request is touched, because it is only used later, when the
  // answer hands it to the scheduler.
  requireSchedulable(callback1);
  // The views are copied into strings here, so the caller's text need not outlive the call.
  messageBoxScript::msgText = msg;
  messageBoxScript::msgConfirmCallback1 = callback1;
  messageBoxScript::messageType = OK;
  switchScreen("MessageBox");
  logMessageBox(eng());
}

void mainScript::messageBoxCancelYes(std::string_view msg, std::string_view callback1,
                                     std::string_view callback2,
                                     const std::array<std::string, 2>& btnsText) {
  requireSchedulable(callback1);
  requireSchedulable(callback2);
  messageBoxScript::msgText = msg;
  messageBoxScript::msgConfirmCallback1 = callback1;
  messageBoxScript::msgConfirmCallback2 = callback2;
  messageBoxScript::msgBtnsText = btnsText;
  messageBoxScript::messageType = CANCEL_YES;
  // The switch comes after the whole request is written, since the panel reads these fields when
  // it finds itself newly shown.
  switchScreen("MessageBox");
  logMessageBox(eng());
}

// An empty name means the answer only closes the box. Otherwise the method is scheduled by name
// with no delay, and the box gives way to the previous screen.
void mainScript::messageBoxOnCancel() {
  if (!messageBoxScript::msgConfirmCallback1.empty()) {
    eng().scheduler().invoke(messageBoxScript::msgConfirmCallback1, 0.0f);
  }
  switchToPrevScreen();
}

void mainScript::messageBoxOnYes() {
  if (!messageBoxScript::msgConfirmCallback2.empty()) {
    eng().scheduler().invoke(messageBoxScript::msgConfirmCallback2, 0.0f);
  }
  switchToPrevScreen();
}

// In this and the next three questions the first callback is empty, so CANCEL changes nothing and
// only YES leads to an action.
void mainScript::askResetStats() {
  messageBoxCancelYes("Are you sure you want to reset the Stats?", "", "callbackResetStats",
                      kCancelYes);
}

void mainScript::askRestartGame() {
  messageBoxCancelYes("ARE YOU SURE YOU WANT TO RESTART THE GAME? GAME PROGRESS WILL BE LOST.", "",
                      "callbackRestart", kCancelYes);
}

void mainScript::askQuitGame() {
  messageBoxCancelYes("ARE YOU SURE YOU WANT TO LEAVE THE GAME PLAY?", "", "callbackQuit",
                      kCancelYes);
}

void mainScript::askResetGame() {
  messageBoxCancelYes(
      "ALL YOUR PROGRESS AND SETTINGS WILL BE RESET. ARE YOU SURE YOU WANT TO DO "
      "THIS?\n(REQUIRES RESTART)",
      "", "callbackResetGame", kCancelYes);
}

// These methods are reached through the scheduler by name, so renaming one also means changing the
// string passed to messageBoxCancelYes.
void mainScript::callbackRestart() { startNewGame(); }
void mainScript::callbackQuit() { quitToMainMenu(); }
void mainScript::callbackCloseGame() { eng().application().quit(); }

}  // namespace game
