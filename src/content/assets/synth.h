#pragma once
// Building blocks for the synthesised sounds and music: decaying sine modes, white noise,
// simple filters, fades, and conversion to 16-bit PCM. Buffers are float, full scale 1.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "content/assets/sounds.h"

namespace content::synth {

inline constexpr int kRate = 44100;
inline constexpr double kTwoPi = 6.283185307179586;

// 0 at t = 0 rising to 1 at t = 1 with zero slope at both ends; t is clamped.
[[nodiscard]] inline double sCurve(double t) {
  t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
  return t * t * (3.0 - 2.0 * t);
}

[[nodiscard]] inline std::size_t samplesFor(double seconds, int rate = kRate) {
  return static_cast<std::size_t>(seconds * rate + 0.5);
}

// Adds amplitude * exp(-t / decaySeconds) * sin(2 pi frequency t) to out from index start
// on, t = 0 at start: a struck resonance, which begins at zero and so never clicks.
// Stops at the end of out or when the mode has died away below 1e-5 of its amplitude.
// out holds rate samples a second.
void addMode(std::vector<float>& out, std::size_t start, double frequency, double amplitude,
             double decaySeconds, int rate = kRate);

struct Mode {
  double frequency;
  double amplitude;
  double decaySeconds;
};
// addMode for each of modes, all starting at start; several resonances advance together
// in one pass, which is much faster than one pass each.
void addModes(std::vector<float>& out, std::size_t start, std::span<const Mode> modes,
              int rate = kRate);
inline void addModes(std::vector<float>& out, std::size_t start, std::initializer_list<Mode> modes,
                     int rate = kRate) {
  addModes(out, start, std::span<const Mode>(modes.begin(), modes.size()), rate);
}

// out[i] += gain * in[i] for i in 0 .. count; out and in do not overlap. Written in blocks
// of eight through a local copy, so the compiler can see that a block's writes cannot
// change its reads and uses vector instructions even at the default optimisation level.
inline void addScaled(float* out, const float* in, std::size_t count, float gain) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    float block[8];
    for (std::size_t k = 0; k < 8; ++k) block[k] = out[i + k] + gain * in[i + k];
    for (std::size_t k = 0; k < 8; ++k) out[i + k] = block[k];
  }
  for (; i < count; ++i) out[i] += gain * in[i];
}

// Deterministic white noise in -1 .. 1: sample n of stream seed is always the same.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : seed_(seed) {}
  [[nodiscard]] float next();

 private:
  std::uint32_t seed_;
  std::uint32_t index_ = 0;
};

// A second-order filter section, direct form I.
class Biquad {
 public:
  [[nodiscard]] static Biquad lowPass(double frequency, double q);
  [[nodiscard]] static Biquad highPass(double frequency, double q);
  [[nodiscard]] static Biquad bandPass(double frequency, double q);
  [[nodiscard]] float process(float x);

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Adds filtered noise shaped by exp(-t / decaySeconds) (after a linear rise over
// attackSeconds) from index start on.
void addNoiseBurst(std::vector<float>& out, std::size_t start, Biquad filter, Noise noise,
                   double amplitude, double attackSeconds, double decaySeconds);

// Smooth S-shaped ramps (zero slope at both ends) from silence over the first samples and
// to silence over the last: the sample at each end is exactly zero.
void fadeEnds(std::vector<float>& buffer, std::size_t fadeInSamples, std::size_t fadeOutSamples);

// Scales the buffer so its largest magnitude is peak (0 < peak <= 0.9) and quantises it.
[[nodiscard]] SoundData toPcm(const std::vector<float>& buffer, float peak);
// The same for a loop rendered at half rate (kRate / 2): doubles it to kRate on the way,
// each new in-between sample interpolated from its four neighbours on the circle, so the
// loop stays seamless. Interpolation can overshoot the input a little, so the peak is
// measured after it.
[[nodiscard]] SoundData loopToPcmDoubled(const std::vector<float>& halfRateLoop, float peak);

}  // namespace content::synth
