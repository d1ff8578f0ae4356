// The match scoreboard: a card for each side of a two-sided match beside the turn coin at
// the top (upright, a row of its own under the coin), and the solo modes' figures. It
// only shows words and pictures; the game fills them in and shows the parts its mode uses.
//
//   Scoreboard/Player1Card, Player2Card: Highlight (the amber rim of the player to move),
//     Panel, Avatar, Name, Tray (ColourChip, Coins), Points, Queen, TurnText, Foul,
//     Gain ("+1")
//   Scoreboard/SoloPanel: Level, CoinsLeft, Shots
//   Scoreboard/Flights/Coin0..2: coins flying from a pocket to their owner's tray

#include <string>

#include "content/ui/screens.h"
#include "engine/ui/ui_builders.h"

namespace content::ui {

namespace point = engine::ui::point;

namespace {

constexpr float kMargin = 24.0f;
constexpr float kCardHeight = 112.0f;
constexpr float kCardWidth = 330.0f;
// Beside the turn coin (110 wide at the top centre), with a gap.
constexpr float kBesideCoin = 55.0f + 12.0f;
// Upright the cards make a row under the coin and the score line.
constexpr float kPortraitRowTop = 126.0f;
constexpr float kAvatarSize = 56.0f;
constexpr float kTextLeft = 12.0f + kAvatarSize + 10.0f;
constexpr float kInset = 10.0f;
constexpr int kFlights = 3;
constexpr Color kFoulRed{0.98f, 0.42f, 0.36f, 1.0f};

// A row of the card `height` tall, `top` below its top edge, from `left` to `right` in.
Anchors row(float top, float height, float left, float right) {
  Anchors a;
  a.min = point::topLeft;
  a.max = point::topRight;
  a.pivot = {0.0f, 1.0f};
  a.position = {left, -top};
  a.sizeDelta = {-(left + right), height};
  return a;
}

engine::Text& cardText(GameObject& parent, std::string name, const Anchors& anchors, float size,
                       bool bold, Color colour,
                       engine::TextAlign align = engine::TextAlign::Left) {
  engine::Text& text = makeLabel(parent, std::move(name), anchors, "", size, bold, colour, align);
  text.wrap = false;
  return text;
}

void makeCard(BuildContext& context, GameObject& board, int player) {
  const bool first = player == 0;
  const Anchors landscape =
      first ? Anchors::hung(point::top, point::topRight, {-kBesideCoin, -8.0f}, {kCardWidth, kCardHeight})
            : Anchors::hung(point::top, point::topLeft, {kBesideCoin, -8.0f}, {kCardWidth, kCardHeight});
  // Upright: each card takes half the width under the top row.
  Anchors portrait;
  portrait.min = first ? point::topLeft : point::top;
  portrait.max = first ? point::top : point::topRight;
  portrait.pivot = point::top;
  portrait.position = {first ? (kMargin - 6.0f) * 0.5f : -(kMargin - 6.0f) * 0.5f,
                       -kPortraitRowTop};
  portrait.sizeDelta = {-(kMargin + 6.0f), kCardHeight};

  GameObject& card =
      engine::ui::makeRect(board, first ? "Player1Card" : "Player2Card", landscape).gameObject();
  respond(card, landscape, portrait);
  engine::Image& rim =
      makeSlate(card, "Highlight", Anchors::fill(-3.0f, -3.0f, -3.0f, -3.0f), palette::amber, 17.0f);
  rim.raycastTarget = false;
  makeSlate(card, "Panel", Anchors::fill(), palette::slate, 14.0f).raycastTarget = false;
  makePicture(card, "Avatar",
              Anchors::hung(point::topLeft, point::topLeft, {12.0f, -10.0f}, {kAvatarSize, kAvatarSize}),
              context.art.avatars[std::size_t(player)]);
  cardText(card, "Name", row(6.0f, 28.0f, kTextLeft, kInset), 20.0f, true, palette::text);

  GameObject& tray =
      engine::ui::makeRect(card, "Tray", row(34.0f, 28.0f, kTextLeft, 110.0f)).gameObject();
  makePicture(tray, "ColourChip", Anchors::pinned(point::left, {26.0f, 26.0f}),
              context.art.coins[std::size_t(player)]);
  cardText(tray, "Coins", Anchors::fill(34.0f, 0.0f, 0.0f, 0.0f), kTextBody, true, palette::text);

  cardText(card, "Points", row(34.0f, 28.0f, 150.0f, kInset), kTextBody, true, palette::amber,
           engine::TextAlign::Right);
  cardText(card, "Queen", row(62.0f, 24.0f, kTextLeft, kInset), kTextSmall, false, palette::muted);
  cardText(card, "TurnText", row(86.0f, 24.0f, kInset, kInset), kTextSmall, true, palette::amber,
           engine::TextAlign::Center);
  // The last shot's foul, in the row the turn words take on the other card.
  cardText(card, "Foul", row(86.0f, 24.0f, kInset, kInset), kTextSmall, true, kFoulRed,
           engine::TextAlign::Center);
  // Pops in the top-right corner as a coin lands in the tray.
  cardText(card, "Gain", row(6.0f, 28.0f, kCardWidth - 70.0f, kInset), kTextBody, true,
           palette::amber, engine::TextAlign::Right);
}

void makeSoloPanel(GameObject& board) {
  // Along the top centre; upright in the top-right corner, clear of practice's buttons.
  const Anchors landscape = Anchors::hung(point::top, point::top, {0.0f, -10.0f}, {480.0f, 48.0f});
  const Anchors portrait =
      Anchors::hung(point::topRight, point::topRight, {-kMargin, -kMargin}, {230.0f, 124.0f});
  engine::Image& panel = makeSlate(board, "SoloPanel", landscape, palette::slate, 14.0f);
  panel.raycastTarget = false;
  respond(panel.gameObject(), landscape, portrait);
  const char* names[] = {"Level", "CoinsLeft", "Shots"};
  for (int k = 0; k < 3; ++k) {
    // Three columns side by side; upright, three rows.
    Anchors column;
    column.min = {float(k) / 3.0f, 0.0f};
    column.max = {float(k + 1) / 3.0f, 1.0f};
    column.sizeDelta = {0.0f, 0.0f};
    Anchors line;
    line.min = {0.0f, 1.0f - float(k + 1) / 3.0f};
    line.max = {1.0f, 1.0f - float(k) / 3.0f};
    line.sizeDelta = {-20.0f, 0.0f};
    engine::Text& text =
        cardText(panel.gameObject(), names[k], column, kTextSmall, true, palette::text,
                 engine::TextAlign::Center);
    respond(text.gameObject(), column, line);
  }
}

}  // namespace

void buildScoreboard(BuildContext& context, GameObject& hud) {
  GameObject& board = engine::ui::makeRect(hud, "Scoreboard", Anchors::fill()).gameObject();
  makeCard(context, board, 0);
  makeCard(context, board, 1);
  makeSoloPanel(board);
  // The flying coins are placed by the game in canvas units from the bottom-left corner.
  GameObject& flights = engine::ui::makeRect(board, "Flights", Anchors::fill()).gameObject();
  for (int k = 0; k < kFlights; ++k) {
    engine::Image& coin =
        makePicture(flights, "Coin" + std::to_string(k),
                    Anchors::hung(point::bottomLeft, point::centre, {0.0f, 0.0f}, {40.0f, 40.0f}),
                    context.art.coins[0]);
    coin.gameObject().setActive(false);
  }
}

}  // namespace content::ui
