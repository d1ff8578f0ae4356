#include "content/assets/room_textures.h"

#include <cassert>
#include <cmath>
#include <vector>

#include "content/assets/procedural.h"

namespace content {

using namespace procedural;

namespace {

// Writes shade(u, v, i, j) for every pixel; u, v are the pixel centre in 0 .. 1.
template <class Shade>
void shadePixels(engine::Texture& texture, Shade shade) {
  const int w = texture.width();
  const int h = texture.height();
  std::uint8_t* p = texture.mutablePixels().data();
  for (int j = 0; j < h; ++j) {
    const float v = (float(j) + 0.5f) / float(h);
    for (int i = 0; i < w; ++i, p += 4) {
      const Rgba c = shade((float(i) + 0.5f) / float(w), v, i, j);
      const float d = ditherAt(i, j);
      p[0] = toByte(c.r, d);
      p[1] = toByte(c.g, d);
      p[2] = toByte(c.b, d);
      p[3] = toByte(c.a);
    }
  }
}

}  // namespace

engine::Texture makeRosewoodTexture() {
  constexpr int kWidth = 512;
  constexpr int kHeight = 128;
  engine::Texture texture(kWidth, kHeight);
  texture.repeat = true;
  // Grain along u: the profile varies across v, bent by a warp that is stretched along u
  // so the lines drift slowly. Rosewood has bold dark streaks, so the streak profile is
  // sharpened, and open pores show as short dark dashes along the grain.
  const NoiseGrid warp(64, 32, 2, 4, 3, 0x5e3d0001U);
  const NoiseGrid figure(64, 32, 4, 8, 2, 0x5e3d0002U);
  const NoiseLine streaks(2048, 24, 4, 0x5e3d0003U);
  const NoiseLine fibres(4096, 300, 1, 0x5e3d0004U);
  const Rgba light = hex(0x7a3a22);
  const Rgba mid = hex(0x55261a);
  const Rgba dark = hex(0x24100b);
  shadePixels(texture, [&](float u, float v, int i, int j) {
    const float t = 1.0f + v + 0.08f * warp.at(u, v);
    const float streak = streaks.at(t);
    // Dark lines where the streak profile dips, light wood between.
    const float line = smoothstep(-0.1f, -0.55f, streak);
    const float body = 0.5f + 0.25f * fibres.at(t) + 0.15f * figure.at(u, v);
    Rgba c = mix(light, mid, clamp01(body));
    c = mix(c, dark, 0.85f * line);
    // Pores: cells four pixels long along the grain, a few of them dark.
    const float pore = hashUnit(std::uint32_t(i / 4), std::uint32_t(j), 0x5e3d0005U);
    if (pore > 0.93f) c = scale(c, 0.72f);
    return c;
  });
  return texture;
}

namespace {

engine::Texture makeVignetteFloor() {
  constexpr int kSize = 256;
  engine::Texture texture(kSize, kSize);
  const Rgba centre = hex(0x3b2a1f);
  const Rgba edge = hex(0x080605);
  const NoiseGrid mottle(64, 64, 6, 6, 3, 0x71c40001U);
  shadePixels(texture, [&](float u, float v, int, int) {
    const float dx = u - 0.5f, dy = v - 0.5f;
    const float r = lengthOf(dx, dy) * 2.0f;  // 1 at the middle of each edge
    // A wide, soft falloff: the lit pool under the table, darkness beyond.
    const float k = smoothstep(0.15f, 1.25f, r);
    return scale(mix(centre, edge, k), 1.0f + 0.05f * mottle.at(u, v));
  });
  return texture;
}

engine::Texture makePlankFloor() {
  constexpr int kSize = 512;
  constexpr int kPlanksAcross = 8;
  engine::Texture texture(kSize, kSize);
  texture.repeat = true;
  const NoiseGrid warp(64, 64, 4, 8, 2, 0x71c40101U);
  const NoiseLine streaks(4096, 160, 3, 0x71c40102U);
  const NoiseLine fibres(8192, 1200, 1, 0x71c40103U);
  constexpr Rgba kLight = hex(0xa8713f);
  constexpr Rgba kDark = hex(0x6a3f20);
  constexpr Rgba kSeam = hex(0x22140c);
  // A seam about two pixels wide, softened over one more, with a slight bevel darkening
  // over the five pixels beside it; all in texture fractions.
  constexpr float kSeamHalf = 0.9f / float(kSize);
  constexpr float kSoft = 1.5f / float(kSize);
  constexpr float kBevel = 5.0f / float(kSize);
  std::vector<float> bend(kSize);
  std::uint8_t* p = texture.mutablePixels().data();
  for (int j = 0; j < kSize; ++j) {
    const float v = (float(j) + 0.5f) / float(kSize);
    // Everything that belongs to the plank this row crosses: one plank per row and tile,
    // its butt joint staggered from row to row (u wraps, so it tiles).
    const float across = v * kPlanksAcross;
    const int row = static_cast<int>(across);
    const float inRow = across - float(row);
    const auto id = std::uint32_t(row);
    const float joint = hashUnit(id, 1, 0x71c40104U);
    const float plankTone = 0.45f + 0.16f * hashSigned(id, 2, 0x71c40105U);
    const float grainOffset = 1.0f + v + hashUnit(id, 3, 0x71c40106U);
    const float edgeV = std::min(inRow, 1.0f - inRow) / kPlanksAcross;
    warp.sampleRow(0.5f / kSize, 1.0f / kSize, v, bend.data(), kSize);
    for (int i = 0; i < kSize; ++i, p += 4) {
      const float u = (float(i) + 0.5f) / float(kSize);
      float inPlank = u + joint;
      inPlank -= inPlank >= 1.0f ? 1.0f : 0.0f;
      const float t = grainOffset + 0.004f * bend[std::size_t(i)];
      const float tone = plankTone + 0.2f * streaks.at(t) + 0.07f * fibres.at(t);
      const Rgba c = mix(kLight, kDark, clamp01(tone));
      const float gap = std::min(edgeV, std::min(inPlank, 1.0f - inPlank));
      const float seamCover = 1.0f - smoothstep(kSeamHalf, kSeamHalf + kSoft, gap);
      const float bevel = 1.0f - 0.12f * (1.0f - smoothstep(0.0f, kBevel, gap));
      const Rgba out = mix(scale(c, bevel), kSeam, 0.7f * seamCover);
      const float d = ditherAt(i, j);
      p[0] = toByte(out.r, d);
      p[1] = toByte(out.g, d);
      p[2] = toByte(out.b, d);
      p[3] = 255;
    }
  }
  return texture;
}

}  // namespace

engine::Texture makeFloorTexture(int room) {
  assert((room == 0 || room == 1) && "there are two rooms");
  return room == 0 ? makeVignetteFloor() : makePlankFloor();
}

engine::Texture makeWallTexture() {
  constexpr int kSize = 256;
  engine::Texture texture(kSize, kSize);
  texture.repeat = true;
  const NoiseGrid mottle(64, 64, 4, 4, 4, 0x3a110001U);
  const NoiseGrid fine(128, 128, 32, 32, 1, 0x3a110002U);
  const Rgba plaster = hex(0x86694c);
  const Rgba skirting = hex(0x3d2619);
  const Rgba skirtingTop = hex(0x5a3a26);
  shadePixels(texture, [&](float u, float v, int, int) {
    Rgba c = scale(plaster, 1.0f + 0.06f * mottle.at(u, v) + 0.025f * fine.at(u, v));
    // The skirting board: the bottom eighth, with a lighter moulding on top of it.
    if (v > 0.875f) {
      c = v < 0.885f ? skirtingTop : scale(skirting, 1.0f + 0.04f * fine.at(u * 0.25f, v));
    }
    return c;
  });
  return texture;
}

}  // namespace content
