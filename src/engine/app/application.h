#pragma once
// Services of the application as a whole: quitting, opening a web address, its identifier,
// the frame-rate target and the screen sleep timeout.

#include <string>
#include <string_view>

namespace engine {

class Application {
 public:
  explicit Application(bool headless) : headless_(headless) {}

  // The app loop ends after the frame in which this was called.
  void quit() { quitRequested_ = true; }
  [[nodiscard]] bool quitRequested() const { return quitRequested_; }

  // Opens an http(s) address in the user's browser (never in headless mode). Anything else
  // is refused, so no text can reach a launcher as options or as another kind of target.
  // Returns false when the address was refused or no browser could be started.
  bool openUrl(std::string_view url);
  // The last address asked for, opened or not (tests read it).
  [[nodiscard]] const std::string& lastUrl() const { return lastUrl_; }

  [[nodiscard]] static std::string_view applicationId() { return "com.carromboard.game"; }

  // The one way to set the frame rate the windowed loop is paced to: a positive number of
  // frames a second, or 0 (the default) for the display's refresh rate. Headless runs go
  // as fast as they can whatever is asked.
  void setTargetFrameRate(int framesPerSecond) {
    targetFrameRate_ = framesPerSecond > 0 ? framesPerSecond : 0;
  }
  // What the loop paces to now: the rate asked for, else the display's, else 60.
  [[nodiscard]] int targetFrameRate() const {
    if (targetFrameRate_ > 0) return targetFrameRate_;
    return displayRefreshRate_ > 0 ? displayRefreshRate_ : kDefaultFrameRate;
  }
  // Told by the app once it knows the display (0: unknown).
  void setDisplayRefreshRate(int hertz) { displayRefreshRate_ = hertz > 0 ? hertz : 0; }
  static constexpr int kDefaultFrameRate = 60;
  // Hides the system pointer for the frame running now; a component drawing its own
  // pointer asks every frame, so the system pointer comes back by itself when it stops.
  // The engine clears the request when a frame begins; the app reads it after the frame.
  void hideSystemPointerThisFrame() { systemPointerHidden_ = true; }
  [[nodiscard]] bool systemPointerHidden() const { return systemPointerHidden_; }
  void beginFrame() { systemPointerHidden_ = false; }

  // Whether the screen may go dark while the game runs (false: never sleep).
  void setScreenMaySleep(bool maySleep) { screenMaySleep_ = maySleep; }
  [[nodiscard]] bool screenMaySleep() const { return screenMaySleep_; }

 private:
  bool headless_;
  bool quitRequested_ = false;
  std::string lastUrl_;
  int targetFrameRate_ = 0;
  int displayRefreshRate_ = 0;
  bool screenMaySleep_ = true;
  bool systemPointerHidden_ = false;
};

}  // namespace engine
