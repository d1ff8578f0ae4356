// End-to-end runs of the carrom program: the command line, scripts checked before anything
// runs, the state dump, a screenshot rendered offscreen, and a damaged save.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A private copy of the decoder, so this file does not depend on another test defining it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Arguments are passed through the shell; the tests only use paths they made themselves.
ProgramRun runCarrom(const std::string& arguments) {
  const std::string command = std::string(CARROM_BINARY) + " " + arguments + " 2>&1";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class CarromBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("carrom-e2e-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name) << text;
    return path(name);
  }
  std::string headless(const std::string& extra) const {
    return "--headless --seed 3 --data-dir " + path("data") + " " + extra;
  }

  fs::path dir_;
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
  EXPECT_NE(state.find("\"gameTime\":0.5"), std::string::npos) << state;  // 30 frames of 1/60 s
  EXPECT_NE(state.find("\"striker\":{\"position\":[0,3.6,-9.5]}"), std::string::npos) << state;
  EXPECT_NE(state.find("\"pieces\":["), std::string::npos);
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
  const std::string args = " --headless --seed 3 --frames 20 --dump-state -";
  const ProgramRun a = runCarrom("--data-dir " + path("data-a") + args);
  const ProgramRun b = runCarrom("--data-dir " + path("data-b") + args);
  ASSERT_EQ(a.exitCode, 0) << a.output;
  EXPECT_EQ(a.output, b.output);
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

}  // namespace
