#pragma once
// The input state the game reads each frame: touches, the primary pointer, the back key
// and the text typed during the frame.
//
// Every position is in window pixels with the origin at the bottom-left corner and y up,
// the convention of the game's touch maths and of the camera's screen-point ray. Sources
// that receive top-left coordinates convert them with fromTopLeft().
//
// One frame goes: beginFrame(dt), then the events of the frame (touchDown, touchMove,
// touchUp, touchCancel, backKey, text, backspace, enter), then the game reads. Nothing here
// allocates: the state of a frame lives in fixed-size arrays.

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys a desktop player aims, sets the power, strikes and replays with. Count is their
// number, not a key.
enum class Key { Left, Right, Up, Down, Space, R, Count };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  // Where the finger is (or was when it lifted).
  Vector2 position{0.0f};
  // position minus the position the game read in the previous frame; zero for a touch
  // that began this frame. Several moves in one frame add up.
  Vector2 deltaPosition{0.0f};
  // The frame delta over which deltaPosition accrued; 0 for a touch that began this frame.
  float deltaTime = 0.0f;
};

// A top-left position (as SDL and people report it) in the bottom-left convention of
// the window `windowHeight` pixels tall: the top edge is y = windowHeight.
[[nodiscard]] Vector2 fromTopLeft(Vector2 topLeft, float windowHeight);

class Input {
 public:
  static constexpr int kMaxTouches = 10;
  // Text typed in one frame beyond this is dropped (at a character boundary); one SDL text
  // event carries at most 31 bytes, so only a flood of events in one frame gets there.
  static constexpr std::size_t kMaxTypedTextBytes = 255;

  // Starts a frame lasting dt seconds: touches that ended or were canceled in the previous
  // frame are removed, Began and Moved touches become Stationary (a touch that went down
  // and up within the previous frame becomes Ended), deltas are reset and the per-frame
  // flags (pointer down/up, back key, typed text, backspaces, enter) are cleared.
  void beginFrame(float dt);

  // --- Events of the frame -------------------------------------------------------------
  // A finger goes down. Returns false, changing nothing, when kMaxTouches touches are
  // already present this frame. A fingerId that is already down is treated as a move.
  // A fingerId whose touch ended this frame starts a second, separate touch.
  bool touchDown(int fingerId, Vector2 position);
  // Moves a finger that is down; ignored (false) for a finger that is not.
  bool touchMove(int fingerId, Vector2 position);
  // Lifts a finger that is down, at its last position or at `position`; ignored (false) for
  // a finger that is not down. A touch that went down this frame keeps the Began phase for
  // this frame and is Ended in the next, so the game sees both the press and the release.
  bool touchUp(int fingerId);
  bool touchUp(int fingerId, Vector2 position);
  // The system took the finger away (the window lost focus, a gesture was claimed). The
  // touch is Canceled, and for the primary pointer it is no release: pointerHeld() turns
  // false but pointerUpThisFrame() does not fire, so nothing clicks or shoots.
  bool touchCancel(int fingerId);
  void cancelAllTouches();
  // A mouse moved with no button held: while no primary pointer is held, the pointer
  // position follows it. It makes no touch and no press (a touch screen never hovers).
  void pointerHover(Vector2 position);
  // The back key (Escape on desktop, the system back key on phones) was released.
  void backKey();
  // A key went down (or repeated while held), with Shift held or not. Presses of one frame
  // add up, so a fast auto-repeat is not lost between two frames.
  void keyPress(Key key, bool shift);
  // The mouse wheel turned by this many notches this frame (positive away from the
  // player); several turns of one frame add up.
  void wheel(float notches);
  // UTF-8 text typed this frame, appended in order.
  void text(std::string_view utf8);
  void backspace();
  void enter();

  // --- What the game reads -------------------------------------------------------------
  // Touches in the order they went down; indices are stable within a frame.
  [[nodiscard]] int touchCount() const { return count_; }
  // 0 <= index < touchCount(); the reference is valid until the next beginFrame.
  [[nodiscard]] const Touch& touch(int index) const;
  // The touch with this finger id that is still down, or nullptr.
  [[nodiscard]] const Touch* findHeldTouch(int fingerId) const;

  // The primary pointer is the first touch that goes down while no primary is held; it
  // stays primary until it lifts, and other fingers do not move it. A press and a release
  // within one frame set both flags, with pointerHeld() false.
  [[nodiscard]] bool pointerDownThisFrame() const { return pointerDown_; }
  [[nodiscard]] bool pointerUpThisFrame() const { return pointerUp_; }
  [[nodiscard]] bool pointerHeld() const { return primaryFingerId_ != kNoFinger; }
  // Where the primary pointer is, or where it was last.
  [[nodiscard]] Vector2 pointerPosition() const { return pointerPosition_; }
  // Whether a pointer is on the screen now: the primary is held, or a mouse has hovered
  // since the primary last lifted. A finger that lifted is gone until the next touch.
  [[nodiscard]] bool pointerPresent() const { return pointerHeld() || hovering_; }

  [[nodiscard]] bool backKeyUp() const { return backKeyUp_; }
  // Presses of `key` this frame without Shift, and with it.
  [[nodiscard]] int keyPresses(Key key) const { return keyPresses_[keyIndex(key)]; }
  [[nodiscard]] int shiftedKeyPresses(Key key) const { return shiftedPresses_[keyIndex(key)]; }
  [[nodiscard]] float wheelNotches() const { return wheelNotches_; }

  // Valid until the next beginFrame. A text field applies the backspaces of the frame
  // first, then the typed text.
  [[nodiscard]] std::string_view typedText() const { return {typed_.data(), typedLength_}; }
  [[nodiscard]] int backspaces() const { return backspaces_; }
  [[nodiscard]] bool enterPressed() const { return enterPressed_; }

 private:
  static constexpr int kNoFinger = -1;
  static constexpr std::size_t kKeyCount = std::size_t(Key::Count);
  [[nodiscard]] static std::size_t keyIndex(Key key);

  struct Slot {
    Touch touch;
    bool held = false;
    // Set when the touch lifted (or was canceled) in the frame it began: the phase it takes
    // in the next frame.
    bool endPending = false;
    TouchPhase pendingPhase = TouchPhase::Ended;
  };

  Slot* findHeld(int fingerId);
  void moveSlot(Slot& slot, Vector2 position);
  bool release(int fingerId, TouchPhase phase);

  std::array<Slot, kMaxTouches> slots_{};
  int count_ = 0;
  float frameDt_ = 0.0f;

  int primaryFingerId_ = kNoFinger;
  bool pointerDown_ = false;
  bool pointerUp_ = false;
  Vector2 pointerPosition_{0.0f};
  bool hovering_ = false;

  bool backKeyUp_ = false;
  std::array<int, kKeyCount> keyPresses_{};
  std::array<int, kKeyCount> shiftedPresses_{};
  float wheelNotches_ = 0.0f;
  std::array<char, kMaxTypedTextBytes> typed_{};
  std::size_t typedLength_ = 0;
  int backspaces_ = 0;
  bool enterPressed_ = false;
};

}  // namespace engine
