#pragma once
// What a loading screen shows when the scene it loads cannot be built: the reason, with
// the scene's own quit button beside it, never a screen left black.

#include <memory>

namespace engine {
class GameObject;
class SceneLoad;
class Text;
}  // namespace engine

namespace game {

// load may be null (the scene list had no such scene).
void showLoadFailure(engine::GameObject* panel, engine::Text* text,
                     const std::shared_ptr<engine::SceneLoad>& load);

}  // namespace game
