#include "content/assets/piece_textures.h"

#include <cassert>
#include <cmath>

#include "content/assets/piece_faces.h"
#include "content/assets/procedural.h"

namespace content {

using namespace procedural;

namespace faces {

void engraveRing(engine::Texture& texture, float radius, const Rgba& groove,
                 const Rgba& highlight) {
  Painter painter = unitPainter(texture);
  const float e = radius + 0.12f;
  // The cut itself, then the light caught by its far wall just outside it.
  painter.fill(-e, -e, e, e, highlight,
               [=](float x, float y) { return sdRing(x, y, 0.0f, 0.0f, radius + 0.036f, 0.014f); });
  painter.fill(-e, -e, e, e, groove,
               [=](float x, float y) { return sdRing(x, y, 0.0f, 0.0f, radius, 0.02f); });
}

}  // namespace faces

engine::Texture makeCoinTexture(CoinKind kind) {
  struct Look {
    Rgba centre, rim, groove, highlight;
    std::uint32_t seed;
    float grain;  // streaks across the face: ebony has them, ivory and lacquer barely
    float mottle;
  };
  static const Look kLooks[] = {
      {hex(0xf4ead2), hex(0xe2d2ae), hex(0x8c7a5c, 0.85f), hex(0xfff8e8, 0.7f), 11, 0.015f, 0.03f},
      {hex(0x2e2520), hex(0x1b1512), hex(0x050302, 0.9f), hex(0x6a5a50, 0.75f), 12, 0.08f, 0.03f},
      {hex(0xcc2236), hex(0xa0141f), hex(0x4a0509, 0.85f), hex(0xf07080, 0.6f), 13, 0.01f, 0.04f},
  };
  const Look& look = kLooks[static_cast<int>(kind)];
  const NoiseLine grain(256, 24, 2, look.seed);
  const NoiseGrid mottle(32, 32, 4, 4, 2, look.seed + 100);
  engine::Texture texture = faces::shadeFace([&](float x, float y, float r) {
    Rgba c = mix(look.centre, look.rim, r * r);
    const float u = 0.5f + 0.5f * x, v = 0.5f + 0.5f * y;
    return scale(c, 1.0f + look.grain * grain.at(v + 0.03f * mottle.at(u, v)) +
                        look.mottle * mottle.at(u, v));
  });
  for (const float ring : kCoinRingRadii)
    faces::engraveRing(texture, ring, look.groove, look.highlight);
  if (kind == CoinKind::Queen) {
    // The queen is told by a mark as well as by her colour: a gold star outline inside the
    // inner ring, bright against the crimson even to an eye that cannot tell red, with a
    // dark edge so it reads on the lighter lacquer too.
    Painter painter = unitPainter(texture);
    const float e = kQueenStarRadius + 0.08f;
    painter.fill(-e, -e, e, e, hex(0x3a0206, 0.9f), [](float x, float y) {
      return std::fabs(sdStar5(x, y, kQueenStarRadius, 0.45f)) - 0.042f;
    });
    painter.fill(-e, -e, e, e, hex(0xf4c450), [](float x, float y) {
      return std::fabs(sdStar5(x, y, kQueenStarRadius, 0.45f)) - 0.026f;
    });
  }
  return texture;
}

}  // namespace content
