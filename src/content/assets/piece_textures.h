#pragma once
// The faces of the pieces and the looks of the cue.
//
// A face texture is square and the piece's top is the disc inscribed in it: the centre
// pixel is the centre of the piece, the middle of each edge is its rim. Outside the disc
// the rim colour carries on, opaque, so filtering at the rim never pulls in a colour
// that is not on the piece.

#include <array>
#include <cstddef>  // engine/core/image.h needs size_t but does not include it
#include <string_view>

#include "engine/core/image.h"

namespace content {

enum class CoinKind { White, Black, Queen };

inline constexpr int kPieceTextureSize = 128;
// The two engraved rings on every coin, as fractions of the coin's radius.
inline constexpr std::array<float, 2> kCoinRingRadii{0.48f, 0.72f};
// The outer radius (unit plane) of the gold star outline that marks the queen's face.
inline constexpr float kQueenStarRadius = 0.36f;

// White: ivory; Black: ebony; Queen: crimson; each with the two engraved rings.
[[nodiscard]] engine::Texture makeCoinTexture(CoinKind kind);

inline constexpr int kStrikerSkinCount = 10;
// Skin 0 .. kStrikerSkinCount - 1, each distinct at a glance: solid colours, rings, a
// star, a two-tone split, a wood grain, a bullseye, quarters, a sunburst.
[[nodiscard]] engine::Texture makeStrikerSkin(int index);
// A short display name for the skin, for the shop and settings screens.
[[nodiscard]] std::string_view strikerSkinName(int index);

inline constexpr int kCueDesignCount = 6;
inline constexpr int kCueTextureLength = 512;
inline constexpr int kCueTextureAround = 32;
// A cue's surface unrolled: u runs along the stick from the butt (0) to the tip (1), v
// once around it (the columns at v = 0 and v = 1 meet without a seam). The last few
// percent are the white ferrule and the leather tip, the same on every design. Designs:
// plain wood, two-tone, stripes, metallic, dark with gold bands, bright.
[[nodiscard]] engine::Texture makeCueTexture(int index);
[[nodiscard]] std::string_view cueDesignName(int index);

}  // namespace content
