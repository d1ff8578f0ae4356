// End-to-end runs of the carrom program: the command line, scripts checked before anything
// runs, the state dump, a screenshot rendered offscreen, and a damaged save.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

#include "support/run_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A private copy of the decoder, so this file does not depend on another test defining it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include "support/json.h"

namespace fs = std::filesystem;

namespace {

using testing_support::ProgramRun;
using testing_support::runCarrom;

class CarromBinary : public ::testing::Test {
 protected:
  testing_support::TempDir temp_{"carrom-e2e"};
  const fs::path dir_ = temp_.path();

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name) << text;
    return path(name);
  }
  std::string headless(const std::string& extra) const {
    return "--headless --seed 3 --data-dir " + path("data") + " " + extra;
  }
};

TEST_F(CarromBinary, BadCommandLineValuesStopBeforeAnythingRuns) {
  struct Case {
    std::string arguments;
    std::string mentions;
  };
  const Case cases[] = {
      {"--frames zero", "zero"},
      {"--frames -3", "-3"},
      {"--window 1280by720", "1280by720"},
      {"--frame-dt 0", "--frame-dt"},
      {"--screenshot " + path("shot.jpg"), "shot.jpg"},
      {"--input " + path("missing.txt"), "missing.txt"},
      {"--no-such-option", "no-such-option"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runCarrom(headless(c.arguments));
    EXPECT_NE(run.exitCode, 0) << c.arguments;
    EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
  }
  // Nothing ran, so nothing was saved.
  EXPECT_FALSE(fs::exists(path("data/prefs.sqlite3")));
}

TEST_F(CarromBinary, ABadScriptLineIsNamedByItsNumber) {
  struct Case {
    std::string script;
    std::string mentions;
  };
  const Case cases[] = {
      {"0 touch-down 10 10\n1 touch-up\n2 wiggle\n", "line 3"},
      {"# comment\n0 click Canvas/Nowhere\n", "line 2"},
      {"0 call noSuchOperation\n", "line 1"},
      {"0 touch-down ten 10\n", "line 1"},
  };
  for (const Case& c : cases) {
    const std::string script = write("script.txt", c.script);
    const ProgramRun run = runCarrom(headless("--frames 5 --input " + script));
    EXPECT_EQ(run.exitCode, 2) << c.script << run.output;
    EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.script << run.output;
  }
}

TEST_F(CarromBinary, DumpsTheStateAtExit) {
  const ProgramRun run = runCarrom(headless("--frames 30 --dump-state " + path("state.json")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(path("state.json"));
  std::stringstream text;
  text << in.rdbuf();
  const std::string state = text.str();
  EXPECT_EQ(state.front(), '{');
  const testing_support::Json dump = testing_support::parseJson(state);
  ASSERT_TRUE(dump.is_object()) << state;
  // 30 frames of the default 0.0166667 s.
  EXPECT_NEAR(dump.at("gameTime").get<double>(), 0.5, 1e-5) << state;
  EXPECT_EQ(dump.at("striker").at("position"), testing_support::Json::parse("[0,3.6,-9.5]"));
  ASSERT_TRUE(dump.at("pieces").is_array());
  EXPECT_EQ(dump.at("pieces").size(), 19u);
}

TEST_F(CarromBinary, ARunSeededFromTheClockPrintsItsSeedAndReplaysWithIt) {
  const ProgramRun first = runCarrom("--headless --frames 20 --data-dir " + path("data-a") +
                                     " --dump-state -");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const std::string said = "carrom: seed ";
  const auto at = first.output.find(said);
  ASSERT_NE(at, std::string::npos) << first.output;
  const std::string seed =
      first.output.substr(at + said.size(), first.output.find('\n', at) - at - said.size());
  EXPECT_NE(first.output.find("\"seed\":" + seed + ","), std::string::npos) << first.output;
  const ProgramRun again = runCarrom("--headless --frames 20 --data-dir " + path("data-b") +
                                     " --seed " + seed + " --dump-state -");
  ASSERT_EQ(again.exitCode, 0) << again.output;
  // Both runs name their own data directory on stderr; the states themselves must agree.
  EXPECT_EQ(first.output.substr(first.output.find('{')),
            again.output.substr(again.output.find('{')));
}

TEST_F(CarromBinary, AScriptMayClickEveryChallengeLevelButton) {
  const std::string script = write(
      "levels.txt", "0 click Canvas/SelectChallenge/BG/Viewport/Levels/1\n"
                    "0 click Canvas/SelectChallenge/BG/Viewport/Levels/29\n");
  const ProgramRun run = runCarrom(headless("--frames 2 --input " + script));
  // Both buttons exist before the first frame; they are off screen, so each click is
  // refused while the run goes on.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("no UI element"), std::string::npos) << run.output;
}

TEST_F(CarromBinary, DumpsTheUiTreeAtExitForThePortraitWindowItRanIn) {
  const ProgramRun run = runCarrom(
      headless("--window 720x1280 --frames 180 --dump-ui " + path("ui.json")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(path("ui.json"));
  const nlohmann::json tree = nlohmann::json::parse(in);
  EXPECT_EQ(tree["window"], nlohmann::json::array({720, 1280}));
  EXPECT_EQ(tree["portrait"], true);
  bool found = false;
  for (const nlohmann::json& e : tree["elements"]) {
    if (e["path"] != "Canvas/MainMenu/PlayVsComputerBtn/Label") continue;
    found = true;
    EXPECT_EQ(e["text"], "PLAY VS COMPUTER");
    EXPECT_EQ(e["visible"], true);
    // 24 canvas units at the scale of the shorter side, 720 pixels.
    EXPECT_FLOAT_EQ(e["fontPx"].get<float>(), 24.0f);
    // The column is centred upright (the slide-in stops a pixel or two short of home).
    const float x = e["rect"][0].get<float>();
    const float w = e["rect"][2].get<float>();
    EXPECT_NEAR(x + w * 0.5f, 360.0f, 2.0f);
  }
  EXPECT_TRUE(found);
  // A bad place to write is refused before the run.
  const ProgramRun bad = runCarrom(headless("--frames 1 --dump-ui " + path("no/such/dir/ui.json")));
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.output.find("--dump-ui"), std::string::npos) << bad.output;
}

TEST_F(CarromBinary, TheSameSeedGivesTheSameState) {
  // Each run starts from its own empty save: a second start on the same save is a
  // different state (the game counts its starts).
  const std::string args = " --headless --seed 3 --frames 20 --dump-state ";
  const ProgramRun a = runCarrom("--data-dir " + path("data-a") + args + path("a.json"));
  const ProgramRun b = runCarrom("--data-dir " + path("data-b") + args + path("b.json"));
  ASSERT_EQ(a.exitCode, 0) << a.output;
  ASSERT_EQ(b.exitCode, 0) << b.output;
  const auto contents = [this](const std::string& name) {
    std::ifstream in(path(name));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  EXPECT_FALSE(contents("a.json").empty());
  EXPECT_EQ(contents("a.json"), contents("b.json"));
}

TEST_F(CarromBinary, AnOutputThatCannotBeWrittenIsAnError) {
  // Every write to /dev/full fails; the run must not end as if the log were whole. The
  // click makes a screen event to write.
  const std::string script = write("script.txt", "100 click Canvas/MainMenu/SettingsBtn\n");
  const ProgramRun run =
      runCarrom(headless("--frames 160 --events /dev/full --input " + script));
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("cannot write events to /dev/full"), std::string::npos) << run.output;
}

TEST_F(CarromBinary, AScriptRefusedByTheSceneLeavesTheSaveUntouched) {
  // A damaged save would be moved aside by opening it; a refused run must not get that far.
  fs::create_directories(path("data"));
  write("data/prefs.sqlite3", "damaged");
  const std::string script = write("script.txt", "0 click Canvas/Nowhere\n");
  const ProgramRun run = runCarrom(headless("--frames 5 --input " + script));
  EXPECT_EQ(run.exitCode, 2) << run.output;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path("data"))) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"prefs.sqlite3"});
  // And with no save at all, none is made.
  const ProgramRun fresh = runCarrom("--headless --seed 3 --frames 5 --data-dir " +
                                     path("fresh") + " --input " + script);
  EXPECT_EQ(fresh.exitCode, 2) << fresh.output;
  EXPECT_FALSE(fs::exists(path("fresh")));
}

TEST_F(CarromBinary, ARelativeDataDirectoryIsMadeAbsoluteAndNamed) {
  const std::string command = "cd " + dir_.string() + " && " + CARROM_BINARY +
                              " --headless --seed 3 --frames 3 --data-dir rel/data 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 4096> buffer{};
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  ASSERT_EQ(pclose(pipe), 0) << output;
  EXPECT_NE(output.find("saved data lives in " + path("rel/data")), std::string::npos) << output;
  EXPECT_TRUE(fs::exists(path("rel/data/prefs.sqlite3")));
}

// Every line of an events file, read back.
std::vector<std::string> linesOf(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool hasLine(const std::vector<std::string>& lines, const std::string& wanted) {
  return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

TEST_F(CarromBinary, TheSplashLeadsToTheGameAfterItsAnimation) {
  // A script is checked against the game scene even behind the splash.
  const std::string script = write("script.txt", "420 click Canvas/MainMenu/SettingsBtn\n");
  const ProgramRun run = runCarrom(headless("--splash --frames 480 --input " + script +
                                            " --events " + path("events.jsonl") +
                                            " --dump-state " + path("state.json")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> lines = linesOf(path("events.jsonl"));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "{\"type\":\"scene\",\"frame\":0,\"name\":\"SplashScene\"}");
  // 6 s of animation at 60 frames a second.
  EXPECT_EQ(lines[1], "{\"type\":\"scene\",\"frame\":365,\"name\":\"GameScene\"}");
  EXPECT_TRUE(hasLine(lines, "{\"type\":\"ad\",\"frame\":365,\"kind\":\"banner\",\"action\":\"show\"}"));
  std::ifstream in(path("state.json"));
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\"scene\":\"GameScene\",\"shell\":{\"fill\":1,\"fadeAlpha\":0,"
                            "\"loadingText\":\"\",\"adCanShow\":true}"),
            std::string::npos)
      << text.str();
  // A script with a path the game scene lacks is still refused before the first frame.
  const std::string bad = write("bad.txt", "400 click Canvas/Nowhere\n");
  EXPECT_EQ(runCarrom(headless("--splash --frames 5 --input " + bad)).exitCode, 2);
}

TEST_F(CarromBinary, AScriptedShowIntIsPacedAndNoAdsSilencesIt) {
  // Script frame F runs in the log's frame F + 1 (the log counts frames from 1).
  const std::string script = write("script.txt", "5 call ShowInt\n6 call ShowInt\n");
  const ProgramRun run =
      runCarrom(headless("--frames 10 --input " + script + " --events " + path("ads.jsonl")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> lines = linesOf(path("ads.jsonl"));
  EXPECT_EQ(lines[0], "{\"type\":\"scene\",\"frame\":0,\"name\":\"GameScene\"}");
  EXPECT_TRUE(hasLine(lines, "{\"type\":\"ad\",\"frame\":6,\"kind\":\"interstitial\",\"action\":\"show\"}"));
  EXPECT_TRUE(hasLine(lines, "{\"type\":\"ad\",\"frame\":7,\"kind\":\"interstitial\",\"action\":\"dropped\"}"));
  const ProgramRun quiet = runCarrom(headless("--no-ads --frames 10 --input " + script +
                                              " --events " + path("none.jsonl")));
  ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
  for (const std::string& line : linesOf(path("none.jsonl"))) {
    EXPECT_EQ(line.find("\"type\":\"ad\""), std::string::npos) << line;
  }
}

TEST_F(CarromBinary, ResettingAllDataPlaysTheGameAfreshBehindTheLoadingScreen) {
  const std::string script = write("script.txt", "60 call askResetGame\n100 call messageBoxOnYes\n");
  const ProgramRun run = runCarrom(headless("--frames 400 --input " + script + " --events " +
                                            path("events.jsonl") + " --dump-state " +
                                            path("state.json")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<std::string> scenes;
  for (const std::string& line : linesOf(path("events.jsonl"))) {
    if (line.find("\"type\":\"scene\"") != std::string::npos) scenes.push_back(line);
  }
  ASSERT_EQ(scenes.size(), 3u);
  EXPECT_NE(scenes[1].find("\"name\":\"LoadingScene\""), std::string::npos) << scenes[1];
  EXPECT_NE(scenes[2].find("\"name\":\"GameScene\""), std::string::npos) << scenes[2];
  std::ifstream in(path("state.json"));
  std::stringstream text;
  text << in.rdbuf();
  // A first start again: the count of starts begins anew.
  EXPECT_NE(text.str().find("\"startupCounter\":1,"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\"curScreen\":\"MainMenu\""), std::string::npos);
}

TEST_F(CarromBinary, VersionIsPrinted) {
  const ProgramRun run = runCarrom("--version");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, std::string("carrom ") + CARROM_VERSION + "\n");
}

TEST_F(CarromBinary, RendersTheMainMenuOverTheBoardOffscreen) {
  // Long enough for the camera to glide into the main-menu rig.
  const ProgramRun run =
      runCarrom(headless("--frames 200 --window 640x360 --screenshot " + path("shot.png")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(path("shot.png").c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  const auto at = [&](int x, int y) {
    const unsigned char* p = pixels + (size_t(y) * w + x) * 3;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // The amber main action at the top of the menu column.
  const auto amber = at(128, 98);
  EXPECT_GT(amber[0], 190);
  EXPECT_GT(amber[0], amber[1] + 50);
  EXPECT_LT(amber[2], 80);
  // Light maple of the board to the right of the menu, and a dark room in the corner.
  const auto board = at(290, 170);
  EXPECT_GT(board[0], 170);
  EXPECT_GT(board[1], 120);
  EXPECT_GT(board[0], board[2] + 40);
  const auto corner = at(5, 5);
  EXPECT_LT(corner[0] + corner[1] + corner[2], 150);
  stbi_image_free(pixels);
}

TEST_F(CarromBinary, ADamagedSaveIsMovedAsideAndTheGameStarts) {
  fs::create_directories(path("data"));
  write("data/prefs.sqlite3", "this is not a database, just words");
  const ProgramRun run = runCarrom(headless("--frames 3"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  bool movedAside = false;
  for (const auto& entry : fs::directory_iterator(path("data"))) {
    if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) movedAside = true;
  }
  EXPECT_TRUE(movedAside);
  EXPECT_NE(run.output.find("prefs.sqlite3.corrupt-"), std::string::npos) << run.output;
  // The second start finds the fresh file and says nothing.
  const ProgramRun again = runCarrom(headless("--frames 3"));
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(again.output.find("corrupt"), std::string::npos) << again.output;
}

TEST_F(CarromBinary, AnUnwritableDataDirectoryRunsWithoutSaving) {
  write("file", "a file where a directory should be");
  const ProgramRun run =
      runCarrom("--headless --seed 3 --frames 3 --data-dir " + path("file") + "/sub");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_FALSE(run.output.empty());  // says once that nothing will be saved
}

TEST_F(CarromBinary, TheRKeyOfAScriptReplaysTheLastShotAndTheOutputsSaySo) {
  // A practice break, then Shift+R once it has come to rest.
  const std::string script = write(
      "replay.txt",
      "40 call setGameMode 3\n40 call setModeType 2\n40 call startNewGame\n"
      "600 slider Canvas/InGame/PowerMeters/Parent/SetPower/Slider 1\n"
      "601 click Canvas/InGame/PowerMeters/Parent/SetPower/StrikeBtn\n"
      "1000 key shift+r\n");
  const ProgramRun run = runCarrom(headless("--frames 1030 --input " + script + " --events " +
                                            path("events.jsonl") + " --dump-state " +
                                            path("state.json")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream events(path("events.jsonl"));
  int replays = 0;
  for (std::string line; std::getline(events, line);) {
    const testing_support::Json event = testing_support::parseJson(line);
    if (!event.is_object() || event.at("type") != "replay") continue;
    ++replays;
    EXPECT_EQ(event.at("shot").get<int>(), 1);
    EXPECT_TRUE(event.at("halfSpeed").get<bool>());
  }
  EXPECT_EQ(replays, 1);
  std::ifstream in(path("state.json"));
  std::stringstream text;
  text << in.rdbuf();
  const testing_support::Json state = testing_support::parseJson(text.str());
  ASSERT_TRUE(state.is_object());
  EXPECT_TRUE(state.at("replaying").get<bool>());
  EXPECT_EQ(state.at("replayShot").get<int>(), 1);
  EXPECT_EQ(state.at("strikeCount").get<int>(), 1);
}

}  // namespace

namespace {

testing_support::Json readState(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return testing_support::parseJson(text.str());
}

}  // namespace

TEST_F(CarromBinary, TheFirstMatchTipsAreShownOnceAndRememberedByTheNextRun) {
  // A two-player match, so a person breaks whoever wins the toss.
  const std::string script = write("first.txt",
                                   "120 call setModeType 1\n"
                                   "121 call startNewGame\n"
                                   "640 call hitTheBall 0.5\n");
  ProgramRun run = runCarrom(headless("--frames 620 --input " + script + " --dump-state " +
                                      path("before.json")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  testing_support::Json state = readState(path("before.json"));
  ASSERT_TRUE(state.is_object());
  ASSERT_TRUE(state.at("tossDone").get<bool>());
  EXPECT_EQ(state.at("coachTip").get<int>(), 0);
  EXPECT_EQ(state.at("coachTipsDone").get<int>(), 0);

  // The same run on to the shot: every tip done, and kept.
  run = runCarrom(headless("--frames 660 --input " + script + " --dump-state " +
                           path("shot.json")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  state = readState(path("shot.json"));
  EXPECT_EQ(state.at("coachTipsDone").get<int>(), 7);
  EXPECT_EQ(state.at("coachTip").get<int>(), -1);

  // The next run starts with them done: the first match shows none.
  run = runCarrom(headless("--frames 620 --input " + script + " --dump-state " +
                           path("again.json")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  state = readState(path("again.json"));
  ASSERT_TRUE(state.at("tossDone").get<bool>());
  EXPECT_EQ(state.at("coachTipsDone").get<int>(), 7);
  EXPECT_EQ(state.at("coachTip").get<int>(), -1);
}
