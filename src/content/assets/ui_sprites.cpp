#include "content/assets/ui_sprites.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "content/assets/procedural.h"

namespace content {

using namespace procedural;

namespace {

constexpr float kPi = 3.14159265f;

const Rgba kWhite = hex(0xffffff);

// Rotates (x, y) by -angle: the frame in which a shape drawn along +x points at angle.
void rotate(float& x, float& y, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float rx = c * x + s * y;
  const float ry = -s * x + c * y;
  x = rx;
  y = ry;
}

float sdGear(float x, float y) {
  constexpr int kTeeth = 8;
  const float sector = 2.0f * kPi / float(kTeeth);
  const float a = std::atan2(y, x);
  float px = x, py = y;
  rotate(px, py, std::round(a / sector) * sector);
  const float tooth = sdRoundBox(px, py, 0.66f, 0.0f, 0.16f, 0.13f, 0.04f);
  const float body = sdCircle(x, y, 0.0f, 0.0f, 0.58f);
  return std::max(std::min(body, tooth), -sdCircle(x, y, 0.0f, 0.0f, 0.24f));
}

float sdSpeaker(float x, float y) {
  const float box = sdRoundBox(x, y, -0.5f, 0.0f, 0.14f, 0.2f, 0.04f);
  const float cone = sdTriangle(x, y, -0.46f, 0.0f, -0.05f, -0.5f, -0.05f, 0.5f) - 0.03f;
  return std::min(box, std::max(cone, -0.48f - x));
}

// An arc of radius r centred at the origin, opening towards +x.
float sdWave(float x, float y, float r) { return sdArc(y, x, r, 0.8f, 0.075f); }

float sdIcon(IconKind kind, float x, float y) {
  switch (kind) {
    case IconKind::Settings:
      return sdGear(x, y);
    case IconKind::Pause:
      return std::min(sdRoundBox(x, y, -0.26f, 0.0f, 0.15f, 0.58f, 0.07f),
                      sdRoundBox(x, y, 0.26f, 0.0f, 0.15f, 0.58f, 0.07f));
    case IconKind::Play:
      return sdTriangle(x, y, -0.42f, -0.6f, -0.42f, 0.6f, 0.62f, 0.0f) - 0.06f;
    case IconKind::Back:
      return std::min({sdSegment(x, y, 0.62f, 0.0f, -0.5f, 0.0f, 0.1f),
                       sdSegment(x, y, -0.55f, 0.0f, -0.08f, -0.47f, 0.1f),
                       sdSegment(x, y, -0.55f, 0.0f, -0.08f, 0.47f, 0.1f)});
    case IconKind::Restart: {
      // A ring with its upper-right quarter cut away and an arrowhead at the top end,
      // pointing into the gap.
      const float arc = std::max(sdRing(x, y, 0.0f, 0.0f, 0.5f, 0.1f), std::min(x, -y));
      const float head = sdTriangle(x, y, 0.0f, -0.8f, 0.0f, -0.2f, 0.34f, -0.5f) - 0.02f;
      return std::min(arc, head);
    }
    case IconKind::SoundOn:
      return std::min(
          {sdSpeaker(x - 0.1f, y), sdWave(x - 0.02f, y, 0.32f), sdWave(x - 0.02f, y, 0.6f)});
    case IconKind::SoundOff:
      return std::min({sdSpeaker(x - 0.1f, y), sdSegment(x, y, 0.2f, -0.25f, 0.7f, 0.25f, 0.08f),
                       sdSegment(x, y, 0.2f, 0.25f, 0.7f, -0.25f, 0.08f)});
    case IconKind::Star:
      return sdStar5(x, y + 0.05f, 0.82f, 0.5f) - 0.04f;
    case IconKind::Lock: {
      const float body = sdRoundBox(x, y, 0.0f, 0.22f, 0.5f, 0.4f, 0.1f);
      // The shackle: a half ring on two short legs.
      const float shackle = std::min({sdArc(x, -(y + 0.2f), 0.3f, 0.5f * kPi, 0.085f),
                                      sdSegment(x, y, -0.3f, -0.2f, -0.3f, 0.0f, 0.085f),
                                      sdSegment(x, y, 0.3f, -0.2f, 0.3f, 0.0f, 0.085f)});
      const float keyhole = std::min(sdCircle(x, y, 0.0f, 0.14f, 0.1f),
                                     sdRoundBox(x, y, 0.0f, 0.3f, 0.045f, 0.14f, 0.03f));
      return std::min(std::max(body, -keyhole), shackle);
    }
  }
  return 1.0f;
}

}  // namespace

engine::Texture makeHudCoinIcon(int index, int size) {
  assert(index >= 0 && index < kHudCoinIconCount && "no such HUD coin icon");
  assert(size >= 16 && size <= 512 && "icon size out of range");
  struct Look {
    Rgba face, rim, ring, outline;
  };
  static const Look kLooks[3] = {
      {hex(0xf6edd6), hex(0xd9c7a0), hex(0xa8926a), hex(0x3a2c1e, 0.85f)},
      {hex(0x3a302a), hex(0x1a1512), hex(0x7a6a5e), hex(0x000000, 0.85f)},
      {hex(0xd8283c), hex(0x9a1220), hex(0xf28a96), hex(0x3a0508, 0.85f)},
  };
  engine::Texture texture(size, size);
  Painter p = unitPainter(texture);
  // The outline sits in the outermost tenth; the coin fills the rest.
  constexpr float kCoin = 0.84f;
  if (index == 3) {
    p.clear(withAlpha(kWhite, 0.0f));
    p.fill(-1.0f, -1.0f, 1.0f, 1.0f, hex(0x000000, 0.25f),
           [](float x, float y) { return sdCircle(x, y, 0.0f, 0.0f, kCoin); });
    p.fill(-1.0f, -1.0f, 1.0f, 1.0f, withAlpha(kWhite, 0.45f),
           [](float x, float y) { return sdRing(x, y, 0.0f, 0.0f, kCoin - 0.04f, 0.04f); });
    return texture;
  }
  const Look& look = kLooks[index];
  p.clear(withAlpha(look.outline, 0.0f));
  p.fill(-1.0f, -1.0f, 1.0f, 1.0f, look.outline,
         [](float x, float y) { return sdCircle(x, y, 0.0f, 0.0f, kCoin + 0.1f); });
  p.fillShaded(
      -1.0f, -1.0f, 1.0f, 1.0f, [](float x, float y) { return sdCircle(x, y, 0.0f, 0.0f, kCoin); },
      [&](float x, float y) {
        // Lit from the upper left, so the icon reads as a round piece and not a dot.
        return mix(look.face, look.rim, smoothstep(-0.8f, 1.0f, 0.5f * x + 0.7f * y));
      });
  p.fill(-1.0f, -1.0f, 1.0f, 1.0f, look.ring,
         [](float x, float y) { return sdRing(x, y, 0.0f, 0.0f, kCoin * 0.6f, 0.05f); });
  if (index == 2) {
    // The queen's gold star, as on her face: she is told apart by more than her colour.
    p.fill(-1.0f, -1.0f, 1.0f, 1.0f, hex(0xf4c450),
           [](float x, float y) { return sdStar5(x, y, 0.3f, 0.45f); });
  }
  return texture;
}

engine::Texture makeShadowTexture(int size) {
  assert(size >= 8 && size <= 512 && "shadow size out of range");
  engine::Texture texture(size, size);
  Painter p = unitPainter(texture);
  // A Gaussian-like bump shifted and rescaled so it is exactly zero at the rim.
  constexpr float kPeak = 0.6f;
  constexpr float kFalloff = 3.0f;
  const float floorValue = std::exp(-kFalloff);
  p.shadeAll([&](float x, float y) {
    const float r2 = std::min(x * x + y * y, 1.0f);
    const float a = (std::exp(-kFalloff * r2) - floorValue) / (1.0f - floorValue);
    return Rgba{0.0f, 0.0f, 0.0f, kPeak * a};
  });
  return texture;
}

engine::Texture makeIcon(IconKind kind, int size) {
  assert(size >= 16 && size <= 512 && "icon size out of range");
  engine::Texture texture(size, size);
  Painter p = unitPainter(texture);
  p.clear(withAlpha(kWhite, 0.0f));
  // The glyphs are drawn in -0.8 .. 0.8; scaling the plane keeps a margin round them.
  constexpr float kScale = 1.15f;
  p.fill(-1.0f, -1.0f, 1.0f, 1.0f, kWhite,
         [=](float x, float y) { return sdIcon(kind, x * kScale, y * kScale) / kScale; });
  return texture;
}

engine::Texture makePanelTexture(int size, int cornerRadius) {
  assert(size >= 8 && cornerRadius >= 0 && 2 * cornerRadius <= size && "bad panel shape");
  engine::Texture texture(size, size);
  Painter p(texture, 0.0f, 0.0f, 1.0f);
  p.clear(withAlpha(kWhite, 0.0f));
  const float half = 0.5f * float(size);
  p.fill(0.0f, 0.0f, float(size), float(size), kWhite, [=](float x, float y) {
    return sdRoundBox(x, y, half, half, half, half, float(cornerRadius));
  });
  return texture;
}

}  // namespace content
