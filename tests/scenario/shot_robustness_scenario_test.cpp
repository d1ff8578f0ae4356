// Seeded random shots on the real board: the opening break from several spots at every
// power the controls can give, follow-up shots in the same match, scattered layouts and
// shots into rails and corners, in a two-player match and in the solo modes. Whatever the
// shot, at every frame each piece is on the surface inside the rails or sinking into a
// pocket, no piece has gone into another, every position and velocity is finite; every
// shot comes to rest within the rest limit, and at rest the pieces lie apart on the board.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "content/board/board_layout.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "scenario/board_play_fixture.h"

namespace {

using game::mainScript;
namespace layout = content::layout;

constexpr std::uint64_t kSeed = 0x5407'2024;
// What the "SET POWER" button gives at most.
constexpr float kMaxPower = 1.4f;
constexpr int kPieces = mainScript::TOTAL_BALLS_COUNT;
// Contacts are resolved at a small overlap; deeper than this a piece has gone into a
// rail or another piece.
constexpr float kOverlapTolerance = 0.02f;
// Farther than this above or below its resting height a piece has left the surface.
constexpr float kSurfaceTolerance = 0.05f;
// A piece leaves the surface only through a pocket: between its last frame on the surface
// and its first below, it passes this near a pocket's centre (a mouth takes a coin at
// 0.95, the striker at 0.89).
constexpr float kPocketReach = 1.5f;
// Two bodies whose straight path between two frames brings their centres closer than
// this share of their radii have gone through each other, whatever they look like after.
constexpr float kPassThroughShare = 0.75f;
// Frames after a rest for a returned piece to be moved clear of the others (the last
// placement check runs 0.45 s after the return).
constexpr int kSettleFrames = 40;

struct Shot {
  float strikerX;
  float aimX;
  float aimZ;
  float power;
};

std::string describe(const char* group, int index, const Shot& s) {
  char text[160];
  std::snprintf(text, sizeof text,
                "seed %#llx %s #%d: striker x %.2f, aim (%.2f, %.2f), power %.2f",
                static_cast<unsigned long long>(kSeed), group, index, double(s.strikerX),
                double(s.aimX), double(s.aimZ), double(s.power));
  return text;
}

bool finite(const engine::Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float planarDistance(const engine::Vector3& a, const engine::Vector3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// The closest the centres of two bodies come while each moves in a straight line from
// its last position to its new one over the same frame.
float closestApproach(const engine::Vector3& a0, const engine::Vector3& a1,
                      const engine::Vector3& b0, const engine::Vector3& b1) {
  const float rx = a0.x - b0.x;
  const float rz = a0.z - b0.z;
  const float dx = (a1.x - b1.x) - rx;
  const float dz = (a1.z - b1.z) - rz;
  const float dd = dx * dx + dz * dz;
  const float t = dd > 0.0f ? std::clamp(-(rx * dx + rz * dz) / dd, 0.0f, 1.0f) : 0.0f;
  return std::hypot(rx + dx * t, rz + dz * t);
}

// The closest a body moving in a straight line from `from` to `to` comes to the centre
// of a pocket.
float nearestPocket(const engine::Vector3& from, const engine::Vector3& to) {
  float nearest = 1.0e9f;
  for (int h = 0; h < layout::kPocketCount; ++h) {
    const engine::Vector3 centre = layout::pocketCentre(h);
    nearest = std::min(nearest, closestApproach(from, to, centre, centre));
  }
  return nearest;
}

class ShotRobustness : public testing_support::BoardPlayTest {
 protected:
  ShotRobustness() : random_(kSeed) {}

  float uniform(float lo, float hi) { return random_.range(lo, hi); }

  // The striker's spot on the mover's baseline nearest to x with no coin under it.
  float clearStrikerSpot(float x) {
    const float z = game().baselineCentre(mainScript::currentTurn).z;
    const float clearance = layout::kStrikerRadius + layout::kCoinRadius + 0.1f;
    const auto clear = [&](float at) {
      for (engine::GameObject* piece : game().ballsArray) {
        if (!piece->activeSelf()) continue;
        const engine::Vector3 p = piece->position();
        if (std::hypot(p.x - at, p.z - z) < clearance) return false;
      }
      return true;
    };
    for (float step = 0.0f; step <= 2.0f * layout::kBaselineHalfLength; step += 0.1f) {
      for (const float at : {x + step, x - step}) {
        if (std::fabs(at) <= layout::kBaselineHalfLength && clear(at)) return at;
      }
    }
    return x;
  }

  // A two-player match that the next `pieces` coins cannot end: the one under way while
  // neither colour is that close to its ninth, else a new one. Layouts follow each other
  // in one match, from both baselines, with its rules at rest.
  void matchWithRoomFor(int pieces) {
    const mainScript& g = game();
    const int most = std::max(g.ballsPottedArray[0], g.ballsPottedArray[1]);
    if (!g.tossDone || g.bGameOver || most + pieces >= 9) startMatch(mainScript::CLASSIC);
  }

  // Lays out `count` pieces at random spots apart from each other and the pockets, the
  // rest off the board.
  void scatter(int count, float reach) {
    clearBoard();
    std::vector<engine::Vector3> taken;
    for (int placed = 0; placed < count;) {
      const int k = random_.range(0, kPieces);
      if (game().ballsArray[std::size_t(k)]->activeSelf()) continue;
      const engine::Vector3 spot(uniform(-reach, reach), layout::kPieceY, uniform(-reach, reach));
      bool free = nearestPocket(spot, spot) > 2.0f;
      for (const engine::Vector3& other : taken) free = free && planarDistance(spot, other) > 1.1f;
      if (!free) continue;
      place(k, spot.x, spot.z);
      taken.push_back(spot);
      ++placed;
    }
  }

  // A random active piece's position, or the board centre when none is left.
  engine::Vector3 somePiece() {
    std::vector<engine::Vector3> on;
    for (engine::GameObject* piece : game().ballsArray) {
      if (piece->activeSelf()) on.push_back(piece->position());
    }
    if (on.empty()) return engine::Vector3(0.0f, layout::kPieceY, 0.0f);
    return on[std::size_t(random_.range(0, int(on.size())))];
  }

  // Mostly a shot at a random piece, cut by up to a coin's width; otherwise at anywhere on
  // the board; at a random power.
  Shot randomShot() {
    const float x =
        clearStrikerSpot(uniform(-layout::kBaselineHalfLength, layout::kBaselineHalfLength));
    engine::Vector3 target(uniform(-layout::kHalfSize, layout::kHalfSize), 0.0f,
                           uniform(-layout::kHalfSize, layout::kHalfSize));
    if (random_.range(0, 4) != 0)
      target = somePiece() + engine::Vector3(uniform(-1.0f, 1.0f), 0, 0);
    return {x, target.x, target.z, uniform(0.05f, kMaxPower)};
  }

  // Strikes the shot and runs frame by frame until everything rests, looking at every
  // frame and again at rest. Returns the first fault seen, or "" for a clean shot.
  [[nodiscard]] std::string play(const Shot& shot) {
    mainScript& g = game();
    placeStriker(shot.strikerX);
    aimAt(shot.aimX, shot.aimZ);
    // The guide predicts the contact along the aim.
    frames(2);
    track();
    const float struck = engine_->clock().time();
    g.hitTheBall(shot.power);
    float rest = -1.0f;
    for (int i = 0; i < kRestFrames && rest < 0.0f; ++i) {
      frames(1);
      if (std::string fault = lookAtFrame(); !fault.empty()) return fault;
      if (mainScript::ballIsStanding) rest = engine_->clock().time() - struck;
    }
    if (rest <= 0.0f) return "never came to rest within " + std::to_string(kRestFrames) + " frames";
    if (!everyActivePieceOnTheBoard()) return "at rest a piece lies off the board";
    const engine::Vector3 striker = g.cueBallObj->position();
    if (!finite(striker) || std::fabs(striker.y - layout::kPieceY) > kSurfaceTolerance) {
      return "at rest the striker is not on the surface";
    }
    frames(kSettleFrames);
    if (!everyActivePieceOnTheBoard()) return "after the rest a piece lies off the board";
    return overlapAtRest();
  }

  // The rack's break, then follow-up shots at the pieces left, from whichever baseline is
  // to move. Returns the first fault with the shot that made it, or "".
  [[nodiscard]] std::string breakAndPlayOn(const char* group, int index, const Shot& brk) {
    if (std::string fault = play(brk); !fault.empty()) {
      return describe(group, index, brk) + ", the break: " + fault;
    }
    for (int follow = 1; follow <= 3; ++follow) {
      if (game().bGameOver) return describe(group, index, brk) + ": the match ended early";
      const Shot next = randomShot();
      if (std::string fault = play(next); !fault.empty()) {
        return describe(group, index * 10 + follow, next) + ": " + fault;
      }
    }
    return "";
  }

 private:
  // A body the watch follows: the 19 pieces, then the striker.
  enum class Where { Off, Surface, Sinking };
  struct Tracked {
    engine::GameObject* object = nullptr;
    engine::Rigidbody* body = nullptr;
    float radius = 0.0f;
    Where where = Where::Off;  // at the last frame looked at
    engine::Vector3 last{};    // its last position on the surface
    float lastSpeed = 0.0f;    // and its speed there
  };
  static constexpr int kTracked = kPieces + 1;
  static constexpr int kStriker = kPieces;

  // Starts following every body from where it is now.
  void track() {
    mainScript& g = game();
    for (int k = 0; k < kPieces; ++k) {
      tracked_[std::size_t(k)] = {g.ballsArray[std::size_t(k)],
                                  g.ballsRigidbodyArray[std::size_t(k)], layout::kCoinRadius};
    }
    tracked_[kStriker] = {g.cueBallObj, g.cueBallRigidbody, layout::kStrikerRadius};
    for (Tracked& t : tracked_) {
      t.where = t.object->activeSelf() ? Where::Surface : Where::Off;
      t.last = t.object->position();
    }
  }

  [[nodiscard]] static std::string named(int k) {
    return k == kStriker ? std::string("the striker") : "piece " + std::to_string(k);
  }

  [[nodiscard]] std::string lookAtFrame() {
    // First where each body is, then how the bodies on the surface stand to each other.
    std::array<Where, kTracked> now{};
    for (int k = 0; k < kTracked; ++k) {
      const Tracked& t = tracked_[std::size_t(k)];
      const engine::Vector3 p = t.object->position();
      if (!finite(p) || !finite(t.body->velocity())) {
        return named(k) + ": position or velocity not finite";
      }
      if (!t.object->activeSelf()) {
        // Only the drop at the bottom of a pocket's well takes a piece off the board.
        if (t.where == Where::Surface) return named(k) + " vanished from the surface";
        continue;
      }
      const float height = p.y - layout::kPieceY;
      if (height > kSurfaceTolerance) return named(k) + " has lifted off the board";
      if (height >= -kSurfaceTolerance) {
        const float inside = layout::kHalfSize - t.radius + kOverlapTolerance;
        if (!(std::fabs(p.x) < inside && std::fabs(p.z) < inside)) {
          return named(k) + " is in or beyond a rail at (" + std::to_string(p.x) + ", " +
                 std::to_string(p.z) + ")";
        }
        now[std::size_t(k)] = Where::Surface;
        continue;
      }
      // Within the frame it left the surface, it reached a pocket's mouth: it may have
      // glanced off a rail below the surface since, so its path need not be straight.
      if (t.where == Where::Surface &&
          nearestPocket(t.last, t.last) > kPocketReach + t.lastSpeed * kFrame) {
        return named(k) + " dropped through the board away from the pockets";
      }
      if (!(std::fabs(p.x) < layout::kFrameOuter && std::fabs(p.z) < layout::kFrameOuter) ||
          p.y < layout::kNetFloorBottomY) {
        return named(k) + " has left the space under the board";
      }
      now[std::size_t(k)] = Where::Sinking;
    }
    // Between shots the striker is a trigger that may lie over a coin.
    const bool strikerSolid = !game().cueBallCollider->isTrigger();
    for (int a = 0; a < kTracked; ++a) {
      if (now[std::size_t(a)] != Where::Surface) continue;
      for (int b = a + 1; b < kTracked; ++b) {
        if (now[std::size_t(b)] != Where::Surface || (b == kStriker && !strikerSolid)) continue;
        const Tracked& ta = tracked_[std::size_t(a)];
        const Tracked& tb = tracked_[std::size_t(b)];
        const float reach = ta.radius + tb.radius;
        const engine::Vector3 pa = ta.object->position();
        const engine::Vector3 pb = tb.object->position();
        const float depth = reach - planarDistance(pa, pb);
        if (depth > kOverlapTolerance) {
          return named(a) + " overlaps " + named(b) + " by " + std::to_string(depth);
        }
        if (ta.where == Where::Surface && tb.where == Where::Surface &&
            closestApproach(ta.last, pa, tb.last, pb) < kPassThroughShare * reach) {
          return named(a) + " went through " + named(b);
        }
      }
    }
    for (int k = 0; k < kTracked; ++k) {
      Tracked& t = tracked_[std::size_t(k)];
      t.where = now[std::size_t(k)];
      if (t.where == Where::Surface) {
        t.last = t.object->position();
        t.lastSpeed = engine::length(t.body->velocity());
      }
    }
    return "";
  }

  // The striker waits on the baseline and may be placed over a coin; the coins may not
  // lie over each other.
  [[nodiscard]] std::string overlapAtRest() {
    const auto& pieces = game().ballsArray;
    for (int a = 0; a < kPieces; ++a) {
      if (!pieces[std::size_t(a)]->activeSelf()) continue;
      for (int b = a + 1; b < kPieces; ++b) {
        if (!pieces[std::size_t(b)]->activeSelf()) continue;
        const float d =
            planarDistance(pieces[std::size_t(a)]->position(), pieces[std::size_t(b)]->position());
        if (d < 2.0f * layout::kCoinRadius - kOverlapTolerance) {
          return "at rest " + named(a) + " overlaps " + named(b) + " by " +
                 std::to_string(2.0f * layout::kCoinRadius - d);
        }
      }
    }
    return "";
  }

  std::array<Tracked, kTracked> tracked_{};

 protected:
  engine::Random random_;
};

// The opening break of the full rack from spots along the baseline, aimed anywhere at the
// rack, from the softest touch to the hardest strike; the match goes on with follow-up
// shots at the pieces left, from both baselines.
TEST_F(ShotRobustness, TheBreakAndTheShotsAfterItKeepEveryPieceOnTheBoard) {
  const float powers[] = {0.05f, 0.4f, 0.8f, 1.0f, 1.2f, kMaxPower};
  const float spots[] = {-7.0f, -3.5f, 0.0f, 3.5f, 7.0f, 0.0f};
  for (int match = 0; match < int(std::size(powers)); ++match) {
    startMatch(mainScript::CLASSIC);
    const Shot brk{spots[std::size_t(match)], uniform(-1.5f, 1.5f), uniform(-1.5f, 1.5f),
                   powers[std::size_t(match)]};
    EXPECT_EQ(breakAndPlayOn("break", match, brk), "");
  }
}

// A few pieces anywhere on the board, struck at a piece or anywhere; every other layout as
// the rack's first strike, when the break spreads whichever of its coins are on the board.
TEST_F(ShotRobustness, ShotsAmongScatteredPiecesKeepEveryPieceOnTheBoard) {
  constexpr int kMostPieces = 6;
  for (int layoutIndex = 0; layoutIndex < 20; ++layoutIndex) {
    matchWithRoomFor(kMostPieces);
    scatter(random_.range(1, kMostPieces + 1), 12.5f);
    game().strikeCount = layoutIndex % 2;
    for (int shot = 0; shot < 2; ++shot) {
      const Shot s = randomShot();
      SCOPED_TRACE(describe("scattered", layoutIndex * 10 + shot, s));
      ASSERT_EQ(play(s), "");
    }
  }
}

// Pieces against the rails and near the corners, and the striker sent into a rail, a
// corner or a pocket, forwards and back into its own rail, up to the hardest strike.
TEST_F(ShotRobustness, ShotsIntoRailsAndCornersKeepEveryPieceOnTheBoard) {
  const float edge = layout::kHalfSize;
  constexpr int kMostPieces = 6;
  for (int i = 0; i < 24; ++i) {
    matchWithRoomFor(kMostPieces);
    scatter(random_.range(0, kMostPieces + 1), edge - layout::kCoinRadius - 0.05f);
    game().strikeCount = 1;
    const float along = uniform(-edge, edge);
    const float sx = random_.range(0, 2) == 0 ? -1.0f : 1.0f;
    const float sz = random_.range(0, 2) == 0 ? -1.0f : 1.0f;
    const engine::Vector3 targets[] = {
        {sx * edge, 0.0f, along},                                        // a side rail
        {along, 0.0f, sz * edge},                                        // the far or the near rail
        {sx * edge, 0.0f, sz * edge},                                    // a corner
        {sx * layout::kPocketCentre, 0.0f, sz * layout::kPocketCentre},  // a pocket
    };
    const engine::Vector3 target = targets[i % 4];
    const float power = i % 5 == 0 ? kMaxPower : uniform(0.05f, kMaxPower);
    const float x =
        clearStrikerSpot(uniform(-layout::kBaselineHalfLength, layout::kBaselineHalfLength));
    const Shot s{x, target.x, target.z, power};
    SCOPED_TRACE(describe("rail or corner", i, s));
    ASSERT_EQ(play(s), "");
  }
}

// The solo modes rack all nineteen pieces and break as the two-player match does; their
// rules at rest differ, the physics must not.
TEST_F(ShotRobustness, TheSoloModesBreakAndPlayOnCleanly) {
  struct Case {
    const char* name;
    mainScript::GAME_MODE mode;
    float breakPower;
  };
  const Case cases[] = {
      {"time trial, hardest break", mainScript::TIME_TRIAL, kMaxPower},
      {"practice, full-power break", mainScript::PRACTICE, 1.0f},
  };
  int index = 0;
  for (const Case& c : cases) {
    startMatch(c.mode, mainScript::SOLO);
    const Shot brk{uniform(-5.0f, 5.0f), uniform(-0.5f, 0.5f), uniform(-0.5f, 0.5f), c.breakPower};
    EXPECT_EQ(breakAndPlayOn(c.name, index, brk), "");
    ++index;
  }
}

// Each shot below shows one way a shot goes wrong on the board as built; they run with
// --gtest_also_run_disabled_tests and are to be enabled with the fix.

// A coin that reaches a pocket's mouth fast is pulled at up to 70 units/s sideways but
// sinks at only 12, with its vertical freeze released. It may bounce off the corner's
// rails back under the board or run far under it before it sinks; wherever it goes, it
// must end in a pocket and the shot must come to rest.
TEST_F(ShotRobustness, ACoinThrownThroughAPocketMouthEndsInThePocket) {
  struct Case {
    const char* name;
    int piece;
    float x;
    float z;
    Shot shot;
  };
  const Case cases[] = {
      {"back over the board", 8, -11.752f, -13.145f, {-7.72f, -11.27f, -13.14f, 1.02f}},
      {"under the board past the well", 12, 11.303f, -12.889f, {0.16f, 11.14f, -12.89f, 1.15f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startMatch(mainScript::CLASSIC);
    clearBoard();
    game().strikeCount = 1;
    place(c.piece, c.x, c.z);
    EXPECT_EQ(play(c.shot), "");
  }
}

// The guide's cast sees the sides and the faces set back behind the pocket rims, not the
// rims, so a shot into a rim is predicted to meet the face behind it, with the striker 0.3
// inside the rim. The striker meets the rim instead, bounces off and touches the near side
// a few frames later, far from the prediction: it must not be sent back to it.
TEST_F(ShotRobustness, TheScriptedSideReboundKeepsTheStrikerOutOfTheRails) {
  startMatch(mainScript::CLASSIC);
  clearBoard();
  game().strikeCount = 1;
  EXPECT_EQ(play({-8.0f, 14.0f, -12.2f, 1.0f}), "");
}

}  // namespace
