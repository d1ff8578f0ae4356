#pragma once
// A back end whose device opens on a worker thread while the game starts: opening a
// sound server or an ALSA device can take a tenth of a second, which would otherwise be
// added to the wait for the first picture. Whichever back end the opening chose (the
// device, or the silent one when none could open) then answers every call.
//
// The first call that needs an answer waits for the opening to finish; advance() never
// waits (before the opening ends nothing can have played), so frames drawn meanwhile are
// not held up.

#include <functional>
#include <future>
#include <optional>
#include <string>

#include "engine/audio/audio_backend.h"

namespace engine {

class DeferredAudioBackend final : public AudioBackend {
 public:
  // Starts open() aside (on the caller's thread, when first needed, where there are no
  // threads).
  explicit DeferredAudioBackend(std::function<AudioBackendChoice()> open);
  ~DeferredAudioBackend() override;

  // Whether the opening has ended, without waiting for it.
  [[nodiscard]] bool opened() const;
  // The opening's notice (no device), once, as soon as the opening has ended; never waits.
  [[nodiscard]] std::optional<std::string> takeNotice();

  [[nodiscard]] bool hasDevice() const override { return chosen().hasDevice(); }
  VoiceId play(const AudioClip& clip, float volume, bool loop) override {
    return chosen().play(clip, volume, loop);
  }
  void preload(const AudioClip& clip) override { chosen().preload(clip); }
  void release(const AudioClip& clip) override { chosen().release(clip); }
  [[nodiscard]] bool isPlaying(VoiceId voice) const override {
    return chosen().isPlaying(voice);
  }
  void stop(VoiceId voice) override { chosen().stop(voice); }
  void setVolume(VoiceId voice, float volume) override { chosen().setVolume(voice, volume); }
  [[nodiscard]] std::optional<float> volume(VoiceId voice) const override {
    return chosen().volume(voice);
  }
  void playMusic(const AudioClip& clip, float volume, bool loop = true) override {
    chosen().playMusic(clip, volume, loop);
  }
  void stopMusic() override { chosen().stopMusic(); }
  void setMusicVolume(float volume) override { chosen().setMusicVolume(volume); }
  [[nodiscard]] float musicVolume() const override { return chosen().musicVolume(); }
  [[nodiscard]] bool isMusicPlaying() const override { return chosen().isMusicPlaying(); }
  void setMasterVolume(float volume) override { chosen().setMasterVolume(volume); }
  [[nodiscard]] float masterVolume() const override { return chosen().masterVolume(); }
  void stopAll() override { chosen().stopAll(); }
  void advance(double realSeconds) override;

 private:
  // Waits for the opening when it is still running.
  [[nodiscard]] AudioBackend& chosen() const;

  mutable std::future<AudioBackendChoice> opening_;
  mutable AudioBackendChoice choice_;
  mutable bool noticeTaken_ = false;
};

}  // namespace engine
