#include "game/levels/challenge_arrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "content/board/board_layout.h"

using engine::Vector2;
using game::challengeArrays;

namespace {

constexpr int kLevels = game::mainScript::TOTAL_CHALLENGE_LEVELS;
// Distances are computed from float spots; 1e-5 is well below the 0.01 grid of the values.
constexpr float kTol = 1e-5f;

struct PlacedSpot {
  Vector2 at;
  bool target;
  std::size_t entry;
};

// What a level actually puts on the board: its targets, then the obstacles it places.
std::vector<PlacedSpot> placedSpots(int level) {
  std::vector<PlacedSpot> spots;
  const auto& targets = challengeArrays::normalPos[static_cast<std::size_t>(level)];
  for (std::size_t i = 0; i < targets.size(); ++i) spots.push_back({targets[i], true, i});
  const auto obstacles = challengeArrays::placedObstacles(level);
  for (std::size_t i = 0; i < obstacles.size(); ++i) spots.push_back({obstacles[i], false, i});
  return spots;
}

// Every entry of both tables, placed or not.
std::vector<Vector2> allEntries() {
  std::vector<Vector2> entries;
  for (const auto* table : {&challengeArrays::normalPos, &challengeArrays::enemyPos}) {
    for (const auto& list : *table) entries.insert(entries.end(), list.begin(), list.end());
  }
  return entries;
}

}  // namespace

TEST(ChallengeArrays, EachLevelHasItsTargetAndObstacleCounts) {
  struct Case {
    int level;
    int targets;
    int obstacles;
  };
  const Case cases[] = {
      {0, 3, 0},  {1, 4, 1},  {2, 7, 3},  {3, 9, 4},  {4, 5, 4},  {5, 7, 4},
      {6, 5, 6},  {7, 7, 4},  {8, 7, 4},  {9, 7, 4},  {10, 7, 5}, {11, 9, 4},
      {12, 7, 6}, {13, 9, 4}, {14, 5, 4}, {15, 9, 6}, {16, 9, 6}, {17, 8, 6},
      {18, 7, 7}, {19, 9, 7}, {20, 8, 8}, {21, 9, 8}, {22, 9, 8}, {23, 9, 8},
      {24, 9, 5}, {25, 8, 8}, {26, 8, 8}, {27, 9, 5}, {28, 8, 8}, {29, 9, 9},
  };
  ASSERT_EQ(std::size(cases), static_cast<std::size_t>(kLevels));
  for (const Case& c : cases) {
    const auto level = static_cast<std::size_t>(c.level);
    EXPECT_EQ(challengeArrays::normalPos[level].size(), static_cast<std::size_t>(c.targets))
        << "level " << c.level;
    EXPECT_EQ(challengeArrays::targetCount(c.level), c.targets) << "level " << c.level;
    EXPECT_EQ(challengeArrays::placedObstacles(c.level).size(),
              static_cast<std::size_t>(c.obstacles))
        << "level " << c.level;
    // A level's coins come from nine of each colour, and at least three are to be pocketed.
    EXPECT_GE(c.targets, 3);
    EXPECT_LE(c.targets, challengeArrays::kMaxSpots);
    EXPECT_LE(c.obstacles, challengeArrays::kMaxSpots);
  }
}

TEST(ChallengeArrays, FirstLevelHoldsOneObstacleSpotButPlacesNone) {
  ASSERT_EQ(challengeArrays::enemyPos[0].size(), 1u);
  EXPECT_EQ(challengeArrays::enemyPos[0][0], Vector2(0, 0));
  EXPECT_TRUE(challengeArrays::placedObstacles(0).empty());
  // Every later level places its whole obstacle list, straight from the table.
  for (int level = 1; level < kLevels; ++level) {
    const auto& list = challengeArrays::enemyPos[static_cast<std::size_t>(level)];
    const auto placed = challengeArrays::placedObstacles(level);
    EXPECT_EQ(placed.data(), list.begin()) << "level " << level;
    EXPECT_EQ(placed.size(), list.size()) << "level " << level;
  }
}

TEST(ChallengeArrays, ClosestSpotsOfAnyLevelAreOnePointOneApart) {
  float closest = content::layout::kHalfSize * 4.0f;
  int closestLevel = -1;
  std::vector<Vector2> closestPair;
  for (int level = 0; level < kLevels; ++level) {
    const std::vector<PlacedSpot> spots = placedSpots(level);
    for (std::size_t i = 0; i < spots.size(); ++i) {
      for (std::size_t j = i + 1; j < spots.size(); ++j) {
        const float d = glm::distance(spots[i].at, spots[j].at);
        if (d < closest - kTol) {
          closest = d;
          closestLevel = level;
          closestPair = {spots[i].at, spots[j].at};
        }
      }
    }
  }
  EXPECT_NEAR(closest, 1.1f, kTol);
  EXPECT_EQ(closestLevel, 6);
  // The first pair found at that distance: target (0, 7) and its left obstacle (-1.1, 7).
  ASSERT_EQ(closestPair.size(), 2u);
  EXPECT_EQ(closestPair[0], Vector2(0, 7));
  EXPECT_EQ(closestPair[1], Vector2(-1.1f, 7));
  // So no two coins of a level touch when they are laid out.
  EXPECT_GT(closest, 2.0f * content::layout::kCoinRadius);
}

TEST(ChallengeArrays, EverySpotLiesOnTheBoardClearOfThePockets) {
  namespace layout = content::layout;
  const float reach = layout::kPocketCentre;
  const float pocketClearance = layout::kPocketRadius + layout::kCoinRadius;
  float farthest = 0.0f;
  for (const Vector2& spot : allEntries()) {
    for (const float coordinate : {spot.x, spot.y}) {
      EXPECT_LE(std::abs(coordinate), reach + kTol) << spot.x << ", " << spot.y;
      // The whole coin rests on the playing surface, inside the rails.
      EXPECT_LE(std::abs(coordinate) + layout::kCoinRadius, layout::kHalfSize)
          << spot.x << ", " << spot.y;
      farthest = std::max(farthest, std::abs(coordinate));
    }
    for (const float px : {-reach, reach}) {
      for (const float pz : {-reach, reach}) {
        EXPECT_GE(glm::distance(spot, Vector2(px, pz)), pocketClearance)
            << spot.x << ", " << spot.y << " against the pocket at " << px << ", " << pz;
      }
    }
  }
  // The layouts use the board out to the pockets' line, not a smaller part of it.
  EXPECT_NEAR(farthest, 13.1f, kTol);
}

TEST(ChallengeArrays, EveryValueIsTheNearestFloatOfATwoDecimalNumber) {
  for (const Vector2& spot : allEntries()) {
    for (const float coordinate : {spot.x, spot.y}) {
      const double hundredths = std::round(static_cast<double>(coordinate) * 100.0);
      EXPECT_EQ(static_cast<float>(hundredths / 100.0), coordinate) << coordinate;
    }
  }
}

TEST(ChallengeArrays, NamedSpotsAreWhereTheLayoutsPutThem) {
  enum List { TARGET, OBSTACLE };
  struct Case {
    int level;
    List list;
    std::size_t entry;
    Vector2 at;
  };
  const Case cases[] = {
      // One white coin on the board's centre among four targets at (+-5, +-5).
      {1, OBSTACLE, 0, {0, 0}},
      {1, TARGET, 0, {5, -5}},
      {1, TARGET, 1, {-5, -5}},
      {1, TARGET, 2, {5, 5}},
      {1, TARGET, 3, {-5, 5}},
      // The reach of the board's edge and its corners.
      {5, TARGET, 1, {-13.1f, 0}},
      {5, TARGET, 2, {13.1f, 0}},
      {14, OBSTACLE, 0, {-12, 12}},
      {14, OBSTACLE, 3, {12, -12}},
      {23, OBSTACLE, 0, {-12, 12}},
      {23, OBSTACLE, 2, {12, -12}},
      // The closest pair: a target with an obstacle 1.1 to either side.
      {6, TARGET, 2, {0, 7}},
      {6, OBSTACLE, 2, {-1.1f, 7}},
      {6, OBSTACLE, 3, {1.1f, 7}},
      // Near-symmetric layouts that are not exactly symmetric.
      {15, TARGET, 7, {-9.54f, -3}},
      {15, TARGET, 8, {9.59f, -3}},
      {16, TARGET, 5, {-4.01f, 6.92f}},
      {16, TARGET, 6, {4, -6.93f}},
      {16, TARGET, 7, {6.92f, 4}},
      {16, TARGET, 8, {-6.93f, -4.01f}},
  };
  for (const Case& c : cases) {
    const auto& table = c.list == TARGET ? challengeArrays::normalPos : challengeArrays::enemyPos;
    const auto& list = table[static_cast<std::size_t>(c.level)];
    ASSERT_LT(c.entry, list.size()) << "level " << c.level;
    EXPECT_EQ(list[c.entry], c.at) << "level " << c.level << " entry " << c.entry;
  }
  // The asymmetry is real, not a rounding of a mirrored pair.
  const auto& level15 = challengeArrays::normalPos[15];
  EXPECT_NE(level15[7].x, -level15[8].x);
  const auto& level16 = challengeArrays::normalPos[16];
  EXPECT_NE(level16[5], -level16[6]);
}
