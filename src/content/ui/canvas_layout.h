#pragma once
// What the canvas builder tells the game about the screens it made: which elements take
// part in the screen animations and how, and where the small UI behaviours go. The game
// attaches its own components to these elements before the scene starts.

#include <vector>

#include "engine/core/math.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace content {

// How an element moves with the shared screen animation value.
struct AnimatedElement {
  engine::GameObject* element = nullptr;
  bool animX = false;
  bool animY = false;
  bool animScaleX = false;
  bool animScaleY = false;
  // Fades with the animation; the element carries a CanvasGroup.
  bool animAlpha = false;
  // The title: slides on x with the title position instead of the screen value.
  bool isGameName = false;
};

// A tab marker or page that grows in on x (or fades in, forGroup) whenever it is shown.
struct TabAnimatedElement {
  engine::GameObject* element = nullptr;
  bool forGroup = false;
};

struct CanvasLayout {
  engine::Canvas* canvas = nullptr;
  std::vector<AnimatedElement> animated;
  std::vector<TabAnimatedElement> tabAnimated;
  // "Canvas/InGame/NotificationParent/Notification", with children "Text", "Avatar1",
  // "Avatar2".
  engine::GameObject* notification = nullptr;
  // "Canvas/MessageBox", with its text and the CANCEL, YES and OK buttons in groups.
  engine::GameObject* messageBox = nullptr;
  engine::GameObject* messageText = nullptr;
  // Index 0 = CANCEL, 1 = YES, 2 = OK: each button and the group shown and hidden with it.
  engine::GameObject* messageButtons[3] = {nullptr, nullptr, nullptr};
  engine::GameObject* messageButtonGroups[3] = {nullptr, nullptr, nullptr};
  // "Canvas/InGame/BottomBlinkingText", with a CanvasGroup.
  engine::GameObject* bottomBlinkingText = nullptr;
  // Settings toggles that show the stored sound flag whenever they are shown.
  std::vector<engine::GameObject*> soundToggles;
  // The full-screen fade image shown at start.
  engine::GameObject* fade = nullptr;
  // What the match HUD keeps of a landscape and of a portrait window, in canvas units: the
  // board is framed in the rest.
  engine::EdgeInsets hudLandscape;
  engine::EdgeInsets hudPortrait;
};

}  // namespace content
