#pragma once
// What the test build of the web page may ask of the running game, so that a browser test
// can check the game from outside as the command line's --dump-state does.

#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct PageTestHooks {
  // The game's state: the same JSON object as --dump-state.
  std::function<std::string()> state;
  // Where the UI element at a scene path is drawn, as {"x", "y", "width", "height" (window
  // pixels, origin top-left), "active"}, or null when there is no such element.
  std::function<std::string(const std::string& path)> uiRect;
  // Where a world point appears, as [x, y] in window pixels (origin top-left), or null
  // when there is no camera.
  std::function<std::string(float x, float y, float z)> screenPoint;
  // Opens a web address as the game's own links do; false when it was refused.
  std::function<bool(const std::string& url)> openUrl;
};

// Hooks on a running game; the engine must outlive them.
[[nodiscard]] PageTestHooks pageTestHooks(engine::Engine& engine);

}  // namespace app
