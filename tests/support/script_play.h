#pragma once
// Input scripts played into a running engine the way the program plays --input: parsed,
// checked against the scene and the operation table, then frame by frame, touches into
// the input and the other lines as UI actions.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/engine.h"
#include "engine/input/input_script.h"
#include "engine/input/input_script_player.h"

namespace testing_support {

// The parse or check error of a script, or empty with `out` holding the script.
[[nodiscard]] inline std::string checkScript(engine::Engine& e, std::string_view text,
                                             engine::InputScript& out) {
  engine::ScriptParseResult parsed = engine::InputScript::parse(text);
  if (!parsed.ok()) return parsed.error->message;
  if (auto error = parsed.script.validate(
          [&e](std::string_view path) { return e.scene().find(path) != nullptr; },
          e.commands())) {
    return error->message;
  }
  out = std::move(parsed.script);
  return "";
}

// Plays a checked script whose frames count from now, one engine frame of dt each;
// `during` runs after each frame's scripted events, before the frame's stages. Returns
// the refusals of the frames, each as "frame N: ..." on a line; empty when all ran.
inline std::string playScriptFrames(
    engine::Engine& e, const engine::InputScript& script, float dt,
    const std::function<void(int frame, engine::Input&)>& during = {}) {
  const engine::InputScriptPlayer player(script);
  std::string refusals;
  std::vector<engine::UiAction> actions;
  for (int frame = 0; frame <= player.lastFrame(); ++frame) {
    e.beginFrame(dt);
    actions.clear();
    for (const engine::ScriptEvent& event :
         player.playFrame(frame, e.input(), float(e.screenHeight()))) {
      actions.push_back(engine::uiActionOf(event));
    }
    if (during) during(frame, e.input());
    const std::string refused = e.runFrame(actions);
    if (!refused.empty()) refusals += "frame " + std::to_string(frame) + ": " + refused + "\n";
  }
  return refusals;
}

}  // namespace testing_support
