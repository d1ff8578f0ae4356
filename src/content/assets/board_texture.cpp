#include "content/assets/board_texture.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>
#include <vector>

#include "content/assets/procedural.h"

namespace content {

using namespace procedural;

engine::Vector2 boardToUv(float x, float z) {
  const float span = 2.0f * board::kHalfSize;
  return {(x + board::kHalfSize) / span, (z + board::kHalfSize) / span};
}

namespace {

constexpr float kSqrtHalf = 0.70710678f;

// Printed markings: a warm near-black ink and a lacquer red, both slightly translucent so
// the grain shows through as it does on a painted board.
const Rgba kInk = hex(0x1f1611, 0.92f);
const Rgba kRed = hex(0xb1241d, 0.93f);
constexpr float kLineHalfWidth = 0.045f;
constexpr float kThinHalfWidth = 0.035f;

void paintMaple(engine::Texture& texture) {
  // Grain runs along x: its tone is a 1D profile across z (broad streaks plus fine
  // fibres, one table), bent by a slow warp so no line is ruler-straight, plus a slow 2D
  // field for figure and lacquer variation. Tones index a small dithered palette. This
  // loop is most of the board's cost, so it does little more than three reads per pixel.
  const NoiseGrid warp(64, 64, 4, 4, 3, 0xb0a4d001U);
  NoiseGrid tintGrid(32, 128, 2, 16, 3, 0xb0a4d002U, 0.05f);
  tintGrid.addLayer(3, 3, 2, 0xb0a4d003U, 0.05f);
  constexpr int kProfileSamples = 16384;
  std::vector<float> profile(kProfileSamples);
  {
    const NoiseLine streaks(4096, 128, 3, 0xb0a4d004U);
    const NoiseLine fibres(8192, 1400, 1, 0xb0a4d005U);
    for (int k = 0; k < kProfileSamples; ++k) {
      const float t = float(k) / float(kProfileSamples);
      profile[std::size_t(k)] = 0.3f + 0.13f * streaks.at(t) + 0.06f * fibres.at(t);
    }
  }
  constexpr int kShades = 256;
  std::array<std::uint8_t, kShades * 4> palette{};
  {
    const Rgba light = hex(0xf3d9a8);
    const Rgba dark = hex(0xcf9f62);
    for (int k = 0; k < kShades; ++k) {
      const Rgba c = mix(light, dark, float(k) / float(kShades - 1));
      palette[std::size_t(k) * 4 + 0] = toByte(c.r);
      palette[std::size_t(k) * 4 + 1] = toByte(c.g);
      palette[std::size_t(k) * 4 + 2] = toByte(c.b);
      palette[std::size_t(k) * 4 + 3] = 255;
    }
  }
  const int size = texture.width();
  const float du = 1.0f / float(size);
  const float u0 = 0.5f * du;
  const auto count = static_cast<std::size_t>(size);
  std::vector<float> bend(count), tint(count);
  std::uint8_t* p = texture.mutablePixels().data();
  for (int j = 0; j < size; ++j) {
    const float v = u0 + du * float(j);
    warp.sampleRow(u0, du, v, bend.data(), size);
    tintGrid.sampleRow(u0, du, v, tint.data(), size);
    for (std::size_t i = 0; i < count; ++i) {
      // One whole length ahead keeps the profile coordinate positive.
      bend[i] = (1.0f + v + 0.012f * bend[i]) * float(kProfileSamples);
    }
    for (std::size_t i = 0; i < count; ++i, p += 4) {
      const float x = bend[i];
      const int k = static_cast<int>(x);
      const float a = profile[std::size_t(k & (kProfileSamples - 1))];
      const float b = profile[std::size_t((k + 1) & (kProfileSamples - 1))];
      const float tone = a + (b - a) * (x - float(k)) + tint[i];
      const float shade = tone * float(kShades - 1) + 0.5f + ditherAt(int(i), j);
      const int index = std::min(std::max(static_cast<int>(shade), 0), kShades - 1);
      std::memcpy(p, &palette[std::size_t(index) * 4], 4);
    }
  }
}

// A soft darkening where the raised frame shades the outermost strip of the surface.
void shadeEdges(engine::Texture& texture) {
  const int size = texture.width();
  const int band = static_cast<int>(std::ceil(0.7f / (2.0f * board::kHalfSize) * float(size)));
  std::uint8_t* pixels = texture.mutablePixels().data();
  for (int j = 0; j < size; ++j) {
    const int edgeJ = std::min(j, size - 1 - j);
    for (int i = 0; i < size; ++i) {
      const int edge = std::min(edgeJ, std::min(i, size - 1 - i));
      if (edge >= band) {
        // Jump across the untouched middle of the row.
        if (i < size - band) i = size - band - 1;
        continue;
      }
      const float k = 1.0f - (float(edge) + 0.5f) / float(band);
      const float keep = 1.0f - 0.22f * k * k;
      std::uint8_t* p = pixels + (std::size_t(j) * std::size_t(size) + std::size_t(i)) * 4;
      for (int c = 0; c < 3; ++c) p[c] = toByte(p[c] / 255.0f * keep, ditherAt(i, j));
    }
  }
}

// Maps a point given along a side (a) and away from the centre towards that side (d) to
// board coordinates, for side 0 .. 3 (near -z, far +z, left -x, right +x).
void sidePoint(int side, float a, float d, float& x, float& z) {
  switch (side) {
    case 0:
      x = a;
      z = -d;
      break;
    case 1:
      x = -a;
      z = d;
      break;
    case 2:
      x = -d;
      z = -a;
      break;
    default:
      x = d;
      z = a;
      break;
  }
}

void paintSegment(Painter& p, float ax, float az, float bx, float bz, float halfWidth,
                  const Rgba& colour) {
  p.fillAlongSegment(ax, az, bx, bz, halfWidth, colour,
                     [=](float x, float z) { return sdSegment(x, z, ax, az, bx, bz, halfWidth); });
}

void paintDisc(Painter& p, float cx, float cz, float r, const Rgba& colour) {
  p.fill(cx - r, cz - r, cx + r, cz + r, colour,
         [=](float x, float z) { return sdCircle(x, z, cx, cz, r); });
}

void paintRing(Painter& p, float cx, float cz, float r, float halfWidth, const Rgba& colour) {
  const float e = r + halfWidth;
  p.fill(cx - e, cz - e, cx + e, cz + e, colour,
         [=](float x, float z) { return sdRing(x, z, cx, cz, r, halfWidth); });
}

void paintBaselines(Painter& p) {
  const float inner = board::kBaselineOuter - board::kBaselineGap;
  for (int side = 0; side < 4; ++side) {
    for (const float d : {board::kBaselineOuter, inner}) {
      float ax, az, bx, bz;
      sidePoint(side, -board::kBaseCircleAlong, d, ax, az);
      sidePoint(side, board::kBaseCircleAlong, d, bx, bz);
      paintSegment(p, ax, az, bx, bz, kLineHalfWidth, kInk);
    }
    for (const float a : {-board::kBaseCircleAlong, board::kBaseCircleAlong}) {
      float cx, cz;
      sidePoint(side, a, board::kBaseCircleAcross, cx, cz);
      const float r = board::kBaseCircleRadius;
      paintDisc(p, cx, cz, r - kLineHalfWidth, kRed);
      paintRing(p, cx, cz, r - kLineHalfWidth, kLineHalfWidth, kInk);
    }
  }
}

void paintArrows(Painter& p) {
  // Along each diagonal from just inside the pocket's rim to a tip kept clear of the
  // centre circle. t is the distance along each axis, so the point is (t, t).
  constexpr float tailT = 11.6f;
  constexpr float tipT = (board::kCentreCircleRadius + 1.0f) * kSqrtHalf;
  constexpr float headLength = 0.62f;
  constexpr float headHalfWidth = 0.24f;
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float sz : {-1.0f, 1.0f}) {
      const float dx = sx * kSqrtHalf;
      const float dz = sz * kSqrtHalf;
      const float tipX = sx * tipT, tipZ = sz * tipT;
      const float baseX = tipX + dx * headLength, baseZ = tipZ + dz * headLength;
      paintSegment(p, sx * tailT, sz * tailT, baseX, baseZ, kThinHalfWidth, kInk);
      // Across the diagonal: (-dz, dx).
      const float lx = baseX - dz * headHalfWidth, lz = baseZ + dx * headHalfWidth;
      const float rx = baseX + dz * headHalfWidth, rz = baseZ - dx * headHalfWidth;
      const float m = headLength + p.unitsPerPixel();
      p.fill(std::min(tipX, baseX) - m, std::min(tipZ, baseZ) - m, std::max(tipX, baseX) + m,
             std::max(tipZ, baseZ) + m, kInk,
             [=](float x, float z) { return sdTriangle(x, z, tipX, tipZ, lx, lz, rx, rz); });
    }
  }
}

void paintPetal(Painter& p, float angle, float centreRadius, float halfLength, float halfWidth,
                const Rgba& fillColour) {
  const float dx = std::cos(angle), dz = std::sin(angle);
  const float cx = dx * centreRadius, cz = dz * centreRadius;
  const auto lens = [=](float x, float z) {
    const float px = x - cx, pz = z - cz;
    return sdLens(-px * dz + pz * dx, px * dx + pz * dz, halfLength, halfWidth);
  };
  const float e = halfLength + kThinHalfWidth + p.unitsPerPixel();
  p.fill(cx - e, cz - e, cx + e, cz + e, fillColour, lens);
  p.fill(cx - e, cz - e, cx + e, cz + e, kInk,
         [=](float x, float z) { return std::fabs(lens(x, z)) - 0.6f * kThinHalfWidth; });
}

void paintCentre(Painter& p) {
  constexpr float kPi = 3.14159265f;
  paintRing(p, 0.0f, 0.0f, board::kCentreCircleRadius, kThinHalfWidth, kInk);
  paintRing(p, 0.0f, 0.0f, board::kCentreCircleRadius - 0.16f, 0.6f * kThinHalfWidth,
            withAlpha(kInk, 0.7f));
  // Eight petals: long red ones on the axes, shorter open ones on the diagonals pointing
  // along the arrows.
  for (int k = 0; k < 8; ++k) {
    const float angle = float(k) * kPi / 4.0f;
    if (k % 2 == 0) {
      paintPetal(p, angle, 1.78f, 1.02f, 0.3f, kRed);
    } else {
      paintPetal(p, angle, 1.5f, 0.72f, 0.22f, withAlpha(kInk, 0.12f));
    }
  }
  paintDisc(p, 0.0f, 0.0f, board::kCentreSpotRadius - kLineHalfWidth, kRed);
  paintRing(p, 0.0f, 0.0f, board::kCentreSpotRadius - kLineHalfWidth, kLineHalfWidth, kInk);
  paintRing(p, 0.0f, 0.0f, 0.32f, 0.6f * kThinHalfWidth, withAlpha(kInk, 0.55f));
}

void paintPockets(Painter& p) {
  const float r = board::kPocketRadius;
  const float c = board::kPocketCentre;
  const Rgba lip = hex(0x7a5434);
  const Rgba deep = hex(0x050403);
  const Rgba shallow = hex(0x1c1410);
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float sz : {-1.0f, 1.0f}) {
      const float cx = sx * c, cz = sz * c;
      const float halo = r + 0.22f;
      // Worn, darker lacquer around the hole.
      p.fillShaded(
          cx - halo, cz - halo, cx + halo, cz + halo,
          [=](float x, float z) { return sdCircle(x, z, cx, cz, halo); },
          [=](float x, float z) {
            const float t = clamp01((lengthOf(x - cx, z - cz) - r) / (halo - r));
            return hex(0x3b2414, 0.45f * (1.0f - t) * (1.0f - t));
          });
      // The cut edge of the board, catching the light.
      paintRing(p, cx, cz, r + 0.03f, 0.035f, withAlpha(lip, 0.8f));
      p.fillShaded(
          cx - r, cz - r, cx + r, cz + r,
          [=](float x, float z) { return sdCircle(x, z, cx, cz, r); },
          [=](float x, float z) {
            const float t = lengthOf(x - cx, z - cz) / r;
            return mix(deep, shallow, t * t);
          });
    }
  }
}

}  // namespace

engine::Texture makeBoardTexture(int size) {
  assert(size >= 64 && size <= 2048 && "board texture size out of range");
  engine::Texture texture(size, size);
  const float span = 2.0f * board::kHalfSize;
  paintMaple(texture);
  shadeEdges(texture);
  Painter painter(texture, -board::kHalfSize, -board::kHalfSize, span / float(size));
  paintBaselines(painter);
  paintArrows(painter);
  paintCentre(painter);
  paintPockets(painter);
  return texture;
}

}  // namespace content
