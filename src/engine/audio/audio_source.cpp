/*
 * Remembers the voices one emitter has started, so that later volume, mute and stop calls reach
 * them. The clip has a single voice; one-shots go into a fixed table, each with its own scale.
 */
#include "engine/audio/audio_source.h"

namespace engine {

AudioSource::~AudioSource() { stop(); }

void AudioSource::setBackend(AudioBackend* backend) {
  if (backend == backend_) return;
  // Must come before the pointer changes, since a voice id means something only to the back end
  // that issued it.
  stop();
  backend_ = backend;
}

void AudioSource::setVolume(float volume) {
  volume_ = clampVolume(volume);
  applyVolumes();
}

void AudioSource::setMute(bool mute) {
  mute_ = mute;
  applyVolumes();
}

void AudioSource::applyVolumes() {
  if (backend_ == nullptr) return;
  backend_->setVolume(voice_, audibleVolume());
  // The stored scale lets each one-shot be recomputed: source volume 0.5 and scale 0.4 give 0.2,
  // also after unmuting.
  for (const OneShot& shot : oneShots_)
    backend_->setVolume(shot.voice, audibleVolume() * shot.scale);
}

void AudioSource::play() {
  if (backend_ == nullptr || clip_ == nullptr) return;
  // Otherwise the earlier voice could sound on with nothing here able to stop it once voice_ is
  // overwritten.
  backend_->stop(voice_);
  voice_ = backend_->play(*clip_, audibleVolume(), loop_);
}

void AudioSource::playOneShot(const AudioClip& clip, float volumeScale) {
  if (backend_ == nullptr) return;
  const float scale = clampVolume(volumeScale);
  const VoiceId voice = backend_->play(clip, audibleVolume() * scale, false);
  // A dropped sound must not push out the record of one still playing.
  if (voice == kNoVoice) return;
  // A record whose sound has ended is reused first, so the record keeps every sound
  // that is still going as long as there are no more of them than records.
  int slot = -1;
  for (int i = 0; i < kTrackedOneShots && slot < 0; ++i) {
    if (!backend_->isPlaying(oneShots_[std::size_t(i)].voice)) slot = i;
  }
  if (slot < 0) {
    // All records are still sounding, so the smallest id, which is the oldest play, gives way.
    slot = 0;
    for (int i = 1; i < kTrackedOneShots; ++i) {
      if (oneShots_[std::size_t(i)].voice < oneShots_[std::size_t(slot)].voice) slot = i;
    }
  }
  oneShots_[std::size_t(slot)] = OneShot{voice, scale};
}

void AudioSource::stop() {
  if (backend_ == nullptr) return;
  backend_->stop(voice_);
  voice_ = kNoVoice;
  for (OneShot& shot : oneShots_) {
    backend_->stop(shot.voice);
    shot = OneShot{};
  }
}

bool AudioSource::isPlaying() const {
  if (backend_ == nullptr) return false;
  if (backend_->isPlaying(voice_)) return true;
  for (const OneShot& shot : oneShots_) {
    if (backend_->isPlaying(shot.voice)) return true;
  }
  return false;
}

}  // namespace engine
