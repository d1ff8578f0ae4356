#pragma once
// Services of the application as a whole: quitting, opening a web address, its identifier,
// the frame-rate target and the screen sleep timeout.

#include <string>
#include <string_view>

namespace engine {

class Application {
 public:
  explicit Application(bool headless) : headless_(headless) {}

  // Whether the program can end itself. A page in a browser cannot: the player leaves it
  // by closing the tab, so the game offers no way out of its own.
  [[nodiscard]] static constexpr bool canQuit() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
  }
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

  void setTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
  [[nodiscard]] int targetFrameRate() const { return targetFrameRate_; }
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
  int targetFrameRate_ = 60;
  bool screenMaySleep_ = true;
  bool systemPointerHidden_ = false;
};

}  // namespace engine
