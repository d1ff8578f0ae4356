// Settings that help a player read the game: coins marked by shape as well as colour, for
// players who cannot tell white from black by colour alone, and a larger text size that
// every text honours as far as its box allows.

#include "engine/ui/canvas.h"
#include "game/main_script.h"
#include "game/set_active.h"

namespace game {

void mainScript::onClickCoinPatterns() {
  coinPatternsOn = !coinPatternsOn;
  store().setInt("coinPatterns", coinPatternsOn ? 1 : 0);
  applyReadingSettings();
  showSettingsCaptions();
}

void mainScript::onClickTextSize() {
  setTextSize(textSizePercent >= 150 ? 100 : textSizePercent + 25);
}

void mainScript::setTextSize(int percent) {
  if (percent != 100 && percent != 125 && percent != 150) return;
  textSizePercent = percent;
  store().setInt("textSize", percent);
  applyReadingSettings();
  showSettingsCaptions();
}

void mainScript::applyReadingSettings() {
  // The queen keeps its own look: only the two colours that can be confused are marked.
  for (int k = 0; k < TOTAL_BALLS_COUNT - 1; ++k) {
    GameObject* mesh = ballsInnerMeshArray[std::size_t(k)];
    if (mesh != nullptr) setActive(mesh->child("patternMark"), coinPatternsOn);
  }
  if (engine::Canvas* canvas = eng().canvas()) canvas->setTextScale(float(textSizePercent) / 100.0f);
}

}  // namespace game
