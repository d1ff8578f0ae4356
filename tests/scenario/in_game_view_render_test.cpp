// The in-game view as the player sees it, rendered offscreen at 1280 x 720 by the real
// renderer: at the start of a match, with the guide on or off, and from player 2's side once
// the turn has passed. The checks read the camera's projection of the board and confirm a
// few of its points on the picture. With CARROM_VIEW_SHOTS set to a directory the pictures
// are also written there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/assets/board_texture.h"
#include "content/game_content.h"
#include "engine/app/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_draw_list.h"
#include "game/main_script.h"
#include "support/offscreen_gl_context.h"
#include "support/frame_delta.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game::mainScript;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
using testing_support::kFrame;

struct Rgb {
  int r, g, b;
};

class InGameViewRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gl_ = new testing_support::OffscreenGl(testing_support::makeOffscreenGl(kWidth, kHeight));
    renderer_ = gl_->renderer.get();
  }
  static void TearDownTestSuite() {
    delete gl_;
    gl_ = nullptr;
    renderer_ = nullptr;
  }

  void SetUp() override {
    if (renderer_ == nullptr) CARROM_SKIP_OR_FAIL_WITHOUT_GL(gl_->error);
    mainScript::resetProcessWideState();
    engine_ = std::make_unique<engine::Engine>(engine::EngineSettings{});
    content_ = std::make_unique<content::GameContent>();
    content_->build(*engine_);
    frames(40);
  }
  void TearDown() override {
    engine_.reset();
    content_.reset();
    mainScript::resetProcessWideState();
  }

  mainScript& game() { return *mainScript::instance; }
  engine::Camera& camera() { return *engine_->mainCamera(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->step(kFrame);
  }

  // A two-player match, live, with the camera settled in its rig.
  void startTwoPlayerMatch() {
    game().playerNames = {"Asha", "Ravi"};
    game().setGameMode(mainScript::CLASSIC);
    game().setModeType(mainScript::TWO_PLAYER);
    game().startNewGame();
    for (int i = 0; i < 900 && !game().tossDone; ++i) frames(1);
    ASSERT_TRUE(game().tossDone);
    frames(180);
  }

  void draw(const std::string& name) {
    renderer_->settings() = engine_->renderSettings();
    engine_->buildDrawList(ui_);
    renderer_->render(engine_->scene(), camera(), ui_, kWidth, kHeight);
    int w = 0, h = 0;
    ASSERT_TRUE(renderer_->readPixels(pixels_, w, h).ok());
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    if (const char* dir = std::getenv("CARROM_VIEW_SHOTS")) {
      EXPECT_TRUE(renderer_->saveScreenshot(std::string(dir) + "/" + name + ".png").ok());
    }
  }

  // Where a world point is seen: window pixels, origin bottom-left.
  Vector2 seen(const Vector3& world) {
    const Vector3 p = camera().worldToScreenPoint(world);
    EXPECT_GT(p.z, 0.0f) << "behind the camera";
    return {p.x, p.y};
  }
  // The pixel under a world point.
  Rgb pixelAt(const Vector3& world) {
    const Vector2 p = seen(world);
    const int x = std::clamp(int(p.x), 0, kWidth - 1);
    const int y = std::clamp(kHeight - 1 - int(p.y), 0, kHeight - 1);
    const std::uint8_t* q = &pixels_[(std::size_t(y) * kWidth + std::size_t(x)) * 4];
    return {q[0], q[1], q[2]};
  }
  // The spread of brightness (r + g + b) along the row under a world point, within
  // `reach` pixels either side: a drawn line stands out of the grain.
  int contrastNear(const Vector3& world, int reach) {
    const Vector2 p = seen(world);
    const int y = std::clamp(kHeight - 1 - int(p.y), 0, kHeight - 1);
    int lowest = 3 * 255;
    int highest = 0;
    for (int x = std::max(0, int(p.x) - reach); x <= std::min(kWidth - 1, int(p.x) + reach); ++x) {
      const std::uint8_t* q = &pixels_[(std::size_t(y) * kWidth + std::size_t(x)) * 4];
      lowest = std::min(lowest, q[0] + q[1] + q[2]);
      highest = std::max(highest, q[0] + q[1] + q[2]);
    }
    return highest - lowest;
  }
  static bool isMaple(const Rgb& c) { return c.r > 150 && c.r > c.g && c.g > c.b + 20; }
  static bool isRed(const Rgb& c) { return c.r > 120 && c.r > 2 * c.g && c.r > 2 * c.b; }

  // What the player at `baselineZ` must see: the striker low on the screen, the board
  // filling most of the width from the near corners up, the base circle on their right
  // (x of `rightSign`) red and right of the striker, the surface before them maple.
  void expectPlayersView(float baselineZ, float rightSign) {
    const Vector3 striker = game().cueBallObj->position();
    EXPECT_NEAR(striker.z, baselineZ, 1e-3f);
    const Vector2 s = seen(striker);
    EXPECT_LT(s.y, kHeight * 0.45f);
    EXPECT_GT(s.y, kHeight * 0.15f);

    const float near = baselineZ < 0 ? -14.0f : 14.0f;
    const Vector2 nearLeft = seen({-rightSign * 14.0f, 3.6f, near});
    const Vector2 nearRight = seen({rightSign * 14.0f, 3.6f, near});
    const Vector2 farLeft = seen({-rightSign * 14.0f, 3.6f, -near});
    const Vector2 farRight = seen({rightSign * 14.0f, 3.6f, -near});
    EXPECT_LT(nearLeft.x, nearRight.x);
    EXPECT_GT(nearRight.x - nearLeft.x, kWidth * 0.55f);
    // The lens keeps the board in the middle wherever the striker stands on its baseline.
    EXPECT_NEAR((nearLeft.x + nearRight.x) * 0.5f, kWidth * 0.5f, kWidth * 0.02f);
    for (const Vector2 corner : {nearLeft, nearRight, farLeft, farRight}) {
      EXPECT_GT(corner.x, 0.0f);
      EXPECT_LT(corner.x, float(kWidth));
      EXPECT_GT(corner.y, 0.0f);
      EXPECT_LT(corner.y, float(kHeight));
    }
    EXPECT_LT(nearLeft.y, kHeight * 0.3f);
    EXPECT_GT(farLeft.y, kHeight * 0.7f);
    // The far edge is further away, so it looks narrower.
    EXPECT_LT(farRight.x - farLeft.x, nearRight.x - nearLeft.x);

    const float circleZ =
        baselineZ < 0 ? -content::board::kBaseCircleAcross : content::board::kBaseCircleAcross;
    const Vector3 rightCircle(rightSign * content::board::kBaseCircleAlong, 3.6f, circleZ);
    const Vector3 leftCircle(-rightSign * content::board::kBaseCircleAlong, 3.6f, circleZ);
    EXPECT_GT(seen(rightCircle).x, s.x);
    EXPECT_LT(seen(leftCircle).x, s.x);
    EXPECT_TRUE(isRed(pixelAt(rightCircle)));
    EXPECT_TRUE(isRed(pixelAt(leftCircle)));
    const Vector3 between = striker + (Vector3(0.0f, 3.6f, 0.0f) - striker) * 0.35f;
    EXPECT_TRUE(isMaple(pixelAt(between + Vector3(1.2f, 0.0f, 0.0f))));
  }

  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<content::GameContent> content_;
  engine::UiDrawList ui_;
  std::vector<std::uint8_t> pixels_;

  static inline testing_support::OffscreenGl* gl_ = nullptr;
  static inline engine::Renderer* renderer_ = nullptr;
};

TEST_F(InGameViewRender, PlayerOneSeesTheBoardFromTheNearBaseline) {
  startTwoPlayerMatch();
  draw("player1");
  expectPlayersView(-9.5f, 1.0f);
}

TEST_F(InGameViewRender, PlayerTwoSeesItFromTheOtherSideOnceTheTurnPasses) {
  startTwoPlayerMatch();
  // A shot of no power pockets nothing: the turn passes.
  game().hitTheBall(0.0f);
  for (int i = 0; i < 300 && mainScript::currentTurn != game::PLAYER_2; ++i) frames(1);
  ASSERT_EQ(mainScript::currentTurn, game::PLAYER_2);
  frames(180);
  draw("player2");
  // Player 2 looks along -z: their right is -x.
  expectPlayersView(9.5f, -1.0f);
}

TEST_F(InGameViewRender, TheGuideLineShowsOnlyWhenAGuideIsChosen) {
  startTwoPlayerMatch();
  // Aimed at the rack, so every guide has a contact to draw.
  const Vector3 striker = game().cueBallObj->position();
  const float yaw = std::atan2(-striker.x, -striker.z) * 57.29578f;
  game().inputToRotTarget.x = yaw;
  game().inputToRotValue.x = yaw;
  frames(60);
  const Vector3 along = striker + game().cueParentObjTransform->forward() * 2.5f;
  const Vector3 aside = along + game().cueParentObjTransform->right() * 1.0f;
  struct Case {
    mainScript::GUIDE_TYPE guide;
    const char* name;
    bool line;
  };
  for (const Case c :
       {Case{mainScript::NO, "guide_no", false}, Case{mainScript::MED, "guide_med", true},
        Case{mainScript::FULL, "guide_full", true}, Case{mainScript::LONG, "guide_long", true}}) {
    game().guideType = c.guide;
    game().showGuideWithType(c.guide);
    frames(2);
    draw(c.name);
    // The line is a light core with dark edges, a few pixels wide; a unit to its side the
    // board shows only its grain.
    EXPECT_TRUE(isMaple(pixelAt(aside))) << c.name;
    EXPECT_LT(contrastNear(aside, 5), 45) << c.name;
    if (c.line) {
      EXPECT_GT(contrastNear(along, 5), 70) << c.name;
    } else {
      EXPECT_LT(contrastNear(along, 5), 45) << c.name;
    }
  }
}

}  // namespace
