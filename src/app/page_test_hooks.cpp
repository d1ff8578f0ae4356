/*
 * Answers a browser test's questions by reading the engine at the moment of each call, not from a
 * stored copy. pageTestHooks() binds the engine into closures; the two about positions go through
 * the JSON helpers here, which return the text "null" when there is nothing to locate.
 */
#include "app/page_test_hooks.h"

#include "content/game_content.h"
#include "engine/app/engine.h"
#include "engine/core/json_writer.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace app {

namespace {

std::string uiRectJson(engine::Engine& eng, const std::string& path) {
  const engine::GameObject* object = eng.scene().find(path);
  const auto* rect = object ? object->getComponent<engine::RectTransform>() : nullptr;
  if (rect == nullptr) return "null";
  // The layout is brought up to date before the rect is read from it.
  if (engine::Canvas* canvas = eng.canvas()) canvas->updateLayout();
  const engine::ScreenRect r = rect->screenRect();
  engine::JsonWriter writer;
  writer.beginObject()
      .field("x", r.x)
      .field("y", r.y)
      .field("width", r.width)
      .field("height", r.height)
      .field("active", object->activeInHierarchy())
      // Buttons do nothing while a screen change holds the UI's input.
      .field("held", eng.eventSystem() != nullptr && eng.eventSystem()->held())
      .endObject();
  return writer.str();
}

std::string screenPointJson(engine::Engine& eng, engine::Vector3 world) {
  const engine::Camera* camera = eng.mainCamera();
  if (camera == nullptr) return "null";
  const engine::Vector3 p = camera->worldToScreenPoint(world);
  engine::JsonWriter writer;
  // Flips y from a bottom to a top origin: on a screen 720 high, p.y = 700 becomes 20.
  writer.beginArray().value(p.x).value(float(eng.screenHeight()) - p.y).endArray();
  return writer.str();
}

}  // namespace

PageTestHooks pageTestHooks(engine::Engine& eng) {
  // Initialised by position, so the order must match the fields of PageTestHooks: state, uiRect,
  // screenPoint, openUrl.
  return {[&eng] {
            engine::JsonWriter writer;
            content::writeGameState(eng, writer);
            return writer.str();
          },
          [&eng](const std::string& path) { return uiRectJson(eng, path); },
          [&eng](float x, float y, float z) { return screenPointJson(eng, {x, y, z}); },
          [&eng](const std::string& url) { return eng.application().openUrl(url); }};
}

}  // namespace app
