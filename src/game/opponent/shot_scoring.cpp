#include "game/opponent/shot_scoring.h"

#include "game/match/match_rules.h"

#include <algorithm>

namespace game {

namespace {

constexpr int kCoinsPerColour = 9;
constexpr int kQueen = rules::kQueen;
// QUEEN_STATE values.
constexpr int kQueenOnBoard = 0;
constexpr int kQueenWaitCover = 1;

constexpr float kWin = 100.0f;
constexpr float kOpponentCoin = 0.9f;
constexpr float kQueenCovered = 2.0f;
constexpr float kQueenAwaitingCover = 0.8f;
constexpr float kFoul = 1.5f;
constexpr float kKeepTurn = 0.6f;
constexpr float kPositionWeight = 0.25f;
// A coin this close to a pocket is an easy pot for whoever plays next.
constexpr float kEasyPotReach = 6.0f;

// How many easy pots the coins of a colour offer at rest, each weighted by its nearness.
float easePots(const BoardState& rest, int colour, const ShotContext& c) {
  float ease = 0.0f;
  for (int k = colour * kCoinsPerColour; k < (colour + 1) * kCoinsPerColour; ++k) {
    const BoardState::Piece& p = rest.pieces[std::size_t(k)];
    if (!p.active) continue;
    ease += potEase(p.position, c.pockets);
  }
  return ease;
}

}  // namespace

float potEase(const engine::Vector3& at, const std::array<engine::Vector3, 4>& pockets) {
  float nearest = kEasyPotReach;
  for (const engine::Vector3& h : pockets) {
    nearest = std::min(nearest, engine::length(engine::Vector3(at.x - h.x, 0.0f, at.z - h.z)));
  }
  return 1.0f - nearest / kEasyPotReach;
}

float ClassicShotScorer::score(const ShotOutcome& o, const ShotContext& c) const {
  const int own = c.shooter;
  const int opponent = 1 - own;
  int ownDown = 0;
  int opponentDown = 0;
  for (int k = 0; k < 2 * kCoinsPerColour; ++k) {
    if (!o.pocketed[std::size_t(k)]) continue;
    (k / kCoinsPerColour == own ? ownDown : opponentDown) += 1;
  }
  const bool queenDown = o.pocketed[kQueen];
  const bool foul = o.strikerPocketed;
  int ownTotal = c.potted[std::size_t(own)] + ownDown;
  const int opponentTotal = c.potted[std::size_t(opponent)] + opponentDown;

  // The queen's state once the shot is over (before the rest's resolution).
  int queen = c.queenState;
  bool covered = false;
  if (queenDown) queen = kQueenWaitCover;
  if (queen == kQueenWaitCover && ownDown > 0) {
    covered = true;
    queen = kQueenOnBoard + 2 + own;  // POTTED_BY_P1 or POTTED_BY_P2
  }

  // A colour cleared ends the match at this rest.
  if (ownTotal >= kCoinsPerColour || opponentTotal >= kCoinsPerColour) {
    if (queen == kQueenOnBoard) return -kWin;
    return ownTotal >= kCoinsPerColour ? kWin : -kWin;
  }

  float value = float(ownDown) - kOpponentCoin * float(opponentDown);
  if (covered) value += kQueenCovered;
  const bool keepsTurn = (ownDown > 0 || queenDown) && !foul;
  if (foul) {
    value -= kFoul;
    if (ownTotal >= 1) {
      value -= 1.0f;
      --ownTotal;
    }
  }
  if (keepsTurn) {
    if (queen == kQueenWaitCover) value += kQueenAwaitingCover;
    value += kKeepTurn + kPositionWeight * easePots(o.rest, own, c);
  } else {
    // The queen comes back when her cover fails; the opponent plays from this rest.
    if (queen == kQueenWaitCover && !covered) value -= kQueenAwaitingCover;
    value -= kPositionWeight * easePots(o.rest, opponent, c);
  }
  if (!o.settled) value -= kFoul;
  return value;
}

const ShotScorer& shotScorerFor(int ruleSet, int gameMode) {
  static const ClassicShotScorer classic;
  static const OfficialShotScorer official;
  static const FreestyleShotScorer freestyle;
  static const NoQueenShotScorer noQueen;
  if (gameMode != MatchState::CLASSIC) return classic;
  switch (ruleSet) {
    case MatchState::OFFICIAL_RULES:
      return official;
    case MatchState::FREESTYLE_RULES:
      return freestyle;
    case MatchState::NO_QUEEN_RULES:
      return noQueen;
    default:
      return classic;
  }
}

}  // namespace game
