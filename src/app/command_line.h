#pragma once
// The options of the carrom binary and their parsing. Parsing only checks and records the
// options; it opens no window and runs nothing. It reads the --input file, so a script
// with a bad line stops the run before anything starts.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/input/input_script.h"
#include "engine/render/render_quality.h"

namespace app {

inline constexpr int kMaxWindowSide = 16384;

struct Options {
  // --window WxH: the window, or in headless mode the size the UI is laid out and the
  // screenshot rendered at.
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  bool headless = false;
  // --frames N: stop after N frames; none runs until the player quits.
  std::optional<int> frames;
  // --frame-dt S: the fixed frame delta of headless mode, seconds.
  float frameDt = 0.0166667f;
  // --seed N. Without it the seed comes from the clock (seedFromClock is then true), so
  // every game differs; the app reports that seed so such a run can be replayed with it.
  std::uint64_t seed = 0;
  bool seedFromClock = true;
  // --data-dir DIR; empty means the platform's user data directory, which the app
  // resolves when it starts (it differs between desktop and phone).
  std::filesystem::path dataDir;
  // --input FILE, already parsed; inputFile is empty without it.
  std::filesystem::path inputFile;
  engine::InputScript inputScript;
  // --dump-state and --events: a file path, "-" for standard output, empty when absent.
  std::string dumpStatePath;
  std::string eventsPath;
  // --dump-ui: the UI tree at exit; a file path, "-" for standard output, empty when absent.
  std::string dumpUiPath;
  // --screenshot FILE.png; empty when absent.
  std::filesystem::path screenshotPath;
  // --splash: a headless run starts on the splash scene (frame 0 is its first frame);
  // --skip-splash: a windowed run starts straight in the game scene.
  bool splash = false;
  bool skipSplash = false;
  // --no-ads: every ad request does nothing.
  bool noAds = false;
  // --frame-stats: a windowed run says at exit what its frames cost.
  bool frameStats = false;
  // The data directory was given (made absolute) or the default could not be found from
  // the environment: the app then says where the data lives.
  bool dataDirNotDefault = false;
  // --quality auto|low|high: pins the picture quality, or lets it follow the frame rate.
  engine::QualitySetting quality = engine::QualitySetting::Auto;
};

// What the command line asks for: run with the options, print the help text (or the
// version) and exit with 0, or print the error (which names the bad option and its value)
// and exit with 2.
struct ParseOutcome {
  enum class Kind { Run, Help, Version, Error };
  Kind kind = Kind::Error;
  Options options;      // meaningful for Run
  std::string message;  // the help or version text, or the error

  [[nodiscard]] int exitCode() const { return kind == Kind::Error ? 2 : 0; }
};

// argv[0] is the program name. Never throws: every failure becomes Kind::Error.
[[nodiscard]] ParseOutcome parseCommandLine(int argc, const char* const* argv);

}  // namespace app
