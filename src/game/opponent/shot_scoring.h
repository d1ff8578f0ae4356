#pragma once
// How good the end of a played-out shot is for the player who shot it, under the rule set
// in force. The search asks a scorer about every candidate; each rule set brings its own.

#include "engine/core/math.h"
#include "game/opponent/board_simulator.h"

#include <array>

namespace game {

// The match as it stands before the shot, from the shooter's side.
struct ShotContext {
  int shooter = 1;                   // 0 plays the white coins (0 .. 8), 1 the black (9 .. 17)
  std::array<int, 2> potted{};       // coins each colour has pocketed so far
  int queenState = 0;                // the controller's QUEEN_STATE value
  int gameMode = 0;                  // the controller's GAME_MODE value
  std::array<engine::Vector3, 4> pockets{};
};

// Scores the outcome of a simulated shot: higher is better for the shooter. Scores of
// one decision are compared with each other only.
class ShotScorer {
 public:
  virtual ~ShotScorer() = default;
  [[nodiscard]] virtual float score(const ShotOutcome& outcome, const ShotContext& context) const = 0;
};

// The classic game: own coins count, an opponent's coin counts for the opponent, the
// queen wants cover, a pocketed striker costs a coin and the turn, and a colour cleared
// with the queen still on the board loses.
class ClassicShotScorer final : public ShotScorer {
 public:
  [[nodiscard]] float score(const ShotOutcome& outcome, const ShotContext& context) const override;
};

// The scorer for a game mode; the classic one for every mode played against the computer.
[[nodiscard]] const ShotScorer& shotScorerFor(int gameMode);

}  // namespace game
