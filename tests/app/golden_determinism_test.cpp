// Golden determinism: a full-power opening break and a whole match against the computer,
// each played by the program in a process of its own from a script and a fixed seed, end
// on a board whose hash (every piece's position and rotation, bit for bit) is a constant
// here. Every build type must give the same constants: the physics and game code are built
// with -ffp-contract=off and never with -ffast-math. CI runs this test in the
// RelWithDebInfo and the sanitizer (Debug) builds; for the others, build them and run
//   ctest --test-dir <build> -R GoldenDeterminism
// The state dumps are left in <build>/golden/, so `cmp build/golden/match.json
// build-sanitize/golden/match.json` shows the whole dump agreeing byte for byte.
//
// A deliberate change to the physics or the game's flow moves these hashes: the commit
// that makes it updates them and says why.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Golden {
  const char* name;
  const char* script;  // under tests/app/golden/
  int frames;
  const char* boardHash;
};

// Opening break: the break has come to rest and the turn has passed to the computer.
// Match: the computer at its hardest has won.
constexpr Golden kGolden[] = {
    {"opening_break", "opening_break.txt", 1000, "e2e89fd6ac4bdcb0"},
    {"match", "match_vs_computer.txt", 16000, "777a9e2276a48c41"},
};

nlohmann::json playGolden(const Golden& golden) {
  testing_support::TempDir data("carrom-golden");
  const fs::path out = fs::path(CARROM_BINARY).parent_path() / "golden";
  fs::create_directories(out);
  const fs::path dump = out / (std::string(golden.name) + ".json");
  fs::remove(dump);
  const std::string script =
      (fs::path(CARROM_SOURCE_DIR) / "tests/app/golden" / golden.script).string();
  const testing_support::ProgramRun run = testing_support::runCarrom(
      "--headless --seed 5 --frames " + std::to_string(golden.frames) + " --data-dir '" +
      data.path().string() + "' --input '" + script + "' --dump-state '" + dump.string() + "'");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(dump);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(GoldenDeterminism, TheOpeningBreakEndsOnTheGoldenBoard) {
  const nlohmann::json state = playGolden(kGolden[0]);
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state.at("strikeCount").get<int>(), 1);
  EXPECT_TRUE(state.at("ballIsStanding").get<bool>());
  EXPECT_EQ(state.at("boardHash").get<std::string>(), kGolden[0].boardHash);
}

TEST(GoldenDeterminism, AWholeMatchAgainstTheComputerEndsOnTheGoldenBoard) {
  const nlohmann::json state = playGolden(kGolden[1]);
  ASSERT_TRUE(state.is_object());
  EXPECT_TRUE(state.at("bGameOver").get<bool>());
  EXPECT_EQ(state.at("curScreen").get<std::string>(), "GameOver");
  EXPECT_GE(state.at("strikeCount").get<int>(), 20);
  EXPECT_EQ(state.at("boardHash").get<std::string>(), kGolden[1].boardHash);
}

}  // namespace
