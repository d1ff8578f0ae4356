#pragma once
// The platform the game runs on: one scene with its physics world, the clocks and
// timers, input, the UI canvas's event system, audio, the store, the random generator and
// the application services; and the frame that drives them in a fixed order.

#include "engine/app/application.h"
#include "engine/app/commands.h"
#include "engine/app/event_log.h"
#include "engine/app/resource_library.h"
#include "engine/app/scene_load.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene.h"
#include "engine/store/store.h"
#include "engine/time/clock.h"
#include "engine/time/routine.h"
#include "engine/time/scheduler.h"
#include "engine/time/tween.h"
#include "engine/ui/event_system.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class TextMeasurer;
class Camera;
class DeferredAudioBackend;
struct ScriptEvent;
struct UiDrawList;

struct EngineSettings {
  // No window and no audio device; the app feeds a fixed frame delta.
  bool headless = true;
  std::uint64_t seed = 1;
  // Where prefs.sqlite3 lives; empty: an in-memory store that saves nothing (openStore can
  // put a file store in its place before the first frame).
  std::filesystem::path dataDir;
  ApplicationIdentity identity;
  // The window (or offscreen surface) size in pixels, as the game and the UI see it.
  int screenWidth = 1280;
  int screenHeight = 720;
};

// What a scripted line (or a test) asks of the UI and the controller during stage 5.
struct UiAction {
  enum class Kind { Click, Text, Slider, Call };
  Kind kind = Kind::Click;
  std::string_view target;  // a scene path, or an operation name for Call
  std::string_view text;    // typed text, or the Call argument
  float value = 0.0f;       // slider value
};

// The action of a click, text, slider or call line of an input script (the lines
// InputScriptPlayer hands the app). Its views point into the event, which must outlive it.
[[nodiscard]] UiAction uiActionOf(const ScriptEvent& event);

class Engine {
 public:
  explicit Engine(const EngineSettings& settings);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The scene and what belongs to it (physics, timers, routines, tweens, operations,
  // resources, canvas, camera) are those of the active scene, except while a build step
  // of a loading scene runs: they are then the loading scene's.
  [[nodiscard]] Scene& scene() { return context().scene; }
  [[nodiscard]] PhysicsWorld& physics() { return context().physics; }
  [[nodiscard]] Clock& clock() { return clock_; }
  [[nodiscard]] Scheduler& scheduler() { return context().scheduler; }
  [[nodiscard]] Routines& routines() { return context().routines; }
  [[nodiscard]] Tweens& tweens() { return context().tweens; }
  [[nodiscard]] Input& input() { return input_; }
  [[nodiscard]] AudioSystem& audio() { return audio_; }
  [[nodiscard]] AudioBackend& audioBackend() { return *audioBackend_; }
  [[nodiscard]] Store& store() { return store_; }
  [[nodiscard]] Random& random() { return random_; }
  [[nodiscard]] Application& application() { return application_; }
  [[nodiscard]] CommandRegistry& commands() { return context().commands; }
  [[nodiscard]] EventLog& eventLog() { return eventLog_; }
  [[nodiscard]] ResourceLibrary& resources() { return context().resources; }
  // Ambient and clear colours of the scene; the app hands them to the renderer each frame.
  [[nodiscard]] RenderSettings& renderSettings() { return context().renderSettings; }
  [[nodiscard]] bool headless() const { return settings_.headless; }
  // The seed the game's random numbers started from, so that a run can be replayed.
  [[nodiscard]] std::uint64_t seed() const { return settings_.seed; }

  // The UI canvas the event system serves. Set once by the content that builds it.
  void setCanvas(Canvas& canvas);
  [[nodiscard]] Canvas* canvas() const { return context().canvas; }
  // Null until a canvas is set.
  [[nodiscard]] EventSystem* eventSystem() const { return context().eventSystem.get(); }
  // The camera the scene is seen through; set by the content.
  void setMainCamera(Camera* camera) { context().mainCamera = camera; }
  [[nodiscard]] Camera* mainCamera() const { return context().mainCamera; }

  // --- Scenes -----------------------------------------------------------------------
  // The scene list: a name and the recipe that builds it. Adding a name again replaces it.
  void addScene(std::string name, SceneRecipe recipe);
  [[nodiscard]] bool hasScene(std::string_view name) const;
  // Builds the named scene now, all steps at once, and makes it the active scene before
  // the next frame. Call between frames. Returns what went wrong (the active scene then
  // stays; the empty scene an engine starts with is built into directly, so a failure
  // leaves there what the steps made before it), or an empty string.
  [[nodiscard]] std::string loadScene(std::string_view name);
  // Starts loading the named scene in the background: one build step at the end of each
  // frame, activation held back until the load allows it. A load of the same scene already
  // under way is returned as it is; a load of another scene replaces it. Null when the
  // scene list has no such name.
  std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
  // Runs the remaining steps of the background load now (activation stays held back).
  // Returns its error, or an empty string.
  [[nodiscard]] std::string finishLoading();
  // The name of the active scene: empty for the scene an engine starts with.
  [[nodiscard]] const std::string& activeSceneName() const { return active_->name; }
  // The loading scene's own scene, for look-ups before it is active; null when none.
  [[nodiscard]] const Scene* loadingScene() const;
  [[nodiscard]] const CommandRegistry* loadingCommands() const;
  // Keeps owned alive as long as the scene being built (or the active one) lives: the
  // meshes, textures and state its objects point at.
  void keepWithScene(std::shared_ptr<void> owned);

  [[nodiscard]] int screenWidth() const { return screenWidth_; }
  [[nodiscard]] int screenHeight() const { return screenHeight_; }
  void setScreenSize(int width, int height);

  // Opens the store in dataDir in place of the in-memory one, so that a run refused before
  // its first frame (a script naming objects the scene lacks) never touched a file. Call
  // before the first frame, once; its notices join notices().
  void openStore(const std::filesystem::path& dataDir);

  // Messages for the player about the outside world (no sound device, saving off, a
  // damaged save moved aside), each given once. The sound device's notice of a window's
  // engine joins the list at the start of the first frame after its opening has ended.
  // The app prints them; the game may show them.
  [[nodiscard]] const std::vector<std::string>& notices() const { return notices_; }
  // Where what is slow to make and the same on every run may be kept between runs: a
  // folder of its own beside the saved data. Empty while the game saves nothing.
  [[nodiscard]] std::filesystem::path cacheDirectory() const;
  // Waits for the sound device's opening, if it is still going on, so that its notice is
  // in notices() (at exit, where the wait is due anyway).
  void settleNotices();
  // Notices that arose after start-up (saving stopped in the middle of a session), oldest
  // first, each taken once: the player is told when it happens, by the game's message box
  // in a window and by the app on stderr without one.
  [[nodiscard]] bool hasLateNotice() const { return !lateNotices_.empty(); }
  [[nodiscard]] std::string takeLateNotice();

  // --- The frame --------------------------------------------------------------------
  // 1. Starts a frame of realDelta seconds: the clocks advance and the input state is
  //    rolled over. The caller then feeds this frame's input events to input().
  void beginFrame(float realDelta);
  // 2-5. Physics steps (behaviours' fixedUpdate, the world step, contact events), the
  //    behaviours' update (the controller first), due scheduled calls, routines and tweens,
  //    then the UI: the pointer pass and the given scripted actions, in order. A scripted
  //    action that cannot be carried out is reported in the returned message; the frame
  //    goes on. Before all of it a loaded scene that may activate replaces the active one
  //    (its start() then runs in this frame); after it one build step of a background
  //    load runs.
  [[nodiscard]] std::string runFrame(std::span<const UiAction> actions = {});
  // 6. The canvas's draw list for the renderer (empty when there is no canvas).
  void buildDrawList(UiDrawList& list);

  // Runs one whole frame with no scripted actions (tests and benchmarks).
  void step(float realDelta);

 private:
  // A scene with everything that lives and dies with it.
  struct SceneContext {
    explicit SceneContext(Engine& engine, std::string sceneName);
    ~SceneContext();
    SceneContext(const SceneContext&) = delete;
    SceneContext& operator=(const SceneContext&) = delete;

    Engine& owner;
    std::string name;
    // Declared first, so that it goes last, after the objects that point into it.
    std::vector<std::shared_ptr<void>> owned;
    Scheduler scheduler;
    Routines routines;
    Tweens tweens;
    CommandRegistry commands;
    ResourceLibrary resources;
    RenderSettings renderSettings;
    Scene scene;
    PhysicsWorld physics{scene};
    Canvas* canvas = nullptr;
    std::unique_ptr<EventSystem> eventSystem;
    Camera* mainCamera = nullptr;
  };
  struct PendingLoad {
    std::shared_ptr<SceneLoad> load;
    std::vector<SceneStep> steps;
    std::unique_ptr<SceneContext> context;
  };

  [[nodiscard]] SceneContext& context() const {
    return building_ != nullptr ? *building_ : *active_;
  }
  // The steps of a new load; with intoActive no scene of its own is made for it.
  [[nodiscard]] PendingLoad startLoad(std::string_view name, bool intoActive);
  // Runs the next step of load; false when there was none or it failed.
  bool runStep(PendingLoad& load);
  void activate(std::unique_ptr<SceneContext> next);
  void activateLoadedScene();
  void takeDeviceNotices();
  std::string runAction(const UiAction& action);

  EngineSettings settings_;
  Application application_;
  Clock clock_;
  Random random_;
  Store store_;
  std::optional<std::string> audioNotice_;
  std::unique_ptr<AudioBackend> audioBackend_;
  // The back end above when its device is still opening (a window's engine), else null.
  DeferredAudioBackend* deferredAudio_ = nullptr;
  AudioSystem audio_{*audioBackend_};
  Input input_;
  EventLog eventLog_;
  std::map<std::string, SceneRecipe, std::less<>> sceneList_;
  std::unique_ptr<SceneContext> active_;
  SceneContext* building_ = nullptr;
  // Measures texts for every canvas set, so a larger text size still fits each box.
  std::shared_ptr<TextMeasurer> textMeasurer_;
  std::optional<PendingLoad> pending_;
  int screenWidth_;
  int screenHeight_;
  std::vector<std::string> notices_;
  std::deque<std::string> lateNotices_;
  std::string actionMessage_;
};

}  // namespace engine
