#pragma once
// How good the end of a played-out shot is for the player who shot it, under the rule set
// in force. The search asks a scorer about every candidate; each rule set brings its own.

#include "engine/core/math.h"
#include "game/match/match_state.h"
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
  // The rule set the shot is judged by: the one in force for a two-sided match, the
  // classic rules for the solo modes.
  int ruleSet = MatchState::CLASSIC_RULES;
  // The rules' whole state before the shot (points, boards, dues, who pocketed what), so
  // the rule sets other than the classic one can settle the shot on a copy.
  MatchState match;
};

// How easy a pot a piece resting at `at` is, from 0 (no pocket within reach) to 1 (at a
// pocket's mouth).
[[nodiscard]] float potEase(const engine::Vector3& at, const std::array<engine::Vector3, 4>& pockets);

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

// The rule sets beyond the classic one settle the shot on a copy of the match's rules
// (rules::resolveShot) and score what it leaves: a board or match decided, the shooter's
// gain by that rule set's own count, the turn, and the pots the rest offers whoever plays
// next.
class RuleSetShotScorer : public ShotScorer {
 public:
  [[nodiscard]] float score(const ShotOutcome& outcome, const ShotContext& context) const final;

 protected:
  // What the shot earned the shooter, between the rules' state before and after it.
  [[nodiscard]] virtual float gain(const MatchState& before, const MatchState& after,
                                   int shooter) const = 0;
  // What an easy pot of piece k is worth to whoever plays next; 0 for a piece nobody
  // wants there.
  [[nodiscard]] virtual float potWorth(const MatchState& state, int player, int piece) const = 0;
  // What a queen waiting for her cover is worth while the shooter keeps the turn.
  [[nodiscard]] virtual float queenAwaitingCover() const = 0;
};

// The official series: own coins count, an opponent's counts against, the queen is open
// only after an own coin, a pocketed striker gives back the shot's own coins and one more
// (or owes it), and a board won scores the opponent's coins left.
class OfficialShotScorer final : public RuleSetShotScorer {
 protected:
  [[nodiscard]] float gain(const MatchState& before, const MatchState& after, int shooter) const override;
  [[nodiscard]] float potWorth(const MatchState& state, int player, int piece) const override;
  [[nodiscard]] float queenAwaitingCover() const override;
};

// Freestyle: any coin for anyone at its points (white 20, black 10, the covered queen 50),
// the striker costs 20 and the shooter's last coin.
class FreestyleShotScorer final : public RuleSetShotScorer {
 protected:
  [[nodiscard]] float gain(const MatchState& before, const MatchState& after, int shooter) const override;
  [[nodiscard]] float potWorth(const MatchState& state, int player, int piece) const override;
  [[nodiscard]] float queenAwaitingCover() const override;
};

// No queen: eighteen coins, the first colour cleared wins for its owner.
class NoQueenShotScorer final : public RuleSetShotScorer {
 protected:
  [[nodiscard]] float gain(const MatchState& before, const MatchState& after, int shooter) const override;
  [[nodiscard]] float potWorth(const MatchState& state, int player, int piece) const override;
  [[nodiscard]] float queenAwaitingCover() const override;
};

// The scorer of a rule set (MatchState::RULE_SET) in a game mode: the classic one for the
// solo modes, whatever rule set is chosen.
[[nodiscard]] const ShotScorer& shotScorerFor(int ruleSet, int gameMode);

}  // namespace game
