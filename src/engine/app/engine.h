#pragma once
// The platform the game runs on: one scene with its physics world, the clocks and
// timers, input, the UI canvas's event system, audio, the store, the random generator and
// the application services; and the frame that drives them in a fixed order.

#include "engine/app/application.h"
#include "engine/app/commands.h"
#include "engine/app/event_log.h"
#include "engine/app/resource_library.h"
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
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class Camera;
struct ScriptEvent;
struct UiDrawList;

struct EngineSettings {
  // No window and no audio device; the app feeds a fixed frame delta.
  bool headless = true;
  std::uint64_t seed = 1;
  // Where prefs.sqlite3 lives; empty: an in-memory store that saves nothing.
  std::filesystem::path dataDir;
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

  [[nodiscard]] Scene& scene() { return scene_; }
  [[nodiscard]] PhysicsWorld& physics() { return physics_; }
  [[nodiscard]] Clock& clock() { return clock_; }
  [[nodiscard]] Scheduler& scheduler() { return scheduler_; }
  [[nodiscard]] Routines& routines() { return routines_; }
  [[nodiscard]] Tweens& tweens() { return tweens_; }
  [[nodiscard]] Input& input() { return input_; }
  [[nodiscard]] AudioSystem& audio() { return audio_; }
  [[nodiscard]] AudioBackend& audioBackend() { return *audioBackend_; }
  [[nodiscard]] Store& store() { return store_; }
  [[nodiscard]] Random& random() { return random_; }
  [[nodiscard]] Application& application() { return application_; }
  [[nodiscard]] CommandRegistry& commands() { return commands_; }
  [[nodiscard]] EventLog& eventLog() { return eventLog_; }
  [[nodiscard]] ResourceLibrary& resources() { return resources_; }
  // Ambient and clear colours of the scene; the app hands them to the renderer each frame.
  [[nodiscard]] RenderSettings& renderSettings() { return renderSettings_; }
  [[nodiscard]] bool headless() const { return settings_.headless; }

  // The UI canvas the event system serves. Set once by the content that builds it.
  void setCanvas(Canvas& canvas);
  [[nodiscard]] Canvas* canvas() const { return canvas_; }
  // Null until a canvas is set.
  [[nodiscard]] EventSystem* eventSystem() const { return eventSystem_.get(); }
  // The camera the scene is seen through; set by the content.
  void setMainCamera(Camera* camera) { mainCamera_ = camera; }
  [[nodiscard]] Camera* mainCamera() const { return mainCamera_; }

  [[nodiscard]] int screenWidth() const { return screenWidth_; }
  [[nodiscard]] int screenHeight() const { return screenHeight_; }
  void setScreenSize(int width, int height);

  // Messages for the player about the outside world (no sound device, saving off, a
  // damaged save moved aside), each given once. The app prints them; the game may show them.
  [[nodiscard]] const std::vector<std::string>& notices() const { return notices_; }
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
  //    goes on.
  [[nodiscard]] std::string runFrame(std::span<const UiAction> actions = {});
  // 6. The canvas's draw list for the renderer (empty when there is no canvas).
  void buildDrawList(UiDrawList& list);

  // Runs one whole frame with no scripted actions (tests and benchmarks).
  void step(float realDelta);

 private:
  std::string runAction(const UiAction& action);

  EngineSettings settings_;
  Application application_;
  Clock clock_;
  Scheduler scheduler_{clock_};
  Routines routines_{clock_};
  Tweens tweens_{clock_};
  Random random_;
  Store store_;
  std::optional<std::string> audioNotice_;
  std::unique_ptr<AudioBackend> audioBackend_;
  AudioSystem audio_{*audioBackend_};
  RenderSettings renderSettings_;
  Scene scene_{this};
  PhysicsWorld physics_{scene_};
  Input input_;
  CommandRegistry commands_;
  EventLog eventLog_;
  ResourceLibrary resources_;
  Canvas* canvas_ = nullptr;
  std::unique_ptr<EventSystem> eventSystem_;
  Camera* mainCamera_ = nullptr;
  int screenWidth_;
  int screenHeight_;
  std::vector<std::string> notices_;
  std::deque<std::string> lateNotices_;
  std::string actionMessage_;
};

}  // namespace engine
