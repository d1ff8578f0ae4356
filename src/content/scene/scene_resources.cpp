#include "content/scene/scene_resources.h"

#include <bit>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "content/assets/avatars.h"
#include "content/assets/music.h"
#include "content/assets/sounds.h"
#include "content/assets/ui_sprites.h"
#include "engine/app/engine.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/disk_cache.h"

namespace content {

namespace {

engine::AudioClip toClip(std::string_view path, SoundData sound) {
  return engine::AudioClip(std::string(path), 1, std::move(sound.samples));
}

// The music is a minute of synthesis and the same every time. Where the game saves, it is
// kept in the cache folder and read from there (a few milliseconds, and none of the
// synthesis's working memory); elsewhere it is made once per process. Either way every
// scene's clip shares the one buffer: 5.9 MB is not worth a copy per scene.
using SharedSamples = std::shared_ptr<const std::vector<std::int16_t>>;

SharedSamples menuMusicOfTheProcess() {
  static const SharedSamples music =
      std::make_shared<const std::vector<std::int16_t>>(makeMenuMusic().samples);
  return music;
}

SharedSamples menuMusicSamples(const engine::Engine& engine) {
  const engine::DiskCache cache(engine.cacheDirectory());
  if (!cache.enabled()) return menuMusicOfTheProcess();
  // A scene built while another still plays (the game rebuilt after a reset) shares what
  // that one read.
  static std::filesystem::path readFrom;
  static std::weak_ptr<const std::vector<std::int16_t>> readLast;
  if (readFrom == engine.cacheDirectory()) {
    if (SharedSamples shared = readLast.lock()) return shared;
  }
  const std::uint64_t identity = menuMusicIdentity();
  SharedSamples samples;
  if (std::optional<std::vector<std::uint8_t>> bytes = cache.load(kMenuMusicCacheName, identity)) {
    if (std::optional<std::vector<std::int16_t>> read = samplesFromBytes(*bytes)) {
      samples = std::make_shared<const std::vector<std::int16_t>>(std::move(*read));
    }
  }
  if (!samples) {
    SoundData made = makeMenuMusic();
    (void)cache.store(kMenuMusicCacheName, identity, bytesOfSamples(made.samples));
    samples = std::make_shared<const std::vector<std::int16_t>>(std::move(made.samples));
  }
  readFrom = engine.cacheDirectory();
  readLast = samples;
  return samples;
}

}  // namespace

std::uint64_t menuMusicIdentity() {
  return engine::Fingerprint()
      .add(std::string_view("menu-music"))
      .add(std::uint64_t(kMenuMusicVersion))
      .add(std::uint64_t(engine::AudioClip::kSampleRate))
      .value();
}

std::vector<std::uint8_t> bytesOfSamples(std::span<const std::int16_t> samples) {
  static_assert(std::endian::native == std::endian::little, "samples are kept little-endian");
  std::vector<std::uint8_t> bytes(samples.size() * sizeof(std::int16_t));
  if (!bytes.empty()) std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}

std::optional<std::vector<std::int16_t>> samplesFromBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() % sizeof(std::int16_t) != 0) return std::nullopt;
  std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
  std::memcpy(samples.data(), bytes.data(), bytes.size());
  return samples;
}

engine::GameObject& registerSceneResources(engine::Engine& engine, Resources& res) {
  engine::ResourceLibrary& library = engine.resources();
  for (int i = 0; i < kHudCoinIconCount; ++i) {
    library.addSprite(std::string(kHudCoinSpritePaths[std::size_t(i)]),
                      res.sprite(res.add(makeHudCoinIcon(i))));
  }
  for (int i = 0; i < kAvatarCount; ++i) {
    library.addSprite(std::string(kAvatarSpritePaths[std::size_t(i)]),
                      res.sprite(res.add(makeAvatar(i, 256))));
  }

  engine::GameObject& holder = engine.scene().createObject("clipLibrary");
  auto& clips = holder.addComponent<ClipLibrary>();
  // In the order of kClipPaths.
  constexpr std::array<SoundKind, 10> kEffects{
      SoundKind::CoinHit1,    SoundKind::CoinHit2,    SoundKind::RailHit,
      SoundKind::PocketDrop1, SoundKind::PocketDrop2, SoundKind::StrikerHit1,
      SoundKind::StrikerHit2, SoundKind::ButtonClick, SoundKind::WinChime,
      SoundKind::TrayLand};
  static_assert(kEffects.size() == kClipPaths.size(), "one path for each effect");
  for (std::size_t i = 0; i < kEffects.size(); ++i) {
    library.addClip(std::string(kClipPaths[i]),
                    clips.add(toClip(kClipPaths[i], makeSound(kEffects[i]))));
  }
  library.addClip(std::string(kMenuMusicClipPath),
                  clips.add(engine::AudioClip(std::string(kMenuMusicClipPath), 1,
                                              menuMusicSamples(engine))));
  return holder;
}

}  // namespace content
