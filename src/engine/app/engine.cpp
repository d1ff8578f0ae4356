#include "engine/app/engine.h"

#include "engine/input/input_script.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

namespace {

Store openStore(const std::filesystem::path& dataDir) {
  return dataDir.empty() ? Store::inMemory() : Store::open(dataDir);
}

AudioBackendChoice chooseAudio(bool headless, std::optional<std::string>& notice) {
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
      application_(settings.headless),
      random_(settings.seed),
      store_(openStore(settings.dataDir)),
      audioBackend_(chooseAudio(settings.headless, audioNotice_).backend),
      screenWidth_(settings.screenWidth),
      screenHeight_(settings.screenHeight) {
  for (std::string& notice : store_.takeNotices()) notices_.push_back(std::move(notice));
  if (audioNotice_) notices_.push_back(*audioNotice_);
  audio_.observe(scene_);
  // Pending calls, routines and tweens of a match fit in what is reserved here, so the
  // frame never grows these lists.
  scheduler_.reserve(64);
  clock_.markLevelLoaded();
}

Engine::~Engine() { audio_.forget(scene_); }

void Engine::setCanvas(Canvas& canvas) {
  canvas_ = &canvas;
  canvas_->setScreenSize(screenWidth_, screenHeight_);
  eventSystem_ = std::make_unique<EventSystem>(canvas);
}

void Engine::setScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
  if (canvas_ != nullptr) canvas_->setScreenSize(width, height);
  // Touches cast rays through the main camera, so it must see the same window.
  if (mainCamera_ != nullptr) mainCamera_->setViewportSize(width, height);
}

void Engine::beginFrame(float realDelta) {
  clock_.beginFrame(realDelta);
  application_.beginFrame();
  audio_.advance(clock_.unscaledDeltaTime());
  input_.beginFrame(clock_.unscaledDeltaTime());
  eventLog_.setFrame(clock_.frameCount());
}

std::string Engine::runFrame(std::span<const UiAction> actions) {
  scene_.startPending();

  // 2. Fixed physics steps: the game's step callbacks, the world, then its contact events.
  while (clock_.nextFixedStep()) {
    const auto& behaviours = scene_.behaviours();
    for (size_t i = 0; i < behaviours.size(); ++i) {
      Component* b = behaviours[i];
      if (b->isActiveAndEnabled()) b->fixedUpdate();
    }
    physics_.step(clock_.fixedDeltaTime());
  }

  // 3. Frame routines, in the scene's behaviour order (the controller is moved first).
  scene_.startPending();
  const auto& behaviours = scene_.behaviours();
  for (size_t i = 0; i < behaviours.size(); ++i) {
    Component* b = behaviours[i];
    if (b->isActiveAndEnabled()) b->update();
  }

  // 4. Calls scheduled by name, then frame-stepped routines and tweens.
  scheduler_.runDue();
  routines_.step();
  tweens_.step();

  // 5. The UI: this frame's pointer and text, then scripted actions in file order.
  actionMessage_.clear();
  if (eventSystem_) {
    const UiPointer pointer{input_.pointerHeld(), input_.pointerDownThisFrame(),
                            input_.pointerUpThisFrame(), input_.pointerPosition()};
    const UiTextInput text{input_.typedText(), input_.backspaces(), input_.enterPressed()};
    eventSystem_->process(pointer, text);
  }
  for (const UiAction& action : actions) {
    std::string problem = runAction(action);
    if (!problem.empty()) {
      if (!actionMessage_.empty()) actionMessage_ += '\n';
      actionMessage_ += problem;
    }
  }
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
    auto error = commands_.call(action.target, action.text);
    return error ? *error : std::string();
  }
  GameObject* target = scene_.find(action.target);
  if (target == nullptr) return "no object at \"" + std::string(action.target) + "\"";
  if (!eventSystem_) return "there is no UI canvas";
  UiActionResult result;
  switch (action.kind) {
    case UiAction::Kind::Click: result = eventSystem_->click(*target); break;
    case UiAction::Kind::Text: result = eventSystem_->typeText(*target, action.text); break;
    case UiAction::Kind::Slider: result = eventSystem_->setSlider(*target, action.value); break;
    case UiAction::Kind::Call: break;
  }
  if (result) return {};
  return std::string(action.target) + ": " + std::string(result.reason);
}

void Engine::buildDrawList(UiDrawList& list) {
  list.clear();
  if (canvas_ != nullptr) canvas_->buildDrawList(list);
}

void Engine::step(float realDelta) {
  beginFrame(realDelta);
  (void)runFrame();
}

}  // namespace engine
