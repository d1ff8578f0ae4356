// The first match's tips: which tip shows, what the player does to finish each, the store
// value they come back from (damaged ones included), and the card on the real match HUD.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/main_script.h"
#include "game/ui/first_match_coach.h"
#include "real_game_test.h"

namespace {

using game::CoachView;
using game::FirstMatchCoach;
using game::mainScript;

// One frame in which the player may shoot. The aim is in degrees, and strikes is a running count,
// so a shot appears as a rise between two frames and not as a flag.
CoachView shoot(float aim = 0.0f, int strikes = 0, bool holding = false) {
  return {.humanToShoot = true, .holdingStriker = holding, .aimYaw = aim, .strikeCount = strikes};
}
// One frame of somebody else's turn. It still carries an aim and a strike count, so a case can
// show which changes the coach must ignore and which still count.
CoachView waiting(float aim = 0.0f, int strikes = 0) {
  return {.humanToShoot = false, .holdingStriker = false, .aimYaw = aim, .strikeCount = strikes};
}

// Frames are fed in order to a fresh coach, because each tip is judged by a change between frames:
// holding then letting go, an aim that moved, a count that rose.
TEST(FirstMatchCoach, EachTipIsFinishedByDoingWhatItSays) {
  struct Case {
    const char* what;
    std::vector<CoachView> frames;
    int done;
    int shown;
  };
  // In done, bit 0 is placing, bit 1 aiming and bit 2 striking. The shown step is the lowest one
  // still missing, so 0b010 keeps PLACE on view although the aim is done, and -1 means no step is
  // left. A turn of 2.5 degrees either way counts and one of 1 degree does not.
  const Case cases[] = {
      {"nothing done yet", {shoot(), shoot()}, 0, FirstMatchCoach::PLACE},
      {"picked up and put down", {shoot(), shoot(0.0f, 0, true), shoot()}, 0b001,
       FirstMatchCoach::AIM},
      {"still held: not placed yet", {shoot(), shoot(0.0f, 0, true)}, 0, FirstMatchCoach::PLACE},
      {"aim turned by 5 degrees", {shoot(10.0f), shoot(15.0f)}, 0b010, FirstMatchCoach::PLACE},
      {"aim turned the other way", {shoot(10.0f), shoot(7.5f)}, 0b010, FirstMatchCoach::PLACE},
      {"a nudge of one degree is no aim", {shoot(10.0f), shoot(11.0f)}, 0, FirstMatchCoach::PLACE},
      {"the computer's turn turns nothing", {waiting(0.0f), waiting(40.0f)}, 0,
       FirstMatchCoach::PLACE},
      {"placed, aimed, struck",
       {shoot(), shoot(0.0f, 0, true), shoot(), shoot(6.0f), waiting(6.0f, 1)},
       FirstMatchCoach::kAllDone, -1},
      {"a shot without the other steps finishes them all", {shoot(), waiting(0.0f, 1)},
       FirstMatchCoach::kAllDone, -1},
      {"the computer's shot is not the player's", {waiting(), waiting(0.0f, 1)}, 0,
       FirstMatchCoach::PLACE},
      // The aim measured from when the player's chance began, not from the computer's aim.
      {"aim reset by a new turn", {shoot(0.0f), waiting(30.0f), shoot(30.0f), shoot(31.0f)}, 0,
       FirstMatchCoach::PLACE},
  };
  for (const Case& c : cases) {
    FirstMatchCoach coach;
    for (const CoachView& v : c.frames) coach.observe(v);
    EXPECT_EQ(coach.doneMask(), c.done) << c.what;
    EXPECT_EQ(coach.shownStep(), c.shown) << c.what;
  }
}

// The true result belongs to the frame that adds a new bit. Placing is completed by letting go, so
// the frame with the striker in hand gives false and the next one gives true.
TEST(FirstMatchCoach, ObserveSaysWhenATipWasFinished) {
  FirstMatchCoach coach;
  EXPECT_FALSE(coach.observe(shoot()));
  EXPECT_FALSE(coach.observe(shoot(0.0f, 0, true)));
  EXPECT_TRUE(coach.observe(shoot()));
  // Placing once more finishes nothing new.
  EXPECT_FALSE(coach.observe(shoot(0.0f, 0, true)));
  EXPECT_FALSE(coach.observe(shoot()));
}

TEST(FirstMatchCoach, ComesBackFromTheStoreAndStartsAfreshFromADamagedValue) {
  struct Case {
    long long stored;
    int done;
    int shown;
  };
  // A stored value is taken as the done mask when it lies in 0 to 7. 5 is 0b101, placed and
  // struck, so AIM is the gap to show. -1 has every bit set: masking it with 7 would hide all the
  // tips, where the expected result is a fresh start.
  const Case cases[] = {
      {0, 0, FirstMatchCoach::PLACE}, {1, 1, FirstMatchCoach::AIM},
      {3, 3, FirstMatchCoach::STRIKE}, {5, 5, FirstMatchCoach::AIM},
      {7, 7, -1},  {8, 0, FirstMatchCoach::PLACE}, {-1, 0, FirstMatchCoach::PLACE},
      {1LL << 40, 0, FirstMatchCoach::PLACE},
  };
  for (const Case& c : cases) {
    FirstMatchCoach coach;
    coach.restore(c.stored);
    EXPECT_EQ(coach.doneMask(), c.done) << c.stored;
    EXPECT_EQ(coach.shownStep(), c.shown) << c.stored;
  }
  FirstMatchCoach coach;
  coach.restore(FirstMatchCoach::kAllDone);
  // Restarting clears a finished coach, so the first tip is due again.
  coach.restart();
  EXPECT_EQ(coach.shownStep(), FirstMatchCoach::PLACE);
}

class CoachCard : public testing_support::RealGameTest {
 protected:
  engine::GameObject& card() { return engine_->scene().get("Canvas/InGame/Coach"); }
  std::string tip() {
    return engine_->scene().get("Canvas/InGame/Coach/Text").getComponent<engine::Text>()->text();
  }
  std::string stepLine() {
    return engine_->scene().get("Canvas/InGame/Coach/Step").getComponent<engine::Text>()->text();
  }
  // A two-player match, so a person is to move whoever breaks, played up to live play.
  void startLiveMatch() {
    game().setGameMode(mainScript::CLASSIC);
    game().setModeType(mainScript::TWO_PLAYER);
    game().startNewGame();
    // The wait for the toss is bounded at 900 frames, so a match that never gets there fails the
    // check below and does not hang the run.
    for (int i = 0; i < 900 && !game().tossDone; ++i) frames(1);
    ASSERT_TRUE(game().tossDone);
    frames(30);
    ASSERT_TRUE(mainScript::ballIsStanding);
  }
};

TEST_F(CoachCard, WalksThePlayerThroughTheFirstShotAndIsNotShownOnceDone) {
  mainScript& g = game();
  startLiveMatch();
  EXPECT_TRUE(card().activeInHierarchy());
  EXPECT_EQ(stepLine(), "TIP 1 OF 3: PLACE");
  EXPECT_NE(tip().find("striker"), std::string::npos) << tip();

  // The card is in view while the striker is held, and goes on to the aim once it is put
  // down.
  g.bBallInHand = true;
  frames(2);
  EXPECT_TRUE(card().activeInHierarchy());
  g.bBallInHand = false;
  frames(2);
  EXPECT_EQ(stepLine(), "TIP 2 OF 3: AIM");
  // The stored 1 is the placing bit alone. The default of -1 makes a missing key fail, since no
  // valid mask has that value.
  EXPECT_EQ(engine_->store().getInt("coachTipsDone", -1), 1);

  // Six degrees is well past the one-degree nudge that the coach ignores.
  g.inputToRotTarget.x += 6.0f;
  frames(2);
  EXPECT_EQ(stepLine(), "TIP 3 OF 3: SHOOT");
  EXPECT_EQ(tip(), "Set the power on the slider, then press STRIKE.");
  // The control mode is kept per player, so the entry of whoever is to move is changed. The tip's
  // wording follows it while the step stays the same.
  g.controlMode[g.currentTurn] = mainScript::POWER_FLICK;
  frames(1);
  EXPECT_NE(tip().find("flick"), std::string::npos) << tip();

  g.hitTheBall(0.4f);
  frames(2);
  EXPECT_FALSE(card().activeInHierarchy());
  EXPECT_EQ(engine_->store().getInt("coachTipsDone", -1), FirstMatchCoach::kAllDone);

  // A new match: the tips were done, none comes back.
  startLiveMatch();
  EXPECT_FALSE(card().activeInHierarchy());

  // The help screen's button brings them back from the next chance to shoot.
  g.showCoachingAgain();
  frames(2);
  EXPECT_TRUE(card().activeInHierarchy());
  EXPECT_EQ(stepLine(), "TIP 1 OF 3: PLACE");
  EXPECT_EQ(engine_->store().getInt("coachTipsDone", -1), 0);
}

TEST_F(CoachCard, TakesNoTouchAndStaysHiddenOnTheComputersTurn) {
  mainScript& g = game();
  startLiveMatch();
  ASSERT_TRUE(card().activeInHierarchy());
  // The whole tree under the card is walked with an explicit stack, so a picture or text at any
  // depth is checked. One raycast target among them would be enough to take a touch meant for what
  // lies behind the card.
  std::vector<const engine::GameObject*> stack = {&card()};
  while (!stack.empty()) {
    const engine::GameObject* o = stack.back();
    stack.pop_back();
    if (const auto* image = o->getComponent<engine::Image>()) {
      EXPECT_FALSE(image->raycastTarget) << o->path();
    }
    if (const auto* text = o->getComponent<engine::Text>()) {
      EXPECT_FALSE(text->raycastTarget) << o->path();
    }
    for (const engine::GameObject* child : o->children()) stack.push_back(child);
  }
  // The flag is set by hand in a two-player match to imitate the computer's turn. No step is
  // finished meanwhile, so the card returns one frame after the flag is cleared.
  g.aiPlaying = true;
  frames(1);
  EXPECT_FALSE(card().activeInHierarchy());
  g.aiPlaying = false;
  frames(1);
  EXPECT_TRUE(card().activeInHierarchy());
}

}  // namespace
