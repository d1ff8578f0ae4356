// Everything kept between runs, on the engine's store: the load step, the writes, the
// played-time text and the two resets.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/app/engine.h"
#include "engine/ui/input_field.h"
#include "game/main_script.h"

namespace game {

namespace {

// A stored index outside 0 .. count - 1 would index past its table: the key's default is
// used instead.
int storedIndex(const engine::Store& store, std::string_view key, int count, int def) {
  const int value = store.getInt(key, def);
  return value >= 0 && value < count ? value : def;
}

std::string trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kSpace);
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

void mainScript::loadSavedData() {
  engine::Store& s = store();
  // One more start of the game, counted in the database, so instances started together
  // each count once.
  startupCounter = s.addInt("startupCounter", 1);
  // A negative count (a hand-edited or damaged save) restarts: this start is the first.
  if (startupCounter < 1) {
    startupCounter = 1;
    s.setInt("startupCounter", startupCounter);
  }
  // Names, avatars and cues: the start-up draws are the defaults.
  playerNames[0] = s.getString("playerNames0", playerNames[0]);
  playerNames[1] = s.getString("playerNames1", playerNames[1]);
  chosenAvatar[0] = storedIndex(s, "chosenAvatar0", int(avatarNames.size()), chosenAvatar[0]);
  chosenAvatar[1] = storedIndex(s, "chosenAvatar1", int(avatarNames.size()), chosenAvatar[1]);
  selectedCue[0] = storedIndex(s, "selectedCue0", totalCueCount, selectedCue[0]);
  selectedCue[1] = storedIndex(s, "selectedCue1", totalCueCount, selectedCue[1]);
  // The striker skin, each player's power control and hand.
  selectedStriker = storedIndex(s, "selectedStriker", int(strikerInGameMeshesArray.size()), 0);
  controlMode[0] = CONTROLS(storedIndex(s, "controlMode0", int(controlNames.size()), SET_POWER));
  controlMode[1] = CONTROLS(storedIndex(s, "controlMode1", int(controlNames.size()), SET_POWER));
  handMode[0] = HAND_MODE(storedIndex(s, "handMode0", 2, Right));
  handMode[1] = HAND_MODE(storedIndex(s, "handMode1", 2, Right));
  // Sound effects: only a stored 1 means on.
  soundEnabled = s.getInt("soundEnabled", 1) == 1;
  // Aiming sensitivity, the guide, the board's look.
  sensitivityValue = s.getFloat("sensitivityValue", 1.0f);
  if (!std::isfinite(sensitivityValue)) sensitivityValue = 1.0f;
  guideType = GUIDE_TYPE(storedIndex(s, "guideType", int(guideNames.size()), MED));
  selectedTable = s.getInt("selectedTable", 0);
  selectedPattern = s.getInt("selectedPattern", 0);
  // The room and the powder are never carried over from an earlier run.
  roomEnabled = false;
  powderAmountVal = 0.0f;
  // The statistics and the time-trial best score.
  totalGamesWonSinglePlayer = s.getInt("totalGamesWonSinglePlayer", 0);
  totalBallsPocketed = s.getInt("totalBallsPocketed", 0);
  totalBallsPocketedSaved = totalBallsPocketed;
  totalTimePlayed = s.getInt("totalTimePlayed", 0);
  totalTimeFormated = formatTime(totalTimePlayed);
  totalGamesPlayed = s.getInt("totalGamesPlayed", 0);
  ttBestScore = s.getInt("ttBestScore", 0);
  firstMatchCoach.restore(s.getInt("coachTipsDone", 0));
  // Only a stored 1 turns the marks on; a size the setting does not offer reads as 100.
  coinPatternsOn = s.getInt("coinPatterns", 0) == 1;
  const int textSize = s.getInt("textSize", 100);
  textSizePercent = textSize == 125 || textSize == 150 ? textSize : 100;
  // Whether a control scheme was ever chosen, and the highest unlocked challenge level.
  userSelControlDone = s.hasKey("userSelControlDone");
  curChallengeLevel = storedIndex(s, "curChallengeLevel", TOTAL_CHALLENGE_LEVELS, 0);
  ruleSet = RULE_SET(storedIndex(s, "ruleSet", int(ruleSetNames.size()), CLASSIC_RULES));
  // A stored timer that is none of the choices is no timer.
  const int timer = s.getInt("strokeTimer", 0);
  const auto& choices = rules::kStrokeTimerChoices;
  strokeTimer = std::find(choices.begin(), choices.end(), timer) != choices.end() ? timer : 0;
}

void mainScript::savePlayersData() {
  engine::InputField* soloField = enterSoloNamePlayerText;
  engine::InputField* firstField = enterNamePlayerTexts[0];
  engine::InputField* secondField = enterNamePlayerTexts[1];
  if (modeType == SOLO) {
    if (soloField != nullptr) {
      playerNames[0] = trimmed(soloField->text());
      if (firstField != nullptr) firstField->setText(playerNames[0], false);
    }
  } else {
    if (firstField != nullptr) playerNames[0] = trimmed(firstField->text());
    if (secondField != nullptr) playerNames[1] = trimmed(secondField->text());
    if (soloField != nullptr) soloField->setText(playerNames[0], false);
  }
  engine::Store& s = store();
  s.setString("playerNames0", playerNames[0]);
  s.setString("playerNames1", playerNames[1]);
  s.setInt("chosenAvatar0", chosenAvatar[0]);
  s.setInt("chosenAvatar1", chosenAvatar[1]);
  saveSelectedCue();
}

void mainScript::saveSelectedCue() {
  engine::Store& s = store();
  s.setInt("selectedCue0", selectedCue[0]);
  s.setInt("selectedCue1", selectedCue[1]);
}

void mainScript::saveTotalTime() {
  // Scaled game time: it stands still while a match is paused.
  const double clock = eng().clock().timePrecise();
  const double gained = std::floor(clock - double(timeAlreadySaved));
  const int seconds = gained <= 0.0 ? 0
                      : gained >= double(std::numeric_limits<int>::max())
                          ? std::numeric_limits<int>::max()
                          : int(gained);
  timeAlreadySaved = int(std::trunc(clock));
  // Added in the database: other instances on the same save add their own time.
  totalTimePlayed = store().addInt("totalTimePlayed", seconds);
  totalTimeFormated = formatTime(totalTimePlayed);
}

void mainScript::saveTotalBalls() {
  const long long gained = static_cast<long long>(totalBallsPocketed) - totalBallsPocketedSaved;
  const int delta = int(std::clamp<long long>(gained, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
  totalBallsPocketed = store().addInt("totalBallsPocketed", delta);
  totalBallsPocketedSaved = totalBallsPocketed;
}

void mainScript::saveSettings() {
  engine::Store& s = store();
  s.setFloat("sensitivityValue", sensitivityValue);
  s.setFloat("powderAmountVal", powderAmountVal);
  s.setInt("controlMode0", controlMode[0]);
  s.setInt("controlMode1", controlMode[1]);
  s.setInt("handMode0", handMode[0]);
  s.setInt("handMode1", handMode[1]);
  s.setInt("selectedTable", selectedTable);
  s.setInt("selectedPattern", selectedPattern);
  s.setInt("roomEnabled", roomEnabled ? 1 : 0);
  s.setInt("guideType", guideType);
}

std::string mainScript::formatTime(int curTime) {
  if (curTime <= 0) return "- -";
  std::string text;
  if (curTime >= 3600) text += std::to_string(curTime / 3600) + "h ";
  if (const int minutes = (curTime / 60) % 60; minutes != 0) {
    text += std::to_string(minutes) + "m ";
  }
  if (const int seconds = curTime % 60; seconds != 0) text += std::to_string(seconds) + "s";
  return text;
}

void mainScript::callbackResetStats() {
  totalGamesWonSinglePlayer = 0;
  totalBallsPocketed = 0;
  totalBallsPocketedSaved = 0;
  totalTimePlayed = 0;
  totalGamesPlayed = 0;
  totalTimeFormated = "- -";
  engine::Store& s = store();
  s.setInt("totalGamesWonSinglePlayer", 0);
  s.setInt("totalBallsPocketed", 0);
  s.setInt("totalTimePlayed", 0);
  s.setInt("totalGamesPlayed", 0);
  ttBestScore = 0;
  s.setInt("ttBestScore", 0);
}

void mainScript::callbackResetGame() {
  store().deleteAll();
  callbackResetStats();
  // Everything read from the store at start is stale now: the game scene is played
  // afresh behind the loading screen, as on a first start.
  if (eng().hasScene(kReloadScene)) {
    if (auto load = eng().loadSceneAsync(kReloadScene)) load->allowSceneActivation = true;
  }
}

}  // namespace game
