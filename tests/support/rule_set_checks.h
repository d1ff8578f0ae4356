#pragma once
// Whether a match's books balance under the rule set it is played by: what the rules
// count as pocketed is what has left the board, and the points add up.

#include <string>

#include "game/main_script.h"

namespace testing_support {

// At a rest of a match between two sides: every coin the rules count as pocketed is off the
// board and every other one on it; the colour counts agree. (The solo modes keep other
// books: a challenge racks only some coins, the time trial and practice count no colours.) Empty when all agree, else what does not.
[[nodiscard]] inline std::string rulesAgreeWithTheBoard(const game::mainScript& g) {
  std::array<int, 2> off{0, 0};
  for (int k = 0; k < game::mainScript::TOTAL_BALLS_COUNT; ++k) {
    const bool active = g.ballsArray[std::size_t(k)]->activeSelf();
    const bool pocketed = g.piecesPocketed.test(std::size_t(k));
    if (k == game::rules::kQueen && !game::rules::rackHasQueen(g)) {
      if (active) return "the queen is on a board that plays without her";
      continue;
    }
    if (active == pocketed) return "piece " + std::to_string(k) + " is off the books";
    if (k < game::rules::kQueen && pocketed) ++off[std::size_t(game::rules::colourOf(k))];
  }
  if (off != g.ballsPottedArray) {
    return "the colour counts disagree with the pocketed coins (off the board " +
           std::to_string(off[0]) + " white, " + std::to_string(off[1]) + " black; counted " +
           std::to_string(g.ballsPottedArray[0]) + " and " + std::to_string(g.ballsPottedArray[1]) +
           ")";
  }
  return "";
}

// At a board's end (official) or the match's end: the points as the rules should have them.
// `boardSum` is the sum of every finished board's points.
[[nodiscard]] inline std::string pointsAddUp(const game::mainScript& g, int boardSum) {
  using game::mainScript;
  const int total = g.matchPoints[0] + g.matchPoints[1];
  switch (g.ruleSet) {
    case mainScript::OFFICIAL_RULES: {
      if (total != boardSum) return "match points are not the sum of the boards";
      const int w = g.gameWinner;
      const int lead = g.matchPoints[std::size_t(w)] - g.matchPoints[std::size_t(1 - w)];
      if (lead <= 0) return "the winner does not lead";
      if (g.matchPoints[std::size_t(w)] < game::rules::kOfficialTarget &&
          g.boardNumber < game::rules::kOfficialBoards) {
        return "the match ended before 25 points or 8 boards";
      }
      return "";
    }
    case mainScript::FREESTYLE_RULES: {
      if (g.matchPoints != g.boardPoints) return "the final points are not the board's";
      // No one holds more than the coins they pocketed and the queen they covered.
      std::array<int, 2> earned{0, 0};
      for (int k = 0; k < game::rules::kQueen; ++k) {
        const int by = g.pocketedBy[std::size_t(k)];
        if (g.piecesPocketed.test(std::size_t(k)) && by >= 0) {
          earned[std::size_t(by)] += game::rules::freestyleValue(k);
        }
      }
      if (g.curQueenState == mainScript::POTTED_BY_P1) earned[0] += game::rules::kFreestyleQueen;
      if (g.curQueenState == mainScript::POTTED_BY_P2) earned[1] += game::rules::kFreestyleQueen;
      for (int p = 0; p < 2; ++p) {
        if (g.matchPoints[std::size_t(p)] < 0 || g.matchPoints[std::size_t(p)] > earned[std::size_t(p)]) {
          return "player " + std::to_string(p + 1) + " holds points they did not pocket";
        }
      }
      const int w = g.gameWinner;
      if (g.matchPoints[std::size_t(w)] < g.matchPoints[std::size_t(1 - w)]) {
        return "the winner has fewer points";
      }
      return "";
    }
    default:
      if (total != 0) return "points in a rule set without points";
      if (g.ruleSet == mainScript::NO_QUEEN_RULES &&
          g.ballsPottedArray[std::size_t(g.gameWinner)] != game::rules::kCoinsPerColour &&
          g.ballsPottedArray[std::size_t(1 - g.gameWinner)] != game::rules::kCoinsPerColour) {
        return "no colour was cleared";
      }
      return "";
  }
}

}  // namespace testing_support
