/*
 * Builds clips around an immutable, shared sample buffer and gives each non-empty one a fresh id.
 * Both constructors end in the same kind of state: whole frames with an id, or no buffer and id 0.
 */
#include "engine/audio/audio_clip.h"

#include <atomic>
#include <cassert>

namespace engine {

namespace {
// Starts at 1 because 0 marks an empty clip; atomic, so clips built on different threads still get
// distinct ids.
std::atomic<std::uint64_t> nextClipId{1};

bool validChannels(int channels) { return channels == 1 || channels == 2; }
}  // namespace

AudioClip::AudioClip(std::string name, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(channels) {
  assert(validChannels(channels) && "a clip is mono or stereo");
  if (!validChannels(channels_)) {
    // With asserts compiled out, a bad count becomes an empty mono clip, so frameCount() never
    // divides by zero.
    channels_ = 1;
    return;
  }
  // Seven stereo samples become 7 - 7 % 2 = 6, three whole frames.
  samples.resize(samples.size() - samples.size() % std::size_t(channels_));
  if (samples.empty()) return;
  samples_ = std::make_shared<const std::vector<std::int16_t>>(std::move(samples));
  id_ = nextClipId.fetch_add(1, std::memory_order_relaxed);
}

AudioClip::AudioClip(std::string name, int channels,
                     std::shared_ptr<const std::vector<std::int16_t>> samples)
    : name_(std::move(name)), channels_(channels) {
  assert(validChannels(channels) && "a clip is mono or stereo");
  if (!validChannels(channels_)) {
    channels_ = 1;
    return;
  }
  // One lone stereo sample is less than a frame, so the clip stays empty.
  if (!samples || samples->size() < std::size_t(channels_)) return;
  if (samples->size() % std::size_t(channels_) != 0) {
    // A trailing half frame cannot be dropped from a shared buffer: this clip gets its own.
    std::vector<std::int16_t> whole(samples->begin(), samples->end() - 1);
    samples = std::make_shared<const std::vector<std::int16_t>>(std::move(whole));
  }
  samples_ = std::move(samples);
  id_ = nextClipId.fetch_add(1, std::memory_order_relaxed);
}

AudioClip::AudioClip(AudioClip&& other) noexcept
    : name_(std::move(other.name_)),
      channels_(other.channels_),
      samples_(std::move(other.samples_)),
      id_(other.id_) {
  other.samples_.reset();
  // Moving an integer leaves it unchanged; without this the emptied clip would keep the id of the
  // new one.
  other.id_ = 0;
}

AudioClip& AudioClip::operator=(AudioClip&& other) noexcept {
  if (this != &other) {
    name_ = std::move(other.name_);
    channels_ = other.channels_;
    samples_ = std::move(other.samples_);
    id_ = other.id_;
    other.samples_.reset();
    other.id_ = 0;
  }
  return *this;
}

}  // namespace engine
