/*
 * Keeps one shot as a row of poses and answers where a body was at any moment of it. A shot moves
 * through begin, add and finish in that order; add and finish do nothing unless begin has opened a
 * recording, so late physics steps cannot alter a finished one.
 */
#include "game/match/instant_replay.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace game {

void ShotRecording::begin(int shot, const Sample& atStrike) {
  samples_.clear();
  samples_.push_back(atStrike);
  shot_ = shot;
  recording_ = true;
  complete_ = false;
}

void ShotRecording::add(const Sample& step) {
  // The last slot is kept for the rest.
  if (!recording_ || samples_.size() + 1 >= kMaxSamples) return;
  samples_.push_back(step);
}

void ShotRecording::finish(const Sample& atRest) {
  if (!recording_) return;
  samples_.push_back(atRest);
  recording_ = false;
  complete_ = true;
}

void ShotRecording::clear() {
  samples_.clear();
  shot_ = 0;
  recording_ = false;
  complete_ = false;
}

float ShotRecording::duration() const {
  return samples_.size() < 2 ? 0.0f : float(samples_.size() - 1) * kStep;
}

ReplayPose ShotRecording::poseAt(int body, float seconds) const {
  if (samples_.empty() || body < 0 || body >= kBodies) return {};
  // Time becomes a sample index: 0.05 s is about 2.5, halfway between samples 2 and 3. Negative,
  // infinite and NaN times give the strike.
  const float at = std::isfinite(seconds) ? std::max(seconds, 0.0f) / kStep : 0.0f;
  const std::size_t last = samples_.size() - 1;
  // Returning here guarantees that sample i + 1 exists below, even for a single sample.
  if (at >= float(last)) return samples_[last][std::size_t(body)];
  const std::size_t i = std::size_t(at);
  const float t = at - float(i);
  const ReplayPose& a = samples_[i][std::size_t(body)];
  const ReplayPose& b = samples_[i + 1][std::size_t(body)];
  ReplayPose out;
  out.position = engine::lerp(a.position, b.position, t);
  out.rotation = glm::slerp(a.rotation, b.rotation, t);
  // A piece stays in view until the step that took it off the board.
  out.shown = t <= 0.0f ? a.shown : a.shown && b.shown;
  return out;
}

}  // namespace game
