// The scoreboard on the real board: shots are played, and after every rest the cards'
// words are read back from the UI and held against the state dump (--dump-state), field
// by field; a pocketed coin flies into its owner's tray and the tray says "+1".

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "content/game_content.h"
#include "engine/audio/audio_source.h"
#include "engine/core/json_writer.h"
#include "engine/ui/text.h"
#include "scenario/board_play_fixture.h"

namespace {

using game::mainScript;
using nlohmann::json;

class Scoreboard : public testing_support::BoardPlayTest {
 protected:
  [[nodiscard]] json dumpState() {
    engine::JsonWriter out;
    content::writeGameState(*engine_, out);
    return json::parse(out.str());
  }
  [[nodiscard]] engine::GameObject* find(const std::string& path) {
    return engine_->scene().find(path);
  }
  // The text at the path as a player sees it: empty when it is not shown.
  [[nodiscard]] std::string shown(const std::string& path) {
    engine::GameObject* object = find(path);
    if (object == nullptr || !object->activeInHierarchy()) return {};
    const engine::Text* text = object->getComponent<engine::Text>();
    return text != nullptr ? text->text() : std::string();
  }
  [[nodiscard]] static std::string card(int p, const std::string& part) {
    return "Canvas/InGame/Scoreboard/Player" + std::to_string(p + 1) + "Card/" + part;
  }

  // What the cards say, checked against the dump as it stands.
  void expectCardsMatchTheDump() {
    const json state = dumpState();
    const int turn = state["currentTurn"].get<int>();
    const int queen = state["curQueenState"].get<int>();
    const bool freestyle = state["ruleSet"].get<int>() == mainScript::FREESTYLE_RULES;
    const bool points = state["ruleSet"].get<int>() == mainScript::OFFICIAL_RULES || freestyle;
    for (int p = 0; p < 2; ++p) {
      SCOPED_TRACE("player " + std::to_string(p + 1));
      const int colour = state["ballsAssignment"][std::size_t(p)].get<int>();
      int coins = state["ballsPottedArray"][std::size_t(colour)].get<int>();
      if (freestyle) {
        coins = 0;
        for (int k = 0; k < 18; ++k) coins += state["pocketedBy"][std::size_t(k)].get<int>() == p;
        EXPECT_EQ(shown(card(p, "Tray/Coins")),
                  std::to_string(coins) + (coins == 1 ? " COIN" : " COINS"));
      } else {
        EXPECT_EQ(shown(card(p, "Tray/Coins")), std::to_string(coins) + " / 9");
      }
      const int pts = state["matchPoints"][std::size_t(p)].get<int>() +
                      (freestyle ? state["boardPoints"][std::size_t(p)].get<int>() : 0);
      EXPECT_EQ(shown(card(p, "Points")), points ? std::to_string(pts) + " PTS" : "");

      std::string words = "QUEEN ON BOARD";
      if (queen == mainScript::WAIT_COVER) words = p == turn ? "COVER THE QUEEN" : "QUEEN IN POCKET";
      if (queen == mainScript::POTTED_BY_P1) words = p == 0 ? "QUEEN COVERED" : "QUEEN TAKEN";
      if (queen == mainScript::POTTED_BY_P2) words = p == 1 ? "QUEEN COVERED" : "QUEEN TAKEN";
      EXPECT_EQ(shown(card(p, "Queen")), words);

      // Only the player to move is named, and only that card has the rim.
      const std::string name = state["playerNames"][std::size_t(p)].get<std::string>();
      std::string upper;
      for (const char c : name) upper += char(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_EQ(shown(card(p, "TurnText")), p == turn ? upper + "'S TURN" : "");
      EXPECT_EQ(find(card(p, "Highlight"))->activeInHierarchy(), p == turn);
      EXPECT_EQ(shown(card(p, "Name")), name);
    }
  }
};

TEST_F(Scoreboard, EveryRestOfATwoPlayerMatchShowsTheDumpedFigures) {
  startMatch(mainScript::CLASSIC);
  mainScript& g = game();
  g.strikeCount = 1;  // not the opening break: no spread
  frames(2);
  expectCardsMatchTheDump();
  EXPECT_EQ(shown(card(0, "TurnText")), "ASHA'S TURN");
  EXPECT_EQ(shown(card(0, "Tray/Coins")), "0 / 9");

  // Player 1 pots an own white coin and plays again.
  placeStriker(5.0f);
  lineUpPot(0, 1, 1, 14.0f);
  ASSERT_GT(shoot(0.5f), 0.0f);
  frames(2);
  expectCardsMatchTheDump();
  EXPECT_EQ(shown(card(0, "Tray/Coins")), "1 / 9");
  EXPECT_EQ(shown(card(0, "TurnText")), "ASHA'S TURN");

  // Then the queen: she waits for her cover, told on both cards.
  placeStriker(-5.0f);
  lineUpPot(18, -1, 1, 14.0f);
  ASSERT_GT(shoot(0.5f), 0.0f);
  frames(2);
  expectCardsMatchTheDump();
  EXPECT_EQ(g.curQueenState, mainScript::WAIT_COVER);
  EXPECT_EQ(shown(card(0, "Queen")), "COVER THE QUEEN");

  // A shot that pockets nothing: the queen goes back and the turn passes to player 2.
  placeStriker(0.0f);
  aimAt(8.0f, 12.0f);
  ASSERT_GT(shoot(0.15f), 0.0f);
  frames(2);
  expectCardsMatchTheDump();
  EXPECT_EQ(mainScript::currentTurn, game::PLAYER_2);
  EXPECT_EQ(shown(card(1, "TurnText")), "RAVI'S TURN");
  EXPECT_EQ(shown(card(0, "Queen")), "QUEEN ON BOARD");
}

TEST_F(Scoreboard, FreestyleAndOfficialCardsCarryThePoints) {
  bool first = true;
  for (const int rules : {int(mainScript::FREESTYLE_RULES), int(mainScript::OFFICIAL_RULES)}) {
    SCOPED_TRACE(rules);
    // Each rule set in a game of its own.
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    game().setRuleSet(rules);
    startMatch(mainScript::CLASSIC);
    game().strikeCount = 1;
    placeStriker(5.0f);
    lineUpPot(0, 1, 1, 14.0f);
    ASSERT_GT(shoot(0.5f), 0.0f);
    frames(2);
    expectCardsMatchTheDump();
    if (rules == mainScript::FREESTYLE_RULES) {
      EXPECT_EQ(shown(card(0, "Points")), "20 PTS");
      EXPECT_EQ(shown(card(0, "Tray/Coins")), "1 COIN");
    } else {
      EXPECT_EQ(shown(card(0, "Points")), "0 PTS");
    }
  }
}

TEST_F(Scoreboard, APocketedCoinFliesIntoItsOwnersTrayAndCountsOne) {
  startMatch(mainScript::CLASSIC);
  game().strikeCount = 1;
  placeStriker(5.0f);
  // A black coin: player 2's, though player 1 pockets it.
  lineUpPot(9, 1, 1, 14.0f);
  frames(2);
  game().hitTheBall(0.5f);
  engine::GameObject* flying = find("Canvas/InGame/Scoreboard/Flights/Coin0");
  ASSERT_NE(flying, nullptr);
  bool flew = false;
  for (int i = 0; i < kRestFrames && !flew; ++i) {
    frames(1);
    flew = flying->activeInHierarchy();
  }
  ASSERT_TRUE(flew) << "no coin left the pocket";
  EXPECT_EQ(shown(card(1, "Gain")), "");
  // It lands within a second, in player 2's tray.
  for (int i = 0; i < 60 && flying->activeInHierarchy(); ++i) frames(1);
  EXPECT_FALSE(flying->activeInHierarchy());
  EXPECT_EQ(shown(card(1, "Gain")), "+1");
  EXPECT_EQ(shown(card(0, "Gain")), "");
  EXPECT_EQ(shown(card(1, "Tray/Coins")), "1 / 9");
  // The "+1" goes again after a moment.
  frames(120);
  EXPECT_EQ(shown(card(1, "Gain")), "");
}

TEST_F(Scoreboard, ACoinLandingInItsTraySoundsOnlyWithSoundOn) {
  startMatch(mainScript::CLASSIC);
  ASSERT_NE(mainScript::audioComponent, nullptr);
  for (const bool sound : {true, false}) {
    SCOPED_TRACE(sound);
    mainScript::soundEnabled = sound;
    // The board at rest is silent; the flight is the only thing that may sound.
    frames(30);
    mainScript::audioComponent->stop();
    game().flyCoinToTray(3, game::PLAYER_1, game().ballsArray[3]->position());
    engine::GameObject* flying = find("Canvas/InGame/Scoreboard/Flights/Coin0");
    bool silentInFlight = true;
    int frame = 0;
    for (; frame < 120 && flying->activeInHierarchy(); ++frame) {
      silentInFlight = silentInFlight && !mainScript::audioComponent->isPlaying();
      frames(1);
    }
    ASSERT_FALSE(flying->activeInHierarchy()) << "never landed";
    EXPECT_TRUE(silentInFlight);
    EXPECT_EQ(mainScript::audioComponent->isPlaying(), sound);
    EXPECT_EQ(shown(card(0, "Gain")), "+1");
    frames(120);
  }
  mainScript::soundEnabled = true;
}

TEST_F(Scoreboard, AStrikerFoulIsToldInWordsOnTheFoulersCardUntilTheNextStrike) {
  startMatch(mainScript::CLASSIC);
  game().strikeCount = 1;
  // Straight back into player 1's own corner pocket.
  placeStriker(8.0f);
  aimAt(13.1f, -13.1f);
  ASSERT_GT(shoot(0.4f), 0.0f);
  frames(2);
  ASSERT_EQ(mainScript::currentTurn, game::PLAYER_2);
  EXPECT_EQ(shown(card(0, "Foul")), "FOUL: STRIKER POCKETED");
  EXPECT_EQ(shown(card(1, "Foul")), "");
  expectCardsMatchTheDump();

  // Player 2's strike: the foul was the shot before, and is no longer told.
  placeStriker(0.0f);
  aimAt(-8.0f, -12.0f);
  ASSERT_GT(shoot(0.15f), 0.0f);
  frames(2);
  EXPECT_EQ(shown(card(0, "Foul")), "");
  expectCardsMatchTheDump();
}

TEST_F(Scoreboard, AgainstTheComputerTheHumanIsYouAndTheComputerSaysSo) {
  startMatch(mainScript::CLASSIC, mainScript::SINGLE_PLAYER);
  game().strikeCount = 1;
  frames(2);
  EXPECT_EQ(shown(card(0, "TurnText")), "YOUR TURN");
  EXPECT_EQ(shown(card(1, "Name")), "Ravi (CPU)");
  EXPECT_EQ(shown(card(1, "TurnText")), "");
  // A shot that pockets nothing hands the turn to the computer.
  placeStriker(0.0f);
  aimAt(8.0f, 12.0f);
  frames(2);
  game().hitTheBall(0.15f);
  for (int i = 0; i < kRestFrames && mainScript::currentTurn == game::PLAYER_1; ++i) frames(1);
  ASSERT_EQ(mainScript::currentTurn, game::PLAYER_2);
  frames(2);
  EXPECT_EQ(shown(card(1, "TurnText")), "COMPUTER'S TURN");
  EXPECT_EQ(shown(card(0, "TurnText")), "");
}

TEST_F(Scoreboard, SoloModesShowTheirOwnFiguresAndNoCards) {
  startMatch(mainScript::PRACTICE, mainScript::SOLO);
  game().strikeCount = 1;  // not the opening break: no spread
  frames(2);
  EXPECT_EQ(shown(card(0, "Name")), "");
  EXPECT_EQ(shown("Canvas/InGame/Scoreboard/SoloPanel/Level"), "RACK 1");
  EXPECT_EQ(shown("Canvas/InGame/Scoreboard/SoloPanel/CoinsLeft"), "COINS LEFT 19");
  placeStriker(5.0f);
  lineUpPot(0, 1, 1, 14.0f);
  ASSERT_GT(shoot(0.5f), 0.0f);
  frames(2);
  const json state = dumpState();
  EXPECT_EQ(shown("Canvas/InGame/Scoreboard/SoloPanel/CoinsLeft"),
            "COINS LEFT " + std::to_string(19 - state["ballsPottedCount"].get<int>()));
  EXPECT_EQ(shown("Canvas/InGame/Scoreboard/SoloPanel/Shots"),
            "SHOTS " + std::to_string(state["strikeCount"].get<int>()));
  EXPECT_EQ(state["ballsPottedCount"].get<int>(), 1);
}

}  // namespace

namespace {

// A 4:3 window: the second card reaches under the score line's place.
class NarrowScoreboard : public Scoreboard {
 protected:
  NarrowScoreboard() {
    settings_.screenWidth = 800;
    settings_.screenHeight = 600;
  }
};

TEST_F(NarrowScoreboard, TheScoreLineGivesWayToTheCardsThatCarryThePoints) {
  game().setRuleSet(mainScript::OFFICIAL_RULES);
  startMatch(mainScript::CLASSIC);
  frames(2);
  EXPECT_FALSE(find("Canvas/InGame/RightSideText")->activeSelf());
  EXPECT_EQ(shown(card(0, "Points")), "0 PTS");
  EXPECT_EQ(shown(card(1, "Points")), "0 PTS");
  // Widened, the window has room for both again.
  engine_->setScreenSize(1280, 720);
  frames(2);
  EXPECT_TRUE(find("Canvas/InGame/RightSideText")->activeSelf());
}

}  // namespace
