#pragma once
// Tells a behaviour, from its own frame routine, that its object has just become active
// again (or is running for the first time): the engine has no activation callback, and a
// behaviour's routine runs only while its object is active, so a frame without a run in
// between means the object was away.

#include <cstdint>

namespace game {

class ActivationWatch {
 public:
  // Call once per run of the frame routine with the engine's frame count; true on the
  // first run and on the first run after one or more frames without a run.
  [[nodiscard]] bool cameActive(std::int64_t frame) {
    const bool away = !seen_ || (frame != lastFrame_ && frame != lastFrame_ + 1);
    seen_ = true;
    lastFrame_ = frame;
    return away;
  }

 private:
  bool seen_ = false;
  std::int64_t lastFrame_ = 0;
};

}  // namespace game
