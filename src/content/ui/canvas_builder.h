#pragma once
// Builds the UI canvas: the root "Canvas" (laid out at 1280 x 720 and scaled to any
// window), the nineteen screens as panels "Canvas/<Name>", the shared title and the
// full-screen fade on top. Every control runs the game's public operations by name when
// it is used (see ui_binding.h), so the canvas may be built before the game registers
// them. Only the main menu, the title and the fade are left active.

#include "content/resources.h"
#include "content/ui/canvas_layout.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace content {

// Builds into the engine's scene and makes the canvas the engine's UI. Textures the
// screens draw are kept in `resources`, which must outlive the engine's scene.
CanvasLayout buildCanvas(engine::Engine& engine, Resources& resources);

// A fresh copy of a challenge level button built the way the template is, as a sibling of
// `levelButton` under the level strip: named after `index` (0 .. 29), placed at that
// level's place in the strip's grid, its first child the text "index + 1", its child
// "Lock" shown, and its click bound to the level start with `index`.
engine::GameObject& cloneLevelButton(const engine::GameObject& levelButton, int index);

}  // namespace content
