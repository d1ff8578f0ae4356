/*
 * Runs an Engine frame by frame with chosen frame times and checks what happens in each frame and
 * in which order. A frame is run either by step with a duration, or by beginFrame, then input,
 * then runFrame. Hooks, timers and a routine append words to one log, reached through a global
 * pointer that the fixture sets before each of its tests and clears afterwards. Other tests cover
 * scripted actions, pointer clicks and window size.
 */
#include "engine/app/engine.h"

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_builders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "support/frame_delta.h"

using namespace engine;

namespace {

using testing_support::kFrame;

// Must point at a log whenever a Recorder hook or the routine runs, since they write through it
// without a check. Recorder is built by addComponent with no arguments, so it gets its log from
// here.
std::vector<std::string>* gLog = nullptr;

struct Recorder : Behaviour {
  void start() override { gLog->push_back("start"); }
  void fixedUpdate() override { gLog->push_back("fixed"); }
  void update() override { gLog->push_back("update"); }
  void onCollisionEnter(const CollisionEvent&) override { gLog->push_back("collision"); }
};

// Never finishes. It logs once as soon as it is started, then waits, and logs again each time a
// later frame resumes it.
Routine logEveryFrame() {
  for (;;) {
    gLog->push_back("routine");
    co_await nextFrame();
  }
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog = &log; }
  // Runs before the fixture's members are destroyed, so gLog is already null while the engine is
  // torn down. A Recorder hook that ran at destruction could not log.
  void TearDown() override { gLog = nullptr; }
  std::vector<std::string> log;
  // Declared after the log so that it is destroyed first: the callbacks registered with it capture
  // the fixture and append to that log.
  Engine engine{EngineSettings{}};
};

}  // namespace

TEST_F(EngineTest, AFrameRunsItsStagesInOrder) {
  engine.scene().createObject("recorder").addComponent<Recorder>();
  engine.scheduler().registerMethod("call", [this] { log.push_back("call"); });
  engine.routines().start(logEveryFrame());
  log.clear();  // the routine's first run happens at start()
  // A delay of zero is due in the very next step. The call happens once, so it is missing from the
  // second frame's log below.
  engine.scheduler().invoke("call", 0.0f);

  // Two frames of 0.02 s each hold exactly one fixed step apiece.
  engine.step(0.02f);
  const std::vector<std::string> expected{"start", "fixed", "update", "call", "routine"};
  EXPECT_EQ(log, expected);
  log.clear();
  engine.step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"fixed", "update", "routine"}));
}

TEST_F(EngineTest, TimeScaleZeroStopsPhysicsAndTimersButNotFrames) {
  engine.scene().createObject("recorder").addComponent<Recorder>();
  engine.scheduler().registerMethod("call", [this] { log.push_back("call"); });
  engine.scheduler().invoke("call", 0.1f);
  engine.clock().setTimeScale(0.0f);
  log.clear();
  // Scaled time stands still during these 30 frames, so none of the 0.1 s delay is used up, while
  // update runs in each of them.
  for (int i = 0; i < 30; ++i) engine.step(kFrame);
  EXPECT_EQ(std::count(log.begin(), log.end(), "fixed"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "call"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "update"), 30);
  EXPECT_NEAR(engine.clock().realTimeSinceStartup(), 30 * kFrame, 1e-4f);
  EXPECT_FLOAT_EQ(engine.clock().time(), 0.0f);

  engine.clock().setTimeScale(1.0f);
  // Seven frames are enough only while 7 * kFrame reaches the 0.1 s delay, which needs a kFrame of
  // at least about 0.0143 s.
  for (int i = 0; i < 7; ++i) engine.step(kFrame);
  EXPECT_EQ(std::count(log.begin(), log.end(), "call"), 1);
}

TEST_F(EngineTest, ContactEventsArriveAfterTheStepThatMadeThem) {
  Scene& scene = engine.scene();
  GameObject& a = scene.createObject("a");
  a.setPosition({-2, 3.6f, 0});
  auto& body = a.addComponent<Rigidbody>();
  // Keeps the moving sphere level with the other one, both at y = 3.6, so that they meet head on.
  body.setFreezePositionY(true);
  a.addComponent<SphereCollider>(0.5f);
  a.addComponent<Recorder>();
  GameObject& b = scene.createObject("b");
  b.setPosition({0, 3.6f, 0});
  b.addComponent<SphereCollider>(0.5f);
  // The centres start 2 apart and two radii of 0.5 touch at a distance of 1. At 50 units per
  // second a step of 0.02 s covers 1 unit, so the first step only just brings them together, and a
  // second frame follows.
  body.setVelocity({50, 0, 0});
  log.clear();
  engine.step(0.02f);
  engine.step(0.02f);
  // fixed, (world step), collision, update ... in that order within the frame.
  const auto collision = std::find(log.begin(), log.end(), "collision");
  // Has to stop the test when nothing was found, because the next two lines read the entries on
  // either side of this position.
  ASSERT_NE(collision, log.end());
  EXPECT_EQ(*(collision - 1), "fixed");
  EXPECT_EQ(*(collision + 1), "update");
  // The spheres touch when this one is at x = -1, so a smaller x means it has been pushed back.
  EXPECT_LT(a.position().x, -1.0f);  // bounced back off the static sphere
}

TEST_F(EngineTest, ScriptedActionsGoThroughTheUiAndTheOperationTable) {
  Canvas& canvas = ui::makeCanvas(engine.scene());
  engine.setCanvas(canvas);
  int clicks = 0;
  ui::makeButton(canvas.gameObject(), "OkBtn", ui::Anchors::pinned(ui::point::centre, {200, 80}),
                 "OK", Color(0.9f, 0.6f, 0.2f), [&] { ++clicks; });
  GameObject& hidden = ui::makeButton(canvas.gameObject(), "Hidden",
                                      ui::Anchors::pinned(ui::point::centre, {200, 80}), "X",
                                      Color::white(), [&] { ++clicks; })
                           .gameObject();
  // The button still exists but is inactive, so a click on its path has to be reported as a
  // problem, just like a path that names nothing.
  hidden.setActive(false);
  int mode = -1;
  engine.commands().addInt("setGameMode", [&](int v) { mode = v; });

  const UiAction actions[] = {
      {UiAction::Kind::Click, "Canvas/OkBtn"},
      {UiAction::Kind::Call, "setGameMode", "2"},
      {UiAction::Kind::Click, "Canvas/Hidden"},
      {UiAction::Kind::Click, "Canvas/Nowhere"},
  };
  engine.beginFrame(kFrame);
  // Problems come back as text and do not end the run: the failure on Canvas/Hidden does not keep
  // Canvas/Nowhere from being tried and reported too.
  const std::string problems = engine.runFrame(actions);
  // Both buttons add to the same counter, so 1 also shows that the hidden one was not pressed.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(mode, 2);
  EXPECT_NE(problems.find("Canvas/Hidden"), std::string::npos) << problems;
  EXPECT_NE(problems.find("Canvas/Nowhere"), std::string::npos) << problems;
}

TEST_F(EngineTest, ThePointerClicksButtonsAtWindowPixels) {
  Canvas& canvas = ui::makeCanvas(engine.scene());
  engine.setCanvas(canvas);
  int clicks = 0;
  ui::makeButton(canvas.gameObject(), "Corner",
                 ui::Anchors::pinned(ui::point::bottomLeft, {200, 100}), "A", Color::white(),
                 [&] { ++clicks; });
  // Input positions have their origin at the bottom-left: (50, 50) is on the button.
  engine.beginFrame(kFrame);
  engine.input().touchDown(0, {50, 50});
  (void)engine.runFrame();
  engine.beginFrame(kFrame);
  // The press and the release fall in separate frames, so the button has to remember the press
  // from one frame to the next.
  engine.input().touchUp(0);
  (void)engine.runFrame();
  EXPECT_EQ(clicks, 1);
}

namespace {

// After the window is resized, a touch must still land where the camera draws it.
TEST(Engine, AResizedWindowResizesTheMainCamerasViewport) {
  EngineSettings settings;
  settings.screenWidth = 1280;
  settings.screenHeight = 720;
  Engine engine(settings);
  GameObject& object = engine.scene().createObject("Main Camera");
  Camera& camera = object.addComponent<Camera>();
  // Starts at the old window size, so the values checked below can only come from setScreenSize.
  camera.setViewportSize(1280, 720);
  engine.setMainCamera(&camera);
  engine.setScreenSize(1024, 768);
  EXPECT_EQ(camera.viewportWidth(), 1024);
  EXPECT_EQ(camera.viewportHeight(), 768);
  EXPECT_EQ(engine.screenWidth(), 1024);
}

}  // namespace
