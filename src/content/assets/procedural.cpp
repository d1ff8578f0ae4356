/*
 * Builds the periodic noise, distance shapes and pixel blending that textures are drawn with.
 * Noise flows from hashed lattice values through valueNoise to fbm, which NoiseGrid and NoiseLine
 * evaluate up front into tables, so that later reads are mere interpolation. The distance
 * functions keep no state: a caller wraps one in a lambda, and Painter's fill templates turn its
 * result into coverage and pass that to blend. Painter writes straight into the texture's bytes,
 * so the order of the drawing calls decides what ends up on top.
 */
#include "content/assets/procedural.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace content::procedural {

namespace {

// The % operator keeps the sign of v, so negative lattice indices need the extra period: wrap(-1,
// 4) gets -1 from % and returns 3.
int wrap(int v, int period) {
  const int m = v % period;
  return m < 0 ? m + period : m;
}

// The slope is zero at t = 0 and t = 1, so neighbouring lattice cells join without a visible
// crease.
float fade(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

float valueNoise(float x, float y, int periodX, int periodY, std::uint32_t seed) {
  assert(periodX > 0 && periodY > 0 && "noise period must be positive");
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  const auto x0 = static_cast<std::uint32_t>(wrap(ix, periodX));
  // The far corner is wrapped on its own, which closes the seam: with periodX 4, x = 3.5 blends
  // lattice columns 3 and 0.
  const auto x1 = static_cast<std::uint32_t>(wrap(ix + 1, periodX));
  const auto y0 = static_cast<std::uint32_t>(wrap(iy, periodY));
  const auto y1 = static_cast<std::uint32_t>(wrap(iy + 1, periodY));
  const float sx = fade(x - fx);
  const float sy = fade(y - fy);
  const float a = hashSigned(x0, y0, seed);
  const float b = hashSigned(x1, y0, seed);
  const float c = hashSigned(x0, y1, seed);
  const float d = hashSigned(x1, y1, seed);
  const float top = a + (b - a) * sx;
  const float bottom = c + (d - c) * sx;
  return top + (bottom - top) * sy;
}

float fbm(float x, float y, int octaves, int periodX, int periodY, std::uint32_t seed) {
  float sum = 0.0f;
  float amplitude = 1.0f;
  float total = 0.0f;
  float frequency = 1.0f;
  for (int o = 0; o < octaves; ++o) {
    const int f = 1 << o;
    // The period is scaled along with the coordinates, so each octave still closes on itself. The
    // seed shifts per octave so that the octaves do not reuse one another's lattice values.
    sum += amplitude * valueNoise(x * frequency, y * frequency, periodX * f, periodY * f,
                                  seed + std::uint32_t(o) * 0x632be5abU);
    // Sums the weights to normalise by: 1.5 after two octaves. With no octaves it stays 0, which
    // the return tests before dividing.
    total += amplitude;
    amplitude *= 0.5f;
    frequency *= 2.0f;
  }
  // Averaging octaves shrinks the spread; this brings it back to roughly -1 .. 1.
  return total > 0.0f ? 1.6f * sum / total : 0.0f;
}

namespace {

[[maybe_unused]] bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

NoiseGrid::NoiseGrid(int cellsX, int cellsY, int featuresX, int featuresY, int octaves,
                     std::uint32_t seed, float weight)
    : cellsX_(cellsX),
      cellsY_(cellsY),
      maskX_(cellsX - 1),
      maskY_(cellsY - 1),
      values_(std::size_t(cellsX) * std::size_t(cellsY)) {
  assert(isPowerOfTwo(cellsX) && isPowerOfTwo(cellsY) && "grid cells must be powers of two");
  // The table starts as zeros, so the first layer goes through the same adding path as later ones.
  addLayer(featuresX, featuresY, octaves, seed, weight);
}

void NoiseGrid::addLayer(int featuresX, int featuresY, int octaves, std::uint32_t seed,
                         float weight) {
  assert(featuresX > 0 && featuresY > 0);
  for (int j = 0; j < cellsY_; ++j) {
    for (int i = 0; i < cellsX_; ++i) {
      // Maps grid cells to noise lattice units. With 32 cells and 4 features, cell 8 lands on x =
      // 1, and a cell 32 would land on x = 4, one full period, which is why reads may wrap from
      // the last cell to cell 0.
      values_[std::size_t(j) * std::size_t(cellsX_) + std::size_t(i)] +=
          weight * fbm(float(i) * float(featuresX) / float(cellsX_),
                       float(j) * float(featuresY) / float(cellsY_), octaves, featuresX, featuresY,
                       seed);
    }
  }
}

void NoiseGrid::sampleRow(float u0, float du, float v, float* out, int count) const {
  assert(u0 >= 0.0f && du > 0.0f);
  const float y = v * float(cellsY_);
  const int fy = floorToInt(y);
  const float ty = y - float(fy);
  const float* row0 = &values_[std::size_t(fy & maskY_) * std::size_t(cellsX_)];
  const float* row1 = &values_[std::size_t((fy + 1) & maskY_) * std::size_t(cellsX_)];
  float column[1024];
  assert(cellsX_ <= 1024 && "sampleRow supports grids up to 1024 cells wide");
  for (int i = 0; i < cellsX_; ++i) column[i] = row0[i] + (row1[i] - row0[i]) * ty;
  // Walk the row a grid cell at a time: inside a cell the field is a straight line, so
  // each run of pixels is a plain multiply-add with no per-pixel index work.
  const float x0 = u0 * float(cellsX_);
  const float dx = du * float(cellsX_);
  int i = 0;
  while (i < count) {
    // Computed afresh from i, so rounding does not build up along the row. With dx = 0.0625, the
    // first run from x = 0 has 17 pixels, the last exactly on the edge x = 1 where the line
    // reaches the next column's value; the next run starts at x = 1.0625.
    const float x = x0 + dx * float(i);
    const int fx = static_cast<int>(x);  // x is not negative, so this is floor
    const float a = column[fx & maskX_];
    const float slope = column[(fx + 1) & maskX_] - a;
    // Pixels left before the next cell edge; at least one, so the walk always advances.
    // Being off by one at an edge is harmless: the line runs on to the edge value.
    const int run =
        std::min(count - i, std::max(1, static_cast<int>((float(fx + 1) - x) / dx) + 1));
    const float start = x - float(fx);
    float* line = out + i;
    int r = 0;
    // Blocks of eight fixed-length steps, which the compiler turns into vector code.
    for (; r + 8 <= run; r += 8) {
      for (int k = 0; k < 8; ++k) line[r + k] = a + slope * (start + dx * float(r + k));
    }
    for (; r < run; ++r) line[r] = a + slope * (start + dx * float(r));
    i += run;
  }
}

// Takes a one-dimensional slice of fbm at y = 0.5 with a vertical period of 1. In the first octave
// both lattice rows wrap to row 0, and in later octaves y falls on a whole row, so the values vary
// along x alone.
NoiseLine::NoiseLine(int samples, int features, int octaves, std::uint32_t seed)
    : mask_(samples - 1), values_(std::size_t(samples)) {
  assert(isPowerOfTwo(samples) && "line samples must be a power of two");
  assert(features > 0);
  for (int i = 0; i < samples; ++i) {
    values_[std::size_t(i)] =
        fbm(float(i) * float(features) / float(samples), 0.5f, octaves, features, 1, seed);
  }
}

float sdSegment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
  const float px = x - ax;
  const float py = y - ay;
  const float ex = bx - ax;
  const float ey = by - ay;
  const float lengthSquared = ex * ex + ey * ey;
  // Position of the nearest point along the segment, 0 at a and 1 at b. The clamp is what makes
  // the caps round; a segment of zero length uses h = 0 and becomes a circle about a.
  const float h = lengthSquared > 0.0f ? clamp01((px * ex + py * ey) / lengthSquared) : 0.0f;
  return std::sqrt((px - ex * h) * (px - ex * h) + (py - ey * h) * (py - ey * h)) - halfWidth;
}

float sdRoundBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius) {
  // Symmetry folds the point into one quadrant, measured from the corner of a box shrunk by
  // radius; subtracting radius at the end grows it back with rounded corners. For half extents 1
  // and radius 0.25, the centre gives qx = qy = -0.75 and a result of -1.
  const float qx = std::fabs(x - cx) - halfW + radius;
  const float qy = std::fabs(y - cy) - halfH + radius;
  const float outside =
      std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float sdTriangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  const float e0x = bx - ax, e0y = by - ay;
  const float e1x = cx - bx, e1y = cy - by;
  const float e2x = ax - cx, e2y = ay - cy;
  const float v0x = x - ax, v0y = y - ay;
  const float v1x = x - bx, v1y = y - by;
  const float v2x = x - cx, v2y = y - cy;
  // Squared distance to one edge, so that a single square root at the end is enough. It divides by
  // the edge's squared length, so the three corners must be distinct.
  const auto edge = [](float vx, float vy, float ex, float ey) {
    const float h = clamp01((vx * ex + vy * ey) / (ex * ex + ey * ey));
    const float qx = vx - ex * h;
    const float qy = vy - ey * h;
    return qx * qx + qy * qy;
  };
  // Flips the cross products below for one of the two corner orders, so that s is positive inside
  // either way.
  const float winding = (e0x * e2y - e0y * e2x) < 0.0f ? -1.0f : 1.0f;
  const float d =
      std::min({edge(v0x, v0y, e0x, e0y), edge(v1x, v1y, e1x, e1y), edge(v2x, v2y, e2x, e2y)});
  const float s = std::min({winding * (v0x * e0y - v0y * e0x), winding * (v1x * e1y - v1y * e1x),
                            winding * (v2x * e2y - v2y * e2x)});
  return s < 0.0f ? std::sqrt(d) : -std::sqrt(d);
}

float sdLens(float x, float y, float halfLength, float halfWidth) {
  // The lens is the overlap of two circles of radius r whose centres sit d either side of
  // the long axis: r - d is the half-width and r^2 - d^2 the half-length squared.
  const float sum = halfLength * halfLength / halfWidth;
  // The product (r - d)(r + d) equals the half-length squared, so sum is r + d. Half-length 0.5
  // and half-width 0.25 give sum = 1, r = 0.625 and d = 0.375.
  const float r = 0.5f * (sum + halfWidth);
  const float d = 0.5f * (sum - halfWidth);
  const float px = std::fabs(x);
  const float py = std::fabs(y);
  // Past the line from the arc's centre through the tip, the nearest point is the tip itself;
  // elsewhere it is the arc centred at -d.
  if ((py - halfLength) * d > px * halfLength)
    return std::sqrt(px * px + (py - halfLength) * (py - halfLength));
  return std::sqrt((px + d) * (px + d) + py * py) - r;
}

float sdStar5(float x, float y, float r, float innerRatio) {
  // Folds the plane into one tenth of the star, then measures to its single edge.
  constexpr float k1x = 0.809016994375f;
  constexpr float k1y = -0.587785252292f;
  constexpr float k2x = -k1x;
  constexpr float k2y = k1y;
  float px = std::fabs(x);
  float py = -y;  // points upwards on a texture whose rows run down
  // The k constants are the cosine and sine of 36 degrees, the normals of the two mirror lines.
  // Clamping at 0 reflects just the points on the far side of a mirror and leaves the others where
  // they are.
  float d1 = std::max(k1x * px + k1y * py, 0.0f);
  px -= 2.0f * d1 * k1x;
  py -= 2.0f * d1 * k1y;
  float d2 = std::max(k2x * px + k2y * py, 0.0f);
  px -= 2.0f * d2 * k2x;
  py -= 2.0f * d2 * k2y;
  px = std::fabs(px);
  py -= r;
  // The edge from the outer point to the neighbouring inner corner, for a star of radius 1. The
  // real edge is r times as long, which is why h is clamped to r and not to 1.
  const float bax = innerRatio * -k1y;
  const float bay = innerRatio * k1x - 1.0f;
  const float h = std::clamp((px * bax + py * bay) / (bax * bax + bay * bay), 0.0f, r);
  const float len = std::sqrt((px - bax * h) * (px - bax * h) + (py - bay * h) * (py - bay * h));
  return (py * bax - px * bay) < 0.0f ? -len : len;
}

// Keeps a raw pointer into the texture's pixels and a copy of its size, so the painter must not be
// used once that storage has moved or gone.
Painter::Painter(engine::Texture& texture, float originX, float originY, float unitsPerPixel)
    : pixels_(texture.mutablePixels().data()),
      width_(texture.width()),
      height_(texture.height()),
      originX_(originX),
      originY_(originY),
      unitsPerPixel_(unitsPerPixel) {}

void Painter::clear(const Rgba& colour) {
  const std::uint8_t r = toByte(colour.r), g = toByte(colour.g), b = toByte(colour.b),
                     a = toByte(colour.a);
  std::uint8_t* p = pixels_;
  for (std::size_t n = std::size_t(width_) * height_; n > 0; --n, p += 4) {
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
  }
}

// Blends with straight, not premultiplied, alpha. The indices are not checked here; the fill
// templates pass ones already clipped by pixelRange.
void Painter::blend(int i, int j, const Rgba& colour, float cover) {
  std::uint8_t* p = pixels_ + (std::size_t(j) * width_ + i) * 4;
  const float sa = clamp01(colour.a * cover);
  // Also keeps the division below from meeting zero, when both the source and the pixel are fully
  // transparent.
  if (sa <= 0.0f) return;
  const float da = p[3] * (1.0f / 255.0f);
  // The weight left to the old pixel. Over a transparent pixel it is 0, so the new colour goes in
  // undiluted by whatever colour was stored there.
  const float keep = da * (1.0f - sa);
  const float outAlpha = sa + keep;
  const float inverse = 1.0f / outAlpha;
  p[0] = toByte((colour.r * sa + p[0] * (1.0f / 255.0f) * keep) * inverse);
  p[1] = toByte((colour.g * sa + p[1] * (1.0f / 255.0f) * keep) * inverse);
  p[2] = toByte((colour.b * sa + p[2] * (1.0f / 255.0f) * keep) * inverse);
  p[3] = toByte(outAlpha);
}

void Painter::pixelRange(float x0, float y0, float x1, float y1, int& i0, int& i1, int& j0,
                         int& j1) const {
  // One pixel of slack each way so the anti-aliased fringe is never cut.
  const float inverse = 1.0f / unitsPerPixel_;
  // The ranges are half open, and a box wholly off the texture gives an end not above its start,
  // so the loops do nothing. On a 128-pixel unit plane, x from -0.6 to 0.6 gives i0 = 24 and i1 =
  // 104.
  i0 = std::max(0, static_cast<int>(std::floor((x0 - originX_) * inverse)) - 1);
  j0 = std::max(0, static_cast<int>(std::floor((y0 - originY_) * inverse)) - 1);
  i1 = std::min(width_, static_cast<int>(std::ceil((x1 - originX_) * inverse)) + 1);
  j1 = std::min(height_, static_cast<int>(std::ceil((y1 - originY_) * inverse)) + 1);
}

Painter unitPainter(engine::Texture& texture) {
  assert(texture.width() == texture.height() && "the unit plane needs a square texture");
  // The origin is the texture's outer corner, not a pixel centre: at 128 pixels a pixel is 1/64
  // wide and the first centre lies at -1 + 1/128.
  return Painter(texture, -1.0f, -1.0f, 2.0f / texture.width());
}

}  // namespace content::procedural
