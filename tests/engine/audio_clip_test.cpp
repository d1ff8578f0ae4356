/*
 * Checks the clips that hold 16-bit samples and the functions that synthesise them. Clips are
 * built from given samples and compared by frame count, id and the address of their storage, which
 * tells sharing from copying. The synth tests render tones and noise into clips and measure
 * loudness and pitch through two helpers instead of comparing recorded waveforms. Expected values
 * assume 44100 frames per second and a full scale of 32767.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/synth.h"

namespace {

using engine::AudioClip;

// Each sample widens to int before std::abs, so -32768 gives 32768, which 16 bits cannot hold. An
// empty clip has a peak of 0.
int peakOf(const AudioClip& clip) {
  int peak = 0;
  for (std::int16_t s : clip.samples()) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

// Upward zero crossings of the samples in [begin, end).
int upwardCrossings(const AudioClip& clip, std::size_t begin, std::size_t end) {
  int count = 0;
  const auto samples = clip.samples();
  // The body reads the sample before i, so index 0 is skipped. Zero counts as the upper side: -3,
  // 0, 5 makes one crossing, at the 0. The caller keeps end within the sample count.
  for (std::size_t i = std::max<std::size_t>(begin, 1); i < end; ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) ++count;
  }
  return count;
}

TEST(AudioClip, FramesAndDurationForMonoAndStereo) {
  struct Case {
    int channels;
    std::size_t samples;
    std::size_t frames;
  };
  // The third case has a sample too many: 4411 in stereo make 2205 frames, and the clip keeps 4410
  // samples.
  const Case cases[] = {{1, 44100, 44100}, {2, 44100 * 2, 44100}, {2, 4411, 2205}, {1, 0, 0}};
  for (const Case& c : cases) {
    const AudioClip clip("c", c.channels, std::vector<std::int16_t>(c.samples, 100));
    EXPECT_EQ(clip.frameCount(), c.frames) << c.channels << " x " << c.samples;
    EXPECT_EQ(clip.samples().size(), c.frames * std::size_t(c.channels));
    EXPECT_DOUBLE_EQ(clip.durationSeconds(), double(c.frames) / 44100.0);
    EXPECT_EQ(clip.empty(), c.frames == 0);
  }
  EXPECT_EQ(AudioClip("name", 1, {1, 2}).name(), "name");
}

TEST(AudioClip, IdsAreUniqueSharedByCopiesAndClearedByMoves) {
  const AudioClip a("a", 1, {1, 2, 3});
  const AudioClip b("b", 1, {1, 2, 3});
  EXPECT_NE(a.id(), 0u);
  EXPECT_NE(a.id(), b.id());
  const AudioClip copy = a;
  EXPECT_EQ(copy.id(), a.id());
  AudioClip source("s", 2, {1, 2, 3, 4});
  const std::uint64_t id = source.id();
  const AudioClip moved = std::move(source);
  EXPECT_EQ(moved.id(), id);
  EXPECT_EQ(moved.frameCount(), 2u);
  EXPECT_EQ(source.id(), 0u);  // NOLINT(bugprone-use-after-move): moved-from is empty
  EXPECT_TRUE(source.empty());
  EXPECT_EQ(AudioClip().id(), 0u);
}

TEST(AudioClip, CopiesAndSharedBuffersPlayTheSameSamples) {
  const AudioClip a("a", 1, {1, 2, 3});
  const AudioClip copy = a;
  // Equal addresses prove shared storage; equal values alone would also pass for a deep copy.
  EXPECT_EQ(copy.samples().data(), a.samples().data());

  auto buffer = std::make_shared<const std::vector<std::int16_t>>(std::vector<std::int16_t>{4, 5});
  const AudioClip shared("s", 1, buffer);
  EXPECT_EQ(shared.samples().data(), buffer->data());
  EXPECT_EQ(shared.frameCount(), 2u);
  EXPECT_NE(shared.id(), 0u);

  // A stereo buffer with half a frame at its end: the clip drops it in a copy of its own,
  // leaving the shared buffer as it was.
  auto odd = std::make_shared<const std::vector<std::int16_t>>(std::vector<std::int16_t>{1, 2, 3});
  const AudioClip trimmed("t", 2, odd);
  EXPECT_EQ(trimmed.frameCount(), 1u);
  EXPECT_NE(trimmed.samples().data(), odd->data());
  EXPECT_EQ(odd->size(), 3u);

  // Three ways to hold no whole stereo frame: no buffer, an empty one, and a single sample, which
  // is half a frame. All give an empty clip with id 0 and no buffer.
  for (const auto& none : {std::shared_ptr<const std::vector<std::int16_t>>(),
                           std::make_shared<const std::vector<std::int16_t>>(),
                           std::make_shared<const std::vector<std::int16_t>>(1, 9)}) {
    const AudioClip empty("e", 2, none);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.id(), 0u);
    EXPECT_EQ(empty.sharedSamples(), nullptr);
  }
}

TEST(AudioSynth, EnvelopeRisesDecaysAndEndsSilent) {
  const engine::Envelope env{0.01f, 0.05f, 0.01f};
  struct Case {
    float t;
    float expected;
  };
  const float duration = 0.2f;
  // Past the attack the gain falls as exp(-(t - 0.01) / 0.05), so 0.195 s gives exp(-3.7). The
  // release multiplies that by the share of its 0.01 s still left, here 0.005 / 0.01 = 0.5.
  const Case cases[] = {
      {-0.001f, 0.0f},
      {0.0f, 0.0f},
      {0.005f, 0.5f},                    // half way up the attack
      {0.01f, 1.0f},                     // top of the attack
      {0.06f, std::exp(-1.0f)},          // one decay time later
      {0.195f, std::exp(-3.7f) * 0.5f},  // half way down the release
      {0.2f, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(env.gainAt(c.t, duration), c.expected, 1e-4f) << "t = " << c.t;
  }
}

TEST(AudioSynth, ToneHasItsPitchLengthAndPeakAndNoClicks) {
  struct Case {
    float hz;
    float amplitude;
    float seconds;
  };
  const Case cases[] = {{440.0f, 0.5f, 0.5f}, {1000.0f, 1.0f, 0.25f}, {220.0f, 3.0f, 1.0f}};
  for (const Case& c : cases) {
    engine::ToneSettings settings;
    settings.startHz = settings.endHz = c.hz;
    settings.amplitude = c.amplitude;
    settings.durationSeconds = c.seconds;
    const AudioClip tone = engine::synthTone("tone", settings);
    SCOPED_TRACE(testing::Message() << c.hz << " Hz");
    EXPECT_EQ(tone.channels(), 1);
    EXPECT_EQ(tone.frameCount(), std::size_t(std::lround(c.seconds * 44100)));
    // Amplitude above 1 counts as 1, so the 3.0 case expects 32767; 0.5 gives 16383.5, which
    // lround takes to 16384.
    const int expectedPeak = int(std::lround(std::min(c.amplitude, 1.0f) * 32767.0));
    EXPECT_LE(peakOf(tone), expectedPeak);
    EXPECT_GE(peakOf(tone), expectedPeak * 97 / 100);
    // A tone crosses upward once per cycle: 440 Hz for 0.5 s should give about 220. The allowance
    // covers partial cycles at the ends.
    EXPECT_NEAR(upwardCrossings(tone, 0, tone.frameCount()), c.hz * c.seconds, 2.0);
    // The envelope starts and ends at silence, so the clip does not click.
    EXPECT_LE(std::abs(int(tone.samples().front())), 1);
    EXPECT_LE(std::abs(int(tone.samples().back())), expectedPeak / 100);
  }
}

TEST(AudioSynth, GlideRaisesThePitch) {
  engine::ToneSettings settings;
  settings.startHz = 300.0f;
  settings.endHz = 900.0f;
  settings.durationSeconds = 1.0f;
  const AudioClip tone = engine::synthTone("chime", settings);
  const std::size_t n = tone.frameCount();
  // Linear glide: the first quarter averages 375 Hz, the last 825 Hz.
  EXPECT_NEAR(upwardCrossings(tone, 0, n / 4), 375.0 / 4, 3.0);
  // The pitch runs from 750 to 900 Hz here; 825 Hz over a quarter second is about 206 crossings,
  // against 94 in the first quarter.
  EXPECT_NEAR(upwardCrossings(tone, 3 * n / 4, n), 825.0 / 4, 3.0);
}

TEST(AudioSynth, NoiseIsSeededAndItsBrightnessShapesIt) {
  engine::NoiseSettings settings;
  settings.durationSeconds = 0.2f;
  settings.amplitude = 0.8f;
  settings.seed = 7;
  const AudioClip a = engine::synthNoiseBurst("a", settings);
  const AudioClip again = engine::synthNoiseBurst("again", settings);
  settings.seed = 8;
  const AudioClip other = engine::synthNoiseBurst("other", settings);
  // This form of std::equal reads as many samples from the second clip as a has, so it relies on
  // equal durations giving equal lengths.
  ASSERT_EQ(a.frameCount(), 8820u);
  EXPECT_TRUE(std::equal(a.samples().begin(), a.samples().end(), again.samples().begin()));
  EXPECT_FALSE(std::equal(a.samples().begin(), a.samples().end(), other.samples().begin()));
  EXPECT_LE(peakOf(a), int(std::lround(0.8 * 32767)));
  EXPECT_GE(peakOf(a), int(0.5f * 32767));

  settings.brightness = 0.05f;
  const AudioClip dark = engine::synthNoiseBurst("dark", settings);
  EXPECT_LE(peakOf(dark), int(std::lround(0.8 * 32767)));
  EXPECT_GE(peakOf(dark), int(0.5f * 32767));  // normalised: darker is not quieter
  EXPECT_LT(upwardCrossings(dark, 0, dark.frameCount()) * 4, upwardCrossings(a, 0, a.frameCount()));
}

TEST(AudioSynth, FloatSamplesAreClippedToFullScale) {
  const float in[] = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -7.0f, std::nanf("")};
  // Halves round away from zero, so 0.5 becomes 16384. The negative limit is -32767, not -32768,
  // which keeps the scale symmetric, and NaN becomes silence.
  const std::int16_t expected[] = {0, 16384, -16384, 32767, -32767, 32767, -32767, 0};
  const AudioClip clip = engine::clipFromFloats("f", 2, in);
  ASSERT_EQ(clip.samples().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(clip.samples()[i], expected[i]) << "sample " << i;
  }
  EXPECT_EQ(clip.channels(), 2);
}

}  // namespace
