// The screens laid out for real screen shapes: every control on the screen and clear of
// the others, type never below 18 pixels at 720p, and every text (with the longest
// things the game writes into it) fitting its box.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/ui/canvas_builder.h"
#include "engine/app/engine.h"
#include "engine/render/font_library.h"
#include "engine/render/text_layout.h"
#include "engine/ui/ui_builders.h"
#include "engine/ui/ui_draw_list.h"

namespace content {
namespace {

using engine::GameObject;
using engine::ScreenRect;

// Each name is a direct child of "Canvas". showAll switches all of these panels, so a screen left
// out of the list would stay as it was built and would not be tested.
const char* const kScreens[] = {
    "MainMenu",      "ModeTypeSelect", "EnterName", "EnterNameSolo", "SelectChallenge",
    "SelectAvatar",  "SelectStriker",  "SelectCue", "About",         "Settings",
    "SelectControl", "Stats",          "InGame",    "Pause",         "GameOver",
    "GameOverSolo",  "MessageBox",     "Help",      "Rules"};

// A screen size in pixels, handed to the engine settings by build.
struct Shape {
  int width;
  int height;
};
// 16:9 at the reference size and larger, 4:3, wide 21:9, and phones held upright at 9:16
// and 9:19.5.
const Shape kShapes[] = {{1280, 720}, {1920, 1080}, {800, 600}, {2560, 1080},
                         {720, 1280}, {1080, 2340}, {2400, 1080}};

// The screens on which the game leaves the title in view.
bool showsTitle(const std::string& screen) {
  return screen == "MainMenu" || screen == "ModeTypeSelect" || screen == "About";
}

// Parts the game never shows together, so they may share a place.
const std::vector<std::pair<std::string, std::string>> kNeverTogether = {
    {"Canvas/InGame/PowerMeters/Parent/PowerFlick", "Canvas/InGame/PowerMeters/Parent/SetPower"},
    {"Canvas/MessageBox/BG/Btns/OkGroup", "Canvas/MessageBox/BG/Btns/CancelGroup"},
    {"Canvas/MessageBox/BG/Btns/OkGroup", "Canvas/MessageBox/BG/Btns/YesGroup"},
    {"Canvas/GameOverSolo/PlayAgainBtn", "Canvas/GameOverSolo/NextLevelBtn"},
    // The game hides the per-player controls button at start and never shows it again.
    {"Canvas/EnterName/BG/Group/ControlsBtn", "Canvas/EnterName/BG/Group/CueBtn"},
};

// The slash keeps names that merely begin alike apart: "Canvas/GameOverSolo" is not under
// "Canvas/GameOver".
bool under(const std::string& path, const std::string& prefix) {
  return path == prefix || path.starts_with(prefix + "/");
}

// Each pair covers everything below its two paths, in either order. A button inside OkGroup may
// overlap one inside CancelGroup, but buttons in CancelGroup and YesGroup must still be clear of
// each other, as those two are not paired.
bool neverTogether(const std::string& a, const std::string& b) {
  for (const auto& [x, y] : kNeverTogether) {
    if ((under(a, x) && under(b, y)) || (under(a, y) && under(b, x))) return true;
  }
  return false;
}

// The slack forgives rounding on each side separately: against an outer edge at 0, an inner x of
// -0.4 passes and -0.6 does not.
bool inside(const ScreenRect& inner, const ScreenRect& outer, float slack = 0.5f) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.x + inner.width <= outer.x + outer.width + slack &&
         inner.y + inner.height <= outer.y + outer.height + slack;
}

// Used in failure messages; the fractions are cut off, so a rectangle that fails by less than a
// pixel may look right when printed.
std::string describe(const ScreenRect& r) {
  return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " +
         std::to_string(int(r.width)) + " x " + std::to_string(int(r.height)) + ")";
}

// Builds the real canvas for one screen shape at a time and offers ways to show a screen and
// measure its parts. A test calls build first, then showAll for each screen it measures;
// everything reached through the fixture belongs to the latest build.
class CanvasLayoutTest : public ::testing::Test {
 protected:
  void build(Shape shape) {
    engine::EngineSettings settings;
    settings.screenWidth = shape.width;
    settings.screenHeight = shape.height;
    // Assigning here destroys the previous engine while the previous resources still exist; those
    // are replaced on the next line. Swapping the two lines would free resources under an engine
    // that was built with them.
    engine_ = std::make_unique<engine::Engine>(settings);
    resources_ = std::make_unique<Resources>();
    layout_ = buildCanvas(*engine_, *resources_);
    // The game makes the other 29 level buttons at start.
    GameObject& first = get("Canvas/SelectChallenge/BG/Viewport/Levels/0");
    // Button 0 comes with the canvas and numbers 1 to 29 are cloned from it, giving thirty levels
    // to check.
    for (int k = 1; k < 30; ++k) cloneLevelButton(first, k);
  }

  // The reference belongs to the current engine's scene and must not be kept across a call to
  // build.
  GameObject& get(const std::string& path) { return engine_->scene().get(path); }

  // This screen's panel alone, with every part in it shown (hidden parts included), the
  // title where the game leaves it, and no fade.
  void showAll(const std::string& screen) {
    // Exactly one panel is left active, so controls and texts of other screens cannot leak into
    // the measurements.
    for (const char* name : kScreens) get(std::string("Canvas/") + name).setActive(name == screen);
    // A std::function, captured by reference, lets the lambda call itself for the children.
    std::function<void(GameObject&)> activate = [&](GameObject& object) {
      object.setActive(true);
      for (GameObject* child : object.children()) activate(*child);
    };
    activate(get("Canvas/" + screen));
    get("Canvas/GameName").setActive(showsTitle(screen));
    layout_.fade->setActive(false);
    // Layout runs last, once everything is switched on or off, so the rectangles read afterwards
    // match what is shown.
    engine_->canvas()->updateLayout();
  }

  // The object must have a RectTransform, as the pointer is used without a check.
  ScreenRect rectOf(const GameObject& object) const {
    return object.getComponent<engine::RectTransform>()->screenRect();
  }

  // Declared before the engine on purpose of lifetime: members are destroyed in reverse order, so
  // the engine goes first and its resources after it.
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<engine::Engine> engine_;
  // Refers to objects in engine_'s scene, such as the fade and the animated elements, and is
  // filled again by each build.
  CanvasLayout layout_;
};

// The nearest ancestor that clips its children, or nullptr.
const GameObject* clipper(const GameObject& object) {
  // The search starts at the parent, so a mask on the object itself does not count as clipping it.
  for (const GameObject* o = object.parent(); o != nullptr; o = o->parent()) {
    if (o->getComponent<engine::RectMask>() != nullptr) return o;
  }
  return nullptr;
}

TEST_F(CanvasLayoutTest, ControlsStayOnTheScreenAndClearOfEachOtherAndTheTitle) {
  for (const Shape shape : kShapes) {
    build(shape);
    const ScreenRect screenRect{0.0f, 0.0f, float(shape.width), float(shape.height)};
    for (const char* screen : kScreens) {
      SCOPED_TRACE(std::string(screen) + " at " + std::to_string(shape.width) + "x" +
                   std::to_string(shape.height));
      showAll(screen);
      std::vector<GameObject*> controls;
      std::function<void(GameObject&)> collect = [&](GameObject& object) {
        // Walks the whole panel depth first, gathering whatever can be selected, at any depth.
        if (object.getComponent<engine::Selectable>() != nullptr) controls.push_back(&object);
        for (GameObject* child : object.children()) collect(*child);
      };
      collect(get(std::string("Canvas/") + screen));
      const ScreenRect title = rectOf(get("Canvas/GameName"));
      for (std::size_t i = 0; i < controls.size(); ++i) {
        const ScreenRect a = rectOf(*controls[i]);
        const std::string path = controls[i]->path();
        EXPECT_GT(a.width, 0.0f) << path;
        EXPECT_GT(a.height, 0.0f) << path;
        if (const GameObject* mask = clipper(*controls[i])) {
          // In a clipped strip a control is either wholly in view or wholly out of it.
          const ScreenRect view = rectOf(*mask);
          EXPECT_TRUE(inside(a, view) || !engine::screenRectsOverlap(a, view))
              << path << describe(a);
          // A control scrolled out of its strip skips the title check and the pair checks it would
          // lead.
          if (!inside(a, view)) continue;
          // Together with the control lying inside the view, this shows that the control is on the
          // screen too.
          EXPECT_TRUE(inside(view, screenRect)) << mask->path();
        } else {
          EXPECT_TRUE(inside(a, screenRect)) << path << " " << describe(a);
        }
        if (showsTitle(screen)) {
          EXPECT_FALSE(engine::screenRectsOverlap(a, title)) << path << " under the title";
        }
        // Starting at i + 1 compares each pair once and never a control with itself; neverTogether
        // gives the same answer for either order.
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
          const std::string other = controls[j]->path();
          if (neverTogether(path, other)) continue;
          EXPECT_FALSE(engine::screenRectsOverlap(a, rectOf(*controls[j])))
              << path << " " << describe(a) << " overlaps " << other << " "
              << describe(rectOf(*controls[j]));
        }
      }
    }
  }
}

TEST_F(CanvasLayoutTest, SlidingElementsLeaveTheScreenWhenAnimatedAway) {
  // Away, a sliding element stands 10 % beyond its anchor on the far side of its designed
  // place: x = -0.1 * designed x (and the same for y).
  for (const Shape shape : kShapes) {
    build(shape);
    const ScreenRect screenRect{0.0f, 0.0f, float(shape.width), float(shape.height)};
    // Counts the elements tested, so that an empty list of animated elements cannot pass
    // unnoticed.
    int sliding = 0;
    for (const AnimatedElement& a : layout_.animated) {
      if (!(a.animX || a.animY || a.isGameName)) continue;
      ++sliding;
      GameObject& element = *a.element;
      // Switches on the element and all its ancestors, since a screen may be hidden when the
      // canvas is first built.
      for (GameObject* o = &element; o != nullptr; o = o->parent()) o->setActive(true);
      auto& rect = *element.getComponent<engine::RectTransform>();
      // A copy, needed both to work out the place off the screen and to put the element back.
      const engine::Vector2 designed = rect.anchoredPosition;
      EXPECT_TRUE(inside(rect.screenRect(), screenRect)) << element.path() << " in place";
      // The title counts as sliding along x even when animX is not set. An element designed at x =
      // 300 is moved to -30, and one at -300 to 30.
      if (a.animX || a.isGameName) rect.anchoredPosition.x = -0.1f * designed.x;
      if (a.animY) rect.anchoredPosition.y = -0.1f * designed.y;
      // Children hanging outside the element (captions over a panel) go with it.
      std::function<void(const GameObject&)> offScreen = [&](const GameObject& o) {
        // Objects with neither an image nor a text are passed over, but their children are still
        // visited: an empty container may reach onto the screen as long as nothing drawn in it
        // does.
        if (o.getComponent<engine::Image>() != nullptr ||
            o.getComponent<engine::Text>() != nullptr) {
          EXPECT_FALSE(engine::screenRectsOverlap(rectOf(o), screenRect))
              << o.path() << " at " << shape.width << "x" << shape.height;
        }
        for (const GameObject* child : o.children()) offScreen(*child);
      };
      offScreen(element);
      // Restored before the next element is tried, which may be a child of this one and would
      // otherwise be measured from a moved parent.
      rect.anchoredPosition = designed;
    }
    EXPECT_GT(sliding, 0);
  }
}

TEST_F(CanvasLayoutTest, ButtonsAreLargeEnoughToTouch) {
  // At least 48 reference pixels tall, whatever the screen: buttons scale with it.
  for (const Shape shape : kShapes) {
    build(shape);
    const float scale = engine_->canvas()->scaleFactor();
    for (const char* screen : kScreens) {
      showAll(screen);
      std::function<void(GameObject&)> check = [&](GameObject& object) {
        if (object.getComponent<engine::Button>() != nullptr) {
          // At a scale factor of 1.5 a button needs 72 pixels, less half a pixel for rounding.
          // Width is not checked.
          EXPECT_GE(rectOf(object).height, 48.0f * scale - 0.5f) << object.path();
        }
        for (GameObject* child : object.children()) check(*child);
      };
      check(get(std::string("Canvas/") + screen));
    }
  }
}

// The longest texts the game writes into the screens' texts.
struct GameText {
  // One text to place: path names an object that must carry a Text component, and text is what the
  // game could show there.
  const char* path;
  const char* text;
};
// Both text tests write these into the canvas after each build and before showing a screen,
// because a new build starts again from the designed texts.
const GameText kLongestTexts[] = {
    {"Canvas/InGame/NotificationParent/Notification/Text",
     "Queen covered by Christopherson [ CPU ]"},
    {"Canvas/InGame/BottomBlinkingText", "Don't Touch The Coins"},
    {"Canvas/InGame/Coach/Step", "TIP 3 OF 3: SHOOT"},
    {"Canvas/InGame/Coach/Text",
     "Swipe left or right on the board to turn your aim (or the LEFT and RIGHT keys)."},
    {"Canvas/InGame/PowerValDisplay/Text", "100%"},
    {"Canvas/InGame/GuiScoreDisplay", "99999"},
    {"Canvas/InGame/GuiScoreDisplay/MultiplierText", "x12.5"},
    {"Canvas/InGame/RightSideText", "14:59"},
    {"Canvas/MessageBox/BG/Text",
     "ALL YOUR PROGRESS AND SETTINGS WILL BE RESET. ARE YOU SURE YOU WANT TO DO THIS?\n(REQUIRES "
     "RESTART)"},
    {"Canvas/MessageBox/BG/Btns/CancelGroup/CancelBtn/Label", "CANCEL"},
    {"Canvas/Pause/BG/StatusText", "Player:  Christopherson [ CPU ]\nTarget Coins:  White"},
    {"Canvas/SelectAvatar/BG/Title", "Choose Avatar [ Christopherson ]"},
    {"Canvas/EnterNameSolo/BG/Title", "Game Options - Time Trial"},
    {"Canvas/Settings/BG/Group0/GuideBtn/Text", "NO GUIDE"},
    {"Canvas/Settings/BG/Group0/GuideBtn/Hint", "Ring and where both pieces go"},
    {"Canvas/Settings/BG/Group0/PatternsBtn/Label", "COIN MARKS: OFF"},
    {"Canvas/Settings/BG/Group0/TextSizeBtn/Label", "TEXT 150 %"},
    {"Canvas/Settings/BG/Group0/ControlBtn0/Label", "HIT WITH CUE"},
    {"Canvas/Settings/BG/Group0/HandBtn1/Label", "LEFT HAND"},
    {"Canvas/GameOver/Bg/Group/0/Name", "Christopherson"},
    {"Canvas/GameOver/Bg/Group/1/Name", "Christopherson [ CPU ]"},
    {"Canvas/GameOver/Bg/RackText", "Rack 12"},
    {"Canvas/GameOverSolo/Bg/Group/ScoreText", "LEVEL COMPLETED"},
    {"Canvas/GameOverSolo/Bg/Group/BestScoreText", "<color=#ff9900>NEW</color> BEST SCORE: 99999"},
    {"Canvas/Stats/BG/Group/TimePlayed/Value", "999h 59m 59s"},
    {"Canvas/SelectCue/BG/Cues/2/Owner", "YOU & COMPUTER"},
    {"Canvas/SelectCue/BG/Cues/2/Name", "Candy Stripes"},
    {"Canvas/Stats/BG/Group/CoinsPocketed/Value", "9999999"},
    {"Canvas/InGame/Scoreboard/Player1Card/Name", "Christopherson"},
    {"Canvas/InGame/Scoreboard/Player2Card/Name", "Christopherson"},
    {"Canvas/InGame/Scoreboard/Player2Card/Name", "Christop. (CPU)"},
    {"Canvas/InGame/Scoreboard/Player2Card/TurnText", "COMPUTER'S TURN"},
    {"Canvas/InGame/Scoreboard/Player1Card/Tray/Coins", "18 COINS"},
    {"Canvas/InGame/Scoreboard/Player2Card/Tray/Coins", "18 COINS"},
    {"Canvas/InGame/Scoreboard/Player1Card/Points", "999 PTS"},
    {"Canvas/InGame/Scoreboard/Player2Card/Queen", "COVER THE QUEEN"},
    {"Canvas/InGame/Scoreboard/Player1Card/Queen", "QUEEN IN POCKET"},
    {"Canvas/InGame/Scoreboard/Player1Card/TurnText", "CHRISTOPHERSON'S TURN"},
    {"Canvas/InGame/Scoreboard/Player2Card/TurnText", "CHRISTOPHERSON'S TURN"},
    {"Canvas/InGame/Scoreboard/Player1Card/Gain", "+19"},
    {"Canvas/InGame/Scoreboard/Player2Card/Foul", "FOUL: STRIKER POCKETED"},
    {"Canvas/InGame/Scoreboard/SoloPanel/Level", "LEVEL 30"},
    {"Canvas/InGame/Scoreboard/SoloPanel/CoinsLeft", "COINS LEFT 19"},
    {"Canvas/InGame/Scoreboard/SoloPanel/Shots", "SHOTS 999"},
};

TEST_F(CanvasLayoutTest, NoTextIsSmallerThanEighteenPixelsAt720p) {
  for (const Shape shape : kShapes) {
    build(shape);
    // 18 reference pixels, in this screen's pixels.
    const float smallest = 18.0f * engine_->canvas()->scaleFactor() - 0.01f;
    // Texts the game fills in are empty until then and draw nothing; give them words.
    for (const GameText& t : kLongestTexts)
      get(t.path).getComponent<engine::Text>()->setText(t.text);
    for (const char* screen : kScreens) {
      showAll(screen);
      // A fresh list for each screen, so commands from the previous one are not counted again.
      engine::UiDrawList list;
      engine_->buildDrawList(list);
      int texts = 0;
      for (const engine::UiDrawCommand& c : list.commands) {
        if (c.kind != engine::UiDrawCommand::Kind::Text) continue;
        ++texts;
        // The message quotes the command's first run, enough to find the text at fault.
        EXPECT_GE(c.fontSize, smallest)
            << screen << ": \"" << list.runs[std::size_t(c.firstRun)].text << "\"";
      }
      // Without this, a screen that drew no text would pass the size check by default.
      EXPECT_GT(texts, 0) << screen;
    }
  }
}

TEST_F(CanvasLayoutTest, EveryTextFitsItsBoxWithTheLongestThingsTheGameWrites) {
  engine::FontLibrary fonts;
  float probe = 1.0f;
  // Text can only be measured with a real font, so the test is skipped rather than failed when no
  // atlas can be made.
  if (fonts.atlas(18.0f, false, probe) == nullptr) GTEST_SKIP() << "DejaVu Sans is not installed";
  engine::TextLayout layout;
  // As designed, and at the largest text size the settings offer.
  for (const float textScale : {1.0f, 1.5f})
  for (const Shape shape : kShapes) {
    build(shape);
    // Set after every build, because each build makes a new engine and with it a new canvas.
    // showAll then lays the screen out at this size.
    engine_->canvas()->setTextScale(textScale);
    for (const GameText& t : kLongestTexts)
      get(t.path).getComponent<engine::Text>()->setText(t.text);
    for (const char* screen : kScreens) {
      showAll(screen);
      engine::UiDrawList list;
      engine_->buildDrawList(list);
      for (const engine::UiDrawCommand& c : list.commands) {
        if (c.kind != engine::UiDrawCommand::Kind::Text) continue;
        float scale = 1.0f;
        const engine::GlyphAtlas* atlas = fonts.atlas(c.fontSize, c.bold, scale);
        ASSERT_NE(atlas, nullptr);
        engine::TextBox box;
        box.rect = c.rect;
        box.scale = scale;
        box.wrap = c.wrap;
        box.align = c.align;
        box.valign = c.valign;
        // A view into the draw list's runs, not a copy, so the list must stay unchanged while it
        // is in use.
        const std::span<const engine::TextRun> runs(list.runs.data() + c.firstRun,
                                                    std::size_t(c.runCount));
        layout.layout(*atlas, runs, box);
        // Runs are joined before looking for words, so a word whose colour changes halfway is
        // still measured whole.
        std::string shown;
        for (const engine::TextRun& run : runs) shown += run.text;
        SCOPED_TRACE(std::string(screen) + " at " + std::to_string(shape.width) + "x" +
                     std::to_string(shape.height) + " with texts at " +
                     std::to_string(int(textScale * 100.0f)) + " %: \"" + shown + "\"");
        // These two checks must come before the word loop, which reuses the same layout object and
        // so replaces its size. One pixel is allowed for rounding.
        EXPECT_LE(layout.size().x, c.rect.width + 1.0f);
        EXPECT_LE(layout.size().y, c.rect.height + 1.0f);
        if (!c.wrap) continue;
        // Wrapping may move words to new lines but must never break one.
        engine::TextBox oneLine = box;
        // With wrapping off, a word's full width is reported instead of being hidden by a break.
        oneLine.wrap = false;
        std::size_t start = 0;
        while (start < shown.size()) {
          // The last word has no separator after it, so the search result is cut to the length.
          // For "Rack 12" the words end at 4 and 7; the next start is 8, which ends the loop.
          const std::size_t end = std::min(shown.find_first_of(" \n", start), shown.size());
          // Two separators in a row give an empty word, which is skipped.
          if (end > start) {
            const engine::TextRun word{std::string_view(shown).substr(start, end - start),
                                       engine::Color::white()};
            layout.layout(*atlas, std::span<const engine::TextRun>(&word, 1), oneLine);
            EXPECT_LE(layout.size().x, c.rect.width + 1.0f) << "the word \"" << word.text << "\"";
          }
          start = end + 1;
        }
      }
    }
  }
}

}  // namespace
}  // namespace content
