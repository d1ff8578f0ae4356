// The match scoreboard: the cards follow the match state (filled again only when a figure
// changes, so a frame at rest allocates nothing), and a pocketed coin flies from its
// pocket into its owner's tray with a soft landing sound and a "+1". Nothing here draws a
// random number or schedules a call, so the match plays exactly as without it.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/main_script.h"
#include "game/match/match_rules.h"
#include "game/set_active.h"
#include "game/ui/scoreboard_figures.h"

namespace game {

namespace {

// A flight's length, its arc's rise and the "+n" badge's life, in seconds and canvas units.
constexpr float kFlightSeconds = 0.6f;
constexpr float kFlightRise = 70.0f;
constexpr float kGainSeconds = 1.4f;

template <typename T>
T* part(const engine::Scene& scene, const std::string& path) {
  GameObject* object = scene.find(path);
  return object != nullptr ? object->getComponent<T>() : nullptr;
}

void setShown(engine::Text* text, const std::string& content) {
  if (text == nullptr) return;
  text->setText(content);
  text->gameObject().setActive(!content.empty());
}

float easeInOut(float t) { return t * t * (3.0f - 2.0f * t); }

bool foulShown(const mainScript::ScoreboardCard& card, int strikeCount) {
  return !card.foulText.empty() && card.foulAtStrike == strikeCount;
}

}  // namespace

void mainScript::findScoreboard() {
  const engine::Scene& scene = eng().scene();
  const std::string root = "Canvas/InGame/Scoreboard/";
  for (int p = 0; p < 2; ++p) {
    ScoreboardCard& card = scoreboardCards[std::size_t(p)];
    const std::string at = root + (p == 0 ? "Player1Card" : "Player2Card");
    card.card = scene.find(at);
    card.highlight = scene.find(at + "/Highlight");
    card.avatar = part<engine::Image>(scene, at + "/Avatar");
    card.colourChip = part<engine::Image>(scene, at + "/Tray/ColourChip");
    card.tray = part<engine::RectTransform>(scene, at + "/Tray");
    card.name = part<engine::Text>(scene, at + "/Name");
    card.coins = part<engine::Text>(scene, at + "/Tray/Coins");
    card.points = part<engine::Text>(scene, at + "/Points");
    card.queen = part<engine::Text>(scene, at + "/Queen");
    card.turn = part<engine::Text>(scene, at + "/TurnText");
    card.foul = part<engine::Text>(scene, at + "/Foul");
    card.gain = part<engine::Text>(scene, at + "/Gain");
    setActive(card.card, false);
    if (card.gain != nullptr) card.gain->gameObject().setActive(false);
  }
  scoreboardSoloPanel = scene.find(root + "SoloPanel");
  setActive(scoreboardSoloPanel, false);
  const char* solo[] = {"Level", "CoinsLeft", "Shots"};
  for (std::size_t k = 0; k < scoreboardSoloTexts.size(); ++k) {
    scoreboardSoloTexts[k] = part<engine::Text>(scene, root + "SoloPanel/" + solo[k]);
  }
  for (std::size_t k = 0; k < coinFlights.size(); ++k) {
    CoinFlight& flight = coinFlights[k];
    flight.image = part<engine::Image>(scene, root + "Flights/Coin" + std::to_string(k));
    flight.rect = part<engine::RectTransform>(scene, root + "Flights/Coin" + std::to_string(k));
    if (flight.image != nullptr) flight.image->gameObject().setActive(false);
    flight.age = -1.0f;
  }
  scoreboardStale = true;
}

void mainScript::scoreboardStage() {
  // A foul is told until the next strike; a new match (not yet live) starts with none,
  // and nothing of the last one is still in the air or counting in a tray.
  for (ScoreboardCard& card : scoreboardCards) {
    if (!card.foulText.empty() && (!tossDone || card.foulAtStrike != strikeCount)) {
      card.foulText.clear();
    }
    if (!tossDone && card.gainTimeLeft > 0.0f) {
      card.gainTimeLeft = 0.0f;
      if (card.gain != nullptr) card.gain->gameObject().setActive(false);
    }
  }
  if (!tossDone) {
    for (CoinFlight& flight : coinFlights) {
      if (flight.age < 0.0f) continue;
      flight.age = -1.0f;
      if (flight.image != nullptr) flight.image->gameObject().setActive(false);
    }
  }
  // Every figure a card or the solo panel shows, so any change of the match state, from
  // whichever path (a pocket, a foul's give-back, an undo, a new board), is shown at once.
  const std::array<int, 23> key{int(gameMode),
                                int(modeType),
                                int(ruleSet),
                                int(currentTurn),
                                ballsPottedArray[0],
                                ballsPottedArray[1],
                                int(ballsAssignment[0]),
                                int(curQueenState),
                                scoreboard::coinsOf(*this, PLAYER_1),
                                scoreboard::coinsOf(*this, PLAYER_2),
                                scoreboard::pointsOf(*this, PLAYER_1),
                                scoreboard::pointsOf(*this, PLAYER_2),
                                strikeCount,
                                ballsPottedCount,
                                curChallengeLevel,
                                challengeTargetCount,
                                practiceCurRackNum,
                                chosenAvatar[0],
                                chosenAvatar[1],
                                boardNumber,
                                tossDone ? 1 : 0,
                                foulShown(scoreboardCards[0], strikeCount) ? 1 : 0,
                                foulShown(scoreboardCards[1], strikeCount) ? 1 : 0};
  if (scoreboardStale || key != scoreboardShownKey || playerNames != scoreboardShownNames) {
    scoreboardShownKey = key;
    if (playerNames != scoreboardShownNames) scoreboardShownNames = playerNames;
    scoreboardStale = false;
    refreshScoreboard();
  }
  // The window may have turned or narrowed: the score line gives way to the cards when
  // they would overlap, and comes back when there is room again.
  if (gameMode != TIME_TRIAL && guiRightSideText != nullptr) {
    const bool line = rules::hasPoints(*this) && !scoreLineCrowded();
    if (guiRightSideText->gameObject().activeSelf() != line) showScoreLine();
  }
  stepCoinFlights(eng().clock().unscaledDeltaTime());
}

bool mainScript::scoreLineCrowded() const {
  const ScoreboardCard& second = scoreboardCards[1];
  if (guiRightSideText == nullptr || second.card == nullptr || modeType == SOLO) return false;
  const auto* line = guiRightSideText->gameObject().getComponent<engine::RectTransform>();
  const auto* card = second.card->getComponent<engine::RectTransform>();
  const engine::Canvas* canvas = eng().canvas();
  if (line == nullptr || card == nullptr || canvas == nullptr) return false;
  // Upright the cards have a row of their own. In landscape both hang in the top strip, so
  // their sides decide it (the score line's height changes while it slides in).
  if (canvas->portrait()) return false;
  const engine::ScreenRect a = line->screenRect();
  const engine::ScreenRect b = card->screenRect();
  return a.x < b.x + b.width && b.x < a.x + a.width;
}

void mainScript::refreshScoreboard() {
  const bool twoSided = modeType != SOLO;
  const bool againstComputer = modeType == SINGLE_PLAYER;
  for (int p = 0; p < 2; ++p) {
    ScoreboardCard& card = scoreboardCards[std::size_t(p)];
    setActive(card.card, twoSided);
    if (!twoSided) continue;
    const TURN player = TURN(p);
    const scoreboard::CardFigures figures =
        scoreboard::cardFigures(*this, player, currentTurn, playerNames, againstComputer);
    if (card.name != nullptr) {
      card.name->setText(scoreboard::cardName(playerNames[std::size_t(p)], player));
    }
    if (card.coins != nullptr) card.coins->setText(figures.coins);
    setShown(card.points, figures.points);
    setShown(card.queen, figures.queen);
    // The rim and the words say whose turn it is only once play is live.
    const bool toMove = tossDone && !figures.turn.empty();
    setShown(card.turn, toMove ? figures.turn : std::string());
    setActive(card.highlight, toMove);
    // The turn words take the row when a player fouled and still plays on.
    setShown(card.foul, !toMove && foulShown(card, strikeCount) ? card.foulText : std::string());
    if (card.colourChip != nullptr) {
      // Freestyle plays no colour of its own: any coin counts for whoever pockets it.
      const bool colour = !(gameMode == CLASSIC && ruleSet == FREESTYLE_RULES);
      card.colourChip->gameObject().setActive(colour);
      card.colourChip->sprite = guiBallsTex[std::size_t(ballsAssignment[std::size_t(p)])];
    }
    const int avatar = chosenAvatar[std::size_t(p)];
    if (card.avatar != nullptr && avatar >= 0 && avatar < int(avatarTexArray.size()) &&
        avatarTexArray[std::size_t(avatar)] != nullptr) {
      card.avatar->sprite = avatarTexArray[std::size_t(avatar)];
    }
  }

  const scoreboard::SoloFigures solo = scoreboard::soloFigures(*this);
  const bool soloShown = modeType == SOLO && !solo.shots.empty();
  setActive(scoreboardSoloPanel, soloShown);
  if (soloShown) {
    setShown(scoreboardSoloTexts[0], solo.level);
    setShown(scoreboardSoloTexts[1], solo.coinsLeft);
    setShown(scoreboardSoloTexts[2], solo.shots);
  }
}

void mainScript::scoreboardFoul(TURN player, std::string_view words) {
  ScoreboardCard& card = scoreboardCards[std::size_t(player)];
  card.foulText = words;
  card.foulAtStrike = strikeCount;
  scoreboardStale = true;
}

void mainScript::flyCoinToTray(int piece, TURN shooter, const Vector3& dropAt) {
  const int owner = scoreboard::trayOwner(*this, piece, shooter);
  if (owner < 0 || piece < 0 || piece >= TOTAL_BALLS_COUNT) return;
  engine::Canvas* canvas = eng().canvas();
  if (canvas == nullptr || mainCamera == nullptr) return;

  // Where the piece is seen on the screen as it drops, in canvas units.
  const engine::Matrix4 toClip = mainCamera->projectionMatrix() * mainCamera->viewMatrix();
  const engine::Vector4 clip = toClip * engine::Vector4(dropAt, 1.0f);
  if (!(clip.w > 0.0f)) return;
  const Vector2 size = canvas->canvasSize();
  const Vector2 from{(clip.x / clip.w * 0.5f + 0.5f) * size.x,
                     (clip.y / clip.w * 0.5f + 0.5f) * size.y};

  // The slot that has flown longest gives way when all are in the air.
  CoinFlight* slot = &coinFlights[0];
  for (CoinFlight& flight : coinFlights) {
    if (flight.age < 0.0f) {
      slot = &flight;
      break;
    }
    if (flight.age > slot->age) slot = &flight;
  }
  if (slot->image == nullptr || slot->rect == nullptr) return;
  const int sprite = rules::isQueen(piece) ? 2 : int(rules::colourOf(piece));
  slot->image->sprite = guiBallsTex[std::size_t(sprite)];
  slot->from = from;
  slot->card = owner;
  slot->age = 0.0f;
  slot->rect->anchoredPosition = from;
  slot->image->gameObject().setActive(true);
}

void mainScript::stepCoinFlights(float dt) {
  for (CoinFlight& flight : coinFlights) {
    if (flight.age < 0.0f || flight.image == nullptr || flight.rect == nullptr) continue;
    const ScoreboardCard& card = scoreboardCards[std::size_t(flight.card)];
    flight.age += dt;
    // The tray is looked up every step, so a window turned mid-flight still lands it.
    const Vector2 to = card.tray != nullptr ? card.tray->layout().centre() : flight.from;
    const float t = std::min(flight.age / kFlightSeconds, 1.0f);
    const float e = easeInOut(t);
    Vector2 at = flight.from + (to - flight.from) * e;
    at.y += std::sin(t * 3.14159265f) * kFlightRise;
    flight.rect->anchoredPosition = at;
    const float grow = 1.0f + 0.35f * std::sin(t * 3.14159265f) - 0.35f * t;
    flight.rect->gameObject().setLocalScale({grow, grow, 1.0f});
    if (t < 1.0f) continue;

    // Landed: the coin sinks into the tray, which says how many came in.
    flight.age = -1.0f;
    flight.image->gameObject().setActive(false);
    playSoundFX(trayLandSound, 0.8f);
    ScoreboardCard& landed = scoreboardCards[std::size_t(flight.card)];
    landed.gainCount = landed.gainTimeLeft > 0.0f ? landed.gainCount + 1 : 1;
    landed.gainTimeLeft = kGainSeconds;
    if (landed.gain != nullptr) {
      landed.gain->setText("+" + std::to_string(landed.gainCount));
      landed.gain->gameObject().setActive(true);
    }
  }
  for (ScoreboardCard& card : scoreboardCards) {
    if (card.gainTimeLeft <= 0.0f) continue;
    card.gainTimeLeft -= dt;
    if (card.gainTimeLeft <= 0.0f && card.gain != nullptr) card.gain->gameObject().setActive(false);
  }
}

}  // namespace game
