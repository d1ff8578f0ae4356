#pragma once
// The main camera and the empty rigs the game hangs it under, and the object standing for
// the settings screen's 3D preview.

namespace engine {
class Camera;
class Engine;
class GameObject;
}  // namespace engine

namespace content {

struct CameraRigs {
  // "cameraMainMenuParent": the view over the board's near right corner the menus drift
  // about.
  engine::GameObject* mainMenuParent = nullptr;
  // "cameraInGameParent": on player 1's baseline, pitched down over the board.
  engine::GameObject* inGameParent = nullptr;
  // "cameraTopParent": high over the centre, looking straight down.
  engine::GameObject* topParent = nullptr;
  // "cameraAiParent": on player 2's baseline, facing player 1.
  engine::GameObject* aiParent = nullptr;
  // "cameraFreeViewParent": at the centre of the board.
  engine::GameObject* freeViewParent = nullptr;
  // "Main Camera", tagged "MainCamera", at the root, placed where the in-game rig puts it
  // at the start of a match; it is the engine's main camera.
  engine::GameObject* cameraObject = nullptr;
  engine::Camera* camera = nullptr;
  // "cameraRenderTextureUI": empty and active; the game deactivates it at start.
  engine::GameObject* renderTextureUI = nullptr;
};

CameraRigs buildCameraRigs(engine::Engine& engine);

}  // namespace content
