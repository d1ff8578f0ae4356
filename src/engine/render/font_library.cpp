/*
 * Supplies glyph atlases on demand: an image for one pixel size and weight, with the metrics,
 * texture coordinates and kerning of the glyphs in GlyphSet. atlas() searches those already in
 * memory, then obtain() tries the cache, and only after that does face() open a font for build()
 * to draw and pack. SDL_ttf and the faces are started at first need, and a failure is remembered
 * so that it is reported once and not retried. identity() ties cached bytes to the fonts and
 * libraries that made them, while serialise() and deserialise() must agree field by field. The
 * library owns the atlases; callers get plain pointers.
 */
#include "engine/render/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// One glyph's pixels before packing: its alpha bounding box only.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;
};

// Draws one glyph in white and keeps only the alpha inside its tight bounding box. The metrics go
// to `info`, but the texture coordinates wait until build() has placed the glyph. A blank glyph
// such as the space returns a bitmap of width 0 with its advance still set.
GlyphBitmap renderGlyph(TTF_Font* font, char32_t cp, GlyphInfo& info) {
  GlyphBitmap bitmap;
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, Uint32(cp), &minX, &maxX, &minY, &maxY, &advance) != 0)
    return bitmap;
  info.advance = float(advance);
  SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, Uint32(cp), SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return bitmap;
  SDL_LockSurface(surface);
  // The box starts inside out, so a surface with no visible pixel leaves x1 below x0 and skips the
  // copy below.
  int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
  // Blended glyphs come as ARGB8888: their alpha is the top byte, read directly.
  const bool argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
  auto alphaAt = [&](int x, int y) {
    // Rows are `pitch` bytes apart, which may be more than the width times the pixel size.
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    if (argb) {
      Uint32 pixel = 0;
      std::memcpy(&pixel, row + x * 4, 4);
      return Uint8(pixel >> 24);
    }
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
    // Both ends are inclusive, hence the + 1: columns 2 to 5 make a width of 4.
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
  // Only after the last alphaAt(), which reads the surface's pixels directly.
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return bitmap;
}

// The smallest power of two not below v: 100 gives 128, 64 stays 64, and zero or less gives 1.
int nextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

}  // namespace

FontLibrary::FontLibrary(FontFiles files) : files_(std::move(files)) {}

// The faces must be closed before TTF_Quit. When bold text falls back to the regular face, bold_
// stays null, so that face is not closed twice.
FontLibrary::~FontLibrary() {
  if (regular_ != nullptr) TTF_CloseFont(static_cast<TTF_Font*>(regular_));
  if (bold_ != nullptr) TTF_CloseFont(static_cast<TTF_Font*>(bold_));
  if (ttfReady_) TTF_Quit();
}

// regularFailed_ stands for "no text at all": it is set when SDL_ttf does not start and also when
// face() cannot open the regular font. Either way later calls return false without another attempt
// or message.
bool FontLibrary::startTtf() {
  if (regularFailed_) return false;
  if (!ttfReady_) {
    if (TTF_Init() != 0) {
      std::fprintf(stderr, "renderer: the font library failed to start (%s); text is not drawn\n",
                   TTF_GetError());
      regularFailed_ = true;
      return false;
    }
    ttfReady_ = true;
  }
  return true;
}

void* FontLibrary::face(bool bold) {
  if (!startTtf()) return nullptr;
  // The regular face is opened even when bold is wanted, because it is the fallback; without it
  // neither weight is drawn.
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
  // One attempt only: after a failure boldFailed_ sends bold requests straight to the regular
  // face.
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

// Returns an atlas for the size rounded to whole pixels, and in `scale` the ratio of the wanted
// size to the atlas's own. Asking for 18.4 gives the atlas of 18 and a scale of about 1.022. A
// size that is not positive and finite counts as 18. Null means no font could be opened.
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
    // Remembers the closest size of the same weight in case the limit below applies; on a tie the
    // atlas made first stays.
    if (nearest == nullptr || std::abs(a->pixelSize - size) < std::abs(nearest->pixelSize - size)) {
      nearest = a.get();
    }
  }
  // At the limit the closest atlas is stretched instead of adding one: 40 wanted from an atlas of
  // 32 gives a scale of 1.25. A weight that has no atlas yet still gets its first one.
  if (atlases_.size() >= kMaxAtlases && nearest != nullptr) {
    scale = wanted / float(nearest->pixelSize);
    return nearest;
  }
  std::unique_ptr<GlyphAtlas> made = obtain(size, bold);
  if (made == nullptr) return nullptr;
  // The vector holds owning pointers, so atlases handed out earlier stay where they are when it
  // grows.
  atlases_.push_back(std::move(made));
  scale = wanted / float(size);
  return atlases_.back().get();
}

// Tries the cache first, which spares opening a face as well as drawing the glyphs. Bytes that are
// absent, malformed or for another size or weight lead to a fresh build, which is then stored.
std::unique_ptr<GlyphAtlas> FontLibrary::obtain(int pixelSize, bool bold) {
  const std::string name = "glyphs-" + std::to_string(pixelSize) + (bold ? "-bold" : "");
  // The identity names the rasteriser's version, which it tells once started.
  const bool useCache = cache_.enabled() && startTtf();
  const std::uint64_t id = useCache ? identity(pixelSize, bold) : 0;
  if (useCache) {
    if (auto bytes = cache_.load(name, id)) {
      if (auto atlas = deserialise(*bytes); atlas && atlas->pixelSize == pixelSize &&
                                             atlas->bold == bold) {
        ++cached_;
        return atlas;
      }
    }
  }
  void* font = face(bold);
  if (font == nullptr) return nullptr;
  std::unique_ptr<GlyphAtlas> atlas = build(font, pixelSize, bold);
  ++built_;
  // An atlas with no image, from a size the font refused, is not stored, so a later run tries
  // again. A failed store is ignored: it costs only the time to draw the atlas again.
  if (useCache && atlas->width > 0) (void)cache_.store(name, id, serialise(*atlas));
  return atlas;
}

namespace {

// The file's path, size and modification time: a font replaced or updated is another font.
void addFileIdentity(Fingerprint& fp, const std::string& path) {
  fp.add(path);
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // A file that cannot be examined adds all ones, so a font that appears later changes the
  // fingerprint.
  fp.add(ec ? ~std::uint64_t(0) : std::uint64_t(size));
  const auto time = std::filesystem::last_write_time(path, ec);
  fp.add(ec ? ~std::uint64_t(0) : std::uint64_t(time.time_since_epoch().count()));
}

}  // namespace

std::uint64_t FontLibrary::identity(int pixelSize, bool bold) const {
  // Bump when the way an atlas is made (or laid out in bytes) changes.
  constexpr std::uint64_t kAtlasVersion = 1;
  Fingerprint fp;
  fp.add(kAtlasVersion).add(std::uint64_t(pixelSize)).add(std::uint64_t(bold ? 1 : 0));
  addFileIdentity(fp, files_.regular);
  // A bold atlas may have been drawn from the regular face when the bold one was missing.
  if (bold) addFileIdentity(fp, files_.bold);
  for (int slot = 0; slot < GlyphSet::kCount; ++slot) {
    // An atlas holds its glyphs by slot, without their code points, so a reordered or changed set
    // must not match old bytes.
    fp.add(std::uint64_t(GlyphSet::codePointOf(slot)));
  }
  const SDL_version* ttf = TTF_Linked_Version();
  // Another version of either library may draw the same glyph with different pixels.
  fp.add(std::uint64_t(ttf->major) << 16 | std::uint64_t(ttf->minor) << 8 | ttf->patch);
  int ftMajor = 0, ftMinor = 0, ftPatch = 0;
  TTF_GetFreeTypeVersion(&ftMajor, &ftMinor, &ftPatch);
  fp.add(std::uint64_t(ftMajor) << 16 | std::uint64_t(ftMinor) << 8 | std::uint64_t(ftPatch));
  return fp.value();
}

namespace {

// Appends values byte by byte, lowest byte first, whatever the machine's own order: 0x01020304
// becomes 04 03 02 01. Floats are written as their 32 bits, so they come back exactly.
class Writer {
 public:
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(v >> (8 * i)));
  }
  void f32(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    u32(bits);
  }
  void raw(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
  }
  std::vector<std::uint8_t> bytes;
};

// Takes back what Writer wrote, in the same order. Each read first checks that enough bytes remain
// and otherwise returns false without moving, so at_ never passes the end and the subtraction
// cannot wrap. f32 also returns false for NaN and infinity, so damaged metrics do not reach the
// layout of text.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool u32(std::uint32_t& v) {
    if (bytes_.size() - at_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(bytes_[at_ + std::size_t(i)]) << (8 * i);
    at_ += 4;
    return true;
  }
  bool f32(float& f) {
    std::uint32_t bits = 0;
    if (!u32(bits)) return false;
    std::memcpy(&f, &bits, sizeof f);
    return std::isfinite(f);
  }
  bool raw(void* data, std::size_t size) {
    if (bytes_.size() - at_ < size) return false;
    std::memcpy(data, bytes_.data() + at_, size);
    at_ += size;
    return true;
  }
  [[nodiscard]] bool atEnd() const { return at_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace

// The order of the writes is the format. Changing it means changing deserialise() to match and
// raising kAtlasVersion, or old bytes would be read under the new layout.
std::vector<std::uint8_t> FontLibrary::serialise(const GlyphAtlas& atlas) {
  Writer w;
  w.u32(std::uint32_t(atlas.pixelSize));
  w.u32(atlas.bold ? 1u : 0u);
  w.f32(atlas.ascent);
  w.f32(atlas.descent);
  w.f32(atlas.lineSkip);
  // Fixed by the code, but written so that the reader can reject bytes made for another number of
  // slots.
  w.u32(std::uint32_t(GlyphSet::kCount));
  for (const GlyphInfo& g : atlas.glyphs) {
    for (const float f : {g.advance, g.left, g.top, g.width, g.height, g.u0, g.v0, g.u1, g.v1}) {
      w.f32(f);
    }
  }
  w.u32(std::uint32_t(atlas.kerning.size()));
  w.raw(atlas.kerning.data(), atlas.kerning.size());
  w.u32(std::uint32_t(atlas.width));
  w.u32(std::uint32_t(atlas.height));
  w.raw(atlas.alpha.data(), atlas.alpha.size());
  // `bytes` is a member, so a plain return would copy the whole image.
  return std::move(w.bytes);
}

// Returns null at the first value that is missing or out of range, never a partly filled atlas.
// Counts and dimensions are checked before they size a buffer, so damaged bytes cannot ask for a
// huge allocation.
std::unique_ptr<GlyphAtlas> FontLibrary::deserialise(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  auto atlas = std::make_unique<GlyphAtlas>();
  std::uint32_t size = 0, bold = 0, count = 0, kerning = 0, width = 0, height = 0;
  if (!r.u32(size) || size < std::uint32_t(kMinPixelSize) || size > std::uint32_t(kMaxPixelSize) ||
      !r.u32(bold) || bold > 1 || !r.f32(atlas->ascent) || !r.f32(atlas->descent) ||
      !r.f32(atlas->lineSkip) || !r.u32(count) || count != std::uint32_t(GlyphSet::kCount)) {
    return nullptr;
  }
  atlas->pixelSize = int(size);
  atlas->bold = bold == 1;
  for (GlyphInfo& g : atlas->glyphs) {
    for (float* f : {&g.advance, &g.left, &g.top, &g.width, &g.height, &g.u0, &g.v0, &g.u1, &g.v1}) {
      if (!r.f32(*f)) return nullptr;
    }
  }
  constexpr std::uint32_t kPairs = GlyphSet::kAsciiCount * GlyphSet::kAsciiCount;
  // The table is indexed by pair without a bounds entry of its own, so it must hold exactly one
  // byte for each pair.
  if (!r.u32(kerning) || kerning != kPairs) return nullptr;
  atlas->kerning.resize(kerning);
  if (!r.raw(atlas->kerning.data(), kerning)) return nullptr;
  // With 4096 as the limit each way the image takes at most 16 MiB.
  if (!r.u32(width) || !r.u32(height) || width < 1 || height < 1 || width > 4096 ||
      height > 4096) {
    return nullptr;
  }
  atlas->width = int(width);
  atlas->height = int(height);
  atlas->alpha.resize(std::size_t(width) * std::size_t(height));
  // Bytes left over mean the layout is not the one expected, so they count as a failure too.
  if (!r.raw(atlas->alpha.data(), atlas->alpha.size()) || !r.atEnd()) return nullptr;
  return atlas;
}

// Works in passes because the atlas's size depends on the glyphs: draw them all, choose a width,
// give each a place, then copy the pixels and compute the texture coordinates. Slots the font
// lacks and the kerning table are filled last. If the font refuses the size, the atlas comes back
// without an image.
std::unique_ptr<GlyphAtlas> FontLibrary::build(void* fontHandle, int pixelSize, bool bold) const {
  auto* font = static_cast<TTF_Font*>(fontHandle);
  auto atlas = std::make_unique<GlyphAtlas>();
  atlas->pixelSize = pixelSize;
  atlas->bold = bold;
  if (TTF_SetFontSize(font, pixelSize) != 0) return atlas;
  atlas->ascent = float(TTF_FontAscent(font));
  // SDL_ttf gives the descent as a negative height below the baseline; here it is a positive
  // distance.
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
    // Counts the one-pixel gap with each glyph. The factor 1.3 below allows for space lost at the
    // ends and tops of the shelves: an area of 20000 gives a side of about 161, rounded up to 256.
    area +=
        long(bitmaps[std::size_t(slot)].width + 1) * long(bitmaps[std::size_t(slot)].height + 1);
  }

  // Shelf packing with a pixel of space between glyphs, so linear filtering of a scaled
  // glyph never picks up its neighbour.
  atlas->width = std::clamp(nextPowerOfTwo(int(std::sqrt(double(area) * 1.3))), 64, 4096);
  // x and y are where the next glyph goes, starting one pixel in from the edges; `shelf` is the
  // tallest glyph in the current row.
  int x = 1, y = 1, shelf = 0;
  std::vector<std::pair<int, int>> origin(GlyphSet::kCount, {0, 0});
  for (int slot = 0; slot < GlyphSet::kCount; ++slot) {
    const GlyphBitmap& b = bitmaps[std::size_t(slot)];
    if (b.width == 0) continue;
    // The gap on the right must fit as well: at x = 50 in a width of 64, a glyph 13 wide stays and
    // one 14 wide starts a new row.
    if (x + b.width + 1 > atlas->width) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    origin[std::size_t(slot)] = {x, y};
    x += b.width + 1;
    shelf = std::max(shelf, b.height);
  }
  // y + shelf is the bottom of the last row, and one more pixel keeps the gap below it.
  atlas->height = nextPowerOfTwo(y + shelf + 1);
  // Zero alpha everywhere first, so the gaps between glyphs are transparent.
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
    // Coordinates are fractions of the atlas, with u1 and v1 one past the last pixel: 8 columns
    // from x = 1 in a width of 64 run from 1/64 to 9/64.
    g.u0 = float(ox) * invW;
    g.v0 = float(oy) * invH;
    g.u1 = float(ox + b.width) * invW;
    g.v1 = float(oy + b.height) * invH;
  }
  // Taken after the loop above, so that it carries its texture coordinates. Missing characters
  // then share its pixels and metrics without taking room of their own.
  const GlyphInfo replacement = atlas->glyphs[GlyphSet::kReplacementSlot];
  for (int slot = 0; slot < GlyphSet::kCount; ++slot) {
    if (!provided[std::size_t(slot)]) atlas->glyphs[std::size_t(slot)] = replacement;
  }

  atlas->kerning.assign(std::size_t(GlyphSet::kAsciiCount * GlyphSet::kAsciiCount), 0);
  for (int a = 0; a < GlyphSet::kAsciiCount; ++a) {
    for (int b = 0; b < GlyphSet::kAsciiCount; ++b) {
      const int k = TTF_GetFontKerningSizeGlyphs32(font, Uint32(GlyphSet::codePointOf(a)),
                                                   Uint32(GlyphSet::codePointOf(b)));
      // Row a is the left character and column b the one after it. The kerning, in pixels at this
      // atlas's size, is clamped to fit one signed byte.
      atlas->kerning[std::size_t(a * GlyphSet::kAsciiCount + b)] = std::int8_t(clamp(k, -127, 127));
    }
  }
  return atlas;
}

}  // namespace engine
