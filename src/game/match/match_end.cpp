// The end of a match and the solo modes' racks.

#include <string>

#include "game/main_script.h"

namespace game {

// The result screen, the win sound, the unlock of the next level, the best score and the
// statistics of the match just decided.
void mainScript::gameCompleteEvent() {}

// A fresh rack within the same time-trial or practice run.
void mainScript::soloModesNextRack() {}

void mainScript::playGameWinSoundInvoke() {}

void mainScript::onClickPlayAgainBtn() { startNewGame(); }

std::string mainScript::formatInGameTime(int curTime) {
  const int minutes = curTime / 60;
  const int seconds = curTime % 60;
  std::string text = std::to_string(minutes);
  text += ':';
  if (seconds < 10) text += '0';
  text += std::to_string(seconds);
  return text;
}

}  // namespace game
