#pragma once
// The loading screen met between two plays of the game scene (after all data has been
// reset): a bar and a percentage that fill over `duration`, a rating button, and the game
// scene loading behind them, activated `delay` seconds after the bar is full.

#include <memory>
#include <string>

#include "engine/scene/component.h"

namespace engine {
class GameObject;
class Image;
class SceneLoad;
class Text;
}  // namespace engine

namespace game {

class Loading1 final : public engine::Behaviour {
 public:
  engine::Text* fillPercent = nullptr;
  engine::Image* image = nullptr;
  // Seconds of game time before the bar starts, for the bar to fill, and after it is full.
  float delayStart = 0.2f;
  float duration = 1.5f;
  float delay = 0.3f;
  std::string sceneName = "GameScene";
  std::shared_ptr<engine::SceneLoad> async;
  engine::GameObject* failurePanel = nullptr;
  engine::Text* failureText = nullptr;

  void start() override;
  void update() override;

  // Opens the application's page in its store (bound to the rating button).
  void RateClick();

  [[nodiscard]] float fill() const;
  [[nodiscard]] std::string loadingText() const;

  static inline Loading1* instance = nullptr;
  Loading1() { instance = this; }
  ~Loading1() override;

 private:
  enum class Stage { Waiting, Filling, Holding, Activating, Failed };
  Stage stage_ = Stage::Waiting;
  float timer = 0.0f;
  float stageTime_ = 0.0f;
};

}  // namespace game
