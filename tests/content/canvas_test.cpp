// The canvas as the game meets it: every path it looks up, every control bound to one of
// its public operations with an argument of the right kind, the main menu's calls in
// order, what the builder reports, and the challenge level strip.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/ui/canvas_builder.h"
#include "content/ui/ui_binding.h"
#include "engine/app/engine.h"
#include "engine/ui/ui_builders.h"

namespace content {
namespace {

using engine::ArgKind;
using engine::GameObject;

// Builds the canvas on a new engine, stands recorders in for the game's operations, presses the
// controls through the event system and compares what was recorded with tables of expected names
// and arguments. The fixture's setup registers one recorder per entry of the operation table; a
// click or slider move then appends to a shared call list in the order the operations ran. Tests
// that compare that list clear it before each action, because they check its exact length. The
// remaining tests read the object tree and the layout record directly. The screen names below
// drive the loops, so a panel missing from them is not covered there.
const char* const kScreens[] = {
    "MainMenu",      "ModeTypeSelect", "EnterName", "EnterNameSolo", "SelectChallenge",
    "SelectAvatar",  "SelectStriker",  "SelectCue", "About",         "Settings",
    "SelectControl", "Stats",          "InGame",    "Pause",         "GameOver",
    "GameOverSolo",  "MessageBox",     "Help",      "Rules"};

// The game's public operations the screens may call, with the argument each takes.
const std::map<std::string, ArgKind> kOperations = {
    {"switchScreen", ArgKind::String},
    {"setGameMode", ArgKind::Int},
    {"setModeType", ArgKind::Int},
    {"cycleRuleSet", ArgKind::None},
    {"cycleStrokeTimer", ArgKind::None},
    {"startNewGame", ArgKind::None},
    {"goToSelectAvatar", ArgKind::Int},
    {"onAvatarSelected", ArgKind::Int},
    {"onAiLevelSelected", ArgKind::Int},
    {"goToStrikerSelect", ArgKind::None},
    {"onStrikerSelected", ArgKind::Int},
    {"goToChallengeSelect", ArgKind::None},
    {"startChallengeLevel", ArgKind::Int},
    {"onClickSelControlBtns", ArgKind::Int},
    {"onClickSelControlContinue", ArgKind::None},
    {"goToSettings", ArgKind::None},
    {"goToIndivisualControlSelection", ArgKind::None},
    {"onClickControlSelection", ArgKind::Int},
    {"onClickHandModeSelect", ArgKind::Int},
    {"onClickGuideSelection", ArgKind::None},
    {"switchRulesGroup", ArgKind::Int},
    {"askResetStats", ArgKind::None},
    {"askRestartGame", ArgKind::None},
    {"askQuitGame", ArgKind::None},
    {"askResetGame", ArgKind::None},
    {"backButtonFunctions", ArgKind::None},
    {"messageBoxOnYes", ArgKind::None},
    {"onClickPlayAgainBtn", ArgKind::None},
    {"ShowInt", ArgKind::None},
    {"gameNameIn", ArgKind::None},
    {"gameNameOut", ArgKind::None},
    {"playButtonClickSound", ArgKind::None},
    {"setPowerOnStrikeBtn", ArgKind::None},
    {"undoLastShot", ArgKind::None},
    {"replayLastShot", ArgKind::None},
    {"toggleReplaySpeed", ArgKind::None},
    {"endReplay", ArgKind::None},
    {"showCoachingAgain", ArgKind::None},
    {"onClickCoinPatterns", ArgKind::None},
    {"onClickTextSize", ArgKind::None},
    {"reRack", ArgKind::None},
    {"onClickPlaceCueOkBtn", ArgKind::None},
    {"onSensitivitySliderValueChange", ArgKind::Float},
    {"onPowderAmountSliderValueChange", ArgKind::Float},
    {"onMusicSliderValueChange", ArgKind::Float},
    {"onSoundEnabledToggle", ArgKind::Int},
    {"onRoomEnabledToggle", ArgKind::Int},
    {"setStrikePowerVal_SetPower", ArgKind::Float},
    {"setStrikePowerVal_PowerFlick", ArgKind::Float},
};

// One recorded operation. Integers are kept as decimal text so they can be compared directly with
// the argument text bound to a control: setGameMode called with 2 becomes name "setGameMode",
// argument "2", value 0. An operation without an argument leaves the text empty.
struct Call {
  std::string name;
  std::string argument;  // floats are kept in `value`
  float value = 0.0f;
};

// GoogleTest makes a new fixture object for each test, so a test may switch panels, clone buttons
// or move the strip without putting anything back.
class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::Engine>(engine::EngineSettings{});
    // The canvas is built before any operation is registered, so the controls have to find their
    // operations by name when they are used, not when they are built.
    layout_ = buildCanvas(*engine_, resources_);
    // Every operation records its call, as the game's would run it.
    for (const auto& [name, kind] : kOperations) {
      engine::CommandRegistry& commands = engine_->commands();
      // The recorder runs long after this pass of the loop, so it captures its own copy of the
      // name by value.
      const std::string op = name;
      // Registration has to match the kind in the table, since the registry has a separate add
      // call for each argument type. A wrong kind in the table would show up as a control whose
      // operation does not run or whose argument does not fit.
      switch (kind) {
        case ArgKind::None:
          commands.add(op, [this, op] { calls_.push_back({op, {}}); });
          break;
        case ArgKind::Int:
          commands.addInt(op, [this, op](int v) { calls_.push_back({op, std::to_string(v)}); });
          break;
        case ArgKind::Float:
          // The number is stored as it came, with the text left empty, so a slider test can
          // compare it within a tolerance instead of matching rounded text.
          commands.addFloat(op, [this, op](float v) { calls_.push_back({op, {}, v}); });
          break;
        case ArgKind::String:
          commands.addString(op, [this, op](const std::string& v) { calls_.push_back({op, v}); });
          break;
      }
    }
  }

  // Gives a reference, which suits paths that have to exist. Tests that want to report a missing
  // path use the scene's find instead, which gives a pointer they can check for null.
  GameObject& get(const std::string& path) { return engine_->scene().get(path); }

  // Only this screen's panel active, and everything in it, hidden parts included.
  void showAll(const std::string& screen) {
    for (const char* name : kScreens) get(std::string("Canvas/") + name).setActive(name == screen);
    // Switching on the panel alone would leave parts hidden by their own flag out of reach, so the
    // whole tree below it is switched on as well.
    activateTree(get("Canvas/" + screen));
  }
  // Walks parent first, then children, and ends at objects with no children. The earlier flags are
  // not remembered: a later showAll for another screen switches off only this panel, and its parts
  // stay on.
  static void activateTree(GameObject& object) {
    object.setActive(true);
    for (GameObject* child : object.children()) activateTree(*child);
  }

  // Members are destroyed in reverse order, so the resources handed to buildCanvas by reference
  // are declared before the engine and outlive it.
  Resources resources_;
  std::unique_ptr<engine::Engine> engine_;
  // Holds plain pointers to objects in the engine's scene, so they are good only while engine_
  // lives.
  CanvasLayout layout_;
  // Filled by the recorders through the captured fixture pointer, in the order the operations run.
  std::vector<Call> calls_;
};

TEST_F(CanvasTest, EveryScreenIsAPanelCoveringTheCanvas) {
  const GameObject& canvas = get("Canvas");
  ASSERT_NE(canvas.getComponent<engine::Canvas>(), nullptr);
  EXPECT_EQ(engine_->canvas(), layout_.canvas);
  for (const char* name : kScreens) {
    SCOPED_TRACE(name);
    // Uses find so that a missing panel is reported under its name by the null check before
    // anything is read from it.
    GameObject* panel = engine_->scene().find(std::string("Canvas/") + name);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parent(), &canvas);
    const auto* rect = panel->getComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // Anchors at opposite corners with no extra size make the panel exactly as large as its
    // parent, whatever the window size. All three values are needed: a sizeDelta other than zero
    // would make the panel larger or smaller than the canvas.
    EXPECT_EQ(rect->anchorMin, engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(rect->anchorMax, engine::Vector2(1.0f, 1.0f));
    EXPECT_EQ(rect->sizeDelta, engine::Vector2(0.0f, 0.0f));
    // The main menu is the first screen; the others wait to be shown.
    EXPECT_EQ(panel->activeSelf(), std::string(name) == "MainMenu");
  }
  // The fade starts switched on, over the main menu, and stays until something switches it off.
  EXPECT_TRUE(layout_.fade->activeSelf());
}

// The component a looked-up path has to carry. Any asks only for a RectTransform, for objects that
// are just moved, shown or used as parents, and Group means a CanvasGroup.
enum class Part { Any, Text, Image, Button, Slider, Toggle, Field, Group };

// The switch has no default, so a compiler that checks enum switches can point out a new Part
// without a case here.
bool hasPart(const GameObject& object, Part part) {
  switch (part) {
    case Part::Any:
      return object.getComponent<engine::RectTransform>() != nullptr;
    case Part::Text:
      return object.getComponent<engine::Text>() != nullptr;
    case Part::Image:
      return object.getComponent<engine::Image>() != nullptr;
    case Part::Button:
      return object.getComponent<engine::Button>() != nullptr;
    case Part::Slider:
      return object.getComponent<engine::Slider>() != nullptr;
    case Part::Toggle:
      return object.getComponent<engine::Toggle>() != nullptr;
    case Part::Field:
      return object.getComponent<engine::InputField>() != nullptr;
    case Part::Group:
      return object.getComponent<engine::CanvasGroup>() != nullptr;
  }
  // Reached only with a value outside the enumerators, but a function returning bool needs a
  // result on this path too.
  return false;
}

TEST_F(CanvasTest, EveryPathTheGameLooksUpHoldsWhatItExpects) {
  struct Case {
    std::string path;
    Part part;
  };
  // One component is checked per entry, so a path that needs two is listed twice:
  // BottomBlinkingText has to be a Text and also carry a CanvasGroup.
  std::vector<Case> cases = {
      {"Canvas/InGame/NotificationParent/Notification", Part::Image},
      {"Canvas/InGame/NotificationParent/Notification/Text", Part::Text},
      {"Canvas/InGame/NotificationParent/Notification/Avatar1", Part::Image},
      {"Canvas/InGame/NotificationParent/Notification/Avatar2", Part::Image},
      {"Canvas/InGame/OkBtn", Part::Any},
      {"Canvas/InGame/OkBtn/Btn", Part::Button},
      {"Canvas/InGame/LeftSideBtnsParent", Part::Any},
      {"Canvas/InGame/LeftSideBtnsParent/PauseBtn", Part::Button},
      {"Canvas/InGame/PowerValDisplay", Part::Any},
      {"Canvas/InGame/PowerValDisplay/Text", Part::Text},
      {"Canvas/InGame/PowerMeters", Part::Any},
      {"Canvas/InGame/PowerMeters/Parent/SetPower", Part::Any},
      {"Canvas/InGame/PowerMeters/Parent/SetPower/Slider", Part::Slider},
      {"Canvas/InGame/PowerMeters/Parent/SetPower/Slider/Fill", Part::Image},
      {"Canvas/InGame/PowerMeters/Parent/SetPower/StrikeBtn", Part::Button},
      {"Canvas/InGame/PowerMeters/Parent/PowerFlick/Slider", Part::Slider},
      {"Canvas/InGame/BottomBlinkingText", Part::Text},
      {"Canvas/InGame/BottomBlinkingText", Part::Group},
      {"Canvas/InGame/GuiBallDisplay/Image", Part::Image},
      {"Canvas/InGame/GuiScoreDisplay", Part::Text},
      {"Canvas/InGame/GuiScoreDisplay/MultiplierText", Part::Text},
      {"Canvas/InGame/RightSideText", Part::Text},
      {"Canvas/InGame/RightSideText/Title", Part::Text},
      {"Canvas/Settings/BG/Group0/GuideBtn", Part::Button},
      {"Canvas/Settings/BG/Group0/GuideBtn/Image", Part::Image},
      {"Canvas/Settings/BG/Group0/GuideBtn/Text", Part::Text},
      {"Canvas/Settings/BG/Group0/SensitivitySlider", Part::Slider},
      {"Canvas/Settings/BG/Group0/PowderAmountSlider", Part::Slider},
      {"Canvas/Settings/BG/Group0/MusicSlider", Part::Slider},
      {"Canvas/Settings/BG/Group0/SoundToggle", Part::Toggle},
      {"Canvas/Settings/BG/Group0/SoundToggle/Background", Part::Image},
      {"Canvas/Settings/BG/Group0/RoomToggle", Part::Toggle},
      {"Canvas/Rules/BG/TabGroup/TabBtn0/SelectedArrow", Part::Image},
      {"Canvas/EnterName/BG/Group/ForSinglePlayer", Part::Any},
      {"Canvas/EnterName/BG/Group/NamePlayer1", Part::Field},
      {"Canvas/EnterName/BG/Group/NamePlayer2", Part::Field},
      {"Canvas/EnterName/BG/Group/Avatar1", Part::Image},
      {"Canvas/EnterName/BG/Group/Avatar2", Part::Image},
      {"Canvas/EnterName/BG/Group/ForSinglePlayer/AiBtn1/Selected", Part::Image},
      {"Canvas/EnterNameSolo/BG/Title", Part::Text},
      {"Canvas/EnterNameSolo/BG/Group/NamePlayer", Part::Field},
      {"Canvas/EnterNameSolo/BG/Group/Avatar", Part::Image},
      {"Canvas/SelectAvatar/BG/Title", Part::Text},
      {"Canvas/SelectStriker/Strikers/0/Selected", Part::Image},
      {"Canvas/SelectChallenge/BG/Viewport/Levels", Part::Any},
      {"Canvas/SelectChallenge/BG/Viewport/Levels/0", Part::Button},
      {"Canvas/SelectChallenge/BG/Viewport/Levels/0/Lock", Part::Image},
      {"Canvas/GameOver/Bg/Group/0", Part::Image},
      {"Canvas/GameOver/Bg/Group/1", Part::Image},
      {"Canvas/GameOver/Bg/Group/0/Name", Part::Text},
      {"Canvas/GameOver/Bg/Group/1/Name", Part::Text},
      {"Canvas/GameOver/Bg/Group/0/Winner", Part::Image},
      {"Canvas/GameOver/Bg/RackText", Part::Text},
      {"Canvas/GameOverSolo/Bg/Group/ScoreText", Part::Text},
      {"Canvas/GameOverSolo/Bg/Group/ScoreText/ParticleStar", Part::Any},
      {"Canvas/GameOverSolo/Bg/Group/BestScoreText", Part::Text},
      {"Canvas/GameOverSolo/PlayAgainBtn", Part::Button},
      {"Canvas/GameOverSolo/NextLevelBtn", Part::Button},
      {"Canvas/Pause/BG/StatusText", Part::Text},
      {"Canvas/MessageBox/BG/Text", Part::Text},
      {"Canvas/Fade", Part::Image},
  };
  for (int k = 0; k < 6; ++k)
    cases.push_back({"Canvas/InGame/BTBBallsDisplay/" + std::to_string(k), Part::Image});
  // Numbered children start at 0, so k = 2 adds, among others, Rules/BG/TabGroup/TabBtn2 and the
  // portrait of avatar 2.
  for (int k = 0; k < 3; ++k) {
    const std::string i = std::to_string(k);
    cases.push_back({"Canvas/Rules/BG/Group" + i, Part::Group});
    cases.push_back({"Canvas/Rules/BG/TabGroup/TabBtn" + i, Part::Button});
    cases.push_back({"Canvas/EnterName/BG/Group/ForSinglePlayer/AiBtn" + i, Part::Button});
    cases.push_back({"Canvas/SelectAvatar/BG/Avatars/" + i + "/Portrait", Part::Image});
  }
  for (int k = 0; k < 2; ++k) {
    const std::string i = std::to_string(k);
    cases.push_back({"Canvas/Settings/BG/Group0/ControlBtn" + i + "/Label", Part::Text});
    cases.push_back({"Canvas/Settings/BG/Group0/HandBtn" + i + "/Label", Part::Text});
  }
  // Each of the ten strikers appears in three places: as a button with a mesh image on the
  // selection screen, and as a plain image inside the striker button of both name screens. That
  // makes four entries per number, the last set ending in 9.
  for (int k = 0; k < 10; ++k) {
    const std::string i = std::to_string(k);
    cases.push_back({"Canvas/SelectStriker/Strikers/" + i, Part::Button});
    cases.push_back({"Canvas/SelectStriker/Strikers/" + i + "/mesh", Part::Image});
    cases.push_back({"Canvas/EnterName/BG/Group/StrikerBtn/Strikers/" + i, Part::Image});
    cases.push_back({"Canvas/EnterNameSolo/BG/Group/StrikerBtn/Strikers/" + i, Part::Image});
  }
  const char* counters[] = {"GamesPlayed", "GamesWon",  "CoinsPocketed",
                            "TimePlayed",  "BestScore", "TimesOpened"};
  for (const char* counter : counters) {
    cases.push_back({std::string("Canvas/Stats/BG/Group/") + counter + "/Value", Part::Text});
  }
  for (const Case& c : cases) {
    GameObject* object = engine_->scene().find(c.path);
    // A missing path ends the test here, because the next check dereferences the object. A wrong
    // component is only noted, so the other paths are still checked.
    ASSERT_NE(object, nullptr) << c.path;
    EXPECT_TRUE(hasPart(*object, c.part)) << c.path;
  }
  // The level copies take their number from the template's first child.
  EXPECT_EQ(get("Canvas/SelectChallenge/BG/Viewport/Levels/0").children().front()->name(), "Text");
}

// A text argument as the operation of the given kind would read it.
bool argumentFits(ArgKind kind, const std::string& argument) {
  // Decides whether bound text suits an operation without running it. An operation that takes
  // nothing must have empty text, so a stray argument counts as a mismatch.
  switch (kind) {
    case ArgKind::None:
      return argument.empty();
    case ArgKind::Int: {
      // std::stoi throws on an empty string, so that case is turned into a plain false first.
      if (argument.empty()) return false;
      std::size_t used = 0;
      (void)std::stoi(argument, &used);
      // std::stoi stops at the first character it cannot use and reports how many it read. "12"
      // reads 2 of 2 and fits; "12a" also reads 2, but its size is 3, so it is refused.
      return used == argument.size();
    }
    case ArgKind::Float:
      return false;  // only sliders pass floats, from their value
    case ArgKind::String:
      return !argument.empty();
  }
  return false;
}

// Sorts the controls of each screen into fields, sliders, toggles and buttons, and works each one
// through the event system. What the binding promises is checked against the operation table
// first, and what was really called is checked after.
TEST_F(CanvasTest, EveryControlRunsKnownOperationsWithArgumentsTheyTake) {
  engine::EventSystem& events = *engine_->eventSystem();
  // Sliders and toggles are counted over all screens for the totals at the end, while buttons are
  // counted afresh per screen.
  int sliders = 0, toggles = 0;
  for (const char* screen : kScreens) {
    SCOPED_TRACE(screen);
    int buttons = 0;
    showAll(screen);
    // The controls are gathered before any is pressed. A click can move objects to another parent,
    // as the marker on SelectControl does, and that would change the child lists during the walk.
    std::vector<GameObject*> controls;
    // Held in a std::function so that the lambda can call itself by name; it captures itself by
    // reference and is used only while it is in scope.
    std::function<void(GameObject&)> collect = [&](GameObject& object) {
      if (object.getComponent<engine::Selectable>() != nullptr) controls.push_back(&object);
      for (GameObject* child : object.children()) collect(*child);
    };
    collect(get(std::string("Canvas/") + screen));
    for (GameObject* control : controls) {
      const std::string path = control->path();
      SCOPED_TRACE(path);
      if (control->getComponent<engine::InputField>() != nullptr) continue;  // read, not bound
      const auto* bound = control->getComponent<ui::BoundOperations>();
      ASSERT_NE(bound, nullptr);
      ASSERT_FALSE(bound->operations.empty());
      calls_.clear();
      if (auto* slider = control->getComponent<engine::Slider>()) {
        ++sliders;
        ASSERT_EQ(bound->operations.size(), 1u);
        const ui::Operation& op = bound->operations.front();
        ASSERT_TRUE(kOperations.contains(op.name)) << op.name;
        EXPECT_EQ(kOperations.at(op.name), ArgKind::Float) << op.name;
        // A quarter of the way along is off both ends and tells a real value from a normalised
        // one: with a range of 0 to 10 the target is 2.5, so an operation handed 0.25 would fail.
        const float target = slider->minValue() + 0.25f * (slider->maxValue() - slider->minValue());
        ASSERT_TRUE(events.setSlider(*control, target));
        ASSERT_EQ(calls_.size(), 1u);
        EXPECT_EQ(calls_[0].name, op.name);
        EXPECT_NEAR(calls_[0].value, target, 1e-5f);
        continue;
      }
      if (auto* toggle = control->getComponent<engine::Toggle>()) {
        ++toggles;
        ASSERT_EQ(bound->operations.size(), 1u);
        ASSERT_TRUE(kOperations.contains(bound->operations[0].name));
        EXPECT_EQ(kOperations.at(bound->operations[0].name), ArgKind::Int);
        // The starting state differs between toggles, so the expected arguments follow from it: a
        // toggle that was on passes "0" and then "1". The second click also leaves it as it was
        // found.
        const bool wasOn = toggle->isOn();
        ASSERT_TRUE(events.click(*control));
        ASSERT_TRUE(events.click(*control));
        ASSERT_EQ(calls_.size(), 2u);
        EXPECT_EQ(calls_[0].argument, wasOn ? "0" : "1");
        EXPECT_EQ(calls_[1].argument, wasOn ? "1" : "0");
        continue;
      }
      for (const ui::Operation& op : bound->operations) {
        ASSERT_TRUE(kOperations.contains(op.name)) << op.name;
        EXPECT_TRUE(argumentFits(kOperations.at(op.name), op.argument))
            << op.name << " " << op.argument;
      }
      ++buttons;
      ASSERT_TRUE(events.click(*control));
      // The lengths must agree before the loop below, which indexes both lists with the same
      // number.
      ASSERT_EQ(calls_.size(), bound->operations.size());
      for (std::size_t i = 0; i < calls_.size(); ++i) {
        EXPECT_EQ(calls_[i].name, bound->operations[i].name);
        // Integer arguments went from text to int and back, so the bound text has to be in plain
        // decimal form: "2" comes back as "2", while "02" would not match.
        EXPECT_EQ(calls_[i].argument, bound->operations[i].argument);
      }
    }
    // Every screen offers something to press. Any tap closes the help, so its one button
    // only brings the first match's tips back.
    if (screen == std::string("Help")) {
      EXPECT_EQ(buttons, 1);
    } else {
      EXPECT_GT(buttons, 0);
    }
  }
  // The settings hold three sliders and two switches, the power meter two sliders.
  EXPECT_EQ(sliders, 5);
  EXPECT_EQ(toggles, 2);
}

TEST_F(CanvasTest, TheMainMenuButtonsOpenEachGameAndScreenInOrder) {
  struct Case {
    const char* button;
    std::vector<std::pair<std::string, std::string>> calls;
  };
  const std::pair<std::string, std::string> click{"playButtonClickSound", ""};
  // Time trial and practice share everything but the mode number, 2 against 3. About has no
  // gameNameOut, since the title stays in view on that screen.
  const std::vector<Case> cases = {
      {"PlayVsComputerBtn",
       {click,
        {"setGameMode", "0"},
        {"setModeType", "0"},
        {"gameNameOut", ""},
        {"switchScreen", "EnterName"}}},
      {"TwoPlayersBtn",
       {click,
        {"setGameMode", "0"},
        {"setModeType", "1"},
        {"gameNameOut", ""},
        {"switchScreen", "EnterName"}}},
      {"ChallengesBtn", {click, {"goToChallengeSelect", ""}}},
      {"TimeTrialBtn",
       {click,
        {"setGameMode", "2"},
        {"setModeType", "2"},
        {"gameNameOut", ""},
        {"switchScreen", "EnterNameSolo"}}},
      {"PracticeBtn",
       {click,
        {"setGameMode", "3"},
        {"setModeType", "2"},
        {"gameNameOut", ""},
        {"switchScreen", "EnterNameSolo"}}},
      {"SettingsBtn", {click, {"gameNameOut", ""}, {"goToSettings", ""}}},
      {"RulesBtn", {click, {"gameNameOut", ""}, {"switchScreen", "Rules"}}},
      {"StatsBtn", {click, {"gameNameOut", ""}, {"switchScreen", "Stats"}}},
      {"AboutBtn", {click, {"switchScreen", "About"}}},
      {"ExitBtn", {click, {"backButtonFunctions", ""}}},
  };
  // Only the panels are switched, unlike in showAll, so the buttons are pressed in the state the
  // builder left them in.
  for (const char* screen : kScreens)
    get(std::string("Canvas/") + screen).setActive(screen == std::string("MainMenu"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    calls_.clear();
    ASSERT_TRUE(engine_->eventSystem()->click(get(std::string("Canvas/MainMenu/") + c.button)));
    ASSERT_EQ(calls_.size(), c.calls.size());
    for (std::size_t i = 0; i < calls_.size(); ++i) {
      EXPECT_EQ(calls_[i].name, c.calls[i].first);
      EXPECT_EQ(calls_[i].argument, c.calls[i].second);
    }
  }
}

TEST_F(CanvasTest, AMissingOperationDoesNothingAndTheRestStillRun) {
  // The fixture's engine has a recorder for every operation in the table, so a second engine with
  // an empty set is needed to see what unregistered names do.
  engine::Engine bare{engine::EngineSettings{}};
  Resources resources;
  buildCanvas(bare, resources);
  std::vector<std::string> ran;
  bare.commands().add("gameNameOut", [&] { ran.push_back("gameNameOut"); });
  bare.commands().addString("switchScreen", [&](const std::string& s) { ran.push_back(s); });
  // The click sound, the mode and its type are not registered here.
  ASSERT_TRUE(bare.eventSystem()->click(bare.scene().get("Canvas/MainMenu/TimeTrialBtn")));
  // The button is bound to five operations. Three are unknown to this engine and are passed over;
  // the other two still run, in their bound order.
  EXPECT_EQ(ran, (std::vector<std::string>{"gameNameOut", "EnterNameSolo"}));
  EXPECT_FALSE(ui::runOperation(bare, "setGameMode", "2"));
  // Having the right name is not enough: gameNameOut is registered without an argument, so passing
  // "1" is refused, and the result tells the caller so.
  EXPECT_FALSE(ui::runOperation(bare, "gameNameOut", "1"));
  EXPECT_TRUE(ui::runOperation(bare, "switchScreen", "Stats"));
}

TEST_F(CanvasTest, TheLayoutRecordPointsAtTheScreensParts) {
  EXPECT_EQ(layout_.notification, &get("Canvas/InGame/NotificationParent/Notification"));
  EXPECT_EQ(layout_.messageBox, &get("Canvas/MessageBox"));
  EXPECT_EQ(layout_.messageText, &get("Canvas/MessageBox/BG/Text"));
  EXPECT_EQ(layout_.bottomBlinkingText, &get("Canvas/InGame/BottomBlinkingText"));
  const char* captions[] = {"CANCEL", "YES", "OK"};
  // The captions, buttons and groups share one index, so 1 is YES in all three. Each button must
  // sit directly in its own group, so that hiding a group hides that choice.
  for (int k = 0; k < 3; ++k) {
    ASSERT_NE(layout_.messageButtons[k], nullptr);
    EXPECT_NE(layout_.messageButtons[k]->getComponent<engine::Button>(), nullptr);
    EXPECT_EQ(layout_.messageButtons[k]->parent(), layout_.messageButtonGroups[k]);
    EXPECT_TRUE(layout_.messageButtonGroups[k]->isDescendantOf(*layout_.messageBox));
    EXPECT_EQ(layout_.messageButtons[k]->find("Label")->getComponent<engine::Text>()->text(),
              captions[k]);
  }
  ASSERT_EQ(layout_.soundToggles.size(), 1u);
  EXPECT_EQ(layout_.soundToggles[0], &get("Canvas/Settings/BG/Group0/SoundToggle"));
  // The fade is the last thing drawn, over the whole canvas, opaque black.
  EXPECT_EQ(layout_.fade, get("Canvas").children().back());
  const auto* fade = layout_.fade->getComponent<engine::Image>();
  EXPECT_EQ(fade->color, engine::Color::black());
  EXPECT_EQ(layout_.fade->getComponent<engine::RectTransform>()->anchorMax,
            engine::Vector2(1.0f, 1.0f));

  int titles = 0;
  for (const AnimatedElement& a : layout_.animated) {
    ASSERT_NE(a.element, nullptr);
    SCOPED_TRACE(a.element->path());
    EXPECT_TRUE(a.element->isDescendantOf(get("Canvas")));
    // An entry has to animate something or be the title; one with no flag set would do nothing.
    EXPECT_TRUE(a.animX || a.animY || a.animScaleX || a.animScaleY || a.animAlpha || a.isGameName);
    if (a.animAlpha) {
      EXPECT_NE(a.element->getComponent<engine::CanvasGroup>(), nullptr);
    }
    if (a.isGameName) {
      ++titles;
      EXPECT_EQ(a.element, &get("Canvas/GameName"));
    }
    // The game moves these by hand mode; a screen animation would fight it.
    for (const char* own :
         {"Canvas/InGame/PowerMeters", "Canvas/InGame/LeftSideBtnsParent", "Canvas/InGame/OkBtn"}) {
      // Comparing the start of the path covers the children as well: an entry for
      // Canvas/InGame/OkBtn/Btn is refused just like one for OkBtn itself.
      EXPECT_FALSE(a.element->path().starts_with(own));
    }
  }
  EXPECT_EQ(titles, 1);
  // One arrow followed by four groups. The order matters because the groups are found by position:
  // Group0 is at index 1 and Group3 at index 4.
  ASSERT_EQ(layout_.tabAnimated.size(), 5u);
  EXPECT_EQ(layout_.tabAnimated[0].element, &get("Canvas/Rules/BG/TabGroup/TabBtn0/SelectedArrow"));
  EXPECT_FALSE(layout_.tabAnimated[0].forGroup);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(layout_.tabAnimated[std::size_t(k) + 1].element,
              &get("Canvas/Rules/BG/Group" + std::to_string(k)));
    EXPECT_TRUE(layout_.tabAnimated[std::size_t(k) + 1].forGroup);
  }
}

TEST_F(CanvasTest, LevelCopiesFillTheStripSoTheGamesScrollKeepsEachLevelInView) {
  GameObject& strip = get("Canvas/SelectChallenge/BG/Viewport/Levels");
  GameObject& first = get("Canvas/SelectChallenge/BG/Viewport/Levels/0");
  // Starts at 1 because the template itself is level 0. Names count from 0 and captions from 1, so
  // the copy named "7" reads "8". A copy starts with its lock showing.
  for (int k = 1; k < 30; ++k) {
    GameObject& copy = cloneLevelButton(first, k);
    EXPECT_EQ(copy.parent(), &strip);
    EXPECT_EQ(copy.name(), std::to_string(k));
    EXPECT_EQ(copy.children().front()->getComponent<engine::Text>()->text(), std::to_string(k + 1));
    EXPECT_TRUE(copy.child("Lock")->activeSelf());
  }
  // Comes after the cloning so that the copies are switched on along with the rest of the panel.
  showAll("SelectChallenge");
  auto& window = *get("Canvas/SelectChallenge/BG/Viewport").getComponent<engine::RectTransform>();
  auto& stripRect = *strip.getComponent<engine::RectTransform>();
  for (int level = 0; level < 30; ++level) {
    SCOPED_TRACE(level);
    // The game's placement of the strip for the highest unlocked level.
    const int r = level % 10;
    stripRect.anchoredPosition.x = r >= 4 ? 480.0f - 160.0f * float(r) : 0.0f;
    // The position was written straight into the field, so the layout is worked out again before
    // the rectangles are read.
    engine_->canvas()->updateLayout();
    const engine::ScreenRect view = window.screenRect();
    const engine::ScreenRect button = get(strip.path() + "/" + std::to_string(level))
                                          .getComponent<engine::RectTransform>()
                                          ->screenRect();
    // The whole button has to lie inside the viewport, not just its centre. Only x is moved by the
    // scroll, so the vertical checks show that every row fits without scrolling.
    EXPECT_GE(button.x, view.x);
    EXPECT_LE(button.x + button.width, view.x + view.width);
    EXPECT_GE(button.y, view.y);
    EXPECT_LE(button.y + button.height, view.y + view.height);
    calls_.clear();
    ASSERT_TRUE(engine_->eventSystem()->click(get(strip.path() + "/" + std::to_string(level))));
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[1].name, "startChallengeLevel");
    // The operation takes the number counted from 0, not the caption: the button that reads "1"
    // starts level 0.
    EXPECT_EQ(calls_[1].argument, std::to_string(level));
  }
}

TEST_F(CanvasTest, TheControlMarkerFollowsTheSchemeChosen) {
  showAll("SelectControl");
  // Looked up once, while it is still under the first button. The reference keeps naming the same
  // object after the marker moves, though this path no longer leads to it.
  GameObject& marker = get("Canvas/SelectControl/BG/SchemeBtn0/Selected");
  // Begins away from button 0, where the marker starts, so the first click must move it. The later
  // steps take it back to 0 and then again to a button it has already visited.
  for (int k : {2, 1, 0, 2}) {
    ASSERT_TRUE(engine_->eventSystem()->click(
        get("Canvas/SelectControl/BG/SchemeBtn" + std::to_string(k))));
    EXPECT_EQ(marker.parent(), &get("Canvas/SelectControl/BG/SchemeBtn" + std::to_string(k)));
  }
}

}  // namespace
}  // namespace content
