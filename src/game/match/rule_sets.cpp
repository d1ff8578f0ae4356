#include "game/match/rule_sets.h"

#include <algorithm>
#include <cstdlib>

namespace game::rules::detail {

namespace {

using S = MatchState;

S::BALLS otherColour(S::BALLS colour) { return colour == S::WHITE ? S::BLACK : S::WHITE; }

S::QUEEN_STATE coveredBy(TURN player) {
  return player == PLAYER_1 ? S::POTTED_BY_P1 : S::POTTED_BY_P2;
}

bool queenCovered(const S& s) {
  return s.curQueenState == S::POTTED_BY_P1 || s.curQueenState == S::POTTED_BY_P2;
}

// Whether this shot pocketed a coin of `colour`.
bool shotPocketedColour(const S& s, S::BALLS colour) {
  const int first = firstCoinOf(colour);
  for (int k = first; k < first + kCoinsPerColour; ++k) {
    if (s.shotPocketed.test(std::size_t(k))) return true;
  }
  return false;
}

void queenBack(S& s, Effects& out) {
  s.curQueenState = S::ON_BOARD;
  if (s.piecesPocketed.test(std::size_t(kQueen))) giveBack(s, kQueen, out);
}

void coinBack(S& s, int coin, Effects& out) {
  --s.ballsPottedArray[std::size_t(colourOf(coin))];
  giveBack(s, coin, out);
}

// A fresh rack for the next board: nothing pocketed, the queen on the board, no dues.
void rackNextBoard(S& s) {
  beginRack(s);
  s.ballsPottedArray = {0, 0};
  s.ballsPottedCount = 0;
  s.strikeCount = 0;
  s.curQueenState = S::ON_BOARD;
  s.duesOwed = {0, 0};
  s.ballPottedInThisTurn = true;
}

// The board is over: `winner` scores `points`. True when that ends the match.
bool officialBoardWon(S& s, TURN winner, int points, TURN& turn, Effects& out) {
  s.boardPoints = {0, 0};
  s.boardPoints[std::size_t(winner)] = points;
  s.matchPoints[std::size_t(winner)] += points;
  out.boardEnd(winner, s.boardNumber);
  out.simple(EffectKind::PointsChanged);
  const int lead = s.matchPoints[0] - s.matchPoints[1];
  // A tie after the last board plays one more, and again while it stays tied.
  if (s.matchPoints[std::size_t(winner)] >= kOfficialTarget ||
      (s.boardNumber >= kOfficialBoards && lead != 0)) {
    s.gameWinner = lead > 0 ? 0 : 1;
    out.message(Message::GameCompleted);
    out.simple(EffectKind::MatchEndAfterMessage);
    return true;
  }
  ++s.boardNumber;
  rackNextBoard(s);
  // The break alternates: player 1 breaks the odd boards.
  const TURN breaker = s.boardNumber % 2 == 1 ? PLAYER_1 : PLAYER_2;
  s.turnSwitchedJustNowCheck = breaker != turn;
  turn = breaker;
  out.nextBoard(breaker);
  return false;
}

}  // namespace

int lowestPocketed(const MatchState& s, MatchState::BALLS colour) {
  const int first = firstCoinOf(colour);
  for (int k = first; k < first + kCoinsPerColour; ++k) {
    if (s.piecesPocketed.test(std::size_t(k))) return k;
  }
  return -1;
}

void giveBack(MatchState& s, int piece, Effects& out) {
  s.piecesPocketed.reset(std::size_t(piece));
  s.pocketedBy[std::size_t(piece)] = -1;
  out.returnPiece(piece);
}

void passTurn(MatchState& s, TURN& turn, Effects& out) {
  s.turnSwitchedJustNowCheck = true;
  turn = otherPlayer(turn);
  out.turnPassed(turn);
}

void officialPiecePocketed(MatchState& s, TURN shooter, int piece, Effects& out) {
  const S::BALLS own = s.ballsAssignment[std::size_t(shooter)];
  if (isQueen(piece)) {
    // The queen is open only to a player with one of their own coins already down.
    if (s.ballsPottedArray[std::size_t(own)] >= 1) {
      s.curQueenState = S::WAIT_COVER;
      s.queenFellThisShot = true;
      s.ballPottedInThisTurn = true;
      out.message(Message::QueenNeedsCover);
    } else {
      s.queenGoesBack = true;
      out.message(Message::QueenTooEarly);
    }
    return;
  }
  const S::BALLS colour = colourOf(piece);
  if (colour == own) s.ballPottedInThisTurn = true;
  ++s.ballsPottedArray[std::size_t(colour)];
}

bool officialAtRest(MatchState& s, TURN& turn, Effects& out) {
  const TURN shooter = turn;
  const S::BALLS own = s.ballsAssignment[std::size_t(shooter)];
  const S::BALLS opponent = otherColour(own);
  const bool ownThisShot = shotPocketedColour(s, own);
  bool keepsTurn = s.ballPottedInThisTurn && !s.cueBallPotted;

  if (s.cueBallPotted) {
    // The shot's own coins come back, the queen with them, and one due besides.
    const int first = firstCoinOf(own);
    for (int k = first; k < first + kCoinsPerColour; ++k) {
      if (s.shotPocketed.test(std::size_t(k)) && s.piecesPocketed.test(std::size_t(k))) {
        coinBack(s, k, out);
      }
    }
    if (s.curQueenState == S::WAIT_COVER || s.queenGoesBack) queenBack(s, out);
    const int due = lowestPocketed(s, own);
    if (due >= 0) {
      coinBack(s, due, out);
    } else {
      ++s.duesOwed[std::size_t(shooter)];
    }
  } else {
    if (s.curQueenState == S::WAIT_COVER) {
      if (ownThisShot) {
        s.curQueenState = coveredBy(shooter);
        out.message(Message::QueenCovered, shooter);
      } else if (!s.queenFellThisShot) {
        // No cover on the shot after her: she goes back and the turn ends.
        queenBack(s, out);
        keepsTurn = false;
      }
    }
    if (s.queenGoesBack) queenBack(s, out);
    // Dues are paid from the player's own coins once one more of them is down.
    if (ownThisShot) {
      while (s.duesOwed[std::size_t(shooter)] > 0) {
        const int due = lowestPocketed(s, own);
        if (due < 0) break;
        coinBack(s, due, out);
        --s.duesOwed[std::size_t(shooter)];
      }
    }
  }

  const bool ownCleared = s.ballsPottedArray[std::size_t(own)] == kCoinsPerColour;
  const bool opponentCleared = s.ballsPottedArray[std::size_t(opponent)] == kCoinsPerColour;
  if (ownCleared || opponentCleared) {
    if (opponentCleared || !queenCovered(s)) {
      // The opponent's last coin, or one's own with the queen still up, loses the board.
      const int left = kCoinsPerColour - s.ballsPottedArray[std::size_t(own)];
      return officialBoardWon(s, otherPlayer(shooter), left + kOfficialQueenPoints, turn, out);
    }
    int points = kCoinsPerColour - s.ballsPottedArray[std::size_t(opponent)];
    if (s.curQueenState == coveredBy(shooter) &&
        s.matchPoints[std::size_t(shooter)] <= kOfficialQueenPointsUpTo) {
      points += kOfficialQueenPoints;
    }
    return officialBoardWon(s, shooter, points, turn, out);
  }
  if (!keepsTurn) passTurn(s, turn, out);
  return false;
}

void officialStrokeTimeUp(MatchState& s, TURN& turn, Effects& out) {
  beginShot(s);
  if (s.curQueenState == S::WAIT_COVER) queenBack(s, out);
  passTurn(s, turn, out);
}

void freestylePiecePocketed(MatchState& s, TURN shooter, int piece, Effects& out) {
  // Any piece earns another shot.
  s.ballPottedInThisTurn = true;
  if (isQueen(piece)) {
    s.curQueenState = S::WAIT_COVER;
    s.queenFellThisShot = true;
    out.message(Message::QueenNeedsCover);
    return;
  }
  ++s.ballsPottedArray[std::size_t(colourOf(piece))];
  s.boardPoints[std::size_t(shooter)] += freestyleValue(piece);
  out.simple(EffectKind::PointsChanged);
}

bool freestyleAtRest(MatchState& s, TURN& turn, Effects& out) {
  const TURN shooter = turn;
  int& points = s.boardPoints[std::size_t(shooter)];
  bool keepsTurn = s.ballPottedInThisTurn && !s.cueBallPotted;
  if (s.cueBallPotted) {
    points = std::max(points - kFreestyleFoul, 0);
    // The last coin the player pocketed comes back, and its points with it.
    int last = -1;
    for (int k = 0; k < kQueen; ++k) {
      if (!s.piecesPocketed.test(std::size_t(k)) || s.pocketedBy[std::size_t(k)] != shooter) {
        continue;
      }
      if (last < 0 || s.pocketOrder[std::size_t(k)] > s.pocketOrder[std::size_t(last)]) last = k;
    }
    if (last >= 0) {
      points = std::max(points - freestyleValue(last), 0);
      coinBack(s, last, out);
    }
    if (s.curQueenState == S::WAIT_COVER) queenBack(s, out);
    out.simple(EffectKind::PointsChanged);
  } else if (s.curQueenState == S::WAIT_COVER) {
    bool coinThisShot = false;
    for (int k = 0; k < kQueen; ++k) coinThisShot = coinThisShot || s.shotPocketed.test(std::size_t(k));
    if (coinThisShot) {
      s.curQueenState = coveredBy(shooter);
      points += kFreestyleQueen;
      out.message(Message::QueenCovered, shooter);
      out.simple(EffectKind::PointsChanged);
    } else if (!s.queenFellThisShot) {
      queenBack(s, out);
      keepsTurn = false;
    }
  }

  // Every coin down, or a lead the points left cannot close, ends the board and the match.
  const bool coinsLeft = s.ballsPottedArray[0] < kCoinsPerColour ||
                         s.ballsPottedArray[1] < kCoinsPerColour;
  const int lead = std::abs(s.boardPoints[0] - s.boardPoints[1]);
  if (!coinsLeft || lead > freestylePointsLeft(s)) {
    TURN winner = s.boardPoints[0] > s.boardPoints[1] ? PLAYER_1 : PLAYER_2;
    if (lead == 0) {
      // A tie goes to whoever covered the queen; with nobody, to the last shooter.
      winner = s.curQueenState == S::POTTED_BY_P1   ? PLAYER_1
               : s.curQueenState == S::POTTED_BY_P2 ? PLAYER_2
                                                    : shooter;
    }
    s.matchPoints = s.boardPoints;
    s.gameWinner = int(winner);
    out.boardEnd(winner, s.boardNumber);
    out.message(Message::GameCompleted);
    out.simple(EffectKind::MatchEndAfterMessage);
    return true;
  }
  if (!keepsTurn) passTurn(s, turn, out);
  return false;
}

}  // namespace game::rules::detail
