// The instant replay of the last shot. The shot is recorded as it plays (the models' poses
// at the strike, after every physics step and at rest); the replay freezes the match, lifts
// the pieces' models off their bodies, plays the poses back from a camera chasing the
// striker, and puts models, camera and clock back exactly as they were. Nothing of the
// board's physics, the rules or the random numbers is involved, so a replay shows exactly
// what happened and leaves the match as it found it.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/event_log.h"
#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/main_script.h"
#include "game/set_active.h"

namespace game {

namespace {

// The chase camera sits behind the striker along its launch and above the board, and
// looks a little ahead of it.
constexpr float kChaseBack = 13.0f;
constexpr float kChaseUp = 12.0f;
constexpr float kChaseAhead = 5.0f;
constexpr float kChaseReach = 22.0f;
// How fast the camera closes on its place, per real second.
constexpr float kChaseRate = 5.0f;
// The rest stays in view this long before the match comes back, in real seconds.
constexpr float kRestHold = 0.8f;

// An upright window sees less of the board's width: the camera stands this much further.
constexpr float kPortraitPullBack = 1.4f;

// The chase camera's place for the striker at `striker` launched along `along`, `pull`
// times its usual distance; it stays over the board's frame, so the view never drops
// behind the rim.
Vector3 chasePlace(const Vector3& striker, const Vector3& along, float pull) {
  Vector3 place = striker + (Vector3(0.0f, kChaseUp, 0.0f) - along * kChaseBack) * pull;
  place.x = engine::clamp(place.x, -kChaseReach, kChaseReach);
  place.z = engine::clamp(place.z, -kChaseReach, kChaseReach);
  return place;
}

// Turns off every renderer in object's subtree, keeping what each was.
void hideRenderers(ReplayView& view, engine::GameObject* object) {
  if (object == nullptr) return;
  if (auto* renderer = object->getComponent<engine::MeshRenderer>()) {
    if (view.hiddenCount < ReplayView::kMaxHidden) {
      view.hidden[view.hiddenCount++] = {renderer, renderer->enabled()};
      renderer->setEnabled(false);
    }
  }
  for (engine::GameObject* child : object->children()) hideRenderers(view, child);
}

}  // namespace

void mainScript::registerReplayOperations() {
  engine::CommandRegistry& commands = eng().commands();
  commands.add("replayLastShot", [this] { replayLastShot(); });
  commands.add("toggleReplaySpeed", [this] { toggleReplaySpeed(); });
  commands.add("endReplay", [this] { endReplay(); });
}

ShotRecording::Sample mainScript::replaySample() const {
  ShotRecording::Sample sample{};
  for (int k = 0; k < TOTAL_BALLS_COUNT; ++k) {
    const GameObject* model = ballsInnerMeshArray[std::size_t(k)];
    if (model == nullptr) continue;
    ReplayPose& pose = sample[std::size_t(k)];
    pose.position = model->position();
    pose.rotation = model->rotation();
    pose.shown = model->activeInHierarchy();
  }
  if (cueBallMeshTrans != nullptr) {
    ReplayPose& pose = sample[ShotRecording::kStriker];
    pose.position = cueBallMeshTrans->position();
    pose.rotation = cueBallMeshTrans->rotation();
    pose.shown = cueBallMeshTrans->activeInHierarchy();
  }
  return sample;
}

bool mainScript::canReplay() const {
  return shotRecording.complete() && !replayView.playing && curScreen == "InGame" && tossDone &&
         ballIsStanding && !bGamePaused && !bGameOver && !bRotatingRack && !screenChangePending();
}

void mainScript::replayLastShot() {
  if (canReplay()) replayView.requested = true;
}

void mainScript::startRequestedReplay() {
  const bool requested = replayView.requested;
  replayView.requested = false;
  // Not while a finger holds the striker or draws an aim: the frozen match would miss
  // its release.
  if (!requested || !canReplay() || eng().input().pointerHeld()) return;
  engine::Engine& e = eng();
  ReplayView& view = replayView;
  view.playing = true;
  view.time = 0.0f;
  view.holdLeft = kRestHold;
  // The match stands still under the replay: no step, no timer, no clock runs on.
  view.timeScale = e.clock().timeScale();
  e.clock().setTimeScale(0.0f);

  // The models leave their bodies for the replay's poses; the camera leaves its rig.
  const auto hold = [](ReplayView::Held& held, GameObject* object) {
    held = {};
    if (object == nullptr) return;
    held.object = object;
    held.parent = object->parent();
    held.localPosition = object->localPosition();
    held.localRotation = object->localRotation();
    held.localScale = object->localScale();
    held.active = object->activeSelf();
    object->setParent(nullptr, true);
  };
  for (int k = 0; k < TOTAL_BALLS_COUNT; ++k) {
    hold(view.held[std::size_t(k)], ballsInnerMeshArray[std::size_t(k)]);
  }
  hold(view.held[ShotRecording::kStriker], cueBallMeshTrans);
  hold(view.held[ShotRecording::kBodies], cameraObjTransform);
  view.hiddenCount = 0;
  for (GameObject* stick : cuesObjArray) hideRenderers(view, stick);
  for (GameObject* guide : {guideMainLineTransform, guideColRingTransform, guideDirStrikerTrans,
                            guideDirTargetTrans, guideFullLineTransform}) {
    hideRenderers(view, guide);
  }

  // Behind the striker along the way it was launched (the first step it moved in).
  const Vector3 start = shotRecording.sample(0)[ShotRecording::kStriker].position;
  view.chaseAlong = Vector3(0.0f, 0.0f, currentTurn == PLAYER_1 ? 1.0f : -1.0f);
  for (std::size_t i = 1; i < shotRecording.size(); ++i) {
    Vector3 moved = shotRecording.sample(i)[ShotRecording::kStriker].position - start;
    moved.y = 0.0f;
    if (engine::length(moved) > 0.05f) {
      view.chaseAlong = engine::normalise(moved);
      break;
    }
  }
  view.chasePull = e.screenHeight() > e.screenWidth() ? kPortraitPullBack : 1.0f;
  view.cameraPosition = chasePlace(start, view.chaseAlong, view.chasePull);
  view.cameraLook = start + view.chaseAlong * kChaseAhead;
  showReplayPoses(0.0f);
  placeReplayCamera();

  setActive(replayBtnObj, false);
  setActive(replayBarObj, true);
  showReplaySpeed();
  if (replayTitleText != nullptr) {
    replayTitleText->setText("REPLAY: SHOT " + std::to_string(shotRecording.shot()));
  }

  engine::EventLog& log = e.eventLog();
  if (!log.enabled()) return;
  log.begin("replay").field("shot", shotRecording.shot()).field("halfSpeed", view.halfSpeed);
  log.commit();
}

void mainScript::toggleReplaySpeed() {
  replayView.halfSpeed = !replayView.halfSpeed;
  showReplaySpeed();
}

void mainScript::showReplaySpeed() {
  if (replaySpeedText != nullptr) {
    replaySpeedText->setText(replayView.halfSpeed ? "FULL SPEED" : "HALF SPEED");
  }
}

void mainScript::showReplayPoses(float seconds) {
  for (int b = 0; b < ShotRecording::kBodies; ++b) {
    GameObject* model = replayView.held[std::size_t(b)].object;
    if (model == nullptr) continue;
    const ReplayPose pose = shotRecording.poseAt(b, seconds);
    model->setActive(pose.shown);
    model->setPosition(pose.position);
    model->setRotation(pose.rotation);
  }
}

void mainScript::replayStage() {
  ReplayView& view = replayView;
  if (!view.playing) return;
  const float real = std::max(eng().clock().unscaledDeltaTime(), 0.0f);
  const float end = shotRecording.duration();
  if (view.time < end) {
    view.time = std::min(view.time + real * (view.halfSpeed ? 0.5f : 1.0f), end);
  } else {
    view.holdLeft -= real;
  }
  showReplayPoses(view.time);

  const Vector3 striker = shotRecording.poseAt(ShotRecording::kStriker, view.time).position;
  const float follow = 1.0f - std::exp(-kChaseRate * real);
  view.cameraPosition = engine::lerp(view.cameraPosition, chasePlace(striker, view.chaseAlong, view.chasePull), follow);
  view.cameraLook = engine::lerp(view.cameraLook, striker + view.chaseAlong * kChaseAhead, follow);
  placeReplayCamera();
  if (view.time >= end && view.holdLeft <= 0.0f) endReplay();
}

void mainScript::placeReplayCamera() {
  GameObject* camera = replayView.held[ShotRecording::kBodies].object;
  if (camera == nullptr) return;
  camera->setPosition(replayView.cameraPosition);
  camera->lookAt(replayView.cameraLook);
}

void mainScript::endReplay() {
  ReplayView& view = replayView;
  if (!view.playing) return;
  view.playing = false;
  for (ReplayView::Held& held : view.held) {
    if (held.object == nullptr) continue;
    held.object->setParent(held.parent, false);
    held.object->setLocalPosition(held.localPosition);
    held.object->setLocalRotation(held.localRotation);
    held.object->setLocalScale(held.localScale);
    held.object->setActive(held.active);
    held = {};
  }
  // Back in the reverse order, so a renderer met twice ends as it first was.
  while (view.hiddenCount > 0) {
    const ReplayView::Hidden& hidden = view.hidden[--view.hiddenCount];
    hidden.renderer->setEnabled(hidden.enabled);
  }
  setActive(replayBarObj, false);
  // A pause taken meanwhile keeps its own stopped clock.
  if (!bGamePaused) eng().clock().setTimeScale(view.timeScale);
}

void mainScript::replayControlsStage() {
  const engine::Input& input = eng().input();
  if (input.keyPresses(engine::Key::R) + input.shiftedKeyPresses(engine::Key::R) > 0) {
    if (replayView.playing) {
      endReplay();
    } else {
      // Shift+R watches it at half speed, R at full speed.
      replayView.halfSpeed = input.shiftedKeyPresses(engine::Key::R) > 0;
      replayLastShot();
    }
  }
  setActive(replayBtnObj, canReplay());
}

}  // namespace game
