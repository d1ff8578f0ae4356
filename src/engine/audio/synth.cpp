/*
 * Builds clips from formulas: a generator fills a float buffer, scales it by the envelope's gain
 * at the time of each sample, and hands it to clipFromFloats, which makes the 16-bit samples. A
 * duration that is zero, negative or NaN gives an empty buffer, so the loops do not run.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

namespace {

std::size_t frameCountFor(float seconds) {
  if (!(seconds > 0.0f)) return 0;
  return std::size_t(std::lround(double(seconds) * AudioClip::kSampleRate));
}

float clampedAmplitude(float amplitude) { return std::clamp(amplitude, 0.0f, 1.0f); }

// xorshift32: tiny, fast and the same everywhere; the noise needs no better.
std::uint32_t nextRandom(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

}  // namespace

// The stages multiply, so they may overlap in a short sound. With no decay, attack 0.002, release
// 0.005 and duration 0.1, the gain is 0.5 both at t = 0.001 (attack) and at t = 0.0975 (release).
// The negated tests also turn a NaN time into 0.
float Envelope::gainAt(float t, float duration) const {
  if (!(t >= 0.0f) || !(t < duration)) return 0.0f;
  float gain = 1.0f;
  if (attackSeconds > 0.0f && t < attackSeconds) gain *= t / attackSeconds;
  if (decaySeconds > 0.0f && t > attackSeconds) {
    // Decay is timed from the end of the attack, where the exponential is 1, so the two stages
    // join without a step.
    gain *= std::exp(-(t - std::max(attackSeconds, 0.0f)) / decaySeconds);
  }
  const float left = duration - t;
  if (releaseSeconds > 0.0f && left < releaseSeconds) gain *= left / releaseSeconds;
  return std::clamp(gain, 0.0f, 1.0f);
}

AudioClip synthTone(std::string name, const ToneSettings& settings) {
  const std::size_t frames = frameCountFor(settings.durationSeconds);
  const float amplitude = clampedAmplitude(settings.amplitude);
  std::vector<float> samples(frames);
  // The phase is accumulated rather than computed from t, so a glide has no jumps.
  double phase = 0.0;
  for (std::size_t i = 0; i < frames; ++i) {
    const float t = float(i) / AudioClip::kSampleRate;
    // Dividing by frames - 1 lets the last sample reach endHz exactly; a single frame would divide
    // by zero.
    const float progress = frames > 1 ? float(i) / float(frames - 1) : 0.0f;
    const double hz = settings.startHz + (settings.endHz - settings.startHz) * progress;
    samples[i] =
        amplitude * settings.envelope.gainAt(t, settings.durationSeconds) * float(std::sin(phase));
    phase += 2.0 * std::numbers::pi * hz / AudioClip::kSampleRate;
    // Keeping the phase small preserves the precision of sin in long tones; dropping a whole turn
    // leaves the wave unchanged.
    if (phase > 2.0 * std::numbers::pi) phase -= 2.0 * std::numbers::pi;
  }
  return clipFromFloats(std::move(name), 1, samples);
}

AudioClip synthNoiseBurst(std::string name, const NoiseSettings& settings) {
  const std::size_t frames = frameCountFor(settings.durationSeconds);
  const float amplitude = clampedAmplitude(settings.amplitude);
  const float brightness = std::clamp(settings.brightness, 0.01f, 1.0f);
  std::uint32_t state = settings.seed != 0 ? settings.seed : 0x9e3779b9u;  // 0 is a fixed point
  std::vector<float> samples(frames);
  float filtered = 0.0f;
  float peak = 0.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    // Maps the 32-bit range onto -1 .. 1: a state of 0x80000000 gives 0.
    const float white = float(nextRandom(state)) / 2147483648.0f - 1.0f;
    // Moves a fraction of the way to the new noise value: brightness 1 copies it, 0.1 goes a tenth
    // of the way and so smooths fast changes.
    filtered += brightness * (white - filtered);
    samples[i] = filtered;
    peak = std::max(peak, std::fabs(filtered));
  }
  // The low-pass lowers the level; normalising keeps `amplitude` the peak for any
  // brightness, so a dark thud and a bright click are set on the same scale.
  const float scale = peak > 0.0f ? amplitude / peak : 0.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    const float t = float(i) / AudioClip::kSampleRate;
    samples[i] *= scale * settings.envelope.gainAt(t, settings.durationSeconds);
  }
  return clipFromFloats(std::move(name), 1, samples);
}

AudioClip clipFromFloats(std::string name, int channels, std::span<const float> samples) {
  std::vector<std::int16_t> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // std::clamp would pass NaN through, and lround has no defined result for it.
    const float s = std::isnan(samples[i]) ? 0.0f : std::clamp(samples[i], -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends within 16 bits: -1 becomes -32767, and 0.5 becomes 16384
    // after rounding.
    pcm[i] = std::int16_t(std::lround(s * 32767.0f));
  }
  return AudioClip(std::move(name), channels, std::move(pcm));
}

}  // namespace engine
