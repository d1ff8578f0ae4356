// Input a player gives faster than the screens change, and two fingers on the board, played
// from input scripts on the game as it ships.

#include <gtest/gtest.h>

#include <string>

#include "game/main_script.h"
#include "game/ui/message_box_script.h"
#include "scenario/scripted_game.h"

namespace scenario {
namespace {

using game::mainScript;
using QuickInput = ScriptedGameTest;

const std::string kTwoPlayerStart =
    "40 click Canvas/MainMenu/TwoPlayersBtn\n"
    "120 click Canvas/EnterName/BG/Group/PlayBtn\n";
const std::string kPause = "Canvas/InGame/LeftSideBtnsParent/PauseBtn";

TEST_F(QuickInput, TapsAndTheBackKeyDuringAScreenChangeLeaveAPlayableGame) {
  struct Case {
    const char* name;
    std::string script;
    int settle;
    const char* screen;  // where the player ends up
    bool paused;
    bool live;  // play has gone live
  };
  const Case cases[] = {
      {"two taps on pause, then RESUME",
       kTwoPlayerStart + "600 click " + kPause + "\n606 click " + kPause +
           "\n700 click Canvas/Pause/BG/ResumeBtn\n",
       90, "InGame", false, true},
      {"two taps on pause leave the pause menu over a paused match",
       kTwoPlayerStart + "600 click " + kPause + "\n606 click " + kPause + "\n", 90, "Pause", true,
       true},
      {"RESUME then QUIT at once",
       kTwoPlayerStart + "600 click " + kPause +
           "\n700 click Canvas/Pause/BG/ResumeBtn\n704 click Canvas/Pause/BG/QuitBtn\n",
       90, "InGame", false, true},
      {"the back key just after START", kTwoPlayerStart + "126 key back\n", 480, "InGame", false,
       true},
      {"the back key just after a main-menu mode button",
       "40 click Canvas/MainMenu/PlayVsComputerBtn\n45 key back\n", 90, "EnterName", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedGame g(dataDir_);
    // Taps refused while the old screen leaves are reported, and the run goes on.
    (void)g.play(c.script, c.settle);
    const mainScript& s = g.game();
    EXPECT_EQ(mainScript::curScreen, c.screen);
    EXPECT_EQ(s.bGamePaused, c.paused);
    EXPECT_EQ(s.tossDone, c.live);
    EXPECT_TRUE(game::messageBoxScript::msgText.empty()) << game::messageBoxScript::msgText;
    if (c.live && !c.paused) {
      // The match runs: its clock moves.
      const float before = g.engine().clock().time();
      g.frames(10);
      EXPECT_GT(g.engine().clock().time(), before);
    }
    if (!c.live) {
      // Nothing of a match was racked under the menus.
      for (const engine::GameObject* piece : s.ballsArray) EXPECT_FALSE(piece->activeSelf());
      EXPECT_EQ(s.gameNameTargetPos, 1.0f) << "the title stays out, as the mode button left it";
    }
  }
}

// The same races reached by the game's own calls, which no held button stops.
TEST_F(QuickInput, PausingTwiceOrResumingUnderAnotherScreenKeepsTheMatchPaused) {
  ScriptedGame g(dataDir_);
  mainScript& s = g.game();
  ASSERT_EQ(g.play(kTwoPlayerStart, 480), "");
  ASSERT_TRUE(s.tossDone);
  s.pauseGameFunction();
  s.pauseGameFunction();
  EXPECT_TRUE(s.bGamePaused) << "a second pause while the first is pending";
  g.frames(90);
  ASSERT_EQ(mainScript::curScreen, "Pause");
  s.pauseGameFunction();
  EXPECT_TRUE(s.bGamePaused) << "a pause while paused";
  // RESUME, then at once a question in the pause menu's place: the resume waiting for the
  // pause menu to go finds the question shown, and the match stays paused under it.
  s.backButtonFunctions();
  s.askQuitGame();
  g.frames(90);
  EXPECT_EQ(mainScript::curScreen, "MessageBox");
  EXPECT_TRUE(s.bGamePaused);
  EXPECT_EQ(g.engine().clock().timeScale(), 0.0f);
}

TEST_F(QuickInput, ControlsOpenedFromPauseGoStraightBackToPause) {
  ScriptedGame g(dataDir_);
  ASSERT_EQ(g.play(kTwoPlayerStart + "600 click " + kPause +
                       "\n700 click Canvas/Pause/BG/ControlsBtn"
                       "\n800 click Canvas/SelectControl/BG/ContinueBtn\n",
                   90),
            "");
  EXPECT_EQ(mainScript::curScreen, "Pause");
  EXPECT_TRUE(g.game().bGamePaused);
}

// Two scripted fingers: spreading them brings the in-game camera closer, pinching takes it
// away, by the zoom formula and within its limits; before play is live nothing changes.
TEST_F(QuickInput, TwoScriptedFingersZoomTheCameraAfterTheToss) {
  ScriptedGame g(dataDir_);
  mainScript& s = g.game();
  ASSERT_EQ(g.play(kTwoPlayerStart, 0), "");
  ASSERT_FALSE(s.tossDone);
  g.frames(60);
  ASSERT_EQ(mainScript::curScreen, "InGame");
  ASSERT_FALSE(s.tossDone);
  const float start = s.camDistance;
  // A pinch before the announcement has gone.
  ASSERT_EQ(g.play("0 touch-down 400 300\n0 touch-down 800 300 1\n"
                   "1 touch-move 500 300\n1 touch-move 700 300 1\n2 touch-up\n2 touch-up 1\n",
                   480),
            "");
  EXPECT_EQ(s.camDistance, start);
  ASSERT_TRUE(s.tossDone);

  const float perPixel = 5.0f / s.screenMul / mainScript::touchDeviderPlatformWise;
  struct Move {
    const char* name;
    float gap;  // finger gap after the move, from 400 pixels
  };
  for (const Move m : {Move{"spread", 600.0f}, Move{"pinch", 200.0f}}) {
    SCOPED_TRACE(m.name);
    const float before = s.camDistance;
    const int left = int(640.0f - m.gap / 2.0f);
    const int right = int(640.0f + m.gap / 2.0f);
    ASSERT_EQ(g.play("0 touch-down 440 300\n0 touch-down 840 300 1\n"
                     "1 touch-move " +
                         std::to_string(left) + " 300\n1 touch-move " + std::to_string(right) +
                         " 300 1\n2 touch-up\n2 touch-up 1\n",
                     1),
              "");
    const float expected =
        engine::clamp(before + (400.0f - m.gap) * perPixel, mainScript::CAMERA_DISTANCE_MIN,
                      mainScript::CAMERA_DISTANCE_MAX);
    EXPECT_NEAR(s.camDistance, expected, 1e-3f);
    EXPECT_NE(s.camDistance, before);
  }
  // However wide the spread, the camera comes no closer than its limit.
  for (int k = 0; k < 6; ++k) {
    ASSERT_EQ(g.play("0 touch-down 600 300\n0 touch-down 680 300 1\n"
                     "1 touch-move 10 300\n1 touch-move 1270 300 1\n2 touch-up\n2 touch-up 1\n",
                     1),
              "");
  }
  EXPECT_EQ(s.camDistance, mainScript::CAMERA_DISTANCE_MIN);
}

}  // namespace
}  // namespace scenario
