#include "engine/audio/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace engine {

namespace {

constexpr int kMusicChannel = 0;
// Every sound of the game is mono and none is panned, so the mixer works in mono (SDL
// spreads it over the hardware's speakers): a mono clip's chunk is the clip's own samples,
// with no copy, and a minute of music costs its 5.9 MB once instead of twice more in a
// stereo copy.
constexpr int kDeviceChannels = 1;
constexpr int kFirstVoiceChannel = 1;
// About 23 ms at 44100 Hz: short enough that a click lands with its hit, long enough
// not to starve on a busy software-rendered machine.
constexpr int kDeviceBufferFrames = 1024;

bool deviceOpen = false;

int mixerChannel(int voiceChannel) { return kFirstVoiceChannel + voiceChannel; }

}  // namespace

MixerAudioBackend::Opened MixerAudioBackend::open() {
  if (deviceOpen) return {nullptr, "the audio device is already open"};
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return {nullptr, std::string("SDL audio could not start: ") + SDL_GetError()};
  }
  // allowed_changes = 0: SDL converts to whatever the hardware wants, so the format we
  // cache clips in is the format the mixer takes.
  if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, kDeviceChannels,
                          kDeviceBufferFrames, nullptr, 0) != 0) {
    std::string error = std::string("no audio device could be opened: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return {nullptr, std::move(error)};
  }
  Mix_AllocateChannels(kFirstVoiceChannel + kVoiceChannels);
  // Channel 0 is never chosen for a chunk played on "any" channel: it is the music's.
  Mix_ReserveChannels(kFirstVoiceChannel);
  deviceOpen = true;
  std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
  return {std::move(backend), {}};
}

MixerAudioBackend::~MixerAudioBackend() {
  Mix_HaltChannel(-1);
  for (auto& [id, cached] : cache_) Mix_FreeChunk(cached.chunk);
  cache_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen = false;
}

Mix_Chunk* MixerAudioBackend::chunkFor(const AudioClip& clip) {
  if (clip.empty()) return nullptr;
  if (auto it = cache_.find(clip.id()); it != cache_.end()) return it->second.chunk;

  Cached cached;
  const std::span<const std::int16_t> samples = clip.samples();
  std::span<const std::int16_t> deviceFrames = samples;
  if (clip.channels() == 1) {
    cached.shared = clip.sharedSamples();
  } else {
    // A stereo clip is mixed down, once.
    cached.mixedDown.resize(samples.size() / 2);
    for (std::size_t i = 0; i < cached.mixedDown.size(); ++i) {
      cached.mixedDown[i] = std::int16_t((int(samples[2 * i]) + int(samples[2 * i + 1])) / 2);
    }
    deviceFrames = cached.mixedDown;
  }
  // SDL_mixer only reads a chunk it did not allocate; the buffer stays alive, and where it
  // is, for as long as the cache entry that owns or shares it.
  cached.chunk = Mix_QuickLoad_RAW(
      const_cast<Uint8*>(reinterpret_cast<const Uint8*>(deviceFrames.data())),
      Uint32(deviceFrames.size_bytes()));
  if (cached.chunk == nullptr) return nullptr;
  // Moving the entry keeps its buffers, so the chunk still points at the right samples.
  return cache_.emplace(clip.id(), std::move(cached)).first->second.chunk;
}

void MixerAudioBackend::preload(const AudioClip& clip) { (void)chunkFor(clip); }

void MixerAudioBackend::release(const AudioClip& clip) {
  for (int ch = 0; ch < kVoiceChannels; ++ch) {
    if (voices_.slot(ch).voice != kNoVoice && voices_.slot(ch).clipId == clip.id()) {
      Mix_HaltChannel(mixerChannel(ch));
      voices_.clear(ch);
    }
  }
  if (musicClipId_ == clip.id()) stopMusic();
  if (auto it = cache_.find(clip.id()); it != cache_.end()) {
    Mix_FreeChunk(it->second.chunk);
    cache_.erase(it);
  }
}

bool MixerAudioBackend::sounding(int channel) const {
  return voices_.slot(channel).voice != kNoVoice && Mix_Playing(mixerChannel(channel)) != 0;
}

void MixerAudioBackend::applyVolume(int channel, float volume) const {
  Mix_Volume(channel, int(std::lround(volume * masterVolume_ * MIX_MAX_VOLUME)));
}

VoiceId MixerAudioBackend::play(const AudioClip& clip, float volume, bool loop) {
  Mix_Chunk* chunk = chunkFor(clip);
  if (chunk == nullptr) return kNoVoice;
  const int channel = voices_.pick([this](int ch) { return sounding(ch); });
  if (channel < 0) return kNoVoice;
  const float v = clampVolume(volume);
  // Playing on a named channel replaces whatever it held, so a taken channel needs no halt.
  applyVolume(mixerChannel(channel), v);
  if (Mix_PlayChannel(mixerChannel(channel), chunk, loop ? -1 : 0) < 0) {
    voices_.clear(channel);
    return kNoVoice;
  }
  return voices_.start(channel, clip.id(), loop, v);
}

bool MixerAudioBackend::isPlaying(VoiceId voice) const {
  const int channel = voices_.channelOf(voice);
  return channel >= 0 && sounding(channel);
}

void MixerAudioBackend::stop(VoiceId voice) {
  const int channel = voices_.channelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(mixerChannel(channel));
  voices_.clear(channel);
}

void MixerAudioBackend::setVolume(VoiceId voice, float volume) {
  const int channel = voices_.channelOf(voice);
  if (channel < 0 || !sounding(channel)) return;
  voices_.slot(channel).volume = clampVolume(volume);
  applyVolume(mixerChannel(channel), voices_.slot(channel).volume);
}

std::optional<float> MixerAudioBackend::volume(VoiceId voice) const {
  const int channel = voices_.channelOf(voice);
  if (channel < 0 || !sounding(channel)) return std::nullopt;
  return voices_.slot(channel).volume;
}

void MixerAudioBackend::playMusic(const AudioClip& clip, float volume, bool loop) {
  musicVolume_ = clampVolume(volume);
  applyVolume(kMusicChannel, musicVolume_);
  if (clip.id() == musicClipId_ && isMusicPlaying()) return;
  Mix_HaltChannel(kMusicChannel);
  musicClipId_ = 0;
  Mix_Chunk* chunk = chunkFor(clip);
  if (chunk != nullptr && Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0) >= 0) {
    musicClipId_ = clip.id();
  }
}

void MixerAudioBackend::stopMusic() {
  Mix_HaltChannel(kMusicChannel);
  musicClipId_ = 0;
}

void MixerAudioBackend::setMusicVolume(float volume) {
  musicVolume_ = clampVolume(volume);
  applyVolume(kMusicChannel, musicVolume_);
}

bool MixerAudioBackend::isMusicPlaying() const {
  return musicClipId_ != 0 && Mix_Playing(kMusicChannel) != 0;
}

void MixerAudioBackend::setMasterVolume(float volume) {
  masterVolume_ = clampVolume(volume);
  applyVolume(kMusicChannel, musicVolume_);
  for (int ch = 0; ch < kVoiceChannels; ++ch) {
    if (voices_.slot(ch).voice != kNoVoice) applyVolume(mixerChannel(ch), voices_.slot(ch).volume);
  }
}

void MixerAudioBackend::stopAll() {
  for (int ch = 0; ch < kVoiceChannels; ++ch) {
    Mix_HaltChannel(mixerChannel(ch));
    voices_.clear(ch);
  }
  stopMusic();
}

}  // namespace engine
