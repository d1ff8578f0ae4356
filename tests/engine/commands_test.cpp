/*
 * Exercises a table of named operations that are called with text. Each operation is registered
 * with the kind of argument it takes; a call looks up the name, converts the text to that kind and
 * runs the handler. The result is an optional error string, so an empty result means the handler
 * ran. The handlers write to locals captured by reference, which the tests read afterwards.
 */
#include "engine/app/commands.h"

#include <gtest/gtest.h>

using engine::CommandRegistry;

TEST(Commands, CallsWithTheDeclaredArgumentKind) {
  CommandRegistry registry;
  int mode = -1;
  float power = -1.0f;
  std::string name;
  int plain = 0;
  registry.addInt("setGameMode", [&](int v) { mode = v; });
  registry.addFloat("hitTheBall", [&](float v) { power = v; });
  registry.addString("switchScreen", [&](const std::string& s) { name = s; });
  registry.add("startNewGame", [&] { ++plain; });

  EXPECT_FALSE(registry.call("setGameMode", "2"));
  EXPECT_FALSE(registry.call("hitTheBall", "0.8"));
  EXPECT_FALSE(registry.call("hitTheBall", "1"));  // an int is a valid float
  EXPECT_FALSE(registry.call("switchScreen", "Settings"));
  EXPECT_FALSE(registry.call("startNewGame", ""));
  EXPECT_EQ(mode, 2);
  // The two calls to hitTheBall gave 0.8 and then 1, and the later one is what remains.
  EXPECT_FLOAT_EQ(power, 1.0f);
  EXPECT_EQ(name, "Settings");
  EXPECT_EQ(plain, 1);
}

TEST(Commands, RefusesUnknownNamesAndWrongArguments) {
  CommandRegistry registry;
  int calls = 0;
  registry.addInt("setGameMode", [&](int) { ++calls; });
  registry.addFloat("hitTheBall", [&](float) { ++calls; });
  registry.add("startNewGame", [&] { ++calls; });
  struct Case { const char* name; const char* arg; const char* mentions; };
  const Case cases[] = {
      {"nosuch", "", "nosuch"},          {"setGameMode", "two", "two"},
      {"setGameMode", "2.5", "2.5"},     {"setGameMode", "", "int"},
      {"hitTheBall", "fast", "fast"},    {"hitTheBall", "nan", "nan"},
      {"startNewGame", "1", "no argument"}, {"hitTheBall", "+1", "+1"},
      {"hitTheBall", "0x1p31", "0x1p31"}, {"hitTheBall", " 1", " 1"},
      {"hitTheBall", "inf", "inf"},      {"setGameMode", "+2", "+2"},
  };
  for (const Case& c : cases) {
    const auto error = registry.call(c.name, c.arg);
    ASSERT_TRUE(error.has_value()) << c.name << " " << c.arg;
    EXPECT_NE(error->find(c.mentions), std::string::npos) << *error;
  }
  // All three handlers share this counter, so zero shows that no refused call reached its handler.
  EXPECT_EQ(calls, 0);
}
