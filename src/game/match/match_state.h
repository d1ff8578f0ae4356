#pragma once
// What the carrom rules know of a match: the mode, who owns which colour, what has been
// pocketed, the queen, the time-trial and challenge counters, the winner. Plain data with
// no engine behind it, so the rules can be run on a copy (a test table, a simulated shot)
// exactly as they run on the controller, which inherits these fields.

#include <array>
#include <bitset>
#include <cstdint>

#include "game/game_types.h"

namespace game {

struct MatchState {
  enum GAME_MODE : std::int32_t { CLASSIC = 0, CHALLENGES = 1, TIME_TRIAL = 2, PRACTICE = 3 };
  enum MODE_TYPE : std::int32_t { SINGLE_PLAYER = 0, TWO_PLAYER = 1, SOLO = 2 };
  enum QUEEN_STATE : std::int32_t {
    ON_BOARD = 0,
    WAIT_COVER = 1,
    POTTED_BY_P1 = 2,
    POTTED_BY_P2 = 3
  };
  enum BALLS : std::int32_t { WHITE = 0, BLACK = 1 };
  // The rules a two-sided match is played by. CLASSIC_RULES: a single rack, the first
  // colour cleared decides it. OFFICIAL_RULES: a series of boards scored in points.
  // FREESTYLE_RULES: any coin for anyone, for points. NO_QUEEN_RULES: eighteen coins.
  enum RULE_SET : std::int32_t {
    CLASSIC_RULES = 0,
    OFFICIAL_RULES = 1,
    FREESTYLE_RULES = 2,
    NO_QUEEN_RULES = 3
  };

  static constexpr int TOTAL_BALLS_COUNT = 19;
  static constexpr int TOTAL_CHALLENGE_LEVELS = 30;
  static constexpr int TIME_TRIAL_TOTAL_TIME = 240;

  GAME_MODE gameMode = CLASSIC;
  MODE_TYPE modeType = SINGLE_PLAYER;
  std::array<BALLS, 2> ballsAssignment{WHITE, BLACK};
  // Coins of each colour pocketed so far, whoever pocketed them.
  std::array<int, 2> ballsPottedArray{0, 0};
  // Pieces of any kind pocketed in this rack.
  int ballsPottedCount = 0;
  int strikeCount = 0;
  QUEEN_STATE curQueenState = ON_BOARD;
  // The shot earned another one. Preset at a match start, so the rest before the first
  // shot does not pass the turn.
  bool ballPottedInThisTurn = true;
  bool cueBallPotted = false;
  bool turnSwitchedJustNowCheck = false;
  int gameWinner = 0;
  bool bGameOver = false;
  int curChallengeLevel = 0;
  bool bChallengeWon = false;
  // The target coins of the challenge being played.
  int challengeTargetCount = 0;
  int practiceCurRackNum = 0;
  int ttCurrentTime = 0;
  int ttGameStartTime = 0;
  float ttScoreMultiplier = 1.0f;
  int ttBackToBackPots = 0;
  int ttCurrentRackNum = 0;
  int scoreValue = 0;
  // The pieces of this rack now in a pocket, by piece index. A piece never racked (a
  // challenge leaves most of them out) is off the board without being pocketed.
  std::bitset<TOTAL_BALLS_COUNT> piecesPocketed;

  RULE_SET ruleSet = CLASSIC_RULES;
  // The seconds a stroke may take under the official rules before the turn passes; 0 is
  // no limit.
  int strokeTimer = 0;
  // The board being played, from 1 (OFFICIAL_RULES plays a series of them).
  int boardNumber = 1;
  // Points of the board being played (FREESTYLE_RULES) or of the last board won
  // (OFFICIAL_RULES), and of the whole match.
  std::array<int, 2> boardPoints{0, 0};
  std::array<int, 2> matchPoints{0, 0};
  // Coins each player owes the board for a striker foul that found none to give back.
  std::array<int, 2> duesOwed{0, 0};
  // The pieces pocketed by the shot now being played, and by whom each pocketed piece of
  // the rack went down (-1: nobody), in what order.
  std::bitset<TOTAL_BALLS_COUNT> shotPocketed;
  std::array<std::int8_t, TOTAL_BALLS_COUNT> pocketedBy{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                         -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::array<std::int16_t, TOTAL_BALLS_COUNT> pocketOrder{};
  std::int16_t pocketCount = 0;
  // The queen went down on this shot and has its cover still to come (the same or the
  // next shot), or went down before the rules allowed it and goes back at rest.
  bool queenFellThisShot = false;
  bool queenGoesBack = false;
};

}  // namespace game
