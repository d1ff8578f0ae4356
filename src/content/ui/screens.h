#pragma once
// The builders of the nineteen screens, one or two per file, and what they share: the
// engine the controls call into, the pictures, the layout record for the game, and the
// pieces every menu screen is made of (its frame, header and back button).

#include <string>
#include <string_view>
#include <vector>

#include "content/resources.h"
#include "content/ui/canvas_layout.h"
#include "content/ui/ui_art.h"
#include "content/ui/ui_binding.h"
#include "content/ui/ui_style.h"

namespace engine {
class Button;
class Engine;
class Text;
}  // namespace engine

namespace content::ui {

struct BuildContext {
  engine::Engine& engine;
  Resources& resources;
  const CanvasArt& art;
  CanvasLayout& layout;

  // Records how an element moves with the screen animations. An element that fades gets
  // a CanvasGroup here if it has none.
  void animate(GameObject& element, AnimatedElement how);
  void slideX(GameObject& element) { animate(element, {.animX = true}); }
  void slideY(GameObject& element) { animate(element, {.animY = true}); }
  void fade(GameObject& element) { animate(element, {.animAlpha = true}); }
  void pop(GameObject& element) {
    animate(element, {.animScaleX = true, .animScaleY = true, .animAlpha = true});
  }
};

// A screen's panel "Canvas/<name>": a rect covering the whole canvas.
GameObject& makeScreen(GameObject& canvas, std::string name);
// A full-screen dark veil inside a screen that also stops touches reaching the game.
engine::Image& makeBackdrop(GameObject& screen, std::string name = "Backdrop");

// The framed screen shape: a slate panel centred in the screen, a bold title in its header
// and, when asked, a back button in the header's left corner that runs the back key.
struct Frame {
  GameObject* panel = nullptr;
  engine::Text* title = nullptr;
  engine::Button* back = nullptr;
};
Frame makeFrame(BuildContext& context, GameObject& screen, std::string panelName,
                std::string_view title, Vector2 size = kFrameSize, bool withBack = true);
// The back button: the click sound, then the back key.
engine::Button& makeBackButton(BuildContext& context, GameObject& parent, const Anchors& anchors);

void buildMainMenu(BuildContext& context, GameObject& canvas);
void buildModeTypeSelect(BuildContext& context, GameObject& canvas);
void buildEnterName(BuildContext& context, GameObject& canvas);
void buildEnterNameSolo(BuildContext& context, GameObject& canvas);
void buildSelectChallenge(BuildContext& context, GameObject& canvas);
void buildSelectAvatar(BuildContext& context, GameObject& canvas);
void buildSelectStriker(BuildContext& context, GameObject& canvas);
void buildSelectCue(BuildContext& context, GameObject& canvas);
void buildAbout(BuildContext& context, GameObject& canvas);
void buildSettings(BuildContext& context, GameObject& canvas);
void buildSelectControl(BuildContext& context, GameObject& canvas);
void buildStats(BuildContext& context, GameObject& canvas);
void buildInGame(BuildContext& context, GameObject& canvas);
void buildPause(BuildContext& context, GameObject& canvas);
void buildGameOver(BuildContext& context, GameObject& canvas);
void buildGameOverSolo(BuildContext& context, GameObject& canvas);
void buildMessageBox(BuildContext& context, GameObject& canvas);
void buildHelp(BuildContext& context, GameObject& canvas);
void buildRules(BuildContext& context, GameObject& canvas);
// The game's title, shared by the menu screens and slid in and out on its own.
void buildGameName(BuildContext& context, GameObject& canvas);

// The striker preview of a name screen: a button opening the striker choice that holds
// the ten skins as "Strikers/0".."9", of which only skin 0 is shown until the game picks.
engine::Button& makeStrikerPreview(BuildContext& context, GameObject& parent,
                                   const Anchors& anchors);

}  // namespace content::ui
