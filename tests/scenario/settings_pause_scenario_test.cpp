// Settings, rules, pause and statistics as a player uses them, by input scripts on the real
// screens: every settings control and what a restart keeps of it, the sliders' snapping,
// the sound switch that follows the stored setting, the rules tabs, pausing and resuming
// (also during the computer's turn), leaving a match, the statistics and the menu music.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/store/store.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/shell/music_player.h"
#include "game/shot/ui_animator_power_meter.h"
#include "scenario/scripted_game.h"

namespace scenario {
namespace {

using game::mainScript;

// Ends with a slash so that a control's name can be appended directly, both in script lines and in
// component lookups.
const std::string kSettings = "Canvas/Settings/BG/Group0/";

// The inherited dataDir_ is emptied before each test but not between two games inside one, so a
// second ScriptedGame on it behaves as a restart that finds what the first one stored.
// ScriptedGame resets the process-wide state when it is built and when it goes, so a setting that
// survives a restart has come from the store and not from a leftover static.
class SettingsAndPause : public ScriptedGameTest {
 protected:
  // From the main menu into a match of this game, named, and on until play is live.
  static void startLive(ScriptedGame& g, int mode, int type) {
    // Mode and type are set ahead of startNewGame in the same script, so the match starts with
    // both in place. The helper returns void because the ASSERT macros need that.
    ASSERT_EQ(g.play("0 call setGameMode " + std::to_string(mode) + "\n0 call setModeType " +
                     std::to_string(type) + "\n0 call startNewGame\n"),
              "");
    // Stepping one frame at a time stops on the frame where the toss is done. The limit of 12 * 60
    // frames, twelve seconds of play, keeps a toss that never ends from hanging the test; the
    // assertion below then reports it.
    for (int i = 0; i < 12 * 60 && !g.game().tossDone; ++i) g.frames(1);
    ASSERT_TRUE(g.game().tossDone);
    g.frames(5);
  }
};

TEST_F(SettingsAndPause, TheSlidersSnapToTheirNeutralValues) {
  // `set` is the value the script asks for; `kept` is what the game's variable, the slider and the
  // store must all hold afterwards.
  struct Case {
    const char* slider;
    float set;
    float kept;
  };
  // The pairs close in on the edges of each snap range. Sensitivity goes to 1 from 0.95 and 1.05
  // but stays put at 0.92 and 1.08, and 7.0 is held to the slider's upper end, 1.5. Powder goes to
  // 0 from -0.0015 but not from -0.0016. All cases run in one game, so each starts from the value
  // the one before left.
  const Case cases[] = {
      {"SensitivitySlider", 0.95f, 1.0f},         {"SensitivitySlider", 1.05f, 1.0f},
      {"SensitivitySlider", 1.08f, 1.08f},        {"SensitivitySlider", 0.92f, 0.92f},
      {"SensitivitySlider", 1.3f, 1.3f},          {"SensitivitySlider", 7.0f, 1.5f},
      {"PowderAmountSlider", 0.001f, 0.0f},       {"PowderAmountSlider", -0.0015f, 0.0f},
      {"PowderAmountSlider", -0.0016f, -0.0016f}, {"PowderAmountSlider", 0.0016f, 0.0016f},
      {"PowderAmountSlider", 0.015f, 0.015f},
  };
  ScriptedGame g(dataDir_);
  mainScript& game = g.game();
  ASSERT_EQ(g.play("0 click Canvas/MainMenu/SettingsBtn\n"), "");
  ASSERT_EQ(mainScript::curScreen, "Settings");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.slider) + " at " + std::to_string(c.set));
    // std::to_string writes six decimals, so -0.0016 reaches the script as -0.001600 and the small
    // powder values stay distinct. One settling frame is enough because no screen changes here.
    ASSERT_EQ(g.play("0 slider " + kSettings + c.slider + " " + std::to_string(c.set) + "\n", 1),
              "");
    // The std::string makes this a comparison of text; two const char* would be compared by
    // address.
    const bool sensitivity = std::string(c.slider) == "SensitivitySlider";
    EXPECT_FLOAT_EQ(sensitivity ? game.sensitivityValue : mainScript::powderAmountVal, c.kept);
    EXPECT_FLOAT_EQ(g.component<engine::Slider>(kSettings + c.slider).value(), c.kept);
    // The fallback of -9 equals none of the kept values, so a key that was never written fails the
    // check.
    EXPECT_FLOAT_EQ(
        g.engine().store().getFloat(sensitivity ? "sensitivityValue" : "powderAmountVal", -9.0f),
        c.kept);
  }
}

// The first game lives in its own block so that it is destroyed before the second one opens the
// same data directory. The settings are left at values other than their starting ones, otherwise
// the second half could not tell a kept setting from a default.
TEST_F(SettingsAndPause, EveryControlChangesItsSettingAndARestartKeepsAllButRoomAndPowder) {
  {
    ScriptedGame g(dataDir_);
    mainScript& game = g.game();
    ASSERT_EQ(g.play("0 click Canvas/MainMenu/SettingsBtn\n"), "");
    // The data directory is empty here, so these are the settings of a first start.
    EXPECT_FALSE(g.component<engine::Toggle>(kSettings + "RoomToggle").isOn());
    EXPECT_EQ(g.component<engine::Text>(kSettings + "GuideBtn/Text").text(), "TYPE 1");

    // The guide goes round its four types and back.
    const char* guides[] = {"TYPE 2", "TYPE 3", "NO GUIDE", "TYPE 1"};
    // The pictures are stored in another order than the labels come up: presses 0, 1, 2, 3 show
    // pictures 2, 3, 0, 1, so NO GUIDE has picture 0 and TYPE 1 has picture 1.
    for (int press = 0; press < 4; ++press) {
      ASSERT_EQ(g.play("0 click " + kSettings + "GuideBtn\n", 1), "");
      EXPECT_EQ(g.component<engine::Text>(kSettings + "GuideBtn/Text").text(), guides[press]);
      EXPECT_EQ(g.component<engine::Image>(kSettings + "GuideBtn/Image").sprite,
                game.guideSelectionTex[std::size_t((press + 2) % 4)]);
    }
    // Four presses make a full circle, so the type is back at MED, which the button calls TYPE 1.
    EXPECT_EQ(game.guideType, mainScript::MED);
    ASSERT_EQ(g.play("0 click " + kSettings + "GuideBtn\n", 1), "");  // TYPE 2 is kept

    // Player 1's scheme goes round; the first change counts as a choice made.
    const char* schemes[] = {"POWER FLICK", "HIT WITH CUE", "SET POWER", "POWER FLICK"};
    // Three schemes and four presses: the circle closes on the third, SET POWER, and the fourth
    // leaves POWER FLICK, a changed value for the restart to find.
    for (const char* scheme : schemes) {
      ASSERT_EQ(g.play("0 click " + kSettings + "ControlBtn0\n", 1), "");
      EXPECT_EQ(g.component<engine::Text>(kSettings + "ControlBtn0/Label").text(), scheme);
    }
    EXPECT_TRUE(g.engine().store().hasKey("userSelControlDone"));
    // Pressing player 2's button must leave player 1's hand alone, hence the check of both labels.
    ASSERT_EQ(g.play("0 click " + kSettings + "HandBtn1\n", 1), "");
    EXPECT_EQ(g.component<engine::Text>(kSettings + "HandBtn1/Label").text(), "LEFT HAND");
    EXPECT_EQ(g.component<engine::Text>(kSettings + "HandBtn0/Label").text(), "RIGHT HAND");

    // The room switch shows the room at once; the sound switch turns the effects off.
    ASSERT_EQ(g.play("0 click " + kSettings + "RoomToggle\n0 click " + kSettings +
                         "SoundToggle\n0 slider " + kSettings + "SensitivitySlider 1.25\n" +
                         "0 slider " + kSettings + "PowderAmountSlider 0.01\n" + "0 slider " +
                         kSettings + "MusicSlider 0.3\n",
                     1),
              "");
    EXPECT_TRUE(mainScript::roomEnabled);
    // The two room objects stand in for each other: one is active exactly when the other is not.
    EXPECT_TRUE(game.roomObj1->activeSelf());
    EXPECT_FALSE(game.roomObj0->activeSelf());
    EXPECT_FALSE(mainScript::soundEnabled);
    // With -1 as the fallback, a missing key cannot pass for a stored 0.
    EXPECT_EQ(g.engine().store().getInt("soundEnabled", -1), 0);
    // The switch's off track shows while it is off.
    EXPECT_TRUE(g.component<engine::Image>(kSettings + "SoundToggle/Background").enabled());
    EXPECT_FLOAT_EQ(game.musicAudioSource->volume(), 0.3f);
    ASSERT_EQ(g.play("0 key back\n"), "");
    EXPECT_EQ(mainScript::curScreen, "MainMenu");
  }
  // Same directory, new game. The fields are checked before the settings screen is opened, which
  // shows that the start itself loads them and not the screen.
  ScriptedGame g(dataDir_);
  mainScript& game = g.game();
  EXPECT_EQ(game.guideType, mainScript::FULL);
  EXPECT_EQ(game.controlMode[0], mainScript::POWER_FLICK);
  EXPECT_EQ(game.handMode[1], game::Left);
  EXPECT_FALSE(mainScript::soundEnabled);
  EXPECT_FLOAT_EQ(game.sensitivityValue, 1.25f);
  EXPECT_FLOAT_EQ(game.musicAudioSource->volume(), 0.3f);
  // The room and the powder start afresh on every start.
  EXPECT_FALSE(mainScript::roomEnabled);
  // The first game set the powder to 0.01, well outside the range that snaps to 0, so a zero here
  // comes from the restart and not from snapping.
  EXPECT_FLOAT_EQ(mainScript::powderAmountVal, 0.0f);
  // The same settings once more, now as the controls show them.
  ASSERT_EQ(g.play("0 click Canvas/MainMenu/SettingsBtn\n"), "");
  EXPECT_EQ(g.component<engine::Text>(kSettings + "GuideBtn/Text").text(), "TYPE 2");
  EXPECT_EQ(g.component<engine::Text>(kSettings + "ControlBtn0/Label").text(), "POWER FLICK");
  EXPECT_EQ(g.component<engine::Text>(kSettings + "HandBtn1/Label").text(), "LEFT HAND");
  EXPECT_FALSE(g.component<engine::Toggle>(kSettings + "RoomToggle").isOn());
  EXPECT_FALSE(g.component<engine::Toggle>(kSettings + "SoundToggle").isOn());
  EXPECT_FLOAT_EQ(g.component<engine::Slider>(kSettings + "SensitivitySlider").value(), 1.25f);
  EXPECT_FLOAT_EQ(g.component<engine::Slider>(kSettings + "PowderAmountSlider").value(), 0.0f);
  EXPECT_FLOAT_EQ(g.component<engine::Slider>(kSettings + "MusicSlider").value(), 0.3f);
  EXPECT_TRUE(game.roomObj0->activeSelf());
}

TEST_F(SettingsAndPause, TheSoundSwitchShowsTheStoredSettingEachTimeItIsShown) {
  ScriptedGame g(dataDir_);
  // The toggle is looked up once, while its screen is hidden, and the reference is used through
  // all the rounds.
  engine::Toggle& sound = g.component<engine::Toggle>(kSettings + "SoundToggle");
  // The order 0, 1, 0 makes the stored value differ from the previous round each time, so the
  // switch has to follow it in both directions.
  for (int stored : {0, 1, 0}) {
    SCOPED_TRACE(stored);
    // Changed behind the screen's back while it was away.
    g.engine().store().setInt("soundEnabled", stored);
    // Opening the screen is the step under test: it must bring both the switch and the static
    // soundEnabled into line with the store.
    ASSERT_EQ(g.play("0 click Canvas/MainMenu/SettingsBtn\n"), "");
    EXPECT_EQ(sound.isOn(), stored == 1);
    EXPECT_EQ(mainScript::soundEnabled, stored == 1);
    // Background is the picture of the off track, so it is enabled when the sound is not.
    EXPECT_EQ(g.component<engine::Image>(kSettings + "SoundToggle/Background").enabled(),
              stored != 1);
    // The next round's click needs the main menu to be showing again.
    ASSERT_EQ(g.play("0 key back\n"), "");
  }
}

TEST_F(SettingsAndPause, TheRulesTabsSwitchPagesAndReplayTheirMarker) {
  ScriptedGame g(dataDir_);
  mainScript& game = g.game();
  ASSERT_EQ(g.play("0 click Canvas/MainMenu/RulesBtn\n"), "");
  ASSERT_EQ(mainScript::curScreen, "Rules");
  engine::GameObject& marker = *game.rulesSelectedTabArrowTrans;
  // Tab 1 comes twice in a row to cover a press on the tab that is already selected.
  for (int tab : {1, 1, 2, 0}) {
    SCOPED_TRACE(tab);
    // No settling frames: the default of 60 would let the marker finish growing before its
    // starting scale of 0 could be read.
    ASSERT_EQ(g.play("0 click Canvas/Rules/BG/TabGroup/TabBtn" + std::to_string(tab) + "\n", 0),
              "");
    for (int page = 0; page < 3; ++page) {
      EXPECT_EQ(game.rulesGroupaArray[std::size_t(page)]->activeSelf(), page == tab);
    }
    // The marker is moved by giving it a new parent, the button of the selected tab.
    EXPECT_EQ(marker.parent(), game.rulesTabBtnsTransArray[std::size_t(tab)]);
    // The marker grows in from nothing each time, the same tab again too.
    EXPECT_FLOAT_EQ(marker.localScale().x, 0.0f);
    // Three frames are a twentieth of a second, so the scale must be caught on its way, neither
    // still at nothing nor already full.
    g.frames(3);
    EXPECT_GT(marker.localScale().x, 0.05f);
    EXPECT_LT(marker.localScale().x, 0.9f);
    g.seconds(0.5f);
    EXPECT_NEAR(marker.localScale().x, 1.0f, 0.01f);
  }
  // A page fades in when it is shown.
  ASSERT_EQ(g.play("0 click Canvas/Rules/BG/TabGroup/TabBtn2\n", 2), "");
  // The loop ended on tab 0, so this press really changes the page, and two frames later the fade
  // has barely begun.
  const engine::CanvasGroup& page = *game.rulesGroupaArray[2]->getComponent<engine::CanvasGroup>();
  EXPECT_LT(page.alpha, 0.5f);
  g.seconds(1.0f);
  EXPECT_NEAR(page.alpha, 1.0f, 0.01f);
}

TEST_F(SettingsAndPause, PausingFreezesTheMatchAndResumingShowsTheControlsAgain) {
  ScriptedGame g(dataDir_);
  mainScript& game = g.game();
  startLive(g, mainScript::CLASSIC, mainScript::TWO_PLAYER);
  ASSERT_TRUE(mainScript::ballIsStanding);
  EXPECT_TRUE(game::uiAnimatorPowerMeter::meterShown());

  // A touch at the button's centre, pressed on frame 0 and lifted on frame 2, goes the way of a
  // finger where other tests use a click line. touchPoint supplies the "x y" of the line.
  ASSERT_EQ(g.play("0 touch-down " + g.touchPoint("Canvas/InGame/LeftSideBtnsParent/PauseBtn") +
                   "\n2 touch-up\n"),
            "");
  EXPECT_EQ(mainScript::curScreen, "Pause");
  EXPECT_TRUE(game.bGamePaused);
  EXPECT_EQ(g.engine().clock().timeScale(), 0.0f);
  EXPECT_FALSE(game::uiAnimatorPowerMeter::meterShown());
  EXPECT_TRUE(g.engine().application().screenMaySleep());
  // g.seconds counts frames and not game time, so three seconds of frames, 180 of them, really are
  // stepped. With the time scale at 0 the clock must not move at all, hence the exact comparison.
  const float pausedAt = g.engine().clock().time();
  g.seconds(3.0f);
  EXPECT_EQ(g.engine().clock().time(), pausedAt);

  // Each screen opened from the pause menu comes back to it.
  for (const char* button : {"SettingsBtn", "RulesBtn", "StrikerBtn", "CueBtn", "HelpBtn"}) {
    SCOPED_TRACE(button);
    ASSERT_EQ(g.play(std::string("0 click Canvas/Pause/BG/") + button + "\n"), "");
    // A button that opened nothing would leave the pause menu up, and the back key pressed next
    // would resume the match.
    EXPECT_NE(mainScript::curScreen, "Pause");
    ASSERT_EQ(g.play("0 key back\n"), "");
    EXPECT_EQ(mainScript::curScreen, "Pause");
    EXPECT_TRUE(game.bGamePaused);
  }

  ASSERT_EQ(g.play("0 click Canvas/Pause/BG/ResumeBtn\n"), "");
  EXPECT_EQ(mainScript::curScreen, "InGame");
  EXPECT_FALSE(game.bGamePaused);
  EXPECT_EQ(g.engine().clock().timeScale(), 1.0f);
  EXPECT_TRUE(game::uiAnimatorPowerMeter::meterShown());
  EXPECT_TRUE(game.guideFullLineTransform->activeSelf());                // the guide of TYPE 1
  EXPECT_EQ(game.cueSetPosTransform->parent(), game.cueGroupTransform);  // the cue in its aim
  EXPECT_GT(g.engine().clock().time(), pausedAt);
}

TEST_F(SettingsAndPause, PausingDuringTheComputersTurnKeepsItsPendingCallAndItsControlsHidden) {
  ScriptedGame g(dataDir_);
  mainScript& game = g.game();
  startLive(g, mainScript::CLASSIC, mainScript::SINGLE_PLAYER);
  // The computer's turn, as its driver leaves it while a call of its own is pending.
  mainScript::currentTurn = game::PLAYER_2;
  game.aiPlaying = true;
  game.toggleSelectedCue(false);
  game.showGuideWithType(mainScript::NO);
  game.showPowerMeter(false);
  // Half a second is shorter than the pause that follows, so the call would run during the pause
  // if the scheduler did not wait with the game's time.
  engine::Scheduler& scheduler = g.engine().scheduler();
  scheduler.invoke("checkBallPlacementCollision", 0.5f);

  ASSERT_EQ(g.play("0 key back\n"), "");
  ASSERT_TRUE(game.bGamePaused);
  g.seconds(2.0f);
  EXPECT_TRUE(scheduler.isInvoking("checkBallPlacementCollision"));
  // rfind with start position 0 can match at the very beginning or not at all, so this tests that
  // the text starts with the prefix.
  EXPECT_EQ(mainScript::pauseStatsText.rfind("Player:  ", 0), 0u);

  // No settling frames here: the default second would outlast the half second the pending call has
  // left, and it would be gone before the checks below. Stepping singly stops on the first frame
  // that is no longer paused.
  ASSERT_EQ(g.play("0 key back\n", 0), "");
  for (int i = 0; i < 60 && game.bGamePaused; ++i) g.frames(1);
  ASSERT_FALSE(game.bGamePaused);
  // The computer keeps the screen awake; nothing of the human's controls comes back.
  EXPECT_FALSE(g.engine().application().screenMaySleep());
  EXPECT_FALSE(game::uiAnimatorPowerMeter::meterShown());
  EXPECT_FALSE(game.guideFullLineTransform->activeSelf());
  // A cue put away hangs under the holding rotator; in its aim it would be under
  // cueGroupTransform.
  EXPECT_EQ(game.cueSetPosTransform->parent(), game.cueSetPosHoldingRotatorTrans);
  // The pending call runs, half a second of play after the resume at most.
  EXPECT_TRUE(scheduler.isInvoking("checkBallPlacementCollision"));
  // Slightly more than the call's whole delay of 0.5 s, so it is due however little of it had
  // passed before the pause.
  g.seconds(0.6f);
  EXPECT_FALSE(scheduler.isInvoking("checkBallPlacementCollision"));
}

TEST_F(SettingsAndPause, ThePauseScreenSaysWhatIsPlayed) {
  struct Case {
    int mode;
    int type;
    int ruleSet;
    const char* text;
  };
  // The whole text is compared, so lines that must be absent count too: rule set 0 names no rules,
  // rule set 3 names them without points, and rule set 2 has "Any" for the target coins.
  const Case cases[] = {
      {mainScript::CLASSIC, mainScript::TWO_PLAYER, 0, "Player:  Asha\nTarget Coins:  White"},
      {mainScript::CLASSIC, mainScript::TWO_PLAYER, 1,
       "Player:  Asha\nTarget Coins:  White\nRules:  OFFICIAL\nPoints:  0  :  0"},
      {mainScript::CLASSIC, mainScript::TWO_PLAYER, 2,
       "Player:  Asha\nTarget Coins:  Any\nRules:  FREESTYLE\nPoints:  0  :  0"},
      {mainScript::CLASSIC, mainScript::TWO_PLAYER, 3,
       "Player:  Asha\nTarget Coins:  White\nRules:  NO QUEEN"},
      {mainScript::CHALLENGES, mainScript::SOLO, 0, "Playing Challenges\nLevel: 1"},
      {mainScript::TIME_TRIAL, mainScript::SOLO, 0, "Playing Time Trial\nBest Score: 0"},
      {mainScript::PRACTICE, mainScript::SOLO, 0, "Playing Practice Mode\nRack: 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // An earlier case may have stored progress or scores; an empty directory is what makes "Level:
    // 1" and "Best Score: 0" hold. The previous game has already been destroyed at the end of its
    // round.
    std::filesystem::remove_all(dataDir_);
    ScriptedGame g(dataDir_);
    // Name and rule set go in after the game is built, whose start resets the shared state, and
    // before startLive begins the match.
    g.game().playerNames[0] = "Asha";
    g.game().setRuleSet(c.ruleSet);
    startLive(g, c.mode, c.type);
    ASSERT_EQ(g.play("0 key back\n"), "");
    EXPECT_EQ(mainScript::curScreen, "Pause");
    EXPECT_EQ(g.component<engine::Text>("Canvas/Pause/BG/StatusText").text(), c.text);
  }
}

TEST_F(SettingsAndPause, LeavingARunningMatchTidiesUpAndCountsItsTimeOnce) {
  ScriptedGame g(dataDir_);
  mainScript& game = g.game();
  game.playerNames = {"Asha", "Ravi"};
  // The plain name is put in the store as well as in memory, for the match replaces the one in
  // memory with a marked name.
  g.engine().store().setString("playerNames1", "Ravi");
  startLive(g, mainScript::CLASSIC, mainScript::SINGLE_PLAYER);
  // A match against the computer adds the mark to the second name; leaving must take it off again,
  // as checked further down.
  ASSERT_EQ(game.playerNames[1], "Ravi [ CPU ]");
  g.seconds(20.0f);
  const int before = mainScript::totalTimePlayed;
  const double clock = g.engine().clock().timePrecise();
  // The steps are 60 frames apart, a second for each screen to come up before the next click needs
  // it.
  ASSERT_EQ(g.play("0 key back\n60 click Canvas/Pause/BG/QuitBtn\n"
                   "120 click Canvas/MessageBox/BG/Btns/YesGroup/YesBtn\n"),
            "");
  EXPECT_EQ(mainScript::curScreen, "MainMenu");
  // All the time since the start of the run, menus included, up to the moment of leaving.
  EXPECT_GE(mainScript::totalTimePlayed, before + int(clock) - 1);
  EXPECT_EQ(g.engine().store().getInt("totalTimePlayed", -1), mainScript::totalTimePlayed);
  EXPECT_FALSE(game.bGamePaused);
  EXPECT_FALSE(game.bGameOver);
  EXPECT_EQ(g.engine().clock().timeScale(), 1.0f);
  EXPECT_EQ(game.playerNames[1], "Ravi");
  EXPECT_EQ(game.cameraObjTransform->parent(), game.camParentObjMainMenuTransform);
  for (engine::GameObject* piece : game.ballsArray) EXPECT_FALSE(piece->activeSelf());
  EXPECT_FALSE(game.cueBallMeshObj->activeSelf());
  EXPECT_FALSE(game.ballInHandIndicatorObj->activeSelf());
  EXPECT_FALSE(game.guideFullLineTransform->activeSelf());
  // Calls still waiting from the match must be cancelled on leaving, or they would run in the main
  // menu.
  EXPECT_FALSE(g.engine().scheduler().isInvoking("guiBallDisplay8BallInvoke"));
  EXPECT_FALSE(g.engine().scheduler().isInvoking("doToss"));
  EXPECT_EQ(game.gameNameTargetPos, 0.0f);
}

TEST_F(SettingsAndPause, LeavingAMatchThatIsOverDoesNotCountItsTimeTwice) {
  ScriptedGame g(dataDir_);
  mainScript& game = g.game();
  startLive(g, mainScript::TIME_TRIAL, mainScript::SOLO);
  game.ttCurrentTime = 3;  // the clock runs out in a few seconds
  // Ends on the frame the result screen appears, or after ten seconds at most, so that the time
  // counted can be read right away.
  for (int i = 0; i < 10 * 60 && mainScript::curScreen != "GameOverSolo"; ++i) g.frames(1);
  ASSERT_EQ(mainScript::curScreen, "GameOverSolo");
  // The match's time has been added by now, at its end; going back to the menu must leave this
  // number as it is, in memory and in the store.
  const int counted = mainScript::totalTimePlayed;
  EXPECT_GT(counted, 0);
  g.seconds(30.0f);  // time enough to count again, were it counted
  ASSERT_EQ(g.play("0 key back\n"), "");
  EXPECT_EQ(mainScript::curScreen, "MainMenu");
  EXPECT_EQ(mainScript::totalTimePlayed, counted);
  EXPECT_EQ(g.engine().store().getInt("totalTimePlayed", -1), counted);

  // The statistics screen shows the counters and the time.
  ASSERT_EQ(g.play("0 click Canvas/MainMenu/StatsBtn\n"), "");
  ASSERT_EQ(mainScript::curScreen, "Stats");
  // Returns the text as displayed, so the checks below cover the formatting as well as the
  // counters.
  const auto value = [&](const char* row) {
    return g.component<engine::Text>(std::string("Canvas/Stats/BG/Group/") + row + "/Value").text();
  };
  EXPECT_EQ(value("GamesPlayed"), "1");
  EXPECT_EQ(value("GamesWon"), "0");
  EXPECT_EQ(value("TimePlayed"), mainScript::formatTime(counted));
  EXPECT_EQ(value("TimesOpened"), "1");
  EXPECT_EQ(value("BestScore"), std::to_string(mainScript::ttBestScore));
  // Reset, and the screen shows the zeros when the question has gone.
  ASSERT_EQ(g.play("0 click Canvas/Stats/BG/ResetStatsBtn\n"
                   "60 click Canvas/MessageBox/BG/Btns/YesGroup/YesBtn\n"),
            "");
  EXPECT_EQ(mainScript::curScreen, "Stats");
  EXPECT_EQ(value("GamesPlayed"), "0");
  // A time of zero is shown as dashes and not as a number.
  EXPECT_EQ(value("TimePlayed"), "- -");
}

TEST_F(SettingsAndPause, TheMenuMusicPlaysAtTheStoredVolumeAndStartsWhenTurnedUp) {
  {
    ScriptedGame g(dataDir_);
    engine::AudioBackend& audio = g.engine().audioBackend();
    EXPECT_TRUE(audio.isMusicPlaying());
    // Waits out the fade-in, with half a second to spare, before the volume is read; 0.7 is the
    // level with nothing stored.
    g.seconds(game::musicPlayer::kFadeInSeconds + 0.5f);
    EXPECT_NEAR(audio.musicVolume(), 0.7f, 1e-4f);
    ASSERT_EQ(
        g.play("0 click Canvas/MainMenu/SettingsBtn\n60 slider " + kSettings + "MusicSlider 0\n"),
        "");
    EXPECT_EQ(audio.musicVolume(), 0.0f);
    // This stored 0 is what the second game below starts from.
    EXPECT_FLOAT_EQ(g.engine().store().getFloat("musicVol", -1.0f), 0.0f);
    // At volume 0 the play-through that is on ends, and no other begins.
    const float clip = g.game().musicAudioSource->Music->durationSeconds();
    // A whole clip length is enough wherever in the clip the music was when the volume went to 0.
    g.seconds(clip + 0.5f);
    EXPECT_FALSE(audio.isMusicPlaying());
    // Two more seconds would reveal a play-through that began late.
    g.seconds(2.0f);
    EXPECT_FALSE(audio.isMusicPlaying());
  }
  // Started with the volume at 0: no music until the slider is raised.
  ScriptedGame g(dataDir_);
  engine::AudioBackend& audio = g.engine().audioBackend();
  EXPECT_FALSE(audio.isMusicPlaying());
  // A single settling frame, so the music has to start with the slider's change and not some time
  // later.
  ASSERT_EQ(
      g.play("0 click Canvas/MainMenu/SettingsBtn\n60 slider " + kSettings + "MusicSlider 0.5\n",
             1),
      "");
  EXPECT_TRUE(audio.isMusicPlaying());
  g.seconds(game::musicPlayer::kFadeInSeconds + 0.5f);
  EXPECT_NEAR(audio.musicVolume(), 0.5f, 1e-4f);
  // Heard to its end, the music starts over at once and at full volume.
  g.seconds(g.game().musicAudioSource->Music->durationSeconds());
  // The wait for the fade-in already used up part of the first play-through, so a full clip length
  // later the music is well into the second.
  EXPECT_TRUE(audio.isMusicPlaying());
  EXPECT_NEAR(audio.musicVolume(), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace scenario
