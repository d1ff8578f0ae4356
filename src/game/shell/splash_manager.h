#pragma once
// The splash scene's manager: loads the game scene in the background behind two image
// animations (the screen fading in while a bar fills for 5 s, then the caption blinking
// while the screen fades to opaque), and lets the loaded scene activate only behind the
// opaque screen, about 6 s after the splash began however fast the load was. A load that
// fails shows its reason with a way to quit.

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

class SplashManager final : public engine::Behaviour {
 public:
  // Set by the scene; the manager runs without any of them.
  engine::Image* Fade = nullptr;        // full-screen cover; its alpha hides the screen
  engine::Image* Fill = nullptr;        // progress bar, filled 0 .. 1
  engine::Text* LoadingTxt = nullptr;   // the loading caption
  std::string sceneName = "GameScene";
  std::shared_ptr<engine::SceneLoad> asyncOperation;
  // Shown with the load's error when it fails; its quit button is the scene's.
  engine::GameObject* failurePanel = nullptr;
  engine::Text* failureText = nullptr;

  static constexpr int kFrameRate = 60;
  static constexpr float kFadeInSeconds = 1.5f;
  static constexpr float kFillSeconds = 5.0f;
  static constexpr float kBlinkSeconds = 0.5f;
  static constexpr int kBlinkLegs = 10;
  static constexpr float kFadeOutSeconds = 0.9f;
  static constexpr float kHoldSeconds = 0.1f;

  void start() override;
  void update() override;

  // Where the sequence is (for the state dump): the bar's fill, the cover's alpha and the
  // caption's text.
  [[nodiscard]] float fill() const;
  [[nodiscard]] float fadeAlpha() const;
  [[nodiscard]] std::string loadingText() const;
  [[nodiscard]] bool failed() const { return failed_; }

  // The splash showing now, or nullptr.
  static inline SplashManager* instance = nullptr;
  SplashManager() { instance = this; }
  ~SplashManager() override;

 private:
  void onFillComplete();
  void showFailure();

  int frame_ = 0;
  // The cover is opaque and the short wait has passed: activate once loaded.
  bool readyToActivate_ = false;
  bool failed_ = false;
  float fill_ = 0.0f;
};

}  // namespace game
