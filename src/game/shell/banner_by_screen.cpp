#include "game/shell/banner_by_screen.h"

#include "game/main_script.h"
#include "game/shell/ad_manager.h"

namespace game {

bool bannerByScreen::isMenuScreen(const std::string& screen) {
  return screen != "InGame" && screen != "Pause" && screen != "Help" && screen != "MessageBox";
}

void bannerByScreen::start() {
  // A scene played afresh has its own banner, still hidden: start from there.
  if (AdManager::instance != nullptr) AdManager::instance->HideBanner();
}

void bannerByScreen::update() {
  AdManager* ads = AdManager::instance;
  if (ads == nullptr) return;
  const std::string& screen = mainScript::curScreen;
  if (!first_ && screen == shownFor_) return;
  first_ = false;
  shownFor_ = screen;
  if (isMenuScreen(screen)) {
    ads->ShowBanner();
  } else {
    ads->HideBanner();
  }
}

}  // namespace game
