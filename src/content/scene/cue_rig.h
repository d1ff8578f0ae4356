#pragma once
// The cue rig around the striker: the aim pivot, the pitched cue with its touch target,
// the group the power pulls back, the holder of the six stick models, and the rest pose
// at the board's edge the holder glides to after a shot.

#include <array>

#include "content/resources.h"

namespace engine {
class Collider;
class Engine;
class GameObject;
}  // namespace engine

namespace content {

struct CueRig {
  // "cueParent": the aim pivot, on the striker; its forward axis is the aim.
  engine::GameObject* cueParent = nullptr;
  // "cueParent/cueObj": carries the cue's pitch, and a trigger behind the striker on
  // layers::kCue that the drag control's touch ray finds.
  engine::GameObject* cueObj = nullptr;
  engine::Collider* cueCollider = nullptr;
  // "cueParent/cueObj/group": pulled back along its local z by the power being set.
  engine::GameObject* group = nullptr;
  // "cueParent/cueObj/group/setPos": the holder of the sticks.
  engine::GameObject* setPos = nullptr;
  // "cueParent/cueObj/group/setPos/stick<c>": the six stick models, all inactive, each
  // lying along the aim behind the striker with its tip towards it.
  std::array<engine::GameObject*, 6> sticks{};
  // "cueSetPosHoldingParent" and its child "rotator": the rest pose.
  engine::GameObject* holdingParent = nullptr;
  engine::GameObject* holdingRotator = nullptr;
};

// The pivot starts on the striker at `strikerPosition`, aiming along +z.
CueRig buildCueRig(engine::Engine& engine, Resources& resources,
                   const engine::Vector3& strikerPosition);

}  // namespace content
