#include <cassert>
#include <cmath>

#include "content/assets/piece_textures.h"
#include "content/assets/procedural.h"

namespace content {

using namespace procedural;

namespace {

constexpr float kPixelU = 1.0f / float(kCueTextureLength);

// Where the fittings start along the stick; the same on every design.
constexpr float kButtCapEnd = 0.025f;
constexpr float kFerruleStart = 0.94f;
constexpr float kTipStart = 0.975f;

// Coverage of the span u0 .. u1 along the stick, anti-aliased over a pixel.
float span(float u, float u0, float u1) {
  return clamp01(std::min(u - u0, u1 - u) / kPixelU + 0.5f);
}

// Grain that runs along the stick; the table wraps around it, so v = 0 meets v = 1.
class Grain {
 public:
  Grain(std::uint32_t seed, const Rgba& light, const Rgba& dark)
      : warp_(64, 16, 4, 2, 2, seed),
        streaks_(256, 10, 3, seed + 1),
        fibres_(512, 60, 1, seed + 2),
        light_(light),
        dark_(dark) {}
  [[nodiscard]] Rgba at(float u, float v) const {
    const float t = 1.0f + v + 0.08f * warp_.at(u, v);
    const float tone = 0.45f + 0.3f * streaks_.at(t) + 0.12f * fibres_.at(t);
    return mix(light_, dark_, clamp01(tone));
  }

 private:
  NoiseGrid warp_;
  NoiseLine streaks_;
  NoiseLine fibres_;
  Rgba light_;
  Rgba dark_;
};

// The body of each design: the stick between the butt cap and the ferrule.
Rgba plainAsh(const Grain& ash, float u, float v) {
  // The butt end of the wood a shade darker, as handled wood goes.
  return scale(ash.at(u, v), 0.88f + 0.12f * smoothstep(0.0f, 0.5f, u));
}

Rgba twoTone(const Grain& walnut, const Grain& maple, float u, float v) {
  constexpr float kJoint = 0.45f;
  Rgba c = mix(walnut.at(u, v), maple.at(u, v), span(u, kJoint, 2.0f));
  return mix(c, hex(0xd8dde2), span(u, kJoint - 0.006f, kJoint + 0.006f));
}

Rgba candyStripes(const Grain& maple, float u, float v) {
  const Rgba red = hex(0xd8232a);
  const Rgba white = hex(0xf8f2e6);
  if (u < 0.5f) {
    // Two stripes wound around the butt; the stripe coordinate advances by a whole number
    // per turn so the seam at v = 0 / 1 lines up.
    const float k = u * 60.0f + v * 2.0f;
    const float f = k - std::floor(k);
    // Each stripe's edges move by 60 per unit u, so one pixel along u is 60 / length.
    const float soft = 60.0f * kPixelU;
    const float cover = clamp01((std::min(f, 1.0f - f) - 0.25f) / soft + 0.5f);
    return mix(white, red, cover);
  }
  Rgba c = maple.at(u, v);
  for (const float ring : {0.52f, 0.55f}) c = mix(c, red, span(u, ring - 0.004f, ring + 0.004f));
  return c;
}

Rgba steel(const NoiseGrid& brushed, float u, float v) {
  Rgba c = scale(hex(0xb9bec6), 1.0f + 0.1f * brushed.at(u, v));
  if (u < 0.3f) {
    // Knurled grip: a fine diamond cross-hatch, darker in its grooves.
    const float a = u * 180.0f + v * 8.0f;
    const float b = u * 180.0f - v * 8.0f;
    const float ga = std::fabs(a - std::round(a));
    const float gb = std::fabs(b - std::round(b));
    const float groove = 1.0f - smoothstep(0.0f, 0.2f, std::min(ga, gb));
    c = scale(c, 1.0f - 0.35f * groove);
  }
  for (const float band : {0.3f, 0.62f}) {
    c = mix(c, hex(0x4a4e56), span(u, band - 0.008f, band + 0.008f));
  }
  return c;
}

Rgba midnightGold(float u) {
  const Rgba black = hex(0x121216);
  const Rgba gold = hex(0xe0b040);
  Rgba c = mix(black, hex(0x22222a), smoothstep(0.0f, 0.9f, u));
  // Wide bands with thin companions either side, and two lone rings up the shaft.
  for (const float band : {0.12f, 0.3f, 0.48f}) {
    c = mix(c, gold, span(u, band - 0.01f, band + 0.01f));
    c = mix(c, gold, span(u, band - 0.022f, band - 0.017f));
    c = mix(c, gold, span(u, band + 0.017f, band + 0.022f));
  }
  for (const float ring : {0.7f, 0.86f}) c = mix(c, gold, span(u, ring - 0.003f, ring + 0.003f));
  return c;
}

Rgba bright(float u) {
  const Rgba pink = hex(0xff3d9a);
  const Rgba orange = hex(0xff9a1a);
  const Rgba lime = hex(0xc6f03a);
  Rgba c = u < 0.5f ? mix(pink, orange, u / 0.5f) : mix(orange, lime, (u - 0.5f) / 0.5f);
  for (const float ring : {0.2f, 0.4f, 0.6f, 0.8f}) {
    c = mix(c, hex(0xffffff), span(u, ring - 0.004f, ring + 0.004f));
  }
  return c;
}

// The whole texture: body(u, v) between the butt cap and the ferrule, and the fittings,
// the same on every design.
template <class Body>
engine::Texture paintCue(Body body) {
  engine::Texture texture(kCueTextureLength, kCueTextureAround);
  constexpr Rgba kCap = hex(0x141414);
  constexpr Rgba kFerrule = hex(0xf3efe4);
  constexpr Rgba kTip = hex(0x4f7296);
  std::uint8_t* p = texture.mutablePixels().data();
  for (int j = 0; j < kCueTextureAround; ++j) {
    const float v = (float(j) + 0.5f) / float(kCueTextureAround);
    for (int i = 0; i < kCueTextureLength; ++i, p += 4) {
      const float u = (float(i) + 0.5f) * kPixelU;
      Rgba c = mix(kCap, body(u, v), span(u, kButtCapEnd, 2.0f));
      c = mix(c, kFerrule, span(u, kFerruleStart, kTipStart));
      c = mix(c, kTip, span(u, kTipStart, 2.0f));
      const float d = ditherAt(i, j);
      p[0] = toByte(c.r, d);
      p[1] = toByte(c.g, d);
      p[2] = toByte(c.b, d);
      p[3] = 255;
    }
  }
  return texture;
}

}  // namespace

engine::Texture makeCueTexture(int index) {
  assert(index >= 0 && index < kCueDesignCount && "no such cue design");
  // Only the woods a design shows are grown.
  const auto ash = [] { return Grain(0xc0e0001U, hex(0xe8c892), hex(0xc09258)); };
  const auto maple = [] { return Grain(0xc0e0002U, hex(0xf1dcb0), hex(0xd5b07a)); };
  const auto walnut = [] { return Grain(0xc0e0003U, hex(0x6a3e22), hex(0x341b0d)); };
  switch (index) {
    case 0:
      return paintCue([wood = ash()](float u, float v) { return plainAsh(wood, u, v); });
    case 1:
      return paintCue([dark = walnut(), light = maple()](float u, float v) {
        return twoTone(dark, light, u, v);
      });
    case 2:
      return paintCue([wood = maple()](float u, float v) { return candyStripes(wood, u, v); });
    case 3:
      return paintCue([brushed = NoiseGrid(256, 32, 4, 16, 2, 0xc0e0004U)](float u, float v) {
        return steel(brushed, u, v);
      });
    case 4:
      return paintCue([](float u, float) { return midnightGold(u); });
    default:
      return paintCue([](float u, float) { return bright(u); });
  }
}

std::string_view cueDesignName(int index) {
  static constexpr std::string_view kNames[kCueDesignCount] = {
      "Plain Ash", "Two-Tone", "Candy Stripes", "Steel", "Midnight Gold", "Neon"};
  assert(index >= 0 && index < kCueDesignCount && "no such cue design");
  return kNames[index];
}

}  // namespace content
