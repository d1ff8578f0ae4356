// The start-up routine of the controller and its look-up of the game's scene objects.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/main_script.h"
#include "game/set_active.h"
#include "game/match/scene_contract.h"

namespace game {

namespace {

template <typename T>
T* componentOf(GameObject* object) {
  return object != nullptr ? object->getComponent<T>() : nullptr;
}

}  // namespace

void mainScript::start() {
  registerOperations();
  engine::Engine& e = eng();
  engine::Scene& scene = e.scene();

  // The full-screen fade clears over half a second, then gets out of the way.
  if (Fade != nullptr) {
    GameObject* fade = Fade;
    engine::Image* image = fade->getComponent<engine::Image>();
    engine::TweenSettings settings;
    settings.from = image != nullptr ? image->color.a : 1.0f;
    settings.to = 0.0f;
    settings.duration = 0.5f;
    std::function<void(float)> apply;
    if (image != nullptr) apply = [image](float alpha) { image->color.a = alpha; };
    e.tweens().start(settings, std::move(apply), [fade] { fade->setActive(false); });
  }

  // The game clock runs; touch distances are measured against a 480-pixel-wide screen.
  e.clock().setTimeScale(1.0f);
  screenMul = float(e.screenWidth()) / screenRefWidth;
  if (GameObject* canvasObject = scene.find("Canvas")) {
    if (auto* canvas = canvasObject->getComponent<engine::Canvas>()) {
      canvasSize = canvas->canvasSize();
    } else if (auto* rect = canvasObject->getComponent<engine::RectTransform>()) {
      canvasSize = rect->rectSize();
    }
  }

  // Start-up avatars, names and cues; the saved data may replace them.
  engine::Random& random = e.random();
  chosenAvatar[0] = random.range(0, 3);
  chosenAvatar[1] = random.range(0, 3);
  if (chosenAvatar[0] == chosenAvatar[1]) {
    chosenAvatar[1] = chosenAvatar[0] + 1;
    if (chosenAvatar[1] > 2) chosenAvatar[1] = 0;
  }
  playerNames = {avatarNames[chosenAvatar[0]], avatarNames[chosenAvatar[1]]};
  playerNamesAtStart = playerNames;
  selectedCue[0] = random.range(0, 5);
  selectedCue[1] = random.range(0, 5);

  // The saved data, then the objects the game drives.
  loadSavedData();
  inputToRotValue = {0.0f, camParentRotTargetY};
  inputToRotTarget = {0.0f, camParentRotTargetY};
  findGameObjects();
  findUIObjectsAndComponents();

  // The power meter starts hidden. A 4:3 screen is noted, but its meters keep their full
  // size: the canvas scales by the shorter side, so the meter already keeps its size
  // against the board, and at half size its captions would be too small to read.
  showPowerMeter(false);
  const int ratio =
      int(std::floor(float(e.screenWidth()) / float(std::max(1, e.screenHeight())) * 100.0f));
  iPadDevice = ratio == 133;

  // The main-menu view; the camera flies into its rig from here.
  if (camParentObjMainMenuTransform != nullptr && cameraObjTransform != nullptr) {
    camParentObjMainMenuTransform->setPosition({35.0f, 26.0f, -23.0f});
    camParentObjMainMenuTransform->setEulerAngles({32.0f, 317.0f, 0.0f});
    cameraObjTransform->setPosition({-30.0f, 16.5f, 23.0f});
    cameraObjTransform->setRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  }
  // The scene's projection frames the board for this window.
  frameBoard();
  if (mainCamera != nullptr) perspective = mainCamera->projectionMatrix();

  // Nothing of a match is shown on the menus.
  cameraSwitchMode(MAIN_MENU);
  toggleSelectedCue(false);
  showGuideWithType(NO);
  setActive(ballInHandIndicatorObj, false);
  activateBalls(false);
  switchControls();
  setupSettings();

  // Pictures: the pocketed-coin slots and the avatars of the setup screens.
  engine::ResourceLibrary& resources = e.resources();
  for (size_t i = 0; i < guiBallsTex.size(); ++i) {
    guiBallsTex[i] = resources.sprite(scene_contract::kGuiBallSprites[i]);
  }
  for (size_t i = 0; i < SelectAvatars.size(); ++i) {
    if (SelectAvatars[i] != nullptr) SelectAvatars[i]->sprite = avatarTexArray[i];
  }
  for (int p = 0; p < 2; ++p) {
    if (enterNameAvatars[p] != nullptr) {
      enterNameAvatars[p]->sprite = avatarTexArray[chosenAvatar[p]];
    }
  }
  if (enterSoloNameAvatarImg != nullptr) {
    enterSoloNameAvatarImg->sprite = avatarTexArray[chosenAvatar[0]];
  }

  // The room, the hit sounds, the music volume, then the first screen.
  activateSelectedRoom();
  ballsHitSound = {resources.clip(scene_contract::kCoinHitClips[0]),
                   resources.clip(scene_contract::kCoinHitClips[1])};
  railHitSound = resources.clip(scene_contract::kRailHitClip);
  setMenuMusicVol();
  setupMenuSystem();
}

void mainScript::findGameObjects() {
  engine::Engine& e = eng();
  engine::Scene& scene = e.scene();
  const auto find = [&scene](std::string_view path) { return scene.find(path); };

  // The values the scene supplies rather than the code (sprites, clips, the striker model
  // and the camera), where the content did not set them itself.
  engine::ResourceLibrary& resources = e.resources();
  for (size_t i = 0; i < avatarTexArray.size(); ++i) {
    if (avatarTexArray[i] == nullptr) {
      avatarTexArray[i] = resources.sprite(scene_contract::kAvatarSprites[i]);
    }
  }
  for (size_t i = 0; i < guideSelectionTex.size(); ++i) {
    if (guideSelectionTex[i] == nullptr) {
      guideSelectionTex[i] = resources.sprite(scene_contract::kGuideSprites[i]);
    }
  }
  for (size_t i = 0; i < controlsTexArray.size(); ++i) {
    if (controlsTexArray[i] == nullptr) {
      controlsTexArray[i] = resources.sprite(scene_contract::kControlSprites[i]);
    }
  }
  if (buttonClickSound == nullptr)
    buttonClickSound = resources.clip(scene_contract::kButtonClickClip);
  for (size_t i = 0; i < 2; ++i) {
    if (cueballHitSounds[i] == nullptr) {
      cueballHitSounds[i] = resources.clip(scene_contract::kStrikerHitClips[i]);
    }
    if (ballPocketSounds[i] == nullptr) {
      ballPocketSounds[i] = resources.clip(scene_contract::kPocketClips[i]);
    }
  }
  if (gameWinSound == nullptr) gameWinSound = resources.clip(scene_contract::kGameWinClip);
  if (trayLandSound == nullptr) trayLandSound = resources.clip(scene_contract::kTrayLandClip);
  if (mainCamera == nullptr) mainCamera = e.mainCamera();
  if (cameraObjTransform == nullptr && mainCamera != nullptr) {
    cameraObjTransform = &mainCamera->gameObject();
  }

  // The striker itself.
  cueBallObj = &gameObject();
  cueBallRigidbody = cueBallObj->getComponent<engine::Rigidbody>();
  cueBallCollider = cueBallObj->getComponent<engine::Collider>();
  if (cueBallMeshObj == nullptr) cueBallMeshObj = cueBallObj->child("ballMesh");
  cueBallMeshTrans = cueBallMeshObj;
  if (strikerParentTrans == nullptr) strikerParentTrans = cueBallObj->find("ballMesh/strikers");
  audioComponent = cueBallObj->getComponent<engine::AudioSource>();

  camParentObjMainMenuTransform = find("cameraMainMenuParent");
  camParentObjInGame = find("cameraInGameParent");
  camParentObjInGameTransform = camParentObjInGame;
  cameraTopParentTransform = find("cameraTopParent");
  cameraAiParentTransform = find("cameraAiParent");
  cameraFreeViewParentObjTransform = find("cameraFreeViewParent");
  cameraRenderTextureUIObj = find("cameraRenderTextureUI");

  cueParentObjTransform = find("cueParent");
  cueObjectTransform = find("cueParent/cueObj");
  cueGroupTransform = find("cueParent/cueObj/group");
  cueSetPosTransform = find("cueParent/cueObj/group/setPos");
  cueSetPosHoldingParentTrans = find("cueSetPosHoldingParent");
  cueSetPosHoldingRotatorTrans = find("cueSetPosHoldingParent/rotator");

  ballInHandIndicatorObj = find("ballInHandIndicator");
  ballInHandIndicatorTrans = ballInHandIndicatorObj;
  roomObj0 = find("room0");
  roomObj1 = find("room1");
  ballsParentTrans = find("ballsParent");
  rackRotateTouchTriggerObj = find("rackRotateTouchTrigger");

  guideMainLineTransform = find("guideMainLine");
  guideMainLineRenderer = componentOf<engine::MeshRenderer>(find("guideMainLine/mesh"));
  guideColRingTransform = find("guideColRing");
  guideColRingRenderer = componentOf<engine::MeshRenderer>(find("guideColRing/mesh"));
  guideDirStrikerTrans = find("guideDirStriker");
  guideDirStrikerScalerTrans = find("guideDirStriker/scaler");
  guideDirStrikerMesh = find("guideDirStriker/scaler/mesh");
  guideDirTargetTrans = find("guideDirTarget");
  guideDirTargetScalerTrans = find("guideDirTarget/scaler");
  guideDirTargetMesh = find("guideDirTarget/scaler/mesh");
  guideDirTargetRenderer = componentOf<engine::MeshRenderer>(guideDirTargetMesh);
  guideFullLineTransform = find("guideFullLine");

  railHitAudioTransform = find("railHitAudioObj");
  railHitAudioComponent = componentOf<engine::AudioSource>(railHitAudioTransform);
  golaErrorObj = find("gola/golaErrorObj");
  golaErrorTrans = golaErrorObj;
  setActive(golaErrorObj, false);

  // The striker never touches the box around the board nor the cue model.
  boundingBoxObj = find("boundingBox");
  if (cueBallCollider != nullptr) {
    for (GameObject* other : {boundingBoxObj, cueObjectTransform}) {
      if (auto* collider = componentOf<engine::Collider>(other)) {
        e.physics().ignoreCollision(*collider, *cueBallCollider);
      }
    }
  }

  for (int k = 0; k < TOTAL_BALLS_COUNT; ++k) {
    const std::string path = "ballsParent/" + std::to_string(k + 1);
    ballsArray[k] = find(path);
    ballsRigidbodyArray[k] = componentOf<engine::Rigidbody>(ballsArray[k]);
    ballsInnerMeshArray[k] = find(path + "/ballMesh");
    ballPositions[k] = ballsArray[k] != nullptr ? ballsArray[k]->position() : Vector3(0.0f);
  }
  for (int c = 0; c < totalCueCount; ++c) {
    cuesObjArray[c] = find("cueParent/cueObj/group/setPos/stick" + std::to_string(c));
    setActive(cuesObjArray[c], false);
  }
  for (int h = 0; h < TOTAL_HOLES_COUNT; ++h) {
    GameObject* hole = find("holePoses/holePos" + std::to_string(h));
    if (hole != nullptr) holesTriggerPos[h] = hole->position();
  }
  for (int s = 0; s < int(strikerInGameMeshesArray.size()); ++s) {
    strikerInGameMeshesArray[s] = cueBallObj->find("ballMesh/strikers/" + std::to_string(s));
    const bool selected = s == selectedStriker;
    setActive(strikerInGameMeshesArray[s], selected);
    setActive(strikerEnterNameMeshesArray[s], selected);
    setActive(strikerEnterNameSoloMeshesArray[s], selected);
  }

  // The striker model stays hidden until a match starts.
  setActive(cueBallMeshObj, false);
  setActive(cameraRenderTextureUIObj, false);
}

}  // namespace game
