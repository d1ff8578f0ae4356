#pragma once
// A sound held in memory: 16-bit PCM at 44100 Hz, mono or stereo (interleaved left,
// right), made by the game's own synthesis code. The samples never change once made, so
// copies of a clip (and the back ends that play it) share one buffer of them.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  // An empty clip: it plays nothing and lasts 0 s.
  AudioClip() = default;
  // channels is 1 or 2 (anything else is a programmer error); samples are interleaved
  // when stereo, and a trailing half frame is dropped.
  AudioClip(std::string name, int channels, std::vector<std::int16_t> samples);
  // A clip over samples that are already shared (one piece of music in every scene).
  AudioClip(std::string name, int channels,
            std::shared_ptr<const std::vector<std::int16_t>> samples);

  // A copy shares the samples and has the same id(), so back ends treat it as the same
  // sound. A moved-from clip is empty, with id 0.
  AudioClip(const AudioClip&) = default;
  AudioClip& operator=(const AudioClip&) = default;
  AudioClip(AudioClip&& other) noexcept;
  AudioClip& operator=(AudioClip&& other) noexcept;
  ~AudioClip() = default;

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] int channels() const { return channels_; }
  [[nodiscard]] std::size_t frameCount() const { return samples().size() / std::size_t(channels_); }
  [[nodiscard]] std::span<const std::int16_t> samples() const {
    return samples_ ? std::span<const std::int16_t>(*samples_) : std::span<const std::int16_t>();
  }
  // The buffer behind samples(), for a back end that plays straight from it and must keep
  // it alive for as long as it does; null for an empty clip.
  [[nodiscard]] const std::shared_ptr<const std::vector<std::int16_t>>& sharedSamples() const {
    return samples_;
  }
  [[nodiscard]] bool empty() const { return samples().empty(); }
  [[nodiscard]] double durationSeconds() const { return double(frameCount()) / kSampleRate; }
  // Unique per constructed clip (never 0 for a non-empty one); back ends key their
  // per-clip caches by it.
  [[nodiscard]] std::uint64_t id() const { return id_; }

 private:
  std::string name_;
  int channels_ = 1;
  std::shared_ptr<const std::vector<std::int16_t>> samples_;  // null or not empty
  std::uint64_t id_ = 0;
};

}  // namespace engine
