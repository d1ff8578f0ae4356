#pragma once
// The aiming guide's objects and the placement ring: thin translucent white shapes drawn
// just above the surface, unlit. All start hidden, as with no guide shown: the line's and
// the ring's renderers disabled, the arrows' meshes and the full line inactive, the
// placement ring inactive.

#include "content/resources.h"

namespace engine {
class Engine;
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace content {

struct GuideObjects {
  // "guideMainLine" just above the surface, its child "mesh" a unit line along +z: the
  // object's local z scale is the line's length.
  engine::GameObject* mainLine = nullptr;
  engine::MeshRenderer* mainLineRenderer = nullptr;
  // "guideColRing" at piece height; its child "mesh" a ring of the striker's radius
  // lowered onto the surface.
  engine::GameObject* colRing = nullptr;
  engine::MeshRenderer* colRingRenderer = nullptr;
  // "guideDirStriker" and "guideDirTarget" at piece height, each with "scaler/mesh": a unit
  // arrow along +z lowered onto the surface, lengthened by the scaler's local z scale.
  engine::GameObject* dirStriker = nullptr;
  engine::GameObject* dirStrikerScaler = nullptr;
  engine::GameObject* dirStrikerMesh = nullptr;
  engine::GameObject* dirTarget = nullptr;
  engine::GameObject* dirTargetScaler = nullptr;
  engine::GameObject* dirTargetMesh = nullptr;
  // "guideFullLine": a unit line along +z of its own, scaled by its local z.
  engine::GameObject* fullLine = nullptr;
  // "ballInHandIndicator": a ring in the board's plane whose local x and z scales of
  // 4.5 .. 6.3 make it a little wider than the striker.
  engine::GameObject* ballInHandIndicator = nullptr;
};

// Everything starts at the striker's place, `strikerPosition`, aiming along +z.
GuideObjects buildAimingGuide(engine::Engine& engine, Resources& resources,
                              const engine::Vector3& strikerPosition);

}  // namespace content
