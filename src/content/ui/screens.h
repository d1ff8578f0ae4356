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
#include "engine/ui/stack_layout.h"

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

// Window shapes. The canvas keeps its shorter side at 720 units, so a portrait canvas is
// always this wide and a landscape one this tall; the other side grows with the window.
inline constexpr float kShortSide = 720.0f;
// The gap kept between a panel and the window's edges.
inline constexpr float kScreenMargin = 24.0f;
// The widest a panel gets in a portrait window.
inline constexpr float kPortraitPanelWidth = kShortSide - 2.0f * kScreenMargin;

// Gives an element its anchors for landscape and for portrait windows (the canvas applies
// the one that fits whenever the window changes). A stretched side stops at the maximum
// of its orientation (0: none).
engine::AspectAnchors& respond(GameObject& element, const Anchors& landscape,
                               const Anchors& portrait, Vector2 landscapeMax = {0.0f, 0.0f},
                               Vector2 portraitMax = {0.0f, 0.0f});
// Makes `container` stack its children (see engine::StackLayout).
engine::StackLayout& makeStack(GameObject& container, const engine::StackLayout::Shape& landscape,
                               const engine::StackLayout::Shape& portrait);
// The element's part in the stack it is in, added when it has none.
engine::LayoutElement& layoutOf(GameObject& element);
// A part that goes with the stacked item before it, `offset` from that item's top-left.
void attach(GameObject& part, Vector2 offset);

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
// The panel is `size` at most and stays inside the window in landscape; in portrait it is
// as wide as the window allows and `portraitHeight` tall (0: as tall as the window).
Frame makeFrame(BuildContext& context, GameObject& screen, std::string panelName,
                std::string_view title, Vector2 size = kFrameSize, bool withBack = true,
                float portraitHeight = 0.0f);
// The part of a frame's panel below its header, stacking what goes in it.
GameObject& makeFrameBody(GameObject& panel, std::string name,
                          const engine::StackLayout::Shape& landscape,
                          const engine::StackLayout::Shape& portrait);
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
// The match scoreboard under the HUD "hud" (hud_scoreboard.cpp).
void buildScoreboard(BuildContext& context, GameObject& hud);
// The first match's tip card, "Coach" on the match HUD, with "Step" and "Text".
void buildCoachCard(BuildContext& context, GameObject& hud);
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
