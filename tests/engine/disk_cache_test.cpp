#include "engine/core/disk_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::DiskCache;

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<char> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

TEST(DiskCache, KeepsBytesBetweenInstancesForTheSameIdentity) {
  testing_support::TempDir dir;
  const std::vector<std::uint8_t> payload = bytesOf("an atlas, as bytes");
  ASSERT_TRUE(DiskCache(dir / "cache").store("entry", 42, payload));
  // Another cache on the same folder (a later run) finds it.
  const auto loaded = DiskCache(dir / "cache").load("entry", 42);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(*loaded, payload);
  // An empty entry is an entry too.
  ASSERT_TRUE(DiskCache(dir / "cache").store("empty", 7, {}));
  EXPECT_EQ(DiskCache(dir / "cache").load("empty", 7), std::vector<std::uint8_t>{});
  // Only the entries' own files are written.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir / "cache")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"empty.cache", "entry.cache"}));
}

TEST(DiskCache, AnotherIdentityFindsNothing) {
  testing_support::TempDir dir;
  const DiskCache cache(dir / "cache");
  ASSERT_TRUE(cache.store("entry", 1, bytesOf("made from the old font")));
  EXPECT_FALSE(cache.load("entry", 2).has_value());
  // Storing for the new identity replaces the old entry.
  ASSERT_TRUE(cache.store("entry", 2, bytesOf("made from the new font")));
  EXPECT_EQ(cache.load("entry", 2), bytesOf("made from the new font"));
  EXPECT_FALSE(cache.load("entry", 1).has_value());
}

TEST(DiskCache, EveryDamagedFileReadsAsAbsent) {
  testing_support::TempDir dir;
  const DiskCache cache(dir / "cache");
  const std::vector<std::uint8_t> payload(1000, 0x5a);
  ASSERT_TRUE(cache.store("entry", 9, payload));
  const fs::path file = cache.pathOf("entry");
  const std::vector<char> good = readFile(file);
  ASSERT_GT(good.size(), payload.size());

  // Each byte of the header and some of the contents, changed one at a time.
  for (std::size_t at : {std::size_t(0), std::size_t(7), std::size_t(8), std::size_t(12),
                         std::size_t(20), std::size_t(28), std::size_t(35), good.size() / 2,
                         good.size() - 1}) {
    std::vector<char> bad = good;
    bad[at] = char(bad[at] ^ 0x01);
    writeFile(file, bad);
    EXPECT_FALSE(cache.load("entry", 9).has_value()) << "byte " << at << " changed";
  }
  std::vector<char> shorter(good.begin(), good.end() - 1);
  writeFile(file, shorter);
  EXPECT_FALSE(cache.load("entry", 9).has_value()) << "truncated";
  std::vector<char> longer = good;
  longer.push_back('x');
  writeFile(file, longer);
  EXPECT_FALSE(cache.load("entry", 9).has_value()) << "extended";
  writeFile(file, {});
  EXPECT_FALSE(cache.load("entry", 9).has_value()) << "empty";
  // A huge declared size is refused without trying to read it.
  std::vector<char> huge = good;
  huge[27] = char(0x7f);
  writeFile(file, huge);
  EXPECT_FALSE(cache.load("entry", 9).has_value()) << "huge size";

  // Written again, it is whole again.
  writeFile(file, good);
  EXPECT_EQ(cache.load("entry", 9), payload);
}

TEST(DiskCache, AFolderThatCannotBeWrittenKeepsNothingAndFailsQuietly) {
  testing_support::TempDir dir;
  // A file where the folder should be.
  writeFile(dir / "cache", {'x'});
  const DiskCache blocked(dir / "cache");
  EXPECT_FALSE(blocked.store("entry", 1, bytesOf("data")));
  EXPECT_FALSE(blocked.load("entry", 1).has_value());
  // A cache without a folder keeps nothing.
  const DiskCache none;
  EXPECT_FALSE(none.enabled());
  EXPECT_FALSE(none.store("entry", 1, bytesOf("data")));
  EXPECT_FALSE(none.load("entry", 1).has_value());
  // Names that could reach outside the folder are refused.
  const DiskCache cache(dir / "other");
  EXPECT_FALSE(cache.store("../prefs.sqlite3", 1, bytesOf("data")));
  EXPECT_FALSE(cache.store("a/b", 1, bytesOf("data")));
  EXPECT_FALSE(fs::exists(dir / "prefs.sqlite3.cache"));
}

TEST(DiskCache, FingerprintsTellInputsApart) {
  using engine::Fingerprint;
  EXPECT_EQ(Fingerprint().add("font").add(std::uint64_t(20)).value(),
            Fingerprint().add("font").add(std::uint64_t(20)).value());
  EXPECT_NE(Fingerprint().add("ab").add("c").value(), Fingerprint().add("a").add("bc").value());
  EXPECT_NE(Fingerprint().add(std::uint64_t(1)).value(), Fingerprint().add(std::uint64_t(2)).value());
}

}  // namespace
