#pragma once
// The advertising wrapper: banners on request, and full-screen ads paced so that, after
// one has shown, the next waits a pause drawn from [MinimumToShowInt, MaxmumToShowInt)
// seconds of real time. One lives for the whole run, across scene changes; the app owns
// it and the scenes reach it through instance.

#include <cstdint>
#include <string_view>

#include "engine/core/random.h"

namespace engine {
class Engine;
}  // namespace engine

namespace game {

class AdProvider;

class AdManager {
 public:
  // The first manager made becomes instance; a later one removes itself at once: it stays
  // inert and every request to it does nothing. The provider and the engine must outlive it.
  // The pauses are drawn from a generator of their own, seeded with seed, so that whether
  // ads are asked for never changes the game's own random numbers.
  AdManager(engine::Engine& engine, AdProvider& provider, std::uint64_t seed);
  ~AdManager();
  AdManager(const AdManager&) = delete;
  AdManager& operator=(const AdManager&) = delete;

  static inline AdManager* instance = nullptr;

  // The range of the pause between two full-screen ads, whole seconds.
  int MinimumToShowInt = 60;
  int MaxmumToShowInt = 120;
  // The pause drawn at the last request.
  int runDumbTime = 0;

  // Off: every request does nothing (no ads at all, as the player chose).
  bool enabled = true;

  void ShowBanner();
  void HideBanner();
  // A full-screen ad when one may show now, else nothing: the request is dropped, not
  // queued.
  void ShowInt();

  // A full-screen ad may show now: true from the start, false from an ad until its pause
  // has passed.
  [[nodiscard]] bool CanShow() const;
  [[nodiscard]] bool removed() const { return removed_; }
  [[nodiscard]] bool bannerShown() const { return bannerShown_; }

 private:
  void logAd(std::string_view kind, std::string_view action);

  engine::Engine& engine_;
  AdProvider& provider_;
  engine::Random pacing_;
  bool removed_ = false;
  bool bannerShown_ = false;
  // Real time from which CanShow is true again.
  double canShowFrom_ = 0.0;
};

}  // namespace game
