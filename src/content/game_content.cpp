/*
 * Builds the playable carrom scene in ordered steps, attaches the controller and its interface,
 * and reports the running game as JSON. Control passes from the scene builder to the canvas
 * builder, whose layout of object pointers feeds the attaching code; that code adds behaviours,
 * looks up further widgets by path and hands them to the controller. The last step waits for the
 * textures still being painted. State writing goes the other way: it reads the controller's
 * instance and static fields, the scene and the engine clock, and still produces a complete object
 * when no controller exists.
 */
#include "content/game_content.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "content/scene/game_scene.h"
#include "content/shell/house_ads.h"
#include "game/shell/ad_manager.h"
#include "game/shell/banner_by_screen.h"
#include "game/shell/loading1.h"
#include "game/shell/splash_manager.h"
#include "engine/ui/canvas.h"
#include "content/scene/scene_resources.h"
#include "content/ui/canvas_builder.h"
#include "content/board/board_layout.h"
#include "content/ui/canvas_layout.h"
#include "content/ui/ui_style.h"
#include "engine/app/engine.h"
#include "engine/core/json_writer.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/input_field.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_builders.h"
#include "game/main_script.h"
#include "game/match/coins_coming_anim.h"
#include "game/shell/music_player.h"
#include "game/shot/follow_mouse.h"
#include "game/shot/rotate_object.h"
#include "game/shot/ui_animator_power_meter.h"
#include "game/ui/blinking_text.h"
#include "game/ui/message_box_script.h"
#include "game/ui/notification_script.h"
#include "game/ui/toggle_on_enabled.h"
#include "game/ui/ui_animator.h"
#include "game/ui/ui_tab_animate.h"

namespace content {

GameContent::GameContent() = default;
GameContent::~GameContent() = default;

// Runs the same steps a staged load would use, one after another in a single call and without
// house ads. The string each step returns is dropped; all of them return an empty one.
void GameContent::build(engine::Engine& engine) {
  for (const engine::SceneStep& step : gameSceneSteps(resources_, false)) (void)step(engine);
}

// The steps must run in the returned order: attaching looks up objects the first step made, and
// the last step waits for painting the earlier ones may have started. Nothing is built until a
// step is called.
std::vector<engine::SceneStep> gameSceneSteps(Resources& resources, bool houseAds) {
  // The steps capture this pointer by value, so they may outlive this function's reference
  // parameter, but not the Resources object itself.
  Resources* r = &resources;
  return {
      [r](engine::Engine& engine) {
        buildGameScene(engine, *r);
        return std::string();
      },
      [r, houseAds](engine::Engine& engine) {
        // The layout lives only for this step. What has to last is copied out of it into
        // components and controller fields while the game is being attached.
        const CanvasLayout canvas = buildCanvas(engine, *r);
        attachGame(engine, &canvas);
        if (houseAds && canvas.canvas != nullptr) {
          engine::GameObject& root = canvas.canvas->gameObject();
          buildHouseAds(engine, root);
          root.addComponent<game::bannerByScreen>();
        }
        return std::string();
      },
      [r](engine::Engine&) {
        // Blocks until each texture painted aside has its pixels. It comes last so that painting
        // can overlap the building before it, and it must be done before a frame is drawn.
        r->finishPainting();
        return std::string();
      },
  };
}

namespace {

// The striker's and every piece's position and rotation, bit for bit, as one 64-bit
// FNV-1a hash: two runs that agree on it end on exactly the same board, whatever build
// or machine made them.
class BoardHash {
 public:
  // A present object feeds 29 bytes: one active flag and seven floats of four bytes. A null object
  // feeds a single 0 and stops. An inactive object still adds its position and rotation, so moving
  // a hidden piece changes the hash too.
  void add(const engine::GameObject* object) {
    addByte(object != nullptr && object->activeSelf() ? 1 : 0);
    if (object == nullptr) return;
    const engine::Vector3 p = object->position();
    const engine::Quaternion q = object->rotation();
    for (const float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
      std::uint32_t bits = 0;
      // Copying the bits avoids both rounding and an illegal pointer cast. It also means that
      // values which compare equal can hash differently, such as 0.0 and -0.0.
      std::memcpy(&bits, &f, sizeof bits);
      // Bytes go in lowest first by shifting, so the machine's own byte order has no effect. For
      // example, 1.0f has the bits 0x3f800000 and feeds 00, 00, 80, 3f.
      for (int i = 0; i < 4; ++i) addByte(std::uint8_t(bits >> (8 * i)));
    }
  }
  [[nodiscard]] std::string hex() const {
    // Sixteen hex digits and the closing null. The format pads with leading zeros, so the text has
    // the same length for every hash.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  // The xor must come before the multiplication, as FNV-1a defines it. The product wraps modulo
  // 2^64, which is well defined for unsigned integers, and each result depends on all bytes so
  // far, so the order of add() calls matters.
  void addByte(std::uint8_t byte) {
    hash_ ^= byte;
    hash_ *= 0x100000001b3ull;
  }
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

void GameContent::writeState(engine::Engine& engine, engine::JsonWriter& out) const {
  writeGameState(engine, out);
}

namespace {

// A button the canvas left without an action gets the one the message box needs.
void bindIfUnbound(engine::GameObject* buttonObject, engine::Engine& engine,
                   const char* operation) {
  // A missing button, an object without a Button and a button that already has an action are all
  // left as they are.
  if (buttonObject == nullptr) return;
  auto* button = buttonObject->getComponent<engine::Button>();
  if (button == nullptr || button->onClick) return;
  // The handler keeps the raw operation pointer and a reference to the engine. The name must
  // therefore outlive the button, as the string literals passed below do, and it is looked up only
  // at the click, so binding may come before registerOperations().
  button->onClick = [&engine, operation] { (void)engine.commands().call(operation, ""); };
}

void attachUi(engine::Engine& engine, const CanvasLayout& layout, game::mainScript& controller) {
  controller.Fade = layout.fade;

  for (const AnimatedElement& animated : layout.animated) {
    // The layout may list elements that were not built; they are skipped, here and in the loops
    // below.
    if (animated.element == nullptr) continue;
    auto& animator = animated.element->addComponent<game::uiAnimator>();
    animator.animX = animated.animX;
    animator.animY = animated.animY;
    animator.animScaleX = animated.animScaleX;
    animator.animScaleY = animated.animScaleY;
    animator.animAlpha = animated.animAlpha;
    animator.isGameName = animated.isGameName;
    // An element that fades gets a CanvasGroup, but one the canvas builder already gave it is
    // kept, so that no element ends up with two.
    if (animated.animAlpha && animated.element->getComponent<engine::CanvasGroup>() == nullptr) {
      animated.element->addComponent<engine::CanvasGroup>();
    }
  }

  if (layout.messageBox != nullptr) {
    auto& box = layout.messageBox->addComponent<game::messageBoxScript>();
    // Without a message text object the box keeps its default text pointer, while its buttons are
    // still connected.
    if (layout.messageText != nullptr) {
      box.messageTextComp = layout.messageText->getComponentInChildren<engine::Text>();
    }
    // Buttons and their groups share an index, and the kCancel, kOk and kYes constants used below
    // index the same three slots.
    for (int b = 0; b < 3; ++b) {
      box.Btns[b] = layout.messageButtons[b];
      box.BtnGroups[b] = layout.messageButtonGroups[b];
    }
    // OK and CANCEL answer like the back key; YES has its own operation.
    bindIfUnbound(box.Btns[game::messageBoxScript::kCancel], engine, "backButtonFunctions");
    bindIfUnbound(box.Btns[game::messageBoxScript::kOk], engine, "backButtonFunctions");
    bindIfUnbound(box.Btns[game::messageBoxScript::kYes], engine, "messageBoxOnYes");
  }

  for (const TabAnimatedElement& tab : layout.tabAnimated) {
    if (tab.element == nullptr) continue;
    auto& grow = tab.element->addComponent<game::uiTabAnimate>();
    grow.forGroup = tab.forGroup;
    // Woken only after forGroup is set, so that waking already sees the final value.
    grow.wake();
  }
  for (engine::GameObject* toggle : layout.soundToggles) {
    if (toggle != nullptr) toggle->addComponent<game::toggleOnEnabled>().wake();
  }

  if (layout.notification != nullptr) {
    // Woken now, while the banner still stands at its designed place.
    layout.notification->addComponent<game::notificationScript>().wake();
  }
  // Woken now, while the meter still stands at its designed place.
  if (engine::GameObject* meters = engine.scene().find("Canvas/InGame/PowerMeters")) {
    meters->addComponent<game::uiAnimatorPowerMeter>().wake();
  }
  if (layout.bottomBlinkingText != nullptr) {
    // The same rule as for fading elements: add a CanvasGroup only where there is none, and do so
    // before the blinking component arrives.
    if (layout.bottomBlinkingText->getComponent<engine::CanvasGroup>() == nullptr) {
      layout.bottomBlinkingText->addComponent<engine::CanvasGroup>();
    }
    layout.bottomBlinkingText->addComponent<game::blinkingText>();
  }
}

// The stars round a solo result spin, each its own way, and pulse; the help screen, which
// any tap closes, shows a soft ring where the finger (or the mouse) is.
void attachDecorations(const engine::Scene& scene) {
  if (engine::GameObject* stars =
          scene.find("Canvas/GameOverSolo/Bg/Group/ScoreText/ParticleStar")) {
    float spin = 6.0f;
    for (engine::GameObject* star : stars->children()) {
      star->addComponent<game::rotateObject>().rotationDir = {0.0f, 0.0f, spin};
      // Flipping the sign after each child makes neighbours turn in opposite directions: the
      // children get 6, -6, 6, -6 about z, in child order.
      spin = -spin;
    }
  }
  if (engine::GameObject* help = scene.find("Canvas/Help")) {
    engine::Image& ring = engine::ui::makePanel(
        *help, "PointerMarker",
        engine::ui::Anchors::pinned(engine::ui::point::centre, {56.0f, 56.0f}),
        ui::palette::amber.withAlpha(0.45f), 28.0f);
    // The marker sits under the pointer, so as a raycast target it would take the very tap that
    // should reach the help screen beneath it.
    ring.raycastTarget = false;
    ring.gameObject().addComponent<game::FollowMouse>();
  }
}

}  // namespace

namespace {

// Gives null both when the path finds nothing and when the object lacks a T, so a caller can store
// the result without telling the two cases apart.
template <typename T>
T* componentAt(const engine::Scene& scene, const std::string& path) {
  engine::GameObject* object = scene.find(path);
  return object != nullptr ? object->getComponent<T>() : nullptr;
}

// The references a scene hands its controller directly (rather than the controller looking
// them up by path itself): the setup and result screens' widgets.
void bindScreenReferences(const engine::Scene& scene, game::mainScript& c) {
  const std::string enterName = "Canvas/EnterName/BG/Group/";
  const std::string solo = "Canvas/EnterNameSolo/BG/";
  c.enterNameBottomGroupParent = scene.find(enterName + "ForSinglePlayer");
  // The array's own size sets how many buttons are looked up, and the names count from 0: slot 0
  // takes "AiBtn0". A button that is not found leaves null in its slot.
  for (int k = 0; k < int(c.AiBtns.size()); ++k) {
    c.AiBtns[std::size_t(k)] = scene.find(enterName + "ForSinglePlayer/AiBtn" + std::to_string(k));
  }
  c.aiLevelSelectedObjTrans = scene.find(enterName + "ForSinglePlayer/AiBtn1/Selected");
  for (int p = 0; p < 2; ++p) {
    // Slots count from 0 but the object names from 1, so slot 0 gets "Avatar1" and "NamePlayer1",
    // and slot 1 gets "Avatar2" and "NamePlayer2".
    const std::string tag = std::to_string(p + 1);
    c.enterNameAvatars[std::size_t(p)] =
        componentAt<engine::Image>(scene, enterName + "Avatar" + tag);
    c.enterNamePlayerTexts[std::size_t(p)] =
        componentAt<engine::InputField>(scene, enterName + "NamePlayer" + tag);
  }
  c.enterSoloNameTitle = componentAt<engine::Text>(scene, solo + "Title");
  c.enterSoloNameAvatarImg = componentAt<engine::Image>(scene, solo + "Group/Avatar");
  c.enterSoloNamePlayerText = componentAt<engine::InputField>(scene, solo + "Group/NamePlayer");
  c.indivisualControlBtnObj = scene.find(enterName + "ControlsBtn");
  for (int k = 0; k < 10; ++k) {
    // Both setup screens use the same relative path for a striker, but the solo screen has one
    // more "Group/" level above it. For k = 3 the solo path ends in "Group/StrikerBtn/Strikers/3".
    const std::string skin = "StrikerBtn/Strikers/" + std::to_string(k);
    c.strikerEnterNameMeshesArray[std::size_t(k)] = scene.find(enterName + skin);
    c.strikerEnterNameSoloMeshesArray[std::size_t(k)] = scene.find(solo + "Group/" + skin);
  }
  c.powerMeterPowerFlickObj = scene.find("Canvas/InGame/PowerMeters/Parent/PowerFlick");
  c.powerFlickSliderObj =
      componentAt<engine::Slider>(scene, "Canvas/InGame/PowerMeters/Parent/PowerFlick/Slider");
  c.selectAvatarTitleText = componentAt<engine::Text>(scene, "Canvas/SelectAvatar/BG/Title");
  for (int k = 0; k < 3; ++k) {
    c.SelectAvatars[std::size_t(k)] = componentAt<engine::Image>(
        scene, "Canvas/SelectAvatar/BG/Avatars/" + std::to_string(k) + "/Portrait");
  }
  c.chalSelLevelBtnsParentTrans = scene.find("Canvas/SelectChallenge/BG/Viewport/Levels");
  // Only slot 0 is filled from the scene. This and the copy function below must be in place before
  // attachGame() calls challengeLevSelectInit(), which prepares the level buttons.
  c.chalSelLevelBtnsArray[0] = scene.find("Canvas/SelectChallenge/BG/Viewport/Levels/0");
  // Passing the cloning in as a function lets the controller make level buttons without depending
  // on the canvas builder. It captures nothing, so it has no lifetime to watch.
  c.copyLevelButton = [](const engine::GameObject& levelButton, int index) -> engine::GameObject& {
    return cloneLevelButton(levelButton, index);
  };
  for (int p = 0; p < 2; ++p) {
    c.gmOverNameTexts[std::size_t(p)] = componentAt<engine::Text>(
        scene, "Canvas/GameOver/Bg/Group/" + std::to_string(p) + "/Name");
  }
  c.gmOverWinnerParentTrans = scene.find("Canvas/GameOver/Bg/Group/0/Winner");
  c.gmOverRackText = componentAt<engine::Text>(scene, "Canvas/GameOver/Bg/RackText");
  c.gmOverSoloScoreText = componentAt<engine::Text>(scene, "Canvas/GameOverSolo/Bg/Group/ScoreText");
  c.gmOverSoloScoreBestText =
      componentAt<engine::Text>(scene, "Canvas/GameOverSolo/Bg/Group/BestScoreText");
}

}  // namespace

// The order inside matters: the controller is created first, then its widgets are bound, then the
// level buttons are prepared from those widgets, and operations are registered last. A second call
// would add a second controller and duplicate the interface components.
game::mainScript& attachGame(engine::Engine& engine, const CanvasLayout* layout) {
  // Each piece's visible model glides home after racking.
  for (int k = 1; k <= game::mainScript::TOTAL_BALLS_COUNT; ++k) {
    // Piece objects are named from 1, so the loop runs from 1 up to and including
    // TOTAL_BALLS_COUNT. A piece without a "ballMesh" child is passed over.
    if (engine::GameObject* mesh =
            engine.scene().find("ballsParent/" + std::to_string(k) + "/ballMesh")) {
      mesh->addComponent<game::coinsComingAnim>();
    }
  }
  engine::GameObject& striker = engine.scene().get("gola");
  auto& controller = striker.addComponent<game::mainScript>();
  engine.scene().moveBehaviourToFront(controller);

  // The layer masks the scene's layers make.
  controller.ballsLayerMask = layers::ballsLayerMask;
  controller.ballLineLayerMask = layers::ballLineLayerMask;
  controller.tableSideLayerMask = layers::tableSideLayerMask;
  controller.golaTouchTriggerLayerMask = layers::golaTouchTriggerLayerMask;
  controller.rackRotateTouchTriggerLayer = layers::rackRotateTouchTriggerLayer;
  controller.boundingBoxLayerMask = layers::boundingBoxLayerMask;
  controller.cueLayerMask = layers::cueLayerMask;

  // The menu music plays on its own object.
  if (const engine::AudioClip* music = engine.resources().clip(kMenuMusicClipPath)) {
    auto& player = engine.scene().createObject("musicPlayer").addComponent<game::musicPlayer>();
    player.Music = music;
    // Set only when the clip exists. Without it no music object is created and the controller's
    // pointer keeps its default, so code using it has to allow for that.
    controller.musicAudioSource = &player;
  }

  if (layout != nullptr) {
    // Runs before the level buttons are prepared, as do the bindings on the next line, because
    // that call works on references which must already be stored in the controller.
    attachUi(engine, *layout, controller);
    bindScreenReferences(engine.scene(), controller);
    // Every level button exists before the first frame, so an input script's paths to
    // them check like any other path.
    controller.challengeLevSelectInit();
    attachDecorations(engine.scene());
    controller.boardViewLandscape = layout->hudLandscape;
    controller.boardViewPortrait = layout->hudPortrait;
  }
  // Before "::" C++ looks only for namespaces and types, so this names the layout namespace
  // although a pointer parameter has the same name. These three board measures are set even when
  // there is no canvas layout.
  controller.boardViewHalfSize = layout::kFrameOuter;
  controller.boardViewLowY = layout::kBodyBottomY;
  // The upper bound is the playing surface plus the height the rails rise above it, so the view
  // box takes in the rails as well as the surface.
  controller.boardViewHighY = layout::kSurfaceY + layout::kRailRise;
  controller.registerOperations();
  return controller;
}

namespace {

// What a text on the canvas shows the player: its words while it is shown, else nothing.
std::string_view shownText(const engine::GameObject* object, const engine::Text* text) {
  // An object that is itself active but sits under a hidden parent counts as not shown. The
  // returned view owns no characters, so callers write it out at once.
  if (object == nullptr || text == nullptr || !object->activeInHierarchy()) return {};
  return text->text();
}

}  // namespace

// The key order is fixed by the order of calls here. Without a controller the block of its fields
// is left out, while seed, time, aim, pieces, hash and shell are still written.
void writeGameState(engine::Engine& engine, engine::JsonWriter& out) {
  using game::mainScript;
  const engine::Scene& scene = engine.scene();
  const mainScript* g = mainScript::instance;
  out.beginObject();
  if (g != nullptr) {
    // Despite its name it writes a range of any length as an array, one value per element. Enum
    // arrays are written by hand further down because each entry must first be cast to int.
    const auto pair = [&out](std::string_view name, const auto& values) {
      out.key(name).beginArray();
      for (const auto& v : values) out.value(v);
      out.endArray();
    };
    out.field("curScreen", mainScript::curScreen)
        .field("gameMode", int(g->gameMode))
        .field("modeType", int(g->modeType))
        .field("currentTurn", int(mainScript::currentTurn))
        .field("tossDone", g->tossDone)
        .field("bGameOver", g->bGameOver)
        .field("bGamePaused", g->bGamePaused)
        .field("ballIsStanding", mainScript::ballIsStanding)
        .field("strikeCount", g->strikeCount);
    pair("ballsPottedArray", g->ballsPottedArray);
    out.field("ballsPottedCount", g->ballsPottedCount)
        .field("curQueenState", int(g->curQueenState))
        .field("scoreValue", g->scoreValue)
        .field("ttCurrentTime", g->ttCurrentTime)
        .field("ttScoreMultiplier", g->ttScoreMultiplier)
        .field("curChallengeLevel", g->curChallengeLevel)
        .field("ruleSet", int(g->ruleSet))
        .field("boardNumber", g->boardNumber);
    pair("boardPoints", g->boardPoints);
    pair("matchPoints", g->matchPoints);
    pair("duesOwed", g->duesOwed);
    out.key("ballsAssignment")
        .beginArray()
        .value(int(g->ballsAssignment[0]))
        .value(int(g->ballsAssignment[1]))
        .endArray();
    // Who pocketed each piece of the rack still down (-1: nobody), by piece index.
    out.key("pocketedBy").beginArray();
    for (std::size_t k = 0; k < g->pocketedBy.size(); ++k) {
      // The pocketed bit decides whether the stored player counts. An entry whose bit is clear is
      // written as -1 whatever the array holds, so a leftover value never shows.
      out.value(g->piecesPocketed.test(k) ? int(g->pocketedBy[k]) : -1);
    }
    out.endArray();
    out.field("challengeTargetCount", g->challengeTargetCount)
        .field("practiceCurRackNum", g->practiceCurRackNum);
    pair("playerNames", g->playerNames);
    pair("chosenAvatar", mainScript::chosenAvatar);
    out.field("guideType", int(g->guideType));
    out.key("controlMode").beginArray().value(int(g->controlMode[0])).value(int(g->controlMode[1]));
    out.endArray();
    out.key("handMode").beginArray().value(int(g->handMode[0])).value(int(g->handMode[1]));
    out.endArray();
    // Two entries in this chain have fallbacks: the clock's text becomes empty when its widget is
    // missing or hidden, and replayShot is 0 until the shot recording is complete.
    out.field("sensitivityValue", g->sensitivityValue)
        .field("aiPlaying", g->aiPlaying)
        .field("aiDifficulty", g->aiDifficulty)
        .field("soundEnabled", mainScript::soundEnabled)
        .field("startupCounter", mainScript::startupCounter)
        .field("totalGamesWonSinglePlayer", mainScript::totalGamesWonSinglePlayer)
        .field("totalBallsPocketed", mainScript::totalBallsPocketed)
        .field("totalTimePlayed", mainScript::totalTimePlayed)
        .field("totalTimeFormated", mainScript::totalTimeFormated)
        .field("totalGamesPlayed", mainScript::totalGamesPlayed)
        .field("ttBestScore", mainScript::ttBestScore)
        .field("notifText", game::notificationScript::notifText)
        .field("msgText", game::messageBoxScript::msgText)
        .field("strikerPlaceble", g->strikerPlaceble)
        .field("coachTip", g->coachShownStep)
        .field("coachTipsDone", g->firstMatchCoach.doneMask())
        .field("bottomText", shownText(g->bottomBlinkingTextObj, g->bottomBlinkingTextText))
        .field("clockText",
               shownText(g->guiRightSideText != nullptr ? &g->guiRightSideText->gameObject()
                                                        : nullptr,
                         g->guiRightSideText))
        .field("camDistance", g->camDistance)
        .field("replaying", g->replayView.playing)
        .field("replayShot", g->shotRecording.complete() ? g->shotRecording.shot() : 0);
  }
  // The cast gives the writer one definite integer type, whatever type the engine uses for its
  // seed.
  out.field("seed", static_cast<unsigned long long>(engine.seed()));
  out.field("gameTime", engine.clock().time());
  float aimYaw = 0.0f;
  if (g != nullptr) {
    // The cue parent's yaw is preferred. Without that transform the controller's input rotation is
    // used, and without a controller the value stays 0.
    aimYaw = g->cueParentObjTransform != nullptr ? g->cueParentObjTransform->eulerAngles().y
                                                 : g->inputToRotValue.x;
  }
  out.field("aimYaw", aimYaw);
  if (const engine::GameObject* striker = scene.find("gola")) {
    out.key("striker").beginObject().field("position", striker->position()).endObject();
  }
  BoardHash hash;
  // The striker goes in first and the pieces follow in index order. Changing this order would
  // change every hash, so results could no longer be compared with earlier ones.
  hash.add(scene.find("gola"));
  out.key("pieces").beginArray();
  for (int k = 0; k < mainScript::TOTAL_BALLS_COUNT; ++k) {
    // With a controller the pieces come from its array, otherwise from the scene by name. Index k
    // matches the object named k + 1, so index 0 is "ballsParent/1".
    const engine::GameObject* piece =
        g != nullptr ? g->ballsArray[k] : scene.find("ballsParent/" + std::to_string(k + 1));
    // Hashed even when null, so that a missing piece still leaves its mark at its own place in the
    // sequence.
    hash.add(piece);
    // Each index gets an entry, so position in the array identifies the piece. A missing one is
    // written as inactive at the origin.
    out.beginObject()
        .field("active", piece != nullptr && piece->activeSelf())
        .field("position", piece != nullptr ? piece->position() : engine::Vector3(0.0f))
        .endObject();
  }
  out.endArray();
  out.field("boardHash", hash.hex());
  // Must be called while the outer object is still open, since it adds its keys straight into it.
  writeShellState(engine, out);
  out.endObject();
}

// The caller must have an object open. The starting values describe a finished load with nothing
// covering the screen, and they stand when no source below replaces them.
void writeShellState(engine::Engine& engine, engine::JsonWriter& out) {
  float fill = 1.0f;
  float fadeAlpha = 0.0f;
  std::string loadingText;
  // The first source that exists wins: splash, then loading screen, then game. The loading screen
  // supplies no cover value, so fadeAlpha stays 0 there, and the game supplies only the cover, so
  // fill stays 1.
  if (const game::SplashManager* splash = game::SplashManager::instance) {
    fill = splash->fill();
    fadeAlpha = splash->fadeAlpha();
    loadingText = splash->loadingText();
  } else if (const game::Loading1* loading = game::Loading1::instance) {
    fill = loading->fill();
    loadingText = loading->loadingText();
  } else if (const game::mainScript* g = game::mainScript::instance; g != nullptr && g->Fade) {
    // The cover's opacity is read from its Image colour. A Fade object without an Image leaves the
    // value at 0.
    if (const auto* image = g->Fade->getComponent<engine::Image>()) fadeAlpha = image->color.a;
  }
  // May be null, in which case adCanShow is false. The checks below stop at the first failure, so
  // CanShow() is called only on a manager that exists and is enabled.
  const game::AdManager* ads = game::AdManager::instance;
  out.field("scene", engine.activeSceneName());
  out.key("shell")
      .beginObject()
      .field("fill", fill)
      .field("fadeAlpha", fadeAlpha)
      .field("loadingText", loadingText)
      .field("adCanShow", ads != nullptr && ads->enabled && ads->CanShow())
      .endObject();
}

}  // namespace content
