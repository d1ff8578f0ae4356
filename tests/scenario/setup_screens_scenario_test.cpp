// The setup screens as a player goes through them, by input scripts on the real screens:
// every game started from the main menu, the name checks, the avatar choice and its
// refusal, the default-name rule, the computer strength, the striker and cue screens, the
// level list with its locks and scroll, and the control-scheme screen with "Help".

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/levels/challenge_arrays.h"
#include "game/ui/message_box_script.h"
#include "scenario/scripted_game.h"

namespace scenario {
namespace {

using game::mainScript;

// Both prefixes end in a slash, so a child's name is appended directly: kEnterName + "PlayBtn"
// gives "Canvas/EnterName/BG/Group/PlayBtn". The scripts and the component lookups share these
// strings, so a change in the screen's layout has to be followed here once.
const std::string kEnterName = "Canvas/EnterName/BG/Group/";
const std::string kSolo = "Canvas/EnterNameSolo/BG/Group/";
// A level's button is named by its zero-based number, so kLevels + "0" is the button whose caption
// reads 1.
const std::string kLevels = "Canvas/SelectChallenge/BG/Viewport/Levels/";

// Adds nothing to the base fixture; it groups the tests and gives them the inherited dataDir_, the
// directory the game keeps its store in.
class SetupScreens : public ScriptedGameTest {};

// Each row walks from the main menu to a setup screen, checks the mode that was picked, then
// presses the start button and waits for the toss. The rows through the opponent choice first
// enter with the other kind of game, so they also show that the earlier choice is replaced.
TEST_F(SetupScreens, EveryGameStartsFromTheMainMenu) {
  struct Case {
    const char* name;
    std::string toSetup;  // from the main menu to the setup screen
    std::string start;    // the button that starts the match there
    mainScript::GAME_MODE mode;
    mainScript::MODE_TYPE type;
    const char* setupScreen;
  };
  const Case cases[] = {
      {"against the computer", "0 click Canvas/MainMenu/PlayVsComputerBtn\n",
       kEnterName + "PlayBtn", mainScript::CLASSIC, mainScript::SINGLE_PLAYER, "EnterName"},
      // The opponent choice, reached by the back key from the name screen.
      {"against the computer from the opponent choice",
       "0 click Canvas/MainMenu/TwoPlayersBtn\n"
       "60 key back\n"
       "120 click Canvas/ModeTypeSelect/BG/VsComputerBtn\n",
       kEnterName + "PlayBtn", mainScript::CLASSIC, mainScript::SINGLE_PLAYER, "EnterName"},
      {"two players from the opponent choice",
       "0 click Canvas/MainMenu/PlayVsComputerBtn\n"
       "60 key back\n"
       "120 click Canvas/ModeTypeSelect/BG/TwoPlayersBtn\n",
       kEnterName + "PlayBtn", mainScript::CLASSIC, mainScript::TWO_PLAYER, "EnterName"},
      {"two players", "0 click Canvas/MainMenu/TwoPlayersBtn\n", kEnterName + "PlayBtn",
       mainScript::CLASSIC, mainScript::TWO_PLAYER, "EnterName"},
      {"time trial", "0 click Canvas/MainMenu/TimeTrialBtn\n", kSolo + "PlayBtn",
       mainScript::TIME_TRIAL, mainScript::SOLO, "EnterNameSolo"},
      {"practice", "0 click Canvas/MainMenu/PracticeBtn\n", kSolo + "PlayBtn", mainScript::PRACTICE,
       mainScript::SOLO, "EnterNameSolo"},
      {"challenges", "0 click Canvas/MainMenu/ChallengesBtn\n", kLevels + "0",
       mainScript::CHALLENGES, mainScript::SOLO, "SelectChallenge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before the game is built: names, progress or choices stored by the previous row
    // would otherwise be loaded and change what this row sees.
    std::filesystem::remove_all(dataDir_);
    ScriptedGame g(dataDir_);
    mainScript& game = g.game();
    // play returns an empty string when the script ran through; comparing with "" makes any other
    // text show up in the failure message. Script times start again from 0 in each call.
    ASSERT_EQ(g.play(c.toSetup), "");
    ASSERT_EQ(mainScript::curScreen, c.setupScreen);
    EXPECT_EQ(game.gameMode, c.mode);
    EXPECT_EQ(game.modeType, c.type);
    // setupScreen is a char pointer, so one side is made a std::string; a bare == would compare
    // addresses instead of letters.
    if (c.setupScreen == std::string("EnterName")) {
      // The strength part shows only against the computer.
      EXPECT_EQ(g.at(kEnterName + "ForSinglePlayer").activeSelf(),
                c.type == mainScript::SINGLE_PLAYER);
    }
    // Time trial and practice share the EnterNameSolo screen, so the screen name cannot tell them
    // apart and the title is checked as well.
    if (c.mode == mainScript::TIME_TRIAL || c.mode == mainScript::PRACTICE) {
      EXPECT_EQ(g.component<engine::Text>("Canvas/EnterNameSolo/BG/Title").text(),
                c.mode == mainScript::TIME_TRIAL ? "Game Options - Time Trial"
                                                 : "Game Options - Practice");
    }
    ASSERT_EQ(g.play("0 click " + c.start + "\n"), "");
    EXPECT_EQ(mainScript::curScreen, "InGame");
    EXPECT_EQ(game.gameMode, c.mode);
    EXPECT_FALSE(game.bGameOver);
    // The start button only schedules the toss. Right after the click "doToss" is still pending,
    // and tossDone is expected to be true only after the wait below.
    EXPECT_TRUE(g.engine().scheduler().isInvoking("doToss"));
    if (c.type == mainScript::SINGLE_PLAYER) {
      // The computer plays as player 2, index 1, and its name carries the mark "[ CPU ]".
      // Searching for the mark leaves the rest of the name free to change.
      EXPECT_NE(game.playerNames[1].find("[ CPU ]"), std::string::npos);
    }
    // The match goes live after its announcement.
    g.seconds(8.0f);
    EXPECT_TRUE(game.tossDone);
  }
}

// One blank field is enough for a refusal. The rows blank player 2's name in one case and player
// 1's in another, and both get the plural message because that screen holds two names; the solo
// screen gets the singular.
TEST_F(SetupScreens, ABlankNameIsRefusedWithThePluralOrTheSingular) {
  struct Case {
    const char* menuButton;
    std::string field;
    std::string start;
    const char* screen;
    const char* message;
  };
  const Case cases[] = {
      {"PlayVsComputerBtn", kEnterName + "NamePlayer2", kEnterName + "PlayBtn", "EnterName",
       "Please enter the player names."},
      {"TwoPlayersBtn", kEnterName + "NamePlayer1", kEnterName + "PlayBtn", "EnterName",
       "Please enter the player names."},
      {"TimeTrialBtn", kSolo + "NamePlayer", kSolo + "PlayBtn", "EnterNameSolo",
       "Please enter the player name."},
      {"PracticeBtn", kSolo + "NamePlayer", kSolo + "PlayBtn", "EnterNameSolo",
       "Please enter the player name."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menuButton);
    std::filesystem::remove_all(dataDir_);
    ScriptedGame g(dataDir_);
    // Spaces alone are no name.
    ASSERT_EQ(g.play(std::string("0 click Canvas/MainMenu/") + c.menuButton + "\n" + "60 text " +
                     c.field + "    \n" + "61 click " + c.start + "\n"),
              "");
    EXPECT_EQ(mainScript::curScreen, "MessageBox");
    EXPECT_EQ(game::messageBoxScript::msgText, c.message);
    EXPECT_EQ(game::messageBoxScript::messageType, game::OK);
    // A refused start must not leave a match running behind the message box, so no toss may be
    // pending while the message is shown.
    EXPECT_FALSE(g.engine().scheduler().isInvoking("doToss"));
    ASSERT_EQ(g.play("0 click Canvas/MessageBox/BG/Btns/OkGroup/OkBtn\n"), "");
    // OK has to lead back to the screen the start was tried from, not to the main menu; the next
    // script types into that same field.
    EXPECT_EQ(mainScript::curScreen, c.screen);
    // With a name typed the same button starts the match.
    ASSERT_EQ(g.play("0 text " + c.field + " Asha\n1 click " + c.start + "\n"), "");
    EXPECT_EQ(mainScript::curScreen, "InGame");
  }
}

TEST_F(SetupScreens, AnAvatarTheOpponentHasIsRefusedButAllowedAlone) {
  ScriptedGame g(dataDir_);
  mainScript& game = g.game();
  ASSERT_EQ(g.play("0 click Canvas/MainMenu/TwoPlayersBtn\n"), "");
  // Both choices are read before the tap, so the test does not depend on which avatars a fresh
  // game hands out, and the later check can show that player 1's choice did not change.
  const int theirs = mainScript::chosenAvatar[1];
  const int mine = mainScript::chosenAvatar[0];
  // If both players began with the same picture, the tap below would pick player 1's own avatar
  // and would say nothing about the refusal.
  ASSERT_NE(theirs, mine);
  ASSERT_EQ(g.play("0 click " + kEnterName + "Avatar1\n60 click Canvas/SelectAvatar/BG/Avatars/" +
                   std::to_string(theirs) + "\n"),
            "");
  EXPECT_EQ(mainScript::curScreen, "MessageBox");
  EXPECT_EQ(game::messageBoxScript::msgText,
            "THIS AVTAR IS ALREADY CHOSEN BY YOUR OPPONENT. PLEASE CHOOSE ANOTHER ONE.");
  EXPECT_EQ(mainScript::chosenAvatar[0], mine);
  // OK goes back to the choice, which is still open.
  ASSERT_EQ(g.play("0 click Canvas/MessageBox/BG/Btns/OkGroup/OkBtn\n"), "");
  EXPECT_EQ(mainScript::curScreen, "SelectAvatar");
  // Three steps back: from the avatar choice to the name screen, from there to the opponent
  // choice, then to the main menu.
  ASSERT_EQ(g.play("0 key back\n60 key back\n120 key back\n"), "");
  ASSERT_EQ(mainScript::curScreen, "MainMenu");

  // Alone, any picture may be taken, the other player's too.
  ASSERT_EQ(
      g.play("0 click Canvas/MainMenu/PracticeBtn\n60 click " + kSolo +
             "Avatar\n120 click Canvas/SelectAvatar/BG/Avatars/" + std::to_string(theirs) + "\n"),
      "");
  EXPECT_EQ(mainScript::curScreen, "EnterNameSolo");
  EXPECT_EQ(mainScript::chosenAvatar[0], theirs);
  // Player 1's picture is one choice shown in two places. It was changed on the solo screen, yet
  // the two-player screen, which is not open now, must show the new sprite too.
  EXPECT_EQ(g.component<engine::Image>(kSolo + "Avatar").sprite, game.avatarTexArray[theirs]);
  EXPECT_EQ(g.component<engine::Image>(kEnterName + "Avatar1").sprite, game.avatarTexArray[theirs]);
}

// Player 2 starts as "Kali" with avatar 1 and changes to avatar 2. The untouched name and the
// emptied one both become "Player", while the typed "Ravi" survives the change of picture.
TEST_F(SetupScreens, ADefaultNameFollowsThePictureAndATypedNameStays) {
  struct Case {
    const char* typed;  // nullptr: the name is left as it was saved
    const char* expected;
  };
  for (const Case c : {Case{nullptr, "Player"}, Case{"", "Player"}, Case{"Ravi", "Ravi"}}) {
    // A null pointer cannot be turned into a string, so the untouched case gets a label of its
    // own.
    SCOPED_TRACE(c.typed == nullptr ? "as saved" : c.typed);
    std::filesystem::remove_all(dataDir_);
    {
      // Player 1 is "Adam" with avatar 0, player 2 "Kali" with avatar 1.
      engine::Store store = engine::Store::open(dataDir_);
      // The store is written inside its own block so that this object is gone before the game
      // opens the same directory and loads the values.
      store.setInt("chosenAvatar0", 0);
      store.setInt("chosenAvatar1", 1);
      store.setString("playerNames0", "Adam");
      store.setString("playerNames1", "Kali");
    }
    ScriptedGame g(dataDir_);
    mainScript& game = g.game();
    std::string script = "0 click Canvas/MainMenu/TwoPlayersBtn\n";
    // nullptr and "" are different cases: nullptr leaves the typing step out, while "" still runs
    // it and empties the field.
    if (c.typed != nullptr) {
      script += std::string("60 text ") + kEnterName + "NamePlayer2 " + c.typed + "\n";
    }
    script += "61 click " + kEnterName + "Avatar2\n121 click Canvas/SelectAvatar/BG/Avatars/2\n";
    ASSERT_EQ(g.play(script), "");
    EXPECT_EQ(mainScript::curScreen, "EnterName");
    EXPECT_EQ(mainScript::chosenAvatar[1], 2);
    EXPECT_EQ(game.playerNames[1], c.expected);
    // The name is kept in playerNames and shown in the input field; both are checked because a new
    // default has to reach the two of them.
    EXPECT_EQ(g.component<engine::InputField>(kEnterName + "NamePlayer2").text(), c.expected);
    EXPECT_EQ(g.component<engine::Image>(kEnterName + "Avatar2").sprite, game.avatarTexArray[2]);
    // Player 1 keeps name and picture.
    EXPECT_EQ(game.playerNames[0], "Adam");
    EXPECT_EQ(mainScript::chosenAvatar[0], 0);
  }
}

TEST_F(SetupScreens, NamesAndPicturesChosenWithoutAMatchAreThereAfterARestart) {
  int picture = -1;
  {
    ScriptedGame g(dataDir_);
    // Gives the free one of avatars 0, 1 and 2, provided the players hold two different ones of
    // these: with 0 and 1 it is 3 - 0 - 1 = 2, with 0 and 2 it is 1. A free picture is needed
    // because the opponent's would be refused.
    picture = 3 - mainScript::chosenAvatar[0] - mainScript::chosenAvatar[1];
    // Player 2 is named twice, before and after the visit to the avatar screen, so the later "Zoe"
    // must win over "Zoya". The script leaves by the back key, so no match start can be what saves
    // the names.
    ASSERT_EQ(g.play("0 click Canvas/MainMenu/TwoPlayersBtn\n"
                     "60 text " +
                     kEnterName +
                     "NamePlayer1 Uma\n"
                     "61 text " +
                     kEnterName +
                     "NamePlayer2 Zoya\n"
                     "62 click " +
                     kEnterName +
                     "Avatar1\n"
                     "122 click Canvas/SelectAvatar/BG/Avatars/" +
                     std::to_string(picture) +
                     "\n"
                     "182 text " +
                     kEnterName +
                     "NamePlayer2 Zoe\n"
                     "183 key back\n"),
              "");
    ASSERT_EQ(mainScript::curScreen, "ModeTypeSelect");
  }
  // The first game ended with its block. This one is built on the same directory, which is not
  // wiped here, so it can get the names and the picture only from what was stored.
  ScriptedGame g(dataDir_);
  EXPECT_EQ(g.game().playerNames[0], "Uma");
  EXPECT_EQ(g.game().playerNames[1], "Zoe");
  EXPECT_EQ(mainScript::chosenAvatar[0], picture);
  EXPECT_EQ(g.component<engine::InputField>(kEnterName + "NamePlayer2").text(), "Zoe");
  EXPECT_EQ(g.component<engine::Image>(kEnterName + "Avatar1").sprite,
            g.game().avatarTexArray[std::size_t(picture)]);
}

TEST_F(SetupScreens, TheAvatarTitleNamesThePlayerWhoChooses) {
  ScriptedGame g(dataDir_);
  ASSERT_EQ(g.play("0 click Canvas/MainMenu/TwoPlayersBtn\n60 text " + kEnterName +
                   "NamePlayer2 Zoya\n61 click " + kEnterName + "Avatar2\n"),
            "");
  EXPECT_EQ(mainScript::curScreen, "SelectAvatar");
  EXPECT_EQ(g.component<engine::Text>("Canvas/SelectAvatar/BG/Title").text(),
            "Choose Avatar [ Zoya ]");
  // Players are counted from 0, so 1 means player 2, whose avatar button was clicked. The title
  // uses the name typed just before, without a match having been started.
  EXPECT_EQ(g.game().avatarPlayerToChoose, 1);
}

TEST_F(SetupScreens, TheStrengthButtonsMoveTheMarkerAndAreNotStored) {
  ScriptedGame g(dataDir_);
  mainScript& game = g.game();
  EXPECT_EQ(game.aiDifficulty, 1);
  ASSERT_EQ(g.play("0 click Canvas/MainMenu/PlayVsComputerBtn\n"), "");
  engine::GameObject& marker = *game.aiLevelSelectedObjTrans;
  // Taken while the marker is on its first button. Moving to another parent must keep this local
  // position, or the marker would sit at a different offset on the new button.
  const engine::Vector3 local = marker.localPosition();
  // The order starts away from the initial level 1 and returns to it last, so every click in the
  // loop has to move the marker.
  for (int level : {2, 3, 0, 1}) {
    ASSERT_EQ(
        g.play("0 click " + kEnterName + "ForSinglePlayer/AiBtn" + std::to_string(level) + "\n", 2),
        "");
    EXPECT_EQ(game.aiDifficulty, level);
    EXPECT_EQ(marker.parent(), game.AiBtns[std::size_t(level)]);
    EXPECT_EQ(marker.localPosition(), local);
  }
  // The loop ended on the initial level 1, so a different level is chosen once more before the
  // store is searched for the key.
  ASSERT_EQ(g.play("0 click " + kEnterName + "ForSinglePlayer/AiBtn2\n", 2), "");
  EXPECT_FALSE(g.engine().store().hasKey("aiDifficulty"));
}

TEST_F(SetupScreens, TheStrikerChoiceShowsEverywhereSpinsAndIsKept) {
  {
    ScriptedGame g(dataDir_);
    mainScript& game = g.game();
    ASSERT_EQ(g.play("0 click Canvas/MainMenu/PracticeBtn\n60 click " + kSolo + "StrikerBtn\n"),
              "");
    ASSERT_EQ(mainScript::curScreen, "SelectStriker");
    EXPECT_EQ(game.selectStrikerSelectedObjTrans->parent(), game.selectStrikerBtnObjsTrans[0]);
    // The selected striker's preview turns 100 degrees a second about its own axis.
    engine::GameObject& preview = *game.selectStrikerMeshTrans[0];
    const engine::Quaternion a = preview.rotation();
    g.seconds(0.5f);
    const engine::Quaternion b = preview.rotation();
    // The dot product of two unit quaternions is the cosine of half the angle between them. The
    // absolute value is taken because q and -q stand for the same rotation.
    const float cosHalf = std::fabs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z);
    // Half a second at 100 degrees a second is 50 degrees, so the half angle is 25 degrees and
    // cosHalf about 0.906; doubling and converting from radians gives 50 again. fmin keeps a
    // rounding excess above 1 from making acos return NaN.
    const float turned = 2.0f * std::acos(std::fmin(1.0f, cosHalf)) * 57.2957795f;
    EXPECT_NEAR(turned, 50.0f, 2.0f);

    ASSERT_EQ(g.play("0 click Canvas/SelectStriker/Strikers/4\n", 2), "");
    EXPECT_EQ(game.selectedStriker, 4);
    EXPECT_EQ(game.selectStrikerSelectedObjTrans->parent(), game.selectStrikerBtnObjsTrans[4]);
    // Three sets of ten meshes show the striker: in the match and on the two name screens. In each
    // set exactly number 4 may be active, so the previous one must have been switched off as well.
    for (int k = 0; k < 10; ++k) {
      EXPECT_EQ(game.strikerInGameMeshesArray[std::size_t(k)]->activeSelf(), k == 4) << k;
      EXPECT_EQ(game.strikerEnterNameMeshesArray[std::size_t(k)]->activeSelf(), k == 4) << k;
      EXPECT_EQ(game.strikerEnterNameSoloMeshesArray[std::size_t(k)]->activeSelf(), k == 4) << k;
    }
    // The fallback -1 is no striker number, so a missing key cannot pass for a stored choice.
    EXPECT_EQ(g.engine().store().getInt("selectedStriker", -1), 4);
    ASSERT_EQ(g.play("0 key back\n"), "");
    EXPECT_EQ(mainScript::curScreen, "EnterNameSolo");
  }
  ScriptedGame again(dataDir_);
  EXPECT_EQ(again.game().selectedStriker, 4);
  EXPECT_TRUE(again.game().strikerInGameMeshesArray[4]->activeSelf());
  EXPECT_FALSE(again.game().strikerInGameMeshesArray[0]->activeSelf());
}

TEST_F(SetupScreens, TheCueScreenOpensFromTheNameScreensAndGoesBack) {
  ScriptedGame g(dataDir_);
  for (const std::string& screen : {kEnterName, kSolo}) {
    const char* menu = screen == kSolo ? "PracticeBtn" : "TwoPlayersBtn";
    ASSERT_EQ(g.play(std::string("0 click Canvas/MainMenu/") + menu + "\n60 click " + screen +
                     "CueBtn\n"),
              "");
    EXPECT_EQ(mainScript::curScreen, "SelectCue");
    ASSERT_EQ(g.play("0 key back\n"), "");
    // The cue screen is shared, so the back key must return to whichever name screen opened it.
    EXPECT_EQ(mainScript::curScreen, screen == kSolo ? "EnterNameSolo" : "EnterName");
    // The two-player screen goes back through the opponent choice.
    ASSERT_EQ(g.play(screen == kSolo ? "0 key back\n" : "0 key back\n60 key back\n"), "");
    // The same game serves both rounds of the loop, and the next script begins with a click in the
    // main menu.
    ASSERT_EQ(mainScript::curScreen, "MainMenu");
  }
}

// Captions depend on the kind of game and on both cue numbers. With cues 1 and 4 against the
// computer, cue 1 reads "YOURS" and cue 4 "COMPUTER"; when both numbers are equal, one joint
// caption replaces the two. The remaining cues must have an empty caption.
TEST_F(SetupScreens, TheCueScreenSaysWhoseCueIsWhose) {
  struct Case {
    const char* menuButton;
    std::array<int, 2> cues;
    std::array<const char*, 6> owners;
  };
  const Case cases[] = {
      {"PlayVsComputerBtn", {1, 4}, {"", "YOURS", "", "", "COMPUTER", ""}},
      {"PlayVsComputerBtn", {3, 3}, {"", "", "", "YOU & COMPUTER", "", ""}},
      {"TwoPlayersBtn", {0, 2}, {"PLAYER 1", "", "PLAYER 2", "", "", ""}},
      {"TwoPlayersBtn", {5, 5}, {"", "", "", "", "", "PLAYERS 1 & 2"}},
      // Alone, player 2's cue is nobody's.
      {"PracticeBtn", {2, 0}, {"", "", "YOURS", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.menuButton) + " " + std::to_string(c.cues[0]));
    std::filesystem::remove_all(dataDir_);
    ScriptedGame g(dataDir_);
    // Set on the running game before the cue screen is opened, so the captions have to be made
    // from the current choice.
    g.game().selectedCue = c.cues;
    const std::string screen = c.menuButton == std::string("PracticeBtn") ? kSolo : kEnterName;
    ASSERT_EQ(g.play(std::string("0 click Canvas/MainMenu/") + c.menuButton + "\n60 click " +
                     screen + "CueBtn\n"),
              "");
    ASSERT_EQ(mainScript::curScreen, "SelectCue");
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(
          g.component<engine::Text>("Canvas/SelectCue/BG/Cues/" + std::to_string(k) + "/Owner")
              .text(),
          c.owners[std::size_t(k)])
          << k;
    }
  }
}

// The offset repeats after ten levels. The first four places need no shift, and each later one
// moves the strip 160 further left: level 14 has place 4, giving -160, and level 29 has place 9,
// giving -160 * (9 - 3) = -960. The function is static, so a plain TEST without a game is enough.
TEST(SetupScreensStrip, TheLevelStripKeepsTheHighestUnlockedLevelInView) {
  struct Case {
    int level;
    float x;
  };
  for (const Case c : {Case{0, 0.0f}, Case{3, 0.0f}, Case{4, -160.0f}, Case{9, -960.0f},
                       Case{10, 0.0f}, Case{13, 0.0f}, Case{14, -160.0f}, Case{29, -960.0f}}) {
    EXPECT_FLOAT_EQ(mainScript::chalLevelStripX(c.level), c.x) << c.level;
  }
}

TEST_F(SetupScreens, TheLevelListIsLockedUntilLevelsAreWon) {
  ScriptedGame g(dataDir_);
  mainScript& game = g.game();
  const auto locked = [&](int level) {
    return g.at(kLevels + std::to_string(level) + "/Lock").activeSelf();
  };
  ASSERT_EQ(g.play("0 click Canvas/MainMenu/ChallengesBtn\n"), "");
  ASSERT_EQ(mainScript::curScreen, "SelectChallenge");
  for (int level = 0; level < 30; ++level) {
    // Level numbers are zero-based here while captions count from 1: number 0 is captioned 1 and
    // is the one level open in a fresh game.
    EXPECT_EQ(locked(level), level > 0) << level;
    EXPECT_EQ(g.component<engine::Text>(kLevels + std::to_string(level) + "/Text").text(),
              std::to_string(level + 1));
  }
  // A locked level ignores the tap.
  ASSERT_EQ(g.play("0 click " + kLevels + "2\n"), "");
  EXPECT_EQ(mainScript::curScreen, "SelectChallenge");

  // Level 1 won: the list shows level 2 open at once.
  ASSERT_EQ(g.play("0 click " + kLevels + "0\n"), "");
  ASSERT_EQ(mainScript::curScreen, "InGame");
  EXPECT_EQ(game.curChallengeLevel, 0);
  g.seconds(8.0f);
  ASSERT_TRUE(game.tossDone);
  // The number of targets is read from the level data, so the test keeps working if the level's
  // layout changes.
  const int targets = game::challengeArrays::targetCount(0);
  for (int k = 0; k < targets; ++k) game.holesTriggerOnEnter(10 + k);  // the pockets' report
  ASSERT_TRUE(game.bChallengeWon);
  g.seconds(1.0f);
  ASSERT_EQ(mainScript::curScreen, "GameOverSolo");
  ASSERT_EQ(g.play("0 key back\n60 click Canvas/MainMenu/ChallengesBtn\n"), "");
  ASSERT_EQ(mainScript::curScreen, "SelectChallenge");
  // A win opens exactly one more level: number 1 is now free, and number 2 must stay locked.
  EXPECT_FALSE(locked(1));
  EXPECT_TRUE(locked(2));
  ASSERT_EQ(g.play("0 click " + kLevels + "1\n"), "");
  EXPECT_EQ(mainScript::curScreen, "InGame");
  EXPECT_EQ(game.curChallengeLevel, 1);
}

TEST_F(SetupScreens, ClearedLevelsShowTheirStarsAndTheListCountsThem) {
  // Four levels cleared (level 5 is the highest open): two with stars kept, one with a
  // damaged value and one from before stars were kept.
  {
    engine::Store store = engine::Store::open(dataDir_);
    // The stored number is the highest open level, counted from 0, so 4 means that levels 0 to 3
    // are cleared.
    store.setInt("curChallengeLevel", 4);
    store.setInt("challengeStars0", 3);
    store.setInt("challengeStars2", 2);
    store.setString("challengeStars3", "lots");
  }
  ScriptedGame g(dataDir_);
  mainScript& game = g.game();
  // Returns the number of lit stars, 0 to 3. A hidden row counts as 0 whatever colours its images
  // have; in a visible row a star is lit when its alpha is above one half.
  const auto starsOf = [&](int level) {
    const std::string row = kLevels + std::to_string(level) + "/Stars";
    if (!g.at(row).activeSelf()) return 0;
    int lit = 0;
    for (int s = 0; s < 3; ++s) {
      lit += g.component<engine::Image>(row + "/Star" + std::to_string(s)).color.a > 0.5f;
    }
    return lit;
  };
  const auto progress = [&] {
    return g.component<engine::Text>("Canvas/SelectChallenge/BG/Progress").text();
  };
  ASSERT_EQ(g.play("0 click Canvas/MainMenu/ChallengesBtn\n"), "");
  ASSERT_EQ(mainScript::curScreen, "SelectChallenge");
  EXPECT_EQ(progress(), "4 of 30 cleared");
  // A cleared level shows at least one star: level 1 has no stored count and level 3 an unreadable
  // one, and both show 1. Levels 4 and 5 are not cleared and show 0.
  const int expected[] = {3, 1, 2, 1, 0, 0};
  for (int level = 0; level < 6; ++level) EXPECT_EQ(starsOf(level), expected[level]) << level;
  for (int level = 6; level < 30; ++level) EXPECT_EQ(starsOf(level), 0) << level;

  // Level 5 cleared in twice as many shots as it has coins: two stars, saved.
  ASSERT_EQ(g.play("0 click " + kLevels + "4\n"), "");
  ASSERT_EQ(mainScript::curScreen, "InGame");
  g.seconds(8.0f);
  ASSERT_TRUE(game.tossDone);
  const int targets = game::challengeArrays::targetCount(4);
  // Has to be set before the targets are reported, because the last report wins the level and the
  // stars are stored at that moment. With 6 targets this would be 12 shots.
  game.strikeCount = 2 * targets;
  for (int k = 0; k < targets; ++k) game.holesTriggerOnEnter(10 + k);
  ASSERT_TRUE(game.bChallengeWon);
  EXPECT_EQ(g.engine().store().getInt("challengeStars4", -1), 2);
  g.seconds(1.0f);
  ASSERT_EQ(g.play("0 key back\n60 click Canvas/MainMenu/ChallengesBtn\n"), "");
  ASSERT_EQ(mainScript::curScreen, "SelectChallenge");
  EXPECT_EQ(progress(), "5 of 30 cleared");
  EXPECT_EQ(starsOf(4), 2);
  // Winning another level must leave the older results alone, so the level with the unreadable
  // count still shows its single star.
  EXPECT_EQ(starsOf(3), 1);
}

// Numbers 4, 13 and 29 are valid levels and scroll as far as their place in a run of ten asks. 57
// lies beyond the last level, 29, so the list falls back to level 0 with no shift.
TEST_F(SetupScreens, TheLevelListScrollsToTheStoredProgress) {
  struct Case {
    int stored;
    float x;
  };
  for (const Case c : {Case{4, -160.0f}, Case{13, 0.0f}, Case{29, -960.0f}, Case{57, 0.0f}}) {
    SCOPED_TRACE(c.stored);
    std::filesystem::remove_all(dataDir_);
    ScriptedGame g(dataDir_);
    // Progress made in another run; a damaged value counts as none.
    g.engine().store().setInt("curChallengeLevel", c.stored);
    ASSERT_EQ(g.play("0 click Canvas/MainMenu/ChallengesBtn\n"), "");
    EXPECT_FLOAT_EQ(g.component<engine::RectTransform>("Canvas/SelectChallenge/BG/Viewport/Levels")
                        .anchoredPosition.x,
                    c.x);
    const int highest = c.stored < 30 ? c.stored : 0;
    EXPECT_EQ(g.game().curChallengeLevel, highest);
    // That level's button is inside the window.
    const engine::ScreenRect view =
        g.component<engine::RectTransform>("Canvas/SelectChallenge/BG/Viewport").screenRect();
    const engine::ScreenRect button =
        g.component<engine::RectTransform>(kLevels + std::to_string(highest)).screenRect();
    // Checks the left and right edges only, since the strip moves sideways. The half unit on
    // either side allows for rounding in the layout.
    EXPECT_GE(button.x, view.x - 0.5f);
    EXPECT_LE(button.x + button.width, view.x + view.width + 0.5f);
  }
}

TEST_F(SetupScreens, TheControlSchemeScreenStoresTheChoiceAndHelpClosesOnATap) {
  {
    ScriptedGame g(dataDir_);
    mainScript& game = g.game();
    EXPECT_FALSE(game.userSelControlDone);
    // The script opens the screen by calling switchScreen directly instead of clicking through
    // menus.
    ASSERT_EQ(g.play("0 call switchScreen SelectControl\n"
                     "60 click Canvas/SelectControl/BG/SchemeBtn2\n"
                     "61 key back\n"),
              "");
    // The back key does nothing here; the choice is not stored before CONTINUE.
    EXPECT_EQ(mainScript::curScreen, "SelectControl");
    EXPECT_EQ(game.controlMode[0], mainScript::DRAG_CUE);
    EXPECT_EQ(game.controlMode[1], mainScript::DRAG_CUE);
    // With -1 as the fallback, a result of 0 proves that a value is stored and is still the old
    // one, although controlMode in memory has already changed for both players.
    EXPECT_EQ(g.engine().store().getInt("controlMode0", -1), 0);
    ASSERT_EQ(g.play("0 click Canvas/SelectControl/BG/ContinueBtn\n"), "");
    EXPECT_EQ(mainScript::curScreen, "Help");
    EXPECT_TRUE(game.userSelControlDone);
    EXPECT_EQ(g.engine().store().getInt("controlMode1", -1), 2);
    // A tap anywhere closes the help: the match screen, with the toss once more in a second.
    ASSERT_EQ(g.play("0 touch-down 300 300\n1 touch-up\n", 1), "");
    // The script is given a short run after the tap, so the test asks where the menu animation is
    // heading and not which screen is current.
    EXPECT_EQ(g.game().screenToGoAfterMenuAnim, "InGame");
    EXPECT_TRUE(g.engine().scheduler().isInvoking("doToss"));
  }
  ScriptedGame again(dataDir_);
  EXPECT_TRUE(again.game().userSelControlDone);
  EXPECT_EQ(again.game().controlMode[0], mainScript::DRAG_CUE);
  // Shown again, the screen marks the scheme in use.
  ASSERT_EQ(again.play("0 call switchScreen SelectControl\n"), "");
  // The marker is looked up by a path below button 2, so it is found only if it hangs under the
  // button of the restored scheme.
  EXPECT_NE(again.engine().scene().find("Canvas/SelectControl/BG/SchemeBtn2/Selected"), nullptr);
}

TEST_F(SetupScreens, AFingerOnTheScreenPlaysThroughTheMenusLikeTheMouse) {
  ScriptedGame g(dataDir_);
  // Builds the script for one tap. touchPoint is asked when the string is built, so tap must be
  // called once the wanted screen is open, as the two calls below do, and not ahead of time for a
  // later screen.
  const auto tap = [&](const std::string& path) {
    return "0 touch-down " + g.touchPoint(path) + "\n2 touch-up\n";
  };
  ASSERT_EQ(g.play(tap("Canvas/MainMenu/PracticeBtn")), "");
  ASSERT_EQ(mainScript::curScreen, "EnterNameSolo");
  ASSERT_EQ(g.play(tap(kSolo + "PlayBtn")), "");
  EXPECT_EQ(mainScript::curScreen, "InGame");
  EXPECT_EQ(g.game().gameMode, mainScript::PRACTICE);
}

}  // namespace
}  // namespace scenario
