#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/assets/music.h"
#include "content/assets/sounds.h"

namespace {

using content::SoundData;
using content::SoundKind;

constexpr double kFullScale = 32767.0;

double peakOf(const std::vector<std::int16_t>& s, std::size_t from = 0, std::size_t to = ~0ull) {
  int peak = 0;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i)
    peak = std::max(peak, std::abs(int(s[i])));
  return peak / kFullScale;
}

double rmsOf(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  double sum = 0.0;
  to = std::min(to, s.size());
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * double(s[i]);
  return to > from ? std::sqrt(sum / double(to - from)) / kFullScale : 0.0;
}

// Sign changes per second between two times: a rough but robust measure of pitch.
double crossingsPerSecond(const SoundData& d, double fromSeconds, double toSeconds) {
  const auto from = std::size_t(fromSeconds * d.sampleRate);
  const auto to = std::min(d.samples.size(), std::size_t(toSeconds * d.sampleRate));
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if ((d.samples[i] >= 0) != (d.samples[i - 1] >= 0)) ++crossings;
  }
  return crossings / (double(to - from) / d.sampleRate);
}

struct Clip {
  SoundKind kind;
  std::string name;
  double shortest, longest;  // seconds
};

const Clip kClips[] = {
    {SoundKind::CoinHit1, "coin hit 1", 0.03, 0.06},
    {SoundKind::CoinHit2, "coin hit 2", 0.03, 0.06},
    {SoundKind::RailHit, "rail hit", 0.1, 0.3},
    {SoundKind::PocketDrop1, "pocket drop 1", 0.15, 0.3},
    {SoundKind::PocketDrop2, "pocket drop 2", 0.15, 0.3},
    {SoundKind::StrikerHit1, "striker hit 1", 0.04, 0.12},
    {SoundKind::StrikerHit2, "striker hit 2", 0.04, 0.12},
    {SoundKind::ButtonClick, "button click", 0.01, 0.05},
    {SoundKind::WinChime, "win chime", 0.8, 2.0},
    {SoundKind::TrayLand, "tray land", 0.06, 0.2},
};

TEST(AssetsSounds, EveryClipHasItsLengthAndNeverClipsOrClicks) {
  for (const Clip& c : kClips) {
    const SoundData d = content::makeSound(c.kind);
    ASSERT_EQ(d.sampleRate, 44100) << c.name;
    EXPECT_GE(d.seconds(), c.shortest) << c.name;
    EXPECT_LE(d.seconds(), c.longest) << c.name;
    const double peak = peakOf(d.samples);
    EXPECT_LE(peak, 0.9) << c.name;
    EXPECT_GT(peak, 0.2) << c.name << " is nearly silent";
    // Starts from silence and ramps up; dies back to silence.
    EXPECT_EQ(d.samples.front(), 0) << c.name;
    EXPECT_LE(peakOf(d.samples, 0, 6), 0.05) << c.name;
    EXPECT_LE(peakOf(d.samples, d.samples.size() - 6), 0.02) << c.name;
    EXPECT_LE(std::abs(int(d.samples.back())), 2) << c.name;
  }
}

TEST(AssetsSounds, CharactersDifferAsTheyShould) {
  const SoundData coin1 = content::makeSound(SoundKind::CoinHit1);
  const SoundData coin2 = content::makeSound(SoundKind::CoinHit2);
  const SoundData rail = content::makeSound(SoundKind::RailHit);
  const SoundData striker1 = content::makeSound(SoundKind::StrikerHit1);
  const SoundData striker2 = content::makeSound(SoundKind::StrikerHit2);
  const SoundData click = content::makeSound(SoundKind::ButtonClick);
  const SoundData drop1 = content::makeSound(SoundKind::PocketDrop1);
  const SoundData drop2 = content::makeSound(SoundKind::PocketDrop2);

  // The two coin hits are the same click at slightly different pitches.
  const double z1 = crossingsPerSecond(coin1, 0.0, 0.025);
  const double z2 = crossingsPerSecond(coin2, 0.0, 0.025);
  EXPECT_GT(z2, 1.05 * z1);
  EXPECT_LT(z2, 1.4 * z1);
  // The rail is a much lower, duller thud.
  EXPECT_LT(crossingsPerSecond(rail, 0.0, 0.1), 0.3 * z1);
  // Strikers hit harder than coins: louder at the peak and over the first 20 ms.
  const std::size_t first20ms = 882;
  for (const SoundData* s : {&striker1, &striker2}) {
    EXPECT_GT(peakOf(s->samples), peakOf(coin1.samples) + 0.15);
    EXPECT_GT(rmsOf(s->samples, 0, first20ms), 1.3 * rmsOf(coin1.samples, 0, first20ms));
  }
  EXPECT_LT(crossingsPerSecond(striker2, 0.0, 0.03), crossingsPerSecond(striker1, 0.0, 0.03));
  // The button tick is soft next to anything on the board.
  EXPECT_LT(peakOf(click.samples), peakOf(coin1.samples));
  // A pocket drop rattles: energy keeps arriving after the first hit has died away.
  for (const SoundData* s : {&drop1, &drop2}) {
    const double late = rmsOf(s->samples, std::size_t(0.06 * 44100), std::size_t(0.15 * 44100));
    EXPECT_GT(late, 0.05 * peakOf(s->samples));
  }
  EXPECT_NE(drop1.samples, drop2.samples);
}

TEST(AssetsSounds, WinChimeRisesThroughThreeNotes) {
  const SoundData d = content::makeSound(SoundKind::WinChime);
  // Just after each note starts (0, 0.13 and 0.26 s) the new note dominates.
  const double first = crossingsPerSecond(d, 0.005, 0.11);
  const double second = crossingsPerSecond(d, 0.135, 0.24);
  const double third = crossingsPerSecond(d, 0.265, 0.4);
  EXPECT_GT(second, 1.15 * first);
  EXPECT_GT(third, 1.1 * second);
  // It rings on well after the last note starts, then fades out.
  EXPECT_GT(rmsOf(d.samples, std::size_t(0.6 * 44100), std::size_t(0.8 * 44100)), 0.02);
}

TEST(AssetsSounds, EveryClipIsTheSameEveryTime) {
  for (const Clip& c : kClips) {
    EXPECT_EQ(content::makeSound(c.kind).samples, content::makeSound(c.kind).samples) << c.name;
  }
}

// One rendering shared by the music tests: it is by far the biggest thing generated.
const SoundData& music() {
  static const SoundData d = content::makeMenuMusic();
  return d;
}

TEST(AssetsMusic, IsAMinuteOrMoreAndStaysBelowFullScale) {
  const SoundData& d = music();
  EXPECT_EQ(d.sampleRate, 44100);
  EXPECT_GE(d.seconds(), 60.0);
  EXPECT_LE(d.seconds(), 120.0);
  EXPECT_LE(peakOf(d.samples), 0.9);
  // Never a dead stretch: every five seconds carries sound.
  for (double t = 0.0; t + 5.0 <= d.seconds(); t += 5.0) {
    EXPECT_GT(rmsOf(d.samples, std::size_t(t * 44100), std::size_t((t + 5.0) * 44100)), 0.03)
        << "at " << t << " s";
  }
}

TEST(AssetsMusic, LoopsWithoutASeam) {
  const std::vector<std::int16_t>& s = music().samples;
  const std::size_t n = s.size();
  // How sharply the wave bends from one sample to the next, on average, and at the seam
  // (the last two samples carried on into the first): a cut there would bend far more.
  const auto bend = [&](std::size_t i) {
    return std::abs(double(s[(i + 2) % n]) - 2.0 * double(s[(i + 1) % n]) + double(s[i]));
  };
  double sum = 0.0;
  for (std::size_t i = 0; i + 2 < n; ++i) sum += bend(i) * bend(i);
  const double typical = std::sqrt(sum / double(n - 2));
  EXPECT_LE(bend(n - 2), 4.0 * typical);
  EXPECT_LE(bend(n - 1), 4.0 * typical);
  EXPECT_LE(std::abs(int(s[n - 1]) - int(s[0])), 0.02 * kFullScale);
}

TEST(AssetsMusic, IsTheSameEveryTime) {
  EXPECT_EQ(content::makeMenuMusic().samples, music().samples);
}

}  // namespace
