#pragma once
// How the screens reach the game: every control runs public operations of the game by
// name, through the engine's operation table, when it is used. The names are looked up at
// click time, so the canvas can be built before the game has registered its operations;
// an operation that is still missing then does nothing and says so on stderr.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Button;
class Engine;
class Slider;
class Toggle;
}  // namespace engine

namespace content::ui {

// One call: an operation name and its argument as text (empty: no argument).
struct Operation {
  std::string name;
  std::string argument;
  friend bool operator==(const Operation&, const Operation&) = default;
};

// The calls a control makes, in order, kept on the control's object so that they can be
// read back (tests, a game that wants to know what a button does). A slider or toggle
// lists one operation whose argument is filled in from the new value on each change.
class BoundOperations : public engine::Component {
 public:
  std::vector<Operation> operations;
};

// Runs one operation now. A missing operation or an argument it cannot take prints one
// line naming it on stderr and changes nothing. Returns whether it ran.
bool runOperation(engine::Engine& engine, std::string_view name, std::string_view argument = {});

// The button runs the operations in order on every click.
BoundOperations& bindOperations(engine::Button& button, engine::Engine& engine,
                                std::vector<Operation> operations);
BoundOperations& bindOperation(engine::Button& button, engine::Engine& engine, std::string name,
                               std::string argument = {});
// The click sound first, then the operations: what nearly every button does.
BoundOperations& bindWithClick(engine::Button& button, engine::Engine& engine,
                               std::vector<Operation> operations);
// Each change of the slider's value calls the operation with the value as a float.
BoundOperations& bindValue(engine::Slider& slider, engine::Engine& engine, std::string name);
// Each change of the toggle calls the operation with 1 (on) or 0 (off).
BoundOperations& bindValue(engine::Toggle& toggle, engine::Engine& engine, std::string name);

// The operations a slider's press and the end of that press call, without arguments:
// `down` on the press, `up` when the pointer is lifted, `lost` when the press ends without
// a release (a lost touch); an empty `lost` runs `up` then too.
class BoundPointerOperations : public engine::Component {
 public:
  std::string down;
  std::string up;
  std::string lost;
};
BoundPointerOperations& bindPointer(engine::Slider& slider, engine::Engine& engine,
                                    std::string down, std::string up, std::string lost = {});

// The text a float argument is passed as: the shortest form that reads back the same.
[[nodiscard]] std::string floatArgument(float value);

}  // namespace content::ui
