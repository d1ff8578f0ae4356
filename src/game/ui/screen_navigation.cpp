// The nineteen screens and their animated switching: one shared value takes every animated
// element of the current screen away, the panels are swapped, and the same value brings
// the elements of the new screen in.

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/ui/event_system.h"
#include "game/main_script.h"

namespace game {

namespace {

constexpr std::string_view kNoScreen = "null";

}  // namespace

void mainScript::setupMenuSystem() {
  curScreen = "MainMenu";
  prevScreen = "MainMenu";
  // Screen names are short; room for the longest keeps later switches from allocating.
  curScreen.reserve(32);
  prevScreen.reserve(32);
  screenToGoAfterMenuAnim.reserve(32);
  whatToDoAfterMenuAnim.reserve(32);
  engine::Scene& scene = eng().scene();
  screensNameArray.clear();
  for (int i = 0; i < kScreenCount; ++i) {
    const std::string_view name = screensNameStringsArray[i];
    screensNameArray.emplace(std::string(name), i);
    screensObjArray[i] = scene.find("Canvas/" + std::string(name));
    if (i != 0 && screensObjArray[i] != nullptr) screensObjArray[i]->setActive(false);
  }
}

GameObject* mainScript::screenPanel(std::string_view name) const {
  const auto it = screensNameArray.find(name);
  return it == screensNameArray.end() ? nullptr : screensObjArray[it->second];
}

void mainScript::updateMenuSystem() {
  engine::Engine& e = eng();
  // The real-time delta, also while the game is paused.
  dtTimeAtCurrentFrame = e.clock().realTimeSinceStartup();
  deltaTimeCustom = dtTimeAtCurrentFrame - dtTimeAtLastFrame;
  dtTimeAtLastFrame = dtTimeAtCurrentFrame;

  // The first half second after the scene loads, nothing moves.
  if (e.clock().timeSinceLevelLoad() <= 0.5f) return;

  // The title freezes while the match HUD is shown.
  if (curScreen != "InGame") {
    gameNamePos = engine::smoothDamp(gameNamePos, gameNameTargetPos, gameNameVel, 0.15f,
                                     engine::kInfinity, deltaTimeCustom);
  }

  // The running half, if any.
  btnAnimCompleteCheckVal = btnAnimTarget == 1.0f ? 0.05f : 0.003f;
  if (std::fabs(btnAnimValue - btnAnimTarget) >= btnAnimCompleteCheckVal) {
    bAnimateGui = true;
    btnAnimValue = engine::smoothDamp(btnAnimValue, btnAnimTarget, btnAnimVel, 0.15f,
                                      engine::kInfinity, deltaTimeCustom);
    return;
  }
  if (btnAnimValue == btnAnimTarget) return;

  // The half has finished: its action and its swap.
  bAnimateGui = false;
  btnAnimValue = btnAnimTarget;
  if (!whatToDoAfterMenuAnim.empty()) e.scheduler().invoke(whatToDoAfterMenuAnim, 0.0f);
  if (screenToGoAfterMenuAnim != kNoScreen) {
    if (GameObject* panel = screenPanel(curScreen)) panel->setActive(false);
    btnAnimTarget = 0.0f;
    curScreen = screenToGoAfterMenuAnim;
    if (GameObject* panel = screenPanel(curScreen)) panel->setActive(true);
    onScreenShown(curScreen);
    engine::EventLog& log = e.eventLog();
    if (log.enabled()) {
      log.begin("screen").field("screen", curScreen);
      log.commit();
    }
  }
  whatToDoAfterMenuAnim.clear();
  screenToGoAfterMenuAnim = kNoScreen;
  holdUiWhileScreenChanges();
}

bool mainScript::screenChangePending() const {
  return screenToGoAfterMenuAnim != kNoScreen || !whatToDoAfterMenuAnim.empty();
}

// While the old screen animates away its buttons (and the back key, in the frame routine)
// do nothing: a tap meant for it would act on top of the change already under way. The
// new screen's elements answer as soon as they come in.
void mainScript::holdUiWhileScreenChanges() {
  if (engine::EventSystem* events = eng().eventSystem()) events->setHeld(screenChangePending());
}

void mainScript::switchScreen(std::string_view targetScreen) {
  // Only the nineteen screens exist; another name (from a script) changes nothing.
  if (!screensNameArray.contains(targetScreen)) return;
  if (btnAnimValue == 1.0f) btnAnimValue = 0.0f;
  btnAnimTarget = 1.0f;
  // A screen opened over itself (a message box over a box) keeps the screen it returns
  // to: remembering itself would make every way back lead to it again.
  if (curScreen != targetScreen) prevScreen = curScreen;
  screenToGoAfterMenuAnim = targetScreen;
  holdUiWhileScreenChanges();
}

void mainScript::switchToPrevScreen() {
  // A change started from the message box itself (a confirmed restart leaving for the
  // match) makes the box its own previous screen; going back to it would leave nothing
  // to leave it by, so the change under way goes on.
  if (prevScreen == curScreen && screenToGoAfterMenuAnim != kNoScreen) return;
  if (btnAnimValue == 1.0f) btnAnimValue = 0.0f;
  btnAnimTarget = 1.0f;
  screenToGoAfterMenuAnim = prevScreen;
  holdUiWhileScreenChanges();
}

void mainScript::requireSchedulable(std::string_view name) const {
  if (name.empty() || eng().scheduler().hasMethod(name)) return;
  std::fprintf(stderr, "mainScript: \"%.*s\" is not a method scheduled by name\n", int(name.size()),
               name.data());
  std::abort();
}

void mainScript::doThisAfterAnim(std::string_view action) {
  requireSchedulable(action);
  if (btnAnimValue == 1.0f) btnAnimValue = 0.0f;
  btnAnimTarget = 1.0f;
  whatToDoAfterMenuAnim = action;
  holdUiWhileScreenChanges();
}

void mainScript::gameNameIn() { gameNameTargetPos = 0.0f; }
void mainScript::gameNameOut() { gameNameTargetPos = 1.0f; }

void mainScript::playButtonClickSound() { playSoundFX(buttonClickSound, 1.0f); }

}  // namespace game
