// The game as it ships: the real scene and screens built by the content, driven headless
// through the same scripted clicks, typing, sliders and keys as an --input script.

#include "content/game_content.h"
#include "engine/app/engine.h"
#include "engine/core/json_writer.h"
#include "engine/ui/button.h"
#include "game/main_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "support/frame_delta.h"

namespace {

namespace fs = std::filesystem;
using engine::UiAction;
using game::mainScript;

using testing_support::kFrame;

// One start of the program against a data directory.
class RealGame {
 public:
  explicit RealGame(const fs::path& dataDir) {
    mainScript::resetProcessWideState();
    engine::EngineSettings settings;
    settings.seed = 11;
    settings.dataDir = dataDir;
    engine_ = std::make_unique<engine::Engine>(settings);
    content_.build(*engine_);
  }
  ~RealGame() {
    engine_.reset();
    mainScript::resetProcessWideState();
  }

  engine::Engine& engine() { return *engine_; }
  mainScript& game() { return *mainScript::instance; }

  std::string frame(std::initializer_list<UiAction> actions = {}) {
    engine_->beginFrame(kFrame);
    return engine_->runFrame(std::span<const UiAction>(actions.begin(), actions.size()));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) (void)frame();
  }
  void click(std::string_view path) {
    const std::string problem = frame({{UiAction::Kind::Click, path}});
    EXPECT_EQ(problem, "") << path;
    frames(60);  // the screen change animates out and in
  }
  void backKey() {
    engine_->beginFrame(kFrame);
    engine_->input().backKey();
    (void)engine_->runFrame();
    frames(60);
  }

 private:
  content::GameContent content_;
  std::unique_ptr<engine::Engine> engine_;
};

class RealSceneScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir_ = fs::temp_directory_path() /
               ("carrom-real-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dataDir_);
  }
  void TearDown() override { fs::remove_all(dataDir_); }
  fs::path dataDir_;
};

TEST_F(RealSceneScenario, MenusAreWalkedWithButtonsAndTheBackKey) {
  RealGame g(dataDir_);
  g.frames(60);  // the first half second nothing moves
  EXPECT_EQ(mainScript::curScreen, "MainMenu");

  struct Step {
    const char* click;  // nullptr: the back key
    const char* screen;
  };
  const Step steps[] = {
      {"Canvas/MainMenu/TwoPlayersBtn", "EnterName"}, {nullptr, "ModeTypeSelect"},
      {nullptr, "MainMenu"},                          {"Canvas/MainMenu/TimeTrialBtn", "EnterNameSolo"},
      {nullptr, "MainMenu"},                          {"Canvas/MainMenu/RulesBtn", "Rules"},
      {nullptr, "MainMenu"},                          {"Canvas/MainMenu/StatsBtn", "Stats"},
      {nullptr, "MainMenu"},                          {"Canvas/MainMenu/AboutBtn", "About"},
      {nullptr, "MainMenu"},                          {"Canvas/MainMenu/SettingsBtn", "Settings"},
      {nullptr, "MainMenu"},
  };
  for (const Step& s : steps) {
    if (s.click != nullptr) {
      g.click(s.click);
    } else {
      g.backKey();
    }
    EXPECT_EQ(mainScript::curScreen, s.screen) << (s.click ? s.click : "back key");
    const engine::GameObject* panel = g.engine().scene().find("Canvas/" + std::string(s.screen));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf()) << s.screen;
  }
}

TEST_F(RealSceneScenario, TheCloseQuestionIsAnsweredBothWays) {
  RealGame g(dataDir_);
  g.frames(60);
  g.backKey();  // on the main menu: ask before closing
  EXPECT_EQ(mainScript::curScreen, "MessageBox");
  g.click("Canvas/MessageBox/BG/Btns/CancelGroup/CancelBtn");
  EXPECT_EQ(mainScript::curScreen, "MainMenu");
  EXPECT_FALSE(g.engine().application().quitRequested());

  g.backKey();
  EXPECT_EQ(mainScript::curScreen, "MessageBox");
  g.click("Canvas/MessageBox/BG/Btns/YesGroup/YesBtn");
  EXPECT_TRUE(g.engine().application().quitRequested());
}

TEST_F(RealSceneScenario, APracticeStartIsAnnouncedAndTheBannerGoesByItself) {
  RealGame g(dataDir_);
  g.frames(60);
  g.click("Canvas/MainMenu/PracticeBtn");
  ASSERT_EQ(mainScript::curScreen, "EnterNameSolo");
  g.click("Canvas/EnterNameSolo/BG/Group/PlayBtn");
  EXPECT_EQ(mainScript::curScreen, "InGame");
  EXPECT_FALSE(g.game().tossDone);
  // "doToss" 2 s after the start, then a 5 s banner that slides away.
  g.frames(int(3.0f / kFrame));
  const mainScript& game = g.game();
  EXPECT_FALSE(game.tossDone);
  g.frames(int(6.0f / kFrame));
  EXPECT_TRUE(game.tossDone);
}

TEST_F(RealSceneScenario, ASecondStartFindsWhatTheFirstChanged) {
  {
    RealGame first(dataDir_);
    first.frames(60);
    EXPECT_EQ(mainScript::startupCounter, 1);
    first.click("Canvas/MainMenu/PracticeBtn");
    ASSERT_EQ(mainScript::curScreen, "EnterNameSolo");
    EXPECT_EQ(first.frame({{UiAction::Kind::Text, "Canvas/EnterNameSolo/BG/Group/NamePlayer",
                            "Meera"}}),
              "");
    // Starting the match saves the names from the screen.
    first.click("Canvas/EnterNameSolo/BG/Group/PlayBtn");
    EXPECT_EQ(mainScript::curScreen, "InGame");
  }
  RealGame second(dataDir_);
  second.frames(2);
  EXPECT_EQ(mainScript::startupCounter, 2);
  EXPECT_EQ(second.game().playerNames[0], "Meera");
  EXPECT_FALSE(mainScript::roomEnabled);
  EXPECT_FLOAT_EQ(mainScript::powderAmountVal, 0.0f);
}

}  // namespace

namespace {

// Every button, slider and toggle of every screen, pressed in turn whatever screen is
// up, with frames between: the game may refuse or ignore, but never crash or hang.
TEST_F(RealSceneScenario, PressingEveryControlInAnyOrderIsSafe) {
  RealGame g(dataDir_);
  g.frames(40);
  std::vector<engine::Button*> buttons;
  for (const auto& object : g.engine().scene().objects()) {
    if (auto* button = object->getComponent<engine::Button>()) buttons.push_back(button);
  }
  ASSERT_GT(buttons.size(), 50u);
  for (engine::Button* button : buttons) {
    if (button->onClick) button->onClick();
    g.frames(3);
  }
  // Back keys until the main menu, then the game is still answering.
  for (int i = 0; i < 12 && mainScript::curScreen != "MainMenu"; ++i) g.backKey();
  g.frames(30);
  EXPECT_FALSE(mainScript::curScreen.empty());
}

}  // namespace
