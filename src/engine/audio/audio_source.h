#pragma once
// A sound emitter on a GameObject: its own clip, played once or looping, plus any
// number of fire-and-forget one-shots (coin clicks, rail thuds) at a scale of its volume.
//
// A source plays through the back end an AudioSystem hands it when the source is
// attached to a scene the system observes. Until then (and after the system forgets the
// scene) play() and playOneShot() do nothing and isPlaying() is false.
// Playing does not depend on the object being active: a sound that was started plays on.
// Nothing here allocates.

#include <array>

#include "engine/audio/audio_backend.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSystem;

class AudioSource final : public Component {
 public:
  // One-shots a source keeps track of (for isPlaying, stop, volume and mute). A further
  // one-shot while all of them sound replaces the oldest in this record; that sound still
  // plays out, but no longer answers to the source.
  static constexpr int kTrackedOneShots = 8;

  AudioSource() = default;
  // Stops everything the source started; its back end must still be alive.
  ~AudioSource() override;

  // The clip play() starts. Not owned: the clip must outlive the calls that play it (back
  // ends copy what they need, so it may go once they return). Changing it does not
  // stop what is playing.
  void setClip(const AudioClip* clip) { clip_ = clip; }
  [[nodiscard]] const AudioClip* clip() const { return clip_; }

  // 0 .. 1 (clamped). Applies at once to everything the source is playing.
  void setVolume(float volume);
  [[nodiscard]] float volume() const { return volume_; }
  // Whether play() loops. Takes effect at the next play().
  void setLoop(bool loop) { loop_ = loop; }
  [[nodiscard]] bool loop() const { return loop_; }
  // A muted source goes on playing (and isPlaying stays true) at volume 0.
  void setMute(bool mute);
  [[nodiscard]] bool mute() const { return mute_; }

  // Starts the clip from its beginning, restarting it if it was playing.
  void play();
  // Plays clip once at volume() * volumeScale (the scale clamped to 0 .. 1), alongside
  // whatever the source is already playing.
  void playOneShot(const AudioClip& clip, float volumeScale = 1.0f);
  // Stops the clip and every tracked one-shot.
  void stop();
  // True while the clip or any tracked one-shot is sounding.
  [[nodiscard]] bool isPlaying() const;

  [[nodiscard]] bool hasBackend() const { return backend_ != nullptr; }
  // The play of the clip started by the last play(), for queries to the back end;
  // kNoVoice before the first play, after stop() or when the play was dropped.
  [[nodiscard]] VoiceId voice() const { return voice_; }

 private:
  friend class AudioSystem;
  void setBackend(AudioBackend* backend);
  [[nodiscard]] float audibleVolume() const { return mute_ ? 0.0f : volume_; }
  void applyVolumes();

  struct OneShot {
    VoiceId voice = kNoVoice;
    float scale = 1.0f;
  };

  AudioBackend* backend_ = nullptr;
  const AudioClip* clip_ = nullptr;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  VoiceId voice_ = kNoVoice;
  std::array<OneShot, kTrackedOneShots> oneShots_{};
};

}  // namespace engine
