#pragma once
// Glyph atlases made from the UI typeface, one per (pixel size, weight), built the first
// time a size is asked for. CPU only: the renderer uploads the bitmaps.

#include <memory>
#include <string>
#include <vector>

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
  // False once the regular face has failed to open.
  [[nodiscard]] bool available() const { return !regularFailed_; }
  [[nodiscard]] std::size_t atlasCount() const { return atlases_.size(); }

 private:
  [[nodiscard]] void* face(bool bold);
  [[nodiscard]] std::unique_ptr<GlyphAtlas> build(void* font, int pixelSize, bool bold) const;

  FontFiles files_;
  bool ttfReady_ = false;
  void* regular_ = nullptr;
  void* bold_ = nullptr;
  bool regularFailed_ = false;
  bool boldFailed_ = false;
  std::vector<std::unique_ptr<GlyphAtlas>> atlases_;
};

}  // namespace engine
