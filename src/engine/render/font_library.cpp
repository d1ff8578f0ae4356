#include "engine/render/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// One glyph's pixels before packing: its alpha bounding box only.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;
};

GlyphBitmap renderGlyph(TTF_Font* font, char32_t cp, GlyphInfo& info) {
  GlyphBitmap bitmap;
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, Uint32(cp), &minX, &maxX, &minY, &maxY, &advance) != 0)
    return bitmap;
  info.advance = float(advance);
  SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, Uint32(cp), SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return bitmap;
  SDL_LockSurface(surface);
  int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
  auto alphaAt = [&](int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    Uint32 pixel = 0;
    std::memcpy(&pixel, row + x * surface->format->BytesPerPixel,
                std::size_t(surface->format->BytesPerPixel));
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
    return a;
  };
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      if (alphaAt(x, y) == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 >= x0 && y1 >= y0) {
    bitmap.width = x1 - x0 + 1;
    bitmap.height = y1 - y0 + 1;
    bitmap.alpha.resize(std::size_t(bitmap.width) * std::size_t(bitmap.height));
    for (int y = 0; y < bitmap.height; ++y) {
      for (int x = 0; x < bitmap.width; ++x) {
        bitmap.alpha[std::size_t(y * bitmap.width + x)] = alphaAt(x0 + x, y0 + y);
      }
    }
    // The surface puts the pen at x = 0 unless the glyph reaches left of it, and the top
    // of the line at row 0 (the baseline is at the ascent).
    info.left = float(x0 - std::max(0, -minX));
    info.top = float(y0);
    info.width = float(bitmap.width);
    info.height = float(bitmap.height);
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return bitmap;
}

int nextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

}  // namespace

FontLibrary::FontLibrary(FontFiles files) : files_(std::move(files)) {}

FontLibrary::~FontLibrary() {
  if (regular_ != nullptr) TTF_CloseFont(static_cast<TTF_Font*>(regular_));
  if (bold_ != nullptr) TTF_CloseFont(static_cast<TTF_Font*>(bold_));
  if (ttfReady_) TTF_Quit();
}

void* FontLibrary::face(bool bold) {
  if (regularFailed_) return nullptr;
  if (!ttfReady_) {
    if (TTF_Init() != 0) {
      std::fprintf(stderr, "renderer: the font library failed to start (%s); text is not drawn\n",
                   TTF_GetError());
      regularFailed_ = true;
      return nullptr;
    }
    ttfReady_ = true;
  }
  if (regular_ == nullptr) {
    // The size is set again for every atlas.
    regular_ = TTF_OpenFont(files_.regular.c_str(), 16);
    if (regular_ == nullptr) {
      std::fprintf(stderr, "renderer: cannot open the font %s (%s); text is not drawn\n",
                   files_.regular.c_str(), TTF_GetError());
      regularFailed_ = true;
      return nullptr;
    }
  }
  if (!bold) return regular_;
  if (bold_ == nullptr && !boldFailed_) {
    bold_ = TTF_OpenFont(files_.bold.c_str(), 16);
    if (bold_ == nullptr) {
      std::fprintf(stderr, "renderer: cannot open the font %s (%s); bold text uses %s\n",
                   files_.bold.c_str(), TTF_GetError(), files_.regular.c_str());
      boldFailed_ = true;
    }
  }
  return bold_ != nullptr ? bold_ : regular_;
}

const GlyphAtlas* FontLibrary::atlas(float pixelSize, bool bold, float& scale) {
  scale = 1.0f;
  const float wanted = std::isfinite(pixelSize) && pixelSize > 0.0f ? pixelSize : 18.0f;
  const int size = clamp(int(std::lround(wanted)), kMinPixelSize, kMaxPixelSize);
  GlyphAtlas* nearest = nullptr;
  for (const auto& a : atlases_) {
    if (a->bold != bold) continue;
    if (a->pixelSize == size) {
      scale = wanted / float(size);
      return a.get();
    }
    if (nearest == nullptr || std::abs(a->pixelSize - size) < std::abs(nearest->pixelSize - size)) {
      nearest = a.get();
    }
  }
  if (atlases_.size() >= kMaxAtlases && nearest != nullptr) {
    scale = wanted / float(nearest->pixelSize);
    return nearest;
  }
  void* font = face(bold);
  if (font == nullptr) return nullptr;
  atlases_.push_back(build(font, size, bold));
  scale = wanted / float(size);
  return atlases_.back().get();
}

std::unique_ptr<GlyphAtlas> FontLibrary::build(void* fontHandle, int pixelSize, bool bold) const {
  auto* font = static_cast<TTF_Font*>(fontHandle);
  auto atlas = std::make_unique<GlyphAtlas>();
  atlas->pixelSize = pixelSize;
  atlas->bold = bold;
  if (TTF_SetFontSize(font, pixelSize) != 0) return atlas;
  atlas->ascent = float(TTF_FontAscent(font));
  atlas->descent = float(-TTF_FontDescent(font));
  atlas->lineSkip = float(TTF_FontLineSkip(font));

  std::vector<GlyphBitmap> bitmaps(GlyphSet::kCount);
  std::vector<bool> provided(GlyphSet::kCount, false);
  long area = 0;
  for (int slot = 0; slot < GlyphSet::kCount; ++slot) {
    const char32_t cp = GlyphSet::codePointOf(slot);
    if (!TTF_GlyphIsProvided32(font, Uint32(cp))) continue;
    provided[std::size_t(slot)] = true;
    bitmaps[std::size_t(slot)] = renderGlyph(font, cp, atlas->glyphs[std::size_t(slot)]);
    area +=
        long(bitmaps[std::size_t(slot)].width + 1) * long(bitmaps[std::size_t(slot)].height + 1);
  }

  // Shelf packing with a pixel of space between glyphs, so linear filtering of a scaled
  // glyph never picks up its neighbour.
  atlas->width = std::clamp(nextPowerOfTwo(int(std::sqrt(double(area) * 1.3))), 64, 4096);
  int x = 1, y = 1, shelf = 0;
  std::vector<std::pair<int, int>> origin(GlyphSet::kCount, {0, 0});
  for (int slot = 0; slot < GlyphSet::kCount; ++slot) {
    const GlyphBitmap& b = bitmaps[std::size_t(slot)];
    if (b.width == 0) continue;
    if (x + b.width + 1 > atlas->width) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    origin[std::size_t(slot)] = {x, y};
    x += b.width + 1;
    shelf = std::max(shelf, b.height);
  }
  atlas->height = nextPowerOfTwo(y + shelf + 1);
  atlas->alpha.assign(std::size_t(atlas->width) * std::size_t(atlas->height), 0);
  const float invW = 1.0f / float(atlas->width);
  const float invH = 1.0f / float(atlas->height);
  for (int slot = 0; slot < GlyphSet::kCount; ++slot) {
    const GlyphBitmap& b = bitmaps[std::size_t(slot)];
    if (b.width == 0) continue;
    const auto [ox, oy] = origin[std::size_t(slot)];
    for (int row = 0; row < b.height; ++row) {
      std::copy_n(b.alpha.begin() + row * b.width, b.width,
                  atlas->alpha.begin() + (oy + row) * atlas->width + ox);
    }
    GlyphInfo& g = atlas->glyphs[std::size_t(slot)];
    g.u0 = float(ox) * invW;
    g.v0 = float(oy) * invH;
    g.u1 = float(ox + b.width) * invW;
    g.v1 = float(oy + b.height) * invH;
  }
  const GlyphInfo replacement = atlas->glyphs[GlyphSet::kReplacementSlot];
  for (int slot = 0; slot < GlyphSet::kCount; ++slot) {
    if (!provided[std::size_t(slot)]) atlas->glyphs[std::size_t(slot)] = replacement;
  }

  atlas->kerning.assign(std::size_t(GlyphSet::kAsciiCount * GlyphSet::kAsciiCount), 0);
  for (int a = 0; a < GlyphSet::kAsciiCount; ++a) {
    for (int b = 0; b < GlyphSet::kAsciiCount; ++b) {
      const int k = TTF_GetFontKerningSizeGlyphs32(font, Uint32(GlyphSet::codePointOf(a)),
                                                   Uint32(GlyphSet::codePointOf(b)));
      atlas->kerning[std::size_t(a * GlyphSet::kAsciiCount + b)] = std::int8_t(clamp(k, -127, 127));
    }
  }
  return atlas;
}

}  // namespace engine
