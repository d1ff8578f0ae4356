// The stars of a cleared challenge level: earned by shots against the level's coins, kept
// as the best per level, and read back safely whatever the store holds.

#include "game/levels/challenge_stars.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/store/store.h"

namespace {

namespace stars = game::challengeStars;

TEST(ChallengeStars, ShotsAgainstTheCoinsGiveOneToThreeStars) {
  struct Case {
    int shots;
    int targets;
    int expected;
  };
  const Case cases[] = {
      {1, 3, 3},         // several coins in one shot
      {3, 3, 3},         // a coin a shot
      {4, 3, 2},         // one shot more than the coins
      {6, 3, 2},         // twice the coins
      {7, 3, 1},         // more than twice
      {40, 9, 1},
      {18, 9, 2},
      {0, 3, 3},         // no count is one shot
      {-5, 3, 3},
      {2, 0, 2},         // a level without targets counts one coin
      {INT_MAX, 9, 1},   // no overflow in the comparison
      {INT_MAX, INT_MAX, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stars::forClear(c.shots, c.targets), c.expected)
        << c.shots << " shots, " << c.targets << " targets";
  }
}

TEST(ChallengeStars, TheBestClearIsKeptAndNeverLowered) {
  engine::Store store = engine::Store::inMemory();
  EXPECT_EQ(stars::stored(store, 4), 0);
  EXPECT_EQ(stars::record(store, 4, 2), 2);
  EXPECT_EQ(stars::stored(store, 4), 2);
  // A worse clear later keeps the better one.
  EXPECT_EQ(stars::record(store, 4, 1), 2);
  EXPECT_EQ(store.getInt("challengeStars4", -1), 2);
  EXPECT_EQ(stars::record(store, 4, 3), 3);
  EXPECT_EQ(store.getInt("challengeStars4", -1), 3);
  // Other levels are untouched.
  EXPECT_EQ(stars::stored(store, 3), 0);
  EXPECT_EQ(stars::stored(store, 5), 0);
  // Out of range asks are clamped to what a clear can earn.
  EXPECT_EQ(stars::record(store, 6, 9), 3);
  EXPECT_EQ(stars::record(store, 7, -2), 0);
  EXPECT_EQ(store.getInt("challengeStars7", -1), -1);
}

TEST(ChallengeStars, ADamagedStoredValueReadsAsNoStarsAndIsReplacedByAClear) {
  struct Case {
    const char* what;
    void (*damage)(engine::Store&);
  };
  const Case cases[] = {
      {"too many", [](engine::Store& s) { s.setInt("challengeStars2", 7); }},
      {"negative", [](engine::Store& s) { s.setInt("challengeStars2", -1); }},
      {"a string", [](engine::Store& s) { s.setString("challengeStars2", "three"); }},
      {"a float", [](engine::Store& s) { s.setFloat("challengeStars2", 2.5f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Store store = engine::Store::inMemory();
    c.damage(store);
    EXPECT_EQ(stars::stored(store, 2), 0);
    EXPECT_EQ(stars::shown(store, 2, 0), 0);
    EXPECT_EQ(stars::record(store, 2, 1), 1);
    EXPECT_EQ(stars::stored(store, 2), 1);
  }
}

TEST(ChallengeStars, ALevelClearedBeforeStarsWereKeptShowsOne) {
  engine::Store store = engine::Store::inMemory();
  stars::record(store, 1, 3);
  // Levels 0 .. 4 are cleared (5 is the highest open); only level 1 has a record.
  EXPECT_EQ(stars::shown(store, 0, 5), 1);
  EXPECT_EQ(stars::shown(store, 1, 5), 3);
  EXPECT_EQ(stars::shown(store, 4, 5), 1);
  EXPECT_EQ(stars::shown(store, 5, 5), 0);
  EXPECT_EQ(stars::shown(store, 29, 5), 0);
}

}  // namespace
