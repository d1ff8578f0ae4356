#pragma once
// The game's content: builds the scene the game expects into an engine and writes the
// state of the game for --dump-state. It owns the meshes, textures and sprites the scene
// points at, so it must outlive the engine it built into.

#include "content/resources.h"

namespace engine {
class Engine;
class JsonWriter;
}  // namespace engine

namespace content {

class GameContent {
 public:
  GameContent();
  ~GameContent();
  GameContent(const GameContent&) = delete;
  GameContent& operator=(const GameContent&) = delete;

  // Builds every scene object and the UI canvas, and registers the public operations.
  void build(engine::Engine& engine);
  // One JSON object describing the state of the game now.
  void writeState(engine::Engine& engine, engine::JsonWriter& out) const;

 private:
  Resources resources_;
};

}  // namespace content
