#include "content/assets/sounds.h"

#include <cassert>

#include "content/assets/procedural.h"
#include "content/assets/synth.h"

namespace content {

using namespace synth;

namespace {

// Every clip ramps up over its first 0.7 ms: short enough to keep a click crisp, long
// enough that the first sample is silence.
constexpr double kFadeInSeconds = 0.0007;

SoundData finish(std::vector<float>& buffer, double fadeOutSeconds, float peak) {
  fadeEnds(buffer, samplesFor(kFadeInSeconds), samplesFor(fadeOutSeconds));
  return toPcm(buffer, peak);
}

// Hard wood on hard wood: a handful of inharmonic modes ringing for a few milliseconds over
// a very short bright tick of noise.
SoundData coinHit(double pitch, double seconds, std::uint32_t seed) {
  std::vector<float> buffer(samplesFor(seconds));
  addModes(buffer, 0,
           {{2350 * pitch, 1.0, 0.009},
            {3920 * pitch, 0.55, 0.006},
            {5650 * pitch, 0.3, 0.004},
            {7400 * pitch, 0.15, 0.003}});
  addNoiseBurst(buffer, 0, Biquad::bandPass(4200 * pitch, 0.9), Noise(seed), 2.2, 0.0002, 0.0012);
  return finish(buffer, 0.008, 0.5f);
}

SoundData strikerHit(double pitch, std::uint32_t seed) {
  // Bigger and harder than a coin: a lower body, longer ring, and a stronger flick.
  std::vector<float> buffer(samplesFor(0.07));
  addModes(buffer, 0,
           {{1650 * pitch, 1.0, 0.02},
            {2900 * pitch, 0.7, 0.012},
            {4400 * pitch, 0.4, 0.007},
            {6100 * pitch, 0.22, 0.004},
            {330 * pitch, 0.6, 0.016}});
  addNoiseBurst(buffer, 0, Biquad::highPass(2200 * pitch, 0.7), Noise(seed), 2.0, 0.0002, 0.0018);
  return finish(buffer, 0.01, 0.85f);
}

SoundData railHit() {
  // The striker meets the cushioned frame: mostly low body, the click well buried.
  std::vector<float> buffer(samplesFor(0.18));
  addModes(buffer, 0,
           {{142, 1.0, 0.045}, {231, 0.7, 0.03}, {405, 0.45, 0.016}, {1180, 0.12, 0.004}});
  addNoiseBurst(buffer, 0, Biquad::lowPass(900, 0.7), Noise(0x7a11), 2.0, 0.0008, 0.006);
  return finish(buffer, 0.03, 0.6f);
}

SoundData pocketDrop(double seconds, const std::vector<double>& rattleTimes, std::uint32_t seed) {
  std::vector<float> buffer(samplesFor(seconds));
  // The coin catches the pocket's edge as it falls through...
  addModes(buffer, 0, {{520, 0.6, 0.01}, {1310, 0.25, 0.005}});
  addNoiseBurst(buffer, 0, Biquad::lowPass(1500, 0.7), Noise(seed), 0.9, 0.001, 0.006);
  // ...then settles through the net in ever smaller, closer taps...
  double level = 0.9;
  for (std::size_t k = 0; k < rattleTimes.size(); ++k) {
    const std::size_t at = samplesFor(rattleTimes[k]);
    const double jitter = procedural::hashUnit(std::uint32_t(k), 7, seed);
    addMode(buffer, at, 1700 + 900 * jitter, 0.5 * level, 0.004);
    addNoiseBurst(buffer, at, Biquad::bandPass(2200 + 1200 * jitter, 1.2),
                  Noise(seed + 1 + std::uint32_t(k)), 1.6 * level, 0.0003, 0.002);
    level *= 0.8;
  }
  // ...with the soft swish of the net under it all.
  addNoiseBurst(buffer, samplesFor(0.02), Biquad::lowPass(700, 0.6), Noise(seed + 99), 0.25, 0.03,
                0.06);
  return finish(buffer, 0.04, 0.45f);
}

SoundData buttonClick() {
  std::vector<float> buffer(samplesFor(0.025));
  addMode(buffer, 0, 1850, 1.0, 0.003);
  addMode(buffer, 0, 3700, 0.25, 0.0015);
  addNoiseBurst(buffer, 0, Biquad::lowPass(3000, 0.7), Noise(0xb077), 0.6, 0.0003, 0.001);
  return finish(buffer, 0.006, 0.35f);
}

SoundData winChime() {
  // Three bell notes a major arpeggio apart, each with a few gently inharmonic partials;
  // the last rings longest.
  std::vector<float> buffer(samplesFor(1.4));
  const double notes[] = {783.99, 1046.50, 1318.51};
  for (int k = 0; k < 3; ++k) {
    const std::size_t at = samplesFor(0.13 * k);
    const double ring = k == 2 ? 0.7 : 0.4;
    const double f = notes[k];
    addModes(buffer, at,
             {{f, 1.0, ring},
              {f * 2.0, 0.35, ring * 0.5},
              {f * 3.01, 0.14, ring * 0.3},
              {f * 4.2, 0.06, ring * 0.2}});
  }
  return finish(buffer, 0.2, 0.7f);
}

SoundData trayLand() {
  // A coin dropped onto a wooden tray: a soft low tap, then a higher one as it settles,
  // quieter than anything on the board so it never masks the play.
  std::vector<float> buffer(samplesFor(0.11));
  addModes(buffer, 0, {{880, 1.0, 0.018}, {1760, 0.3, 0.008}, {2650, 0.12, 0.004}});
  addModes(buffer, samplesFor(0.045), {{1320, 0.7, 0.02}, {2640, 0.2, 0.008}});
  addNoiseBurst(buffer, 0, Biquad::lowPass(2500, 0.7), Noise(0x7a7), 0.5, 0.0003, 0.0015);
  return finish(buffer, 0.02, 0.4f);
}

}  // namespace

SoundData makeSound(SoundKind kind) {
  switch (kind) {
    case SoundKind::CoinHit1:
      return coinHit(1.0, 0.045, 0xc011);
    case SoundKind::CoinHit2:
      return coinHit(1.14, 0.04, 0xc012);
    case SoundKind::RailHit:
      return railHit();
    case SoundKind::PocketDrop1:
      return pocketDrop(0.26, {0.045, 0.085, 0.118, 0.145, 0.166, 0.182}, 0xd001);
    case SoundKind::PocketDrop2:
      return pocketDrop(0.21, {0.035, 0.07, 0.098, 0.12, 0.136}, 0xd002);
    case SoundKind::StrikerHit1:
      return strikerHit(1.0, 0x5711);
    case SoundKind::StrikerHit2:
      return strikerHit(0.9, 0x5712);
    case SoundKind::ButtonClick:
      return buttonClick();
    case SoundKind::WinChime:
      return winChime();
    case SoundKind::TrayLand:
      return trayLand();
  }
  assert(false && "unknown sound kind");
  return {};
}

}  // namespace content
