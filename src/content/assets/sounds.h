#pragma once
// The game's sound effects, synthesised: wood, lacquer and a little chime.

#include <cstdint>
#include <vector>

namespace content {

// Mono 16-bit PCM. Every clip peaks at or below 0.9 of full scale and begins and ends at
// silence with a smooth ramp, so it can be started and cut without a click.
struct SoundData {
  std::vector<std::int16_t> samples;
  int sampleRate = 44100;

  [[nodiscard]] double seconds() const { return double(samples.size()) / double(sampleRate); }
};

enum class SoundKind {
  CoinHit1,     // a bright wooden click, about 45 ms
  CoinHit2,     // the same, a little higher and shorter
  RailHit,      // a duller thud with a short low resonance, about 180 ms
  PocketDrop1,  // a soft rattle falling into the net, about 260 ms
  PocketDrop2,  // another, about 210 ms
  StrikerHit1,  // a sharp flick, louder than a coin hit, about 70 ms
  StrikerHit2,  // another, a touch lower
  ButtonClick,  // a soft tick, about 25 ms
  WinChime,     // three rising bell notes, about 1.4 s
  TrayLand,     // a coin settling into its owner's tray: two soft, rising taps, about 110 ms
};
inline constexpr int kSoundKindCount = 10;

// The clip for kind; the same samples every call.
[[nodiscard]] SoundData makeSound(SoundKind kind);

}  // namespace content
