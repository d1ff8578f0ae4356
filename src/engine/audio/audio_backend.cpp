/*
 * Chooses what plays the sound, so that callers get a usable back end whether or not a device
 * opens.
 */
#include "engine/audio/audio_backend.h"

#include "engine/audio/mixer_audio_backend.h"
#include "engine/audio/silent_audio_backend.h"

namespace engine {

float clampVolume(float v) {
  // Written as a negation because comparisons with NaN are false: NaN would pass `v <= 0.0f` and
  // come out as 1 below.
  if (!(v > 0.0f)) return 0.0f;  // also NaN
  return v < 1.0f ? v : 1.0f;
}

AudioBackendChoice createAudioBackend(bool headless) {
  if (headless) return {std::make_unique<SilentAudioBackend>(), std::nullopt};
  MixerAudioBackend::Opened opened = MixerAudioBackend::open();
  if (opened.backend) return {std::move(opened.backend), std::nullopt};
  return {std::make_unique<SilentAudioBackend>(),
          "The game is running without sound: " + opened.error + "."};
}

}  // namespace engine
