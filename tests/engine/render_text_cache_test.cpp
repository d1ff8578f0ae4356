// The glyph atlases kept between runs: the same atlas comes back from the cache, a damaged
// file is built again (and mended), and a changed font file is never served an old atlas.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/disk_cache.h"
#include "engine/render/font_library.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::DiskCache;
using engine::FontFiles;
using engine::FontLibrary;
using engine::GlyphAtlas;

constexpr float kSize = 22.0f;

struct Fonts {
  FontFiles files;
  fs::path cache;
};

// The typeface copied into the test's folder, so its file can be changed.
Fonts copiedFonts(const testing_support::TempDir& dir) {
  const FontFiles usual;
  Fonts fonts{{(dir / "regular.ttf").string(), (dir / "bold.ttf").string()}, dir / "cache"};
  fs::copy_file(usual.regular, fonts.files.regular);
  fs::copy_file(usual.bold, fonts.files.bold);
  return fonts;
}

std::vector<std::uint8_t> atlasBytes(FontLibrary& library, bool bold) {
  float scale = 0.0f;
  const GlyphAtlas* atlas = library.atlas(kSize, bold, scale);
  if (atlas == nullptr) return {};
  EXPECT_FLOAT_EQ(scale, 1.0f);
  return FontLibrary::serialise(*atlas);
}

TEST(GlyphAtlasCache, ALaterRunReadsTheSameAtlasBack) {
  testing_support::TempDir dir;
  const Fonts fonts = copiedFonts(dir);
  FontLibrary first(fonts.files);
  first.setCache(DiskCache(fonts.cache));
  const std::vector<std::uint8_t> built = atlasBytes(first, true);
  ASSERT_FALSE(built.empty());
  EXPECT_EQ(first.atlasesBuilt(), 1);
  EXPECT_EQ(first.atlasesCached(), 0);

  FontLibrary second(fonts.files);
  second.setCache(DiskCache(fonts.cache));
  EXPECT_EQ(atlasBytes(second, true), built);
  EXPECT_EQ(second.atlasesBuilt(), 0);
  EXPECT_EQ(second.atlasesCached(), 1);
  // The other weight is an atlas of its own.
  EXPECT_NE(atlasBytes(second, false), built);
  EXPECT_EQ(second.atlasesBuilt(), 1);

  // And what came from the cache is what a library without one builds.
  FontLibrary uncached(fonts.files);
  EXPECT_EQ(atlasBytes(uncached, true), built);
}

TEST(GlyphAtlasCache, ADamagedFileIsBuiltAgainAndMended) {
  testing_support::TempDir dir;
  const Fonts fonts = copiedFonts(dir);
  std::vector<std::uint8_t> built;
  {
    FontLibrary first(fonts.files);
    first.setCache(DiskCache(fonts.cache));
    built = atlasBytes(first, false);
    ASSERT_FALSE(built.empty());
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fonts.cache)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  {
    // One glyph's pixel changed in the middle of the file.
    std::fstream file(files[0], std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(std::streamoff(fs::file_size(files[0]) / 2));
    file.put('\x7f');
  }
  FontLibrary second(fonts.files);
  second.setCache(DiskCache(fonts.cache));
  EXPECT_EQ(atlasBytes(second, false), built);
  EXPECT_EQ(second.atlasesBuilt(), 1);
  EXPECT_EQ(second.atlasesCached(), 0);

  FontLibrary third(fonts.files);
  third.setCache(DiskCache(fonts.cache));
  EXPECT_EQ(atlasBytes(third, false), built);
  EXPECT_EQ(third.atlasesCached(), 1);
}

TEST(GlyphAtlasCache, AChangedFontFileIsNeverServedTheOldAtlas) {
  testing_support::TempDir dir;
  const Fonts fonts = copiedFonts(dir);
  {
    FontLibrary first(fonts.files);
    first.setCache(DiskCache(fonts.cache));
    ASSERT_FALSE(atlasBytes(first, false).empty());
  }
  // The font updated in place: the same path, another modification time.
  fs::last_write_time(fonts.files.regular,
                      fs::last_write_time(fonts.files.regular) + std::chrono::hours(1));
  FontLibrary second(fonts.files);
  second.setCache(DiskCache(fonts.cache));
  ASSERT_FALSE(atlasBytes(second, false).empty());
  EXPECT_EQ(second.atlasesBuilt(), 1);
  EXPECT_EQ(second.atlasesCached(), 0);

  // Another font file altogether (here the bold face under the regular name).
  fs::copy_file(fonts.files.bold, fonts.files.regular, fs::copy_options::overwrite_existing);
  FontLibrary third(fonts.files);
  third.setCache(DiskCache(fonts.cache));
  FontLibrary boldOnly(FontFiles{fonts.files.bold, fonts.files.bold});
  EXPECT_EQ(atlasBytes(third, false), atlasBytes(boldOnly, false));
  EXPECT_EQ(third.atlasesBuilt(), 1);
}

TEST(GlyphAtlasCache, BytesThatAreNoAtlasAreRefused) {
  FontLibrary library;
  const std::vector<std::uint8_t> good = atlasBytes(library, false);
  ASSERT_FALSE(good.empty());
  ASSERT_NE(FontLibrary::deserialise(good), nullptr);
  EXPECT_EQ(FontLibrary::serialise(*FontLibrary::deserialise(good)), good);
  EXPECT_EQ(FontLibrary::deserialise({}), nullptr);
  std::vector<std::uint8_t> shorter(good.begin(), good.end() - 1);
  EXPECT_EQ(FontLibrary::deserialise(shorter), nullptr);
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_EQ(FontLibrary::deserialise(longer), nullptr);
  std::vector<std::uint8_t> wrongSize = good;
  wrongSize[0] = 0xff;  // pixel size 255: beyond the largest atlas
  EXPECT_EQ(FontLibrary::deserialise(wrongSize), nullptr);
}

}  // namespace
