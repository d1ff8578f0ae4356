#pragma once
// The seam between the ad manager and whatever shows the ads: a store's advertising
// package on a phone, the game's own house ads on the desktop, nothing in a headless run.

namespace game {

class AdProvider {
 public:
  virtual ~AdProvider() = default;
  // Once, when the ad manager wakes.
  virtual void initialise() = 0;
  // A banner across the bottom of the screen, as wide as the screen allows.
  virtual void showBanner() = 0;
  virtual void hideBanner() = 0;
  // A full-screen ad; it closes by itself or by the player, with no word back.
  virtual void showInterstitial() = 0;
};

}  // namespace game
