// The menu music kept in the cache folder: read back when it is whole and made for this
// music, made again (and the file mended) when it is damaged or stale.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "content/assets/music.h"
#include "content/resources.h"
#include "content/scene/scene_resources.h"
#include "engine/app/engine.h"
#include "engine/core/disk_cache.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::int16_t>& theMusic() {
  static const std::vector<std::int16_t> samples = content::makeMenuMusic().samples;
  return samples;
}

// The samples of the music clip a scene built in an engine saving to dataDir plays.
std::vector<std::int16_t> musicOfAScene(const fs::path& dataDir) {
  engine::EngineSettings settings;
  settings.dataDir = dataDir;
  engine::Engine engine(settings);
  content::Resources resources;
  (void)content::registerSceneResources(engine, resources);
  const engine::AudioClip* clip = engine.resources().clip(content::kMenuMusicClipPath);
  if (clip == nullptr) return {};
  return {clip->samples().begin(), clip->samples().end()};
}

engine::DiskCache cacheIn(const fs::path& dataDir) { return engine::DiskCache(dataDir / "cache"); }

TEST(MenuMusicCache, TheVersionNamesTheseSamples) {
  // When the music changes, so must kMenuMusicVersion (and this fingerprint with it).
  ASSERT_EQ(content::kMenuMusicVersion, 1u);
  EXPECT_EQ(engine::Fingerprint().add(content::bytesOfSamples(theMusic())).value(),
            6696771851152871041ull);
}

TEST(MenuMusicCache, ALaterSceneReadsTheMusicFromTheCache) {
  testing_support::TempDir dir;
  EXPECT_EQ(musicOfAScene(dir.path()), theMusic());
  const auto kept = cacheIn(dir.path()).load(content::kMenuMusicCacheName,
                                             content::menuMusicIdentity());
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(content::samplesFromBytes(*kept), theMusic());
  // What the cache holds is what is played: another valid entry in its place is heard.
  const std::vector<std::int16_t> marker(100, 7);
  ASSERT_TRUE(cacheIn(dir.path()).store(content::kMenuMusicCacheName, content::menuMusicIdentity(),
                                        content::bytesOfSamples(marker)));
  EXPECT_EQ(musicOfAScene(dir.path()), marker);
}

TEST(MenuMusicCache, ADamagedFileIsMadeAgainAndMended) {
  testing_support::TempDir dir;
  ASSERT_EQ(musicOfAScene(dir.path()), theMusic());
  const fs::path file = cacheIn(dir.path()).pathOf(content::kMenuMusicCacheName);
  {
    std::fstream damaged(file, std::ios::binary | std::ios::in | std::ios::out);
    damaged.seekp(std::streamoff(fs::file_size(file) / 3));
    damaged.put('\x55');
    damaged.put('\x55');
  }
  ASSERT_FALSE(cacheIn(dir.path())
                   .load(content::kMenuMusicCacheName, content::menuMusicIdentity())
                   .has_value());
  EXPECT_EQ(musicOfAScene(dir.path()), theMusic());
  const auto mended = cacheIn(dir.path()).load(content::kMenuMusicCacheName,
                                               content::menuMusicIdentity());
  ASSERT_TRUE(mended.has_value());
  EXPECT_EQ(content::samplesFromBytes(*mended), theMusic());
}

TEST(MenuMusicCache, MusicKeptForAnotherIdentityIsNotPlayed) {
  testing_support::TempDir dir;
  const std::vector<std::int16_t> old(100, 3);
  ASSERT_TRUE(cacheIn(dir.path()).store(content::kMenuMusicCacheName,
                                        content::menuMusicIdentity() + 1,
                                        content::bytesOfSamples(old)));
  EXPECT_EQ(musicOfAScene(dir.path()), theMusic());
  // Odd bytes are no samples.
  const std::vector<std::uint8_t> odd(5, 1);
  EXPECT_FALSE(content::samplesFromBytes(odd).has_value());
  EXPECT_FALSE(content::samplesFromBytes({}).has_value());
}

// Scenes alive at once (the game rebuilt behind the one on screen) play one buffer of the
// music, whether it was read from the cache or made.
TEST(MenuMusicCache, ScenesAliveAtOnceShareOneBufferOfTheMusic) {
  testing_support::TempDir dir;
  for (const bool saving : {true, false}) {
    SCOPED_TRACE(saving ? "read from the cache" : "made, without saving");
    engine::EngineSettings settings;
    if (saving) settings.dataDir = dir.path();
    engine::Engine first(settings);
    engine::Engine second(settings);
    content::Resources firstResources;
    content::Resources secondResources;
    (void)content::registerSceneResources(first, firstResources);
    (void)content::registerSceneResources(second, secondResources);
    const engine::AudioClip* a = first.resources().clip(content::kMenuMusicClipPath);
    const engine::AudioClip* b = second.resources().clip(content::kMenuMusicClipPath);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->samples().size(), theMusic().size());
    EXPECT_EQ(a->samples().data(), b->samples().data());
  }
}

TEST(MenuMusicCache, WithoutSavingNothingIsKept) {
  engine::Engine engine(engine::EngineSettings{});
  EXPECT_TRUE(engine.cacheDirectory().empty());
}

}  // namespace
