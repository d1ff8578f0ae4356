// Everything kept between runs, on the engine's store: the load step, the writes, the
// played-time text and the two resets.

#include <cmath>
#include <limits>
#include <string>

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

int saturatingAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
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
  // 1.
  startupCounter = saturatingAdd(s.getInt("startupCounter", 0), 1);
  s.setInt("startupCounter", startupCounter);
  // 2-4. The start-up draws are the defaults.
  playerNames[0] = s.getString("playerNames0", playerNames[0]);
  playerNames[1] = s.getString("playerNames1", playerNames[1]);
  chosenAvatar[0] = storedIndex(s, "chosenAvatar0", int(avatarNames.size()), chosenAvatar[0]);
  chosenAvatar[1] = storedIndex(s, "chosenAvatar1", int(avatarNames.size()), chosenAvatar[1]);
  selectedCue[0] = storedIndex(s, "selectedCue0", totalCueCount, selectedCue[0]);
  selectedCue[1] = storedIndex(s, "selectedCue1", totalCueCount, selectedCue[1]);
  // 5.
  selectedStriker = storedIndex(s, "selectedStriker", int(strikerInGameMeshesArray.size()), 0);
  controlMode[0] = CONTROLS(storedIndex(s, "controlMode0", int(controlNames.size()), SET_POWER));
  controlMode[1] = CONTROLS(storedIndex(s, "controlMode1", int(controlNames.size()), SET_POWER));
  handMode[0] = HAND_MODE(storedIndex(s, "handMode0", 2, Right));
  handMode[1] = HAND_MODE(storedIndex(s, "handMode1", 2, Right));
  // 6. Only a stored 1 means on.
  soundEnabled = s.getInt("soundEnabled", 1) == 1;
  // 7.
  sensitivityValue = s.getFloat("sensitivityValue", 1.0f);
  if (!std::isfinite(sensitivityValue)) sensitivityValue = 1.0f;
  guideType = GUIDE_TYPE(storedIndex(s, "guideType", int(guideNames.size()), MED));
  selectedTable = s.getInt("selectedTable", 0);
  selectedPattern = s.getInt("selectedPattern", 0);
  // 8. The room and the powder are never carried over from an earlier run.
  roomEnabled = false;
  powderAmountVal = 0.0f;
  // 9.
  totalGamesWonSinglePlayer = s.getInt("totalGamesWonSinglePlayer", 0);
  totalBallsPocketed = s.getInt("totalBallsPocketed", 0);
  totalTimePlayed = s.getInt("totalTimePlayed", 0);
  totalTimeFormated = formatTime(totalTimePlayed);
  totalGamesPlayed = s.getInt("totalGamesPlayed", 0);
  ttBestScore = s.getInt("ttBestScore", 0);
  // 10-11.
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
  totalTimePlayed = saturatingAdd(totalTimePlayed, seconds);
  timeAlreadySaved = int(std::trunc(clock));
  store().setInt("totalTimePlayed", totalTimePlayed);
  totalTimeFormated = formatTime(totalTimePlayed);
}

void mainScript::saveTotalBalls() { store().setInt("totalBallsPocketed", totalBallsPocketed); }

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
}

}  // namespace game
