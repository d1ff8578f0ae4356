#pragma once
// The menu music: one clip on the engine's music channel, played through once and started
// again whenever the volume is above zero and nothing plays. Nothing ever stops it: at
// volume 0 the play-through that is on ends and no other follows. A start from silence
// fades in; a play-through that follows the last one straight away does not.

#include "engine/scene/component.h"

namespace engine {
class AudioClip;
}  // namespace engine

namespace game {

class musicPlayer final : public engine::Behaviour {
 public:
  // The clip, set by the content; no music without one.
  const engine::AudioClip* Music = nullptr;

  // The stored music volume, 0 .. 1 (the controller sets it from "musicVol" whenever that
  // is read, so the frame routine need not read the store).
  void setVolume(float volume);
  [[nodiscard]] float volume() const { return volume_; }

  void update() override;

  // Seconds of real time over which a fresh start rises to full volume: the clip begins
  // on the tail of its last chord.
  static constexpr float kFadeInSeconds = 2.0f;

 private:
  void applyVolume();
  float volume_ = 0.0f;
  // 0 .. 1 through the fade-in; 1 once it is done.
  float fade_ = 0.0f;
  // The last start did not take; set again by the next volume.
  bool refused_ = false;
  // The music was heard in the last frame, so a new play-through carries straight on.
  bool heard_ = false;
};

}  // namespace game
