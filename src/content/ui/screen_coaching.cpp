// The first match's tip card on the match HUD. It only tells: it takes no touch, so every
// press meant for the board, the striker or the power meter goes through it.

#include "content/ui/screens.h"
#include "engine/ui/ui_builders.h"

namespace content::ui {

namespace point = engine::ui::point;

void buildCoachCard(BuildContext& /*context*/, GameObject& hud) {
  // Landscape: at the left edge under the first player's scoreboard card, beside the
  // board's far side and away from the striker it talks about. Upright: over the pause
  // button, left of the power readout and meter.
  constexpr Vector2 kSize{320.0f, 150.0f};
  const Anchors landscape = Anchors::pinned(point::topLeft, kSize, {24.0f, -150.0f});
  const Anchors portrait = Anchors::pinned(point::bottomLeft, {400.0f, 140.0f}, {24.0f, 302.0f});
  engine::Image& card = makeSlate(hud, "Coach", landscape, palette::slate, 16.0f);
  card.raycastTarget = false;
  respond(card.gameObject(), landscape, portrait);
  // An amber edge on the left marks it as the game's advice, not the match's news.
  Anchors edge;
  edge.min = point::bottomLeft;
  edge.max = point::topLeft;
  edge.pivot = point::left;
  edge.position = {0.0f, 0.0f};
  edge.sizeDelta = {6.0f, -24.0f};
  makeSlate(card.gameObject(), "Edge", edge, palette::amber, 3.0f).raycastTarget = false;
  // A line along the card's top, whatever the card's height.
  Anchors top;
  top.min = point::topLeft;
  top.max = point::topRight;
  top.pivot = point::top;
  top.position = {3.0f, -10.0f};
  top.sizeDelta = {-38.0f, 26.0f};
  engine::Text& step = makeLabel(card.gameObject(), "Step", top, "TIP 1 OF 3", kTextSmall, true,
                                 palette::amber, engine::TextAlign::Left);
  step.wrap = false;
  engine::Text& text = makeLabel(card.gameObject(), "Text",
                                 Anchors::fill(22.0f, 12.0f, 16.0f, 40.0f), "", kTextBody, false,
                                 palette::text, engine::TextAlign::Left);
  text.valign = engine::TextVAlign::Top;
  card.gameObject().setActive(false);
}

}  // namespace content::ui
