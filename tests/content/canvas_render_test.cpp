// The screens drawn by the real renderer offscreen over the real board, checked by the
// colours under their parts. With CARROM_CANVAS_SHOTS set to a directory, every screen is
// also written there as a PNG at 1280 x 720, 1024 x 768 and 2400 x 1080, to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/board/board_builder.h"
#include "content/board/board_layout.h"
#include "content/ui/canvas_builder.h"
#include "engine/app/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "support/offscreen_gl.h"

namespace content {
namespace {

using testing_support::Rgb;

const char* const kScreens[] = {
    "MainMenu",      "ModeTypeSelect", "EnterName", "EnterNameSolo", "SelectChallenge",
    "SelectAvatar",  "SelectStriker",  "SelectCue", "About",         "Settings",
    "SelectControl", "Stats",          "InGame",    "Pause",         "GameOver",
    "GameOverSolo",  "MessageBox",     "Help",      "Rules"};

// The screens on which the title stays in view.
bool showsTitle(const std::string& screen) {
  return screen == "MainMenu" || screen == "ModeTypeSelect" || screen == "About" ||
         screen == "MessageBox";
}

class CanvasRender : public testing_support::OffscreenGlTest {
 protected:
  // Builds the board, a camera and the canvas at the given window size.
  void build(int width, int height) {
    engine::EngineSettings settings;
    settings.screenWidth = width;
    settings.screenHeight = height;
    engine_ = std::make_unique<engine::Engine>(settings);
    resources_ = std::make_unique<Resources>();
    buildBoard(*engine_, *resources_);
    engine::GameObject& cameraObject = engine_->scene().createObject("Main Camera");
    cameraObject.setPosition({0.0f, 27.0f, -26.0f});
    cameraObject.lookAt({0.0f, layout::kPieceY, 0.8f});
    camera_ = &cameraObject.addComponent<engine::Camera>();
    camera_->setViewportSize(width, height);
    layout_ = buildCanvas(*engine_, *resources_);
    width_ = width;
    height_ = height;
  }

  // Shows one screen the way the game shows it: its panel alone, the title only where it
  // stays, the fade gone.
  void show(const std::string& screen) {
    for (const char* name : kScreens) {
      engine_->scene().get(std::string("Canvas/") + name).setActive(name == screen);
    }
    engine_->scene().get("Canvas/GameName").setActive(showsTitle(screen));
    if (screen == "MessageBox") engine_->scene().get("Canvas/MainMenu").setActive(true);
    layout_.fade->setActive(false);
  }

  void setText(const std::string& path, const std::string& text) {
    engine_->scene().get(path).getComponent<engine::Text>()->setText(text);
  }

  // Puts in what the game would have filled in by the time each screen is seen.
  void stageAsTheGameWould() {
    engine::GameObject& level = engine_->scene().get("Canvas/SelectChallenge/BG/Viewport/Levels/0");
    for (int k = 1; k < 30; ++k) {
      engine::GameObject& copy = cloneLevelButton(level, k);
      copy.find("Lock")->setActive(k > 4);
    }
    level.find("Lock")->setActive(false);
    layout_.notification->setActive(false);
    setText("Canvas/Pause/BG/StatusText", "Player:  Adam\nTarget Coins:  White");
    setText("Canvas/MessageBox/BG/Text", "ARE YOU SURE YOU WANT TO LEAVE THE GAME PLAY?");
    layout_.messageButtonGroups[2]->setActive(false);
    setText("Canvas/GameOverSolo/Bg/Group/ScoreText", "LEVEL COMPLETED");
    setText("Canvas/GameOverSolo/Bg/Group/BestScoreText", "");
    engine_->scene().get("Canvas/GameOverSolo/PlayAgainBtn").setActive(false);
    engine_->scene().get("Canvas/GameOverSolo/NextLevelBtn").setActive(true);
    // Each screen shape shows another guide picture, so that all of them get seen.
    const std::string guide = width_ == 1280   ? "guides/1"
                              : width_ == 1024 ? "guides/2"
                                               : "guides/3";
    engine_->scene()
        .get("Canvas/Settings/BG/Group0/GuideBtn/Image")
        .getComponent<engine::Image>()
        ->sprite = engine_->resources().sprite(guide);
    setText("Canvas/GameOver/Bg/Group/0/Name", "Adam");
    setText("Canvas/GameOver/Bg/Group/1/Name", "Kali [ CPU ]");
  }

  void draw() {
    engine_->buildDrawList(list_);
    renderer_->render(engine_->scene(), *camera_, list_, width_, height_);
    readBack(width_, height_);
  }

  // The window-pixel centre of an element's rect, origin top-left.
  engine::Vector2 centreOf(const std::string& path) const {
    const engine::ScreenRect r =
        engine_->scene().get(path).getComponent<engine::RectTransform>()->screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }

  std::unique_ptr<Resources> resources_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Camera* camera_ = nullptr;
  CanvasLayout layout_;
  engine::UiDrawList list_;
  int height_ = 0;
};

TEST_F(CanvasRender, TheFadeCoversEverythingInBlackAtFirst) {
  build(1280, 720);
  draw();
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{5, 5}, {640, 360}, {1270, 710}}) {
    const Rgb c = at(x, y);
    EXPECT_LE(c.r + c.g + c.b, 3) << "at " << x << ", " << y;
  }
}

TEST_F(CanvasRender, TheMainActionIsAmberAndTheOtherGamesAreSlate) {
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1280, 720}, {1024, 768}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    build(w, h);
    show("MainMenu");
    draw();
    // Left of the label, inside the button: the button's own colour.
    const auto probe = [&](const std::string& path) {
      const engine::ScreenRect r =
          engine_->scene().get(path).getComponent<engine::RectTransform>()->screenRect();
      return at(int(r.x + 20.0f), int(r.y + r.height * 0.5f));
    };
    const Rgb play = probe("Canvas/MainMenu/PlayVsComputerBtn");
    EXPECT_GT(play.r, 190);
    EXPECT_GT(play.r, play.g + 60);
    EXPECT_GT(play.g, play.b + 60);
    const Rgb practice = probe("Canvas/MainMenu/PracticeBtn");
    EXPECT_LT(practice.r, 90);
    EXPECT_GE(practice.b, practice.r);
    // The label is white over the button: some pixel across its middle is near white.
    const engine::Vector2 c = centreOf("Canvas/MainMenu/PracticeBtn");
    int brightest = 0;
    for (int dx = -60; dx <= 60; ++dx) {
      const Rgb p = at(int(c.x) + dx, int(c.y));
      brightest = std::max(brightest, std::min({p.r, p.g, p.b}));
    }
    EXPECT_GT(brightest, 200);
  }
}

TEST_F(CanvasRender, WritesEveryScreenWhenAskedTo) {
  const char* directory = std::getenv("CARROM_CANVAS_SHOTS");
  if (directory == nullptr)
    GTEST_SKIP() << "set CARROM_CANVAS_SHOTS to a directory to get pictures";
  for (const auto& [w, h] :
       std::vector<std::pair<int, int>>{{1280, 720}, {1024, 768}, {2400, 1080}}) {
    build(w, h);
    stageAsTheGameWould();
    for (const char* screen : kScreens) {
      show(screen);
      draw();
      const std::string path = std::string(directory) + "/" + screen + "_" + std::to_string(w) +
                               "x" + std::to_string(h) + ".png";
      EXPECT_TRUE(renderer_->saveScreenshot(path).ok()) << path;
    }
    show("InGame");
    layout_.notification->setActive(true);
    setText("Canvas/InGame/NotificationParent/Notification/Text", "Adam will break first.");
    draw();
    const std::string path = std::string(directory) + "/InGameBanner_" + std::to_string(w) + "x" +
                             std::to_string(h) + ".png";
    EXPECT_TRUE(renderer_->saveScreenshot(path).ok()) << path;
  }
}

}  // namespace
}  // namespace content
