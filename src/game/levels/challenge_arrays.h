#pragma once
// The thirty challenge layouts: where each level puts its black target coins and its
// white obstacle coins. An entry (x, y) is the board position (x, 3.6, y); the second
// component is the board's z coordinate.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

#include "engine/core/math.h"
#include "game/main_script.h"

namespace game {

class challengeArrays final {
 public:
  // A level uses at most the nine coins of one colour for each list.
  static constexpr int kMaxSpots = 9;

  // A read-only list of at most nine spots, in placing order. Its storage is inline, so
  // the tables are complete before any code runs and reading them never allocates.
  class SpotList {
   public:
    // Lists are built at compile time only. A tenth spot would be written past the inline
    // storage, which a constant evaluation rejects, so it fails the build.
    consteval SpotList(std::initializer_list<Vector2> spots) {
      for (const Vector2& spot : spots) spots_[count_++] = spot;
    }

    [[nodiscard]] constexpr std::size_t size() const { return count_; }
    [[nodiscard]] constexpr bool empty() const { return count_ == 0; }
    // i must be below size().
    [[nodiscard]] constexpr const Vector2& operator[](std::size_t i) const { return spots_[i]; }
    [[nodiscard]] constexpr const Vector2* begin() const { return spots_.data(); }
    [[nodiscard]] constexpr const Vector2* end() const { return spots_.data() + count_; }
    [[nodiscard]] constexpr std::span<const Vector2> spots() const { return {begin(), count_}; }

   private:
    std::array<Vector2, kMaxSpots> spots_{};
    std::size_t count_ = 0;
  };

  using Table = std::array<SpotList, mainScript::TOTAL_CHALLENGE_LEVELS>;

  // Target spots per level index 0 .. 29; entry i goes to black coin 9 + i. Every level
  // has 3 to 9 targets, and the level is won when that many pieces have been pocketed.
  static const Table normalPos;
  // Obstacle spots per level index; entry i goes to white coin i. Level index 0 holds a
  // single (0, 0) that is never placed: the first level has no obstacles.
  static const Table enemyPos;

  // The number of targets of a level, the count the win test compares with.
  // level must be 0 .. 29.
  [[nodiscard]] static int targetCount(int level);

  // The obstacle spots that are put on the board for a level: the level's list, except
  // for level index 0, whose list is not placed (an empty span then). The span refers to
  // the table and stays valid for the life of the process. level must be 0 .. 29.
  [[nodiscard]] static std::span<const Vector2> placedObstacles(int level);
};

}  // namespace game
