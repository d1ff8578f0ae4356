#pragma once
// What the match scoreboard says, worked out from the match state alone: each player's
// card (coins, queen, points, whose turn) and the solo modes' own figures. Plain strings
// from plain data, so a test can hold them against the state field by field.

#include <array>
#include <string>

#include "game/game_types.h"
#include "game/match/match_state.h"

namespace game::scoreboard {

// The words of one player's card.
struct CardFigures {
  // "3 / 9": coins of the player's colour down so far; freestyle, where any coin counts
  // for whoever pockets it, the player's own tally ("3 COINS").
  std::string coins;
  // The queen as this player sees her; empty when the rack plays without her.
  std::string queen;
  // "12 PTS", or empty when the rule set keeps no points.
  std::string points;
  // "YOUR TURN" or "ASHA'S TURN" on the card of the player to move, else empty.
  std::string turn;
};

// The figures of a challenge or a practice run. Each is empty when the mode has no such
// figure (practice has no level).
struct SoloFigures {
  std::string level;
  std::string coinsLeft;
  std::string shots;
};

// The coins `player` has to show for the rack: by colour, or in freestyle by who
// pocketed them (the queen is never a coin).
[[nodiscard]] int coinsOf(const MatchState& s, TURN player);
// The points on `player`'s card: the match's, plus the board's running points in freestyle
// (the score line shows the same sum).
[[nodiscard]] int pointsOf(const MatchState& s, TURN player);

// The name as a card shows it: the computer's " [ CPU ]" tag as a short " (CPU)" after a
// name cut to fit, an empty name as "Player 1" or "Player 2".
[[nodiscard]] std::string cardName(const std::string& name, TURN player);

// `againstComputer`: the human is player 1 and is "YOU" on the turn line.
[[nodiscard]] CardFigures cardFigures(const MatchState& s, TURN player, TURN toMove,
                                      const std::array<std::string, 2>& names,
                                      bool againstComputer);
// Against the computer "YOUR TURN" and "COMPUTER'S TURN"; otherwise the name in capitals
// with "'S TURN" ("ASHA'S TURN"), the name as cardName gives it.
[[nodiscard]] std::string turnText(TURN toMove, const std::array<std::string, 2>& names,
                                   bool againstComputer);
[[nodiscard]] SoloFigures soloFigures(const MatchState& s);

// The card a piece just pocketed by `shooter` belongs on: its colour's owner, the
// shooter for the queen and in freestyle; -1 when no card takes it (solo modes).
[[nodiscard]] int trayOwner(const MatchState& s, int piece, TURN shooter);

}  // namespace game::scoreboard
