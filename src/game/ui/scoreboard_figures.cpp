/*
 * Turns the match state into the counts and words that the scoreboard draws, without changing that
 * state. For a two-sided match, cardFigures gathers one player's coins, queen, points and turn
 * words; soloFigures does the same for challenges and practice, and trayOwner picks the card a
 * pocketed piece flies to. An empty string tells refreshScoreboard to hide that text.
 * scoreboardStage redraws only when its key changes, so a figure built here from a further state
 * field needs that field in the key too.
 */
#include "game/ui/scoreboard_figures.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "game/match/match_rules.h"

namespace game::scoreboard {

namespace {

using S = MatchState;

std::string upper(std::string text) {
  // toupper takes only unsigned char values or EOF, so a negative char has to be cast first.
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string queenWords(const MatchState& s, TURN player, TURN toMove) {
  if (!rules::rackHasQueen(s)) return {};
  switch (s.curQueenState) {
    case S::ON_BOARD:
      return "QUEEN ON BOARD";
    case S::WAIT_COVER:
      // She went down on the mover's shot; the cover decides whose she is.
      return player == toMove ? "COVER THE QUEEN" : "QUEEN IN POCKET";
    case S::POTTED_BY_P1:
      return player == PLAYER_1 ? "QUEEN COVERED" : "QUEEN TAKEN";
    case S::POTTED_BY_P2:
      return player == PLAYER_2 ? "QUEEN COVERED" : "QUEEN TAKEN";
  }
  return {};
}

constexpr std::string_view kComputerTag = " [ CPU ]";

// The name without the computer's tag; an empty one as "Player 1" or "Player 2".
std::string bareName(const std::string& name, TURN player) {
  std::string shown = name;
  if (shown.ends_with(kComputerTag)) shown.resize(shown.size() - kComputerTag.size());
  if (std::all_of(shown.begin(), shown.end(), [](unsigned char c) { return std::isspace(c); })) {
    shown = player == PLAYER_1 ? "Player 1" : "Player 2";
  }
  return shown;
}

}  // namespace

int coinsOf(const MatchState& s, TURN player) {
  if (s.gameMode == S::CLASSIC && s.ruleSet == S::FREESTYLE_RULES) {
    int count = 0;
    for (int k = 0; k < rules::kQueen; ++k) {
      // The pocketed bit is tested first, so an entry in pocketedBy counts only while its piece is
      // down.
      if (s.piecesPocketed.test(std::size_t(k)) && s.pocketedBy[std::size_t(k)] == player) ++count;
    }
    return count;
  }
  // Looked up by colour, so a coin counts for the colour's owner whoever pocketed it.
  return s.ballsPottedArray[std::size_t(s.ballsAssignment[std::size_t(player)])];
}

int pointsOf(const MatchState& s, TURN player) {
  const std::size_t p = std::size_t(player);
  return s.matchPoints[p] + (s.ruleSet == S::FREESTYLE_RULES ? s.boardPoints[p] : 0);
}

std::string cardName(const std::string& name, TURN player) {
  // Long enough for most names, short enough that the " (CPU)" after it fits the card.
  constexpr std::size_t kComputerNameLength = 9;
  std::string shown = bareName(name, player);
  if (!name.ends_with(kComputerTag)) return shown;
  // Ten characters or more become eight and a dot: "Christopher" shows as "Christop. (CPU)".
  if (shown.size() > kComputerNameLength) shown = shown.substr(0, kComputerNameLength - 1) + ".";
  return shown + " (CPU)";
}

std::string turnText(TURN toMove, const std::array<std::string, 2>& names, bool againstComputer) {
  if (againstComputer) return toMove == PLAYER_1 ? "YOUR TURN" : "COMPUTER'S TURN";
  return upper(bareName(names[std::size_t(toMove)], toMove)) + "'S TURN";
}

CardFigures cardFigures(const MatchState& s, TURN player, TURN toMove,
                        const std::array<std::string, 2>& names, bool againstComputer) {
  CardFigures card;
  const int coins = coinsOf(s, player);
  // This test must match the one in coinsOf, or a freestyle tally would be shown as a share of one
  // colour's coins.
  if (s.gameMode == S::CLASSIC && s.ruleSet == S::FREESTYLE_RULES) {
    card.coins = std::to_string(coins) + (coins == 1 ? " COIN" : " COINS");
  } else {
    card.coins = std::to_string(coins) + " / " + std::to_string(rules::kCoinsPerColour);
  }
  card.queen = queenWords(s, player, toMove);
  if (rules::hasPoints(s)) card.points = std::to_string(pointsOf(s, player)) + " PTS";
  if (player == toMove) card.turn = turnText(toMove, names, againstComputer);
  return card;
}

SoloFigures soloFigures(const MatchState& s) {
  SoloFigures figures;
  const std::string shots = "SHOTS " + std::to_string(s.strikeCount);
  if (s.gameMode == S::CHALLENGES) {
    figures.level = "LEVEL " + std::to_string(s.curChallengeLevel + 1);
    // Held at zero: with a target of 5 and 6 pieces down it shows 0, not -1.
    figures.coinsLeft =
        "COINS LEFT " + std::to_string(std::max(s.challengeTargetCount - s.ballsPottedCount, 0));
    figures.shots = shots;
  } else if (s.gameMode == S::PRACTICE) {
    figures.level = "RACK " + std::to_string(s.practiceCurRackNum + 1);
    figures.coinsLeft =
        "COINS LEFT " + std::to_string(std::max(S::TOTAL_BALLS_COUNT - s.ballsPottedCount, 0));
    figures.shots = shots;
  }
  return figures;
}

int trayOwner(const MatchState& s, int piece, TURN shooter) {
  if (s.modeType == S::SOLO || piece < 0 || piece >= S::TOTAL_BALLS_COUNT) return -1;
  if (rules::isQueen(piece) || s.ruleSet == S::FREESTYLE_RULES) return int(shooter);
  const S::BALLS colour = rules::colourOf(piece);
  // The shooter plays no part here: with player 1 on white, a black coin goes to card 1 even when
  // player 1 pocketed it.
  return s.ballsAssignment[0] == colour ? 0 : 1;
}

}  // namespace game::scoreboard
