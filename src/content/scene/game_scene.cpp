#include "content/scene/game_scene.h"

#include "content/scene/scene_resources.h"
#include "engine/app/engine.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"

namespace content {

GameScene buildGameScene(engine::Engine& engine, Resources& res) {
  GameScene out;
  out.board = buildBoard(engine, res);
  engine::GameObject& striker = *out.board.striker.striker;
  out.cameras = buildCameraRigs(engine);
  out.cue = buildCueRig(engine, res, striker.position());
  out.guide = buildAimingGuide(engine, res, striker.position());

  engine::GameObject& railHit = engine.scene().createObject("railHitAudioObj");
  railHit.setPosition(striker.position());
  out.railHitAudioObj = &railHit;
  out.railHitPlayer = &railHit.addComponent<engine::AudioSource>();
  out.clipLibrary = &registerSceneResources(engine, res);

  // Layers already keep these apart; the pairs are named as well because the game
  // treats them as pairs that never meet, whatever their layers.
  auto& strikerCollider = *striker.getComponent<engine::SphereCollider>();
  engine::PhysicsWorld& physics = engine.physics();
  physics.ignoreCollision(strikerCollider,
                          *out.board.boundingBox->getComponent<engine::Collider>());
  physics.ignoreCollision(strikerCollider, *out.cue.cueCollider);
  return out;
}

}  // namespace content
