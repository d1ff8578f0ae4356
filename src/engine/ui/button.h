#pragma once
// A press followed by a release over the same button is a click.

#include "engine/ui/selectable.h"

#include <functional>

namespace engine {

class Button : public Selectable {
 public:
  Button() = default;
  explicit Button(std::function<void()> handler) : onClick(std::move(handler)) {}

  [[nodiscard]] SelectableKind kind() const override { return SelectableKind::Button; }

  // Called from EventSystem::process() (or a scripted click) after the pointer pass.
  std::function<void()> onClick;
};

}  // namespace engine
