// The screens that tell rather than ask: about the game, the statistics, and how to play.

#include <string>

#include "content/ui/screens.h"
#include "engine/ui/ui_builders.h"

namespace content::ui {

namespace point = engine::ui::point;

void buildAbout(BuildContext& context, GameObject& canvas) {
  GameObject& screen = makeScreen(canvas, "About");
  // The title stays on this screen: the panel sits low enough to clear it.
  const Vector2 size{760.0f, 420.0f};
  Frame frame = makeFrame(context, screen, "BG", "ABOUT", size);
  respond(*frame.panel, Anchors::pinned(point::bottom, size, {0.0f, 36.0f}),
          Anchors::pinned(point::top, {kPortraitPanelWidth, 620.0f}, {0.0f, -176.0f}));
  makeLabel(*frame.panel, "Text", Anchors::fill(44.0f, 30.0f, 44.0f, kHeaderHeight + 22.0f),
            "Carrom is played on a square wooden board with a pocket in each corner. Flick the "
            "striker from your baseline to send your coins into the pockets, cover the red queen, "
            "and clear your colour before your opponent does.\n\n"
            "Play the computer at three strengths, a friend on the same device, thirty "
            "challenges, a four-minute time trial or free practice.\n\n"
            "Every board, coin, striker, cue, portrait and sound here is made by the game's own "
            "code.",
            kTextBody, false, palette::muted, engine::TextAlign::Left);
}

void buildStats(BuildContext& context, GameObject& canvas) {
  GameObject& screen = makeScreen(canvas, "Stats");
  Frame frame = makeFrame(context, screen, "BG", "STATISTICS", {760.0f, 560.0f}, true, 560.0f);
  GameObject& group =
      makeFrameBody(*frame.panel, "Group", {.paddingTop = 18.0f}, {.paddingTop = 18.0f});
  group.getComponent<engine::StackLayout>()->lineSpacing = 4.0f;
  struct Counter {
    const char* name;
    const char* label;
    const char* start;
  };
  // The game writes each counter into its "Value" text when the screen opens.
  const Counter counters[] = {
      {"GamesPlayed", "Games played", "0"},
      {"GamesWon", "Games won against the computer", "0"},
      {"CoinsPocketed", "Coins pocketed", "0"},
      {"TimePlayed", "Time played", "0:00"},
      {"BestScore", "Time trial best score", "0"},
      {"TimesOpened", "Times the game was opened", "0"},
  };
  float top = 18.0f;
  for (std::size_t i = 0; i < std::size(counters); ++i) {
    const Counter& counter = counters[i];
    // Alternate rows are shaded so a label and its value read as one line.
    engine::Image& row = makeSlate(group, counter.name, fromTop({680.0f, 54.0f}, top),
                                   i % 2 == 0 ? palette::slateRaised : Color{0, 0, 0, 0}, 10.0f);
    row.raycastTarget = false;
    layoutOf(row.gameObject()).portraitSize = {624.0f, 54.0f};
    makeLabel(row.gameObject(), "Label", Anchors::fill(20.0f, 0.0f, 250.0f, 0.0f), counter.label,
              kTextBody, false, palette::muted, engine::TextAlign::Left)
        .wrap = false;
    makeLabel(row.gameObject(), "Value", Anchors::fill(380.0f, 0.0f, 20.0f, 0.0f), counter.start,
              kTextButton, true, palette::text, engine::TextAlign::Right)
        .wrap = false;
    top += 58.0f;
  }
  engine::Button& reset = makeMenuButton(
      *frame.panel, "ResetStatsBtn", Anchors::pinned(point::bottom, {300.0f, 56.0f}, {0.0f, 24.0f}),
      "RESET STATS", ButtonLook::Quiet, kTextBody);
  bindWithClick(reset, context.engine, {{"askResetStats", {}}});
}

namespace {

// The keys a player at a keyboard has, in one line above the closing hint.
// Upright the panel is narrower, so the line wraps onto a second one.
void addDesktopKeysLine(GameObject& panel) {
  const Anchors line = Anchors::pinned(point::bottom, {940.0f, 30.0f}, {0.0f, 62.0f});
  engine::Text& keys =
      makeLabel(panel, "Keys", line,
                "KEYS   LEFT / RIGHT aim (SHIFT: x10)   UP / DOWN or mouse wheel: power   "
                "SPACE strike   R replay",
                kTextSmall, false, palette::muted);
  respond(keys.gameObject(), line,
          Anchors::pinned(point::bottom, {kPortraitPanelWidth - 48.0f, 60.0f}, {0.0f, 58.0f}));
  layoutOf(keys.gameObject()).ignore = true;
}

}  // namespace

void buildHelp(BuildContext& context, GameObject& canvas) {
  GameObject& screen = makeScreen(canvas, "Help");
  makeBackdrop(screen);
  // The game closes this screen on any tap, so its one button does something else: it
  // brings the first match's tips back, and the same tap then closes the screen.
  Frame frame = makeFrame(context, screen, "BG", "HOW TO PLAY", kFrameSize, false, 1140.0f);
  // Two topics a row in landscape, one upright; each text hangs under its heading.
  engine::StackLayout& topicsStack =
      makeStack(*frame.panel, {.paddingTop = kHeaderHeight + 22.0f},
                {.paddingTop = kHeaderHeight + 22.0f});
  topicsStack.itemSpacing = 40.0f;
  topicsStack.lineSpacing = 0.0f;
  for (GameObject* part : frame.panel->children()) layoutOf(*part).ignore = true;
  struct Topic {
    const char* heading;
    const char* text;
  };
  const Topic topics[] = {
      {"PLACE THE STRIKER",
       "Before you aim, touch the striker and slide it along your baseline. It must not touch a "
       "coin."},
      {"AIM",
       "Swipe left or right on the board to turn your aim; a fast swipe turns further. Swipe up "
       "or down to tilt the view and pinch to zoom. The guide line shows where the striker goes."},
      {"SHOOT",
       "SET POWER: set the slider, then press STRIKE.\nPOWER FLICK: push the slider up, then flick "
       "it back down.\nHIT WITH CUE: pull the cue back and stroke it forward."},
      {"PAUSE",
       "The pause button or the back key opens the pause menu, with the rules and the settings."},
  };
  for (int k = 0; k < 4; ++k) {
    const float x = (k % 2 == 0 ? -1.0f : 1.0f) * 240.0f;
    const float top = kHeaderHeight + 22.0f + float(k / 2) * 210.0f;
    engine::Text& heading =
        makeLabel(*frame.panel, std::string("Heading") + std::to_string(k),
                  fromTop({420.0f, 30.0f}, top, x), topics[k].heading, kTextBody, true,
                  palette::amber, engine::TextAlign::Left);
    heading.wrap = false;
    engine::LayoutElement& item = layoutOf(heading.gameObject());
    item.sameLineInLandscape = k % 2 == 1;
    item.marginAfter = 180.0f;
    engine::Text& text = makeLabel(*frame.panel, std::string("Text") + std::to_string(k),
                                   fromTop({420.0f, 170.0f}, top + 36.0f, x), topics[k].text,
                                   kTextBody, false, palette::text, engine::TextAlign::Left);
    text.valign = engine::TextVAlign::Top;
    attach(text.gameObject(), {0.0f, 36.0f});
  }
  addDesktopKeysLine(*frame.panel);
  // In the header's right corner, clear of the centred title.
  const Anchors tipsCorner = Anchors::pinned(point::topRight, {236.0f, 56.0f}, {-14.0f, -10.0f});
  engine::Button& tips = makeMenuButton(*frame.panel, "TipsBtn", tipsCorner, "SHOW TIPS AGAIN",
                                        ButtonLook::Quiet, kTextSmall);
  bindWithClick(tips, context.engine, {{"showCoachingAgain", {}}});
  layoutOf(tips.gameObject()).ignore = true;
  makeLabel(*frame.panel, "TapToClose",
            Anchors::pinned(point::bottom, {600.0f, 40.0f}, {0.0f, 18.0f}),
            "TAP ANYWHERE TO CONTINUE", kTextBody, true, palette::amber)
      .wrap = false;
  layoutOf(*frame.panel->children().back()).ignore = true;
}

}  // namespace content::ui
