#pragma once
// The desktop's ads: the game's own "house" ads about its other modes, drawn by the game.
// A thin banner across the bottom of the menus, and a full-screen card with a close
// button that pauses the game while it shows.

#include "game/shell/ad_provider.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace content {

inline constexpr const char* kHouseBannerPath = "Canvas/HouseBanner";
inline constexpr const char* kHouseCardPath = "Canvas/HouseAd";

// Builds the banner and the card, hidden, at the top of the canvas root (over every
// screen).
void buildHouseAds(engine::Engine& engine, engine::GameObject& canvasRoot);

// Closes the card: the game goes on at the pace it had before.
void closeHouseCard(engine::Engine& engine);

class HouseAdProvider final : public game::AdProvider {
 public:
  // With visible false (a headless run) nothing is drawn and nothing pauses; the ad
  // manager still paces and logs the requests.
  HouseAdProvider(engine::Engine& engine, bool visible) : engine_(engine), visible_(visible) {}

  void initialise() override {}
  void showBanner() override;
  void hideBanner() override;
  void showInterstitial() override;

 private:
  engine::Engine& engine_;
  bool visible_;
};

}  // namespace content
