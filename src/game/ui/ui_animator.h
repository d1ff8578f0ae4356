#pragma once
// Moves, scales and fades one UI element with the shared screen animation value of the
// controller, so every screen leaves and arrives with the same timing.

#include "engine/core/math.h"
#include "engine/scene/component.h"

#include <cstdint>

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace game {

class uiAnimator final : public engine::Behaviour {
 public:
  // Settings chosen per element by the content.
  bool animX = false;       // slides along x towards the anchor origin
  bool animY = false;       // slides along y
  bool animScaleX = false;  // shrinks on x
  bool animScaleY = false;  // shrinks on y
  bool animAlpha = false;   // fades through the element's CanvasGroup
  bool isGameName = false;  // the title: slides on x with the title position instead

  // Runtime state.
  engine::RectTransform* rectTransform = nullptr;
  // Designed anchored position, captured at the first activation and again whenever the
  // canvas re-places the element for a new window shape.
  float targetPosX = 0.0f;
  float targetPosY = 0.0f;
  engine::CanvasGroup* canvasGroup = nullptr;
  engine::Vector3 tempAnimScaleVal{1.0f};
  engine::Vector2 tempAnimPosVal{0.0f};
  bool firstActivationDone = false;
  std::uint32_t placementSeen = 0;

  // The first update of the element places it and captures its designed position; later
  // updates place it while the controller's bAnimateGui is true.
  void update() override;

 private:
  void firstActivation();
  void capturePlacement();
  void applyAlphaAndScale(float v);
};

}  // namespace game
