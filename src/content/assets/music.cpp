#include "content/assets/music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "content/assets/procedural.h"
#include "content/assets/synth.h"

namespace content {

using namespace synth;

namespace {

// The music is soft and has little above a few kHz, so it is rendered at half rate, which
// halves its cost, and doubled to kRate at the end.
constexpr int kMusicRate = kRate / 2;
std::size_t samplesAt(double seconds) { return samplesFor(seconds, kMusicRate); }

// 72 beats a minute is a whole number of samples per beat, so every bar line falls on
// a sample and the loop length is exact.
constexpr std::size_t kSamplesPerBeat = kMusicRate * 60 / 72;
constexpr std::size_t kSamplesPerEighth = kSamplesPerBeat / 2;
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 20;
constexpr std::size_t kSamplesPerBar = kSamplesPerBeat * kBeatsPerBar;
constexpr std::size_t kLoopSamples = kSamplesPerBar * kBars;
constexpr std::size_t kEchoDelay = 3 * kSamplesPerEighth;

double midiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

enum class Voice { Bass, Pluck, Marimba };

// The echo on the plucked parts: three eighths behind, each repeat 0.35 of the one before,
// the first at 0.6 of the dry level, four repeats (the fifth would be below 1 %). Echo is
// linear, so it is applied to each rendered note or bar once, and every copy mixed into
// the loop carries its own echoes with it, across the seam too.
constexpr int kEchoRepeats = 4;
constexpr float kEchoFirst = 0.6f;
constexpr float kEchoFeedback = 0.35f;

std::vector<float> withEcho(const std::vector<float>& dry, std::size_t delay) {
  std::vector<float> out(dry.size() + kEchoRepeats * delay, 0.0f);
  std::copy(dry.begin(), dry.end(), out.begin());
  float level = kEchoFirst;
  for (int k = 1; k <= kEchoRepeats; ++k, level *= kEchoFeedback) {
    addScaled(out.data() + std::size_t(k) * delay, dry.data(), dry.size(), level);
  }
  return out;
}

// One rendered note per voice and pitch, reused wherever that note is played: the music
// has a few hundred notes but only a few dozen different ones.
class NoteBank {
 public:
  const std::vector<float>& note(Voice voice, int midi) {
    const int key = static_cast<int>(voice) * 128 + midi;
    auto found = notes_.find(key);
    if (found != notes_.end()) return found->second;
    return notes_.emplace(key, render(voice, midiToHz(midi))).first->second;
  }

 private:
  static std::vector<float> render(Voice voice, double f) {
    switch (voice) {
      case Voice::Bass:
        return bass(f);
      case Voice::Pluck:
        return struck(f, {{1.0, 1.0, 0.4}, {3.0, 0.12, 0.1}}, 1.1, 0.004);
      case Voice::Marimba:
        // A bar's overtones sit near 4 and 10 times the fundamental and die quickly,
        // which gives the round "tock" at the start of each note.
        return withEcho(
            struck(f, {{1.0, 1.0, 0.55}, {3.93, 0.22, 0.08}, {9.8, 0.05, 0.02}}, 1.6, 0.003),
            kEchoDelay);
    }
    return {};
  }

  // Partials given as (ratio to the fundamental, amplitude, decay seconds).
  static std::vector<float> struck(double f, std::initializer_list<Mode> partials, double seconds,
                                   double attack) {
    std::vector<float> out(samplesAt(seconds));
    // Partials must stay well below half the rendering rate, or they fold back down.
    Mode modes[4];
    std::size_t count = 0;
    for (const Mode& p : partials) {
      if (f * p.frequency < 0.4 * kMusicRate && count < 4) {
        modes[count++] = {f * p.frequency, p.amplitude, p.decaySeconds};
      }
    }
    addModes(out, 0, std::span<const Mode>(modes, count), kMusicRate);
    fadeEnds(out, samplesAt(attack), samplesAt(0.05));
    return out;
  }

  static std::vector<float> bass(double f) {
    std::vector<float> out(samplesAt(3.0));
    addModes(out, 0, {{f, 1.0, 1.4}, {2.0 * f, 0.3, 0.7}, {3.0 * f, 0.1, 0.3}}, kMusicRate);
    fadeEnds(out, samplesAt(0.015), samplesAt(0.4));
    return out;
  }

  std::map<int, std::vector<float>> notes_;
};

// Adds note * gain into the loop from start on, wrapping past the end to the beginning.
void mixNote(std::vector<float>& loop, std::size_t start, const std::vector<float>& note,
             float gain) {
  std::size_t at = start % loop.size();
  std::size_t done = 0;
  while (done < note.size()) {
    const std::size_t run = std::min(note.size() - done, loop.size() - at);
    addScaled(loop.data() + at, note.data() + done, run, gain);
    done += run;
    at = 0;
  }
}

struct Chord {
  int bass;
  std::array<int, 4> pad;
};

// C major nine, A minor seven, F major seven, G: one chord a bar, round and round.
constexpr std::array<Chord, 4> kChords{{
    {36, {52, 55, 59, 62}},
    {45, {52, 55, 60, 64}},
    {41, {52, 57, 60, 64}},
    {43, {50, 55, 59, 62}},
}};

struct MelodyNote {
  int bar;     // within the four-bar phrase
  int eighth;  // within the bar
  int midi;
};

// Four-bar phrases over the four chords, all on the C major pentatonic scale.
const std::vector<MelodyNote> kPhraseA = {
    {0, 0, 76}, {0, 2, 79}, {0, 3, 81}, {0, 4, 79}, {0, 6, 76}, {1, 0, 76},
    {1, 2, 74}, {1, 3, 72}, {1, 4, 69}, {1, 6, 72}, {2, 0, 69}, {2, 2, 72},
    {2, 3, 74}, {2, 4, 76}, {2, 6, 79}, {3, 0, 74}, {3, 3, 72}, {3, 4, 74}};
const std::vector<MelodyNote> kPhraseA2 = {
    {0, 0, 79}, {0, 2, 81}, {0, 3, 84}, {0, 4, 81}, {0, 6, 79}, {1, 0, 76},
    {1, 2, 79}, {1, 4, 76}, {1, 5, 74}, {1, 6, 72}, {2, 0, 69}, {2, 1, 72},
    {2, 2, 74}, {2, 4, 76}, {2, 6, 74}, {3, 0, 74}, {3, 2, 76}, {3, 4, 79}};
const std::vector<MelodyNote> kPhraseB = {
    {0, 0, 84}, {0, 3, 81}, {0, 4, 79}, {1, 0, 76}, {1, 3, 79}, {1, 4, 81}, {2, 0, 84}, {2, 2, 86},
    {2, 3, 84}, {2, 4, 81}, {2, 6, 79}, {3, 0, 81}, {3, 2, 79}, {3, 4, 76}, {3, 6, 74}};
const std::vector<MelodyNote> kPhraseCoda = {{0, 0, 76}, {0, 4, 79}, {1, 0, 72}, {1, 4, 76},
                                             {2, 0, 69}, {2, 4, 72}, {3, 0, 74}};

// A small, deterministic looseness in time and touch, so the parts do not sound
// quantised: up to +-6 ms and +-15 % of the level.
std::size_t humanised(std::size_t at, std::uint32_t id) {
  const float shift = procedural::hashSigned(id, 1, 0x6d75) * 0.006f;
  return at + samplesAt(0.006 + shift);
}
float touch(std::uint32_t id) { return 1.0f + 0.15f * procedural::hashSigned(id, 2, 0x6d75); }

// One bar of a chord's pad: for each note two slightly detuned sines and a quiet octave,
// swelling in over most of a second, held for the bar and released over a second and a
// half into the next. Rendered once per chord and laid down bar after bar.
std::vector<float> padBar(const Chord& chord) {
  const std::size_t attack = samplesAt(0.9);
  const std::size_t hold = kSamplesPerBar;
  const std::size_t release = samplesAt(1.6);
  std::vector<float> out(hold + release);
  // Undamped sines by recurrence, y[n] = 2 cos(w) y[n-1] - y[n-2], started at sin(0) and
  // sin(w): one multiply each a sample, twelve advancing side by side.
  constexpr std::size_t kOscillators = 12;
  double c[kOscillators], y1[kOscillators], y2[kOscillators];
  constexpr double kDetune[3] = {0.9988, 1.0012, 2.0};
  constexpr double kLevel[3] = {0.05, 0.05, 0.012};
  for (std::size_t k = 0; k < kOscillators; ++k) {
    const double w = kTwoPi * midiToHz(chord.pad[k / 3]) * kDetune[k % 3] / kMusicRate;
    c[k] = 2.0 * std::cos(w);
    y1[k] = 0.0;
    y2[k] = -kLevel[k % 3] * std::sin(w);  // "sample -1", so the first output is sin(0)
  }
  for (std::size_t n = 0; n < out.size(); ++n) {
    double sum = 0.0;
    for (std::size_t k = 0; k < kOscillators; ++k) {
      sum += y1[k];
      const double y = c[k] * y1[k] - y2[k];
      y2[k] = y1[k];
      y1[k] = y;
    }
    out[n] = float(sum);
  }
  for (std::size_t n = 0; n < attack; ++n) out[n] *= float(sCurve(double(n) / double(attack)));
  for (std::size_t n = 0; n < release; ++n) {
    out[hold + n] *= float(1.0 - sCurve(double(n) / double(release)));
  }
  return out;
}

// One bar of a chord's arpeggio: eight plucks walking the chord an octave up, a little
// louder on the beats, with their echoes.
std::vector<float> arpeggioBar(NoteBank& bank, const Chord& chord, std::uint32_t seed) {
  constexpr std::array<int, 8> kWalk{0, 1, 2, 3, 2, 1, 2, 3};
  std::vector<float> bar;
  for (int e = 0; e < 8; ++e) {
    const std::uint32_t id = seed * 8 + std::uint32_t(e);
    const std::vector<float>& v =
        bank.note(Voice::Pluck, chord.pad[std::size_t(kWalk[std::size_t(e)])] + 12);
    const std::size_t at = humanised(std::size_t(e) * kSamplesPerEighth, id);
    const float gain = (e % 2 == 0 ? 0.07f : 0.045f) * touch(id);
    bar.resize(std::max(bar.size(), at + v.size()), 0.0f);
    addScaled(bar.data() + at, v.data(), v.size(), gain);
  }
  return withEcho(bar, kEchoDelay);
}

}  // namespace

SoundData makeMenuMusic() {
  NoteBank bank;
  std::vector<std::vector<float>> pads, arpeggios;
  for (std::size_t c = 0; c < kChords.size(); ++c) {
    pads.push_back(padBar(kChords[c]));
    arpeggios.push_back(arpeggioBar(bank, kChords[c], std::uint32_t(c)));
  }
  std::vector<float> loop(kLoopSamples, 0.0f);
  std::uint32_t id = 1000;
  for (int bar = 0; bar < kBars; ++bar) {
    const int cycle = bar / 4;
    const std::size_t chordIndex = std::size_t(bar % 4);
    const Chord& chord = kChords[chordIndex];
    const std::size_t barStart = std::size_t(bar) * kSamplesPerBar;
    mixNote(loop, barStart, pads[chordIndex], 1.0f);
    mixNote(loop, barStart, arpeggios[chordIndex], 1.0f);
    mixNote(loop, humanised(barStart, ++id), bank.note(Voice::Bass, chord.bass), 0.32f);
    if (cycle == 3) {
      // The fullest phrase gets a second bass note, a fifth up, on beat three.
      mixNote(loop, humanised(barStart + 2 * kSamplesPerBeat, ++id),
              bank.note(Voice::Bass, chord.bass + 7), 0.2f);
    }
  }
  // The melody enters after the first four bars and thins out in the last four.
  const std::vector<MelodyNote>* phrases[] = {&kPhraseA, &kPhraseA2, &kPhraseB, &kPhraseCoda};
  for (int cycle = 1; cycle < 5; ++cycle) {
    const std::size_t phraseStart = std::size_t(cycle) * 4 * kSamplesPerBar;
    for (const MelodyNote& m : *phrases[cycle - 1]) {
      const std::size_t at = phraseStart + std::size_t(m.bar) * kSamplesPerBar +
                             std::size_t(m.eighth) * kSamplesPerEighth;
      const float gain = (m.eighth % 2 == 0 ? 0.2f : 0.15f) * touch(++id);
      mixNote(loop, humanised(at, id), bank.note(Voice::Marimba, m.midi), gain);
    }
  }
  return loopToPcmDoubled(loop, 0.8f);
}

}  // namespace content
