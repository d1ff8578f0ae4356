#pragma once
// The game's content: builds the scene the game expects into an engine, attaches the game
// to it and writes the state of the game for --dump-state. It owns the meshes, textures
// and sprites the scene points at, so it must outlive the engine it built into.

#include "content/resources.h"

#include <vector>

#include "engine/app/scene_load.h"

namespace engine {
class Engine;
class JsonWriter;
}  // namespace engine

namespace game {
class mainScript;
}  // namespace game

namespace content {

struct CanvasLayout;

class GameContent {
 public:
  GameContent();
  ~GameContent();
  GameContent(const GameContent&) = delete;
  GameContent& operator=(const GameContent&) = delete;

  // Builds every scene object and the UI canvas, and attaches the game.
  void build(engine::Engine& engine);
  // One JSON object describing the state of the game now.
  void writeState(engine::Engine& engine, engine::JsonWriter& out) const;

 private:
  Resources resources_;
};

// The steps that build the game scene into an engine, one part of the scene each, keeping
// meshes and textures in resources (which must outlive the scene). With houseAds, the
// canvas also carries the house banner and card, shown as the ad manager asks.
std::vector<engine::SceneStep> gameSceneSteps(Resources& resources, bool houseAds);

// Attaches the controller to the striker "gola" (first in the frame order) and the UI
// components to the canvas elements the layout names, then registers the controller's
// public operations and its methods scheduled by name. Call it once, after the scene and
// the canvas are built and before the first frame. With no layout (or a layout missing
// some elements) the game runs without those parts of the UI. The scene must hold "gola".
game::mainScript& attachGame(engine::Engine& engine, const CanvasLayout* layout);

// The state of the game as one JSON object: the controller's own fields by name, the
// banner and message-box texts, the game time, the aim, the striker and the 19 pieces.
void writeGameState(engine::Engine& engine, engine::JsonWriter& out);

// Inside that object: "scene", the active scene's name, and "shell" {"fill", "fadeAlpha",
// "loadingText", "adCanShow"}: the loading bar, the cover over the screen, the loading
// caption or percentage, and whether a full-screen ad may show now.
void writeShellState(engine::Engine& engine, engine::JsonWriter& out);

}  // namespace content
