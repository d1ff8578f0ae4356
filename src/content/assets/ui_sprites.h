#pragma once
// Small images for the HUD and the menus, and the soft shadow under every piece. Each is
// square with a transparent background; the colour under transparent pixels is that of
// the nearest edge, so filtering never leaves a dark fringe.

#include <cstddef>  // engine/core/image.h needs size_t but does not include it

#include "engine/core/image.h"

namespace content {

inline constexpr int kHudCoinIconCount = 4;
// The HUD's pocketed-coin slots: 0 a white coin, 1 a black coin, 2 the queen, 3 an empty
// slot (a faint translucent ring). A thin dark outline keeps the white coin readable on
// light panels. size in 16 .. 512.
[[nodiscard]] engine::Texture makeHudCoinIcon(int index, int size = 64);

// A contact shadow: black, its alpha about 0.6 at the centre falling smoothly to exactly 0
// at the edge of the inscribed circle (and outside it). Draw it on the board under a piece
// about 1.3 times the piece's diameter across.
[[nodiscard]] engine::Texture makeShadowTexture(int size = 64);

enum class IconKind { Settings, Pause, Play, Back, Restart, SoundOn, SoundOff, Star, Lock };

// A white glyph on transparent, filling about four fifths of the square, to be tinted
// by the renderer. Lock marks a locked level. size in 16 .. 512.
[[nodiscard]] engine::Texture makeIcon(IconKind kind, int size = 96);

// A white rounded square for panels and buttons drawn as nine slices: the corners are
// cornerRadius pixels and everything else is flat, so any slice border of at least
// cornerRadius stretches cleanly.
[[nodiscard]] engine::Texture makePanelTexture(int size = 64, int cornerRadius = 16);

}  // namespace content
