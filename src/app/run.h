#pragma once
// The carrom program: parses the command line, builds the engine and the game scene, and
// runs the window or headless loop until the player quits or the frame count is reached.

namespace app {

// The process exit code: 0 for a normal end, 2 for a bad command line or input script,
// 1 when the platform failed (no display for a window, a screenshot that could not be
// written).
[[nodiscard]] int run(int argc, const char* const* argv);

}  // namespace app
