#pragma once
// Turns SDL events into calls on Input, converting SDL's top-left coordinates to the
// bottom-left convention of Input.
//
// The arrow keys, Space and R become key presses (with Shift or not), the mouse wheel
// becomes wheel notches. The left mouse button acts as one touch with finger id kMouseFingerId, moving while the
// button is held. Touch-screen fingers get the smallest free id from 1 up, so they never
// collide with the mouse. The mouse events SDL synthesises from touches, and the touches
// it synthesises from the mouse, are ignored so that no press is seen twice.
//
// The source does not own the window: its size is passed in and follows the window's
// size-changed events. Translating an SDL_Event built by hand needs no SDL_Init.

#include <array>
#include <cstdint>

#include "engine/input/input.h"

union SDL_Event;

namespace engine {

class SdlInputSource {
 public:
  static constexpr int kMouseFingerId = 0;

  // input must outlive the source.
  SdlInputSource(Input& input, int windowWidth, int windowHeight);

  // The size touch coordinates are scaled by and mouse coordinates are flipped in.
  void setWindowSize(int width, int height);
  [[nodiscard]] int windowWidth() const { return width_; }
  [[nodiscard]] int windowHeight() const { return height_; }

  // Applies one event to the Input; returns false for events that make, move or end no
  // touch (a mouse moved with no button held only moves the pointer position).
  bool handle(const SDL_Event& event);
  // clearFrameFlags(), then every pending SDL event through handle(). Call after
  // Input::beginFrame. Needs SDL's video or events subsystem to be initialised.
  void pollEvents();
  // Clears the flags of one frame; pollEvents() does it before polling.
  void clearFrameFlags() {
    sizeChanged_ = false;
    fullscreenToggled_ = false;
    focusLost_ = false;
    exposed_ = false;
  }

  // The window (or the system) asked the app to close. Stays set once set.
  [[nodiscard]] bool quitRequested() const { return quitRequested_; }
  // The window changed size since clearFrameFlags(); windowWidth()/windowHeight() already
  // hold the new size.
  [[nodiscard]] bool windowSizeChanged() const { return sizeChanged_; }
  // F11 went down since clearFrameFlags() (the desktop's key for full screen).
  [[nodiscard]] bool fullscreenToggled() const { return fullscreenToggled_; }
  // The window lost the keyboard focus since clearFrameFlags().
  [[nodiscard]] bool focusLost() const { return focusLost_; }
  // The window was shown, restored or uncovered since clearFrameFlags(): what it showed
  // is lost and must be drawn again.
  [[nodiscard]] bool windowExposed() const { return exposed_; }

 private:
  struct FingerMapping {
    bool used = false;
    std::int64_t touchId = 0;
    std::int64_t sdlFingerId = 0;
  };

  // The Input finger id of an SDL finger that is down, or -1.
  int findFinger(std::int64_t touchId, std::int64_t sdlFingerId) const;
  int mapFinger(std::int64_t touchId, std::int64_t sdlFingerId);
  Vector2 mousePosition(int x, int y) const;
  Vector2 fingerPosition(float x, float y) const;
  void loseFocus();
  // The aiming, power, strike and replay keys of a key-down event; false for other keys.
  bool handleGameKey(const SDL_Event& event);

  Input& input_;
  int width_;
  int height_;
  bool mouseHeld_ = false;
  // Index i holds Input finger id i + 1.
  std::array<FingerMapping, Input::kMaxTouches> fingers_{};
  bool quitRequested_ = false;
  bool sizeChanged_ = false;
  bool fullscreenToggled_ = false;
  bool focusLost_ = false;
  bool exposed_ = false;
};

}  // namespace engine
