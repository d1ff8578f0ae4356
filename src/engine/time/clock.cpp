#include "engine/time/clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Clock::beginFrame(float realDelta) {
  const float real = std::isfinite(realDelta) && realDelta > 0.0f ? realDelta : 0.0f;
  const float scaled = std::min(real * timeScale_, kMaxFrameGameTime);

  inFixedStep_ = false;
  ++frameCount_;
  realTime_ += real;
  unscaledDeltaTime_ = real;
  deltaTime_ = scaled;
  frameTime_ += scaled;
  accumulator_ += scaled;
}

bool Clock::nextFixedStep() {
  constexpr double step = Clock::kFixedDeltaTime;
  if (timeScale_ <= 0.0f || accumulator_ < step) {
    inFixedStep_ = false;
    return false;
  }
  accumulator_ -= step;
  // What the accumulator still holds has not been simulated yet. Derived rather than summed,
  // so it cannot drift away from the frame time.
  fixedTime_ = frameTime_ - accumulator_;
  inFixedStep_ = true;
  return true;
}

void Clock::setTimeScale(float scale) {
  timeScale_ = std::isnan(scale) ? 0.0f : std::clamp(scale, 0.0f, kMaxTimeScale);
}

}  // namespace engine
