/*
 * Turns the argument list into one ParseOutcome: options to run with, help or version text, or a
 * single error message. CLI11 checks each value's text while it parses; after that come the checks
 * that need several options or the file system, from cheap to costly, with the input script last.
 * The helpers return an optional message, where nullopt means success, and the first message ends
 * the parse. Nothing is printed here; the caller gets the text in the outcome.
 */
#include "app/command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>

#include "app/app_identity.h"
#include "engine/core/std_compat.h"

namespace app {
namespace {

// Shown as the footer of --help. The script itself is parsed by engine::InputScript, so a change
// to its format has to be repeated here.
constexpr std::string_view kScriptHelp = R"(Scripted input (--input), one event a line:
  F touch-down X Y [N]  F touch-move X Y [N]  F touch-up [N]  F key back
  F click PATH          F text PATH STRING    F slider PATH VALUE
  F call METHOD [ARG]
F is the frame (frame numbers never decrease), X Y window pixels from the top-left
corner, N the finger (0 to 9, 0 when left out; two fingers pinch). Lines sharing a frame run in file order; blank lines and lines starting with
'#' are ignored. A bad line is an error naming its number, and nothing runs.)";

std::string inQuotes(std::string_view text) { return "'" + std::string(text) + "'"; }

// A whole field of decimal digits as an unsigned or signed integer; false for anything else,
// including a sign and values outside T.
template <typename T>
bool parseWhole(std::string_view text, T& value) {
  // The empty test must come first, as front() needs a character. The digit test refuses "-5",
  // which from_chars would take for a signed T.
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Both halves matter: ec catches values outside T, ptr catches trailing text as in "12x".
  return ec == std::errc() && ptr == end;
}

// A whole field as a finite float in decimal notation.
bool parseSeconds(std::string_view text, float& value) {
  // Refuses signs and the words "inf" and "nan", while ".5" passes.
  if (text.empty() ||
      !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.')) {
    return false;
  }
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = engine::floatFromChars(text.data(), end, value);
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

// A validator whose message follows the option's name ("--frames: 'ten' is not ..."). It
// refuses every text the option's typed conversion could not take, so CLI11 converts only
// what has been checked.
CLI::Validator accepting(std::string description, bool (*ok)(std::string_view),
                         std::string problem) {
  // The lambda keeps its own copies of ok and problem, because the validator is used long after
  // this call returns. CLI11 reads an empty string as acceptance.
  return CLI::Validator(
      [ok, problem](std::string& text) {
        return ok(text) ? std::string() : inQuotes(text) + " " + problem;
      },
      std::move(description));
}

bool isFrameCount(std::string_view text) {
  int frames = 0;
  return parseWhole(text, frames) && frames >= 1;
}

bool isFrameDelta(std::string_view text) {
  float seconds = 0.0f;
  return parseSeconds(text, seconds) && seconds > 0.0f && seconds <= 1.0f;
}

bool isSeed(std::string_view text) {
  std::uint64_t seed = 0;
  // The number is dropped; parsing it shows that it fits 64 bits. 18446744073709551616, one past
  // the largest, is refused.
  return parseWhole(text, seed);
}

// May write width and height before a later test fails, so they mean something only when it
// returns true.
bool parseWindowSize(std::string_view text, int& width, int& height) {
  // Splits at the first 'x'. "1280x720x2" fails because "720x2" is not all digits, and "x720"
  // because the width is empty.
  const std::size_t x = text.find('x');
  return x != std::string_view::npos && parseWhole(text.substr(0, x), width) &&
         parseWhole(text.substr(x + 1), height) && width >= 1 && height >= 1 &&
         width <= kMaxWindowSide && height <= kMaxWindowSide;
}

bool isWindowSize(std::string_view text) {
  int width = 0;
  int height = 0;
  return parseWindowSize(text, width, height);
}

// Keeps an empty path from being given, so that an empty string in the parsed options can stand
// for an option left out.
CLI::Validator nonEmpty(std::string what) {
  return CLI::Validator(
      [what](std::string& text) { return text.empty() ? "the " + what + " is empty" : ""; },
      "");
}

// Whether a file can be written at path, found out before the run so that a long run does
// not fail at its end. A file that is missing is created and removed again; one that exists
// is opened for writing without being changed. Devices and pipes are taken as they are.
std::optional<std::string> writeProblem(const std::filesystem::path& file) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  int fd = -1;
  if (std::filesystem::exists(status)) {
    // Opening a pipe for writing can block until something reads from it, so anything but a
    // regular file is left unopened.
    if (!std::filesystem::is_regular_file(status)) return std::nullopt;
    // Without O_TRUNC the existing contents survive the probe.
    fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
  } else {
    // O_EXCL makes the open fail if the file has appeared since the status check, so the unlink
    // below only removes a file created here.
    fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) ::unlink(file.c_str());
  }
  // errno still belongs to the failed open, as no other call is made in between on that path.
  if (fd < 0) return std::string(std::strerror(errno));
  ::close(fd);
  return std::nullopt;
}

// Returns nullopt when the output can be used. The directory tests run before the write probe to
// give a clearer reason than the system's error text.
std::optional<std::string> checkOutputFile(std::string_view option, std::string_view text,
                                           bool allowStdout) {
  const std::string prefix = std::string(option) + ": ";
  if (allowStdout && text == "-") return std::nullopt;
  const std::filesystem::path file{std::string(text)};
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    return prefix + inQuotes(text) + " is a directory, not a file";
  }
  const std::filesystem::path dir = file.parent_path();
  // A bare name such as "out.json" has an empty parent, meaning the working directory, which needs
  // no check.
  if (!dir.empty() && !std::filesystem::is_directory(dir, ec)) {
    return prefix + "the directory " + inQuotes(dir.string()) + " of " + inQuotes(text) +
           " does not exist";
  }
  if (auto reason = writeProblem(file)) {
    return prefix + inQuotes(text) + " cannot be written: " + *reason;
  }
  return std::nullopt;
}

bool endsWithPng(std::string_view text) {
  constexpr std::string_view kPng = ".png";
  // With <= rather than <, the bare text ".png" is refused: something must stand before the
  // ending.
  if (text.size() <= kPng.size()) return false;
  const std::string_view tail = text.substr(text.size() - kPng.size());
  return std::equal(tail.begin(), tail.end(), kPng.begin(), [](char a, char b) {
    // Only a is lowered, as kPng is lower case already, so "shot.PNG" passes. The cast is needed
    // because tolower is undefined for negative char values.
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

// CLI11 says "--seed: At Most 1 required but received 2" of a repeated option.
std::string explainMismatch(const CLI::ArgumentMismatch& e) {
  const std::string what = e.what();
  const std::size_t colon = what.find(": At Most ");
  if (colon == std::string::npos) return what;
  // Keeps the option's name, giving "--seed: given more than once; give it once". Other mismatches
  // go out in CLI11's own words.
  return what.substr(0, colon) + ": given more than once; give it once";
}

// Changes options only on success; otherwise returns the message to show.
std::optional<std::string> loadInput(const std::string& text, Options& options) {
  const std::filesystem::path file{text};
  engine::ScriptParseResult result = engine::InputScript::load(file);
  if (!result.ok()) {
    if (result.error->line == 0) return "--input: " + result.error->message;
    return "--input " + inQuotes(text) + ": " + result.error->message;
  }
  options.inputFile = file;
  options.inputScript = std::move(result.script);
  return std::nullopt;
}

std::optional<std::string> resolveDataDir(const std::string& text, Options& options) {
  std::error_code ec;
  const std::filesystem::path given{text};
  // A missing directory is created by the store; a file in its place cannot be.
  if (std::filesystem::exists(given, ec) && !std::filesystem::is_directory(given, ec)) {
    return "--data-dir: " + inQuotes(text) + " is a file, not a directory";
  }
  // Made absolute now, so the data does not follow a later change of working directory.
  std::filesystem::path dir = std::filesystem::absolute(given, ec);
  // Must follow the call directly: ec is shared with the checks above, and absolute sets it
  // afresh.
  if (ec) return "--data-dir: " + inQuotes(text) + " cannot be made absolute: " + ec.message();
  // Works on the text alone: "/a/./b/../c" becomes "/a/c", without looking at links on disk.
  options.dataDir = dir.lexically_normal();
  options.dataDirNotDefault = true;
  return std::nullopt;
}

// Declares the options, parses, then checks what depends on more than one value. CLI11 writes
// through references to the locals below, so they must outlive the parse. Exceptions other than
// CLI11's parse errors pass on to parseCommandLine.
ParseOutcome parseOrThrow(int argc, const char* const* argv) {
  CLI::App cli{"Carrom: flick the striker, pocket the coins.", "carrom"};
  cli.footer(std::string(kScriptHelp));

  Options parsed;
  std::string window, dataDir, input, dumpState, events, screenshot, dumpUi;
  // A local, copied into options.frames only when --frames was given, so that field otherwise
  // keeps its default.
  int frames = 0;
  bool version = false;
  cli.add_flag("--version", version, "Print the version and exit");
  cli.add_option("--window", window, "Window size, 1280x720 unless given")
      ->type_name("WxH")
      ->check(accepting("", isWindowSize,
                        "is not WIDTHxHEIGHT with each side from 1 to " +
                            std::to_string(kMaxWindowSide) + " (for example 1280x720)"));
  cli.add_flag("--fullscreen", parsed.fullscreen, "Play full screen (F11 switches)");
  cli.add_flag("--headless", parsed.headless,
               "No window, no audio device, fixed frame delta, as fast as it goes");
  cli.add_option("--frames", frames, "Stop after N frames")
      ->type_name("N")
      ->check(accepting("", isFrameCount,
                        "is not a frame count from 1 to " +
                            std::to_string(std::numeric_limits<int>::max())));
  cli.add_option("--frame-dt", parsed.frameDt, "Frame delta in headless mode (default 0.0166667)")
      ->type_name("S")
      ->check(accepting("", isFrameDelta,
                        "is not a frame delta in seconds greater than 0 and at most 1"));
  cli.add_option("--seed", parsed.seed, "Seed of the game's random numbers (default: from the clock)")
      ->type_name("N")
      ->check(accepting("", isSeed,
                        "is not an unsigned 64-bit integer (0 to " +
                            std::to_string(std::numeric_limits<std::uint64_t>::max()) + ")"));
  cli.add_option("--data-dir", dataDir,
                 "Where prefs.sqlite3 lives (default: the user's data directory)")
      ->type_name("DIR")
      ->check(nonEmpty("directory name"));
  cli.add_option("--input", input, "Scripted input, one event a line (see below)")
      ->type_name("FILE")
      ->check(nonEmpty("file name"));
  cli.add_option("--dump-state", dumpState, "At exit, the game state as one JSON object")
      ->type_name("FILE|-")
      ->check(nonEmpty("file name"));
  cli.add_option("--events", events, "Game events as JSON lines while running")
      ->type_name("FILE|-")
      ->check(nonEmpty("file name"));
  cli.add_option("--dump-ui", dumpUi, "At exit, the UI canvas as JSON")
      ->type_name("FILE|-")
      ->check(nonEmpty("file name"));
  cli.add_option("--screenshot", screenshot,
                 "Render the last frame to a PNG (offscreen when there is no display)")
      ->type_name("FILE.png")
      ->check(CLI::Validator(
          [](std::string& text) {
            return endsWithPng(text) ? std::string() : inQuotes(text) + " does not end in .png";
          },
          ""));
  cli.add_flag("--splash", parsed.splash, "Start on the splash screen, also with --headless");
  cli.add_flag("--skip-splash", parsed.skipSplash, "Start a window straight at the main menu");
  cli.add_flag("--no-ads", parsed.noAds, "Show no house ads");
  cli.add_flag("--frame-stats", parsed.frameStats,
               "At exit, what the frames of a window cost against the frame budget");
  // Stays "auto" when the option is left out. IsMember replaces an accepted "LOW" with "low", so
  // the lookup near the end gets one of the three listed spellings.
  std::string quality = "auto";
  cli.add_option("--quality", quality,
                 "Picture quality: auto (adapts to the frame rate), low, high")
      ->check(CLI::IsMember({"auto", "low", "high"}, CLI::ignore_case))
      ->type_name("auto|low|high");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CLI11 reports a help request by throwing. CallForHelp is itself a ParseError, so its handler
    // has to come first.
    ParseOutcome outcome;
    outcome.kind = ParseOutcome::Kind::Help;
    outcome.message = cli.help();
    return outcome;
  } catch (const CLI::ParseError& e) {
    // Help wins over anything else on the line, even a value that failed its check first.
    for (int i = 1; i < argc; ++i) {
      const std::string_view arg = argv[i];
      // What follows "--" is positional, so a "--help" there is no request for help.
      if (arg == "--") break;
      // Parses again with only the program name and the help flag, so "--frames ten --help" shows
      // the help. The second pass has no other argument to fail on and ends in the handler above.
      // The temporary array lives until that call returns.
      if (arg == "--help" || arg == "-h") return parseOrThrow(2, std::array{argv[0], argv[i]}.data());
    }
    if (const auto* mismatch = dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
      return error(explainMismatch(*mismatch));
    }
    return error(e.what());
  }
  // Reached only after a clean parse, so a malformed value elsewhere on the line wins over
  // --version. The combination and file checks below are skipped.
  if (version) {
    ParseOutcome outcome;
    outcome.kind = ParseOutcome::Kind::Version;
    outcome.message = std::string(kApplicationName) + " " + std::string(kVersion) + "\n";
    return outcome;
  }

  ParseOutcome outcome;
  Options& options = outcome.options;
  // Safe for the later cli.count calls, which read the parser's own records and not the moved-from
  // struct.
  options = std::move(parsed);
  if (options.fullscreen && options.headless) {
    return error("--fullscreen: there is no window with --headless");
  }
  if (options.splash && options.skipSplash) {
    return error("--skip-splash: cannot be given with --splash");
  }
  if (cli.count("--window") != 0) {
    (void)parseWindowSize(window, options.windowWidth, options.windowHeight);
  }
  if (cli.count("--frames") != 0) options.frames = frames;
  // Records whether the seed was chosen by the user; the clock is read only at the end, once
  // everything else has passed.
  options.seedFromClock = cli.count("--seed") == 0;
  if (cli.count("--data-dir") != 0) {
    if (auto message = resolveDataDir(dataDir, options)) return error(std::move(*message));
  }

  // Holds references to the option strings above, so it is good only within this function.
  struct Output {
    const char* name;
    const std::string& text;
    bool allowStdout;
  };
  const Output outputs[] = {
      {"--dump-state", dumpState, true},
      {"--events", events, true},
      {"--dump-ui", dumpUi, true},
      {"--screenshot", screenshot, false},
  };
  for (const Output& o : outputs) {
    // The names must match those given to add_option: count throws for an unknown name, and
    // parseCommandLine would turn that into an error.
    if (cli.count(o.name) == 0) continue;
    if (auto message = checkOutputFile(o.name, o.text, o.allowStdout)) return error(*message);
  }
  // Copied without asking whether each was given; an empty path means it was not.
  options.dumpStatePath = dumpState;
  options.eventsPath = events;
  options.dumpUiPath = dumpUi;
  options.screenshotPath = screenshot;
  // Read last: the script may be large, and every cheaper check has passed.
  if (cli.count("--input") != 0) {
    if (auto message = loadInput(input, options)) return error(std::move(*message));
  }

  options.quality = *engine::parseQualitySetting(quality);
  if (options.seedFromClock) options.seed = seedFromClock();
  outcome.kind = ParseOutcome::Kind::Run;
  return outcome;
}

}  // namespace

// The only entry point. Any standard exception that escapes the parse, such as a failed allocation
// or a wrongly declared option, comes back as an Error outcome instead of reaching the caller.
ParseOutcome parseCommandLine(int argc, const char* const* argv) {
  try {
    return parseOrThrow(argc, argv);
  } catch (const std::exception& e) {
    return error(std::string("command line: ") + e.what());
  }
}

}  // namespace app
