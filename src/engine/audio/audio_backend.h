#pragma once
// The seam between the game's sounds and whatever plays them: a device (SDL_mixer) or
// nothing at all (headless runs, machines without sound). Both keep the same account
// of what is playing, so the game behaves the same with and without a device.
//
// Voices: kVoiceChannels channels for sounds, each playing one clip once or looping.
// When every channel is busy a new sound takes the channel of the oldest sound that
// does not loop; when all of them loop, the new sound is dropped.
// Music: one clip, looping or played through once, on a channel of its own, which sounds
// never take.
//
// Volumes are clamped to 0 .. 1 (NaN counts as 0); what reaches the speaker is the
// voice's (or the music's) volume times the master volume. After the first play (or a
// preload) of a clip, nothing here allocates: playing one-shots is free of heap traffic.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// Names one play of a clip. Ids grow with every play, so a smaller id is an older play,
// and are never reused within a back end's life; kNoVoice names none.
using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

// v clamped to 0 .. 1, with NaN as 0.
[[nodiscard]] float clampVolume(float v);

class AudioBackend {
 public:
  static constexpr int kVoiceChannels = 16;

  virtual ~AudioBackend() = default;
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;

  // True when the sound reaches an audio device.
  [[nodiscard]] virtual bool hasDevice() const = 0;

  // Starts clip on a voice channel, once or looping until stopped. Returns kNoVoice for
  // an empty clip or when the sound is dropped (see above). The clip need not outlive
  // the call: a back end that needs the samples copies them on the first play.
  virtual VoiceId play(const AudioClip& clip, float volume, bool loop) = 0;
  // Does now what the first play of clip would do (for a device, converting and caching
  // its samples), so that the first play during a game allocates nothing.
  virtual void preload(const AudioClip& clip) = 0;
  // Stops every voice (and the music) playing clip and drops what was cached for it.
  virtual void release(const AudioClip& clip) = 0;

  // Whether voice is still sounding: a one-shot for its clip's duration, a loop until
  // stopped, neither once its channel was taken by another sound.
  [[nodiscard]] virtual bool isPlaying(VoiceId voice) const = 0;
  virtual void stop(VoiceId voice) = 0;
  // Changes the volume of a voice that is playing; no effect on one that is not.
  virtual void setVolume(VoiceId voice, float volume) = 0;
  // The voice's own volume while it plays; nullopt once it does not.
  [[nodiscard]] virtual std::optional<float> volume(VoiceId voice) const = 0;

  // Starts clip as the music, replacing the current music: looping until stopped, or with
  // loop false played through once, after which isMusicPlaying() turns false. When clip
  // already is the music and still playing, only its volume changes (it does not restart).
  virtual void playMusic(const AudioClip& clip, float volume, bool loop = true) = 0;
  virtual void stopMusic() = 0;
  virtual void setMusicVolume(float volume) = 0;
  [[nodiscard]] virtual float musicVolume() const = 0;
  [[nodiscard]] virtual bool isMusicPlaying() const = 0;

  // Scales every voice and the music (1 at start); what plays keeps playing at 0.
  virtual void setMasterVolume(float volume) = 0;
  [[nodiscard]] virtual float masterVolume() const = 0;

  // Stops every voice and the music.
  virtual void stopAll() = 0;

  // Called once per frame with the real (unscaled) frame delta, so that sounds go on
  // while the game is paused. The silent back end keeps its clock by it; a device
  // keeps its own time and ignores it. Negative or NaN deltas are ignored.
  virtual void advance(double realSeconds) = 0;

 protected:
  AudioBackend() = default;
};

struct AudioBackendChoice {
  std::unique_ptr<AudioBackend> backend;  // never null
  // Set when sound was wanted but no device could be opened: the message the game
  // shows the player once.
  std::optional<std::string> notice;
};

// In headless mode, the silent back end (no notice: that is what was asked for).
// Otherwise the SDL_mixer back end, or the silent one with a notice when no audio device
// can be opened, so that the game starts on a machine without sound.
[[nodiscard]] AudioBackendChoice createAudioBackend(bool headless);

}  // namespace engine
