#pragma once
// The back end that plays through an audio device with SDL_mixer: 44100 Hz, 16-bit
// mono, one reserved channel for the music and kVoiceChannels for sounds. A mono clip is
// played straight from its own (shared) samples; a stereo one is mixed down once. Either
// is cached by clip id, on its first play or preload, until release() or the back end goes.
//
// SDL_mixer has one device per process, so at most one of these exists at a time.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/voice_table.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioBackend final : public AudioBackend {
 public:
  struct Opened {
    std::unique_ptr<MixerAudioBackend> backend;  // null when the device could not open
    std::string error;                           // why, when backend is null
  };
  // Opens the default audio device (SDL_AUDIODRIVER chooses the driver).
  [[nodiscard]] static Opened open();
  ~MixerAudioBackend() override;

  [[nodiscard]] bool hasDevice() const override { return true; }

  VoiceId play(const AudioClip& clip, float volume, bool loop) override;
  void preload(const AudioClip& clip) override;
  void release(const AudioClip& clip) override;
  [[nodiscard]] bool isPlaying(VoiceId voice) const override;
  void stop(VoiceId voice) override;
  void setVolume(VoiceId voice, float volume) override;
  [[nodiscard]] std::optional<float> volume(VoiceId voice) const override;

  void playMusic(const AudioClip& clip, float volume, bool loop = true) override;
  void stopMusic() override;
  void setMusicVolume(float volume) override;
  [[nodiscard]] float musicVolume() const override { return musicVolume_; }
  [[nodiscard]] bool isMusicPlaying() const override;

  void setMasterVolume(float volume) override;
  [[nodiscard]] float masterVolume() const override { return masterVolume_; }

  void stopAll() override;
  void advance(double /*realSeconds*/) override {}

 private:
  struct Cached {
    // The chunk points into one of these: the clip's own samples, or their mix-down.
    std::shared_ptr<const std::vector<std::int16_t>> shared;
    std::vector<std::int16_t> mixedDown;
    Mix_Chunk* chunk = nullptr;
  };

  MixerAudioBackend() = default;
  // The chunk of clip, converting and caching it on first use; null for an empty clip.
  Mix_Chunk* chunkFor(const AudioClip& clip);
  [[nodiscard]] bool sounding(int channel) const;
  void applyVolume(int mixerChannel, float volume) const;

  VoiceTable voices_;
  std::unordered_map<std::uint64_t, Cached> cache_;
  std::uint64_t musicClipId_ = 0;
  float musicVolume_ = 0.0f;
  float masterVolume_ = 1.0f;
};

}  // namespace engine
