// The controller's start-up: what it finds, what it shows, the start-up draws and the
// public operations it registers.

#include <gtest/gtest.h>

#include "content/game_content.h"
#include "engine/core/random.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "game/game_test_context.h"
#include "game/ui/notification_script.h"

namespace game_test {
namespace {

using game::mainScript;

// No frame is run, so all of this must already hold once the context is built.
TEST(GameStartup, TheControllerGoesFirstAndRecordsItself) {
  GameTestContext ctx;
  EXPECT_EQ(mainScript::instance, &ctx.game());
  // Stops the test on an empty list, where the front() below would be undefined.
  ASSERT_FALSE(ctx.engine().scene().behaviours().empty());
  EXPECT_EQ(ctx.engine().scene().behaviours().front(), &ctx.game());
  EXPECT_EQ(&ctx.game().gameObject(), ctx.find("gola"));
}

// A single frame is enough for the whole start-up state checked here; nothing may depend on a
// later frame to be hidden or put away.
TEST(GameStartup, TheFirstFrameShowsOnlyTheMainMenuWithThePiecesPutAway) {
  GameTestContext ctx;
  ctx.frame();
  const mainScript& g = ctx.game();
  EXPECT_EQ(mainScript::curScreen, "MainMenu");
  EXPECT_EQ(g.prevScreen, "MainMenu");
  for (std::string_view name : mainScript::screensNameStringsArray) {
    const engine::GameObject* panel = ctx.find("Canvas/" + std::string(name));
    ASSERT_NE(panel, nullptr) << name;
    // Compares with the name instead of expecting false, so one loop checks both that the menu is
    // shown and that the other screens are not.
    EXPECT_EQ(panel->activeSelf(), name == "MainMenu") << name;
  }
  for (int k = 0; k < mainScript::TOTAL_BALLS_COUNT; ++k) {
    ASSERT_NE(g.ballsArray[k], nullptr) << k;
    EXPECT_FALSE(g.ballsArray[k]->activeSelf()) << k;
  }
  // The pieces' rack spots were taken before they were put away.
  EXPECT_EQ(g.ballPositions[6], engine::Vector3(-1.5f, 3.6f, -0.5f));
  EXPECT_FALSE(ctx.find("gola/ballMesh")->activeSelf());
  EXPECT_FALSE(ctx.find("cameraRenderTextureUI")->activeSelf());
  EXPECT_FALSE(ctx.find("Canvas/InGame/NotificationParent/Notification")->activeSelf());
  EXPECT_FALSE(ctx.find("Canvas/InGame/BottomBlinkingText")->activeSelf());
  EXPECT_FALSE(ctx.find("Canvas/InGame/OkBtn/Btn")->activeSelf());
  // The room is off at every start.
  EXPECT_FALSE(ctx.find("room1")->activeSelf());
  EXPECT_TRUE(ctx.find("room0")->activeSelf());
  // The selected striker skin alone is shown.
  for (int s = 0; s < 10; ++s) {
    // Checks all ten meshes against the selection, so a second skin left on fails as surely as a
    // missing one.
    EXPECT_EQ(g.strikerInGameMeshesArray[s]->activeSelf(), s == g.selectedStriker) << s;
  }
  EXPECT_EQ(g.guiBallsTex[3], ctx.engine().resources().sprite("guiballs/3"));
  // An exact float comparison works because both sides are the same single division, 1280 by 480,
  // or about 2.67. It ties the test to the context's default width.
  EXPECT_EQ(g.screenMul, 1280.0f / 480.0f);
  EXPECT_EQ(g.inputToRotValue, engine::Vector2(0.0f, 50.0f));
  // Value and target start equal, so the view has no turn left to make when the game opens.
  EXPECT_EQ(g.inputToRotTarget, engine::Vector2(0.0f, 50.0f));
  EXPECT_EQ(ctx.engine().clock().timeScale(), 1.0f);
}

// After the first frame the fade is nearly opaque. A quarter of a second later about half is gone,
// and the 0.4 to 0.6 band leaves room for frame steps. The further 0.3 s passes the half-second
// mark, where alpha must be exactly 0 and the object off.
TEST(GameStartup, TheFadeClearsInHalfASecondAndThenHides) {
  GameTestContext ctx;
  engine::GameObject* fade = ctx.find("Canvas/Fade");
  auto* image = fade->getComponent<engine::Image>();
  ctx.frame();
  EXPECT_TRUE(fade->activeSelf());
  EXPECT_GT(image->color.a, 0.9f);
  ctx.simulate(0.25f);
  EXPECT_GT(image->color.a, 0.4f);
  EXPECT_LT(image->color.a, 0.6f);
  ctx.simulate(0.3f);
  EXPECT_EQ(image->color.a, 0.0f);
  EXPECT_FALSE(fade->activeSelf());
}

// The draws the start-up makes, replayed on a generator of the same seed.
struct Draws {
  int avatar0, avatar1, cue0, cue1;
};
// A generator gives its numbers in sequence, so the calls here must match the start-up's in order
// and range: both avatars first, then both cues. A new draw placed ahead of these in the start-up
// would shift the results and break the tests that use this.
Draws drawsFor(std::uint64_t seed) {
  engine::Random random(seed);
  Draws d{};
  d.avatar0 = random.range(0, 3);
  d.avatar1 = random.range(0, 3);
  d.cue0 = random.range(0, 5);
  d.cue1 = random.range(0, 5);
  return d;
}

// The clash cannot be set directly, so the test looks for a seed that produces it and starts a
// real game with that seed.
TEST(GameStartup, EqualAvatarDrawsGivePlayerTwoTheNextAvatar) {
  // Equal draws of 2 wrap player 2 to avatar 0; equal draws of 1 give avatar 2.
  struct Case {
    int both;
    int expected;
  };
  for (const Case c : {Case{2, 0}, Case{1, 2}, Case{0, 1}}) {
    std::uint64_t seed = 0;
    // Seed 0 stands for not found, which is why the search starts at 1. It ends at the first seed
    // whose two avatar draws both equal the wanted value.
    for (std::uint64_t s = 1; s < 500 && seed == 0; ++s) {
      const Draws d = drawsFor(s);
      if (d.avatar0 == c.both && d.avatar1 == c.both) seed = s;
    }
    // Without this stop, a failed search would go on to run the game with seed 0 and report a
    // misleading mismatch.
    ASSERT_NE(seed, 0u) << "no seed draws " << c.both << " twice";
    ContextOptions options;
    options.seed = seed;
    GameTestContext ctx(options);
    ctx.frame();
    EXPECT_EQ(mainScript::chosenAvatar[0], c.both);
    EXPECT_EQ(mainScript::chosenAvatar[1], c.expected);
    // The name must follow the avatar after the clash is settled, not the one first drawn: for
    // equal draws of 2 it is the name of avatar 0.
    EXPECT_EQ(ctx.game().playerNames[1], ctx.game().avatarNames[c.expected]);
  }
}

TEST(GameStartup, AFirstRunTakesTheDrawnAvatarsNamesAndCues) {
  for (std::uint64_t seed : {3u, 7u, 11u, 19u}) {
    ContextOptions options;
    options.seed = seed;
    GameTestContext ctx(options);
    ctx.frame();
    const Draws d = drawsFor(seed);
    const mainScript& g = ctx.game();
    // Player 2's avatar is not compared with d.avatar1, since equal draws move it on by one. It
    // only has to differ from player 1's, and the name is checked against the avatar finally
    // chosen.
    EXPECT_NE(mainScript::chosenAvatar[0], mainScript::chosenAvatar[1]) << seed;
    EXPECT_EQ(mainScript::chosenAvatar[0], d.avatar0) << seed;
    EXPECT_EQ(g.playerNames[0], g.avatarNames[d.avatar0]) << seed;
    EXPECT_EQ(g.playerNames[1], g.avatarNames[mainScript::chosenAvatar[1]]) << seed;
    EXPECT_EQ(g.selectedCue[0], d.cue0) << seed;
    // Cues are taken as drawn, with no step to keep them apart, so both players may hold the same
    // one.
    EXPECT_EQ(g.selectedCue[1], d.cue1) << seed;
    // The name fields show the names.
    EXPECT_EQ(g.enterNamePlayerTexts[0]->text(), g.playerNames[0]);
    EXPECT_EQ(g.enterNamePlayerTexts[1]->text(), g.playerNames[1]);
    // The solo field is a separate input but shows player 1's name, the same as the first field.
    EXPECT_EQ(g.enterSoloNamePlayerText->text(), g.playerNames[0]);
  }
}

TEST(GameStartup, AFourByThreeScreenIsNotedButKeepsTheMetersFullSize) {
  struct Case {
    int width, height;
    bool fourByThree;
  };
  // 1280x960 and 1280x720 share a width, so only the ratio can tell them apart: 4:3 is about 1.33
  // and 16:9 about 1.78. Three different sizes of 4:3 show that no fixed resolution is being
  // matched.
  for (const Case c : {Case{1024, 768, true}, Case{1280, 960, true}, Case{1280, 720, false},
                       Case{800, 600, true}, Case{1920, 1080, false}}) {
    ContextOptions options;
    options.width = c.width;
    options.height = c.height;
    GameTestContext ctx(options);
    ctx.frame();
    EXPECT_EQ(ctx.game().iPadDevice, c.fourByThree) << c.width << "x" << c.height;
    const engine::Vector3 scale = ctx.find("Canvas/InGame/PowerMeters")->localScale();
    // The canvas scales by the shorter side, so the meter keeps its size against the board.
    EXPECT_EQ(scale, engine::Vector3(1.0f, 1.0f, 1.0f)) << c.width << "x" << c.height;
  }
}

// No frame is run before the checks, so registration has to happen while the context is being
// built. The argument kind is part of what is checked, because callers reach these operations by
// name and must pass the matching kind.
TEST(GameStartup, ThePublicOperationsAreRegisteredBeforeTheFirstFrame) {
  GameTestContext ctx;
  const engine::CommandRegistry& commands = ctx.engine().commands();
  struct Case {
    const char* name;
    engine::ArgKind kind;
  };
  const Case cases[] = {
      {"switchScreen", engine::ArgKind::String},
      {"backButtonFunctions", engine::ArgKind::None},
      {"gameNameIn", engine::ArgKind::None},
      {"gameNameOut", engine::ArgKind::None},
      {"playButtonClickSound", engine::ArgKind::None},
      {"messageBoxOnYes", engine::ArgKind::None},
      {"askResetStats", engine::ArgKind::None},
      {"askRestartGame", engine::ArgKind::None},
      {"askQuitGame", engine::ArgKind::None},
      {"askResetGame", engine::ArgKind::None},
      {"setGameMode", engine::ArgKind::Int},
      {"setModeType", engine::ArgKind::Int},
      {"startNewGame", engine::ArgKind::None},
      {"goToSettings", engine::ArgKind::None},
      {"onNotificationComplete", engine::ArgKind::None},
      {"startChallengeLevel", engine::ArgKind::Int},
      {"onClickPlaceCueOkBtn", engine::ArgKind::None},
      {"hitTheBall", engine::ArgKind::Float},
  };
  for (const Case& c : cases) {
    // An assertion, so that argKind is not asked about a name that was never registered.
    ASSERT_TRUE(commands.has(c.name)) << c.name;
    EXPECT_EQ(commands.argKind(c.name), c.kind) << c.name;
  }
  // The rules at rest run only from the rest detection, never by name.
  EXPECT_FALSE(commands.has("onBallStand"));
  // Delayed calls are looked up by name in the scheduler, a registry apart from the commands.
  // Renaming one of these methods means changing its registered name and this list together.
  const engine::Scheduler& scheduler = ctx.engine().scheduler();
  for (const char* name :
       {"doToss", "hideNotif", "pauseUnpauseGame", "callbackResetStats", "callbackRestart",
        "callbackQuit", "callbackResetGame", "callbackCloseGame", "guiBallDisplay8BallInvoke",
        "checkBallPlacementCollision", "playGameWinSoundInvoke", "setCueBallNonKinematicInvoke",
        "soloModesNextRack"}) {
    EXPECT_TRUE(scheduler.hasMethod(name)) << name;
  }
}

TEST(GameStartup, TheRandomSignIsPlusOrMinusOneWithBothSeen) {
  GameTestContext ctx;
  ctx.frame();
  int plus = 0;
  int minus = 0;
  for (int i = 0; i < 400; ++i) {
    const int sign = ctx.game().getRandomOneOrMinusOne();
    ASSERT_TRUE(sign == 1 || sign == -1) << sign;
    (sign == 1 ? plus : minus)++;
  }
  // 400 fair draws land within 150 .. 250 of each side far more often than 1 in 10^5.
  EXPECT_GT(plus, 150);
  // The two counts add up to 400, so a lower bound on both also caps both: minus above 150 keeps
  // plus below 250. The spread of 400 fair draws is 10 around 200, which puts the bound five
  // spreads away.
  EXPECT_GT(minus, 150);
}

// Much of this test passes simply by not crashing: the calls that would touch panels, banners or
// texts run with no canvas behind them.
TEST(GameStartup, WithoutAnyUiTheGameRunsAndItsChainsStillGoOn) {
  ContextOptions options;
  // Has to be set before the context is built, since the options are handed to its constructor.
  options.withCanvas = false;
  GameTestContext ctx(options);
  ctx.frames(60);
  mainScript& g = ctx.game();
  g.switchScreen("Stats");
  ctx.frames(120);
  EXPECT_EQ(mainScript::curScreen, "Stats");
  g.askResetStats();
  g.backButtonFunctions();
  ctx.frames(120);
  // With no banner the request is finished at once, so the start of play is not held up.
  g.showNotification("Hello", 3.0f);
  // Checked with no frame in between, so the toss must be marked done inside showNotification
  // itself. Waiting for a banner to finish would never end here.
  EXPECT_TRUE(g.tossDone);
  EXPECT_EQ(game::notificationScript::notifText, "");
  g.showBottomBlinkingText("Thinking...");
  g.hideBottomBlinkingText();
  g.startNewGame();
  // Leaves time for the delayed steps of a new game to run through; the screen must reach InGame
  // though nothing can be drawn.
  ctx.simulate(3.0f);
  EXPECT_EQ(mainScript::curScreen, "InGame");
  EXPECT_TRUE(g.tossDone);
}

}  // namespace
}  // namespace game_test
