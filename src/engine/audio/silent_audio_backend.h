#pragma once
// A back end without a device: nothing is heard, but every play is accounted for against
// a clock that advance() moves, so isPlaying answers as a device would. A one-shot plays
// over [start, start + clip duration) of that clock; a loop and looping music play
// until stopped. It never allocates.

#include <array>

#include "engine/audio/audio_backend.h"
#include "engine/audio/voice_table.h"

namespace engine {

class SilentAudioBackend final : public AudioBackend {
 public:
  SilentAudioBackend() = default;

  [[nodiscard]] bool hasDevice() const override { return false; }

  VoiceId play(const AudioClip& clip, float volume, bool loop) override;
  void preload(const AudioClip& /*clip*/) override {}
  void release(const AudioClip& clip) override;
  [[nodiscard]] bool isPlaying(VoiceId voice) const override;
  void stop(VoiceId voice) override;
  void setVolume(VoiceId voice, float volume) override;
  [[nodiscard]] std::optional<float> volume(VoiceId voice) const override;

  void playMusic(const AudioClip& clip, float volume, bool loop = true) override;
  void stopMusic() override;
  void setMusicVolume(float volume) override { musicVolume_ = clampVolume(volume); }
  [[nodiscard]] float musicVolume() const override { return musicVolume_; }
  [[nodiscard]] bool isMusicPlaying() const override {
    return musicClipId_ != 0 && (musicLoops_ || now_ < musicEnd_);
  }

  void setMasterVolume(float volume) override { masterVolume_ = clampVolume(volume); }
  [[nodiscard]] float masterVolume() const override { return masterVolume_; }

  void stopAll() override;
  void advance(double realSeconds) override;

  // Seconds advanced since construction.
  [[nodiscard]] double now() const { return now_; }
  // What would be heard now: how many voices sound, and the volume of the loudest one
  // (master volume applied; 0 when none sounds). The music is not counted.
  [[nodiscard]] int voicesPlaying() const;
  [[nodiscard]] float loudestVoiceVolume() const;

 private:
  [[nodiscard]] bool sounding(int channel) const;

  VoiceTable voices_;
  std::array<double, kVoiceChannels> endTimes_{};  // when each channel's one-shot ends
  double now_ = 0.0;
  std::uint64_t musicClipId_ = 0;  // 0: no music
  bool musicLoops_ = true;
  double musicEnd_ = 0.0;  // when music played through once ends
  float musicVolume_ = 0.0f;
  float masterVolume_ = 1.0f;
};

}  // namespace engine
