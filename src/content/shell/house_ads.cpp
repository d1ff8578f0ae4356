/*
 * Builds a bottom banner and a full-screen card that promote the game's own modes, both inactive
 * under the canvas, and shows or hides them on request. The provider finds each by its scene path,
 * so object names and path constants must stay in step. Showing the card saves the clock's time
 * scale and stops the clock; closing it puts the saved pace back.
 */
#include "content/shell/house_ads.h"

#include "content/ui/ui_style.h"
#include "engine/app/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace content {

namespace {

namespace point = engine::ui::point;
using ui::Anchors;

// The card holds the game still for as long as it shows, whatever the game's own code
// asks meanwhile, and remembers the pace from before it showed.
class HouseCard final : public engine::Behaviour {
 public:
  // Written by showInterstitial() just before it stops the clock and read back by
  // closeHouseCard().
  float timeScaleBefore = 1.0f;
  void update() override { engine().clock().setTimeScale(0.0f); }
};

struct Mode {
  const char* name;
  const char* pitch;
};

// Each name is also part of its labels' object names, as in "ModeTIME TRIAL", so keep them
// distinct.
constexpr Mode kModes[] = {
    {"CHALLENGES", "Thirty layouts to clear, each harder than the last."},
    {"TIME TRIAL", "240 seconds, and every quick pocket grows the multiplier."},
    {"2 PLAYERS", "Pass the device and settle it on one board."},
    {"PRACTICE", "Fresh racks with no score and no hurry."},
};

void buildCard(engine::Engine& engine, engine::GameObject& root) {
  engine::Image& veil = ui::makeSlate(root, "HouseAd", Anchors::fill(),
                                      engine::Color{0.0f, 0.0f, 0.0f, 0.78f}, 0.0f);
  // The veil is the card's root: switching this one object hides the panel and ends the hold on
  // the clock together.
  engine::GameObject& card = veil.gameObject();
  card.addComponent<HouseCard>();
  // Centred and no wider than the reference screen, so it fits any window shape.
  engine::Image& panel = ui::makeSlate(card, "BG", ui::centred({820.0f, 560.0f}));
  engine::GameObject& body = panel.gameObject();
  ui::makeLabel(body, "Title", ui::fromTop({760.0f, 60.0f}, 22.0f), "MORE WAYS TO PLAY",
                ui::kTextHeading, true);
  ui::makeDivider(body, "HeaderLine", 96.0f);
  float y = 120.0f;
  for (const Mode& mode : kModes) {
    ui::makeLabel(body, std::string("Mode") + mode.name, ui::fromTop({300.0f, 60.0f}, y, -230.0f),
                  mode.name, ui::kTextButton, true, ui::palette::amber, engine::TextAlign::Left);
    ui::makeLabel(body, std::string("Pitch") + mode.name, ui::fromTop({440.0f, 60.0f}, y, 150.0f),
                  mode.pitch, ui::kTextBody, false, ui::palette::muted, engine::TextAlign::Left);
    // Rows are 60 tall, so a step of 78 leaves 18 between them: they start at 120, 198, 276 and
    // 354. A fifth would start at 432 and run into the close button at the panel's foot.
    y += 78.0f;
  }
  engine::Button& close =
      ui::makeMenuButton(body, "CloseBtn", Anchors::pinned(point::bottom, {300.0f, 62.0f}, {0.0f, 28.0f}),
                         "CLOSE", ui::ButtonLook::Primary);
  // The handler keeps a reference to the engine, which must therefore outlive the button.
  close.onClick = [&engine] { closeHouseCard(engine); };
  card.setActive(false);
}

void buildBanner(engine::GameObject& root) {
  // A thin strip along the bottom edge; it takes no touches, so nothing under it is lost.
  Anchors strip = Anchors::span(point::bottomLeft, point::bottomRight);
  strip.pivot = {0.5f, 0.0f};
  // The strip is stretched between both bottom corners, so a width delta of 0 means the parent's
  // full width; the pivot at its foot makes the 40 of height rise from the edge.
  strip.sizeDelta = {0.0f, 40.0f};
  engine::Image& banner =
      ui::makeSlate(root, "HouseBanner", strip, engine::Color{0.05f, 0.06f, 0.08f, 0.92f}, 0.0f);
  banner.raycastTarget = false;
  engine::Text& text = ui::makeLabel(banner.gameObject(), "Text", Anchors::fill(16.0f, 0.0f, 16.0f, 0.0f),
                                     "NEW TO THE BOARD?  Try the Time Trial: 240 seconds, one "
                                     "growing multiplier.",
                                     ui::kTextSmall, false, ui::palette::amber);
  text.wrap = false;
  text.raycastTarget = false;
  banner.gameObject().setActive(false);
}

void logAd(engine::Engine& engine, const char* kind, const char* action) {
  engine::EventLog& log = engine.eventLog();
  if (!log.enabled()) return;
  log.begin("ad").field("kind", kind).field("action", action);
  log.commit();
}

}  // namespace

void buildHouseAds(engine::Engine& engine, engine::GameObject& canvasRoot) {
  buildBanner(canvasRoot);
  buildCard(engine, canvasRoot);
}

void closeHouseCard(engine::Engine& engine) {
  engine::GameObject* card = engine.scene().find(kHouseCardPath);
  // A second close does nothing, so it can neither overwrite a pace set since nor log another
  // hide.
  if (card == nullptr || !card->activeSelf()) return;
  // Deactivated before the pace is restored, so the card's update() does not set it back to zero.
  card->setActive(false);
  if (const auto* state = card->getComponent<HouseCard>()) {
    engine.clock().setTimeScale(state->timeScaleBefore);
  }
  logAd(engine, "interstitial", "hide");
}

void HouseAdProvider::showBanner() {
  if (!visible_) return;
  if (engine::GameObject* banner = engine_.scene().find(kHouseBannerPath)) banner->setActive(true);
}

void HouseAdProvider::hideBanner() {
  // Not gated by visible_, so a banner already up can still be taken down once that flag is false.
  if (engine::GameObject* banner = engine_.scene().find(kHouseBannerPath)) banner->setActive(false);
}

void HouseAdProvider::showInterstitial() {
  if (!visible_) return;
  engine::GameObject* card = engine_.scene().find(kHouseCardPath);
  // Showing an open card again would save the stopped clock's 0 as the earlier pace, and closing
  // it would then leave the game frozen.
  if (card == nullptr || card->activeSelf()) return;
  // The game holds still behind the card; screens and the card itself run on real time.
  if (auto* state = card->getComponent<HouseCard>()) {
    state->timeScaleBefore = engine_.clock().timeScale();
  }
  // Stops the clock at once rather than at the card's first update().
  engine_.clock().setTimeScale(0.0f);
  card->setActive(true);
}

}  // namespace content
