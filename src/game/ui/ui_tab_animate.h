#pragma once
// A tab marker or a rules page that comes in whenever it is shown: the marker grows on x
// from nothing, a page (forGroup) fades in. It runs on real time, so it also plays while a
// match is paused.

#include "engine/scene/component.h"
#include "game/ui/activation_watch.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace game {

class uiTabAnimate final : public engine::Behaviour {
 public:
  // Set by the content: fade the element's CanvasGroup instead of growing it on x.
  bool forGroup = false;

  engine::GameObject* thisTransform = nullptr;
  engine::CanvasGroup* canvasGroupComponent = nullptr;
  float comingAnimValue = 0.0f;
  float comingAnimVel = 0.0f;
  float comingAnimTarget = 1.0f;
  float comingAnimTime = 0.1f;

  // Remembers the transform and the canvas group; safe to call more than once.
  void wake();
  // Starts the animation again from nothing. Run by the component itself when it finds its
  // object shown again; the controller runs it for an off and on within one frame.
  void onBecameActive();
  void start() override { wake(); }
  void update() override;

 private:
  void apply();
  ActivationWatch watch_;
};

}  // namespace game
