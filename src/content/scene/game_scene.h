#pragma once
// The game scene's 3D content: every object, name, tag and layer the game looks up, the
// physics layers that meet, and the sprites and clips registered by path.

#include "content/board/board_builder.h"
#include "content/resources.h"
#include "content/scene/aiming_guide.h"
#include "content/scene/camera_rigs.h"
#include "content/scene/cue_rig.h"

namespace engine {
class AudioSource;
class Engine;
class GameObject;
}  // namespace engine

namespace content {

// Non-owning pointers into the engine's scene, valid for the scene's life.
struct GameScene {
  // Surface, frame, sides, pockets, bounding box, pieces, striker, light and rooms.
  BoardObjects board;
  CameraRigs cameras;
  CueRig cue;
  GuideObjects guide;
  // "railHitAudioObj" and its own audio source, the rail-hit player.
  engine::GameObject* railHitAudioObj = nullptr;
  engine::AudioSource* railHitPlayer = nullptr;
  // "clipLibrary": owns the clips registered by path.
  engine::GameObject* clipLibrary = nullptr;
};

// Builds the whole scene into engine's empty scene, sets the main camera and registers the
// resources. Meshes, textures and sprites go into resources, which must outlive the
// engine; the clips belong to the scene. The game's controller is not attached here: it
// belongs on board.striker.striker ("gola").
GameScene buildGameScene(engine::Engine& engine, Resources& resources);

}  // namespace content
