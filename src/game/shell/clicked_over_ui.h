#pragma once
// Whether a press belongs to the UI rather than to the board behind it.

namespace engine {
class Engine;
}  // namespace engine

namespace game {

class ClickedOverUi {
 public:
  // True when the event system has the pointer (the mouse, or the primary finger) over a
  // UI element; otherwise, when a touch exists and the first one began this frame,
  // whether that finger is over one; else false (also with no canvas).
  [[nodiscard]] static bool test(engine::Engine& engine);
};

}  // namespace game
