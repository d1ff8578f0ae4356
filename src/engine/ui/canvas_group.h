#pragma once
// Settings that apply to a UI element and everything under it.

#include "engine/scene/component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  // Multiplies the alpha of everything drawn in this subtree (nested groups multiply).
  // A subtree whose alpha is 0 is neither drawn nor hit by the pointer.
  float alpha = 1.0f;
  // false: buttons, sliders, toggles and fields in the subtree ignore the pointer and
  // scripted operations (they still block the pointer from what lies beneath).
  bool interactable = true;
  // false: the pointer passes through the subtree to whatever lies beneath it.
  bool blocksRaycasts = true;
};

}  // namespace engine
