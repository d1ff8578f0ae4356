#pragma once
// Plays an InputScript back frame by frame: the touch and key lines of a frame go into
// Input like real events, the click, text, slider and call lines are handed to the app,
// which dispatches them to the UI event system and to the operation table.

#include <span>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_script.h"

namespace engine {

class InputScriptPlayer {
 public:
  // Scripted finger N is the input's finger kFingerId + N: finger 0 has the id the mouse
  // uses, so the game cannot tell a scripted drag from a real one.
  static constexpr int kFingerId = 0;

  // Copies what it needs from script, which need not outlive the player.
  explicit InputScriptPlayer(const InputScript& script);

  // Applies the touch and key events of `frame` to input, in file order, flipping the
  // script's top-left coordinates in a window windowHeight pixels tall. Call after
  // input.beginFrame(). Returns the frame's click, text, slider and call events in file
  // order; the span stays valid for the life of the player. Frames may be played in any
  // order and more than once: the player keeps no position, and does not allocate.
  std::span<const ScriptEvent> playFrame(int frame, Input& input, float windowHeight) const;

  // The events for the app alone, without touching any Input.
  [[nodiscard]] std::span<const ScriptEvent> appEvents(int frame) const;

  // The largest frame number of the script, or -1 for an empty script.
  [[nodiscard]] int lastFrame() const { return lastFrame_; }

 private:
  // Both lists are in frame order (the script's frames never decrease).
  std::vector<ScriptEvent> inputEvents_;
  std::vector<ScriptEvent> appEvents_;
  int lastFrame_ = -1;
};

}  // namespace engine
