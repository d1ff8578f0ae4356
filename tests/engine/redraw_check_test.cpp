// Whether a frame needs drawing again: anything that changes the picture does, motion
// below a pixel does not, and slow motion is drawn a few times a second.

#include "engine/render/redraw_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// Drives a RedrawCheck with made-up times in seconds, so the tests neither wait nor render. Each
// test asks needsDraw about the current scene, camera, UI and settings, and calls markDrawn to
// make that state the one later frames are compared with. Asking alone records no draw, so the
// answer stays true until markDrawn follows.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// A box in front of a camera and one UI quad.
struct Picture {
  Picture() {
    GameObject& eye = scene_.createObject("Camera");
    eye.setPosition({0, 0, -10});
    camera_ = &eye.addComponent<Camera>();
    camera_->setViewportSize(kWidth, kHeight);
    box_ = &scene_.createObject("Box");
    renderer_ = &box_->addComponent<MeshRenderer>(&mesh_, Material{});
    ui_.commands.push_back(UiDrawCommand{});
    ui_.commands.back().rect = {10, 10, 100, 40};
  }
  bool needsDraw(double now) {
    return check_.needsDraw(scene_, *camera_, ui_, settings_, kWidth, kHeight, now);
  }
  // Draws the current frame at `now`.
  void drawAt(double now) {
    // A failed assertion returns from this helper only: markDrawn is skipped, but the calling test
    // carries on.
    ASSERT_TRUE(needsDraw(now));
    check_.markDrawn();
  }
  // How far on screen, in pixels, a shift of the box by `units` sideways moves it.
  float pixelsPerUnit() const {
    // Measured at the depth of the box's centre; its nearer faces move slightly more on screen.
    const Vector3 a = camera_->worldToScreenPoint({0, 0, 0});
    const Vector3 b = camera_->worldToScreenPoint({1, 0, 0});
    return std::fabs(b.x - a.x);
  }

  Scene scene_;
  Camera* camera_ = nullptr;
  Mesh mesh_ = meshes::box({2, 2, 2});
  GameObject* box_ = nullptr;
  MeshRenderer* renderer_ = nullptr;
  UiDrawList ui_;
  RenderSettings settings_;
  RedrawCheck check_;
};

class RedrawCheckTest : public ::testing::Test, protected Picture {};

TEST_F(RedrawCheckTest, TheFirstFrameIsDrawnAndAnUnchangedOneIsNot) {
  EXPECT_TRUE(needsDraw(0.0));
  EXPECT_TRUE(needsDraw(0.0)) << "nothing was drawn yet";
  check_.markDrawn();
  // Nearly two seconds of frames, so passing time alone must not cause a redraw.
  for (int frame = 1; frame < 120; ++frame) EXPECT_FALSE(needsDraw(frame / 60.0));
}

TEST_F(RedrawCheckTest, AChangeOfThePictureIsDrawnAtOnce) {
  struct Case {
    const char* what;
    std::function<void(Picture&)> change;
  };
  const Case cases[] = {
      {"colour", [](Picture& t) { t.renderer_->material.baseColor = Color(1, 0, 0); }},
      {"hidden", [](Picture& t) { t.box_->setActive(false); }},
      {"renderer off", [](Picture& t) { t.renderer_->setEnabled(false); }},
      {"mesh edited", [](Picture& t) { t.mesh_.markChanged(); }},
      {"UI moved", [](Picture& t) { t.ui_.commands[0].rect.x += 1.0f; }},
      {"UI faded", [](Picture& t) { t.ui_.commands[0].color.a = 0.5f; }},
      {"UI text",
       [](Picture& t) {
         t.ui_.runs.push_back(TextRun{"PLAY", Color::white()});
         t.ui_.commands[0].runCount = 1;
       }},
      {"clear colour", [](Picture& t) { t.settings_.clearColor = Color(0, 0, 1); }},
      {"big move",
       [](Picture& t) {
         t.box_->setPosition({3, 0, 0});
       }},
      {"turned",
       [](Picture& t) {
         t.box_->setEulerAngles({0, 40, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new Picture for each case keeps earlier changes out. The false answer one frame after
    // drawing shows that the next true one comes from the change itself.
    Picture fresh;
    fresh.drawAt(0.0);
    ASSERT_FALSE(fresh.needsDraw(1.0 / 60.0));
    c.change(fresh);
    EXPECT_TRUE(fresh.needsDraw(2.0 / 60.0));
  }
}

TEST_F(RedrawCheckTest, MotionBelowHalfAPixelIsNeverDrawn) {
  drawAt(0.0);
  const float unit = pixelsPerUnit();
  ASSERT_GT(unit, 1.0f);
  // A fixed shift of 0.3 pixels, held for almost ten seconds: waiting must not turn it into a
  // redraw.
  box_->setPosition({0.3f / unit, 0, 0});
  for (int frame = 1; frame < 600; ++frame) EXPECT_FALSE(needsDraw(frame / 60.0));
}

TEST_F(RedrawCheckTest, SlowMotionIsDrawnAFewTimesASecondAndFastMotionEveryFrame) {
  drawAt(0.0);
  const float unit = pixelsPerUnit();
  // Two pixels a second: drawn once every kSlowInterval.
  int drawn = 0;
  for (int frame = 1; frame <= 240; ++frame) {
    const double now = frame / 60.0;
    // Each frame adds only 1/30 of a pixel, 8 pixels over the 4 seconds. Marking only the frames
    // that need drawing lets the shift since the last drawn picture build up.
    box_->setPosition({float(2.0 * now) / unit, 0, 0});
    if (needsDraw(now)) {
      check_.markDrawn();
      ++drawn;
    }
  }
  EXPECT_NEAR(drawn, 4.0 / RedrawCheck::kSlowInterval, 1.0);
  // Five pixels a frame: every frame.
  for (int frame = 241; frame <= 300; ++frame) {
    // Carries on from the 8 pixels already covered, and 60 steps of 5 end at 308, so the box's
    // centre stays within the 320-pixel half width.
    box_->setPosition(box_->position() + Vector3(5.0f / unit, 0, 0));
    EXPECT_TRUE(needsDraw(frame / 60.0)) << frame;
    check_.markDrawn();
  }
}

TEST_F(RedrawCheckTest, ALostPictureIsDrawnAgain) {
  drawAt(0.0);
  EXPECT_FALSE(needsDraw(0.1));
  // Nothing in the scene changes here, so only this call can turn the answer to true.
  check_.invalidate();
  EXPECT_TRUE(needsDraw(0.2));
}

TEST_F(RedrawCheckTest, ANewSizeIsDrawnAgain) {
  drawAt(0.0);
  // Bypasses the helper, which always passes the fixed size; the camera's viewport stays as it
  // was.
  EXPECT_TRUE(check_.needsDraw(scene_, *camera_, ui_, settings_, kWidth + 1, kHeight, 0.1));
}

}  // namespace
}  // namespace engine
