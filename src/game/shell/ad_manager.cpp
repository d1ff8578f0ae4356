/*
 * Paces full-screen ads on the engine's real-time clock, ignores repeated banner requests, and
 * passes the rest to the provider and the event log. Each request tests removed_ first, so a
 * second manager never reaches the provider. ShowInt moves canShowFrom_ forward after an ad, and
 * CanShow holds later requests to it.
 */
#include "game/shell/ad_manager.h"

#include "engine/app/engine.h"
#include "game/shell/ad_provider.h"

namespace game {

AdManager::AdManager(engine::Engine& engine, AdProvider& provider, std::uint64_t seed)
    : engine_(engine), provider_(provider), pacing_(seed) {
  if (instance != nullptr) {
    removed_ = true;
    return;
  }
  instance = this;
  canShowFrom_ = engine_.clock().realTimePrecise();
  provider_.initialise();
}

AdManager::~AdManager() {
  // An inert duplicate must not clear the pointer to the manager still in use.
  if (instance == this) instance = nullptr;
}

bool AdManager::CanShow() const {
  return !removed_ && engine_.clock().realTimePrecise() >= canShowFrom_;
}

void AdManager::logAd(std::string_view kind, std::string_view action) {
  engine::EventLog& log = engine_.eventLog();
  if (!log.enabled()) return;
  log.begin("ad").field("kind", kind).field("action", action);
  log.commit();
}

void AdManager::ShowBanner() {
  if (removed_ || !enabled || bannerShown_) return;
  bannerShown_ = true;
  provider_.showBanner();
  logAd("banner", "show");
}

void AdManager::HideBanner() {
  // Unlike ShowBanner this ignores enabled, so a banner already up can still be taken down once
  // ads are switched off.
  if (removed_ || !bannerShown_) return;
  bannerShown_ = false;
  provider_.hideBanner();
  logAd("banner", "hide");
}

void AdManager::ShowInt() {
  if (removed_ || !enabled) return;
  // Drawn on every request, shown or not. Equal bounds are that pause (the half-open
  // range would be empty), and crossed bounds are taken the other way round.
  const int low = MinimumToShowInt < MaxmumToShowInt ? MinimumToShowInt : MaxmumToShowInt;
  const int high = MinimumToShowInt < MaxmumToShowInt ? MaxmumToShowInt : MinimumToShowInt;
  runDumbTime = low == high ? low : pacing_.range(low, high);
  if (!CanShow()) {
    logAd("interstitial", "dropped");
    return;
  }
  provider_.showInterstitial();
  logAd("interstitial", "show");
  const double pause = runDumbTime > 0 ? double(runDumbTime) : 0.0;
  // An ad shown at 300 s with a draw of 90 keeps CanShow false until 390 s.
  canShowFrom_ = engine_.clock().realTimePrecise() + pause;
}

}  // namespace game
