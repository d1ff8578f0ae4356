#pragma once
// The first match's three tips: place the striker, aim, set the power and strike. Each tip
// goes away when the player does what it says and is never shown again once done; the
// game keeps the finished tips in the store. The coach only watches: it takes no touch and
// changes nothing in the match.

#include <cstdint>

namespace game {

// What the coach sees of the match in one frame.
struct CoachView {
  // A person may place, aim and strike now: the match is live, everything rests, it is a
  // person's turn and nothing is paused or over.
  bool humanToShoot = false;
  // The striker is being held by the player.
  bool holdingStriker = false;
  // The aim's target yaw in degrees, as the player's input has set it.
  float aimYaw = 0.0f;
  // Shots launched so far in this rack: a rise while a person could shoot is their shot.
  int strikeCount = 0;
};

class FirstMatchCoach {
 public:
  enum Step : int { PLACE = 0, AIM = 1, STRIKE = 2, STEP_COUNT = 3 };
  static constexpr int kAllDone = (1 << STEP_COUNT) - 1;
  // Turning the aim by this much (degrees) counts as having aimed; a touch that only
  // nudges it does not.
  static constexpr float kAimTurnDegrees = 2.0f;

  // Starts from the finished tips as stored; a value outside 0 ... kAllDone (a damaged
  // store) starts afresh, so the tips are shown once more rather than lost for good.
  void restore(std::int64_t storedDone);
  // Every tip to be shown again, from the next frame a person may shoot.
  void restart();
  // One frame's look at the match. Returns true when a tip was finished this frame.
  bool observe(const CoachView& view);

  // The tip to show now, or -1 for none.
  [[nodiscard]] int shownStep() const;
  // One bit per finished tip, bit k for Step k.
  [[nodiscard]] int doneMask() const { return done_; }
  [[nodiscard]] bool allDone() const { return done_ == kAllDone; }

 private:
  bool finish(Step step);

  int done_ = 0;
  CoachView last_{};
  bool seenHeld_ = false;
  // The aim's yaw when the player's chance to shoot began, to tell a real turn of the aim.
  float aimAtTurnStart_ = 0.0f;
};

}  // namespace game
