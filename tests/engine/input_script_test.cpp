/*
 * Tests the text format for scripted input in three stages. Parsing turns text into events, or
 * into one error that names the line. Validation then checks an already parsed script against the
 * existing UI paths and operations, which parsing cannot know. Loading does the reading from disk
 * and passes the text through the same parser. Most cases sit in tables that compare whole
 * descriptions or whole messages, so a change of wording in the parser or the validation needs a
 * change here.
 */
#include "engine/input/input_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// One event as a line of text, every field the command uses included, so a table can say
// what it expects in a form a reader checks at a glance.
std::string describe(const ScriptEvent& e) {
  std::ostringstream out;
  out << e.frame << "@" << e.line << " ";
  // Fingers other than the first are named; finger 0 is the one every old script uses.
  const std::string finger = e.finger != 0 ? " finger " + std::to_string(e.finger) : "";
  switch (e.command) {
    case ScriptCommand::TouchDown:
      out << "touch-down " << e.position.x << " " << e.position.y << finger;
      break;
    case ScriptCommand::TouchMove:
      out << "touch-move " << e.position.x << " " << e.position.y << finger;
      break;
    case ScriptCommand::TouchUp:
      out << "touch-up" << finger;
      break;
    case ScriptCommand::KeyBack:
      out << "key back";
      break;
    case ScriptCommand::KeyPress:
      // Prints the key's numeric value, so the tables depend on the order of the Key values: left
      // is 0 and r is 5.
      out << "key " << (e.shift ? "shift+" : "") << int(e.key);
      break;
    case ScriptCommand::Click:
      out << "click " << e.path;
      break;
    case ScriptCommand::Text:
      out << "text " << e.path << " [" << e.text << "]";
      break;
    case ScriptCommand::Slider:
      out << "slider " << e.path << " " << e.value;
      break;
    case ScriptCommand::Call:
      out << "call " << e.method;
      // Shows both how the argument was sorted and the values stored for it, so "call setGameMode
      // 2" reads "int 2 (2) [2]".
      switch (e.argument.kind) {
        case ArgKind::None:
          out << " none";
          break;
        case ArgKind::Int:
          // An int argument also fills the float value, shown in parentheses, so that a whole
          // number can serve a float operation.
          out << " int " << e.argument.intValue << " (" << e.argument.floatValue << ")";
          break;
        case ArgKind::Float:
          out << " float " << e.argument.floatValue;
          break;
        case ArgKind::String:
          out << " string";
          break;
      }
      // The argument as it was written, which can differ from the value: 1e2 is stored as 100 but
      // its text stays 1e2. The brackets make an empty argument visible.
      out << " [" << e.argument.text << "]";
      break;
  }
  return out.str();
}

std::vector<std::string> describeAll(const InputScript& script) {
  std::vector<std::string> lines;
  for (const ScriptEvent& e : script.events()) lines.push_back(describe(e));
  return lines;
}

TEST(InputScriptParse, GoodScripts) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"a drag",
       "0 touch-down 640 360\n1 touch-move 650.5 370\n2 touch-up\n",
       {"0@1 touch-down 640 360", "1@2 touch-move 650.5 370", "2@3 touch-up"}},
      {"the back key", "5 key back", {"5@1 key back"}},
      {"the game keys, by their Key values",
       "1 key left\n1 key right\n2 key up\n2 key down\n3 key space\n3 key r",
       {"1@1 key 0", "1@2 key 1", "2@3 key 2", "2@4 key 3", "3@5 key 4", "3@6 key 5"}},
      {"shift+ before a key", "0 key shift+left\n0 key shift+r",
       {"0@1 key shift+0", "0@2 key shift+5"}},
      {"a click", "7 click Canvas/InGame/OkBtn", {"7@1 click Canvas/InGame/OkBtn"}},
      {"text keeps its inner spaces",
       "8 text Canvas/Names/P1 Player  One",
       {"8@1 text Canvas/Names/P1 [Player  One]"}},
      {"text after the one separator is kept as written",
       "8 text Canvas/Names/P1   padded ",
       {"8@1 text Canvas/Names/P1 [  padded ]"}},
      {"empty text", "8 text Canvas/Names/P1", {"8@1 text Canvas/Names/P1 []"}},
      {"empty text after a separator", "8 text Canvas/Names/P1 ", {"8@1 text Canvas/Names/P1 []"}},
      {"text that looks like a command",
       "8 text A 9 touch-up # not a comment",
       {"8@1 text A [9 touch-up # not a comment]"}},
      {"sliders take any number",
       "9 slider Canvas/Settings/Sensitivity 0.75\n9 slider S -1.5\n9 slider S 2e-1",
       {"9@1 slider Canvas/Settings/Sensitivity 0.75", "9@2 slider S -1.5", "9@3 slider S 0.2"}},
      {"call arguments of every kind",
       "0 call startNewGame\n0 call setGameMode 2\n0 call hitTheBall 0.8\n"
       "0 call setName Bob\n0 call nudge -3\n0 call nudge +4\n0 call scale 1e2\n"
       "0 call say inf\n0 call say 2x",
       {"0@1 call startNewGame none []", "0@2 call setGameMode int 2 (2) [2]",
        "0@3 call hitTheBall float 0.8 [0.8]", "0@4 call setName string [Bob]",
        "0@5 call nudge int -3 (-3) [-3]", "0@6 call nudge string [+4]",
        "0@7 call scale float 100 [1e2]", "0@8 call say string [inf]", "0@9 call say string [2x]"}},
      {"shared frames, comments, blank lines, tabs and CRLF",
       "# a drag then two clicks\n\n  3 touch-down 1 2\r\n3\tclick\tA\n   # indented\n"
       "3 touch-up\n4 key back\n\t\n",
       {"3@3 touch-down 1 2", "3@4 click A", "3@6 touch-up", "4@7 key back"}},
      {"a script may end with the touch held", "0 touch-down 1 1", {"0@1 touch-down 1 1"}},
      {"the touch can go down again after it lifts",
       "0 touch-down 1 1\n0 touch-up\n0 touch-down 2 2",
       {"0@1 touch-down 1 1", "0@2 touch-up", "0@3 touch-down 2 2"}},
      {"two fingers, each held and lifted on its own",
       "0 touch-down 100 100\n0 touch-down 300 100 1\n1 touch-move 90 100 0\n"
       "1 touch-move 310 100 1\n2 touch-up 1\n3 touch-up\n4 touch-down 5 5 9",
       {"0@1 touch-down 100 100", "0@2 touch-down 300 100 finger 1", "1@3 touch-move 90 100",
        "1@4 touch-move 310 100 finger 1", "2@5 touch-up finger 1", "3@6 touch-up",
        "4@7 touch-down 5 5 finger 9"}},
      {"an empty script", "", {}},
      {"only comments", "# nothing\n#\n", {}},
  };
  for (const Case& c : cases) {
    // Each case's text is parsed on its own, so line numbers and held fingers start afresh.
    const ScriptParseResult result = InputScript::parse(c.text);
    // The message is read only when the check fails, which is when there is an error to read.
    ASSERT_TRUE(result.ok()) << c.name << ": " << result.error->message;
    EXPECT_EQ(describeAll(result.script), c.events) << c.name;
  }
}

TEST(InputScriptParse, BadLinesNameTheLineAndTheText) {
  struct Case {
    std::string text;
    int line;
    std::string message;  // the whole message
  };
  // Frames may repeat but not go down. A touch line may end with a finger from 0 to 9, so in
  // "touch-down 1 2 3 4" the 3 is the finger and 4 is the extra field. Whether a finger is down is
  // tracked for each finger separately, and messages speak of "the touch" for finger 0 and of
  // "finger N" for the others. Names of commands and keys are case-sensitive.
  const std::vector<Case> cases = {
      {"0 tap 1 2", 1, "line 1: unknown command 'tap'"},
      {"0 Click A", 1, "line 1: unknown command 'Click'"},
      {"# intro\n\n0 click A\n0 frobnicate", 4, "line 4: unknown command 'frobnicate'"},
      {"3", 1, "line 1: a frame number with no command after it"},
      {"x click A", 1, "line 1: frame 'x' is not a whole number"},
      {"1.5 click A", 1, "line 1: frame '1.5' is not a whole number"},
      {"99999999999 click A", 1, "line 1: frame '99999999999' is too large"},
      {"-1 click A", 1, "line 1: frame '-1' is negative"},
      {"5 click A\n3 click B", 2,
       "line 2: frame 3 comes after frame 5; frame numbers must not decrease"},
      {"0 touch-down", 1, "line 1: touch-down X is missing"},
      {"0 touch-down 5", 1, "line 1: touch-down Y is missing"},
      {"0 touch-down ten 20", 1, "line 1: touch-down X 'ten' is not a number"},
      {"0 touch-down 10 nan", 1, "line 1: touch-down Y 'nan' is not a number"},
      {"0 touch-down 10 20px", 1, "line 1: touch-down Y '20px' is not a number"},
      {"0 touch-down -5 3", 1, "line 1: touch-down X '-5' is negative"},
      {"0 touch-down 1e99 3", 1, "line 1: touch-down X '1e99' is out of range"},
      {"0 touch-down 1 2 3 4", 1, "line 1: unexpected field '4' after touch-down"},
      {"0 touch-down 1 2\n1 touch-move 4", 2, "line 2: touch-move Y is missing"},
      {"0 touch-down 1 2\n1 touch-up now", 2,
       "line 2: touch-up finger 'now' is not a whole number (0 to 9)"},
      {"0 touch-down 1 2\n1 touch-up 0 0", 2, "line 2: unexpected field '0' after touch-up"},
      {"0 touch-down 1 2 10", 1, "line 1: touch-down finger '10' is out of range (0 to 9)"},
      {"0 touch-down 1 2 -1", 1, "line 1: touch-down finger '-1' is out of range (0 to 9)"},
      {"0 touch-down 1 2 1.5", 1,
       "line 1: touch-down finger '1.5' is not a whole number (0 to 9)"},
      {"0 touch-down 1 2\n1 touch-move 3 4 1", 2, "line 2: touch-move while finger 1 is up"},
      {"0 touch-down 1 2 1\n1 touch-up", 2, "line 2: touch-up while the touch is up"},
      {"0 touch-down 1 2 3\n1 touch-down 2 2 3", 2,
       "line 2: touch-down while finger 3 is already down (touch-up first)"},
      {"0 touch-up", 1, "line 1: touch-up while the touch is up"},
      {"0 touch-move 1 1", 1, "line 1: touch-move while the touch is up"},
      {"0 touch-down 1 1\n1 touch-down 2 2", 2,
       "line 2: touch-down while the touch is already down (touch-up first)"},
      {"0 key", 1,
       "line 1: key needs a key name (back, left, right, up, down, space or r, with shift+ "
       "before any but back)"},
      {"0 key home", 1,
       "line 1: unknown key 'home' (back, left, right, up, down, space or r, with shift+ "
       "before any but back)"},
      {"0 key shift+back", 1,
       "line 1: unknown key 'shift+back' (back, left, right, up, down, space or r, with "
       "shift+ before any but back)"},
      {"0 key shift+", 1,
       "line 1: unknown key 'shift+' (back, left, right, up, down, space or r, with shift+ "
       "before any but back)"},
      {"0 key Left", 1,
       "line 1: unknown key 'Left' (back, left, right, up, down, space or r, with shift+ "
       "before any but back)"},
      {"0 key left now", 1, "line 1: unexpected field 'now' after key"},
      {"0 key back now", 1, "line 1: unexpected field 'now' after key"},
      {"0 click", 1, "line 1: click PATH is missing"},
      {"0 click A B", 1, "line 1: unexpected field 'B' after click"},
      {"0 text", 1, "line 1: text PATH is missing"},
      {"0 slider", 1, "line 1: slider PATH is missing"},
      {"0 slider P", 1, "line 1: slider VALUE is missing"},
      {"0 slider P high", 1, "line 1: slider VALUE 'high' is not a number"},
      {"0 slider P 1 2", 1, "line 1: unexpected field '2' after slider"},
      {"0 call", 1, "line 1: call METHOD is missing"},
      {"0 call f 1 2", 1, "line 1: unexpected field '2' after call"},
  };
  for (const Case& c : cases) {
    const ScriptParseResult result = InputScript::parse(c.text);
    // Has to be fatal, because the lines below read the error.
    ASSERT_FALSE(result.ok()) << c.text;
    EXPECT_EQ(result.error->line, c.line) << c.text;
    EXPECT_EQ(result.error->message, c.message) << c.text;
    // A failed parse gives back no events at all, not even those of good lines before the bad one:
    // in "5 click A" followed by "3 click B", the first click is dropped too.
    EXPECT_TRUE(result.script.empty()) << c.text;
  }
}

TEST(InputScriptValidate, ReportsTheFirstMissingPathOrMethod) {
  // The std::less<> comparator lets contains take a string_view directly, without building a
  // string for each lookup.
  const std::set<std::string, std::less<>> paths = {"Canvas/Ok", "Canvas/Name", "Canvas/Vol"};
  const std::set<std::string, std::less<>> methods = {"startNewGame", "hitTheBall"};
  std::vector<std::string> asked;
  // Both callbacks note each question in one shared list, so the end of the test can check the
  // order across paths and methods as well as the number of lookups.
  const auto pathExists = [&](std::string_view p) {
    asked.push_back("path " + std::string(p));
    return paths.contains(p);
  };
  const auto methodExists = [&](std::string_view m) {
    asked.push_back("method " + std::string(m));
    return methods.contains(m);
  };

  struct Case {
    std::string text;
    // No line means the script is expected to pass.
    std::optional<int> line;
    std::string message;
  };
  const std::string good =
      "0 touch-down 1 1\n0 touch-up\n1 click Canvas/Ok\n1 text Canvas/Name Bo\n"
      "2 slider Canvas/Vol 0.5\n3 call startNewGame\n3 call hitTheBall 0.8\n4 key back\n";
  // The last two cases hold a bad method and a bad path in both orders. The one written first is
  // reported, so the check goes through the script line by line and not paths first.
  const std::vector<Case> cases = {
      {good, std::nullopt, ""},
      {good + "5 click Canvas/Gone", 9, "line 9: no UI element at path 'Canvas/Gone'"},
      {good + "5 text Canvas/Nope x", 9, "line 9: no UI element at path 'Canvas/Nope'"},
      {good + "5 slider Canvas/Vol2 1", 9, "line 9: no UI element at path 'Canvas/Vol2'"},
      {good + "5 call resetInternals", 9, "line 9: 'resetInternals' is not a public operation"},
      {"0 call missing\n1 click Canvas/Gone", 1, "line 1: 'missing' is not a public operation"},
      {"0 click Canvas/Gone\n1 call missing", 1, "line 1: no UI element at path 'Canvas/Gone'"},
  };
  for (const Case& c : cases) {
    const ScriptParseResult parsed = InputScript::parse(c.text);
    // Every script here must parse. What is wrong with it shows only once the names are looked up.
    ASSERT_TRUE(parsed.ok()) << parsed.error->message;
    const std::optional<ScriptError> error = parsed.script.validate(pathExists, methodExists);
    if (!c.line) {
      EXPECT_FALSE(error.has_value()) << c.text << ": " << error->message;
      // Leaves before the lines below, which would read an error that is not there.
      continue;
    }
    ASSERT_TRUE(error.has_value()) << c.text;
    EXPECT_EQ(error->line, *c.line) << c.text;
    EXPECT_EQ(error->message, c.message) << c.text;
  }

  // Touches and keys name nothing to look up; every other line is asked about once.
  asked.clear();
  ASSERT_FALSE(InputScript::parse(good).script.validate(pathExists, methodExists));
  const std::vector<std::string> expected = {"path Canvas/Ok", "path Canvas/Name",
                                             "path Canvas/Vol", "method startNewGame",
                                             "method hitTheBall"};
  // Comparing the whole list fixes the order as well as the count: five questions for eight lines,
  // in script order.
  EXPECT_EQ(asked, expected);
}

TEST(InputScriptValidate, WithTheOperationTableArgumentsMustFit) {
  // With a registry in place of the method callback, validation checks the argument as well as the
  // name. The handlers are empty because only their declared kinds matter here.
  CommandRegistry operations;
  operations.add("startNewGame", [] {});
  operations.addInt("setGameMode", [](int) {});
  operations.addFloat("hitTheBall", [](float) {});
  operations.addString("setName", [](const std::string&) {});
  const auto pathExists = [](std::string_view p) { return p == "Canvas/Ok"; };

  struct Case {
    std::string text;
    std::optional<int> line;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"0 call startNewGame\n0 call setGameMode 2\n0 call hitTheBall 0.8\n"
       "0 call hitTheBall 1\n0 call setName 42\n1 click Canvas/Ok",
       std::nullopt, ""},
      {"0 click Canvas/Ok\n1 call setGameMode two", 2,
       "line 2: \"setGameMode\" takes an int argument, not \"two\""},
      {"0 call startNewGame now", 1, "line 1: \"startNewGame\" takes no argument, not \"now\""},
      {"0 call hitTheBall", 1, "line 1: \"hitTheBall\" takes a float argument, not \"\""},
      {"\n\n0 call resetInternals", 3, "line 3: no public operation named \"resetInternals\""},
      {"0 click Canvas/Gone\n1 call resetInternals", 1,
       "line 1: no UI element at path 'Canvas/Gone'"},
  };
  for (const Case& c : cases) {
    const ScriptParseResult parsed = InputScript::parse(c.text);
    ASSERT_TRUE(parsed.ok()) << parsed.error->message;
    // A path problem and an operation problem share one result, and the earlier line wins, as the
    // last case shows.
    const std::optional<ScriptError> error = parsed.script.validate(pathExists, operations);
    if (!c.line) {
      EXPECT_FALSE(error.has_value()) << c.text << ": " << error->message;
      continue;
    }
    ASSERT_TRUE(error.has_value()) << c.text;
    EXPECT_EQ(error->line, *c.line) << c.text;
    EXPECT_EQ(error->message, c.message) << c.text;
  }
}

// Gives each test a directory of its own, made before the test and removed with all its contents
// afterwards.
class InputScriptLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs at the same time apart, and the test's name keeps tests
    // within one process apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("carrom_input_script_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path write(const std::string& name, const std::string& text) {
    const std::filesystem::path file = dir_ / name;
    // Binary mode writes the line endings exactly as given, which the CRLF test relies on. The
    // unnamed stream is destroyed at the end of the statement, so the file is complete and closed
    // before its path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  std::filesystem::path dir_;
};

TEST_F(InputScriptLoad, ReadsAFile) {
  // The carriage returns must not end up in the last field of a line: the path is expected as A
  // and the argument as 1.
  const auto file = write("ok.txt", "0 click A\r\n2 call go 1\r\n");
  const ScriptParseResult result = InputScript::load(file);
  ASSERT_TRUE(result.ok()) << result.error->message;
  EXPECT_EQ(describeAll(result.script),
            (std::vector<std::string>{"0@1 click A", "2@2 call go int 1 (1) [1]"}));
}

TEST_F(InputScriptLoad, FileProblemsAreLineZeroAndNameTheFile) {
  const auto missing = dir_ / "missing.txt";
  const ScriptParseResult absent = InputScript::load(missing);
  ASSERT_FALSE(absent.ok());
  // Lines of a script start at 1, so 0 marks a problem with the file as a whole.
  EXPECT_EQ(absent.error->line, 0);
  EXPECT_EQ(absent.error->message, "cannot read '" + missing.string() + "': no such file");

  // The fixture's directory exists but is no file, which gets a message of its own instead of "no
  // such file".
  const ScriptParseResult directory = InputScript::load(dir_);
  ASSERT_FALSE(directory.ok());
  EXPECT_EQ(directory.error->line, 0);
  EXPECT_EQ(directory.error->message, "cannot read '" + dir_.string() + "': it is a directory");

  const auto bad = write("bad.txt", "0 click A\n1 jump\n");
  const ScriptParseResult parsed = InputScript::load(bad);
  ASSERT_FALSE(parsed.ok());
  // An error inside a readable file keeps its line number and does not name the file, unlike the
  // two problems above.
  EXPECT_EQ(parsed.error->message, "line 2: unknown command 'jump'");
}

}  // namespace
}  // namespace engine

// A number means the same wherever a script holds one: what a slider refuses, a float call
// refuses, and what a float call takes is not refused because it would not fit an int.
TEST(InputScriptValidate, CallArgumentsFollowTheScriptsNumberGrammar) {
  engine::CommandRegistry operations;
  operations.addFloat("hitTheBall", [](float) {});
  operations.addInt("setGameMode", [](int) {});
  operations.addString("switchScreen", [](const std::string&) {});
  // Accepts any path, so only the operation and its argument can cause an error.
  const auto noPath = [](std::string_view) { return true; };
  struct Case {
    std::string number;
    bool numberOk;  // as a slider value and as a float argument
  };
  // 3000000000 is above the largest 32-bit int, 2147483647, but is fine as a float. 1e99 is well
  // formed but beyond the range of a float. A leading plus, hexadecimal, inf, nan, trailing
  // letters and a lone minus are not numbers in a script.
  const Case cases[] = {
      {"0.5", true},   {"-2", true},    {"3000000000", true}, {"1e3", true},
      {".5", true},    {"+1", false},   {"0x1p31", false},    {"inf", false},
      {"nan", false},  {"1e99", false}, {"1.5x", false},      {"-", false},
  };
  for (const Case& c : cases) {
    const engine::ScriptParseResult slider = engine::InputScript::parse("0 slider P " + c.number);
    EXPECT_EQ(slider.ok(), c.numberOk) << "slider " << c.number;
    const engine::ScriptParseResult call = engine::InputScript::parse("0 call hitTheBall " + c.number);
    ASSERT_TRUE(call.ok()) << c.number;  // the operation's type decides, below
    const auto error = call.script.validate(noPath, operations);
    // No error must go together with an accepted number, so this fails both when a good number is
    // refused and when a bad one gets through.
    EXPECT_EQ(!error.has_value(), c.numberOk) << "call hitTheBall " << c.number;
    if (error) {
      EXPECT_EQ(error->message,
                "line 1: \"hitTheBall\" takes a float argument, not \"" + c.number + "\"");
    }
    // Any field serves a string parameter.
    const engine::ScriptParseResult text = engine::InputScript::parse("0 call switchScreen " + c.number);
    ASSERT_TRUE(text.ok());
    EXPECT_FALSE(text.script.validate(noPath, operations).has_value()) << c.number;
  }
  // The same digits pass as a float above. Here the call still parses, and only the int operation
  // refuses it, because the value does not fit.
  const engine::ScriptParseResult big = engine::InputScript::parse("0 call setGameMode 3000000000");
  ASSERT_TRUE(big.ok());
  const auto error = big.script.validate(noPath, operations);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->message, "line 1: \"setGameMode\" takes an int argument, not \"3000000000\"");
}
