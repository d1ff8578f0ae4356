#pragma once
// The notification banner of the match HUD: slides in with a text and the picture of the
// player to move, stays for the requested time (or until tapped) and, once it has slid
// out, tells the controller, which lets the match continue. It runs on game time, so it
// stands still while the game is paused.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class mainScript;

class notificationScript final : public engine::Behaviour {
 public:
  // The request (process-wide): the text (empty: no banner) and its time on screen.
  static inline std::string notifText;
  static inline float timeout = 0.0f;

  engine::RectTransform* rectTransform = nullptr;
  // Designed anchored y, captured once, and again when the canvas re-places the banner
  // for a new window shape.
  float targetPosY = 0.0f;
  std::uint32_t placementSeen = 0;
  engine::Text* notifTextComp = nullptr;
  std::array<engine::GameObject*, 2> avatarObjs{};  // "Avatar1" (player 1), "Avatar2"
  std::array<engine::Image*, 2> avatarImages{};
  float notifAnimValue = 1.0f;  // 0 = in place, 1 = away
  float notifAnimVel = 0.0f;
  float notifAnimTarget = 1.0f;  // 0 while shown, 1 while leaving
  mainScript* mainScriptScript = nullptr;

  // Once, before the banner is first shown or hidden (the content calls it when it
  // attaches the banner, while the designed position is still in place): finds the
  // children and the controller, captures the designed y and puts the banner away.
  void wake();
  // Shows the current request; nothing for an empty text. Restarts a banner already shown.
  void showNotification();
  // Starts the slide-out; scheduled by name as "hideNotif".
  void hideNotif();
  void update() override;

 private:
  void fillStep();
  // Takes the designed y again after the canvas re-placed the banner.
  void takeNewPlacement();
  bool awake = false;
};

}  // namespace game
