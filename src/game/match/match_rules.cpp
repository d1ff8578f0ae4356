#include "game/match/match_rules.h"

#include <algorithm>
#include <cmath>

#include "game/match/rule_sets.h"

namespace game::rules {

namespace {

using S = MatchState;

// The seconds one pocketed piece adds to the time-trial clock: 10 on the first rack, one
// fewer on each later rack, never less than 1.
int timeBonus(int rackNum) { return std::max(10 - rackNum, 1); }

SlotSprite spriteOf(int piece) {
  if (isQueen(piece)) return SlotSprite::Queen;
  return isWhiteCoin(piece) ? SlotSprite::White : SlotSprite::Black;
}

void classicPiecePocketed(S& s, TURN shooter, int piece, Effects& out) {
  if (isQueen(piece)) {
    s.curQueenState = S::WAIT_COVER;
    s.ballPottedInThisTurn = true;
    out.message(Message::QueenNeedsCover);
    return;
  }
  // An opponent's coin counts for the opponent and earns the shooter nothing.
  const S::BALLS colour = colourOf(piece);
  const TURN owner = colour == S::WHITE ? PLAYER_1 : PLAYER_2;
  if (s.ballsAssignment[std::size_t(shooter)] == colour) {
    s.ballPottedInThisTurn = true;
    if (s.curQueenState == S::WAIT_COVER) {
      s.curQueenState = owner == PLAYER_1 ? S::POTTED_BY_P1 : S::POTTED_BY_P2;
      out.message(Message::QueenCovered, owner);
    }
  }
  ++s.ballsPottedArray[std::size_t(colour)];
}

void challengePiecePocketed(S& s, int piece, Effects& out) {
  if (isBlackCoin(piece)) {
    if (s.ballsPottedCount == s.challengeTargetCount && !s.bGameOver) {
      s.bChallengeWon = true;
      s.bGameOver = true;
      out.simple(EffectKind::MatchEndNow);
    }
  } else if (!s.bChallengeWon) {
    // An obstacle lost the level, unless the last target went first.
    s.bGameOver = true;
    out.simple(EffectKind::MatchEndNow);
  }
}

void timeTrialPiecePocketed(S& s, int piece, Effects& out) {
  s.ballPottedInThisTurn = true;
  s.scoreValue = int(float(s.scoreValue) + s.ttScoreMultiplier * 250.0f);
  out.simple(EffectKind::ScoreChanged);
  const int slot = s.ttBackToBackPots;
  s.ttBackToBackPots = slot + 1;
  s.ttCurrentTime += timeBonus(s.ttCurrentRackNum);
  // A streak longer than the slots shows no further pieces.
  if (slot < kStreakSlots) out.streakSlot(slot, spriteOf(piece));
}

// The CLASSIC rules at rest; true when the shot decided the match.
bool classicAtRest(S& s, TURN& turn, Effects& out) {
  if (s.ballsPottedArray[0] == kCoinsPerColour || s.ballsPottedArray[1] == kCoinsPerColour) {
    // A colour cleared with the queen still on the board loses for the shooter.
    if (s.curQueenState != S::ON_BOARD || !rackHasQueen(s)) {
      s.gameWinner = s.ballsPottedArray[0] == kCoinsPerColour ? 0 : 1;
    } else {
      s.gameWinner = int(otherPlayer(turn));
    }
    out.message(Message::GameCompleted);
    out.simple(EffectKind::MatchEndAfterMessage);
    return true;
  }
  if (s.ballPottedInThisTurn && !s.cueBallPotted) return false;

  const S::BALLS colour = s.ballsAssignment[std::size_t(turn)];
  if (s.cueBallPotted && s.ballsPottedArray[std::size_t(colour)] >= 1) {
    // The penalty: the shooter's pocketed coin with the lowest index comes back.
    const int first = firstCoinOf(colour);
    for (int k = first; k < first + kCoinsPerColour; ++k) {
      if (!s.piecesPocketed.test(std::size_t(k))) continue;
      --s.ballsPottedArray[std::size_t(colour)];
      s.piecesPocketed.reset(std::size_t(k));
      out.returnPiece(k);
      break;
    }
  }
  s.turnSwitchedJustNowCheck = true;
  turn = otherPlayer(turn);
  out.turnPassed(turn);
  // The queen waits for her cover only until the turn passes.
  if (s.curQueenState == S::WAIT_COVER) {
    s.curQueenState = S::ON_BOARD;
    s.piecesPocketed.reset(std::size_t(kQueen));
    out.returnPiece(kQueen);
  }
  return false;
}

// A shot that pocketed nothing turns the streak into multiplier; so does a streak that
// has filled every slot, while it goes on.
void timeTrialStreakAtRest(S& s, Effects& out) {
  if (!s.ballPottedInThisTurn) {
    const int n = s.ttBackToBackPots;
    if (n >= 1) {
      s.ttScoreMultiplier += 0.5f * float(n);
    } else {
      s.ttScoreMultiplier = std::max(s.ttScoreMultiplier - 0.5f, 1.0f);
    }
    s.ttBackToBackPots = 0;
    out.simple(EffectKind::StreakSlotsEmptied);
  }
  if (s.ttBackToBackPots >= kStreakSlots) {
    s.ttScoreMultiplier += 0.5f * float(s.ttBackToBackPots);
    s.ttBackToBackPots = 0;
    out.simple(EffectKind::StreakSlotsEmptied);
  }
  // Kept to one decimal.
  s.ttScoreMultiplier = std::floor(s.ttScoreMultiplier * 10.0f) / 10.0f;
  out.simple(EffectKind::MultiplierChanged);
}

}  // namespace

bool Effects::contains(EffectKind kind) const {
  return std::any_of(begin(), end(), [kind](const Effect& e) { return e.kind == kind; });
}

Effects piecePocketed(MatchState& s, TURN shooter, int piece) {
  Effects out;
  if (s.bGameOver || piece < 0 || piece >= S::TOTAL_BALLS_COUNT) return out;
  s.piecesPocketed.set(std::size_t(piece));
  s.shotPocketed.set(std::size_t(piece));
  s.pocketedBy[std::size_t(piece)] = std::int8_t(shooter);
  s.pocketOrder[std::size_t(piece)] = ++s.pocketCount;
  ++s.ballsPottedCount;
  switch (s.gameMode) {
    case S::CLASSIC:
      if (s.ruleSet == S::OFFICIAL_RULES) {
        detail::officialPiecePocketed(s, shooter, piece, out);
      } else if (s.ruleSet == S::FREESTYLE_RULES) {
        detail::freestylePiecePocketed(s, shooter, piece, out);
      } else {
        classicPiecePocketed(s, shooter, piece, out);
      }
      break;
    case S::CHALLENGES:
      challengePiecePocketed(s, piece, out);
      break;
    case S::TIME_TRIAL:
      timeTrialPiecePocketed(s, piece, out);
      break;
    case S::PRACTICE:
      break;
  }
  return out;
}

Effects strikerPocketed(MatchState& s, TURN /*shooter*/) {
  Effects out;
  if (s.bGameOver) return out;
  s.cueBallPotted = true;
  out.message(Message::StrikerPocketed);
  if (s.gameMode == S::TIME_TRIAL) {
    // The streak is lost, and the foul costs time and multiplier.
    s.ttBackToBackPots = 0;
    out.simple(EffectKind::StreakSlotsEmptied);
    s.ttCurrentTime -= 30;
    s.ttScoreMultiplier = std::max(s.ttScoreMultiplier - 0.5f, 1.0f);
    out.simple(EffectKind::MultiplierChanged);
  } else if (s.gameMode == S::CHALLENGES) {
    // Lost once the foul notification has gone.
    s.bGameOver = true;
    out.simple(EffectKind::MatchEndAfterMessage);
  }
  return out;
}

RestOutcome resolveAtRest(MatchState& s, TURN& turn) {
  RestOutcome result;
  if (s.bGameOver) return result;
  Effects& out = result.effects;
  s.turnSwitchedJustNowCheck = false;
  if (s.gameMode == S::CLASSIC) {
    bool decided = false;
    if (s.ruleSet == S::OFFICIAL_RULES) {
      decided = detail::officialAtRest(s, turn, out);
    } else if (s.ruleSet == S::FREESTYLE_RULES) {
      decided = detail::freestyleAtRest(s, turn, out);
    } else {
      decided = classicAtRest(s, turn, out);
    }
    if (decided) {
      result.decided = true;
      return result;
    }
  }
  if (s.modeType == S::SOLO && s.ballsPottedCount == S::TOTAL_BALLS_COUNT) {
    if (s.gameMode == S::PRACTICE) {
      ++s.practiceCurRackNum;
      out.simple(EffectKind::PracticeRackCleared);
    } else if (s.gameMode == S::TIME_TRIAL) {
      // The bonus per piece shrinks from the next rack on.
      ++s.ttCurrentRackNum;
      out.simple(EffectKind::NextSoloRack);
    }
  }
  if (s.gameMode == S::TIME_TRIAL) timeTrialStreakAtRest(s, out);
  return result;
}

int timeTrialRemaining(const MatchState& s, float gameTime) {
  // The float arithmetic of the clock, truncated toward zero, so the display steps at the
  // same instants on every platform. A foul that costs more time than is left stops the
  // clock at zero, where the run ends as when it runs out.
  const int left = int(std::trunc((float(s.ttGameStartTime) - gameTime) + float(s.ttCurrentTime)));
  return std::max(left, 0);
}

Effects timeTrialClock(MatchState& s, int remaining) {
  Effects out;
  if (remaining < 1) {
    s.bGameOver = true;
    out.message(Message::TimesUp);
    out.simple(EffectKind::MatchEndAfterMessage);
  }
  return out;
}

Effects strokeTimeUp(MatchState& s, TURN& turn) {
  Effects out;
  if (s.bGameOver || s.gameMode != S::CLASSIC || s.ruleSet != S::OFFICIAL_RULES) return out;
  detail::officialStrokeTimeUp(s, turn, out);
  return out;
}

void beginShot(MatchState& s) {
  s.ballPottedInThisTurn = false;
  s.cueBallPotted = false;
  s.shotPocketed.reset();
  s.queenFellThisShot = false;
  s.queenGoesBack = false;
}

void beginMatch(MatchState& s) {
  s.boardNumber = 1;
  s.boardPoints = {0, 0};
  s.matchPoints = {0, 0};
  s.duesOwed = {0, 0};
}

void beginRack(MatchState& s) {
  s.piecesPocketed.reset();
  s.shotPocketed.reset();
  s.pocketedBy.fill(-1);
  s.pocketCount = 0;
  s.queenFellThisShot = false;
  s.queenGoesBack = false;
}

int freestylePointsLeft(const MatchState& s) {
  int left = 0;
  for (int k = 0; k < kQueen; ++k) {
    if (!s.piecesPocketed.test(std::size_t(k))) left += freestyleValue(k);
  }
  if (s.curQueenState == MatchState::ON_BOARD || s.curQueenState == MatchState::WAIT_COVER) {
    left += kFreestyleQueen;
  }
  return left;
}

ShotOutcome resolveShot(MatchState& s, TURN shooter, std::span<const int> pocketed,
                        bool strikerFell) {
  ShotOutcome outcome;
  beginShot(s);
  ++s.strikeCount;
  for (const int piece : pocketed) (void)piecePocketed(s, shooter, piece);
  if (strikerFell) (void)strikerPocketed(s, shooter);
  outcome.foul = s.cueBallPotted;
  TURN turn = shooter;
  outcome.rest = resolveAtRest(s, turn);
  outcome.turn = turn;
  outcome.decided = outcome.rest.decided || s.bGameOver;
  s.cueBallPotted = false;
  return outcome;
}

}  // namespace game::rules
