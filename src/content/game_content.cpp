#include "content/game_content.h"

#include "content/board/board_builder.h"
#include "content/board/board_layout.h"
#include "engine/app/engine.h"
#include "engine/core/json_writer.h"
#include "engine/render/camera.h"

#include <string>

namespace content {

GameContent::GameContent() = default;
GameContent::~GameContent() = default;

void GameContent::build(engine::Engine& engine) {
  buildBoard(engine, resources_);

  // Seen from behind player 1's baseline, the board filling the view.
  engine::GameObject& cameraObject = engine.scene().createObject("Main Camera");
  cameraObject.setPosition({0.0f, 27.0f, -26.0f});
  cameraObject.lookAt({0.0f, layout::kPieceY, 0.8f});
  auto& camera = cameraObject.addComponent<engine::Camera>();
  camera.setViewportSize(engine.screenWidth(), engine.screenHeight());
  engine.setMainCamera(&camera);
}

void GameContent::writeState(engine::Engine& engine, engine::JsonWriter& out) const {
  const engine::Scene& scene = engine.scene();
  out.beginObject();
  out.field("gameTime", engine.clock().time());
  if (const engine::GameObject* striker = scene.find("gola")) {
    out.key("striker").beginObject().field("position", striker->position()).endObject();
  }
  out.key("pieces").beginArray();
  for (int k = 0; k < 19; ++k) {
    const engine::GameObject* piece = scene.find("ballsParent/" + std::to_string(k + 1));
    if (piece == nullptr) continue;
    out.beginObject()
        .field("active", piece->activeSelf())
        .field("position", piece->position())
        .endObject();
  }
  out.endArray();
  out.endObject();
}

}  // namespace content
