/*
 * Splits a script's events into those that drive Input and those the app must handle, and finds
 * the ones of a given frame by binary search. The constructor copies events in script order, so
 * both lists stay sorted by frame, which the search needs. playFrame applies the first kind and
 * returns the second.
 */
#include "engine/input/input_script_player.h"

#include <algorithm>
#include <memory>

namespace engine {
namespace {

bool goesToInput(ScriptCommand command) {
  switch (command) {
    case ScriptCommand::TouchDown:
    case ScriptCommand::TouchMove:
    case ScriptCommand::TouchUp:
    case ScriptCommand::KeyBack:
    case ScriptCommand::KeyPress:
      return true;
    case ScriptCommand::Click:
    case ScriptCommand::Text:
    case ScriptCommand::Slider:
    case ScriptCommand::Call:
      return false;
  }
  return false;
}

std::span<const ScriptEvent> eventsOfFrame(const std::vector<ScriptEvent>& events, int frame) {
  const auto first = std::lower_bound(events.begin(), events.end(), frame,
                                      [](const ScriptEvent& e, int f) { return e.frame < f; });
  const auto last = std::upper_bound(first, events.end(), frame,
                                     [](int f, const ScriptEvent& e) { return f < e.frame; });
  // to_address gives a pointer without dereferencing first, which may be the end iterator. A frame
  // with no events gives an empty span.
  return {std::to_address(first), std::size_t(last - first)};
}

}  // namespace

InputScriptPlayer::InputScriptPlayer(const InputScript& script) {
  for (const ScriptEvent& e : script.events()) {
    (goesToInput(e.command) ? inputEvents_ : appEvents_).push_back(e);
    lastFrame_ = std::max(lastFrame_, e.frame);
  }
}

std::span<const ScriptEvent> InputScriptPlayer::appEvents(int frame) const {
  return eventsOfFrame(appEvents_, frame);
}

std::span<const ScriptEvent> InputScriptPlayer::playFrame(int frame, Input& input,
                                                          float windowHeight) const {
  for (const ScriptEvent& e : eventsOfFrame(inputEvents_, frame)) {
    switch (e.command) {
      case ScriptCommand::TouchDown:
        input.touchDown(kFingerId + e.finger, fromTopLeft(e.position, windowHeight));
        break;
      case ScriptCommand::TouchMove:
        input.touchMove(kFingerId + e.finger, fromTopLeft(e.position, windowHeight));
        break;
      case ScriptCommand::TouchUp:
        // Without a position, since a scripted touch-up carries none.
        input.touchUp(kFingerId + e.finger);
        break;
      case ScriptCommand::KeyBack:
        input.backKey();
        break;
      case ScriptCommand::KeyPress:
        input.keyPress(e.key, e.shift);
        break;
      // Not reached: the constructor puts only the commands handled above into inputEvents_.
      default:
        break;
    }
  }
  return appEvents(frame);
}

}  // namespace engine
