/*
 * Runs parseCommandLine on argument lists and checks what comes back: the kind of outcome, the
 * exit code, the message and the parsed options. Tests pass their arguments through parse(), and
 * the table-driven ones label failures with joined(). An accepted line is compared field by field
 * with a default Options that the case has edited, while a refused one must match the whole
 * message text. The fixture writes the scripts, the pipe and the oversized file before each test
 * body, since the parser opens input files while parsing.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_dir.h"

#include "support/unprivileged.h"
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace app {
namespace {

// Slot 0 holds the program name, as in a real argv, so {"--frames", "3"} arrives with a count of
// 3. The pointers borrow from args, which must outlive the call; there is no null after the last
// one, so the count alone marks the end.
ParseOutcome parse(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"carrom"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// The separator is chosen by whether out is still empty, so {"--frames", "0"} becomes "--frames 0"
// with no leading space.
std::string joined(const std::vector<std::string>& args) {
  std::string out;
  for (const std::string& a : args) out += (out.empty() ? "" : " ") + a;
  return out;
}

// These are EXPECT checks, so one run reports every compared field that differs, each labelled
// with the command line in what.
void expectSameOptions(const Options& actual, const Options& expected, const std::string& what) {
  EXPECT_EQ(actual.windowWidth, expected.windowWidth) << what;
  EXPECT_EQ(actual.windowHeight, expected.windowHeight) << what;
  EXPECT_EQ(actual.fullscreen, expected.fullscreen) << what;
  EXPECT_EQ(actual.headless, expected.headless) << what;
  EXPECT_EQ(actual.frames, expected.frames) << what;
  // Allows a few units of rounding, because one value was parsed from text and the other comes
  // from a literal or a default.
  EXPECT_FLOAT_EQ(actual.frameDt, expected.frameDt) << what;
  EXPECT_EQ(actual.seedFromClock, expected.seedFromClock) << what;
  // With a clock seed there is no fixed number to expect, so the seed is compared only when the
  // case sets one.
  if (!expected.seedFromClock) {
    EXPECT_EQ(actual.seed, expected.seed) << what;
  }
  EXPECT_EQ(actual.dataDir, expected.dataDir) << what;
  EXPECT_EQ(actual.inputFile, expected.inputFile) << what;
  // Compares only the number of events; FilesThatExist looks inside them.
  EXPECT_EQ(actual.inputScript.events().size(), expected.inputScript.events().size()) << what;
  EXPECT_EQ(actual.dumpStatePath, expected.dumpStatePath) << what;
  EXPECT_EQ(actual.eventsPath, expected.eventsPath) << what;
  EXPECT_EQ(actual.screenshotPath, expected.screenshotPath) << what;
  EXPECT_EQ(actual.splash, expected.splash) << what;
  EXPECT_EQ(actual.skipSplash, expected.skipSplash) << what;
  EXPECT_EQ(actual.noAds, expected.noAds) << what;
  EXPECT_EQ(actual.dataDirNotDefault, expected.dataDirNotDefault) << what;
}

// GoogleTest builds a new fixture object for each test, so files one test adds or locks are not
// seen through another test's dir_.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "out");
    write("good.txt", "# tap the play button\n0 click Canvas/Play\n3 call hitTheBall 0.8\n");
    write("bad.txt", "0 click Canvas/Play\n\n4 jump high\n");
    write("file.txt", "not a directory");
    // The owner may read and write the pipe, so a refusal has to come from its file type and not
    // its mode. A fatal failure here keeps the test body from running.
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    // One byte over the bound, all of it comment lines a parser would accept.
    std::string huge;
    while (huge.size() <= engine::InputScript::kMaxFileBytes) huge += "# a comment line\n";
    // Each line is 17 bytes and the loop ends at the first size above the limit, so the file is
    // too large by 1 to 17 bytes.
    write("huge.txt", huge);
  }

  // The stream is a temporary that closes at the end of the statement, so the text is flushed
  // before a parse opens the file. An existing file of the same name is replaced.
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
  }
  // Used both for arguments and for expected messages, so the two hold the same spelling of the
  // path.
  std::string at(const std::string& name) const { return (dir_ / name).string(); }

  // Must stay declared above dir_: members are initialised in declaration order, and dir_ takes
  // its value from temp_.path().
  testing_support::TempDir temp_{"carrom-command-line"};
  const std::filesystem::path dir_ = temp_.path();
};

TEST_F(CommandLine, NoOptionsGivesTheDefaults) {
  const ParseOutcome outcome = parse({});
  ASSERT_EQ(outcome.kind, ParseOutcome::Kind::Run) << outcome.message;
  EXPECT_EQ(outcome.exitCode(), 0);
  const Options& o = outcome.options;
  EXPECT_EQ(o.windowWidth, 1280);
  EXPECT_EQ(o.windowHeight, 720);
  EXPECT_FALSE(o.fullscreen);
  EXPECT_FALSE(o.headless);
  // An empty optional stands for no --frames given, which keeps it distinct from any number; 0 is
  // refused as a value.
  EXPECT_FALSE(o.frames.has_value());
  EXPECT_FLOAT_EQ(o.frameDt, 0.0166667f);
  EXPECT_TRUE(o.seedFromClock);
  EXPECT_TRUE(o.dataDir.empty());
  EXPECT_TRUE(o.inputFile.empty());
  EXPECT_TRUE(o.inputScript.empty());
  EXPECT_TRUE(o.dumpStatePath.empty());
  EXPECT_TRUE(o.eventsPath.empty());
  EXPECT_TRUE(o.screenshotPath.empty());
}

// Since each expectation starts from the defaults, a case also fails if its option disturbs
// another compared field.
TEST_F(CommandLine, GoodValues) {
  // The lambdas capture nothing, which is what lets them convert to the plain function pointer
  // held here.
  struct Case {
    std::vector<std::string> args;
    // The defaults with what the arguments change.
    void (*expect)(Options&);
  };
  const std::vector<Case> cases = {
      {{"--window", "800x600"},
       [](Options& o) {
         o.windowWidth = 800;
         o.windowHeight = 600;
       }},
      {{"--window=1x16384"},
       [](Options& o) {
         // Both ends of the allowed range in one value, given in the --option=value form instead
         // of as two arguments.
         o.windowWidth = 1;
         o.windowHeight = 16384;
       }},
      {{"--fullscreen"}, [](Options& o) { o.fullscreen = true; }},
      {{"--headless"}, [](Options& o) { o.headless = true; }},
      {{"--frames", "1"}, [](Options& o) { o.frames = 1; }},
      {{"--frames", "2147483647"}, [](Options& o) { o.frames = 2147483647; }},
      {{"--frame-dt", "1"}, [](Options& o) { o.frameDt = 1.0f; }},
      {{"--frame-dt", "0.001"}, [](Options& o) { o.frameDt = 0.001f; }},
      {{"--frame-dt", ".05"}, [](Options& o) { o.frameDt = 0.05f; }},
      {{"--frame-dt", "1e-2"}, [](Options& o) { o.frameDt = 0.01f; }},
      {{"--seed", "0"},
       [](Options& o) {
         // Zero is an ordinary seed. Giving it must still turn the clock off, so it cannot double
         // as a marker for "not set".
         o.seed = 0;
         o.seedFromClock = false;
       }},
      {{"--seed", "18446744073709551615"},
       [](Options& o) {
         // The largest 64-bit value, 2^64 - 1. Parsing through a signed or floating type would
         // lose it.
         o.seed = 18446744073709551615ull;
         o.seedFromClock = false;
       }},
      // Made absolute, so the data does not follow the working directory.
      {{"--data-dir", "some/dir/not/made/yet"},
       [](Options& o) {
         // The directory does not exist, and parsing must accept it all the same.
         o.dataDir = std::filesystem::current_path() / "some/dir/not/made/yet";
         o.dataDirNotDefault = true;
       }},
      {{"--data-dir", "./a/../b"},
       [](Options& o) {
         // The dot parts are resolved by text alone: "./a/../b" becomes "b" under the working
         // directory, though "a" need not exist.
         o.dataDir = std::filesystem::current_path() / "b";
         o.dataDirNotDefault = true;
       }},
      {{"--splash"}, [](Options& o) { o.splash = true; }},
      {{"--skip-splash"}, [](Options& o) { o.skipSplash = true; }},
      {{"--no-ads"}, [](Options& o) { o.noAds = true; }},
      {{"--dump-state", "-"}, [](Options& o) { o.dumpStatePath = "-"; }},
      {{"--events", "-"}, [](Options& o) { o.eventsPath = "-"; }},
      {{"--screenshot", "shot.png"}, [](Options& o) { o.screenshotPath = "shot.png"; }},
      {{"--screenshot", "SHOT.PNG"}, [](Options& o) { o.screenshotPath = "SHOT.PNG"; }},
      {{"--headless", "--frames", "120", "--frame-dt", "0.02", "--seed", "42", "--window",
        "640x360"},
       [](Options& o) {
         o.headless = true;
         o.frames = 120;
         o.frameDt = 0.02f;
         o.seed = 42;
         o.seedFromClock = false;
         o.windowWidth = 640;
         o.windowHeight = 360;
       }},
  };
  for (const Case& c : cases) {
    const ParseOutcome outcome = parse(c.args);
    const std::string what = joined(c.args);
    ASSERT_EQ(outcome.kind, ParseOutcome::Kind::Run) << what << ": " << outcome.message;
    // Built anew on each pass, so the edits of one case do not carry into the next.
    Options expected;
    c.expect(expected);
    expectSameOptions(outcome.options, expected, what);
  }
}

// The output files do not exist yet; only their directory does, and that is enough for the paths
// to be accepted.
TEST_F(CommandLine, FilesThatExist) {
  const ParseOutcome outcome = parse({"--input", at("good.txt"), "--data-dir", at("out"),
                                      "--dump-state", at("out/state.json"), "--events",
                                      at("out/events.jsonl"), "--screenshot", at("out/last.png")});
  ASSERT_EQ(outcome.kind, ParseOutcome::Kind::Run) << outcome.message;
  const Options& o = outcome.options;
  EXPECT_EQ(o.inputFile, dir_ / "good.txt");
  // Two events from three lines, as the comment yields none. Fatal on mismatch, because the next
  // checks index element 1.
  ASSERT_EQ(o.inputScript.events().size(), 2u);
  EXPECT_EQ(o.inputScript.events()[1].method, "hitTheBall");
  // This is the line in the file, counted from 1 with the comment included. The command also
  // happens to begin with the number 3, which is a separate value.
  EXPECT_EQ(o.inputScript.events()[1].line, 3);
  EXPECT_EQ(o.dataDir, dir_ / "out");
  EXPECT_EQ(o.dumpStatePath, at("out/state.json"));
  EXPECT_EQ(o.eventsPath, at("out/events.jsonl"));
  EXPECT_EQ(o.screenshotPath, dir_ / "out/last.png");
  // Checking that the outputs can be written left nothing behind.
  EXPECT_TRUE(std::filesystem::is_empty(dir_ / "out"));
}

// Messages are compared whole, so a change of wording in the parser has to be made here too.
TEST_F(CommandLine, BadValuesNameTheOptionAndTheValue) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The tails shared by several cases; each case puts the option and the quoted value in front.
  const std::string window =
      " is not WIDTHxHEIGHT with each side from 1 to 16384 "
      "(for example 1280x720)";
  const std::string frames = " is not a frame count from 1 to 2147483647";
  const std::string dt = " is not a frame delta in seconds greater than 0 and at most 1";
  const std::string seed = " is not an unsigned 64-bit integer (0 to 18446744073709551615)";
  // Many cases sit just past a limit that GoodValues accepts: 16385 after 16384, 2147483648 after
  // 2147483647, and 18446744073709551616 after 18446744073709551615. The much larger 99999999999
  // must be refused, not wrapped into range. Repeating an option is an error even with the same
  // value, and a bare ".png" does not count as a name with that extension.
  const std::vector<Case> cases = {
      {{"--window", "1280"}, "--window: '1280'" + window},
      {{"--window", "1280X720"}, "--window: '1280X720'" + window},
      {{"--window", "0x720"}, "--window: '0x720'" + window},
      {{"--window", "1280x0"}, "--window: '1280x0'" + window},
      {{"--window", "16385x720"}, "--window: '16385x720'" + window},
      {{"--window=-5x3"}, "--window: '-5x3'" + window},
      {{"--window", "12x"}, "--window: '12x'" + window},
      {{"--window", "axb"}, "--window: 'axb'" + window},
      {{"--window", "12x34x56"}, "--window: '12x34x56'" + window},
      {{"--window", "99999999999x1"}, "--window: '99999999999x1'" + window},
      {{"--frames", "0"}, "--frames: '0'" + frames},
      {{"--frames", "-3"}, "--frames: '-3'" + frames},
      {{"--frames", "ten"}, "--frames: 'ten'" + frames},
      {{"--frames", "1.5"}, "--frames: '1.5'" + frames},
      {{"--frames", "2147483648"}, "--frames: '2147483648'" + frames},
      {{"--frame-dt", "0"}, "--frame-dt: '0'" + dt},
      {{"--frame-dt", "-0.5"}, "--frame-dt: '-0.5'" + dt},
      {{"--frame-dt", "1.5"}, "--frame-dt: '1.5'" + dt},
      {{"--frame-dt", "nan"}, "--frame-dt: 'nan'" + dt},
      {{"--frame-dt", "inf"}, "--frame-dt: 'inf'" + dt},
      {{"--frame-dt", "fast"}, "--frame-dt: 'fast'" + dt},
      {{"--seed", "-1"}, "--seed: '-1'" + seed},
      {{"--seed", "18446744073709551616"}, "--seed: '18446744073709551616'" + seed},
      {{"--seed", "0x10"}, "--seed: '0x10'" + seed},
      {{"--seed", "abc"}, "--seed: 'abc'" + seed},
      {{"--data-dir", ""}, "--data-dir: the directory name is empty"},
      {{"--dump-state", ""}, "--dump-state: the file name is empty"},
      {{"--events", ""}, "--events: the file name is empty"},
      {{"--screenshot", "shot.jpg"}, "--screenshot: 'shot.jpg' does not end in .png"},
      {{"--screenshot", ".png"}, "--screenshot: '.png' does not end in .png"},
      {{"--screenshot", "-"}, "--screenshot: '-' does not end in .png"},
      {{"--headless", "--fullscreen"}, "--fullscreen: there is no window with --headless"},
      {{"--frames"}, "--frames: 1 required N missing"},
      {{"--bogus"}, "The following argument was not expected: --bogus"},
      {{"stray"}, "The following argument was not expected: stray"},
      {{"--seed", "1", "--seed", "2"}, "--seed: given more than once; give it once"},
      {{"--frames", "3", "--frames=3"}, "--frames: given more than once; give it once"},
      {{"--splash", "--skip-splash"}, "--skip-splash: cannot be given with --splash"},
  };
  for (const Case& c : cases) {
    const ParseOutcome outcome = parse(c.args);
    const std::string what = joined(c.args);
    // Fatal, so the first wrongly accepted case ends the loop and later cases go unchecked until
    // it passes.
    ASSERT_EQ(outcome.kind, ParseOutcome::Kind::Error) << what;
    EXPECT_EQ(outcome.exitCode(), 2) << what;
    EXPECT_EQ(outcome.message, c.message) << what;
  }
}

TEST_F(CommandLine, BadFilesNameTheFileAndTheProblem) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The expected texts differ by stage: a file that cannot be loaded says "cannot read", while one
  // that loads but does not parse gives the line number. For outputs, a missing parent directory
  // is named separately from the file, and a parent that is itself a file counts as missing.
  const std::vector<Case> cases = {
      {{"--input", at("missing.txt")},
       "--input: cannot read '" + at("missing.txt") + "': no such file"},
      {{"--input", at("out")}, "--input: cannot read '" + at("out") + "': it is a directory"},
      {{"--input", at("bad.txt")},
       "--input '" + at("bad.txt") + "': line 3: unknown command 'jump'"},
      {{"--input", ""}, "--input: the file name is empty"},
      {{"--data-dir", at("file.txt")},
       "--data-dir: '" + at("file.txt") + "' is a file, not a directory"},
      {{"--dump-state", at("out")}, "--dump-state: '" + at("out") + "' is a directory, not a file"},
      {{"--dump-state", at("nowhere/state.json")},
       "--dump-state: the directory '" + at("nowhere") + "' of '" + at("nowhere/state.json") +
           "' does not exist"},
      {{"--events", at("nowhere/events.jsonl")},
       "--events: the directory '" + at("nowhere") + "' of '" + at("nowhere/events.jsonl") +
           "' does not exist"},
      {{"--screenshot", at("nowhere/shot.png")},
       "--screenshot: the directory '" + at("nowhere") + "' of '" + at("nowhere/shot.png") +
           "' does not exist"},
      {{"--screenshot", at("file.txt/shot.png")},
       "--screenshot: the directory '" + at("file.txt") + "' of '" + at("file.txt/shot.png") +
           "' does not exist"},
      // A folder nobody may create files in, the superuser included: found before the run.
      {{"--dump-state", "/proc/self/state.json"},
       "--dump-state: '/proc/self/state.json' cannot be written: No such file or directory"},
      {{"--events", "/proc/self/events.jsonl"},
       "--events: '/proc/self/events.jsonl' cannot be written: No such file or directory"},
      {{"--screenshot", "/proc/self/shot.png"},
       "--screenshot: '/proc/self/shot.png' cannot be written: No such file or directory"},
      // Devices and pipes never end or may block: only a regular file is a script.
      {{"--input", "/dev/zero"}, "--input: cannot read '/dev/zero': it is not a regular file"},
      {{"--input", at("fifo")}, "--input: cannot read '" + at("fifo") + "': it is not a regular file"},
      {{"--input", at("huge.txt")},
       "--input: cannot read '" + at("huge.txt") + "': it is larger than 4 MB, the most a script "
       "may hold"},
  };
  for (const Case& c : cases) {
    const ParseOutcome outcome = parse(c.args);
    const std::string what = joined(c.args);
    ASSERT_EQ(outcome.kind, ParseOutcome::Kind::Error) << what;
    EXPECT_EQ(outcome.message, c.message) << what;
  }
}

// Run without root's privileges, so the permission binds under CI's root too.
TEST_F(CommandLine, AnUnreadableInputFileIsAnError) {
  // The content is a valid script, so only the permission can make the parse fail. It has to be
  // written before the mode is cleared.
  write("locked.txt", "0 click A\n");
  std::filesystem::permissions(dir_ / "locked.txt", std::filesystem::perms::none);
  testing_support::makeReachable(dir_);
  // The callback hands its result back as a string, and the comparison is made outside it.
  const std::string message = testing_support::runUnprivileged([&] {
    const ParseOutcome outcome = parse({"--input", at("locked.txt")});
    // The marker cannot equal the expected message, so a parse that wrongly succeeds fails the
    // test with a readable reason.
    return outcome.kind == ParseOutcome::Kind::Error ? outcome.message : "<accepted>";
  });
  EXPECT_EQ(message, "--input: cannot read '" + at("locked.txt") + "': Permission denied");
}

TEST_F(CommandLine, HelpListsEveryOptionAndExitsWithZero) {
  // Both spellings must give the same kind of outcome. The flag comes last, so the bad --frames
  // value has already been passed by.
  for (const char* flag : {"--help", "-h"}) {
    // Help wins over anything else on the line, even a bad value.
    const ParseOutcome outcome = parse({"--frames", "0", flag});
    ASSERT_EQ(outcome.kind, ParseOutcome::Kind::Help) << flag << ": " << outcome.message;
    EXPECT_EQ(outcome.exitCode(), 0);
    // Each entry only has to appear somewhere in the text; order and layout are free. The last two
    // belong to the input script syntax, which the help also covers.
    for (const char* option :
         {"--window WxH", "--fullscreen", "--headless", "--frames N", "--frame-dt S", "--seed N",
          "--data-dir DIR", "--input FILE", "--dump-state FILE|-", "--events FILE|-",
          "--screenshot FILE.png", "--splash", "--skip-splash", "--no-ads", "--version",
          "F touch-down X Y", "F call METHOD [ARG]"}) {
      EXPECT_NE(outcome.message.find(option), std::string::npos) << flag << " lacks " << option;
    }
  }
}

TEST_F(CommandLine, VersionIsPrintedAndExitsWithZero) {
  const ParseOutcome outcome = parse({"--version"});
  ASSERT_EQ(outcome.kind, ParseOutcome::Kind::Version) << outcome.message;
  EXPECT_EQ(outcome.exitCode(), 0);
  // The message ends with its own newline. The std::string wrapper makes the additions string
  // concatenation and not pointer arithmetic.
  EXPECT_EQ(outcome.message, std::string("carrom ") + CARROM_VERSION + "\n");
}

}  // namespace
}  // namespace app
