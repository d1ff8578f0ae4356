#pragma once
// Scenes that replace each other. A scene is made by a recipe: a list of build steps that
// the engine runs one per frame while another scene plays (a background load), so the
// load's progress is the share of its steps done. A loaded scene waits until it is
// allowed to activate; it then replaces the active scene at the start of the next frame.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Engine;

// One step of building a scene into the engine (engine.scene() is the scene being built
// while it runs). Returns an empty string, or what went wrong: the load then fails and
// the scene is never activated.
using SceneStep = std::function<std::string(Engine&)>;

// Makes the steps of a fresh build of a scene; called once per load.
using SceneRecipe = std::function<std::vector<SceneStep>()>;

// A load in progress, shared between the engine and whoever started it.
class SceneLoad {
 public:
  [[nodiscard]] const std::string& sceneName() const { return sceneName_; }
  // 0 .. 0.9 while steps remain (0.9 times the share done), 0.9 when built and waiting
  // to activate, 1 once active.
  [[nodiscard]] float progress() const;
  // True once the scene has been activated.
  [[nodiscard]] bool isDone() const { return done_; }
  [[nodiscard]] bool isBuilt() const { return stepsDone_ == stepCount_ && error_.empty(); }
  [[nodiscard]] bool failed() const { return !error_.empty(); }
  // What the failing step said; empty while the load goes well.
  [[nodiscard]] const std::string& error() const { return error_; }

  // While false the built scene waits; once true it activates at the next frame's start.
  bool allowSceneActivation = false;

  static constexpr float kLoadedProgress = 0.9f;

 private:
  friend class Engine;
  std::string sceneName_;
  std::size_t stepsDone_ = 0;
  std::size_t stepCount_ = 0;
  bool done_ = false;
  std::string error_;
};

}  // namespace engine
