// The screens the game fills in, drawn by the real renderer offscreen at 16:9 and at 4:3
// after input scripts brought them up: what the player typed and chose is what is drawn,
// the level list shows its highest open level unveiled and in view, a snapped slider's
// knob stands at the neutral value, the pause screen's two status lines are there, and the
// selected striker spins in place. With CARROM_SCREEN_SHOTS set to a directory, each
// checked screen is also written there as a PNG to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_draw_list.h"
#include "scenario/scripted_game.h"
#include "support/offscreen_gl.h"

namespace scenario {
namespace {

using game::mainScript;
using testing_support::Rgb;

struct Shape {
  int width;
  int height;
};
const Shape kShapes[] = {{1280, 720}, {1024, 768}};

int brightness(const Rgb& c) { return std::min({c.r, c.g, c.b}); }

bool near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string describe(const Rgb& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class ScreensRender : public testing_support::OffscreenGlTest {
 protected:
  void SetUp() override {
    OffscreenGlTest::SetUp();
    if (IsSkipped()) return;
    dataDir_ = std::filesystem::temp_directory_path() /
               ("carrom-render-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
  }

  // A fresh start of the game at this window size, with what earlier runs stored.
  ScriptedGame& start(Shape shape, const std::function<void(engine::Store&)>& earlierRuns = {}) {
    game_.reset();
    std::filesystem::remove_all(dataDir_);
    if (earlierRuns) {
      engine::Store store = engine::Store::open(dataDir_);
      earlierRuns(store);
    }
    shape_ = shape;
    game_ = std::make_unique<ScriptedGame>(dataDir_, shape.width, shape.height);
    return *game_;
  }

  // Draws the game's frame as the binary draws it, and writes it out when asked to.
  void draw(const std::string& name) {
    engine::Engine& e = game_->engine();
    renderer_->settings() = e.renderSettings();
    e.buildDrawList(list_);
    ASSERT_NE(e.mainCamera(), nullptr);
    renderer_->render(e.scene(), *e.mainCamera(), list_, shape_.width, shape_.height);
    readBack(shape_.width, shape_.height);
    if (const char* directory = std::getenv("CARROM_SCREEN_SHOTS")) {
      const std::string path = std::string(directory) + "/" + name + "_" +
                               std::to_string(shape_.width) + "x" + std::to_string(shape_.height) +
                               ".png";
      EXPECT_TRUE(renderer_->saveScreenshot(path).ok()) << path;
    }
  }

  [[nodiscard]] engine::ScreenRect rectOf(const std::string& path) {
    return game_->component<engine::RectTransform>(path).screenRect();
  }
  [[nodiscard]] Rgb atFraction(const engine::ScreenRect& r, float u, float v) const {
    return at(int(r.x + r.width * u), int(r.y + r.height * v));
  }
  // The brightest pixel (by its darkest channel) inside a rect.
  [[nodiscard]] int brightestIn(const engine::ScreenRect& r) const {
    int best = 0;
    for (int y = int(r.y) + 1; y < int(r.y + r.height) - 1; ++y) {
      for (int x = int(r.x) + 1; x < int(r.x + r.width) - 1; ++x) {
        best = std::max(best, brightness(at(x, y)));
      }
    }
    return best;
  }
  // Pixels brighter than `threshold` in a rect.
  [[nodiscard]] int brightPixelsIn(const engine::ScreenRect& r, int threshold) const {
    int count = 0;
    for (int y = int(r.y); y < int(r.y + r.height); ++y) {
      for (int x = int(r.x); x < int(r.x + r.width); ++x) {
        if (brightness(at(x, y)) > threshold) ++count;
      }
    }
    return count;
  }

  std::filesystem::path dataDir_;
  std::unique_ptr<ScriptedGame> game_;
  Shape shape_{};
  engine::UiDrawList list_;
};

TEST_F(ScreensRender, TheNameScreenShowsTheTypedNameAndTheChosenPortrait) {
  const std::string group = "Canvas/EnterName/BG/Group/";
  for (const Shape shape : kShapes) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    ScriptedGame& g = start(shape);
    ASSERT_EQ(g.play("0 click Canvas/MainMenu/TwoPlayersBtn\n"), "");
    const engine::ScreenRect field = rectOf(group + "NamePlayer2");
    ASSERT_EQ(g.play("0 click " + group + "NamePlayer2\n1 text " + group +
                     "NamePlayer2 Christopherson\n2 click " + group +
                     "Avatar1\n"
                     "62 click Canvas/SelectAvatar/BG/Avatars/" +
                     // the picture neither player has
                     std::to_string(3 - mainScript::chosenAvatar[0] - mainScript::chosenAvatar[1]) +
                     "\n"),
              "");
    ASSERT_EQ(mainScript::curScreen, "EnterName");
    draw("EnterName");
    // White letters on the dark field, from its left end to most of its width.
    engine::ScreenRect left = field;
    left.width *= 0.25f;
    engine::ScreenRect right = field;
    right.x += field.width * 0.6f;
    right.width = field.width * 0.3f;
    EXPECT_GT(brightPixelsIn(left, 200), 20);
    EXPECT_GT(brightPixelsIn(right, 200), 20) << "the long name is drawn to the right";
    // Player 1's portrait is the picture chosen: its backdrop where the texture has it.
    const engine::Texture& picture = *g.game().avatarTexArray[mainScript::chosenAvatar[0]]->texture;
    const engine::ScreenRect portrait = rectOf(group + "Avatar1");
    for (const auto& [u, v] : {std::pair{0.2f, 0.45f}, std::pair{0.8f, 0.45f}}) {
      const std::uint8_t* p =
          &picture.pixels()[(std::size_t(v * picture.height()) * std::size_t(picture.width()) +
                             std::size_t(u * picture.width())) *
                            4];
      const Rgb drawn = atFraction(portrait, u, v);
      EXPECT_TRUE(near(drawn, {p[0], p[1], p[2]}, 24)) << describe(drawn) << " at " << u;
    }
  }
}

TEST_F(ScreensRender, TheLevelListShowsItsHighestOpenLevelInViewAndUnveiled) {
  const std::string levels = "Canvas/SelectChallenge/BG/Viewport/Levels/";
  for (const Shape shape : kShapes) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    ScriptedGame& g =
        start(shape, [](engine::Store& store) { store.setInt("curChallengeLevel", 14); });
    ASSERT_EQ(g.play("0 click Canvas/MainMenu/ChallengesBtn\n"), "");
    ASSERT_EQ(mainScript::curScreen, "SelectChallenge");
    draw("SelectChallenge");
    const engine::ScreenRect view = rectOf("Canvas/SelectChallenge/BG/Viewport");
    const engine::ScreenRect open = rectOf(levels + "14");
    EXPECT_GE(open.x, view.x - 0.5f);
    EXPECT_LE(open.x + open.width, view.x + view.width + 0.5f);
    // Its number is white; the next level's is veiled grey.
    EXPECT_GT(brightestIn(rectOf(levels + "14/Text")), 235);
    EXPECT_LT(brightestIn(rectOf(levels + "15/Text")), 200);
    // Levels scrolled out of the window are not drawn over the panel beside it.
    const engine::ScreenRect before = rectOf(levels + "0");
    EXPECT_LE(before.x + before.width, view.x + 0.5f);
    EXPECT_LT(brightestIn({view.x - 40.0f, open.y + 10.0f, 30.0f, open.height - 20.0f}), 200);
  }
}

TEST_F(ScreensRender, ASnappedSliderDrawsItsKnobAtTheNeutralValue) {
  const std::string slider = "Canvas/Settings/BG/Group0/SensitivitySlider";
  for (const Shape shape : kShapes) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    ScriptedGame& g = start(shape);
    ASSERT_EQ(g.play("0 click Canvas/MainMenu/SettingsBtn\n60 slider " + slider + " 0.95\n"), "");
    draw("Settings");
    const engine::ScreenRect track = rectOf(slider);
    // The white knob in the middle, amber fill before it, the dark track after it.
    EXPECT_GT(brightness(atFraction(track, 0.5f, 0.5f)), 230);
    const Rgb fill = atFraction(track, 0.25f, 0.5f);
    EXPECT_GT(fill.r, fill.b + 100) << describe(fill);
    EXPECT_LT(brightness(atFraction(track, 0.75f, 0.5f)), 40);
  }
}

TEST_F(ScreensRender, ThePauseScreenShowsBothStatusLines) {
  for (const Shape shape : kShapes) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    ScriptedGame& g = start(shape);
    g.game().playerNames[0] = "Christopherson";
    ASSERT_EQ(g.play("0 call setGameMode 0\n0 call setModeType 1\n0 call startNewGame\n"
                     "480 key back\n"),
              "");
    ASSERT_EQ(mainScript::curScreen, "Pause");
    draw("Pause");
    engine::ScreenRect upper = rectOf("Canvas/Pause/BG/StatusText");
    upper.height *= 0.5f;
    engine::ScreenRect lower = upper;
    lower.y += upper.height;
    EXPECT_GT(brightPixelsIn(upper, 150), 40) << "the player line";
    EXPECT_GT(brightPixelsIn(lower, 150), 40) << "the coins line";
    // The frame of the pause menu is inside the window.
    const engine::ScreenRect panel = rectOf("Canvas/Pause/BG");
    EXPECT_GE(panel.y, 0.0f);
    EXPECT_LE(panel.y + panel.height, float(shape.height));
  }
}

TEST_F(ScreensRender, TheSelectedStrikerSpinsInItsPlace) {
  const std::string strikers = "Canvas/SelectStriker/Strikers/";
  for (const Shape shape : kShapes) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    ScriptedGame& g = start(shape);
    ASSERT_EQ(g.play("0 click Canvas/MainMenu/PracticeBtn\n60 click Canvas/EnterNameSolo/BG/"
                     "Group/StrikerBtn\n120 click " +
                     strikers + "6\n"),
              "");
    g.seconds(1.3f);  // well over a hundred degrees of turn
    draw("SelectStriker");
    // The same places on two cards side by side, found from the skin at rest (a turned
    // element's own rect follows its turn, so only the cards are fixed): the middle of the
    // spinning skin is still its middle, and around it the card shows as around the other.
    const engine::ScreenRect spinningCard = rectOf(strikers + "6");
    const engine::ScreenRect restingCard = rectOf(strikers + "7");
    const engine::ScreenRect skin = rectOf(strikers + "7/mesh");
    const float cx = skin.x + skin.width * 0.5f - restingCard.x;
    const float cy = skin.y + skin.height * 0.5f - restingCard.y;
    const auto onCard = [&](const engine::ScreenRect& card, float dx, float dy) {
      return at(int(card.x + cx + dx * skin.width), int(card.y + cy + dy * skin.height));
    };
    const Rgb centre = onCard(spinningCard, 0.0f, 0.0f);
    EXPECT_GT(centre.g, centre.r + 40) << describe(centre);  // the jade skin
    // Four points on the diagonals, outside the marker ring round the selected skin.
    for (const auto& [dx, dy] : {std::pair{-0.51f, -0.51f}, std::pair{0.51f, -0.51f},
                                 std::pair{-0.51f, 0.51f}, std::pair{0.51f, 0.51f}}) {
      const Rgb around = onCard(spinningCard, dx, dy);
      const Rgb still = onCard(restingCard, dx, dy);
      EXPECT_TRUE(near(around, still, 12)) << describe(around) << " vs " << describe(still);
    }
  }
}

}  // namespace
}  // namespace scenario
