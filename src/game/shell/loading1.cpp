/*
 * Runs a timed progress bar in front of a scene load whose activation is held back. start requests
 * the load, and update steps through the stages on game time until it lets the scene in. The bar
 * follows the clock, not the load's progress.
 */
#include "game/shell/loading1.h"

#include <algorithm>

#include "engine/app/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shell/load_failure.h"

namespace game {

Loading1::~Loading1() {
  if (instance == this) instance = nullptr;
}

void Loading1::start() {
  engine::Engine& e = engine();
  // The stages count game time, so a time scale left at 0 would keep the bar from ever starting.
  e.clock().setTimeScale(1.0f);
  async = e.loadSceneAsync(sceneName);
  if (async) async->allowSceneActivation = false;
}

void Loading1::update() {
  if (stage_ == Stage::Failed) return;
  // Tested each frame, so a load that fails late still leaves the current stage for Failed.
  if (!async || async->failed()) {
    stage_ = Stage::Failed;
    showLoadFailure(failurePanel, failureText, async);
    return;
  }
  const float dt = engine().clock().deltaTime();
  switch (stage_) {
    case Stage::Waiting:
      stageTime_ += dt;
      if (stageTime_ < delayStart) return;
      timer = 0.0f;
      stage_ = Stage::Filling;
      [[fallthrough]];
    case Stage::Filling:
      // With a duration of 1.5, a timer of 0.75 shows 50%. A duration of 0 skips this block, and
      // with it the division.
      if (timer < duration) {
        timer += dt;
        const float filled = std::clamp(timer / duration, 0.0f, 1.0f);
        if (image != nullptr) image->fillAmount = filled;
        if (fillPercent != nullptr) fillPercent->setText(std::to_string(int(filled * 100.0f)) + "%");
        return;
      }
      stage_ = Stage::Holding;
      stageTime_ = 0.0f;
      return;
    case Stage::Holding:
      stageTime_ += dt;
      if (stageTime_ < delay) return;
      stage_ = Stage::Activating;
      async->allowSceneActivation = true;
      return;
    case Stage::Activating:
    case Stage::Failed:
      return;
  }
}

void Loading1::RateClick() {
  engine::Application& app = engine().application();
  (void)app.openUrl(app.storeDetailsAddress());
}

float Loading1::fill() const { return image != nullptr ? image->fillAmount : 0.0f; }

std::string Loading1::loadingText() const {
  return fillPercent != nullptr ? fillPercent->text() : std::string();
}

}  // namespace game
