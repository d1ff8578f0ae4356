/*
 * Connects the match controller to the parts of the program that reach it by name or through
 * static state. The constructor publishes the controller as the current instance, and the
 * destructor withdraws it together with the static audio pointers. registerOperations is a
 * separate step that has to run before a button, a script line or a delayed call uses one of its
 * names. It fills two tables: the command registry for direct calls and the scheduler for delayed
 * ones. resetProcessWideState puts the static values back to their starting state without needing
 * a controller.
 */
#include "game/main_script.h"

#include "game/opponent/expert_search.h"
#include "game/ui/message_box_script.h"
#include "game/ui/notification_script.h"

namespace game {

// The newest controller wins: constructing a second one replaces the pointer even while the first
// is still alive.
mainScript::mainScript() { instance = this; }

mainScript::~mainScript() {
  // If a newer controller has already taken over, the static pointers belong to it. Clearing them
  // here would cut the live controller off from its sounds, so the older one leaves without
  // touching them.
  if (instance != this) return;
  instance = nullptr;
  // These point into the scene that is going away with this controller.
  audioComponent = nullptr;
  railHitAudioTransform = nullptr;
  railHitAudioComponent = nullptr;
  ballsHitSound = {};
  railHitSound = nullptr;
}

// Static members outlive any one controller, so values from an earlier session would carry over
// without this. Only the copies in memory change: nothing here writes to the store, and the
// pointers are dropped, not deleted. A new static member of this class that must start fresh needs
// a line here too.
void mainScript::resetProcessWideState() {
  instance = nullptr;
  currentTurn = PLAYER_1;
  ballIsStanding = false;
  // Both players go back to index 0 of the avatar table, which gameCompleteEvent uses to pick the
  // portraits.
  chosenAvatar = {0, 0};
  dtTimeAtLastFrame = 0.0f;
  dtTimeAtCurrentFrame = 0.0f;
  deltaTimeCustom = 0.0f;
  startupCounter = 0;
  totalGamesWonSinglePlayer = 0;
  totalBallsPocketed = 0;
  totalBallsPocketedSaved = 0;
  totalTimePlayed = 0;
  totalTimeFormated.clear();
  totalGamesPlayed = 0;
  // gameCompleteEvent compares a run's score with this copy first. While it is 0, any score above
  // 0 goes on to the store's raiseInt, whose result then becomes the new copy.
  ttBestScore = 0;
  pauseStatsText.clear();
  soundEnabled = true;
  roomEnabled = true;
  powderAmountVal = 0.0f;
  audioComponent = nullptr;
  railHitAudioTransform = nullptr;
  railHitAudioComponent = nullptr;
  ballsHitSound = {};
  railHitSound = nullptr;
  curScreen = "MainMenu";
  bAnimateGui = true;
  btnAnimValue = 1.0f;
  gameNamePos = 1.0f;
  // The message box and the notification banner keep static state of their own, so a pending
  // request or an old text has to be cleared along with the controller's values.
  messageBoxScript::resetRequest();
  notificationScript::notifText.clear();
  notificationScript::timeout = 0.0f;
}

// Maps a draw of 1 to -1 (1 * 2 - 3) and a draw of 2 to 1 (2 * 2 - 3). This relies on range
// leaving out its upper bound, since a 3 would come out as 3.
int mainScript::getRandomOneOrMinusOne() { return eng().random().range(1, 3) * 2 - 3; }

void mainScript::registerOperations() {
  // A repeated call returns here, so each name is registered once. The flag is set before the work
  // starts, which also stops a nested call from registering everything again.
  if (operationsRegistered) return;
  operationsRegistered = true;

  // Public operations: what scene buttons are bound to and what `call` script lines run.
  engine::CommandRegistry& commands = eng().commands();
  // The add variant fixes the argument type a command takes: text, none, a whole number or a
  // float. The name is the contract with scenes and scripts, so renaming a method is harmless as
  // long as its string stays. The closures capture this controller by pointer and are valid only
  // while it lives.
  commands.addString("switchScreen", [this](const std::string& name) { switchScreen(name); });
  commands.add("backButtonFunctions", [this] { backButtonFunctions(); });
  commands.add("gameNameIn", [this] { gameNameIn(); });
  commands.add("gameNameOut", [this] { gameNameOut(); });
  commands.add("playButtonClickSound", [this] { playButtonClickSound(); });
  commands.add("messageBoxOnYes", [this] { messageBoxOnYes(); });
  commands.add("askResetStats", [this] { askResetStats(); });
  commands.add("ShowInt", [this] { ShowInt(); });
  commands.add("askRestartGame", [this] { askRestartGame(); });
  commands.add("askQuitGame", [this] { askQuitGame(); });
  commands.add("askResetGame", [this] { askResetGame(); });
  commands.addInt("setGameMode", [this](int val) { setGameMode(val); });
  commands.addInt("setModeType", [this](int val) { setModeType(val); });
  commands.add("startNewGame", [this] { startNewGame(); });
  commands.addInt("setRuleSet", [this](int val) { setRuleSet(val); });
  commands.add("cycleRuleSet", [this] { cycleRuleSet(); });
  commands.addInt("setStrokeTimer", [this](int val) { setStrokeTimer(val); });
  commands.add("cycleStrokeTimer", [this] { cycleStrokeTimer(); });
  commands.add("onClickPlayAgainBtn", [this] { onClickPlayAgainBtn(); });
  commands.add("onNotificationComplete", [this] { onNotificationComplete(); });
  commands.add("goToSettings", [this] { goToSettings(); });
  commands.addInt("startChallengeLevel", [this](int val) { startChallengeLevel(val); });
  commands.add("onClickPlaceCueOkBtn", [this] { onClickPlaceCueOkBtn(); });
  commands.addFloat("hitTheBall", [this](float power) { hitTheBall(power); });
  // These three helpers add further groups of commands under the same guard, so they too run once.
  registerPowerControlOperations();
  registerPracticeOperations();
  registerReplayOperations();
  commands.add("showCoachingAgain", [this] { showCoachingAgain(); });
  commands.add("onClickCoinPatterns", [this] { onClickCoinPatterns(); });
  commands.add("onClickTextSize", [this] { onClickTextSize(); });
  commands.addInt("setTextSize", [this](int val) { setTextSize(val); });

  // The setup screens, settings and rules.
  commands.add("goToChallengeSelect", [this] { goToChallengeSelect(); });
  commands.addInt("goToSelectAvatar", [this](int val) { goToSelectAvatar(val); });
  commands.addInt("onAvatarSelected", [this](int val) { onAvatarSelected(val); });
  commands.addInt("onAiLevelSelected", [this](int val) { onAiLevelSelected(val); });
  commands.add("goToStrikerSelect", [this] { goToStrikerSelect(); });
  commands.addInt("onStrikerSelected", [this](int val) { onStrikerSelected(val); });
  commands.addInt("onClickSelControlBtns", [this](int val) { onClickSelControlBtns(val); });
  commands.add("onClickSelControlContinue", [this] { onClickSelControlContinue(); });
  commands.add("goToIndivisualControlSelection", [this] { goToIndivisualControlSelection(); });
  commands.addInt("switchSettingsGroup", [this](int val) { switchSettingsGroup(val); });
  commands.addInt("onClickControlSelection", [this](int val) { onClickControlSelection(val); });
  commands.addInt("onClickHandModeSelect", [this](int val) { onClickHandModeSelect(val); });
  commands.add("onClickGuideSelection", [this] { onClickGuideSelection(); });
  // The toggles arrive as whole numbers because they are registered with addInt; 0 means off and
  // any other value means on.
  commands.addInt("onRoomEnabledToggle", [this](int val) { onRoomEnabledToggle(val != 0); });
  commands.addInt("onSoundEnabledToggle", [this](int val) { onSoundEnabledToggle(val != 0); });
  commands.addFloat("onMusicSliderValueChange",
                    [this](float val) { onMusicSliderValueChange(val); });
  commands.addFloat("onSensitivitySliderValueChange",
                    [this](float val) { onSensitivitySliderValueChange(val); });
  commands.addFloat("onPowderAmountSliderValueChange",
                    [this](float val) { onPowderAmountSliderValueChange(val); });
  commands.addInt("switchRulesGroup", [this](int val) { switchRulesGroup(val); });

  // Methods run by name after a delay: the announcement, the banner's timeout, the resume
  // after the pause menu has gone, and the answers of the message box.
  engine::Scheduler& scheduler = eng().scheduler();
  // Each string must match the one given to scheduler.invoke exactly, because the compiler cannot
  // check the link. A method that is to run after a delay needs an entry here as well as its
  // definition.
  scheduler.registerMethod("doToss", [this] { doToss(); });
  scheduler.registerMethod("coinsComingStartAnimInvoke", [this] { coinsComingStartAnimInvoke(); });
  scheduler.registerMethod("hideNotif", [this] {
    // The banner is looked up when the delay ends, not when the method is registered, so it may be
    // set later or be absent by then.
    if (notificationComp != nullptr) notificationComp->hideNotif();
  });
  scheduler.registerMethod("pauseUnpauseGame", [this] { pauseUnpauseGame(); });
  scheduler.registerMethod("guiBallDisplay8BallInvoke", [this] { guiBallDisplay8BallInvoke(); });
  scheduler.registerMethod("checkBallPlacementCollision",
                           [this] { checkBallPlacementCollision(); });
  // gameCompleteEvent asks for this by name, 0.3 s after a solo success and 0.7 s after a
  // two-player match or a win by player one.
  scheduler.registerMethod("playGameWinSoundInvoke", [this] { playGameWinSoundInvoke(); });
  scheduler.registerMethod("setCueBallNonKinematicInvoke",
                           [this] { setCueBallNonKinematicInvoke(); });
  scheduler.registerMethod("soloModesNextRack", [this] { soloModesNextRack(); });
  // The computer's turn: placement, shot choice, the aim steps and the cue's stroke.
  scheduler.registerMethod("aiPlaceBall", [this] { aiPlaceBall(); });
  scheduler.registerMethod("aiStepCueBallTarget", [this] { aiStepCueBallTarget(); });
  scheduler.registerMethod("aiSetAngle", [this] { aiSetAngle(); });
  scheduler.registerMethod("aiReboundTurningInvoke", [this] { aiReboundTurningInvoke(); });
  scheduler.registerMethod("aiAnimateCue", [this] { aiAnimateCue(); });
  scheduler.registerMethod("aiExpertTurnAimInvoke", [this] { aiExpertTurnAimInvoke(); });
  scheduler.registerMethod("callbackResetStats", [this] { callbackResetStats(); });
  scheduler.registerMethod("callbackRestart", [this] { callbackRestart(); });
  scheduler.registerMethod("callbackQuit", [this] { callbackQuit(); });
  scheduler.registerMethod("callbackResetGame", [this] { callbackResetGame(); });
  scheduler.registerMethod("callbackCloseGame", [this] { callbackCloseGame(); });
}

}  // namespace game
