/*
 * Plays the splash on real-time tweens while the next scene loads behind it. update counts frames:
 * the second requests the load with activation held, the third starts the cover's fade and the
 * bar. A full bar calls onFillComplete, which blinks the text, brings the cover back and, after a
 * hold, sets readyToActivate_ for update to act on.
 */
#include "game/shell/splash_manager.h"

#include "engine/app/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shell/load_failure.h"
#include "game/shell/wait_extantion.h"

namespace game {

namespace {

engine::TweenSettings realTime(float from, float to, float seconds) {
  engine::TweenSettings s;
  s.from = from;
  s.to = to;
  s.duration = seconds;
  s.time = engine::TweenTime::Real;
  return s;
}

void setAlpha(engine::Image* image, float alpha) {
  if (image != nullptr) image->color.a = alpha;
}

}  // namespace

SplashManager::~SplashManager() {
  if (instance == this) instance = nullptr;
}

void SplashManager::start() {
  // The splash animates at a steady pace of its own rather than the display's.
  engine::Application& app = engine().application();
  app.setVerticalSync(false);
  app.setTargetFrameRate(kFrameRate);
  // The bar's tween starts from the fill the image already has, so it does not jump.
  if (Fill != nullptr) fill_ = Fill->fillAmount;
}

void SplashManager::update() {
  ++frame_;
  engine::Engine& e = engine();
  if (frame_ == 2) {
    asyncOperation = e.loadSceneAsync(sceneName);
    if (asyncOperation) asyncOperation->allowSceneActivation = false;
  } else if (frame_ == 3) {
    const float fadeFrom = Fade != nullptr ? Fade->color.a : 1.0f;
    e.tweens().start(realTime(fadeFrom, 0.0f, kFadeInSeconds),
                     [this](float a) { setAlpha(Fade, a); });
    e.tweens().start(
        realTime(fill_, 1.0f, kFillSeconds),
        [this](float f) {
          fill_ = f;
          if (Fill != nullptr) Fill->fillAmount = f;
        },
        [this] { onFillComplete(); });
  }
  if (frame_ < 2 || failed_) return;
  if (!asyncOperation || asyncOperation->failed()) {
    showFailure();
    return;
  }
  // Both sides must be ready: the closing fade and hold are over, and the load has reached
  // kLoadedProgress. Whichever finishes last decides the frame, and isDone ends the repeated
  // request.
  if (readyToActivate_ && !asyncOperation->isDone() &&
      asyncOperation->progress() >= engine::SceneLoad::kLoadedProgress) {
    asyncOperation->allowSceneActivation = true;
  }
}

void SplashManager::onFillComplete() {
  engine::Tweens& tweens = engine().tweens();
  if (LoadingTxt != nullptr) {
    engine::TweenSettings blink = realTime(LoadingTxt->color.a, 0.0f, kBlinkSeconds);
    blink.loop = engine::TweenLoop::PingPong;
    blink.loops = kBlinkLegs;
    // The callback uses LoadingTxt unchecked because this tween starts only when the text exists.
    tweens.start(blink, [this](float a) { LoadingTxt->color.a = a; });
  }
  const float fadeFrom = Fade != nullptr ? Fade->color.a : 0.0f;
  tweens.start(realTime(fadeFrom, 1.0f, kFadeOutSeconds), [this](float a) { setAlpha(Fade, a); },
               [this] {
                 // The hold starts only when the cover has finished its fade to 1, so the scene
                 // change happens behind it. Only the flag is set here; update does the
                 // activation, since the load may still be running.
                 WaitExtantion::Wait(*this, kHoldSeconds, [this] { readyToActivate_ = true; });
               });
}

void SplashManager::showFailure() {
  failed_ = true;
  engine().tweens().stopAll();
  // The cover goes so the message can be read.
  setAlpha(Fade, 0.0f);
  showLoadFailure(failurePanel, failureText, asyncOperation);
}

float SplashManager::fill() const { return fill_; }

float SplashManager::fadeAlpha() const { return Fade != nullptr ? Fade->color.a : 0.0f; }

std::string SplashManager::loadingText() const {
  return LoadingTxt != nullptr ? LoadingTxt->text() : std::string();
}

}  // namespace game
