/*
 * Checks the sound back ends through their common interface: when a sound ends, how volumes clamp,
 * which sound gives way when the channels are full, and who keeps a clip's samples. The silent
 * back end's time moves only through advance(), so its tests step the clock by hand, while the
 * device runs in real time and has to be polled. Behaviour common to both goes through
 * forEachBackend, which runs one body on each. The factory tests then cover which back end is
 * chosen and when a notice comes with it. SDL's driver is picked through an environment variable,
 * so tests that choose one set it before opening anything.
 */
#include "engine/audio/audio_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/mixer_audio_backend.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/audio/synth.h"
#include "support/scoped_env.h"

namespace {

using engine::AudioBackend;
using engine::AudioClip;
using engine::kNoVoice;
using engine::SilentAudioBackend;
using engine::VoiceId;

// Only the length is set and the other tone settings keep their defaults, so two clips of equal
// length differ in name alone.
AudioClip toneOf(float seconds, const char* name = "tone") {
  engine::ToneSettings settings;
  settings.durationSeconds = seconds;
  return engine::synthTone(name, settings);
}

using testing_support::ScopedEnv;

// --- The silent back end's timeline -------------------------------------------------------

TEST(AudioSilent, OneShotPlaysForItsClipDuration) {
  SilentAudioBackend audio;
  const AudioClip clip = toneOf(0.1f);  // 4410 frames: exactly 0.1 s
  audio.advance(3.0);                   // the clock need not start at 0
  const VoiceId voice = audio.play(clip, 0.8f, false);
  ASSERT_NE(voice, kNoVoice);
  struct Step {
    double advance;
    bool playing;
  };
  // The running times after the start are 0, 0.05, 0.0999, 0.1 and 1.1 s. The voice still plays a
  // tenth of a millisecond before the clip's end and has stopped at the end itself.
  const Step steps[] = {{0.0, true}, {0.05, true}, {0.0499, true}, {0.0001, false}, {1.0, false}};
  double t = 0.0;
  for (const Step& s : steps) {
    audio.advance(s.advance);
    t += s.advance;
    EXPECT_EQ(audio.isPlaying(voice), s.playing) << "at " << t << " s after the start";
  }
  // A finished voice has no volume at all, which is different from a volume of 0.
  EXPECT_FALSE(audio.volume(voice).has_value());
}

TEST(AudioSilent, LoopAndMusicPlayUntilStopped) {
  SilentAudioBackend audio;
  const AudioClip clip = toneOf(0.05f);
  const AudioClip music = toneOf(0.2f, "music");
  const VoiceId loop = audio.play(clip, 1.0f, true);
  audio.playMusic(music, 0.4f);
  // Ten seconds is 200 passes of the 0.05 s loop and 50 of the 0.2 s music, so neither can still
  // be on its first pass.
  for (int frame = 0; frame < 600; ++frame) audio.advance(1.0 / 60.0);  // ten seconds
  EXPECT_TRUE(audio.isPlaying(loop));
  EXPECT_TRUE(audio.isMusicPlaying());
  audio.stop(loop);
  EXPECT_FALSE(audio.isPlaying(loop));
  EXPECT_TRUE(audio.isMusicPlaying());
  audio.stopMusic();
  EXPECT_FALSE(audio.isMusicPlaying());
}

TEST(AudioSilent, ClockIgnoresNegativeAndNanDeltas) {
  SilentAudioBackend audio;
  // The clip is a temporary, gone by the next line; the voice has to play on without the AudioClip
  // object.
  const VoiceId voice = audio.play(toneOf(0.1f), 1.0f, false);
  audio.advance(-5.0);
  // A NaN added to the clock would stay there for good and make every later time comparison false.
  audio.advance(std::nan(""));
  EXPECT_DOUBLE_EQ(audio.now(), 0.0);
  EXPECT_TRUE(audio.isPlaying(voice));
}

TEST(AudioSilent, EmptyClipPlaysNothing) {
  SilentAudioBackend audio;
  EXPECT_EQ(audio.play(AudioClip(), 1.0f, false), kNoVoice);
  // A loop of no length has no end to reach, so it is refused just like the one-shot.
  EXPECT_EQ(audio.play(AudioClip(), 1.0f, true), kNoVoice);
  audio.playMusic(AudioClip(), 1.0f);
  EXPECT_FALSE(audio.isMusicPlaying());
  EXPECT_FALSE(audio.isPlaying(kNoVoice));
}

// --- Behaviour both back ends share --------------------------------------------------------

// Runs body against the silent back end, and against the device when one opens.
template <typename Body>
void forEachBackend(const Body& body) {
  {
    // The inner block ends this trace, so a failure on the device is not labelled silent as well.
    SCOPED_TRACE("silent");
    SilentAudioBackend silent;
    body(static_cast<AudioBackend&>(silent));
  }
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  engine::MixerAudioBackend::Opened opened = engine::MixerAudioBackend::open();
  // Without a device the body has still run on the silent back end, so the test carries on with a
  // note instead of failing.
  if (!opened.backend) {
    std::printf("note: no SDL_mixer device with the dummy driver (%s)\n", opened.error.c_str());
    return;
  }
  SCOPED_TRACE("mixer");
  body(static_cast<AudioBackend&>(*opened.backend));
}

TEST(AudioBackends, VolumesClampToTheUnitRange) {
  forEachBackend([](AudioBackend& audio) {
    // Thirty seconds outlasts the checks, so on the device no voice runs out by itself in the
    // middle of a case.
    const AudioClip clip = toneOf(30.0f);
    struct Case {
      float in;
      float out;
    };
    const Case cases[] = {{0.5f, 0.5f},          {-1.0f, 0.0f}, {2.0f, 1.0f},
                          {std::nanf(""), 0.0f}, {1.0f, 1.0f},  {0.0f, 0.0f}};
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "volume " << c.in);
      const VoiceId voice = audio.play(clip, c.in, false);
      ASSERT_NE(voice, kNoVoice);
      // The volume is an optional, so this also fails when the voice is no longer known.
      EXPECT_EQ(audio.volume(voice), c.out);
      // Moving to 0.25 first, a value no case expects, means the next call must really change the
      // volume; play() had already set the expected one.
      audio.setVolume(voice, 0.25f);
      audio.setVolume(voice, c.in);
      EXPECT_EQ(audio.volume(voice), c.out);
      audio.stop(voice);
      audio.playMusic(clip, c.in);
      EXPECT_EQ(audio.musicVolume(), c.out);
      audio.setMusicVolume(c.in);
      EXPECT_EQ(audio.musicVolume(), c.out);
      // The master volume carries over into the next case. After -1 it is 0, yet the next voice
      // must report 1, so a voice's volume is its own and not its product with the master.
      audio.setMasterVolume(c.in);
      EXPECT_EQ(audio.masterVolume(), c.out);
    }
    audio.stopAll();
  });
}

TEST(AudioBackends, FullChannelsCutTheOldestOneShotButNeverALoop) {
  forEachBackend([](AudioBackend& audio) {
    const AudioClip longClip = toneOf(30.0f);
    std::vector<VoiceId> voices;
    // Two loops first, so they are the oldest sounds of all.
    voices.push_back(audio.play(longClip, 1.0f, true));
    voices.push_back(audio.play(longClip, 1.0f, true));
    // Counting from 2 allows for the two loops, so exactly kVoiceChannels voices are started and
    // the next one finds no free channel.
    for (int i = 2; i < AudioBackend::kVoiceChannels; ++i) {
      voices.push_back(audio.play(longClip, 1.0f, false));
    }
    // Nothing may have been cut while filling up, or the checks on who gives way would start from
    // the wrong state.
    for (VoiceId v : voices) ASSERT_TRUE(audio.isPlaying(v));

    const VoiceId extra = audio.play(longClip, 1.0f, false);
    ASSERT_NE(extra, kNoVoice);
    EXPECT_TRUE(audio.isPlaying(extra));
    EXPECT_TRUE(audio.isPlaying(voices[0]));
    EXPECT_TRUE(audio.isPlaying(voices[1]));
    EXPECT_FALSE(audio.isPlaying(voices[2])) << "the oldest one-shot gives way";
    for (std::size_t i = 3; i < voices.size(); ++i) EXPECT_TRUE(audio.isPlaying(voices[i]));

    // A stale id names nothing: stopping it leaves the new sound on its channel alone.
    audio.stop(voices[2]);
    EXPECT_TRUE(audio.isPlaying(extra));

    // With every channel looping there is nothing to cut: the new sound is dropped.
    audio.stopAll();
    for (int i = 0; i < AudioBackend::kVoiceChannels; ++i) {
      ASSERT_NE(audio.play(longClip, 1.0f, true), kNoVoice);
    }
    EXPECT_EQ(audio.play(longClip, 1.0f, false), kNoVoice);
    audio.playMusic(longClip, 1.0f);
    EXPECT_TRUE(audio.isMusicPlaying()) << "the music has a channel of its own";
    // stopAll() covers the music channel too, not just the voices.
    audio.stopAll();
    EXPECT_FALSE(audio.isMusicPlaying());
  });
}

TEST(AudioBackends, ReleaseStopsTheClipsVoicesOnly) {
  forEachBackend([](AudioBackend& audio) {
    // Both clips hold the same kind of tone, so release() has to tell them apart by clip and not
    // by how they sound.
    const AudioClip a = toneOf(30.0f, "a");
    const AudioClip b = toneOf(30.0f, "b");
    audio.preload(a);
    const VoiceId va = audio.play(a, 1.0f, false);
    const VoiceId vb = audio.play(b, 1.0f, true);
    audio.playMusic(a, 1.0f);
    // Clip a is in use twice, as a one-shot and as the music, and both uses must end; only b's
    // loop is left.
    audio.release(a);
    EXPECT_FALSE(audio.isPlaying(va));
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_TRUE(audio.isPlaying(vb));
    // A released clip plays again (and is cached again) when asked.
    const VoiceId again = audio.play(a, 1.0f, false);
    EXPECT_TRUE(audio.isPlaying(again));
    audio.stopAll();
  });
}

TEST(AudioBackends, PlayingTheCurrentMusicAgainOnlyChangesItsVolume) {
  forEachBackend([](AudioBackend& audio) {
    const AudioClip music = toneOf(30.0f, "music");
    const AudioClip other = toneOf(30.0f, "other");
    audio.playMusic(music, 0.5f);
    audio.playMusic(music, 0.25f);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(audio.musicVolume(), 0.25f);
    audio.playMusic(other, 1.0f);
    EXPECT_TRUE(audio.isMusicPlaying());
    // One stop is enough after the change of clip: the replaced music must not be left playing
    // underneath.
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
  });
}

// --- The device ----------------------------------------------------------------------------

TEST(AudioMixer, DummyDeviceRunsARealTimeline) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  engine::MixerAudioBackend::Opened opened = engine::MixerAudioBackend::open();
  if (!opened.backend) GTEST_SKIP() << "no dummy audio driver here: " << opened.error;
  AudioBackend& audio = *opened.backend;
  EXPECT_TRUE(audio.hasDevice());

  const AudioClip shortClip = toneOf(0.1f);
  const auto start = std::chrono::steady_clock::now();
  const VoiceId voice = audio.play(shortClip, 1.0f, false);
  const VoiceId loop = audio.play(shortClip, 1.0f, true);
  audio.playMusic(shortClip, 0.5f);
  ASSERT_NE(voice, kNoVoice);
  EXPECT_TRUE(audio.isPlaying(voice));
  // Nothing calls advance() here; the device's own playback ends the voice. The five-second limit
  // keeps a stuck device from hanging the test.
  while (audio.isPlaying(voice) &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_FALSE(audio.isPlaying(voice)) << "a 0.1 s one-shot still plays after 5 s";
  // Half the clip's 0.1 s is asked for, which leaves room for coarse device timing but still
  // catches a sound that ends at once.
  EXPECT_GE(elapsed, 0.05) << "the device must play the clip, not drop it";
  // At least 0.2 s have now passed since the start, two lengths of the clip, so the loop and the
  // music must both have repeated.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_TRUE(audio.isPlaying(loop));
  EXPECT_TRUE(audio.isMusicPlaying());
  audio.stop(loop);
  audio.stopMusic();
  EXPECT_FALSE(audio.isPlaying(loop));
  EXPECT_FALSE(audio.isMusicPlaying());

  // The first back end is still open here, and a second one is refused with a reason while it is.
  engine::MixerAudioBackend::Opened second = engine::MixerAudioBackend::open();
  EXPECT_EQ(second.backend, nullptr);
  EXPECT_FALSE(second.error.empty());
}

TEST(AudioMixer, PlaysMonoClipsFromTheirOwnSamplesAndStereoOnesMixedDown) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  engine::MixerAudioBackend::Opened opened = engine::MixerAudioBackend::open();
  if (!opened.backend) GTEST_SKIP() << "no dummy audio driver here: " << opened.error;
  AudioBackend& audio = *opened.backend;
  VoiceId voice = kNoVoice;
  {
    // The clip goes while its sound plays on: the back end keeps the samples it plays,
    // without a copy of its own.
    const AudioClip mono = toneOf(5.0f);
    voice = audio.play(mono, 1.0f, true);
    ASSERT_NE(voice, kNoVoice);
    // The two owners are the clip and the back end; a private copy would leave the count at 1.
    EXPECT_EQ(mono.sharedSamples().use_count(), 2);
  }
  EXPECT_TRUE(audio.isPlaying(voice));
  audio.stop(voice);

  // One second of stereo at 44100 frames a second, two samples to a frame. Even samples are -300
  // and odd ones 900, so the channels differ and neither could stand for the mix.
  std::vector<std::int16_t> interleaved(2 * 44100);
  for (std::size_t i = 0; i < interleaved.size(); ++i) interleaved[i] = std::int16_t(i % 2 ? 900 : -300);
  const AudioClip stereo("stereo", 2, std::move(interleaved));
  const VoiceId both = audio.play(stereo, 1.0f, true);
  ASSERT_NE(both, kNoVoice);
  EXPECT_TRUE(audio.isPlaying(both));
  // The clip is the only owner left even while its sound plays, because the device plays a
  // separate mono buffer.
  EXPECT_EQ(stereo.sharedSamples().use_count(), 1) << "a mix-down is the back end's own";
  audio.stop(both);
}

TEST(AudioFactory, HeadlessIsSilentWithoutNotice) {
  engine::AudioBackendChoice choice = engine::createAudioBackend(true);
  ASSERT_NE(choice.backend, nullptr);
  EXPECT_FALSE(choice.backend->hasDevice());
  EXPECT_FALSE(choice.notice.has_value());
}

TEST(AudioFactory, NoDeviceFallsBackToSilentWithOneNotice) {
  // No driver has this name, so opening the device fails even on a machine that has sound.
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  engine::AudioBackendChoice choice = engine::createAudioBackend(false);
  ASSERT_NE(choice.backend, nullptr);
  EXPECT_FALSE(choice.backend->hasDevice());
  ASSERT_TRUE(choice.notice.has_value());
  EXPECT_NE(choice.notice->find("without sound"), std::string::npos) << *choice.notice;
  // The silent fallback still keeps the timeline.
  const VoiceId voice = choice.backend->play(toneOf(0.1f), 1.0f, false);
  EXPECT_TRUE(choice.backend->isPlaying(voice));
  // 0.2 s is twice the clip's length, and this call alone moves the silent clock past its end.
  choice.backend->advance(0.2);
  EXPECT_FALSE(choice.backend->isPlaying(voice));
}

TEST(AudioFactory, DummyDriverOpensTheDeviceOrFallsBack) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  engine::AudioBackendChoice choice = engine::createAudioBackend(false);
  ASSERT_NE(choice.backend, nullptr);
  // Either way the game starts; a fallback must say why.
  EXPECT_EQ(choice.backend->hasDevice(), !choice.notice.has_value());
  // One second is long enough to be still playing at the next line on a real timeline; on the
  // silent fallback no time passes at all.
  const VoiceId voice = choice.backend->play(toneOf(1.0f), 1.0f, false);
  EXPECT_TRUE(choice.backend->isPlaying(voice));
}

}  // namespace
