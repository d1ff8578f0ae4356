#include "game/shell/music_player.h"

#include <algorithm>
#include <cmath>

#include "engine/app/engine.h"
#include "game/main_script.h"

namespace game {

void musicPlayer::setVolume(float volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  refused_ = false;
  applyVolume();
}

void musicPlayer::applyVolume() { engine().audioBackend().setMusicVolume(volume_ * fade_); }

void musicPlayer::update() {
  if (Music == nullptr) return;
  engine::AudioBackend& audio = engine().audioBackend();
  const bool heardBefore = heard_;
  heard_ = volume_ > 0.0f && audio.isMusicPlaying();
  if (volume_ > 0.0f && !refused_ && !audio.isMusicPlaying()) {
    if (!heardBefore) fade_ = 0.0f;
    audio.playMusic(*Music, volume_ * fade_, false);
    // A device that cannot play the clip is not asked again every frame; a new volume
    // tries once more.
    refused_ = !audio.isMusicPlaying();
    heard_ = !refused_;
    return;
  }
  if (fade_ < 1.0f && audio.isMusicPlaying()) {
    fade_ = std::min(1.0f, fade_ + mainScript::deltaTimeCustom / kFadeInSeconds);
    applyVolume();
  }
}

}  // namespace game
