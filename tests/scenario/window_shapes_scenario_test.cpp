// Every screen, and a match of each mode, at the window sizes players use, read from the
// UI tree the game dumps (--dump-ui): every shown text and button inside the window, no
// text under 14 pixels, no button under 44 pixels across, and no two shown controls on
// top of each other.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/json_writer.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_dump.h"
#include "scenario/scripted_game.h"

namespace scenario {
namespace {

using nlohmann::json;

struct Size {
  int width;
  int height;
};
const Size kSizes[] = {{1280, 720}, {1920, 1080}, {800, 600},
                       {720, 1280}, {1080, 2340}, {2560, 1080}};

struct Screen {
  const char* name;
  // What a player does to get there from the main menu.
  const char* script;
  // Frames to wait after it (a match needs its opening banner to pass).
  int settle = 60;
};
const Screen kScreens[] = {
    {"MainMenu", ""},
    {"ModeTypeSelect", "0 call switchScreen ModeTypeSelect\n"},
    {"EnterName", "0 click Canvas/MainMenu/PlayVsComputerBtn\n"},
    {"EnterName two players", "0 click Canvas/MainMenu/TwoPlayersBtn\n"},
    {"EnterNameSolo", "0 click Canvas/MainMenu/TimeTrialBtn\n"},
    {"SelectChallenge", "0 click Canvas/MainMenu/ChallengesBtn\n"},
    {"SelectAvatar", "0 click Canvas/MainMenu/PlayVsComputerBtn\n60 call goToSelectAvatar 0\n"},
    {"SelectStriker", "0 click Canvas/MainMenu/PlayVsComputerBtn\n60 call goToStrikerSelect\n"},
    {"SelectCue", "0 click Canvas/MainMenu/PlayVsComputerBtn\n60 call switchScreen SelectCue\n"},
    {"About", "0 click Canvas/MainMenu/AboutBtn\n"},
    {"Settings", "0 click Canvas/MainMenu/SettingsBtn\n"},
    {"SelectControl", "0 call gameNameOut\n0 call switchScreen SelectControl\n"},
    {"Stats", "0 click Canvas/MainMenu/StatsBtn\n"},
    {"Rules", "0 click Canvas/MainMenu/RulesBtn\n"},
    {"Help", "0 call gameNameOut\n0 call switchScreen Help\n"},
    {"MessageBox", "0 key back\n"},
    {"GameOver", "0 call gameNameOut\n0 call switchScreen GameOver\n"},
    {"GameOverSolo", "0 call gameNameOut\n0 call switchScreen GameOverSolo\n"},
    {"InGame vs computer",
     "0 click Canvas/MainMenu/PlayVsComputerBtn\n60 click Canvas/EnterName/BG/Group/PlayBtn\n",
     600},
    {"InGame two players",
     "0 click Canvas/MainMenu/TwoPlayersBtn\n60 click Canvas/EnterName/BG/Group/PlayBtn\n", 600},
    {"InGame challenge", "0 click Canvas/MainMenu/ChallengesBtn\n60 call startChallengeLevel 0\n",
     600},
    {"InGame time trial",
     "0 click Canvas/MainMenu/TimeTrialBtn\n60 click Canvas/EnterNameSolo/BG/Group/PlayBtn\n", 600},
    {"InGame practice",
     "0 click Canvas/MainMenu/PracticeBtn\n60 click Canvas/EnterNameSolo/BG/Group/PlayBtn\n", 600},
    {"Pause", "0 click Canvas/MainMenu/PracticeBtn\n60 click Canvas/EnterNameSolo/BG/Group/PlayBtn\n"
              "600 key back\n"},
};

struct Box {
  float x, y, w, h;
};
Box boxOf(const json& rect) {
  return {rect[0].get<float>(), rect[1].get<float>(), rect[2].get<float>(), rect[3].get<float>()};
}
bool inside(const Box& a, const Box& b) {
  constexpr float kSlack = 0.5f;
  return a.x >= b.x - kSlack && a.y >= b.y - kSlack && a.x + a.w <= b.x + b.w + kSlack &&
         a.y + a.h <= b.y + b.h + kSlack;
}
bool overlap(const Box& a, const Box& b) {
  // Touching edges are not an overlap; half a pixel of rounding is allowed.
  return a.x + 0.5f < b.x + b.w && b.x + 0.5f < a.x + a.w && a.y + 0.5f < b.y + b.h &&
         b.y + 0.5f < a.y + a.h;
}
std::string describe(const Box& b) {
  return "(" + std::to_string(int(b.x)) + ", " + std::to_string(int(b.y)) + ", " +
         std::to_string(int(b.w)) + " x " + std::to_string(int(b.h)) + ")";
}

class WindowShapes : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // The UI tree as --dump-ui writes it, after the screen's script has been played.
  json dumpAfter(Size size, const Screen& screen) {
    std::filesystem::remove_all(dir_);
    ScriptedGame g(dir_, size.width, size.height);
    EXPECT_EQ(g.play(screen.script, screen.settle), "");
    g.engine().canvas()->updateLayout();
    engine::JsonWriter writer;
    engine::writeUiTree(*g.engine().canvas(), writer);
    return json::parse(writer.str());
  }

  std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                               ("carrom-shapes-" + std::to_string(::getpid()));
};

// Every shown text and button inside the window (or wholly outside it, slid away), texts
// of 14 pixels or more, buttons 44 pixels or more across, and no two controls overlapping.
void expectFits(const json& tree, Size size) {
  ASSERT_EQ(tree["window"][0].get<int>(), size.width);
  ASSERT_EQ(tree["window"][1].get<int>(), size.height);
  const Box window{0.0f, 0.0f, float(size.width), float(size.height)};
  std::vector<std::pair<std::string, Box>> controls;
  int texts = 0;
  for (const json& e : tree["elements"]) {
    if (!e["visible"].get<bool>()) continue;
    const std::string path = e["path"].get<std::string>();
    const Box box = boxOf(e["rect"]);
    const bool isText = e.contains("text") && !e["text"].get<std::string>().empty();
    const bool isButton = e.value("button", false);
    const bool isControl = isButton || e.contains("control");
    if (!(isText || isControl) || box.w <= 0.0f || box.h <= 0.0f) continue;
    // Under a scrolling viewport only what is in view is shown.
    if (e.contains("clip")) {
      const Box clip = boxOf(e["clip"]);
      if (!overlap(box, clip)) continue;
      EXPECT_TRUE(inside(box, clip)) << path << " cut by its viewport " << describe(box);
      EXPECT_TRUE(inside(clip, window)) << path << " viewport " << describe(clip);
    }
    // Slid away (the title off the menus, the meter while the player may not shoot):
    // wholly off the window, not shown at all.
    if (!overlap(box, window)) continue;
    EXPECT_TRUE(inside(box, window)) << path << " " << describe(box);
    if (isText) {
      ++texts;
      EXPECT_GE(e["fontPx"].get<float>(), 14.0f) << path << " \"" << e["text"] << "\"";
    }
    if (isButton) {
      EXPECT_GE(std::min(box.w, box.h), 44.0f) << path << " " << describe(box);
    }
    if (isControl) controls.emplace_back(path, box);
  }
  EXPECT_GT(texts, 0);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      EXPECT_FALSE(overlap(controls[i].second, controls[j].second))
          << controls[i].first << " " << describe(controls[i].second) << " overlaps "
          << controls[j].first << " " << describe(controls[j].second);
    }
  }
}

TEST_F(WindowShapes, EveryScreenFitsEveryWindow) {
  for (const Size size : kSizes) {
    for (const Screen& screen : kScreens) {
      SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
      expectFits(dumpAfter(size, screen), size);
    }
  }
}

TEST_F(WindowShapes, AtTheLargestTextSizeEveryScreenStillFitsAndTextsGrowWhereTheyHaveRoom) {
  const Size sizes[] = {{1280, 720}, {800, 600}, {720, 1280}};
  for (const Size size : sizes) {
    // Tight boxes (the match's chips) keep their size; the screens' texts with room grow.
    int grown = 0;
    for (const Screen& screen : kScreens) {
      SCOPED_TRACE(std::string(screen.name) + " at 150 % in " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
      const json normal = dumpAfter(size, screen);
      const std::string script = "0 call setTextSize 150\n" + std::string(screen.script);
      const json large = dumpAfter(size, {screen.name, script.c_str(), screen.settle});
      expectFits(large, size);
      // The same texts, none smaller and some larger; none beyond half as large again.
      std::map<std::string, float> before;
      for (const json& e : normal["elements"]) {
        if (e.contains("fontPx")) before[e["path"].get<std::string>()] = e["fontPx"].get<float>();
      }
      for (const json& e : large["elements"]) {
        if (!e.contains("fontPx") || !e["visible"].get<bool>()) continue;
        const auto it = before.find(e["path"].get<std::string>());
        if (it == before.end()) continue;
        const float now = e["fontPx"].get<float>();
        EXPECT_GE(now, it->second - 0.01f) << it->first;
        EXPECT_LE(now, it->second * 1.5f + 0.01f) << it->first;
        if (now > it->second * 1.2f) ++grown;
      }
    }
    EXPECT_GT(grown, 40) << size.width << "x" << size.height;
  }
}

TEST_F(WindowShapes, TurningTheWindowLaysTheScreenOutAgainAtOnce) {
  // Turned while the screen is shown: the same checks hold a few frames later, and the
  // sliding elements stand at their new places.
  const Screen* turned[] = {&kScreens[0], &kScreens[10], &kScreens[22]};
  for (const Screen* screen : turned) {
    for (const Size to : {Size{720, 1280}, Size{800, 600}}) {
      SCOPED_TRACE(std::string(screen->name) + " turned to " + std::to_string(to.width) + "x" +
                   std::to_string(to.height));
      std::filesystem::remove_all(dir_);
      ScriptedGame g(dir_, 1280, 720);
      ASSERT_EQ(g.play(screen->script, screen->settle), "");
      g.engine().setScreenSize(to.width, to.height);
      g.frames(30);
      g.engine().canvas()->updateLayout();
      engine::JsonWriter writer;
      engine::writeUiTree(*g.engine().canvas(), writer);
      expectFits(json::parse(writer.str()), to);
    }
  }
}

TEST_F(WindowShapes, TheTreeNamesTheCurrentScreenAndTheScaleOfTheShorterSide) {
  // A portrait window is laid out at the same scale as the landscape one of the same sides.
  for (const Size size : {Size{720, 1280}, Size{1280, 720}}) {
    const json tree = dumpAfter(size, kScreens[0]);
    EXPECT_FLOAT_EQ(tree["scale"].get<float>(), 1.0f);
    EXPECT_EQ(tree["portrait"].get<bool>(), size.height > size.width);
    bool menuShown = false, settingsHidden = false;
    for (const json& e : tree["elements"]) {
      if (e["path"] == "Canvas/MainMenu/PlayVsComputerBtn") {
        menuShown = e["visible"].get<bool>() && e["button"].get<bool>() &&
                    e["interactable"].get<bool>();
      }
      if (e["path"] == "Canvas/Settings") settingsHidden = !e["active"].get<bool>();
    }
    EXPECT_TRUE(menuShown);
    EXPECT_TRUE(settingsHidden);
  }
}

TEST_F(WindowShapes, TheUprightMenuShowsTheBoardBelowItsButtons) {
  // The drifting menu view keeps the board's middle in the part of a portrait window the
  // buttons leave free, at every moment of the drift.
  ScriptedGame g(dir_, 720, 1280);
  ASSERT_EQ(g.play("", 120), "");
  g.engine().canvas()->updateLayout();
  const engine::ScreenRect lowest = g.engine()
                                        .scene()
                                        .get("Canvas/MainMenu/AboutBtn")
                                        .getComponent<engine::RectTransform>()
                                        ->screenRect();
  for (int sample = 0; sample < 6; ++sample) {
    g.frames(150);
    const engine::Vector3 p =
        g.engine().mainCamera()->worldToScreenPoint(engine::Vector3(0.0f, 3.2f, 0.0f));
    const float y = 1280.0f - p.y;
    SCOPED_TRACE(sample);
    EXPECT_GT(y, lowest.y + lowest.height);
    EXPECT_LT(y, 1280.0f);
    EXPECT_GT(p.x, 0.0f);
    EXPECT_LT(p.x, 720.0f);
  }
}

}  // namespace
}  // namespace scenario
