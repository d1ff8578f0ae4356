#pragma once
// The sprites and sound clips the game looks up by path in the engine's resource library,
// made from the generated assets and registered when the scene is built.
//
// Sprites: "guiballs/0" .. "guiballs/3" (HUD coins: white, black, queen, empty slot),
// "avatars/0" .. "avatars/2" (the players' portraits).
// Clips: "Sounds/ball-hit-1", "Sounds/ball-hit-2", "Sounds/rail-hit", "Sounds/pocket-1",
// "Sounds/pocket-2", "Sounds/striker-hit-1", "Sounds/striker-hit-2", "Sounds/button-click",
// "Sounds/win", and the menu music "Sounds/menu-music".

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>
#include <deque>
#include <string_view>

#include "content/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace content {

// Owns clips for the life of its object, so they live exactly as long as the scene that
// plays them. Clips keep their addresses as more are added.
class ClipLibrary final : public engine::Component {
 public:
  const engine::AudioClip& add(engine::AudioClip clip) {
    return clips_.emplace_back(std::move(clip));
  }
  [[nodiscard]] std::size_t size() const { return clips_.size(); }

 private:
  std::deque<engine::AudioClip> clips_;
};

inline constexpr std::array<std::string_view, 4> kHudCoinSpritePaths{"guiballs/0", "guiballs/1",
                                                                     "guiballs/2", "guiballs/3"};
inline constexpr std::array<std::string_view, 3> kAvatarSpritePaths{"avatars/0", "avatars/1",
                                                                    "avatars/2"};
inline constexpr std::array<std::string_view, 10> kClipPaths{
    "Sounds/ball-hit-1",    "Sounds/ball-hit-2",
    "Sounds/rail-hit",      "Sounds/pocket-1",
    "Sounds/pocket-2",      "Sounds/striker-hit-1",
    "Sounds/striker-hit-2", "Sounds/button-click",
    "Sounds/win",           "Sounds/tray"};

inline constexpr std::string_view kMenuMusicClipPath = "Sounds/menu-music";

// The menu music as the cache folder keeps it. The version names the music itself: change
// it whenever makeMenuMusic() makes other samples (a test pins their fingerprint to it), so
// that no run plays the old piece from its cache.
inline constexpr std::string_view kMenuMusicCacheName = "menu-music";
inline constexpr std::uint32_t kMenuMusicVersion = 1;
[[nodiscard]] std::uint64_t menuMusicIdentity();
[[nodiscard]] std::vector<std::uint8_t> bytesOfSamples(std::span<const std::int16_t> samples);
// Nothing for bytes that cannot be samples (none, or an odd count).
[[nodiscard]] std::optional<std::vector<std::int16_t>> samplesFromBytes(
    std::span<const std::uint8_t> bytes);

// Makes the sprites (kept in resources) and the clips (kept by a ClipLibrary on a new root
// object "clipLibrary", which it returns) and registers them all by path.
engine::GameObject& registerSceneResources(engine::Engine& engine, Resources& resources);

}  // namespace content
