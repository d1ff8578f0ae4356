// Playing sounds must not touch the heap once a clip has been played (or preloaded): a
// frame may fire a dozen coin clicks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/audio/synth.h"
#include "engine/scene/scene.h"
#include "support/allocation_counter.h"
#include "support/scoped_env.h"

namespace {

using engine::AudioBackend;
using engine::AudioClip;
using engine::AudioSource;

// Allocations made while body runs.
template <typename Body>
long allocationsDuring(const Body& body) {
  testing_support::AllocationCounter counter;
  body();
  return counter.count();
}

using testing_support::ScopedEnv;

TEST(AudioAllocation, CounterSeesAllocations) {
  const long seen = allocationsDuring([] {
    std::vector<int>* v = new std::vector<int>(100);
    delete v;
  });
  EXPECT_EQ(seen, 2) << "the counting operator new is not the one in use; "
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
