// Saved data: the load step, what is written when, played time, formatTime, the resets,
// and stored values that cannot be used as they are.

#include <gtest/gtest.h>

#include <limits>

#include "engine/store/store.h"
#include "engine/ui/input_field.h"
#include "game/game_test_context.h"

namespace game_test {
namespace {

using game::mainScript;

// The keys a first start must leave in the store. Names and avatars are not among them, as they
// belong to savePlayersData, not to the settings.
const char* const kSettingsKeys[] = {
    "sensitivityValue", "powderAmountVal", "controlMode0",    "controlMode1", "handMode0",
    "handMode1",        "selectedTable",   "selectedPattern", "roomEnabled",  "guideType"};

TEST(GameSavedData, AFirstRunCountsItselfAndWritesTheSettings) {
  GameTestContext ctx;
  // A single frame is enough for the start to load the store, fill in defaults and write them
  // back; the checks below rely on that having happened.
  ctx.frame();
  engine::Store& store = ctx.engine().store();
  EXPECT_EQ(mainScript::startupCounter, 1);
  EXPECT_EQ(store.getInt("startupCounter", 0), 1);
  EXPECT_FALSE(mainScript::roomEnabled);
  // The fallback of -1 tells a key that was written as 0 from one that was never written. The same
  // trick is used for the other stored numbers.
  EXPECT_EQ(store.getInt("roomEnabled", -1), 0);
  EXPECT_EQ(store.getFloat("powderAmountVal", -1.0f), 0.0f);
  for (const char* key : kSettingsKeys) EXPECT_TRUE(store.hasKey(key)) << key;
  EXPECT_EQ(store.getInt("guideType", -1), mainScript::MED);
  EXPECT_EQ(store.getFloat("sensitivityValue", -1.0f), 1.0f);
  EXPECT_FALSE(ctx.game().userSelControlDone);
  EXPECT_EQ(mainScript::totalTimeFormated, "- -");
  // Names are written only when the player saves them.
  EXPECT_FALSE(store.hasKey("playerNames0"));
}

TEST(GameSavedData, ASecondRunKeepsNamesAndSettingsButNotTheRoomOrThePowder) {
  const std::filesystem::path dir = freshTempDir("two-runs");
  std::array<int, 2> avatars{};
  {
    // The inner block ends the first game before the second one opens the same directory, so what
    // the second finds can come only from the saved data or its own start.
    ContextOptions options;
    options.dataDir = dir;
    options.seed = 5;
    GameTestContext first(options);
    first.settle();
    mainScript& g = first.game();
    first.goTo("EnterName");
    ASSERT_EQ(
        first.frameWith({{engine::UiAction::Kind::Text, "Canvas/EnterName/NamePlayer1", "  Meera "},
                         {engine::UiAction::Kind::Text, "Canvas/EnterName/NamePlayer2", "Tom"}}),
        "");
    // In two-player mode savePlayersData reads both name fields; in solo mode it would leave
    // player 2's name as it was.
    g.modeType = mainScript::TWO_PLAYER;
    g.savePlayersData();
    // The avatars are static members that the next start sets again, so a copy is needed to
    // compare them with what that start loads.
    avatars = mainScript::chosenAvatar;
    g.guideType = mainScript::LONG;
    g.sensitivityValue = 1.25f;
    g.controlMode = {mainScript::DRAG_CUE, mainScript::POWER_FLICK};
    g.handMode = {game::Left, game::Right};
    g.selectedTable = 2;
    mainScript::roomEnabled = true;
    mainScript::powderAmountVal = 0.05f;
    g.saveSettings();
    // Shows that the room really was saved as on. Without this, the 0 found after the second start
    // could simply mean that it had never been stored.
    EXPECT_EQ(first.engine().store().getInt("roomEnabled", -1), 1);
  }
  ContextOptions options;
  options.dataDir = dir;
  options.seed = 99;  // other draws: the stored values must win
  GameTestContext second(options);
  second.frame();
  const mainScript& g = second.game();
  EXPECT_EQ(mainScript::startupCounter, 2);
  EXPECT_EQ(g.playerNames[0], "Meera");  // trimmed when saved
  EXPECT_EQ(g.playerNames[1], "Tom");
  EXPECT_EQ(mainScript::chosenAvatar, avatars);
  EXPECT_EQ(g.guideType, mainScript::LONG);
  EXPECT_EQ(g.sensitivityValue, 1.25f);
  EXPECT_EQ(g.controlMode[0], mainScript::DRAG_CUE);
  EXPECT_EQ(g.controlMode[1], mainScript::POWER_FLICK);
  EXPECT_EQ(g.handMode[0], game::Left);
  EXPECT_EQ(g.selectedTable, 2);
  // Loading must also fill the entry field, otherwise saving the names again would replace Meera
  // with whatever the field held.
  EXPECT_EQ(g.enterNamePlayerTexts[0]->text(), "Meera");
  EXPECT_FALSE(mainScript::roomEnabled);
  EXPECT_EQ(mainScript::powderAmountVal, 0.0f);
  // The start clears the room and the powder in the store as well as in memory, so the two agree
  // from the first frame.
  EXPECT_EQ(second.engine().store().getInt("roomEnabled", -1), 0);
  EXPECT_EQ(second.engine().store().getFloat("powderAmountVal", -1.0f), 0.0f);
  EXPECT_FALSE(second.find("room1")->activeSelf());
  std::filesystem::remove_all(dir);
}

// A context whose store already holds these values when the game starts.
void withStored(const std::function<void(engine::Store&)>& fill,
                const std::function<void(GameTestContext&)>& check) {
  // Runs `fill` on a store in a new directory, then starts a game there and hands it to `check`
  // after one frame, when loading is done. Each call has a directory of its own, so cases cannot
  // affect one another.
  const std::filesystem::path dir = freshTempDir("stored");
  {
    // The store goes out of scope before the game opens the same directory, so there are never two
    // stores on it at once.
    engine::Store store = engine::Store::open(dir);
    fill(store);
  }
  ContextOptions options;
  options.dataDir = dir;
  GameTestContext ctx(options);
  ctx.frame();
  check(ctx);
  std::filesystem::remove_all(dir);
}

TEST(GameSavedData, OnlyAStoredOneTurnsTheSoundOn) {
  struct Case {
    std::optional<int> stored;
    bool on;
  };
  // nullopt stands for a missing key, which leaves the sound on. A present value is compared with
  // 1 exactly: 5 would count as true in a plain conversion, yet it must turn the sound off.
  for (const Case c :
       {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{5, false}, Case{-1, false}}) {
    withStored(
        [&](engine::Store& s) {
          if (c.stored) s.setInt("soundEnabled", *c.stored);
        },
        [&](GameTestContext&) {
          EXPECT_EQ(mainScript::soundEnabled, c.on) << c.stored.value_or(-99);
        });
  }
}

TEST(GameSavedData, AStoredIndexOutOfRangeFallsBackToTheDefault) {
  struct Case {
    const char* key;
    int stored;
    std::function<int(const mainScript&)> read;
    std::function<int(const mainScript&)> expected;
  };
  // The default avatar is the one whose name matches the player's name at the start, which differs
  // with the draw. It is therefore looked up in the running game: 0 or 1 on a match with the first
  // two names, otherwise 2.
  const auto atStart = [](int p) {
    return [p](const mainScript& g) {
      return g.avatarNames[0] == g.playerNamesAtStart[p]   ? 0
             : g.avatarNames[1] == g.playerNamesAtStart[p] ? 1
                                                           : 2;
    };
  };
  const auto constant = [](int v) { return [v](const mainScript&) { return v; }; };
  // Where a key appears twice, one value is outside its range and the other is still allowed. For
  // example, striker 42 falls back to 0 but 9 is kept, and level 99 becomes 0 while 29 stays. This
  // catches a limit that is off by one as well as a missing check.
  const std::vector<Case> cases = {
      {"chosenAvatar0", 7, [](const mainScript&) { return mainScript::chosenAvatar[0]; },
       atStart(0)},
      {"chosenAvatar1", -3, [](const mainScript&) { return mainScript::chosenAvatar[1]; },
       atStart(1)},
      {"chosenAvatar1", 2, [](const mainScript&) { return mainScript::chosenAvatar[1]; },
       constant(2)},
      {"guideType", 9, [](const mainScript& g) { return int(g.guideType); }, constant(1)},
      {"guideType", 3, [](const mainScript& g) { return int(g.guideType); }, constant(3)},
      {"controlMode0", -1, [](const mainScript& g) { return int(g.controlMode[0]); }, constant(0)},
      {"controlMode1", 2, [](const mainScript& g) { return int(g.controlMode[1]); }, constant(2)},
      {"handMode1", 2, [](const mainScript& g) { return int(g.handMode[1]); }, constant(0)},
      {"selectedStriker", 42, [](const mainScript& g) { return g.selectedStriker; }, constant(0)},
      {"selectedStriker", 9, [](const mainScript& g) { return g.selectedStriker; }, constant(9)},
      {"curChallengeLevel", 99, [](const mainScript& g) { return g.curChallengeLevel; },
       constant(0)},
      {"curChallengeLevel", 29, [](const mainScript& g) { return g.curChallengeLevel; },
       constant(29)},
  };
  for (const Case& c : cases) {
    // The expectation sits in a lambda shared by all rows, so the trace is what names the failing
    // key and value.
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    // The stored value is written as a plain int, past any check the game makes when saving, so
    // the load step alone has to deal with it.
    withStored([&](engine::Store& s) { s.setInt(c.key, c.stored); },
               [&](GameTestContext& ctx) {
                 EXPECT_EQ(c.read(ctx.game()), c.expected(ctx.game()));
                 // The frame routine keeps running on the value it got.
                 ctx.goTo("SelectStriker");
               });
  }
  // A cue index past the six cue models keeps the start-up draw.
  withStored([](engine::Store& s) { s.setInt("selectedCue0", 77); },
             [](GameTestContext& ctx) {
               // The draw differs with the seed, so the range is checked rather than one value; 77
               // would fail it.
               EXPECT_GE(ctx.game().selectedCue[0], 0);
               EXPECT_LT(ctx.game().selectedCue[0], 5);
             });
}

TEST(GameSavedData, ValuesOfTheWrongTypeOrAtTheEdgesAreHandled) {
  withStored(
      [](engine::Store& s) {
        s.setInt("playerNames0", 12);  // a number where a name belongs
        // The text "2" is not converted to the number 2: a value of another type counts as
        // unusable and the default is taken.
        s.setString("guideType", "2");
        s.setInt("startupCounter", std::numeric_limits<int>::max());
        s.setFloat("sensitivityValue", std::numeric_limits<float>::infinity());
        s.setInt("totalTimePlayed", 3661);
        s.setInt("userSelControlDone", 0);  // presence is what counts
      },
      [](GameTestContext& ctx) {
        const mainScript& g = ctx.game();
        EXPECT_EQ(g.playerNames[0], g.playerNamesAtStart[0]);
        EXPECT_EQ(g.guideType, mainScript::MED);
        // The count stays at the largest int, since adding one more would overflow a signed
        // integer, which C++ leaves undefined.
        EXPECT_EQ(mainScript::startupCounter, std::numeric_limits<int>::max());
        // Infinity has the right type but cannot be used as a factor, so it is replaced by the
        // default of 1.
        EXPECT_EQ(g.sensitivityValue, 1.0f);
        EXPECT_EQ(mainScript::totalTimeFormated, "1h 1m 1s");
        EXPECT_TRUE(g.userSelControlDone);
      });
}

// A hand-edited or damaged save with a negative start-up count: this start still counts
// as one, never as zero or less.
TEST(GameSavedData, ANegativeStartupCountStartsAgainAtOne) {
  // Adding one to -1 would give 0, and the other two would stay far below zero. All three must
  // come out as 1, both in memory and in the store.
  for (const int stored : {-1, -1000000, std::numeric_limits<int>::min()}) {
    withStored([stored](engine::Store& s) { s.setInt("startupCounter", stored); },
               [stored](GameTestContext& ctx) {
                 EXPECT_EQ(mainScript::startupCounter, 1) << stored;
                 EXPECT_EQ(ctx.engine().store().getInt("startupCounter", 0), 1) << stored;
               });
  }
}

TEST(GameSavedData, FormatTime) {
  struct Case {
    int seconds;
    const char* text;
  };
  // A unit that is zero is left out but the space after the one before it stays, hence "1m " and
  // "2h ". 3605 skips the minutes and gives "1h 5s". Hours are not turned into days: 90061 is 25 *
  // 3600 + 61, or "25h 1m 1s". Zero and negative times show as "- -".
  const Case cases[] = {{0, "- -"},          {-5, "- -"},   {1, "1s"},         {59, "59s"},
                        {60, "1m "},         {61, "1m 1s"}, {3599, "59m 59s"}, {3600, "1h "},
                        {3661, "1h 1m 1s"},  {7200, "2h "}, {7260, "2h 1m "},  {3605, "1h 5s"},
                        {90061, "25h 1m 1s"}};
  for (const Case& c : cases) EXPECT_EQ(mainScript::formatTime(c.seconds), c.text) << c.seconds;
}

TEST(GameSavedData, FormatInGameTime) {
  struct Case {
    int seconds;
    const char* text;
  };
  // Minutes are written without padding and seconds with two digits, so 65 gives "1:05" and 600
  // gives "10:00". A clock below zero stops at "0:00"; -75 must not show a minus sign or a
  // negative minute.
  for (const Case& c : {Case{240, "4:00"}, Case{65, "1:05"}, Case{9, "0:09"}, Case{0, "0:00"},
                        Case{600, "10:00"}, Case{61, "1:01"}, Case{-10, "0:00"},
                        Case{-75, "0:00"}}) {
    EXPECT_EQ(mainScript::formatInGameTime(c.seconds), c.text) << c.seconds;
  }
}

TEST(GameSavedData, PlayedTimeCountsWholeGameSecondsAndNotThePause) {
  GameTestContext ctx;
  mainScript& g = ctx.game();
  engine::Store& store = ctx.engine().store();
  // 43 * 0.25 = 10.75, of which 10 whole seconds are saved. Steps of 0.25 have an exact binary
  // form, so the sums carry no rounding error that could tip a whole second.
  ctx.frames(43, 0.25f);  // 10.75 s
  g.saveTotalTime();
  EXPECT_EQ(mainScript::totalTimePlayed, 10);
  // Marking 10 and not 10.75 as saved carries the 0.75 over to the next save. With 10.75 the next
  // step would be floor(14.5) = 14 and the total 24 instead of 25.
  EXPECT_EQ(g.timeAlreadySaved, 10);
  EXPECT_EQ(store.getInt("totalTimePlayed", -1), 10);
  EXPECT_EQ(mainScript::totalTimeFormated, "10s");
  ctx.engine().clock().setTimeScale(0.0f);
  // These frames cover 100 s of real steps, but at time scale 0 game time stands still, so none of
  // it may reach the total.
  ctx.frames(400, 0.25f);
  ctx.engine().clock().setTimeScale(1.0f);
  ctx.frames(58, 0.25f);  // 25.25 s of game time
  g.saveTotalTime();
  EXPECT_EQ(mainScript::totalTimePlayed, 25);  // 10 + floor(25.25 - 10)
  EXPECT_EQ(g.timeAlreadySaved, 25);
  mainScript::totalBallsPocketed = 17;
  g.saveTotalBalls();
  EXPECT_EQ(store.getInt("totalBallsPocketed", -1), 17);
}

TEST(GameSavedData, NamesComeFromTheFieldsOfTheModeBeingSetUp) {
  GameTestContext ctx;
  ctx.frame();
  mainScript& g = ctx.game();
  engine::Store& store = ctx.engine().store();
  // Player 2's name at this point comes from the start, so it is kept here to show that a solo
  // save leaves it unchanged.
  const std::string second = g.playerNames[1];
  g.modeType = mainScript::SOLO;
  g.enterSoloNamePlayerText->setText("\tAsha  ");
  g.enterNamePlayerTexts[1]->setText("Ignored");
  g.savePlayersData();
  EXPECT_EQ(g.playerNames[0], "Asha");
  EXPECT_EQ(g.playerNames[1], second);  // player 2 is left alone in solo
  // The solo name is copied into the two-player field, trimmed, so switching mode shows the same
  // name. The copy works the other way too, as the Ravi check at the end shows.
  EXPECT_EQ(g.enterNamePlayerTexts[0]->text(), "Asha");
  EXPECT_EQ(store.getString("playerNames0", ""), "Asha");
  // A solo save still writes player 2's name; it writes the unchanged one, not the text waiting in
  // the field.
  EXPECT_EQ(store.getString("playerNames1", ""), second);
  EXPECT_EQ(store.getInt("selectedCue0", -1), g.selectedCue[0]);
  EXPECT_EQ(store.getInt("chosenAvatar1", -1), mainScript::chosenAvatar[1]);

  g.modeType = mainScript::TWO_PLAYER;
  g.enterNamePlayerTexts[0]->setText(" Ravi");
  g.enterNamePlayerTexts[1]->setText("Lin ");
  g.savePlayersData();
  EXPECT_EQ(g.playerNames[0], "Ravi");
  EXPECT_EQ(g.playerNames[1], "Lin");
  EXPECT_EQ(g.enterSoloNamePlayerText->text(), "Ravi");
  EXPECT_EQ(store.getString("playerNames1", ""), "Lin");
}

TEST(GameSavedData, TheStatisticsResetKeepsEverythingElse) {
  GameTestContext ctx;
  ctx.frame();
  mainScript& g = ctx.game();
  engine::Store& store = ctx.engine().store();
  // The statistics get non-zero values first, so the zeros found later can come only from the
  // reset.
  mainScript::totalGamesWonSinglePlayer = 3;
  mainScript::totalBallsPocketed = 50;
  mainScript::totalTimePlayed = 4000;
  mainScript::totalGamesPlayed = 9;
  mainScript::ttBestScore = 7000;
  store.setInt("ttBestScore", 7000);
  store.setInt("curChallengeLevel", 6);
  // Writes the names to the store, because a first start does not, and the check for playerNames0
  // below needs the key to exist before the reset.
  g.savePlayersData();
  g.callbackResetStats();
  EXPECT_EQ(mainScript::totalGamesWonSinglePlayer, 0);
  EXPECT_EQ(mainScript::totalBallsPocketed, 0);
  EXPECT_EQ(mainScript::totalTimePlayed, 0);
  EXPECT_EQ(mainScript::totalGamesPlayed, 0);
  EXPECT_EQ(mainScript::ttBestScore, 0);
  EXPECT_EQ(mainScript::totalTimeFormated, "- -");
  for (const char* key : {"totalGamesWonSinglePlayer", "totalBallsPocketed", "totalTimePlayed",
                          "totalGamesPlayed", "ttBestScore"}) {
    // The fallback is -1, so this passes only if the reset wrote a 0 for each key. Removing the
    // keys would not be enough.
    EXPECT_EQ(store.getInt(key, -1), 0) << key;
  }
  EXPECT_EQ(store.getInt("curChallengeLevel", -1), 6);
  EXPECT_TRUE(store.hasKey("playerNames0"));
  EXPECT_TRUE(store.hasKey("guideType"));
}

TEST(GameSavedData, AfterTheFullResetTheNextStartIsAFirstRun) {
  const std::filesystem::path dir = freshTempDir("full-reset");
  {
    ContextOptions options;
    options.dataDir = dir;
    GameTestContext ctx(options);
    ctx.frame();
    // NO differs from the default MED, so the second start can show whether the saved value was
    // really dropped.
    ctx.game().guideType = mainScript::NO;
    ctx.game().saveSettings();
    ctx.engine().store().setInt("curChallengeLevel", 8);
    ctx.game().callbackResetGame();
    // The reset empties the store but not the running game, so the change is seen at the next
    // start.
    EXPECT_EQ(ctx.game().guideType, mainScript::NO);  // this run keeps its settings
  }
  ContextOptions options;
  options.dataDir = dir;
  GameTestContext ctx(options);
  ctx.frame();
  // The counter is 1 and not 2, which shows that the first run's own count was removed along with
  // the settings and the challenge level.
  EXPECT_EQ(mainScript::startupCounter, 1);
  EXPECT_EQ(ctx.game().guideType, mainScript::MED);
  EXPECT_EQ(ctx.game().curChallengeLevel, 0);
  EXPECT_EQ(mainScript::totalTimePlayed, 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game_test
