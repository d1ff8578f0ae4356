// The back key (Escape on the desktop, the system back key on phones), screen by screen.

#include "engine/app/application.h"
#include "engine/ui/event_system.h"
#include "game/main_script.h"

namespace game {

namespace {

// The screens with a back action, in screen-table order.
enum class Back {
  MainMenu,
  ModeTypeSelect,
  EnterName,
  EnterNameSolo,
  SelectChallenge,
  SelectAvatar,
  SelectStriker,
  SelectCue,
  About,
  Settings,
  SelectControl,
  Stats,
  InGame,
  Pause,
  GameOver,
  GameOverSolo,
  MessageBox,
  Help,
  Rules,
};
// backButtonFunctions casts the index found in screensNameArray straight to Back, so both lists
// must keep the same order and length. A screen added to one list alone stops the build here; the
// three names below catch a shift in the order around them.
static_assert(int(Back::Rules) + 1 == mainScript::kScreenCount);
static_assert(mainScript::screensNameStringsArray[int(Back::Settings)] == "Settings");
static_assert(mainScript::screensNameStringsArray[int(Back::InGame)] == "InGame");
static_assert(mainScript::screensNameStringsArray[int(Back::MessageBox)] == "MessageBox");

}  // namespace

void mainScript::backButtonFunctions() {
  // A current screen that is not in the table has no back action.
  const auto it = screensNameArray.find(curScreen);
  if (it == screensNameArray.end()) return;
  const auto toMainMenu = [this] {
    switchScreen("MainMenu");
    gameNameTargetPos = 0.0f;
  };
  const std::string_view nameScreen = modeType == SOLO ? "EnterNameSolo" : "EnterName";

  switch (Back(it->second)) {
    case Back::MainMenu:
      // Where the application cannot quit, the key does nothing here instead of asking a question
      // that YES could not carry out.
      if (!engine::Application::canQuit()) break;
      // The empty first callback makes CANCEL just close the box; YES runs callbackCloseGame by
      // name.
      messageBoxCancelYes("ARE YOU SURE YOU WANT TO CLOSE THE GAME?", "", "callbackCloseGame",
                          {"CANCEL", "YES"});
      break;
    case Back::ModeTypeSelect:
    case Back::About:
      switchScreen("MainMenu");
      break;
    case Back::EnterName: {
      // Escape while typing a name belongs to the field, not to the screen.
      if (const engine::EventSystem* events = eng().eventSystem()) {
        if (const GameObject* focused = events->focusedObject()) {
          // This break leaves the switch, so the names are not saved and the screen stays.
          if (focused->name() == "NamePlayer1" || focused->name() == "NamePlayer2") break;
        }
      }
      // The names typed are kept, as a match start would keep them.
      savePlayersData();
      switchScreen("ModeTypeSelect");
      gameNameTargetPos = 0.0f;
      break;
    }
    case Back::EnterNameSolo:
      savePlayersData();
      toMainMenu();
      break;
    case Back::SelectChallenge:
    case Back::Stats:
      toMainMenu();
      break;
    case Back::SelectAvatar:
      switchScreen(nameScreen);
      break;
    case Back::SelectStriker:
    case Back::SelectCue:
      // These screens can be open during a paused match or before one, and bGamePaused decides
      // which way leads back.
      if (bGamePaused) {
        switchScreen("Pause");
      } else {
        switchScreen(nameScreen);
      }
      break;
    case Back::Settings:
      // Saved before the branches, so the settings are kept whichever screen comes next.
      saveSettings();
      if (bGamePaused) {
        switchScreen("Pause");
      } else if (cameFromEnterNameToSettings) {
        switchScreen("EnterName");
        // Cleared once used, so a later visit from elsewhere does not return to the name screen.
        cameFromEnterNameToSettings = false;
      } else {
        toMainMenu();
      }
      if (cameraRenderTextureUIObj != nullptr) cameraRenderTextureUIObj->setActive(false);
      break;
    case Back::SelectControl:
      // The key is deliberately without effect on this screen.
      break;
    case Back::InGame:
      pauseGameFunction();
      break;
    case Back::Pause:
      switchScreen("InGame");
      doThisAfterAnim("pauseUnpauseGame");
      break;
    case Back::GameOver:
    case Back::GameOverSolo:
      quitToMainMenu();
      break;
    case Back::MessageBox:
      // Back counts as CANCEL, so a first callback, if the box has one, still runs.
      messageBoxOnCancel();
      break;
    case Back::Help: {
      // With the toss still to come, closing the help restarts its wait: a pending doToss is
      // cancelled first, so the toss comes once, one second from now, and not while the player was
      // still reading.
      if (!tossDone) {
        engine::Scheduler& scheduler = eng().scheduler();
        scheduler.cancelInvoke("doToss");
        scheduler.invoke("doToss", 1.0f);
      }
      switchScreen(bGamePaused ? "Pause" : "InGame");
      break;
    }
    case Back::Rules:
      if (bGamePaused) {
        switchScreen("Pause");
      } else {
        toMainMenu();
      }
      break;
  }
}

}  // namespace game
