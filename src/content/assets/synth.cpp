#include "content/assets/synth.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "content/assets/procedural.h"

namespace content::synth {

namespace {

// One damped sine by recurrence: y[n] = 2 r cos(w) y[n-1] - r^2 y[n-2] is exactly
// A r^n sin(w n), two multiplies a sample instead of a sin and an exp.
struct Resonator {
  double c, r2, y1;
  std::size_t end;
};

Resonator makeResonator(std::size_t start, std::size_t size, const Mode& m, int rate) {
  const double w = kTwoPi * m.frequency / rate;
  const double r = std::exp(-1.0 / (m.decaySeconds * rate));
  // Where r^n falls below 1e-5 the mode is inaudible; no need to go on.
  const auto life = static_cast<std::size_t>(11.5 * m.decaySeconds * rate);
  // Sample start is sin(0) = 0; the recurrence carries on from sample start + 1.
  return {2.0 * r * std::cos(w), r * r, m.amplitude * r * std::sin(w),
          std::min(size, start + life)};
}

}  // namespace

void addMode(std::vector<float>& out, std::size_t start, double frequency, double amplitude,
             double decaySeconds, int rate) {
  addModes(out, start, {{frequency, amplitude, decaySeconds}}, rate);
}

void addModes(std::vector<float>& out, std::size_t start, std::span<const Mode> modes, int rate) {
  if (start + 1 >= out.size()) return;
  // Up to four resonators advance side by side; unused ones are all zero and add nothing.
  // Each group runs until its longest-lived mode has died away, so the shorter ones run
  // on a little past their own end, adding values already below 1e-5 of their amplitude.
  constexpr std::size_t kLanes = 4;
  for (std::size_t first = 0; first < modes.size(); first += kLanes) {
    double c[kLanes] = {}, r2[kLanes] = {}, y1[kLanes] = {}, y2[kLanes] = {};
    std::size_t end = start + 1;
    for (std::size_t k = 0; k < kLanes && first + k < modes.size(); ++k) {
      const Resonator g = makeResonator(start, out.size(), modes[first + k], rate);
      c[k] = g.c;
      r2[k] = g.r2;
      y1[k] = g.y1;
      end = std::max(end, g.end);
    }
    for (std::size_t n = start + 1; n < end; ++n) {
      double sum = 0.0;
      for (std::size_t k = 0; k < kLanes; ++k) {
        sum += y1[k];
        const double y = c[k] * y1[k] - r2[k] * y2[k];
        y2[k] = y1[k];
        y1[k] = y;
      }
      out[n] += float(sum);
    }
  }
}

float Noise::next() { return procedural::hashSigned(index_++, 0x5011dU, seed_); }

// The standard second-order designs: w is the corner or centre frequency in radians per
// sample, alpha sets the resonance from q.
Biquad Biquad::lowPass(double frequency, double q) {
  const double w = kTwoPi * frequency / kRate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double c = std::cos(w);
  Biquad f;
  const double a0 = 1.0 + alpha;
  f.b0_ = (1.0 - c) / 2.0 / a0;
  f.b1_ = (1.0 - c) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2.0 * c / a0;
  f.a2_ = (1.0 - alpha) / a0;
  return f;
}

Biquad Biquad::highPass(double frequency, double q) {
  const double w = kTwoPi * frequency / kRate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double c = std::cos(w);
  Biquad f;
  const double a0 = 1.0 + alpha;
  f.b0_ = (1.0 + c) / 2.0 / a0;
  f.b1_ = -(1.0 + c) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2.0 * c / a0;
  f.a2_ = (1.0 - alpha) / a0;
  return f;
}

Biquad Biquad::bandPass(double frequency, double q) {
  const double w = kTwoPi * frequency / kRate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double c = std::cos(w);
  Biquad f;
  const double a0 = 1.0 + alpha;
  f.b0_ = alpha / a0;
  f.b1_ = 0.0;
  f.b2_ = -alpha / a0;
  f.a1_ = -2.0 * c / a0;
  f.a2_ = (1.0 - alpha) / a0;
  return f;
}

float Biquad::process(float x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return float(y);
}

void addNoiseBurst(std::vector<float>& out, std::size_t start, Biquad filter, Noise noise,
                   double amplitude, double attackSeconds, double decaySeconds) {
  const std::size_t attack = std::max<std::size_t>(1, samplesFor(attackSeconds));
  const double fall = std::exp(-1.0 / (decaySeconds * kRate));
  const auto life = static_cast<std::size_t>(11.5 * decaySeconds * kRate) + attack;
  const std::size_t end = std::min(out.size(), start + life);
  double level = amplitude;
  for (std::size_t n = start; n < end; ++n) {
    const std::size_t t = n - start;
    double envelope;
    if (t < attack) {
      envelope = amplitude * double(t) / double(attack);
    } else {
      envelope = level;
      level *= fall;
    }
    out[n] += float(envelope) * filter.process(noise.next());
  }
}

void fadeEnds(std::vector<float>& buffer, std::size_t fadeInSamples, std::size_t fadeOutSamples) {
  const std::size_t n = buffer.size();
  fadeInSamples = std::min(fadeInSamples, n);
  fadeOutSamples = std::min(fadeOutSamples, n);
  for (std::size_t i = 0; i < fadeInSamples; ++i) {
    buffer[i] *= float(sCurve(double(i) / double(fadeInSamples)));
  }
  for (std::size_t i = 0; i < fadeOutSamples; ++i) {
    // i counts back from the last sample, which gets exactly zero.
    buffer[n - 1 - i] *= float(sCurve(double(i) / double(fadeOutSamples)));
  }
}

namespace {

float largestMagnitude(const std::vector<float>& buffer) {
  // Eight running maxima rather than one keep the loop free of a serial dependency.
  float lanes[8] = {};
  const std::size_t whole = buffer.size() / 8 * 8;
  for (std::size_t i = 0; i < whole; i += 8) {
    for (std::size_t k = 0; k < 8; ++k) lanes[k] = std::max(lanes[k], std::fabs(buffer[i + k]));
  }
  float largest = 0.0f;
  for (const float lane : lanes) largest = std::max(largest, lane);
  for (std::size_t i = whole; i < buffer.size(); ++i) {
    largest = std::max(largest, std::fabs(buffer[i]));
  }
  return largest;
}

std::int16_t quantise(float v) {
  // Adding and taking away 1.5 * 2^23 rounds to the nearest integer in float arithmetic.
  constexpr float kRound = 12582912.0f;
  return static_cast<std::int16_t>((v + kRound) - kRound);
}

}  // namespace

SoundData toPcm(const std::vector<float>& buffer, float peak) {
  assert(peak > 0.0f && peak <= 0.9f && "sounds stay at or below 0.9 of full scale");
  const float largest = largestMagnitude(buffer);
  SoundData data;
  data.sampleRate = kRate;
  data.samples.resize(buffer.size());
  const float gain = largest > 0.0f ? peak * 32767.0f / largest : 0.0f;
  for (std::size_t i = 0; i < buffer.size(); ++i) data.samples[i] = quantise(buffer[i] * gain);
  return data;
}

SoundData loopToPcmDoubled(const std::vector<float>& halfRateLoop, float peak) {
  assert(peak > 0.0f && peak <= 0.9f && "sounds stay at or below 0.9 of full scale");
  const std::size_t n = halfRateLoop.size();
  assert(n >= 16 && "a loop needs a few samples");
  const float* x = halfRateLoop.data();
  // The in-between sample after x[i]: (-x[i-1] + 9 x[i] + 9 x[i+1] - x[i+2]) / 16, the
  // cubic through the four neighbours, read round the circle. It is computed twice (for
  // the peak, then for the output) rather than stored: arithmetic is cheaper than memory
  // here. Blocks of eight away from the seam keep the loops free of index wrapping.
  const auto cubic = [](float a, float b, float c, float d) {
    return (9.0f * (b + c) - (a + d)) * (1.0f / 16.0f);
  };
  const auto between = [&](std::size_t i) {
    return cubic(x[(i + n - 1) % n], x[i], x[(i + 1) % n], x[(i + 2) % n]);
  };
  const std::size_t blocksEnd = 1 + (n - 3) / 8 * 8;  // blocks cover 1 .. blocksEnd - 1
  float lanes[8] = {};
  for (std::size_t i = 1; i < blocksEnd; i += 8) {
    for (std::size_t k = 0; k < 8; ++k) {
      const float v = cubic(x[i + k - 1], x[i + k], x[i + k + 1], x[i + k + 2]);
      lanes[k] = std::max(lanes[k], std::fabs(v));
    }
  }
  float largest = largestMagnitude(halfRateLoop);
  for (const float lane : lanes) largest = std::max(largest, lane);
  largest = std::max(largest, std::fabs(between(0)));
  for (std::size_t i = blocksEnd; i < n; ++i) largest = std::max(largest, std::fabs(between(i)));

  const float gain = largest > 0.0f ? peak * 32767.0f / largest : 0.0f;
  SoundData data;
  data.sampleRate = kRate;
  data.samples.resize(2 * n);
  std::int16_t* out = data.samples.data();
  const auto emit = [&](std::size_t i, float next) {
    out[2 * i] = quantise(x[i] * gain);
    out[2 * i + 1] = quantise(next * gain);
  };
  emit(0, between(0));
  for (std::size_t i = 1; i < blocksEnd; i += 8) {
    std::int16_t block[16];
    for (std::size_t k = 0; k < 8; ++k) {
      block[2 * k] = quantise(x[i + k] * gain);
      block[2 * k + 1] = quantise(cubic(x[i + k - 1], x[i + k], x[i + k + 1], x[i + k + 2]) * gain);
    }
    std::copy(block, block + 16, out + 2 * i);
  }
  for (std::size_t i = blocksEnd; i < n; ++i) emit(i, between(i));
  return data;
}

}  // namespace content::synth
