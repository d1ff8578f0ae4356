/*
 * Connects buttons, sliders and toggles to named operations in the engine's command table. The
 * bind functions store the names in a component on the control's own object, reusing one that is
 * already there, and install a callback holding the engine by reference and that component by
 * pointer. When the control fires, the callback reads the component afresh and goes through
 * runOperation, which reports failures. The engine and the component must therefore outlive the
 * callback.
 */
#include "content/ui/ui_binding.h"

#include <charconv>
#include <cstdio>
#include <utility>

#include "engine/app/engine.h"
#include "engine/core/std_compat.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace content::ui {

bool runOperation(engine::Engine& engine, std::string_view name, std::string_view argument) {
  const std::optional<std::string> problem = engine.commands().call(name, argument);
  if (!problem) return true;
  // A string_view need not end in a null character, so the name is printed by explicit length,
  // which printf takes as an int.
  std::fprintf(stderr, "carrom: the screen could not run %.*s: %s\n", int(name.size()), name.data(),
               problem->c_str());
  return false;
}

std::string floatArgument(float value) {
  char buffer[32];
  const auto [end, ec] = engine::floatToChars(buffer, buffer + sizeof buffer, value);
  // The text is built from the range up to `end`, so the buffer needs no terminator; a failed
  // conversion falls back to "0".
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

BoundOperations& bindOperations(engine::Button& button, engine::Engine& engine,
                                std::vector<Operation> operations) {
  engine::GameObject& object = button.gameObject();
  BoundOperations* bound = object.getComponent<BoundOperations>();
  if (bound == nullptr) bound = &object.addComponent<BoundOperations>();
  // Binding again replaces the earlier list instead of appending to it.
  bound->operations = std::move(operations);
  // The list is read at click time, so whoever edits it later changes what the click does.
  button.onClick = [&engine, bound] {
    // The loop walks a copy, so an operation that edits this list cannot invalidate the iteration;
    // the edit counts from the next click.
    const std::vector<Operation> calls = bound->operations;
    for (const Operation& call : calls) runOperation(engine, call.name, call.argument);
  };
  return *bound;
}

BoundOperations& bindOperation(engine::Button& button, engine::Engine& engine, std::string name,
                               std::string argument) {
  return bindOperations(button, engine, {{std::move(name), std::move(argument)}});
}

BoundOperations& bindWithClick(engine::Button& button, engine::Engine& engine,
                               std::vector<Operation> operations) {
  // Inserting at the front turns {a, b} into {playButtonClickSound, a, b}.
  operations.insert(operations.begin(), Operation{"playButtonClickSound", {}});
  return bindOperations(button, engine, std::move(operations));
}

namespace {

BoundOperations& recordValueBinding(engine::GameObject& object, std::string name) {
  BoundOperations* bound = object.getComponent<BoundOperations>();
  if (bound == nullptr) bound = &object.addComponent<BoundOperations>();
  // The argument stays empty here because the callback works it out from the new value on each
  // change.
  bound->operations = {{std::move(name), {}}};
  return *bound;
}

}  // namespace

BoundOperations& bindValue(engine::Slider& slider, engine::Engine& engine, std::string name) {
  BoundOperations& bound = recordValueBinding(slider.gameObject(), std::move(name));
  BoundOperations* list = &bound;
  slider.onValueChanged = [&engine, list](float value) {
    // The list is public and may have been emptied since binding, and front() needs at least one
    // entry.
    if (list->operations.empty()) return;
    runOperation(engine, list->operations.front().name, floatArgument(value));
  };
  return bound;
}

BoundPointerOperations& bindPointer(engine::Slider& slider, engine::Engine& engine,
                                    std::string down, std::string up, std::string lost) {
  engine::GameObject& object = slider.gameObject();
  BoundPointerOperations* bound = object.getComponent<BoundPointerOperations>();
  // This component type is separate from the one bindValue uses, so one slider can carry both
  // bindings.
  if (bound == nullptr) bound = &object.addComponent<BoundPointerOperations>();
  bound->down = std::move(down);
  bound->up = std::move(up);
  bound->lost = std::move(lost);
  slider.onPointerDown = [&engine, bound] {
    if (!bound->down.empty()) runOperation(engine, bound->down);
  };
  slider.onPointerUp = [&engine, bound](bool released) {
    // With up "a" and lost "b", a release runs "a" and a lost press runs "b"; if lost is empty,
    // both run "a".
    const std::string& name = released || bound->lost.empty() ? bound->up : bound->lost;
    if (!name.empty()) runOperation(engine, name);
  };
  return *bound;
}

BoundOperations& bindValue(engine::Toggle& toggle, engine::Engine& engine, std::string name) {
  BoundOperations& bound = recordValueBinding(toggle.gameObject(), std::move(name));
  BoundOperations* list = &bound;
  toggle.onValueChanged = [&engine, list](bool on) {
    if (list->operations.empty()) return;
    runOperation(engine, list->operations.front().name, on ? "1" : "0");
  };
  return bound;
}

}  // namespace content::ui
