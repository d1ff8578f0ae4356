// The scorers of the official, freestyle and no-queen rule sets. Each settles the played-out
// shot with the match's own rules on a copy of their state, so what counts as a pot, what
// a foul costs and when a board is decided are exactly what the real rest will decide;
// the scorer only says how much each of those is worth.

#include "game/match/match_rules.h"
#include "game/opponent/shot_scoring.h"

#include <span>

namespace game {

namespace {

using S = MatchState;

// The same scale as the classic scorer: an own coin is worth 1.
constexpr float kWin = 100.0f;
// A board of a series won or lost, short of the match; each of its points on top.
constexpr float kBoard = 50.0f;
constexpr float kBoardPoint = 1.0f;
constexpr float kOpponentCoin = 0.9f;
constexpr float kQueenCovered = 2.0f;
constexpr float kFoul = 1.5f;
constexpr float kKeepTurn = 0.6f;
constexpr float kPositionWeight = 0.25f;
// Freestyle points per unit of score: a black coin is worth what an own coin is elsewhere.
constexpr float kPointsPerUnit = 10.0f;
// The queen waiting for her cover while the shooter plays on: her cover is one more coin
// of any kind under freestyle, so most of her 50 points are as good as won.
constexpr float kFreestyleQueenAwaitingCover = 2.5f;
constexpr float kQueenAwaitingCover = 0.8f;
// An open queen near a pocket, worth an easy coin; worth more when the shooter's last coin
// waits on her.
constexpr float kQueenOpen = 1.0f;
constexpr float kQueenBeforeLastCoin = 2.0f;
constexpr int kLastCoinDown = 8;
// A turn passed still leaves the shooter the rest after the opponent's turn: the pots it
// offers them count too, for less, since the opponent plays first. Without it nothing
// rewards opening a board whose one useful piece cannot be aimed at.
constexpr float kReturnWeight = 0.1f;

S::QUEEN_STATE coveredBy(int player) { return player == 0 ? S::POTTED_BY_P1 : S::POTTED_BY_P2; }

// The coin games (official, no queen): own coins gained, less the opponent's, less the
// coins the shooter now owes the board, and the queen's cover.
float coinGain(const S& before, const S& after, int shooter) {
  const int own = int(after.ballsAssignment[std::size_t(shooter)]);
  const int opponent = 1 - own;
  const int ownGain = after.ballsPottedArray[std::size_t(own)] - before.ballsPottedArray[std::size_t(own)];
  const int opponentGain =
      after.ballsPottedArray[std::size_t(opponent)] - before.ballsPottedArray[std::size_t(opponent)];
  const int newDues = after.duesOwed[std::size_t(shooter)] - before.duesOwed[std::size_t(shooter)];
  float value = float(ownGain - newDues) - kOpponentCoin * float(opponentGain);
  if (after.curQueenState == coveredBy(shooter) && before.curQueenState != coveredBy(shooter)) {
    value += kQueenCovered;
  }
  return value;
}

// An easy pot of an own coin for the player who plays next; under the official rules also
// of the queen once she is open to that player, and more once she is all that stands
// between the player and the board (their last coin may not go down before her).
float ownCoinWorth(const S& state, int player, int piece, bool queenCounts) {
  const int own = int(state.ballsAssignment[std::size_t(player)]);
  if (rules::isQueen(piece)) {
    if (!queenCounts || state.curQueenState != S::ON_BOARD) return 0.0f;
    const int down = state.ballsPottedArray[std::size_t(own)];
    if (down < 1) return 0.0f;
    return down >= kLastCoinDown ? kQueenBeforeLastCoin : kQueenOpen;
  }
  return int(rules::colourOf(piece)) == own ? 1.0f : 0.0f;
}

}  // namespace

float RuleSetShotScorer::score(const ShotOutcome& o, const ShotContext& c) const {
  S after = c.match;
  std::array<int, kSimPieces> pocketed{};
  std::size_t count = 0;
  // Coins first, then the queen: the order the search cannot know, taken as the one the
  // rules favour (an own coin in the same shot opens the queen under the official rules).
  for (int k = 0; k < kSimPieces; ++k) {
    if (o.pocketed[std::size_t(k)]) pocketed[count++] = k;
  }
  const int shooter = c.shooter;
  const int opponent = 1 - shooter;
  const rules::ShotOutcome settled = rules::resolveShot(
      after, TURN(shooter), std::span<const int>(pocketed.data(), count), o.strikerPocketed);

  float value = 0.0f;
  int boardWinner = -1;
  for (const rules::Effect& e : settled.rest.effects) {
    if (e.kind == rules::EffectKind::BoardEnd) boardWinner = e.player;
  }
  if (boardWinner < 0 && settled.decided) boardWinner = after.gameWinner;
  if (boardWinner >= 0) {
    // A series board is worth its points; the match is worth more than any board.
    float stake = settled.decided ? kWin : kBoard;
    if (c.ruleSet == S::OFFICIAL_RULES) {
      stake += kBoardPoint * float(after.boardPoints[std::size_t(boardWinner)]);
    }
    value = boardWinner == shooter ? stake : -stake;
  } else {
    value = gain(c.match, after, shooter);
    const bool keepsTurn = settled.turn == TURN(shooter);
    if (keepsTurn && after.curQueenState == S::WAIT_COVER) value += queenAwaitingCover();
    // The queen comes back when her cover fails.
    if (c.match.curQueenState == S::WAIT_COVER && after.curQueenState == S::ON_BOARD) {
      value -= queenAwaitingCover();
    }
    // The pots the rest offers whoever plays next.
    const int next = keepsTurn ? shooter : opponent;
    const auto easeFor = [&](int player) {
      float ease = 0.0f;
      for (int k = 0; k < kSimPieces; ++k) {
        const BoardState::Piece& p = o.rest.pieces[std::size_t(k)];
        if (!p.active) continue;
        const float worth = potWorth(after, player, k);
        if (worth > 0.0f) ease += worth * potEase(p.position, c.pockets);
      }
      return ease;
    };
    const float ease = easeFor(next);
    if (keepsTurn) {
      value += kKeepTurn + kPositionWeight * ease;
    } else {
      value += kReturnWeight * easeFor(shooter) - kPositionWeight * ease;
    }
  }
  // A foul costs beyond what the rules take, also on a shot that decides: of two shots
  // that win, the clean one.
  if (settled.foul) value -= kFoul;
  if (!o.settled) value -= kFoul;
  return value;
}

float OfficialShotScorer::gain(const S& before, const S& after, int shooter) const {
  return coinGain(before, after, shooter);
}

float OfficialShotScorer::potWorth(const S& state, int player, int piece) const {
  return ownCoinWorth(state, player, piece, true);
}

float OfficialShotScorer::queenAwaitingCover() const { return kQueenAwaitingCover; }

float NoQueenShotScorer::gain(const S& before, const S& after, int shooter) const {
  return coinGain(before, after, shooter);
}

float NoQueenShotScorer::potWorth(const S& state, int player, int piece) const {
  return ownCoinWorth(state, player, piece, false);
}

float NoQueenShotScorer::queenAwaitingCover() const { return 0.0f; }

float FreestyleShotScorer::gain(const S& before, const S& after, int shooter) const {
  const int opponent = 1 - shooter;
  const int own = after.boardPoints[std::size_t(shooter)] - before.boardPoints[std::size_t(shooter)];
  const int theirs = after.boardPoints[std::size_t(opponent)] - before.boardPoints[std::size_t(opponent)];
  return float(own - theirs) / kPointsPerUnit;
}

float FreestyleShotScorer::potWorth(const S& /*state*/, int /*player*/, int piece) const {
  // Any coin for anyone, at its points; the queen is worth nothing until covered.
  if (rules::isQueen(piece)) return 0.0f;
  return float(rules::freestyleValue(piece)) / kPointsPerUnit;
}

float FreestyleShotScorer::queenAwaitingCover() const { return kFreestyleQueenAwaitingCover; }

}  // namespace game
