#pragma once
// Shows the ad banner on the menus and hides it for the match: the in-game screen, the
// pause menu, the help overlay and any message box, so it never lies over the controls.

#include <string>

#include "engine/scene/component.h"

namespace game {

class bannerByScreen final : public engine::Behaviour {
 public:
  void start() override;
  void update() override;

  // Whether the banner belongs on this screen.
  [[nodiscard]] static bool isMenuScreen(const std::string& screen);

 private:
  std::string shownFor_;
  bool first_ = true;
};

}  // namespace game
