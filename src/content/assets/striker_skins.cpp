#include <cassert>
#include <cmath>

#include "content/assets/piece_faces.h"
#include "content/assets/piece_textures.h"
#include "content/assets/procedural.h"

namespace content {

using namespace procedural;

namespace {

constexpr float kPi = 3.14159265f;

// A soft sheen: slightly lighter towards the middle, as polished lacquer looks under a
// light from above.
Rgba lacquered(const Rgba& c, float r) { return scale(c, 1.08f - 0.14f * r * r); }

// Anti-aliased band edges for patterns shaded per pixel: the coverage of "inside" for a
// signed distance in unit-plane units.
float inside(float distance) {
  constexpr float kPixel = 2.0f / float(kPieceTextureSize);
  return clamp01(0.5f - distance / kPixel);
}

// Alternating bands of a and b along k (in bands; a where floor(k) is even), each
// unitsPerBand wide on the unit plane, blended across one pixel either side of each edge.
Rgba bands(float k, float unitsPerBand, const Rgba& a, const Rgba& b) {
  constexpr float kPixel = 2.0f / float(kPieceTextureSize);
  const float whole = std::floor(k);
  const float f = k - whole;
  const bool second = (static_cast<int>(whole) & 1) != 0;
  const float edge = std::min(f, 1.0f - f) * unitsPerBand;
  const float blend = 0.5f - std::min(0.5f, 0.5f * edge / kPixel);
  return second ? mix(b, a, blend) : mix(a, b, blend);
}

void paintRing(engine::Texture& t, float r, float halfWidth, const Rgba& colour) {
  Painter p = unitPainter(t);
  const float e = r + halfWidth + 0.05f;
  p.fill(-e, -e, e, e, colour, [=](float x, float y) { return sdRing(x, y, 0, 0, r, halfWidth); });
}

engine::Texture ivory() {
  engine::Texture t = faces::shadeFace(
      [](float, float, float r) { return lacquered(mix(hex(0xf7f0dc), hex(0xe6d9b8), r), r); });
  paintRing(t, 0.84f, 0.025f, hex(0x9c7b46));
  paintRing(t, 0.76f, 0.012f, hex(0x9c7b46));
  paintRing(t, 0.2f, 0.05f, hex(0xb08d52));
  return t;
}

engine::Texture solid(std::uint32_t rgb) {
  const Rgba base = hex(rgb);
  return faces::shadeFace([=](float, float, float r) { return lacquered(base, r); });
}

engine::Texture oceanRings() {
  const Rgba deep = hex(0x1d4f9c);
  const Rgba foam = hex(0xe8f2ff);
  return faces::shadeFace([=](float, float, float r) {
    // Five blue bands with four white rings between them.
    const float band = r * 4.5f;
    const float nearest = std::round(band);
    const float d = (std::fabs(band - nearest) - 0.16f) / 4.5f;
    const float ring = (nearest >= 1.0f && nearest <= 4.0f) ? inside(d) : 0.0f;
    return lacquered(mix(deep, foam, ring), r);
  });
}

engine::Texture goldStar() {
  engine::Texture t = faces::shadeFace(
      [](float, float, float r) { return lacquered(mix(hex(0x1b2a55), hex(0x101a38), r), r); });
  Painter p = unitPainter(t);
  p.fill(-0.8f, -0.8f, 0.8f, 0.8f, hex(0x8a6414),
         [](float x, float y) { return sdStar5(x, y, 0.66f, 0.5f) - 0.03f; });
  p.fill(-0.8f, -0.8f, 0.8f, 0.8f, hex(0xf2c230),
         [](float x, float y) { return sdStar5(x, y, 0.66f, 0.5f); });
  paintRing(t, 0.86f, 0.025f, hex(0xf2c230));
  return t;
}

engine::Texture split() {
  const Rgba left = hex(0x12a39a);
  const Rgba right = hex(0xf07a1a);
  const Rgba divider = hex(0xfaf4ea);
  return faces::shadeFace([=](float x, float, float r) {
    Rgba c = mix(left, right, inside(-x));
    c = mix(c, divider, inside(std::fabs(x) - 0.035f));
    return lacquered(c, r);
  });
}

engine::Texture walnut() {
  const NoiseLine streaks(512, 18, 3, 0x7a11u);
  const NoiseLine fibres(1024, 160, 1, 0x7a12u);
  const NoiseGrid warp(32, 32, 2, 2, 2, 0x7a13u);
  const Rgba light = hex(0xa5703f);
  const Rgba dark = hex(0x4e2e17);
  engine::Texture t = faces::shadeFace([&](float x, float y, float r) {
    const float u = 0.5f + 0.5f * x, v = 0.5f + 0.5f * y;
    const float s = 1.0f + v + 0.06f * warp.at(u, v);
    const float tone = 0.45f + 0.35f * streaks.at(s) + 0.12f * fibres.at(s);
    return lacquered(mix(light, dark, clamp01(tone)), r);
  });
  paintRing(t, 0.9f, 0.02f, hex(0xe2c28a, 0.8f));
  return t;
}

engine::Texture jade() {
  engine::Texture t = faces::shadeFace(
      [](float, float, float r) { return lacquered(mix(hex(0x2fa36b), hex(0x177a4a), r), r); });
  paintRing(t, 0.62f, 0.05f, hex(0xe9c24a));
  return t;
}

engine::Texture target() {
  const Rgba red = hex(0xd42a2a);
  const Rgba white = hex(0xf6f1e6);
  // Five bands a fifth of the radius wide, red in the middle and at the rim; the rim
  // itself is kept off the last band edge so the colour carried past it stays red.
  return faces::shadeFace([=](float, float, float r) {
    return lacquered(bands(std::min(r, 0.96f) / 0.2f, 0.2f, red, white), r);
  });
}

engine::Texture quarters() {
  const Rgba black = hex(0x1c1c1f);
  const Rgba yellow = hex(0xf5c518);
  return faces::shadeFace([=](float x, float y, float r) {
    // Sign of x * y picks the quarter; blend across both axes within a pixel.
    const float sx = inside(-x) * 2.0f - 1.0f;
    const float sy = inside(-y) * 2.0f - 1.0f;
    return lacquered(mix(black, yellow, 0.5f + 0.5f * sx * sy), r);
  });
}

engine::Texture sunburst() {
  const Rgba amber = hex(0xe8891c);
  const Rgba cream = hex(0xfbe7b5);
  return faces::shadeFace([=](float x, float y, float r) {
    constexpr float kRays = 24.0f;  // twelve of each colour
    const float k = (std::atan2(y, x) / (2.0f * kPi) + 1.0f) * kRays;
    Rgba c = bands(k, 2.0f * kPi / kRays * r, amber, cream);
    // A plain amber hub hides where the rays meet.
    c = mix(c, amber, inside(r - 0.22f));
    return lacquered(c, r);
  });
}

}  // namespace

engine::Texture makeStrikerSkin(int index) {
  assert(index >= 0 && index < kStrikerSkinCount && "no such striker skin");
  switch (index) {
    case 0:
      return ivory();
    case 1:
      return solid(0xc8202e);
    case 2:
      return oceanRings();
    case 3:
      return goldStar();
    case 4:
      return split();
    case 5:
      return walnut();
    case 6:
      return jade();
    case 7:
      return target();
    case 8:
      return quarters();
    default:
      return sunburst();
  }
}

std::string_view strikerSkinName(int index) {
  static constexpr std::string_view kNames[kStrikerSkinCount] = {
      "Ivory",  "Ruby", "Ocean Rings", "Gold Star", "Split",
      "Walnut", "Jade", "Target",      "Quarters",  "Sunburst"};
  assert(index >= 0 && index < kStrikerSkinCount && "no such striker skin");
  return kNames[index];
}

}  // namespace content
