#pragma once
// Who this program is: the names the engine and the desktop know it by. The engine is
// told these; it names no game of its own.

#include <string_view>

#ifndef CARROM_VERSION
#error "the build defines CARROM_VERSION from the project's version"
#endif
#ifndef CARROM_STORE_ADDRESS
#error "the build defines CARROM_STORE_ADDRESS, the store the rating button opens"
#endif

namespace app {

inline constexpr std::string_view kApplicationName = "carrom";
inline constexpr std::string_view kVersion = CARROM_VERSION;
// The identifier the store and the desktop entry know the game by.
inline constexpr std::string_view kApplicationId = "com.carromboard.game";
inline constexpr std::string_view kWindowTitle = "Carrom";
// The folder under the user's data directory; saved data already lives there.
inline constexpr std::string_view kDataDirName = "carrom";
// A stored setting: 0 turns every ad request into nothing, as --no-ads does.
inline constexpr const char* kAdsSettingKey = "showAds";
inline constexpr std::string_view kStoreAddress = CARROM_STORE_ADDRESS;
inline constexpr std::string_view kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr std::string_view kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace app
