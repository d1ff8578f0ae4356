#pragma once
// Builds a small game scene headless (the striker, the 19 pieces, a camera, the rooms and
// a canvas with the nineteen screen panels and the few widgets the game drives), attaches
// the real controller to it through the content's attachGame, and advances it frame by
// frame. The scene is the fixture's own, so the game's tests do not depend on the board
// or canvas builders.
//
//   GameTestContext ctx;
//   ctx.settle();                       // start-up done, the main menu in place
//   ctx.game().switchScreen("Stats");
//   ctx.settle();

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/ui/canvas_layout.h"
#include "engine/app/engine.h"
#include "engine/core/image.h"
#include "game/main_script.h"
#include "support/frame_delta.h"

namespace game_test {

using testing_support::kFrame;

struct ContextOptions {
  // Empty: a fresh directory of the context's own, removed with it.
  std::filesystem::path dataDir;
  std::uint64_t seed = 1;
  int width = 1280;
  int height = 720;
  // Without the canvas the game runs with no UI at all.
  bool withCanvas = true;
  // The banner alone can be left out (the rest of the canvas stays).
  bool withBanner = true;
};

class GameTestContext {
 public:
  explicit GameTestContext(ContextOptions options = {});
  ~GameTestContext();
  GameTestContext(const GameTestContext&) = delete;
  GameTestContext& operator=(const GameTestContext&) = delete;

  [[nodiscard]] engine::Engine& engine() { return *engine_; }
  [[nodiscard]] game::mainScript& game() { return *game_; }
  [[nodiscard]] const content::CanvasLayout& layout() const { return layout_; }
  [[nodiscard]] const std::filesystem::path& dataDir() const { return dataDir_; }
  // Removes the context's folders now, for a death test's dying statement: the child
  // that dies never runs the destructor that would. Open files live on unlinked.
  void removeFilesNow();
  [[nodiscard]] engine::GameObject* find(std::string_view path) const;

  // One frame of dt seconds; `input` runs between the frame's start and its stages, the
  // place where the app feeds the frame's events.
  void frame(float dt = kFrame, const std::function<void(engine::Input&)>& input = {});
  // One frame whose UI stage carries these scripted actions; returns the refusals.
  std::string frameWith(std::initializer_list<engine::UiAction> actions, float dt = kFrame);
  void frames(int count, float dt = kFrame);
  void simulate(float seconds, float dt = kFrame);
  // Frames until the screen animation is at rest on a screen with nothing pending (at
  // most 10 s of frames).
  void settle();
  // A switchScreen followed by settle().
  void goTo(std::string_view screen);
  void backKey();
  // A press and a release of the primary pointer at a window point, one frame each.
  void tap(engine::Vector2 position = {640.0f, 360.0f});

  // The event log, line by line, and the lines of one type.
  [[nodiscard]] std::vector<std::string> events() const;
  [[nodiscard]] std::vector<std::string> events(std::string_view type) const;

  // The state dump of the game.
  [[nodiscard]] std::string state();

 private:
  void buildScene(const ContextOptions& options);

  std::filesystem::path dataDir_;
  bool ownsDataDir_ = false;
  std::filesystem::path eventsPath_;
  std::unique_ptr<engine::Engine> engine_;
  content::CanvasLayout layout_;
  game::mainScript* game_ = nullptr;
  engine::Texture texture_;
  std::deque<engine::Sprite> sprites_;
};

// A unique, empty temporary directory for one test.
[[nodiscard]] std::filesystem::path freshTempDir(std::string_view tag);

}  // namespace game_test
