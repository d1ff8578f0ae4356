#include "content/assets/avatars.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "content/assets/procedural.h"

namespace content {

using namespace procedural;

namespace {

enum class Hair { LongWithFringe, ShortCurly, Cap };

struct Face {
  Rgba background;
  Rgba backgroundEdge;
  Rgba skin;
  Rgba skinShade;
  Rgba hair;
  Rgba top;
  Rgba topTrim;
  Rgba cheeks;
  Hair style;
  bool glasses;
  bool beard;
  bool earrings;
};

// In the order of the avatar names: "Adam" a bearded man in glasses, "Kali" a woman with
// long hair and earrings, and "Player", anyone at all, in a cap.
const Face kFaces[kAvatarCount] = {
    {hex(0xf2b33d), hex(0xc9821e), hex(0xd9a06e), hex(0xb57c50), hex(0x2b1d16), hex(0x2f6fc0),
     hex(0xe8eef8), hex(0xe06a5a, 0.3f), Hair::ShortCurly, true, true, false},
    {hex(0x39b3a6), hex(0x1f7f7a), hex(0xb97a52), hex(0x9a6040), hex(0x1e1410), hex(0xf08a24),
     hex(0xffd08a), hex(0xe0607a, 0.35f), Hair::LongWithFringe, false, false, true},
    {hex(0x9a7ad8), hex(0x6a4fae), hex(0xf2cfb2), hex(0xd9a98a), hex(0x5a3a26), hex(0x3aa860),
     hex(0xdff5e4), hex(0xf07c8a, 0.3f), Hair::Cap, false, false, false},
};

constexpr float kBackdropRadius = 0.97f;
constexpr float kHeadX = 0.0f, kHeadY = -0.04f, kHeadRx = 0.4f, kHeadRy = 0.47f;

float sdHead(float x, float y) { return sdEllipse(x, y, kHeadX, kHeadY, kHeadRx, kHeadRy); }

void paintHairBehind(Painter& p, const Face& f) {
  if (f.style == Hair::LongWithFringe) {
    // Falls behind the head to the shoulders.
    p.fill(-0.7f, -0.7f, 0.7f, 0.7f, f.hair, [](float x, float y) {
      return std::min(sdEllipse(x, y, 0.0f, -0.02f, 0.52f, 0.6f),
                      sdRoundBox(x, y, 0.0f, 0.28f, 0.5f, 0.32f, 0.16f));
    });
  }
}

void paintBody(Painter& p, const Face& f) {
  p.fill(-0.3f, 0.25f, 0.3f, 0.8f, f.skinShade,
         [](float x, float y) { return sdRoundBox(x, y, 0.0f, 0.48f, 0.12f, 0.22f, 0.06f); });
  // The top, with a round neckline scooped out of it and a trim along the scoop.
  const auto top = [](float x, float y) {
    return std::max(sdEllipse(x, y, 0.0f, 1.1f, 0.8f, 0.52f),
                    -sdEllipse(x, y, 0.0f, 0.58f, 0.17f, 0.13f));
  };
  p.fill(-1.0f, 0.3f, 1.0f, 1.0f, f.top, top);
  p.fill(-1.0f, 0.3f, 1.0f, 1.0f, f.topTrim, [=](float x, float y) {
    return std::max(top(x, y), sdEllipse(x, y, 0.0f, 0.58f, 0.21f, 0.17f));
  });
}

void paintHead(Painter& p, const Face& f) {
  for (const float side : {-1.0f, 1.0f}) {
    p.fill(-0.6f, -0.2f, 0.6f, 0.2f, f.skin,
           [=](float x, float y) { return sdCircle(x, y, side * 0.4f, 0.02f, 0.085f); });
  }
  // The face, a shade darker towards the jaw.
  p.fillShaded(-0.5f, -0.6f, 0.5f, 0.5f, sdHead, [&](float, float y) {
    return mix(f.skin, f.skinShade, 0.5f * smoothstep(0.1f, 0.45f, y));
  });
}

void paintHairFront(Painter& p, const Face& f) {
  switch (f.style) {
    case Hair::LongWithFringe:
      // Covers the crown down to a fringe swept from the left.
      p.fill(-0.6f, -0.7f, 0.6f, 0.2f, f.hair, [](float x, float y) {
        const float hairline = -0.2f - 0.12f * x - 0.08f * x * x;
        return std::max(sdEllipse(x, y, 0.0f, -0.1f, 0.45f, 0.48f), y - hairline);
      });
      break;
    case Hair::ShortCurly:
      p.fill(-0.6f, -0.7f, 0.6f, 0.0f, f.hair, [](float x, float y) {
        float d = std::max(sdEllipse(x, y, 0.0f, -0.16f, 0.44f, 0.42f), y + 0.24f);
        // Curls: small circles along the hairline and crown.
        for (int k = 0; k < 9; ++k) {
          const float a = 3.14159265f * (1.05f + 0.9f * float(k) / 8.0f);
          d = std::min(d, sdCircle(x, y, 0.4f * std::cos(a), -0.14f + 0.42f * std::sin(a), 0.1f));
        }
        return d;
      });
      break;
    case Hair::Cap: {
      // Short hair showing at the temples under a cap worn straight: its crown, a seam,
      // the button on top and the peak over the brows.
      for (const float side : {-1.0f, 1.0f}) {
        p.fill(-0.6f, -0.4f, 0.6f, 0.0f, f.hair, [=](float x, float y) {
          return sdRoundBox(x, y, side * 0.385f, -0.17f, 0.06f, 0.11f, 0.05f);
        });
      }
      const Rgba cap = hex(0xd9483b);
      const Rgba peak = hex(0xa93329);
      p.fill(-0.6f, -0.8f, 0.6f, -0.2f, cap, [](float x, float y) {
        return std::max(sdEllipse(x, y, 0.0f, -0.22f, 0.45f, 0.38f), y + 0.25f);
      });
      p.fill(-0.1f, -0.7f, 0.1f, -0.2f, peak, [](float x, float y) {
        return std::max(sdSegment(x, y, 0.0f, -0.58f, 0.0f, -0.27f, 0.012f), y + 0.25f);
      });
      p.fill(-0.1f, -0.7f, 0.1f, -0.5f, peak,
             [](float x, float y) { return sdCircle(x, y, 0.0f, -0.6f, 0.035f); });
      p.fill(-0.7f, -0.4f, 0.7f, -0.1f, peak, [](float x, float y) {
        return sdRoundBox(x, y, 0.0f, -0.245f, 0.49f, 0.045f, 0.045f);
      });
      break;
    }
  }
}

void paintFeatures(Painter& p, const Face& f) {
  const Rgba ink = hex(0x2a1a14);
  const Rgba brow = mix(f.hair, ink, 0.4f);
  if (f.beard) {
    // Along the jaw, leaving room around the mouth.
    p.fill(-0.5f, 0.0f, 0.5f, 0.5f, f.hair, [](float x, float y) {
      const float jaw = std::max(sdEllipse(x, y, 0.0f, -0.02f, 0.41f, 0.49f), 0.05f - y);
      return std::max(jaw, -sdEllipse(x, y, 0.0f, 0.21f, 0.13f, 0.06f));
    });
  }
  for (const float side : {-1.0f, 1.0f}) {
    const float ex = side * 0.16f;
    // Gently arched brows read as friendly; their inner ends never dip.
    p.fill(-0.4f, -0.3f, 0.4f, 0.0f, brow,
           [=](float x, float y) { return sdArc(x - ex, -(y + 0.03f), 0.14f, 0.5f, 0.02f); });
    p.fill(-0.3f, -0.15f, 0.3f, 0.1f, ink,
           [=](float x, float y) { return sdEllipse(x, y, ex, -0.03f, 0.048f, 0.06f); });
    p.fill(-0.3f, -0.15f, 0.3f, 0.1f, hex(0xffffff),
           [=](float x, float y) { return sdCircle(x, y, ex + 0.017f, -0.055f, 0.017f); });
    p.fill(-0.4f, -0.05f, 0.4f, 0.25f, f.cheeks,
           [=](float x, float y) { return sdCircle(x, y, side * 0.25f, 0.1f, 0.075f); });
    if (f.earrings) {
      p.fill(-0.6f, 0.0f, 0.6f, 0.3f, hex(0xf4c542),
             [=](float x, float y) { return sdCircle(x, y, side * 0.41f, 0.15f, 0.035f); });
    }
  }
  // A small nose shadow and a wide, closed smile.
  p.fill(-0.1f, 0.0f, 0.1f, 0.2f, withAlpha(f.skinShade, 0.9f),
         [](float x, float y) { return sdEllipse(x, y, 0.0f, 0.085f, 0.04f, 0.026f); });
  p.fill(-0.3f, 0.0f, 0.3f, 0.4f, hex(0x8a2e2e),
         [](float x, float y) { return sdArc(x, y - 0.06f, 0.16f, 0.85f, 0.024f); });
  if (f.glasses) {
    const Rgba frame = hex(0x1c1c22);
    for (const float side : {-1.0f, 1.0f}) {
      p.fill(-0.4f, -0.2f, 0.4f, 0.15f, withAlpha(hex(0xffffff), 0.18f),
             [=](float x, float y) { return sdCircle(x, y, side * 0.16f, -0.03f, 0.105f); });
      p.fill(-0.4f, -0.2f, 0.4f, 0.15f, frame,
             [=](float x, float y) { return sdRing(x, y, side * 0.16f, -0.03f, 0.105f, 0.018f); });
      p.fill(-0.5f, -0.1f, 0.5f, 0.05f, frame, [=](float x, float y) {
        return sdSegment(x, y, side * 0.265f, -0.04f, side * 0.4f, -0.06f, 0.015f);
      });
    }
    p.fill(-0.1f, -0.1f, 0.1f, 0.05f, frame,
           [](float x, float y) { return sdArc(x, -(y + 0.02f), 0.06f, 0.9f, 0.014f); });
  }
}

}  // namespace

engine::Texture makeAvatar(int index, int size) {
  assert(index >= 0 && index < kAvatarCount && "no such avatar");
  assert(size >= 32 && size <= 1024 && "avatar size out of range");
  const Face& f = kFaces[index];
  engine::Texture texture(size, size);
  Painter p = unitPainter(texture);
  p.clear(withAlpha(f.backgroundEdge, 0.0f));
  p.fillShaded(
      -1.0f, -1.0f, 1.0f, 1.0f,
      [](float x, float y) { return sdCircle(x, y, 0.0f, 0.0f, kBackdropRadius); },
      [&](float x, float y) {
        // Lit from the upper left, darker to the lower right.
        return mix(f.background, f.backgroundEdge, smoothstep(-0.6f, 1.2f, 0.6f * x + 0.8f * y));
      });
  paintHairBehind(p, f);
  paintBody(p, f);
  paintHead(p, f);
  paintHairFront(p, f);
  paintFeatures(p, f);
  // Everything outside the backdrop circle goes: shoulders and hair were drawn past it.
  std::uint8_t* px = texture.mutablePixels().data();
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i, px += 4) {
      const float d = sdCircle(p.pixelCentreX(i), p.pixelCentreY(j), 0.0f, 0.0f, kBackdropRadius);
      const float cover = clamp01(0.5f - d / p.unitsPerPixel());
      px[3] = toByte(px[3] / 255.0f * cover);
    }
  }
  return texture;
}

}  // namespace content
