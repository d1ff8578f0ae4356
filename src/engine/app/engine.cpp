#include "engine/app/engine.h"

#include <SDL.h>

#include "engine/audio/deferred_audio_backend.h"
#include "engine/core/std_compat.h"
#include "engine/input/input_script.h"
#include "engine/render/camera.h"
#include "engine/render/text_measurer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

namespace {

Store storeIn(const std::filesystem::path& dataDir) {
  return dataDir.empty() ? Store::inMemory() : Store::open(dataDir);
}

AudioBackendChoice chooseAudio(bool headless, std::optional<std::string>& notice) {
  // A device opens while the first frames are made, where there are threads to open it
  // on; its notice (no device) arrives with a later frame.
  if (!headless && kAsideLaunch == std::launch::async) {
    return {std::make_unique<DeferredAudioBackend>([] {
              AudioBackendChoice choice = createAudioBackend(false);
              // SDL keeps per-thread state (its error message) that it frees by itself only
              // on its own threads; this one ends here.
              SDL_TLSCleanup();
              return choice;
            }),
            std::nullopt};
  }
  AudioBackendChoice choice = createAudioBackend(headless);
  notice = std::move(choice.notice);
  return choice;
}

}  // namespace

UiAction uiActionOf(const ScriptEvent& event) {
  UiAction action;
  switch (event.command) {
    case ScriptCommand::Click:
      action.kind = UiAction::Kind::Click;
      action.target = event.path;
      break;
    case ScriptCommand::Text:
      action.kind = UiAction::Kind::Text;
      action.target = event.path;
      action.text = event.text;
      break;
    case ScriptCommand::Slider:
      action.kind = UiAction::Kind::Slider;
      action.target = event.path;
      action.value = event.value;
      break;
    default:
      action.kind = UiAction::Kind::Call;
      action.target = event.method;
      action.text = event.argument.text;
      break;
  }
  return action;
}

Engine::Engine(const EngineSettings& settings)
    : settings_(settings),
      application_(settings.headless, settings.identity),
      random_(settings.seed),
      store_(storeIn(settings.dataDir)),
      audioBackend_(chooseAudio(settings.headless, audioNotice_).backend),
      screenWidth_(settings.screenWidth),
      screenHeight_(settings.screenHeight) {
  for (std::string& notice : store_.takeNotices()) notices_.push_back(std::move(notice));
  if (audioNotice_) notices_.push_back(*audioNotice_);
  application_.setEventLog(&eventLog_);
  deferredAudio_ = dynamic_cast<DeferredAudioBackend*>(audioBackend_.get());
  active_ = std::make_unique<SceneContext>(*this, std::string());
  clock_.markLevelLoaded();
}

Engine::~Engine() {
  pending_.reset();
  active_.reset();
}

Engine::SceneContext::SceneContext(Engine& engine, std::string sceneName)
    : owner(engine),
      name(std::move(sceneName)),
      scheduler(engine.clock_),
      routines(engine.clock_),
      tweens(engine.clock_),
      scene(&engine) {
  owner.audio_.observe(scene);
  // Pending calls, routines and tweens of a match fit in what is reserved here, so the
  // frame never grows these lists.
  scheduler.reserve(64);
}

Engine::SceneContext::~SceneContext() { owner.audio_.forget(scene); }

void Engine::addScene(std::string name, SceneRecipe recipe) {
  sceneList_[std::move(name)] = std::move(recipe);
}

bool Engine::hasScene(std::string_view name) const { return sceneList_.contains(name); }

Engine::PendingLoad Engine::startLoad(std::string_view name, bool intoActive) {
  PendingLoad load;
  load.load = std::make_shared<SceneLoad>();
  load.load->sceneName_ = std::string(name);
  load.steps = sceneList_.find(name)->second();
  load.load->stepCount_ = load.steps.size();
  if (!intoActive) load.context = std::make_unique<SceneContext>(*this, std::string(name));
  return load;
}

bool Engine::runStep(PendingLoad& load) {
  SceneLoad& state = *load.load;
  if (state.failed() || state.stepsDone_ == state.stepCount_) return false;
  building_ = load.context.get();
  std::string problem = load.steps[state.stepsDone_](*this);
  building_ = nullptr;
  if (!problem.empty()) {
    state.error_ = "cannot load " + state.sceneName_ + ": " + std::move(problem);
    return false;
  }
  ++state.stepsDone_;
  // The steps may hold what the scene needs only while it is built; let it go now.
  if (state.stepsDone_ == state.stepCount_) load.steps.clear();
  return true;
}

std::string Engine::loadScene(std::string_view name) {
  if (!hasScene(name)) return "there is no scene \"" + std::string(name) + "\"";
  // The empty scene an engine starts with is built into where it stands: a second physics
  // world and its pools would cost start-up time and memory for nothing.
  const bool pristine = active_->name.empty() && active_->scene.objects().empty() &&
                        clock_.frameCount() == 0 && building_ == nullptr;
  PendingLoad load = startLoad(name, pristine);
  if (pristine) {
    SceneContext* target = active_.get();
    building_ = target;
    for (const SceneStep& step : load.steps) {
      if (std::string problem = step(*this); !problem.empty()) {
        building_ = nullptr;
        return "cannot load " + std::string(name) + ": " + problem;
      }
    }
    building_ = nullptr;
    target->name = std::string(name);
    activate(std::move(active_));
    return {};
  }
  while (runStep(load)) {
  }
  if (load.load->failed()) return load.load->error();
  load.load->done_ = true;
  activate(std::move(load.context));
  return {};
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(std::string_view name) {
  if (pending_ && pending_->load->sceneName() == name) return pending_->load;
  if (!hasScene(name)) return nullptr;
  pending_.reset();
  pending_ = startLoad(name, false);
  return pending_->load;
}

std::string Engine::finishLoading() {
  if (!pending_) return {};
  while (runStep(*pending_)) {
  }
  return pending_->load->error();
}

const Scene* Engine::loadingScene() const {
  return pending_ ? &pending_->context->scene : nullptr;
}

const CommandRegistry* Engine::loadingCommands() const {
  return pending_ ? &pending_->context->commands : nullptr;
}

void Engine::keepWithScene(std::shared_ptr<void> owned) {
  context().owned.push_back(std::move(owned));
}

void Engine::activate(std::unique_ptr<SceneContext> next) {
  // The scene that goes takes its timers, routines and tweens with it; what it pointed at
  // goes after its objects.
  active_ = std::move(next);
  SceneContext& now = *active_;
  if (now.canvas != nullptr) now.canvas->setScreenSize(screenWidth_, screenHeight_);
  if (now.mainCamera != nullptr) now.mainCamera->setViewportSize(screenWidth_, screenHeight_);
  clock_.markLevelLoaded();
  if (eventLog_.enabled()) {
    eventLog_.begin("scene").field("name", now.name);
    eventLog_.commit();
  }
}

void Engine::activateLoadedScene() {
  if (!pending_) return;
  SceneLoad& state = *pending_->load;
  if (!state.isBuilt() || !state.allowSceneActivation) return;
  state.done_ = true;
  std::unique_ptr<SceneContext> next = std::move(pending_->context);
  pending_.reset();
  activate(std::move(next));
}

void Engine::openStore(const std::filesystem::path& dataDir) {
  store_ = Store::open(dataDir);
  for (std::string& notice : store_.takeNotices()) notices_.push_back(std::move(notice));
}

void Engine::setCanvas(Canvas& canvas) {
  SceneContext& c = context();
  c.canvas = &canvas;
  c.canvas->setScreenSize(screenWidth_, screenHeight_);
  if (textMeasurer_ == nullptr) textMeasurer_ = std::make_shared<TextMeasurer>();
  c.canvas->setTextMeasure([measurer = textMeasurer_](std::string_view text, float pixelSize,
                                                      bool bold, float wrapWidth) {
    return measurer->measure(text, pixelSize, bold, wrapWidth);
  });
  c.eventSystem = std::make_unique<EventSystem>(canvas);
}

void Engine::setScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
  SceneContext& c = *active_;
  if (c.canvas != nullptr) c.canvas->setScreenSize(width, height);
  // Touches cast rays through the main camera, so it must see the same window.
  if (c.mainCamera != nullptr) c.mainCamera->setViewportSize(width, height);
}

void Engine::takeDeviceNotices() {
  if (deferredAudio_ == nullptr) return;
  if (std::optional<std::string> notice = deferredAudio_->takeNotice()) {
    notices_.push_back(std::move(*notice));
  }
}

std::filesystem::path Engine::cacheDirectory() const {
  if (!store_.persistent() || store_.filePath().empty()) return {};
  return store_.filePath().parent_path() / "cache";
}

void Engine::settleNotices() {
  if (deferredAudio_ != nullptr) (void)deferredAudio_->hasDevice();
  takeDeviceNotices();
}

void Engine::beginFrame(float realDelta) {
  takeDeviceNotices();
  clock_.beginFrame(realDelta);
  application_.beginFrame();
  audio_.advance(clock_.unscaledDeltaTime());
  input_.beginFrame(clock_.unscaledDeltaTime());
  eventLog_.setFrame(clock_.frameCount());
}

std::string Engine::runFrame(std::span<const UiAction> actions) {
  // A loaded scene allowed to activate replaces the active one before anything runs, so
  // its first frame is a whole frame.
  activateLoadedScene();
  SceneContext& c = *active_;
  c.scene.startPending();

  // 2. Fixed physics steps: the game's step callbacks, the world, then its contact events.
  while (clock_.nextFixedStep()) {
    const auto& behaviours = c.scene.behaviours();
    for (size_t i = 0; i < behaviours.size(); ++i) {
      Component* b = behaviours[i];
      if (b->isActiveAndEnabled()) b->fixedUpdate();
    }
    c.physics.step(clock_.fixedDeltaTime());
  }

  // 3. Frame routines, in the scene's behaviour order (the controller is moved first).
  c.scene.startPending();
  const auto& behaviours = c.scene.behaviours();
  for (size_t i = 0; i < behaviours.size(); ++i) {
    Component* b = behaviours[i];
    if (b->isActiveAndEnabled()) b->update();
  }

  // 4. Calls scheduled by name, then frame-stepped routines and tweens.
  c.scheduler.runDue();
  c.routines.step();
  c.tweens.step();

  // 5. The UI: this frame's pointer and text, then scripted actions in file order.
  actionMessage_.clear();
  if (c.eventSystem) {
    const UiPointer pointer{input_.pointerHeld(), input_.pointerDownThisFrame(),
                            input_.pointerUpThisFrame(), input_.pointerPosition()};
    const UiTextInput text{input_.typedText(), input_.backspaces(), input_.enterPressed()};
    c.eventSystem->process(pointer, text);
  }
  for (const UiAction& action : actions) {
    std::string problem = runAction(action);
    if (!problem.empty()) {
      if (!actionMessage_.empty()) actionMessage_ += '\n';
      actionMessage_ += problem;
    }
  }
  // 6. One build step of a scene loading in the background.
  if (pending_) (void)runStep(*pending_);
  for (std::string& notice : store_.takeNotices()) lateNotices_.push_back(std::move(notice));
  return actionMessage_;
}

std::string Engine::takeLateNotice() {
  if (lateNotices_.empty()) return {};
  std::string notice = std::move(lateNotices_.front());
  lateNotices_.pop_front();
  return notice;
}

std::string Engine::runAction(const UiAction& action) {
  if (action.kind == UiAction::Kind::Call) {
    auto error = active_->commands.call(action.target, action.text);
    return error ? *error : std::string();
  }
  SceneContext& c = *active_;
  GameObject* target = c.scene.find(action.target);
  if (target == nullptr) return "no object at \"" + std::string(action.target) + "\"";
  EventSystem* eventSystem = c.eventSystem.get();
  if (eventSystem == nullptr) return "there is no UI canvas";
  UiActionResult result;
  switch (action.kind) {
    case UiAction::Kind::Click: result = eventSystem->click(*target); break;
    case UiAction::Kind::Text: result = eventSystem->typeText(*target, action.text); break;
    case UiAction::Kind::Slider: result = eventSystem->setSlider(*target, action.value); break;
    case UiAction::Kind::Call: break;
  }
  if (result) return {};
  return std::string(action.target) + ": " + std::string(result.reason);
}

void Engine::buildDrawList(UiDrawList& list) {
  list.clear();
  if (active_->canvas != nullptr) active_->canvas->buildDrawList(list);
}

void Engine::step(float realDelta) {
  beginFrame(realDelta);
  (void)runFrame();
}

}  // namespace engine
