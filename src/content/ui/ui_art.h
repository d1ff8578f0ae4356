#pragma once
// The pictures the screens show: the shared catalogue (portraits, coins, icons, striker
// skins, cue designs) and a few drawings only the screens need (switch tracks, the
// selection ring, the aiming-guide and control-scheme pictures).

#include <array>
#include <cstddef>  // engine/core/image.h needs size_t but does not include it

#include "content/assets/ui_sprites.h"
#include "content/resources.h"
#include "engine/core/image.h"

namespace engine {
class Engine;
}

namespace content::ui {

inline constexpr int kGuidePictureCount = 4;
inline constexpr int kControlPictureCount = 3;

// A switch track twice as wide as it is high: off is a dark track with the knob on the
// left, on an amber track with the knob on the right.
[[nodiscard]] engine::Texture makeSwitchTexture(bool on, int height = 64);
// A white ring on transparent, for tinting: the marker round a chosen picture.
[[nodiscard]] engine::Texture makeSelectionRing(int size = 192);
// The aiming guide of type 0 (none) .. 3 (long) on a rounded square of maple: striker,
// target coin and the lines and arrows each type draws between them.
[[nodiscard]] engine::Texture makeGuidePicture(int type, int size = 160);
// The control scheme 0 (set power), 1 (power flick), 2 (hit with cue), as a small drawing.
[[nodiscard]] engine::Texture makeControlPicture(int scheme, int size = 160);

// Every sprite the screens use. Portraits and coin pictures come from the scene's
// resources when it has registered them ("avatars/k", "guiballs/k") and are drawn here
// otherwise; the rest is drawn here into the given resources.
struct CanvasArt {
  std::array<const engine::Sprite*, 3> avatars{};
  std::array<const engine::Sprite*, 4> coins{};
  std::array<const engine::Sprite*, 9> icons{};
  std::array<const engine::Sprite*, 10> strikers{};
  std::array<const engine::Sprite*, 6> cues{};
  std::array<const engine::Sprite*, kGuidePictureCount> guides{};
  std::array<const engine::Sprite*, kControlPictureCount> controls{};
  const engine::Sprite* switchOff = nullptr;
  const engine::Sprite* switchOn = nullptr;
  const engine::Sprite* ring = nullptr;

  [[nodiscard]] const engine::Sprite* icon(IconKind kind) const { return icons[std::size_t(kind)]; }
};

// Also registers the guide pictures as "guides/0".."3" and the control pictures as
// "controls/0".."2" in the engine's resources when nothing is registered there yet, so
// the game can show them on the settings screen.
[[nodiscard]] CanvasArt makeCanvasArt(engine::Engine& engine, Resources& resources);

}  // namespace content::ui
