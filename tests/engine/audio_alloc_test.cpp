// Playing sounds must not touch the heap once a clip has been played (or preloaded): a
// frame may fire a dozen coin clicks. This file counts heap allocations made by the
// current thread while a check is running.
//
// The counting comes from replacing the global allocation functions for the whole test
// binary. They only forward to malloc/free and count while a thread-local switch is on,
// so every other test sees the usual behaviour. They are weak so that another replacement
// elsewhere in the binary does not clash with them; if one wins, the self-check below
// fails and says so instead of letting the real check pass for nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/audio/synth.h"
#include "engine/scene/scene.h"

namespace {
thread_local bool countingAllocations = false;
thread_local long allocationCount = 0;

void* countedAllocation(std::size_t size) {
  if (countingAllocations) ++allocationCount;
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
}  // namespace

__attribute__((weak)) void* operator new(std::size_t size) { return countedAllocation(size); }
__attribute__((weak)) void* operator new[](std::size_t size) { return countedAllocation(size); }
__attribute__((weak)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (countingAllocations) ++allocationCount;
  return std::malloc(size == 0 ? 1 : size);
}
__attribute__((weak)) void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (countingAllocations) ++allocationCount;
  return std::malloc(size == 0 ? 1 : size);
}
__attribute__((weak)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((weak)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((weak)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
__attribute__((weak)) void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
__attribute__((weak)) void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace {

using engine::AudioBackend;
using engine::AudioClip;
using engine::AudioSource;

// Allocations made by the current thread while body runs.
template <typename Body>
long allocationsDuring(const Body& body) {
  allocationCount = 0;
  countingAllocations = true;
  body();
  countingAllocations = false;
  return allocationCount;
}

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(AudioAllocation, CounterSeesAllocations) {
  const long seen = allocationsDuring([] {
    std::vector<int>* v = new std::vector<int>(100);
    delete v;
  });
  EXPECT_EQ(seen, 2) << "the counting operator new of this file is not the one in use; "
                        "the no-allocation checks below would prove nothing";
}

// A frame's worth of sound work, many times over: one-shots at various volumes, a loop,
// the music, volume and mute changes, queries, and the clock.
void playFrames(AudioBackend& backend, AudioSource& source, const AudioClip& click,
                const AudioClip& thud, const AudioClip& music, int frames) {
  for (int frame = 0; frame < frames; ++frame) {
    source.playOneShot(frame % 2 == 0 ? click : thud, float(frame % 10) / 10.0f);
    if (frame % 30 == 0) source.play();
    if (frame % 45 == 0) source.setMute(frame % 90 == 0);
    source.setVolume(float(frame % 7) / 7.0f);
    (void)source.isPlaying();
    backend.playMusic(music, 0.5f);
    (void)backend.isMusicPlaying();
    backend.advance(1.0 / 60.0);
  }
  source.stop();
}

template <typename Body>
void withEachBackend(const Body& body) {
  {
    SCOPED_TRACE("silent");
    engine::SilentAudioBackend silent;
    body(static_cast<AudioBackend&>(silent));
  }
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  engine::MixerAudioBackend::Opened opened = engine::MixerAudioBackend::open();
  if (!opened.backend) {
    std::printf("note: no SDL_mixer device with the dummy driver (%s)\n", opened.error.c_str());
    return;
  }
  SCOPED_TRACE("mixer");
  body(static_cast<AudioBackend&>(*opened.backend));
}

TEST(AudioAllocation, PlayingSoundsDoesNotAllocateAfterTheFirstPlay) {
  withEachBackend([](AudioBackend& backend) {
    const AudioClip click = engine::synthNoiseBurst("click", {0.04f, 0.6f, 0.7f, 3, {}});
    const AudioClip thud = engine::synthNoiseBurst("thud", {0.12f, 0.6f, 0.1f, 4, {}});
    engine::ToneSettings tone;
    tone.durationSeconds = 2.0f;
    const AudioClip music = engine::synthTone("music", tone);
    engine::Scene scene;
    engine::AudioSystem system(backend);
    system.observe(scene);
    AudioSource& source = scene.createObject("board").addComponent<AudioSource>();
    source.setClip(&thud);
    backend.preload(thud);
    backend.preload(music);

    // The first play of click caches it (for a device); from then on nothing allocates.
    playFrames(backend, source, click, thud, music, 2);
    const long allocations =
        allocationsDuring([&] { playFrames(backend, source, click, thud, music, 600); });
    EXPECT_EQ(allocations, 0);
    system.forget(scene);
  });
}

}  // namespace
