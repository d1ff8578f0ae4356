#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

namespace app {
namespace {

constexpr std::string_view kScriptHelp = R"(Scripted input (--input), one event a line:
  F touch-down X Y      F touch-move X Y      F touch-up      F key back
  F click PATH          F text PATH STRING    F slider PATH VALUE
  F call METHOD [ARG]
F is the frame (frame numbers never decrease), X Y window pixels from the top-left
corner. Lines sharing a frame run in file order; blank lines and lines starting with
'#' are ignored. A bad line is an error naming its number, and nothing runs.)";

std::string inQuotes(std::string_view text) { return "'" + std::string(text) + "'"; }

// A whole field of decimal digits as an unsigned or signed integer; false for anything else,
// including a sign and values outside T.
template <typename T>
bool parseWhole(std::string_view text, T& value) {
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// A whole field as a finite float in decimal notation.
bool parseSeconds(std::string_view text, float& value) {
  if (text.empty() ||
      !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.')) {
    return false;
  }
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

std::optional<std::string> parseWindow(std::string_view text, Options& options) {
  const std::size_t x = text.find('x');
  int width = 0;
  int height = 0;
  if (x == std::string_view::npos || !parseWhole(text.substr(0, x), width) ||
      !parseWhole(text.substr(x + 1), height) || width < 1 || height < 1 ||
      width > kMaxWindowSide || height > kMaxWindowSide) {
    return "--window: " + inQuotes(text) + " is not WIDTHxHEIGHT with each side from 1 to " +
           std::to_string(kMaxWindowSide) + " (for example 1280x720)";
  }
  options.windowWidth = width;
  options.windowHeight = height;
  return std::nullopt;
}

std::optional<std::string> parseFrames(std::string_view text, Options& options) {
  int frames = 0;
  if (!parseWhole(text, frames) || frames < 1) {
    return "--frames: " + inQuotes(text) + " is not a frame count from 1 to " +
           std::to_string(std::numeric_limits<int>::max());
  }
  options.frames = frames;
  return std::nullopt;
}

std::optional<std::string> parseFrameDt(std::string_view text, Options& options) {
  float seconds = 0.0f;
  if (!parseSeconds(text, seconds) || seconds <= 0.0f || seconds > 1.0f) {
    return "--frame-dt: " + inQuotes(text) +
           " is not a frame delta in seconds greater than 0 and at most 1";
  }
  options.frameDt = seconds;
  return std::nullopt;
}

std::optional<std::string> parseSeed(std::string_view text, Options& options) {
  std::uint64_t seed = 0;
  if (!parseWhole(text, seed)) {
    return "--seed: " + inQuotes(text) + " is not an unsigned 64-bit integer (0 to " +
           std::to_string(std::numeric_limits<std::uint64_t>::max()) + ")";
  }
  options.seed = seed;
  options.seedFromClock = false;
  return std::nullopt;
}

std::optional<std::string> parseDataDir(std::string_view text, Options& options) {
  if (text.empty()) return "--data-dir: the directory name is empty";
  const std::filesystem::path dir{std::string(text)};
  std::error_code ec;
  // A missing directory is created by the store; a file in its place cannot be.
  if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) {
    return "--data-dir: " + inQuotes(text) + " is a file, not a directory";
  }
  options.dataDir = dir;
  return std::nullopt;
}

std::optional<std::string> parseInput(std::string_view text, Options& options) {
  if (text.empty()) return "--input: the file name is empty";
  const std::filesystem::path file{std::string(text)};
  engine::ScriptParseResult result = engine::InputScript::load(file);
  if (!result.ok()) {
    if (result.error->line == 0) return "--input: " + result.error->message;
    return "--input " + inQuotes(text) + ": " + result.error->message;
  }
  options.inputFile = file;
  options.inputScript = std::move(result.script);
  return std::nullopt;
}

// An output file is checked before the run so that a long run does not fail at its end.
std::optional<std::string> checkOutputFile(std::string_view option, std::string_view text,
                                           bool allowStdout) {
  const std::string prefix = std::string(option) + ": ";
  if (text.empty()) return prefix + "the file name is empty";
  if (allowStdout && text == "-") return std::nullopt;
  const std::filesystem::path file{std::string(text)};
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    return prefix + inQuotes(text) + " is a directory, not a file";
  }
  const std::filesystem::path dir = file.parent_path();
  if (!dir.empty() && !std::filesystem::is_directory(dir, ec)) {
    return prefix + "the directory " + inQuotes(dir.string()) + " of " + inQuotes(text) +
           " does not exist";
  }
  return std::nullopt;
}

bool endsWithPng(std::string_view text) {
  constexpr std::string_view kPng = ".png";
  if (text.size() <= kPng.size()) return false;
  const std::string_view tail = text.substr(text.size() - kPng.size());
  return std::equal(tail.begin(), tail.end(), kPng.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

std::uint64_t seedFromClock() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

ParseOutcome error(std::string message) {
  ParseOutcome outcome;
  outcome.kind = ParseOutcome::Kind::Error;
  outcome.message = std::move(message);
  return outcome;
}

ParseOutcome parseOrThrow(int argc, const char* const* argv) {
  CLI::App cli{"Carrom: flick the striker, pocket the coins.", "carrom"};
  cli.footer(std::string(kScriptHelp));

  // Values are taken as text and checked here, so every message names the option and the
  // value in the same words.
  std::string window, frames, frameDt, seed, dataDir, input, dumpState, events, screenshot, dumpUi;
  bool fullscreen = false;
  bool headless = false;
  cli.add_option("--window", window, "Window size, 1280x720 unless given")->type_name("WxH");
  cli.add_flag("--fullscreen", fullscreen, "Play full screen");
  cli.add_flag("--headless", headless,
               "No window, no audio device, fixed frame delta, as fast as it goes");
  cli.add_option("--frames", frames, "Stop after N frames")->type_name("N");
  cli.add_option("--frame-dt", frameDt, "Frame delta in headless mode (default 0.0166667)")
      ->type_name("S");
  cli.add_option("--seed", seed, "Seed of the game's random numbers (default: from the clock)")
      ->type_name("N");
  cli.add_option("--data-dir", dataDir,
                 "Where prefs.sqlite3 lives (default: the user's data directory)")
      ->type_name("DIR");
  cli.add_option("--input", input, "Scripted input, one event a line (see below)")
      ->type_name("FILE");
  cli.add_option("--dump-state", dumpState, "At exit, the game state as one JSON object")
      ->type_name("FILE|-");
  cli.add_option("--events", events, "Game events as JSON lines while running")
      ->type_name("FILE|-");
  cli.add_option("--dump-ui", dumpUi, "At exit, the UI canvas as JSON")->type_name("FILE|-");
  cli.add_option("--screenshot", screenshot,
                 "Render the last frame to a PNG (offscreen when there is no display)")
      ->type_name("FILE.png");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    ParseOutcome outcome;
    outcome.kind = ParseOutcome::Kind::Help;
    outcome.message = cli.help();
    return outcome;
  } catch (const CLI::ParseError& e) {
    return error(e.what());
  }

  ParseOutcome outcome;
  Options& options = outcome.options;
  options.fullscreen = fullscreen;
  options.headless = headless;
  if (fullscreen && headless) return error("--fullscreen: there is no window with --headless");

  using Check = std::optional<std::string> (*)(std::string_view, Options&);
  struct Valued {
    const char* name;
    const std::string& text;
    Check check;
  };
  const Valued valued[] = {
      {"--window", window, parseWindow},     {"--frames", frames, parseFrames},
      {"--frame-dt", frameDt, parseFrameDt}, {"--seed", seed, parseSeed},
      {"--data-dir", dataDir, parseDataDir}, {"--input", input, parseInput},
  };
  for (const Valued& v : valued) {
    if (cli.count(v.name) == 0) continue;
    if (auto message = v.check(v.text, options)) return error(std::move(*message));
  }

  if (cli.count("--dump-state") != 0) {
    if (auto message = checkOutputFile("--dump-state", dumpState, true)) return error(*message);
    options.dumpStatePath = dumpState;
  }
  if (cli.count("--events") != 0) {
    if (auto message = checkOutputFile("--events", events, true)) return error(*message);
    options.eventsPath = events;
  }
  if (cli.count("--dump-ui") != 0) {
    if (auto message = checkOutputFile("--dump-ui", dumpUi, true)) return error(*message);
    options.dumpUiPath = dumpUi;
  }
  if (cli.count("--screenshot") != 0) {
    if (!endsWithPng(screenshot)) {
      return error("--screenshot: " + inQuotes(screenshot) + " does not end in .png");
    }
    if (auto message = checkOutputFile("--screenshot", screenshot, false)) {
      return error(*message);
    }
    options.screenshotPath = screenshot;
  }

  if (options.seedFromClock) options.seed = seedFromClock();
  outcome.kind = ParseOutcome::Kind::Run;
  return outcome;
}

}  // namespace

ParseOutcome parseCommandLine(int argc, const char* const* argv) {
  try {
    return parseOrThrow(argc, argv);
  } catch (const std::exception& e) {
    return error(std::string("command line: ") + e.what());
  }
}

}  // namespace app
