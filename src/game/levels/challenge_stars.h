#pragma once
// The stars a cleared challenge level earns by the shots it took, and the best of them
// kept in the store: one key a level, "challengeStars0" .. "challengeStars29".

#include <string>

namespace engine {
class Store;
}

namespace game::challengeStars {

inline constexpr int kMaxStars = 3;

// Stars for a level cleared in shotsUsed strikes with `targets` coins to pocket: three
// for a coin a shot or better, two within twice the coins, one for any other clear.
// A count below 1 (no shot, no target) is treated as 1, so a clear earns at least one.
[[nodiscard]] int forClear(int shotsUsed, int targets);

// The store key of level index `level`.
[[nodiscard]] std::string key(int level);

// The best stars stored for `level`: 0 .. 3, and 0 for a missing or damaged value.
[[nodiscard]] int stored(const engine::Store& store, int level);

// What the level select shows for `level`: the stored stars, or one for a level cleared
// before stars were kept (below highestUnlocked, the index of the highest open level).
[[nodiscard]] int shown(const engine::Store& store, int level, int highestUnlocked);

// Keeps `stars` for `level` unless the store holds as many already; a damaged stored
// value is replaced. Returns the stars now kept.
int record(engine::Store& store, int level, int stars);

}  // namespace game::challengeStars
