#pragma once
// Small building blocks for sounds made in code: a gain envelope, a tone with an optional
// pitch glide, a filtered noise burst, and the conversion of float samples to a clip.
// Every result is deterministic for its settings (the noise uses its own seeded
// generator), so a sound is the same on every run and every machine.

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// Gain over the life of a sound of a given duration: a linear rise from silence, an
// exponential decay, and a linear fall to silence at the very end so that a sound cut
// short by its duration does not click.
struct Envelope {
  float attackSeconds = 0.002f;
  // Time for the gain to fall to 1/e after the attack; 0 holds it at 1.
  float decaySeconds = 0.0f;
  float releaseSeconds = 0.005f;

  // Gain in 0 .. 1 at time t of a sound lasting duration; 0 outside 0 .. duration.
  [[nodiscard]] float gainAt(float t, float duration) const;
};

struct ToneSettings {
  float startHz = 440.0f;
  float endHz = 440.0f;  // the pitch glides linearly from startHz to endHz
  float durationSeconds = 0.1f;
  float amplitude = 0.5f;  // peak, as a fraction of full scale (clamped to 0 .. 1)
  Envelope envelope;
};

struct NoiseSettings {
  float durationSeconds = 0.05f;
  float amplitude = 0.5f;
  // 1 is white noise; lower values darken it through a one-pole low-pass filter (a wooden
  // thud wants about 0.1, a bright click 0.6 or more). Clamped to 0.01 .. 1.
  float brightness = 1.0f;
  std::uint32_t seed = 1;
  Envelope envelope;
};

// A mono sine tone.
[[nodiscard]] AudioClip synthTone(std::string name, const ToneSettings& settings);
// A mono noise burst; the same seed gives the same samples.
[[nodiscard]] AudioClip synthNoiseBurst(std::string name, const NoiseSettings& settings);

// Float samples (interleaved when stereo) at AudioClip::kSampleRate, full scale at +-1;
// anything beyond is clipped to full scale, NaN becomes silence.
[[nodiscard]] AudioClip clipFromFloats(std::string name, int channels,
                                       std::span<const float> samples);

}  // namespace engine
