/*
 * Keeps the books of playback without output: a play is a slot in voices_ plus an end time on the
 * now_ clock, and sounding() compares the two whenever a question is asked. Nothing runs when a
 * one-shot ends, so its slot stays filled until the channel is reused or cleared, which is why
 * lookups by voice check sounding() as well as channelOf(). Music is held apart, as a clip id with
 * its own end time.
 */
#include "engine/audio/silent_audio_backend.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A clip of 0.5 s started at now_ 2.0 gets the end time 2.5, and at exactly 2.5 it no longer
// sounds. A loop ignores its end time.
bool SilentAudioBackend::sounding(int channel) const {
  const VoiceTable::Slot& s = voices_.slot(channel);
  return s.voice != kNoVoice && (s.loop || now_ < endTimes_[std::size_t(channel)]);
}

VoiceId SilentAudioBackend::play(const AudioClip& clip, float volume, bool loop) {
  if (clip.empty()) return kNoVoice;
  const int channel = voices_.pick([this](int ch) { return sounding(ch); });
  if (channel < 0) return kNoVoice;
  endTimes_[std::size_t(channel)] = now_ + clip.durationSeconds();
  return voices_.start(channel, clip.id(), loop, clampVolume(volume));
}

void SilentAudioBackend::release(const AudioClip& clip) {
  for (int ch = 0; ch < kVoiceChannels; ++ch) {
    if (voices_.slot(ch).voice != kNoVoice && voices_.slot(ch).clipId == clip.id()) {
      voices_.clear(ch);
    }
  }
  if (musicClipId_ == clip.id()) stopMusic();
}

bool SilentAudioBackend::isPlaying(VoiceId voice) const {
  const int channel = voices_.channelOf(voice);
  return channel >= 0 && sounding(channel);
}

void SilentAudioBackend::stop(VoiceId voice) {
  const int channel = voices_.channelOf(voice);
  if (channel >= 0) voices_.clear(channel);
}

void SilentAudioBackend::setVolume(VoiceId voice, float volume) {
  const int channel = voices_.channelOf(voice);
  if (channel >= 0 && sounding(channel)) voices_.slot(channel).volume = clampVolume(volume);
}

std::optional<float> SilentAudioBackend::volume(VoiceId voice) const {
  const int channel = voices_.channelOf(voice);
  if (channel < 0 || !sounding(channel)) return std::nullopt;
  return voices_.slot(channel).volume;
}

void SilentAudioBackend::playMusic(const AudioClip& clip, float volume, bool loop) {
  musicVolume_ = clampVolume(volume);
  // Asking again for the music already playing changes its volume alone; its end time and loop
  // mode stay as they were.
  if (clip.id() == musicClipId_ && isMusicPlaying()) return;
  musicClipId_ = clip.id();  // an empty clip has id 0: no music
  musicLoops_ = loop;
  musicEnd_ = now_ + clip.durationSeconds();
}

void SilentAudioBackend::stopMusic() { musicClipId_ = 0; }

void SilentAudioBackend::stopAll() {
  for (int ch = 0; ch < kVoiceChannels; ++ch) voices_.clear(ch);
  stopMusic();
}

int SilentAudioBackend::voicesPlaying() const {
  int count = 0;
  for (int ch = 0; ch < kVoiceChannels; ++ch) count += sounding(ch) ? 1 : 0;
  return count;
}

float SilentAudioBackend::loudestVoiceVolume() const {
  float loudest = 0.0f;
  for (int ch = 0; ch < kVoiceChannels; ++ch) {
    if (sounding(ch)) loudest = std::max(loudest, voices_.slot(ch).volume * masterVolume_);
  }
  return loudest;
}

void SilentAudioBackend::advance(double realSeconds) {
  // NaN fails the first test and infinity the second; either would spoil now_ for good, and a
  // negative step would revive ended sounds.
  if (realSeconds > 0.0 && std::isfinite(realSeconds)) now_ += realSeconds;
}

}  // namespace engine
