/*
 * Moves floats between two values over time and hands each result to a callback. Running tweens
 * live in reusable slots; a handle pairs a slot's index with its generation, which goes up when
 * the tween ends, so old handles stop matching. start() fills a slot and applies the first value,
 * step() derives each value from the time since the start instead of adding up frame times, and
 * stop() ends a tween early. Callbacks may call back in, so the active and busy flags together
 * decide when a slot may be emptied or reused.
 */
#include "engine/time/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/time/clock.h"

namespace engine {

float evaluateEase(Ease ease, float t) {
  const float x = clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return x;
    case Ease::EaseIn:
      return x * x;
    case Ease::EaseOut:
      return 1.0f - (1.0f - x) * (1.0f - x);
    case Ease::EaseInOut:
      return x * x * (3.0f - 2.0f * x);
  }
  return x;
}

namespace {

bool endless(const TweenSettings& s) { return s.loop != TweenLoop::None && s.loops < 0; }

// A negative count gives 1 as well, so an endless tween with an instant duration ends after one
// leg, on its to value.
std::int64_t legCount(const TweenSettings& s) {
  if (s.loop == TweenLoop::None) return 1;
  return std::max(1, s.loops);
}

// Written as a negated >= so that NaN counts as instant too; past this test the duration is a
// nonzero divisor.
bool instant(const TweenSettings& s) { return !(s.duration >= TweenSettings::kMinDuration); }

// Whether leg runs backwards (to -> from).
bool backwards(const TweenSettings& s, std::int64_t leg) {
  return s.loop == TweenLoop::PingPong && leg % 2 == 1;
}

float legEnd(const TweenSettings& s, std::int64_t leg) { return backwards(s, leg) ? s.from : s.to; }

// On a backward leg the progress is mirrored before easing: with EaseIn, a quarter into the leg
// gives p = 0.75 and an eased value of 0.5625.
float valueAt(const TweenSettings& s, std::int64_t leg, double progress) {
  float p = static_cast<float>(progress);
  if (backwards(s, leg)) p = 1.0f - p;
  const float eased = evaluateEase(s.ease, p);
  // Exact at the ends, so a fade really reaches 0 and a fill really reaches 1.
  if (eased <= 0.0f) return s.from;
  if (eased >= 1.0f) return s.to;
  return s.from + (s.to - s.from) * eased;
}

}  // namespace

Tweens::Tweens(const Clock& clock) : clock_(clock) {}

double Tweens::now(TweenTime time) const {
  return time == TweenTime::Real ? clock_.realTimePrecise() : clock_.timePrecise();
}

// A slot whose tween has ended but whose apply is still running is passed over, since reusing it
// would replace the function being executed.
std::uint32_t Tweens::freeSlot() {
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].active && !slots_[i].busy) return i;
  }
  slots_.emplace_back();
  return static_cast<std::uint32_t>(slots_.size() - 1);
}

TweenHandle Tweens::start(const TweenSettings& settings, std::function<void(float)> apply,
                          std::function<void()> onComplete) {
  const std::uint32_t index = freeSlot();
  Slot& slot = slots_[index];
  slot.settings = settings;
  slot.apply = std::move(apply);
  slot.onComplete = std::move(onComplete);
  slot.startTime = now(settings.time);
  slot.leg = 0;
  // step() skips a slot that carries the current count, so a tween started from a callback waits
  // for the next step even when its slot lies ahead in the loop.
  slot.startedInStep = stepCount_;
  slot.active = true;
  const TweenHandle handle{index, slot.generation};
  applyValue(slot, settings.from);
  // The first apply may have stopped every tween, this one included.
  clearIfIdle(slot);
  return handle;
}

void Tweens::applyValue(Slot& slot, float value) {
  if (!slot.apply) return;
  // stop() with complete can call apply again from inside the same apply; restoring the old flag
  // keeps the slot busy until the outer call returns.
  const bool wasBusy = slot.busy;
  slot.busy = true;
  slot.apply(value);
  slot.busy = wasBusy;
}

void Tweens::clearIfIdle(Slot& slot) {
  if (slot.active || slot.busy) return;
  slot.apply = nullptr;
  slot.onComplete = nullptr;
}

void Tweens::stop(TweenHandle handle, bool complete) {
  if (!isActive(handle)) return;
  Slot& slot = slots_[handle.slot];
  // Ended before any callback runs, so a callback that stops it again finds it ended.
  slot.active = false;
  ++slot.generation;
  std::function<void()> done;
  if (complete) {
    // With PingPong and loops 2 the last leg is 1, which runs backwards, so the end value is from;
    // with loops 3 it is to.
    const float end = endless(slot.settings) ? legEnd(slot.settings, slot.leg)
                                             : legEnd(slot.settings, legCount(slot.settings) - 1);
    // Moved out so that the slot can be emptied before the completion callback runs, which may
    // then start a new tween in it.
    done = std::move(slot.onComplete);
    applyValue(slot, end);
  }
  clearIfIdle(slot);
  if (done) done();
}

void Tweens::stopAll() {
  for (std::uint32_t i = 0; i < slots_.size(); ++i) stop({i, slots_[i].generation});
}

bool Tweens::isActive(TweenHandle handle) const {
  if (handle.slot >= slots_.size()) return false;
  const Slot& slot = slots_[handle.slot];
  return slot.active && slot.generation == handle.generation;
}

std::size_t Tweens::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.active; }));
}

void Tweens::step() {
  if (stepping_) return;
  stepping_ = true;
  ++stepCount_;
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (!slot.active || slot.startedInStep >= stepCount_) continue;
    const TweenSettings& s = slot.settings;
    const double elapsed = std::max(0.0, now(s.time) - slot.startTime);

    bool finished = false;
    float value = 0.0f;
    if (instant(s)) {
      finished = true;
      value = legEnd(s, legCount(s) - 1);
    } else {
      // With a duration of 2 and 5 seconds elapsed, legs is 2.5: leg 2 at progress 0.5. Legs that
      // a slow frame jumps over are not applied.
      const double legs = elapsed / s.duration;
      const auto leg = static_cast<std::int64_t>(std::floor(legs));
      const std::int64_t last = legCount(s) - 1;
      if (!endless(s) && leg > last) {
        finished = true;
        value = legEnd(s, last);
      } else {
        slot.leg = leg;
        value = valueAt(s, leg, legs - static_cast<double>(leg));
      }
    }

    const std::uint32_t generation = slot.generation;
    applyValue(slot, value);
    if (slot.generation != generation) {
      // Stopped by its own apply.
      clearIfIdle(slot);
      continue;
    }
    if (finished) {
      std::function<void()> done = std::move(slot.onComplete);
      slot.active = false;
      ++slot.generation;
      clearIfIdle(slot);
      if (done) done();
    }
  }
  stepping_ = false;
}

}  // namespace engine
