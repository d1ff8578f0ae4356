#pragma once
// An on/off switch flipped by a click, showing a checkmark image while on.

#include "engine/ui/selectable.h"

#include <functional>

namespace engine {

class Toggle : public Selectable {
 public:
  [[nodiscard]] SelectableKind kind() const override { return SelectableKind::Toggle; }

  [[nodiscard]] bool isOn() const { return isOn_; }
  // With notify, onValueChanged is called now, before returning, if the state changed.
  void setIsOn(bool on, bool notify = true);

  // A click's change is reported from EventSystem::process() after the pointer pass.
  std::function<void(bool)> onValueChanged;
  // Enabled exactly while the toggle is on. Not owned; an image of the same scene.
  Image* checkmark = nullptr;

 protected:
  void refreshVisuals(bool interactableNow) override;

 private:
  void showCheckmark();
  bool isOn_ = false;
};

}  // namespace engine
