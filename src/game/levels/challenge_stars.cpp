/*
 * Rates a clear by shots against targets and keeps each level's best rating; shown and record both
 * read through stored, so a damaged value counts as 0.
 */
#include "game/levels/challenge_stars.h"

#include <algorithm>

#include "engine/store/store.h"

namespace game::challengeStars {

int forClear(int shotsUsed, int targets) {
  const int shots = std::max(shotsUsed, 1);
  const int coins = std::max(targets, 1);
  if (shots <= coins) return 3;
  // With 5 coins, 10 shots still earn two stars and 11 earn one; the 64-bit product keeps doubling
  // a huge count from overflowing.
  if (static_cast<long long>(shots) <= 2LL * coins) return 2;
  return 1;
}

std::string key(int level) { return "challengeStars" + std::to_string(level); }

int stored(const engine::Store& store, int level) {
  const int value = store.getInt(key(level), 0);
  return value >= 0 && value <= kMaxStars ? value : 0;
}

int shown(const engine::Store& store, int level, int highestUnlocked) {
  const int kept = stored(store, level);
  if (kept > 0) return kept;
  return level < highestUnlocked ? 1 : 0;
}

int record(engine::Store& store, int level, int stars) {
  const int earned = std::clamp(stars, 0, kMaxStars);
  const int kept = stored(store, level);
  // As kept is at least 0, zero stars are never written.
  if (earned <= kept) return kept;
  store.setInt(key(level), earned);
  return earned;
}

}  // namespace game::challengeStars
