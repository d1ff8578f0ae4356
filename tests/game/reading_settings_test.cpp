// The reading aids among the settings: coins marked by shape (a ring on every white coin, a
// dot on every black one, the queen left alone) and the text size, each kept in the store
// and read back safely when the stored value is damaged.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/main_script.h"
#include "real_game_test.h"

namespace {

using game::mainScript;

class ReadingSettings : public testing_support::RealGameTest {
 protected:
  int marksShown() {
    int shown = 0;
    for (engine::GameObject* mesh : game().ballsInnerMeshArray) {
      engine::GameObject* mark = mesh->child("patternMark");
      if (mark != nullptr && mark->activeSelf()) ++shown;
    }
    return shown;
  }
  std::string label(const char* button) {
    return engine_->scene()
        .get(std::string("Canvas/Settings/BG/Group0/") + button + "/Label")
        .getComponent<engine::Text>()
        ->text();
  }
};

TEST_F(ReadingSettings, CoinMarksGoOnEveryWhiteAndBlackCoinAndAreKept) {
  mainScript& g = game();
  // Every coin but the queen carries a mark, hidden at first.
  for (int k = 0; k < mainScript::TOTAL_BALLS_COUNT; ++k) {
    EXPECT_EQ(g.ballsInnerMeshArray[std::size_t(k)]->child("patternMark") != nullptr, k < 18)
        << k;
  }
  EXPECT_EQ(marksShown(), 0);
  EXPECT_EQ(label("PatternsBtn"), "COIN MARKS: OFF");
  g.onClickCoinPatterns();
  EXPECT_EQ(marksShown(), 18);
  EXPECT_EQ(engine_->store().getInt("coinPatterns", -1), 1);
  EXPECT_EQ(label("PatternsBtn"), "COIN MARKS: ON");
  g.onClickCoinPatterns();
  EXPECT_EQ(marksShown(), 0);
  EXPECT_EQ(engine_->store().getInt("coinPatterns", -1), 0);
}

TEST_F(ReadingSettings, TheTextSizeCyclesThroughItsThreeSizesAndTheCanvasFollows) {
  mainScript& g = game();
  const int expected[] = {125, 150, 100, 125};
  for (const int percent : expected) {
    g.onClickTextSize();
    EXPECT_EQ(g.textSizePercent, percent);
    EXPECT_EQ(engine_->store().getInt("textSize", -1), percent);
    EXPECT_FLOAT_EQ(engine_->canvas()->textScale(), float(percent) / 100.0f);
    EXPECT_EQ(label("TextSizeBtn"), "TEXT " + std::to_string(percent) + " %");
  }
  // A size the setting does not offer is refused.
  for (const int refused : {0, 110, 200, -125}) {
    g.setTextSize(refused);
    EXPECT_EQ(g.textSizePercent, 125) << refused;
    EXPECT_EQ(engine_->store().getInt("textSize", -1), 125) << refused;
  }
}

TEST_F(ReadingSettings, DamagedStoredValuesReadAsTheDefaults) {
  struct Case {
    int coinPatterns;
    int textSize;
    bool marks;
    int percent;
  };
  const Case cases[] = {
      {1, 150, true, 150}, {0, 125, false, 125}, {7, 130, false, 100},
      {-1, -150, false, 100}, {1, 1000000, true, 100},
  };
  mainScript& g = game();
  for (const Case& c : cases) {
    engine_->store().setInt("coinPatterns", c.coinPatterns);
    engine_->store().setInt("textSize", c.textSize);
    g.loadSavedData();
    g.applyReadingSettings();
    EXPECT_EQ(marksShown(), c.marks ? 18 : 0) << c.coinPatterns;
    EXPECT_EQ(g.textSizePercent, c.percent) << c.textSize;
    EXPECT_FLOAT_EQ(engine_->canvas()->textScale(), float(c.percent) / 100.0f) << c.textSize;
  }
}

}  // namespace
