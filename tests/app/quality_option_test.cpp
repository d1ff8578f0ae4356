// --quality pins the picture quality or leaves it to adapt; anything else is refused
// with a message naming the option and the value.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace app {
namespace {

// Puts a program name in slot 0, then points at the strings in args, which must stay alive until
// the call returns.
ParseOutcome parseArgs(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"carrom"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(QualityOption, NamesTheSettingInAnyCaseAndDefaultsToAuto) {
  struct Case {
    std::vector<std::string> args;
    engine::QualitySetting expected;
  };
  // The empty list checks the default. "HIGH" shows that letter case is ignored, while the other
  // values are given in lower case.
  const Case cases[] = {
      {{}, engine::QualitySetting::Auto},
      {{"--quality", "auto"}, engine::QualitySetting::Auto},
      {{"--quality", "low"}, engine::QualitySetting::Low},
      {{"--quality", "HIGH"}, engine::QualitySetting::High},
  };
  for (const Case& c : cases) {
    const ParseOutcome outcome = parseArgs(c.args);
    ASSERT_EQ(outcome.kind, ParseOutcome::Kind::Run) << outcome.message;
    EXPECT_EQ(outcome.options.quality, c.expected);
  }
}

TEST(QualityOption, AnUnknownSettingIsAnError) {
  // The empty string is a value that was given, so it must be refused and not fall back to Auto.
  // "0" shows that a number is not taken as a setting.
  for (const char* bad : {"medium", "", "0"}) {
    const ParseOutcome outcome = parseArgs({"--quality", bad});
    ASSERT_EQ(outcome.kind, ParseOutcome::Kind::Error) << bad;
    EXPECT_EQ(outcome.exitCode(), 2);
    EXPECT_NE(outcome.message.find("--quality"), std::string::npos) << outcome.message;
  }
}

}  // namespace
}  // namespace app
