#pragma once
// The menu music, synthesised.

#include "content/assets/sounds.h"

namespace content {

// A calm piece for the menus: soft pad chords, a round bass, a gentle plucked arpeggio and
// a pentatonic marimba-like melody, 20 bars at 72 beats a minute (66.7 s) at 44100 Hz.
// The whole clip is one loop: it is rendered on a circle, so the notes still ringing at
// the end carry on at the start, and playing it over and over has no seam. (Started
// cold, its first samples are the quiet tail of the last chord: fade it in.)
// Peak 0.8 of full scale. The same samples every call.
[[nodiscard]] SoundData makeMenuMusic();

}  // namespace content
