/*
 * Plays a clip once at the given volume; with sound off or no clip, nothing happens.
 */
#include "engine/audio/audio_source.h"
#include "game/main_script.h"

namespace game {

void mainScript::playSoundFX(const engine::AudioClip* clip, float vol) {
  if (!soundEnabled || clip == nullptr || audioComponent == nullptr) return;
  audioComponent->setVolume(vol);
  audioComponent->playOneShot(*clip);
}

}  // namespace game
