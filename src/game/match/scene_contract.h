#pragma once
// The sprites and clips the controller takes from the engine's resource library at start,
// by path. The content registers them when it builds the scene; a path it does not
// register leaves the controller without that picture or sound (nothing is drawn or
// played for it).

#include <array>
#include <string_view>

namespace game::scene_contract {

// Pocketed-coin pictures: a white coin, a black coin, the queen, an empty slot.
inline constexpr std::array<std::string_view, 4> kGuiBallSprites{"guiballs/0", "guiballs/1",
                                                                 "guiballs/2", "guiballs/3"};
// The three avatar pictures, in avatar order ("Adam", "Kali", "Player").
inline constexpr std::array<std::string_view, 3> kAvatarSprites{"avatars/0", "avatars/1",
                                                                "avatars/2"};
// The picture of each guide type, in GUIDE_TYPE order.
inline constexpr std::array<std::string_view, 4> kGuideSprites{"guides/0", "guides/1", "guides/2",
                                                               "guides/3"};
// The picture of each power-control scheme, in CONTROLS order.
inline constexpr std::array<std::string_view, 3> kControlSprites{"controls/0", "controls/1",
                                                                 "controls/2"};

inline constexpr std::array<std::string_view, 2> kCoinHitClips{"Sounds/ball-hit-1",
                                                               "Sounds/ball-hit-2"};
inline constexpr std::string_view kRailHitClip = "Sounds/rail-hit";
inline constexpr std::string_view kButtonClickClip = "Sounds/button-click";
inline constexpr std::array<std::string_view, 2> kStrikerHitClips{"Sounds/striker-hit-1",
                                                                  "Sounds/striker-hit-2"};
inline constexpr std::array<std::string_view, 2> kPocketClips{"Sounds/pocket-1", "Sounds/pocket-2"};
inline constexpr std::string_view kGameWinClip = "Sounds/win";
inline constexpr std::string_view kTrayLandClip = "Sounds/tray";

}  // namespace game::scene_contract
