/*
 * Runs the real game controller without a window, on a scene small enough for tests to control.
 * The constructor clears the state shared between games, creates the engine and its event log,
 * builds the scene, and only then attaches the controller, which is handed the layout that
 * building filled in. From there everything advances through engine frames: the helpers for
 * waiting, changing screens, tapping and the back key all come down to the same single-frame step,
 * which also expects the engine to report no problems. Tests look at the outcome through the
 * controller itself, the event log read back from disk, or a JSON dump of the state.
 */
#include "game/game_test_context.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>

#include "content/game_content.h"
#include "engine/audio/audio_source.h"
#include "engine/core/json_writer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_builders.h"

namespace game_test {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::Anchors;
namespace point = engine::ui::point;

const Color kPanel{0.1f, 0.1f, 0.12f, 0.8f};
const Color kButton{0.8f, 0.5f, 0.2f, 1.0f};

// A button that runs public operations by name, as a scene button bound to them would.
engine::Button& operationButton(engine::Engine& engine, GameObject& parent, std::string name,
                                Vector2 offset,
                                std::vector<std::pair<std::string, std::string>> calls) {
  // The handler keeps its own copy of the calls, since the parameter is gone by the time the
  // button is pressed. The engine is held by reference and has to outlive the button.
  return engine::ui::makeButton(parent, std::move(name),
                                Anchors::pinned(point::centre, {200.0f, 60.0f}, offset), "Go",
                                kButton, [&engine, calls] {
                                  // The operations run in the order listed, so a button can set
                                  // the mode and opponent type first and switch the screen last.
                                  for (const auto& [op, arg] : calls) {
                                    (void)engine.commands().call(op, arg);
                                  }
                                });
}

}  // namespace

// The process id keeps test programs running side by side apart, and the counter keeps directories
// within one process apart. The counter is shared by all tags: process 4242 asking for data and
// then events gets carrom-game-4242-data-0 and carrom-game-4242-events-1.
std::filesystem::path freshTempDir(std::string_view tag) {
  static std::atomic<int> counter{0};
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("carrom-game-" + std::to_string(::getpid()) + "-" +
                                                std::string(tag) + "-" + std::to_string(counter++));
  // Process ids are reused, so a directory of the same name may remain from an earlier run. It is
  // emptied here to keep the promise of a fresh one.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

GameTestContext::GameTestContext(ContextOptions options) {
  // The controller keeps some state in static members, which outlive any one game. Without this
  // reset a test would start with what the previous one left behind.
  game::mainScript::resetProcessWideState();
  // Only a directory created here is marked as owned and removed later. One passed in stays on
  // disk, so a second context can be opened on the same saved data.
  if (options.dataDir.empty()) {
    dataDir_ = freshTempDir("data");
    ownsDataDir_ = true;
  } else {
    dataDir_ = options.dataDir;
  }
  // The log gets its own directory even when the data directory was passed in, so two contexts
  // that share saved data never mix their events.
  eventsPath_ = freshTempDir("events") / "events.jsonl";

  engine::EngineSettings settings;
  settings.headless = true;
  settings.seed = options.seed;
  settings.dataDir = dataDir_;
  settings.screenWidth = options.width;
  settings.screenHeight = options.height;
  engine_ = std::make_unique<engine::Engine>(settings);
  // Opened before the scene is built and the game attached, so that events written during those
  // steps are logged too. A failure is recorded without leaving the constructor, where a fatal
  // assertion could not return.
  if (!engine_->eventLog().open(eventsPath_.string())) {
    ADD_FAILURE_AT(__FILE__, __LINE__);
  }
  // The order matters: attachGame receives layout_, whose pointers are set while the scene is
  // built. Without a canvas it gets null instead of an empty layout.
  buildScene(options);
  game_ = &content::attachGame(*engine_, options.withCanvas ? &layout_ : nullptr);
}

GameTestContext::~GameTestContext() {
  // The engine goes first, before the files it works with are deleted. It is also declared before
  // the layout, texture and sprites, so default destruction would take those away while it was
  // still alive.
  engine_.reset();
  removeFilesNow();
}

// Errors go into a code that is dropped, so a file that cannot be removed does not throw out of
// the destructor. A second call finds nothing to delete and does no harm, which lets a test call
// this early and still destroy the context normally.
void GameTestContext::removeFilesNow() {
  std::error_code ignored;
  std::filesystem::remove_all(eventsPath_.parent_path(), ignored);
  if (ownsDataDir_) std::filesystem::remove_all(dataDir_, ignored);
}

// Object names and nesting are part of the contract here, as objects are found by path, such as
// Canvas/InGame. The board, striker and pieces are built in every case, the widgets only on
// request.
void GameTestContext::buildScene(const ContextOptions& options) {
  engine::Engine& e = *engine_;
  engine::Scene& scene = e.scene();

  GameObject& cameraObject = scene.createObject("Main Camera");
  cameraObject.setPosition({0.0f, 27.0f, -26.0f});
  auto& camera = cameraObject.addComponent<engine::Camera>();
  camera.setViewportSize(options.width, options.height);
  e.setMainCamera(&camera);
  scene.createObject("cameraMainMenuParent");
  scene.createObject("cameraRenderTextureUI");
  scene.createObject("room0");
  scene.createObject("room1");

  GameObject& striker = scene.createObject("gola");
  striker.setPosition({0.0f, 3.6f, -9.5f});
  auto& strikerBody = striker.addComponent<engine::Rigidbody>();
  // Locking the height keeps the striker at 3.6, level with the pieces, so it moves only in the
  // plane of the board. The pieces get the same lock.
  strikerBody.setFreezePositionY(true);
  striker.addComponent<engine::SphereCollider>(0.69f);
  striker.addComponent<engine::AudioSource>();
  GameObject& strikerMesh = scene.createObject("ballMesh", &striker);
  GameObject& skins = scene.createObject("strikers", &strikerMesh);
  // Ten children named 0 to 9, the same names as the buttons on the striker selection screen
  // below.
  for (int s = 0; s < 10; ++s) scene.createObject(std::to_string(s), &skins);

  // Pieces spaced so none touches another.
  GameObject& ballsParent = scene.createObject("ballsParent");
  for (int k = 0; k < 19; ++k) {
    // Names start at 1 while array indices start at 0, so the object named 4 is the piece with
    // index 3.
    GameObject& piece = scene.createObject(std::to_string(k + 1), &ballsParent);
    piece.setTag("ballTag");
    // Five pieces to a row, 1.5 apart both ways, which leaves a gap of 0.5 between spheres of
    // radius 0.5. Index 7 has column 2 and row 1, so x = 2 * 1.5 - 3 = 0 and z = 1 * 1.5 - 2 =
    // -0.5. The first row has the lowest z and faces the striker.
    piece.setPosition({float(k % 5) * 1.5f - 3.0f, 3.6f, float(k / 5) * 1.5f - 2.0f});
    piece.addComponent<engine::Rigidbody>().setFreezePositionY(true);
    piece.addComponent<engine::SphereCollider>(0.5f);
    scene.createObject("ballMesh", &piece);
  }

  // Pictures the game takes from the resource library.
  texture_ = engine::Texture(4, 4);
  // The sprites live in a deque because adding to its end leaves references to earlier elements
  // valid, where a vector could move them. Each one points at texture_, so that member must not be
  // replaced after this.
  for (int i = 0; i < 3; ++i) {
    e.resources().addSprite("avatars/" + std::to_string(i),
                            sprites_.emplace_back(engine::Sprite{&texture_}));
  }
  for (int i = 0; i < 4; ++i) {
    e.resources().addSprite("guiballs/" + std::to_string(i),
                            sprites_.emplace_back(engine::Sprite{&texture_}));
  }

  // Everything from here on is interface. Leaving now keeps layout_ unfilled, which is why the
  // constructor passes null in this case.
  if (!options.withCanvas) return;
  engine::Canvas& canvas = engine::ui::makeCanvas(scene);
  e.setCanvas(canvas);
  layout_.canvas = &canvas;
  GameObject& root = canvas.gameObject();
  // The panels take their names from the game's own screen list, so every screen it can name has a
  // panel and the lookups below find theirs.
  for (std::string_view name : game::mainScript::screensNameStringsArray) {
    engine::ui::makePanel(root, std::string(name), Anchors::fill(), kPanel);
  }
  const auto panel = [&](std::string_view name) -> GameObject& {
    return scene.get("Canvas/" + std::string(name));
  };

  // Main menu: a button to the opponent choice and four animated elements.
  GameObject& menu = panel("MainMenu");
  GameObject& play =
      operationButton(e, menu, "PlayBtn", {300.0f, -100.0f}, {{"switchScreen", "ModeTypeSelect"}})
          .gameObject();
  GameObject& title =
      engine::ui::makeText(menu, "Title",
                           Anchors::pinned(point::centre, {400, 80}, {-200.0f, 250.0f}), "CARROM",
                           48.0f)
          .gameObject();
  GameObject& fader =
      engine::ui::makePanel(menu, "Fader", Anchors::pinned(point::centre, {100, 100}, {0, 0}),
                            kButton)
          .gameObject();
  GameObject& grower =
      engine::ui::makePanel(menu, "Grower",
                            Anchors::pinned(point::centre, {100, 100}, {0, -200.0f}), kButton)
          .gameObject();
  GameObject& slider =
      engine::ui::makePanel(menu, "Slider",
                            Anchors::pinned(point::centre, {100, 100}, {150.0f, 120.0f}), kButton)
          .gameObject();
  layout_.animated.push_back({&play, true, false, false, false, false, false});
  layout_.animated.push_back({&title, false, false, false, false, false, true});
  layout_.animated.push_back({&fader, false, false, false, false, true, false});
  layout_.animated.push_back({&grower, false, false, true, true, false, false});
  layout_.animated.push_back({&slider, false, true, false, false, false, false});

  // The mode and opponent type are set before the switch, so the name screen opens with both
  // already chosen.
  operationButton(e, panel("ModeTypeSelect"), "VsCpuBtn", {0.0f, 0.0f},
                  {{"setGameMode", "0"}, {"setModeType", "0"}, {"switchScreen", "EnterName"}});
  GameObject& enterName = panel("EnterName");
  engine::ui::makeInputField(enterName, "NamePlayer1",
                             Anchors::pinned(point::centre, {300, 50}, {0, 100}), "Name");
  engine::ui::makeInputField(enterName, "NamePlayer2",
                             Anchors::pinned(point::centre, {300, 50}, {0, 0}), "Name");
  operationButton(e, enterName, "StartBtn", {0.0f, -150.0f}, {{"startNewGame", ""}});
  GameObject& enterSolo = panel("EnterNameSolo");
  engine::ui::makeInputField(enterSolo, "NamePlayer",
                             Anchors::pinned(point::centre, {300, 50}, {0, 100}), "Name");
  operationButton(e, enterSolo, "StartBtn", {0.0f, -150.0f}, {{"startNewGame", ""}});

  // The message box: its text and three buttons in their groups, left unbound.
  GameObject& box = panel("MessageBox");
  layout_.messageBox = &box;
  layout_.messageText =
      &engine::ui::makeText(box, "Text", Anchors::pinned(point::centre, {800, 200}, {0, 100}), "")
           .gameObject();
  const char* groups[3] = {"CancelGroup", "YesGroup", "OkGroup"};
  const char* buttons[3] = {"CancelBtn", "YesBtn", "OkBtn"};
  // One index ties the group, its button and both layout slots together, so the two name arrays
  // must keep the same order. The x offsets come out as -250, 0 and 250.
  for (int b = 0; b < 3; ++b) {
    GameObject& group = engine::ui::makeRect(box, groups[b],
                                             Anchors::pinned(point::centre, {220, 80},
                                                             {float(b - 1) * 250.0f, -150.0f}))
                            .gameObject();
    layout_.messageButtonGroups[b] = &group;
    layout_.messageButtons[b] =
        &engine::ui::makeButton(group, buttons[b], Anchors::fill(), "?", kButton).gameObject();
  }

  // The match HUD.
  GameObject& inGame = panel("InGame");
  // Without the banner, layout_.notification is never assigned and the rest of the HUD is still
  // built, so a test can run the game with that one widget absent.
  if (options.withBanner) {
    GameObject& parent =
        engine::ui::makeRect(inGame, "NotificationParent", Anchors::fill()).gameObject();
    GameObject& banner =
        engine::ui::makePanel(parent, "Notification",
                              Anchors::pinned(point::top, {600, 120}, {0, -60.0f}), kPanel)
            .gameObject();
    engine::ui::makeText(banner, "Text", Anchors::fill(), "");
    engine::ui::makePanel(banner, "Avatar1", Anchors::pinned(point::left, {80, 80}),
                          Color::white());
    engine::ui::makePanel(banner, "Avatar2", Anchors::pinned(point::right, {80, 80}),
                          Color::white());
    layout_.notification = &banner;
  }
  layout_.bottomBlinkingText = &engine::ui::makeText(inGame, "BottomBlinkingText",
                                                     Anchors::pinned(point::bottom, {600, 40}), "")
                                    .gameObject();
  GameObject& right =
      engine::ui::makeText(inGame, "RightSideText", Anchors::pinned(point::topRight, {200, 60}), "")
          .gameObject();
  engine::ui::makeText(right, "Title", Anchors::pinned(point::top, {200, 30}), "");
  GameObject& score = engine::ui::makeText(inGame, "GuiScoreDisplay",
                                           Anchors::pinned(point::topLeft, {200, 60}), "")
                          .gameObject();
  engine::ui::makeText(score, "MultiplierText", Anchors::pinned(point::bottom, {200, 30}), "");
  GameObject& streak =
      engine::ui::makeRect(inGame, "BTBBallsDisplay", Anchors::pinned(point::top, {360, 60}))
          .gameObject();
  // Six slots 50 wide at steps of 60 take up the 360 of the parent rectangle.
  for (int i = 0; i < 6; ++i) {
    engine::ui::makePanel(streak, std::to_string(i),
                          Anchors::pinned(point::left, {50, 50}, {float(i) * 60.0f, 0}),
                          Color::white());
  }
  GameObject& ballDisplay =
      engine::ui::makeRect(inGame, "GuiBallDisplay", Anchors::pinned(point::topLeft, {60, 60}))
          .gameObject();
  engine::ui::makePanel(ballDisplay, "Image", Anchors::fill(), Color::white());
  engine::ui::makeRect(inGame, "PowerMeters",
                       Anchors::pinned(point::right, {120, 400}, {-130.0f, 0}));
  GameObject& okBtn =
      engine::ui::makeRect(inGame, "OkBtn", Anchors::pinned(point::bottomRight, {120, 60}))
          .gameObject();
  engine::ui::makeButton(okBtn, "Btn", Anchors::fill(), "OK", kButton);

  GameObject& strikers =
      engine::ui::makeRect(panel("SelectStriker"), "Strikers", Anchors::fill()).gameObject();
  // The offsets run from -450 for button 0 to 360 for button 9. Only button 0 gets the Selected
  // child, so there is a single marker and it starts on the first striker.
  for (int k = 0; k < 10; ++k) {
    GameObject& button =
        engine::ui::makeRect(strikers, std::to_string(k),
                             Anchors::pinned(point::centre, {80, 80}, {float(k - 5) * 90.0f, 0}))
            .gameObject();
    engine::ui::makeRect(button, "mesh", Anchors::fill());
    if (k == 0) engine::ui::makeRect(button, "Selected", Anchors::fill());
  }

  // The sliders sit two levels down, at Settings/BG/Group0, and both intermediate names belong to
  // the path.
  GameObject& settingsGroup =
      engine::ui::makeRect(
          engine::ui::makeRect(panel("Settings"), "BG", Anchors::fill()).gameObject(), "Group0",
          Anchors::fill())
          .gameObject();
  engine::ui::makeSlider(settingsGroup, "SensitivitySlider",
                         Anchors::pinned(point::centre, {300, 30}, {0, 100}), 0.5f, 1.5f, 1.0f,
                         Color::white(), kButton);
  engine::ui::makeSlider(settingsGroup, "PowderAmountSlider",
                         Anchors::pinned(point::centre, {300, 30}, {0, 50}), -0.1f, 0.1f, 0.0f,
                         Color::white(), kButton);
  engine::ui::makeSlider(settingsGroup, "MusicSlider",
                         Anchors::pinned(point::centre, {300, 30}, {0, 0}), 0.0f, 1.0f, 0.5f,
                         Color::white(), kButton);

  GameObject& rulesBg = engine::ui::makeRect(panel("Rules"), "BG", Anchors::fill()).gameObject();
  GameObject& tabs = engine::ui::makeRect(rulesBg, "TabGroup", Anchors::fill()).gameObject();
  // Group and tab button with the same number belong together. As with the strikers, the one
  // SelectedArrow starts under the first tab.
  for (int i = 0; i < 3; ++i) {
    engine::ui::makeRect(rulesBg, "Group" + std::to_string(i), Anchors::fill());
    GameObject& tab =
        engine::ui::makeRect(tabs, "TabBtn" + std::to_string(i),
                             Anchors::pinned(point::top, {100, 40}, {float(i) * 110.0f, 0}))
            .gameObject();
    if (i == 0) engine::ui::makeRect(tab, "SelectedArrow", Anchors::fill());
  }

  // The start-up fade covers everything.
  layout_.fade = &engine::ui::makePanel(root, "Fade", Anchors::fill(), Color::black()).gameObject();
}

GameObject* GameTestContext::find(std::string_view path) const {
  return engine_->scene().find(path);
}

// Input has to arrive after beginFrame and before runFrame to count for this frame.
void GameTestContext::frame(float dt, const std::function<void(engine::Input&)>& input) {
  engine_->beginFrame(dt);
  if (input) input(engine_->input());
  const std::string problems = engine_->runFrame();
  // Every ordinary frame doubles as a check, so a problem fails the test on the frame where it
  // arises.
  EXPECT_EQ(problems, "");
}

// Unlike frame(), this hands the report back unchecked, so a test can expect an action to be
// refused. The caller has to look at the result.
std::string GameTestContext::frameWith(std::initializer_list<engine::UiAction> actions, float dt) {
  engine_->beginFrame(dt);
  const std::vector<engine::UiAction> list(actions);
  return engine_->runFrame(list);
}

void GameTestContext::frames(int count, float dt) {
  for (int i = 0; i < count; ++i) frame(dt);
}

void GameTestContext::simulate(float seconds, float dt) {
  // Adding 0.5 rounds to the nearest whole number of frames. A division that yields 59.9999 gives
  // 60 frames, where plain truncation would lose one.
  const int count = int(seconds / dt + 0.5f);
  frames(count, dt);
}

// At least one frame always runs, so a change requested just before the call gets a chance to
// start.
void GameTestContext::settle() {
  for (int i = 0; i < 600; ++i) {
    frame();
    const game::mainScript& g = *game_;
    // All of these must hold at once: the animation value and its target are both zero, none is
    // running, and no screen or action waits for its end. The string "null" is the mark for no
    // pending screen. The half second since the level load keeps the loop from stopping at the
    // very start, when the values may be zero because nothing has begun.
    if (engine_->clock().timeSinceLevelLoad() > 0.5f && g.btnAnimValue == 0.0f &&
        g.btnAnimTarget == 0.0f && !g.bAnimateGui && g.screenToGoAfterMenuAnim == "null" &&
        g.whatToDoAfterMenuAnim.empty()) {
      return;
    }
  }
  // Reached after 600 frames without rest. The failure is not fatal, so the test goes on and its
  // later checks may fail as well.
  ADD_FAILURE() << "the screens never came to rest";
}

void GameTestContext::goTo(std::string_view screen) {
  game_->switchScreen(screen);
  settle();
}

void GameTestContext::backKey() {
  frame(kFrame, [](engine::Input& in) { in.backKey(); });
}

void GameTestContext::tap(engine::Vector2 position) {
  // Press and release fall in separate frames, so the game sees the pointer held down across a
  // frame boundary.
  frame(kFrame, [position](engine::Input& in) { in.touchDown(0, position); });
  frame(kFrame, [](engine::Input& in) { in.touchUp(0); });
}

// The file is read from the beginning on each call. A list taken earlier does not grow, so ask
// again after running more frames.
std::vector<std::string> GameTestContext::events() const {
  std::vector<std::string> lines;
  std::ifstream in(eventsPath_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> GameTestContext::events(std::string_view type) const {
  // The closing quote is part of the search text, so asking for rest does not also match a longer
  // type that begins with it. This is a plain text match and relies on the log having no space
  // after the colon.
  const std::string tag = "\"type\":\"" + std::string(type) + "\"";
  std::vector<std::string> lines;
  for (std::string& line : events()) {
    // The lines are moved out of the temporary list that events() returned, which nothing else
    // refers to.
    if (line.find(tag) != std::string::npos) lines.push_back(std::move(line));
  }
  return lines;
}

std::string GameTestContext::state() {
  engine::JsonWriter writer;
  content::writeGameState(*engine_, writer);
  return writer.str();
}

}  // namespace game_test
