#pragma once
// The rule sets other than the classic rules, used by match_rules.cpp: what a pocketed
// piece and a rest mean under the official laws and under freestyle scoring.

#include "game/match/match_rules.h"

namespace game::rules::detail {

void officialPiecePocketed(MatchState& s, TURN shooter, int piece, Effects& out);
// True when the rest decided the match.
bool officialAtRest(MatchState& s, TURN& turn, Effects& out);

void officialStrokeTimeUp(MatchState& s, TURN& turn, Effects& out);

void freestylePiecePocketed(MatchState& s, TURN shooter, int piece, Effects& out);
bool freestyleAtRest(MatchState& s, TURN& turn, Effects& out);

// The pocketed coin of `colour` with the lowest index, or -1.
[[nodiscard]] int lowestPocketed(const MatchState& s, MatchState::BALLS colour);
// Puts a pocketed piece back: it leaves the pocketed sets and is returned to the board.
void giveBack(MatchState& s, int piece, Effects& out);
// Passes the turn to the other player.
void passTurn(MatchState& s, TURN& turn, Effects& out);

}  // namespace game::rules::detail
