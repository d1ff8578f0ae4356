#include "engine/audio/audio_clip.h"

#include <atomic>
#include <cassert>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextClipId{1};
}  // namespace

AudioClip::AudioClip(std::string name, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(channels), samples_(std::move(samples)) {
  assert((channels == 1 || channels == 2) && "a clip is mono or stereo");
  if (channels_ != 1 && channels_ != 2) {
    channels_ = 1;
    samples_.clear();
  }
  samples_.resize(samples_.size() - samples_.size() % std::size_t(channels_));
  if (!samples_.empty()) id_ = nextClipId.fetch_add(1, std::memory_order_relaxed);
}

AudioClip::AudioClip(AudioClip&& other) noexcept
    : name_(std::move(other.name_)),
      channels_(other.channels_),
      samples_(std::move(other.samples_)),
      id_(other.id_) {
  other.samples_.clear();
  other.id_ = 0;
}

AudioClip& AudioClip::operator=(AudioClip&& other) noexcept {
  if (this != &other) {
    name_ = std::move(other.name_);
    channels_ = other.channels_;
    samples_ = std::move(other.samples_);
    id_ = other.id_;
    other.samples_.clear();
    other.id_ = 0;
  }
  return *this;
}

}  // namespace engine
