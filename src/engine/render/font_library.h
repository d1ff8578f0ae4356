#pragma once
// Glyph atlases made from the UI typeface, one per (pixel size, weight), built the first
// time a size is asked for. CPU only: the renderer uploads the bitmaps.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/disk_cache.h"
#include "engine/render/text_layout.h"

namespace engine {

struct FontFiles {
  std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

class FontLibrary {
 public:
  explicit FontLibrary(FontFiles files = {});
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Smallest and largest atlas sizes; requests outside are drawn from the nearest one,
  // scaled.
  static constexpr int kMinPixelSize = 6;
  static constexpr int kMaxPixelSize = 160;
  // Beyond this many atlases (animated text sizes), the nearest existing one is scaled.
  static constexpr std::size_t kMaxAtlases = 24;

  // The atlas to draw text of pixelSize with, and in scale the factor from its size to the
  // one asked for. The atlas stays valid for the library's life. nullptr when the font file
  // cannot be read (said once on stderr; a missing bold face falls back to the regular one).
  [[nodiscard]] const GlyphAtlas* atlas(float pixelSize, bool bold, float& scale);
  // Keeps the atlases it builds in cache from now on, and takes them from there when the
  // font file, the size and the character set are the ones they were made from.
  void setCache(DiskCache cache) { cache_ = std::move(cache); }
  // How many atlases were built from the font and how many read from the cache.
  [[nodiscard]] int atlasesBuilt() const { return built_; }
  [[nodiscard]] int atlasesCached() const { return cached_; }

  // An atlas as the cache keeps it, and back; nullptr for bytes that are not one.
  [[nodiscard]] static std::vector<std::uint8_t> serialise(const GlyphAtlas& atlas);
  [[nodiscard]] static std::unique_ptr<GlyphAtlas> deserialise(std::span<const std::uint8_t> bytes);

  // False once the regular face has failed to open.
  [[nodiscard]] bool available() const { return !regularFailed_; }
  [[nodiscard]] std::size_t atlasCount() const { return atlases_.size(); }

 private:
  // Starts SDL_ttf once; false when it cannot.
  [[nodiscard]] bool startTtf();
  [[nodiscard]] void* face(bool bold);
  [[nodiscard]] std::unique_ptr<GlyphAtlas> build(void* font, int pixelSize, bool bold) const;
  // The atlas of pixelSize and weight, from the cache or built (and then cached).
  [[nodiscard]] std::unique_ptr<GlyphAtlas> obtain(int pixelSize, bool bold);
  // What a cached atlas must have been made from: the font file as it is now, its size
  // and weight, the character set and the rasteriser.
  [[nodiscard]] std::uint64_t identity(int pixelSize, bool bold) const;

  FontFiles files_;
  bool ttfReady_ = false;
  void* regular_ = nullptr;
  void* bold_ = nullptr;
  bool regularFailed_ = false;
  bool boldFailed_ = false;
  std::vector<std::unique_ptr<GlyphAtlas>> atlases_;
  DiskCache cache_;
  int built_ = 0;
  int cached_ = 0;
};

}  // namespace engine
