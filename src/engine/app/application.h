#pragma once
// Services of the application as a whole: quitting, opening a web address, its identifier,
// the frame-rate target and the screen sleep timeout.

#include <string>
#include <string_view>
#include <utility>

namespace engine {

class EventLog;

// Who the application is: given by the app, so the engine itself names no game.
struct ApplicationIdentity {
  // Reverse-domain identifier ("org.example.game"), as the platform's store knows it.
  std::string applicationId;
  // The store's https address with no path ("https://store.example"); the details page of
  // the application is found under it.
  std::string storeAddress;
};

class Application {
 public:
  explicit Application(bool headless, ApplicationIdentity identity = {})
      : headless_(headless), identity_(std::move(identity)) {}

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

  // Opens an http(s) address in the user's browser, without waiting for it; in headless
  // mode it opens nothing. Either way the request is an "openUrl" event in the log. Anything
  // but a plain http(s) address is refused, so no text can reach a launcher as options or
  // as another kind of target. Returns false when nothing was opened.
  bool openUrl(std::string_view url);
  // The log that openUrl writes to; null for none. It must outlive this object.
  void setEventLog(EventLog* log) { eventLog_ = log; }
  // The last address asked for, opened or not (tests read it).
  [[nodiscard]] const std::string& lastUrl() const { return lastUrl_; }

  [[nodiscard]] std::string_view applicationId() const { return identity_.applicationId; }
  [[nodiscard]] std::string_view storeAddress() const { return identity_.storeAddress; }
  // The address of the application's details page in its store: the store address, the
  // path "/store/apps/details?id=" and the identifier, percent-encoded.
  [[nodiscard]] std::string storeDetailsAddress() const;

  // The one way to set the frame rate the windowed loop is paced to: a positive number of
  // frames a second, or 0 (the default) for the display's refresh rate. Headless runs go
  // as fast as they can whatever is asked.
  void setTargetFrameRate(int framesPerSecond) {
    targetFrameRate_ = framesPerSecond > 0 ? framesPerSecond : 0;
  }
  // The rate asked for with setTargetFrameRate; 0 while none is.
  [[nodiscard]] int askedFrameRate() const { return targetFrameRate_; }
  // What the loop paces to now: the rate asked for, else the display's, else 60.
  [[nodiscard]] int targetFrameRate() const {
    if (targetFrameRate_ > 0) return targetFrameRate_;
    return displayRefreshRate_ > 0 ? displayRefreshRate_ : kDefaultFrameRate;
  }
  // Told by the app once it knows the display (0: unknown).
  void setDisplayRefreshRate(int hertz) { displayRefreshRate_ = hertz > 0 ? hertz : 0; }
  static constexpr int kDefaultFrameRate = 60;
  // Whether the display's vertical sync should pace the windowed loop.
  void setVerticalSync(bool on) { verticalSync_ = on; }
  [[nodiscard]] bool verticalSync() const { return verticalSync_; }
  // Hides the system pointer for the frame running now; a component drawing its own
  // pointer asks every frame, so the system pointer comes back by itself when it stops.
  // The engine clears the request when a frame begins; the app reads it after the frame.
  void hideSystemPointerThisFrame() { systemPointerHidden_ = true; }
  [[nodiscard]] bool systemPointerHidden() const { return systemPointerHidden_; }
  void beginFrame() {
    systemPointerHidden_ = false;
    focusLostThisFrame_ = false;
  }

  // The window stopped being the one the player types into (the app reports it).
  void reportFocusLost() { focusLostThisFrame_ = true; }
  [[nodiscard]] bool focusLostThisFrame() const { return focusLostThisFrame_; }

  // Whether the screen may go dark while the game runs (false: never sleep).
  void setScreenMaySleep(bool maySleep) { screenMaySleep_ = maySleep; }
  [[nodiscard]] bool screenMaySleep() const { return screenMaySleep_; }

 private:
  bool headless_;
  ApplicationIdentity identity_;
  bool quitRequested_ = false;
  std::string lastUrl_;
  EventLog* eventLog_ = nullptr;
  int targetFrameRate_ = 0;
  int displayRefreshRate_ = 0;
  bool verticalSync_ = true;
  bool screenMaySleep_ = true;
  bool systemPointerHidden_ = false;
  bool focusLostThisFrame_ = false;
};

}  // namespace engine
