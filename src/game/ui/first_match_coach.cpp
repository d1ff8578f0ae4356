#include "game/ui/first_match_coach.h"

#include <cmath>

namespace game {

void FirstMatchCoach::restore(std::int64_t storedDone) {
  done_ = storedDone >= 0 && storedDone <= kAllDone ? int(storedDone) : 0;
  last_ = {};
  seenHeld_ = false;
}

void FirstMatchCoach::restart() {
  done_ = 0;
  last_ = {};
  seenHeld_ = false;
}

bool FirstMatchCoach::finish(Step step) {
  const int bit = 1 << step;
  if ((done_ & bit) != 0) return false;
  done_ |= bit;
  return true;
}

bool FirstMatchCoach::observe(const CoachView& view) {
  bool changed = false;
  if (view.humanToShoot && !last_.humanToShoot) aimAtTurnStart_ = view.aimYaw;
  if (view.holdingStriker && view.humanToShoot) seenHeld_ = true;
  // Placed: the striker picked up on the player's turn and put down again.
  if (seenHeld_ && !view.holdingStriker) {
    seenHeld_ = false;
    changed |= finish(PLACE);
  }
  if (view.humanToShoot && std::fabs(view.aimYaw - aimAtTurnStart_) >= kAimTurnDegrees) {
    changed |= finish(AIM);
  }
  // Struck: a shot launched while the player could shoot teaches all three steps at
  // once, whatever was skipped on the way.
  if (last_.humanToShoot && view.strikeCount > last_.strikeCount) {
    changed |= finish(PLACE);
    changed |= finish(AIM);
    changed |= finish(STRIKE);
  }
  last_ = view;
  return changed;
}

int FirstMatchCoach::shownStep() const {
  for (int k = 0; k < STEP_COUNT; ++k) {
    if ((done_ & (1 << k)) == 0) return k;
  }
  return -1;
}

}  // namespace game
