#pragma once
// Value tweens: a float carried from one value to another over time, handed each frame to
// a setter, so the tween knows nothing of what it animates (an image's alpha, a fill
// amount, a volume).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

#include "engine/time/slot_handle.h"

namespace engine {

class Clock;

enum class Ease : std::uint8_t {
  Linear,
  EaseIn,     // slow start: t^2
  EaseOut,    // slow end: 1 - (1 - t)^2
  EaseInOut,  // slow at both ends: 3t^2 - 2t^3
};

// The eased progress for a linear progress t, both in 0 .. 1 (t is clamped).
[[nodiscard]] float evaluateEase(Ease ease, float t);

enum class TweenLoop : std::uint8_t {
  None,      // from -> to once
  Restart,   // from -> to, jump back to from, again
  PingPong,  // from -> to -> from -> ...
};

enum class TweenTime : std::uint8_t {
  Scaled,  // game time: the tween holds still while the time scale is 0
  Real,    // real time: it runs on during a pause
};

struct TweenSettings {
  static constexpr int kForever = -1;

  float from = 0.0f;
  float to = 1.0f;
  // Seconds per leg (one from -> to, or to -> from in ping-pong). Below kMinDuration (or
  // NaN) the tween ends at its first step.
  float duration = 1.0f;
  Ease ease = Ease::Linear;
  TweenLoop loop = TweenLoop::None;
  // How many legs play when looping: 2 with PingPong goes there and back. kForever (any
  // negative) never ends on its own. 0 counts as 1; ignored when loop is None.
  int loops = 1;
  TweenTime time = TweenTime::Scaled;

  static constexpr float kMinDuration = 1e-6f;
};

using TweenHandle = SlotHandle<TweenSettings>;

// Owns running tweens and advances them once per frame. Times are read from the clock given
// at construction.
class Tweens {
 public:
  explicit Tweens(const Clock& clock);
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // Starts a tween now and calls apply(from) at once, so the first frame already shows the
  // start value. Each step then calls apply with the value for the time passed since
  // start. When the last leg ends, apply gets exactly its end value, the tween ends, and
  // then onComplete runs (isActive is already false inside it, and it may start a new
  // tween, for example on the same target). A tween started during step() is first
  // advanced by the next step. An empty apply is allowed (a pure timer with onComplete).
  // May allocate (the callbacks' captures).
  TweenHandle start(const TweenSettings& settings, std::function<void(float)> apply,
                    std::function<void()> onComplete = {});
  // Ends the tween. With complete, apply first gets the value the tween would end on (for
  // an endless tween, the end of the leg in progress) and then onComplete runs; without,
  // neither is called and the target keeps its current value. Safe from inside any
  // callback, the tween's own included. Nothing happens for a tween that has ended.
  void stop(TweenHandle handle, bool complete = false);
  // Ends every tween without completing it.
  void stopAll();
  [[nodiscard]] bool isActive(TweenHandle handle) const;
  [[nodiscard]] std::size_t activeCount() const;

  // Once per frame: advances every tween, in slot order (which depends only on the order of
  // starts and stops). Does not allocate. A call from inside a callback does nothing.
  void step();

 private:
  struct Slot {
    TweenSettings settings;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
    double startTime = 0.0;
    // The leg the last step was in, so an endless tween can be completed at its end.
    std::int64_t leg = 0;
    std::uint64_t startedInStep = 0;
    std::uint32_t generation = 0;
    bool active = false;
    // Its apply is on the call stack: the slot must not be cleared or reused yet.
    bool busy = false;
  };

  [[nodiscard]] double now(TweenTime time) const;
  // Calls the slot's apply with value, keeping the slot alive meanwhile.
  void applyValue(Slot& slot, float value);
  // Drops the callbacks of a slot that has ended, unless one of them is running.
  static void clearIfIdle(Slot& slot);
  [[nodiscard]] std::uint32_t freeSlot();

  const Clock& clock_;
  // A deque, so starting a tween from inside a callback never moves the running callback.
  std::deque<Slot> slots_;
  std::uint64_t stepCount_ = 0;
  bool stepping_ = false;
};

}  // namespace engine
