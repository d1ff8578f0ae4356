#pragma once
// The building blocks every generator shares: a stateless integer hash, periodic value
// noise (and cheap precomputed tables of it for large textures), colours as floats, signed
// distance shapes, and a painter that blends anti-aliased shapes into an engine::Texture.
//
// Everything here is a pure function of its arguments, so a texture made twice is the
// same byte for byte.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>  // engine/core/image.h needs size_t but does not include it
#include <cstdint>
#include <vector>

#include "engine/core/image.h"

namespace content::procedural {

// --- Hashing and noise ------------------------------------------------------------------

// floor() for values well inside the int range, without the library call.
[[nodiscard]] inline int floorToInt(float v) {
  const int i = static_cast<int>(v);
  return v < float(i) ? i - 1 : i;
}

// A 32-bit integer mix with good avalanche; the same inputs give the same bits anywhere.
// Two multiply-xorshift rounds: cheap, and every input bit reaches every output bit.
[[nodiscard]] constexpr std::uint32_t hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
[[nodiscard]] constexpr std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  return hash(x ^ hash(y ^ hash(seed + 0x9e3779b9U)));
}
// Uniform in [0, 1): the top 24 bits, so the float is exact and never reaches 1.
[[nodiscard]] constexpr float hashUnit(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  return float(hash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}
// Uniform in [-1, 1).
[[nodiscard]] constexpr float hashSigned(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  return hashUnit(x, y, seed) * 2.0f - 1.0f;
}

// Smooth value noise in -1 .. 1 on a unit lattice that repeats every period cells along
// each axis, so a texture sampling one whole period tiles without a seam.
[[nodiscard]] float valueNoise(float x, float y, int periodX, int periodY, std::uint32_t seed);
// Octaves of valueNoise, each twice the frequency and half the amplitude of the last,
// normalised back to about -1 .. 1. The period doubles with the frequency, so it still tiles.
[[nodiscard]] float fbm(float x, float y, int octaves, int periodX, int periodY,
                        std::uint32_t seed);

// fbm sampled once on a coarse grid and read back with bilinear interpolation: a slowly
// varying field over a large texture for the cost of a few multiplies per pixel. The grid
// holds featuresX x featuresY noise lattice cells (the size of its largest blobs) and
// repeats, so reads wrap and the field tiles. Read with u, v in grid fractions (0 .. 1).
// The cell counts are powers of two (reads wrap with a mask), and should be a few times
// features << (octaves - 1), or the finest octave is lost.
class NoiseGrid {
 public:
  NoiseGrid(int cellsX, int cellsY, int featuresX, int featuresY, int octaves, std::uint32_t seed,
            float weight = 1.0f);
  // Adds another fbm field, times weight, so one read returns the sum of both.
  void addLayer(int featuresX, int featuresY, int octaves, std::uint32_t seed, float weight);
  [[nodiscard]] float at(float u, float v) const {
    const float x = u * float(cellsX_);
    const float y = v * float(cellsY_);
    const int fx = floorToInt(x);
    const int fy = floorToInt(y);
    const float tx = x - float(fx);
    const float ty = y - float(fy);
    const int ix = fx & maskX_, ix1 = (fx + 1) & maskX_;
    const float* row0 = &values_[std::size_t(fy & maskY_) * std::size_t(cellsX_)];
    const float* row1 = &values_[std::size_t((fy + 1) & maskY_) * std::size_t(cellsX_)];
    const float top = row0[ix] + (row0[ix1] - row0[ix]) * tx;
    const float bottom = row1[ix] + (row1[ix1] - row1[ix]) * tx;
    return top + (bottom - top) * ty;
  }
  // at(u0 + i * du, v) for i in 0 .. count, into out: a whole texture row at once, with
  // the vertical interpolation done once per grid column instead of once per pixel.
  // u0 and du are not negative.
  void sampleRow(float u0, float du, float v, float* out, int count) const;

 private:
  int cellsX_;
  int cellsY_;
  int maskX_;
  int maskY_;
  std::vector<float> values_;
};

// One-dimensional fbm in a periodic table read with linear interpolation; u in table
// lengths, any value (it wraps), features lattice cells per length, samples a power of two.
class NoiseLine {
 public:
  NoiseLine(int samples, int features, int octaves, std::uint32_t seed);
  [[nodiscard]] float at(float u) const {
    const float x = u * float(mask_ + 1);
    const int fx = floorToInt(x);
    const float t = x - float(fx);
    const float a = values_[std::size_t(fx & mask_)];
    const float b = values_[std::size_t((fx + 1) & mask_)];
    return a + (b - a) * t;
  }

 private:
  int mask_;
  std::vector<float> values_;
};

// --- Colour -----------------------------------------------------------------------------

struct Rgba {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;
};

// 0xRRGGBB to a colour.
[[nodiscard]] constexpr Rgba hex(std::uint32_t rgb, float alpha = 1.0f) {
  return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f,
          float(rgb & 0xff) / 255.0f, alpha};
}
[[nodiscard]] inline Rgba mix(const Rgba& a, const Rgba& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
// Multiplies the colour channels (not alpha).
[[nodiscard]] inline Rgba scale(const Rgba& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
[[nodiscard]] inline Rgba withAlpha(const Rgba& c, float alpha) { return {c.r, c.g, c.b, alpha}; }

[[nodiscard]] inline float clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }
[[nodiscard]] inline float smoothstep(float e0, float e1, float x) {
  const float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}
// A colour channel 0 .. 1 to a byte, with a dither offset in -0.5 .. 0.5 of one step that
// breaks up banding in smooth gradients.
[[nodiscard]] inline std::uint8_t toByte(float v, float dither = 0.0f) {
  const float s = v * 255.0f + 0.5f + dither;
  return static_cast<std::uint8_t>(std::min(std::max(s, 0.0f), 255.0f));
}
// The dither offset for pixel (i, j): a fixed 16 x 16 tile of hashed values, far too fine
// and faint to be seen as a pattern.
inline constexpr std::array<float, 256> kDitherTile = [] {
  std::array<float, 256> t{};
  for (std::uint32_t k = 0; k < 256; ++k) t[k] = hashUnit(k, 0, 0xd1e7U) - 0.5f;
  return t;
}();
[[nodiscard]] inline float ditherAt(int i, int j) {
  return kDitherTile[std::size_t(((j & 15) << 4) | (i & 15))];
}

// --- Signed distances (negative inside), in whatever units the caller works in ----------

// The length of (x, y); plain sqrt, which inlines where hypot is a library call.
[[nodiscard]] inline float lengthOf(float x, float y) { return std::sqrt(x * x + y * y); }

[[nodiscard]] inline float sdCircle(float x, float y, float cx, float cy, float r) {
  return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r;
}
// A band of the given half-width centred on a circle of radius r.
[[nodiscard]] inline float sdRing(float x, float y, float cx, float cy, float r, float halfWidth) {
  return std::fabs(std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r) - halfWidth;
}
// An ellipse centred on (cx, cy) with radii rx, ry. Exact on the axes and close enough
// elsewhere for anti-aliasing while the radii are within a factor of two of each other.
[[nodiscard]] inline float sdEllipse(float x, float y, float cx, float cy, float rx, float ry) {
  return (lengthOf((x - cx) / rx, (y - cy) / ry) - 1.0f) * std::min(rx, ry);
}
// A segment from (ax, ay) to (bx, by) thickened by halfWidth, with round caps.
[[nodiscard]] float sdSegment(float x, float y, float ax, float ay, float bx, float by,
                              float halfWidth);
// An axis-aligned box centred on (cx, cy) with the given half extents and corner radius.
[[nodiscard]] float sdRoundBox(float x, float y, float cx, float cy, float halfW, float halfH,
                               float radius);
// A filled triangle with corners a, b, c (any winding).
[[nodiscard]] float sdTriangle(float x, float y, float ax, float ay, float bx, float by, float cx,
                               float cy);
// An arc of a circle of radius r centred at the origin, symmetric about +y (down on a
// texture), spanning halfAngle radians either side of it, thickened by halfWidth with round
// ends.
[[nodiscard]] inline float sdArc(float x, float y, float r, float halfAngle, float halfWidth) {
  const float s = std::sin(halfAngle);
  const float c = std::cos(halfAngle);
  const float px = std::fabs(x);
  const float d =
      (c * px > s * y) ? lengthOf(px - s * r, y - c * r) : std::fabs(lengthOf(px, y) - r);
  return d - halfWidth;
}
// A pointed lens (two circular arcs) centred at the origin, long axis along +y, with the
// given half-length and half-width.
[[nodiscard]] float sdLens(float x, float y, float halfLength, float halfWidth);
// A five-pointed star centred at the origin, one point towards -y (up on a texture), outer
// radius r, inner radius r * innerRatio.
[[nodiscard]] float sdStar5(float x, float y, float r, float innerRatio);

// --- Painting ---------------------------------------------------------------------------

// Maps a texture's pixels to a plane: pixel column i, row j has its centre at
// (originX + (i + 0.5) * unitsPerPixel, originY + (j + 0.5) * unitsPerPixel), so plane y
// grows downwards with the rows. Shapes are blended with "over" and an analytic coverage
// of one pixel's width, which anti-aliases any signed distance.
class Painter {
 public:
  Painter(engine::Texture& texture, float originX, float originY, float unitsPerPixel);

  [[nodiscard]] float unitsPerPixel() const { return unitsPerPixel_; }
  [[nodiscard]] float pixelCentreX(int i) const { return originX_ + (i + 0.5f) * unitsPerPixel_; }
  [[nodiscard]] float pixelCentreY(int j) const { return originY_ + (j + 0.5f) * unitsPerPixel_; }

  // Every pixel set to colour, including its alpha (for a transparent background give
  // the colour edges should fade into, so filtering leaves no dark fringe).
  void clear(const Rgba& colour);

  // Visits every pixel whose centre lies in the plane box [x0, x1] x [y0, y1] (clipped to
  // the texture) and blends colour over it with the coverage of distance(x, y).
  // fill() for a shape that hugs the segment a-b within reach (its half-width plus any
  // fringe): each row visits only the pixels that can be that close, so a long diagonal
  // line costs its area rather than its bounding box.
  template <class Distance>
  void fillAlongSegment(float ax, float ay, float bx, float by, float reach, const Rgba& colour,
                        Distance distance) {
    const float r = reach + unitsPerPixel_;
    int i0, i1, j0, j1;
    pixelRange(std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r,
               std::max(ay, by) + r, i0, i1, j0, j1);
    const float ex = bx - ax, ey = by - ay;
    const float len = lengthOf(ex, ey);
    // Across-line distance grows by |ey| / len per unit of x; a near-horizontal line
    // keeps the whole box width.
    const bool steep = std::fabs(ey) > 0.05f * len;
    const float inverse = 1.0f / unitsPerPixel_;
    for (int j = j0; j < j1; ++j) {
      const float y = pixelCentreY(j);
      int rowStart = i0, rowEnd = i1;
      if (steep) {
        const float centreX = ax + (y - ay) * ex / ey;
        const float halfSpan = r * len / std::fabs(ey);
        rowStart = std::max(i0, floorToInt((centreX - halfSpan - originX_) * inverse) - 1);
        rowEnd = std::min(i1, floorToInt((centreX + halfSpan - originX_) * inverse) + 2);
      }
      for (int i = rowStart; i < rowEnd; ++i) {
        const float cover = clamp01(0.5f - distance(pixelCentreX(i), y) * inverse);
        if (cover > 0.0f) blend(i, j, colour, cover);
      }
    }
  }
  template <class Distance>
  void fill(float x0, float y0, float x1, float y1, const Rgba& colour, Distance distance) {
    fillShaded(x0, y0, x1, y1, distance, [&](float, float) { return colour; });
  }
  template <class Distance, class Shade>
  void fillShaded(float x0, float y0, float x1, float y1, Distance distance, Shade shade) {
    int i0, i1, j0, j1;
    pixelRange(x0, y0, x1, y1, i0, i1, j0, j1);
    const float inverse = 1.0f / unitsPerPixel_;
    for (int j = j0; j < j1; ++j) {
      const float y = pixelCentreY(j);
      for (int i = i0; i < i1; ++i) {
        const float x = pixelCentreX(i);
        const float cover = clamp01(0.5f - distance(x, y) * inverse);
        if (cover <= 0.0f) continue;
        blend(i, j, shade(x, y), cover);
      }
    }
  }
  // Sets every pixel to shade(x, y) (no blending): the background of a texture.
  template <class Shade>
  void shadeAll(Shade shade) {
    std::uint8_t* p = pixels_;
    for (int j = 0; j < height_; ++j) {
      const float y = pixelCentreY(j);
      for (int i = 0; i < width_; ++i, p += 4) {
        const Rgba c = shade(pixelCentreX(i), y);
        const float d = ditherAt(i, j);
        p[0] = toByte(c.r, d);
        p[1] = toByte(c.g, d);
        p[2] = toByte(c.b, d);
        p[3] = toByte(c.a);
      }
    }
  }
  void blend(int i, int j, const Rgba& colour, float cover);

 private:
  void pixelRange(float x0, float y0, float x1, float y1, int& i0, int& i1, int& j0, int& j1) const;

  std::uint8_t* pixels_;
  int width_;
  int height_;
  float originX_;
  float originY_;
  float unitsPerPixel_;
};

// A painter whose plane spans -1 .. 1 across the whole (square) texture: the frame every
// round piece, icon and portrait is drawn in.
[[nodiscard]] Painter unitPainter(engine::Texture& texture);

}  // namespace content::procedural
