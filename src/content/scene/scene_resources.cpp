#include "content/scene/scene_resources.h"

#include <string>

#include "content/assets/avatars.h"
#include "content/assets/music.h"
#include "content/assets/sounds.h"
#include "content/assets/ui_sprites.h"
#include "engine/app/engine.h"

namespace content {

namespace {

engine::AudioClip toClip(std::string_view path, SoundData sound) {
  return engine::AudioClip(std::string(path), 1, std::move(sound.samples));
}

// The music is a minute of synthesis and the same every time: made once per process, and
// each scene gets its own copy of the samples.
const SoundData& menuMusic() {
  static const SoundData music = makeMenuMusic();
  return music;
}

}  // namespace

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
                  clips.add(toClip(kMenuMusicClipPath, menuMusic())));
  return holder;
}

}  // namespace content
