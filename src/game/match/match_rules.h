#pragma once
// The carrom rules as pure functions on a MatchState. Each one changes the state as the
// rule says and returns what the player should see or hear happen, as a short list of
// effects: message ids and player or piece indices, never text, never an allocation (the
// pocket rules run inside the physics callbacks). The controller turns the effects into
// banners, sprites, returned pieces and screen changes (mainScript::applyEffects); a
// simulator can run the same functions on a copy of the state and read the outcome.

#include <array>
#include <cassert>
#include <cstdint>
#include <span>

#include "game/match/match_state.h"

namespace game::rules {

// The piece classes, by piece index.
inline constexpr int kFirstWhite = 0;
inline constexpr int kFirstBlack = 9;
inline constexpr int kCoinsPerColour = 9;
inline constexpr int kQueen = 18;

[[nodiscard]] constexpr bool isQueen(int piece) { return piece == kQueen; }
[[nodiscard]] constexpr bool isWhiteCoin(int piece) {
  return piece >= kFirstWhite && piece < kFirstWhite + kCoinsPerColour;
}
[[nodiscard]] constexpr bool isBlackCoin(int piece) {
  return piece >= kFirstBlack && piece < kFirstBlack + kCoinsPerColour;
}
// The colour of a coin (WHITE or BLACK); the queen has none.
[[nodiscard]] constexpr MatchState::BALLS colourOf(int piece) {
  return isWhiteCoin(piece) ? MatchState::WHITE : MatchState::BLACK;
}
// The first piece index of a colour's nine coins.
[[nodiscard]] constexpr int firstCoinOf(MatchState::BALLS colour) {
  return colour == MatchState::WHITE ? kFirstWhite : kFirstBlack;
}
[[nodiscard]] constexpr TURN otherPlayer(TURN player) {
  return player == PLAYER_1 ? PLAYER_2 : PLAYER_1;
}

// What a message effect says; the controller holds the words.
enum class Message : std::uint8_t {
  QueenNeedsCover,   // "Queen needs cover."
  QueenCovered,      // "Queen covered by " and the player's name
  StrikerPocketed,   // "FOUL!\nStriker Pocketed"
  GameCompleted,     // "Game Completed"
  TimesUp,           // "Time's Up!"
  QueenTooEarly,     // "The queen needs an own coin first."
};

// The sprite a time-trial streak slot shows.
enum class SlotSprite : std::uint8_t { White = 0, Black = 1, Queen = 2 };

enum class EffectKind : std::uint8_t {
  ShowMessage,          // message, player
  MatchEndAfterMessage, // the match end runs once the message now showing has gone
  MatchEndNow,          // the match end runs at once
  ReturnPiece,          // piece back to the board at or near the centre
  TurnPassed,           // player now to move
  ScoreChanged,         // the score shown is scoreValue
  MultiplierChanged,    // the multiplier shown is ttScoreMultiplier
  StreakSlotFilled,     // slot shows sprite
  StreakSlotsEmptied,   // every streak slot empty
  PracticeRackCleared,  // ask whether to play another practice rack
  NextSoloRack,         // a fresh rack in the same solo run
  PointsChanged,        // the score line shows boardPoints and matchPoints
  BoardEnd,             // player won board `piece`; boardPoints holds what it scored
  NextBoard,            // a fresh rack for the next board, player to break
};

struct Effect {
  EffectKind kind{};
  Message message{};
  std::int8_t player = 0;  // TURN, for ShowMessage and TurnPassed
  std::int8_t piece = 0;   // piece index, for ReturnPiece; slot index, for StreakSlotFilled
  SlotSprite sprite{};

  friend bool operator==(const Effect&, const Effect&) = default;
};

// A fixed-capacity list of effects in the order they happen.
class Effects {
 public:
  // A striker foul can give back every coin of its shot, the queen and a due.
  static constexpr int kCapacity = 32;

  void add(const Effect& effect) {
    assert(count_ < kCapacity && "more effects than one rule ever makes");
    if (count_ < kCapacity) items_[std::size_t(count_++)] = effect;
  }
  void message(Message m, TURN player = PLAYER_1) {
    add({EffectKind::ShowMessage, m, std::int8_t(player), 0, {}});
  }
  void simple(EffectKind kind) { add({kind, {}, 0, 0, {}}); }
  void returnPiece(int piece) { add({EffectKind::ReturnPiece, {}, 0, std::int8_t(piece), {}}); }
  void turnPassed(TURN player) { add({EffectKind::TurnPassed, {}, std::int8_t(player), 0, {}}); }
  void boardEnd(TURN winner, int board) {
    add({EffectKind::BoardEnd, {}, std::int8_t(winner), std::int8_t(board), {}});
  }
  void nextBoard(TURN breaker) { add({EffectKind::NextBoard, {}, std::int8_t(breaker), 0, {}}); }
  void streakSlot(int slot, SlotSprite sprite) {
    add({EffectKind::StreakSlotFilled, {}, 0, std::int8_t(slot), sprite});
  }

  [[nodiscard]] int size() const { return count_; }
  [[nodiscard]] bool empty() const { return count_ == 0; }
  [[nodiscard]] const Effect& operator[](int i) const { return items_[std::size_t(i)]; }
  [[nodiscard]] const Effect* begin() const { return items_.data(); }
  [[nodiscard]] const Effect* end() const { return items_.data() + count_; }
  [[nodiscard]] bool contains(EffectKind kind) const;

 private:
  std::array<Effect, kCapacity> items_{};
  int count_ = 0;
};

// The six slots of the time-trial streak display.
inline constexpr int kStreakSlots = 6;

// A piece (index 0 .. 18) dropped into a pocket during a shot of `shooter`.
[[nodiscard]] Effects piecePocketed(MatchState& s, TURN shooter, int piece);

// The striker dropped into a pocket during a shot of `shooter` (a foul).
[[nodiscard]] Effects strikerPocketed(MatchState& s, TURN shooter);

// What a rest decides once everything has stopped. `turn` is the player who took the shot
// and becomes the player to move next. `decided` is set when the shot decided the match:
// nothing is armed for another shot then.
struct RestOutcome {
  Effects effects;
  bool decided = false;
};
[[nodiscard]] RestOutcome resolveAtRest(MatchState& s, TURN& turn);

// The time-trial seconds left at scaled game time `gameTime`, truncated toward zero and
// never below zero.
[[nodiscard]] int timeTrialRemaining(const MatchState& s, float gameTime);
// The clock's rule on the seconds left: at less than one the run is over.
[[nodiscard]] Effects timeTrialClock(MatchState& s, int remaining);

// The stroke timer ran out before `turn` struck: under the official rules the stroke is
// lost as one that pocketed nothing (a queen waiting for this stroke's cover goes back) and
// the turn passes. Nothing under any other rule set.
[[nodiscard]] Effects strokeTimeUp(MatchState& s, TURN& turn);
// The choices of the stroke timer, in seconds.
inline constexpr std::array<int, 3> kStrokeTimerChoices{0, 15, 30};

// The per-shot flags a strike clears.
void beginShot(MatchState& s);

// A new match by the rule set in force: the board count and every point back to zero.
void beginMatch(MatchState& s);
// A fresh rack (a new match, the next board, the next solo rack): nothing pocketed.
void beginRack(MatchState& s);

// The points of the rule sets that have them.
inline constexpr int kOfficialTarget = 25;        // match points that win at once
inline constexpr int kOfficialBoards = 8;         // boards before the leader wins
inline constexpr int kOfficialQueenPoints = 3;    // for covering the queen
inline constexpr int kOfficialQueenPointsUpTo = 21;  // ... while at most this many points
inline constexpr int kFreestyleWhite = 20;
inline constexpr int kFreestyleBlack = 10;
inline constexpr int kFreestyleQueen = 50;
inline constexpr int kFreestyleFoul = 20;

// Whether the rule set in force has points to show.
[[nodiscard]] constexpr bool hasPoints(const MatchState& s) {
  return s.gameMode == MatchState::CLASSIC &&
         (s.ruleSet == MatchState::OFFICIAL_RULES || s.ruleSet == MatchState::FREESTYLE_RULES);
}
// Whether the rack has a queen.
[[nodiscard]] constexpr bool rackHasQueen(const MatchState& s) {
  return !(s.gameMode == MatchState::CLASSIC && s.ruleSet == MatchState::NO_QUEEN_RULES);
}
// The freestyle points of a piece.
[[nodiscard]] constexpr int freestyleValue(int piece) {
  return isQueen(piece) ? kFreestyleQueen : (isWhiteCoin(piece) ? kFreestyleWhite : kFreestyleBlack);
}
// Freestyle points still on the board: every coin not pocketed and an uncovered queen.
[[nodiscard]] int freestylePointsLeft(const MatchState& s);

// One whole shot resolved on the state: the strike's per-shot reset, each piece of
// `pocketed` in the order given, the striker if it fell, and the rest. For judging a
// candidate shot on a copy of the state: the state afterwards, whose turn it is and
// whether the match was decided are the outcome.
struct ShotOutcome {
  TURN turn = PLAYER_1;
  bool decided = false;
  bool foul = false;
  RestOutcome rest;
};
[[nodiscard]] ShotOutcome resolveShot(MatchState& s, TURN shooter, std::span<const int> pocketed,
                                      bool strikerFell);

}  // namespace game::rules
