// The rules, on four tabbed pages: the match, the queen and fouls, the solo modes and the
// rule sets a two-sided match can be played by.

#include <iterator>
#include <string>

#include "content/ui/screens.h"
#include "engine/ui/ui_builders.h"

namespace content::ui {

namespace point = engine::ui::point;

namespace {

// Measured down from the panel's top edge: the tabs start 14 units below the header, and the pages
// take their own top from this value, so moving the tabs moves both.
constexpr float kTabsTop = kHeaderHeight + 14.0f;
constexpr Vector2 kTab{230.0f, 56.0f};
// Narrower than the landscape tab so that two fit a line upright. The line is 720 - 2 * 24 - 48 =
// 624 units wide: two tabs take 416, while three would take all 624 and leave nothing for the gaps
// between them.
constexpr Vector2 kPortraitTab{208.0f, 56.0f};
// Two lines of tabs and the stack's gap between them.
constexpr float kPortraitTabsHeight = 2.0f * kPortraitTab.y + 12.0f;
// The landscape value, one line of tabs plus an 18 unit gap, which comes to kHeaderHeight + 88.
// The portrait page adds the height of the second line to it.
constexpr float kPageTop = kTabsTop + kTab.y + 18.0f;

// A tab's caption and its page's text share one entry, so the two cannot get out of step.
struct Page {
  const char* tab;
  const char* text;
};

// The position in this table is the page's identity: it names "TabBtn<k>" and "Group<k>" and is
// the argument the tab's click sends. Order matters to the wording too, as RULE SETS refers back
// to "the first pages". The scores and times quoted are plain text, so a changed rule has to be
// changed here as well.
const Page kPages[] = {
    {"THE MATCH",
     "Player 1 plays the white coins and player 2 the black coins. Player 1 always shoots "
     "first.\n\n"
     "On your turn, place the striker on your baseline, aim and flick it. If you pocket one of "
     "your own coins or the queen, you shoot again; otherwise the turn passes. A coin of your "
     "opponent's colour that you pocket counts for them.\n\n"
     "The first player to pocket all nine coins of their colour after the queen is off the "
     "board wins. Clear your colour while the queen is still on the board and you lose the "
     "match."},
    {"QUEEN & FOULS",
     "The red queen can be pocketed by either player, but it must be covered: after the queen, "
     "pocket a coin of your own colour in the same shot or with your next shot. If the turn "
     "passes before the queen is covered, it goes back to the centre of the board.\n\n"
     "Pocketing the striker is a foul: one of the coins you have already pocketed comes back to "
     "the centre of the board and the turn passes. If you have pocketed none, no coin comes "
     "back.\n\n"
     "While you place the striker it must not touch a coin."},
    {"SOLO MODES",
     "CHALLENGES: thirty fixed layouts. Pocket every black coin. A white coin or the striker in "
     "a pocket ends the level. Each level you clear opens the next.\n\n"
     "TIME TRIAL: four minutes on the clock. Each piece you pocket scores 250 times the "
     "multiplier and adds seconds to the clock. Pieces pocketed shot after shot make a streak; "
     "the first shot that pockets nothing adds 0.5 to the multiplier for each piece of the "
     "streak, or takes 0.5 off it when there was no streak (never below x1). Pocketing the "
     "striker costs 30 seconds and 0.5 of the multiplier. A cleared board is racked again at "
     "once.\n\n"
     "PRACTICE: a full rack to play freely, with no score and no opponent."},
    {"RULE SETS",
     "Choose the rules on the players screen. CLASSIC is the match described on the first "
     "pages.\n\n"
     "OFFICIAL: a series of boards. The board's winner scores a point for each opponent's coin "
     "left, and 3 more for a queen they covered (up to 21 points). First to 25, or the leader "
     "after 8 boards. The queen is open only after one of your own coins. Pocketing the striker "
     "returns the shot's own coins and one more, owed if you have none. Pocketing the "
     "opponent's last coin, or your own while the queen is up, loses the board.\n\n"
     "FREESTYLE: any coin for anyone: white 20, black 10, the covered queen 50. The striker "
     "costs 20 and your last coin. Most points win.\n\n"
     "NO QUEEN: eighteen coins; the first to pocket all nine of their own wins."},
};
// Sizes the landscape tab line and drives both loops, so a new entry gets its tab and page by
// itself. kPortraitTabsHeight does not follow: it has room for two lines, which is four tabs.
constexpr int kPageCount = int(std::size(kPages));

}  // namespace

// Builds all the pages at once, one over another in the same area, and leaves only the first
// active. Changing page is then up to the game, through the tabs' "switchRulesGroup" operation and
// the objects recorded in tabAnimated.
void buildRules(BuildContext& context, GameObject& canvas) {
  GameObject& screen = makeScreen(canvas, "Rules");
  Frame frame = makeFrame(context, screen, "BG", "RULES", kFrameSize, true, 1100.0f);
  // Each tab counts with 20 units of spacing: 4 * (230 + 20) = 1000 units.
  const Anchors tabLine = fromTop({float(kPageCount) * (kTab.x + 20.0f), kTab.y}, kTabsTop);
  GameObject& tabs = engine::ui::makeRect(*frame.panel, "TabGroup", tabLine).gameObject();
  // Upright the tabs take two lines of two, and the page starts below the second.
  respond(tabs, tabLine, fromTop({kPortraitPanelWidth - 48.0f, kPortraitTabsHeight}, kTabsTop));
  makeStack(tabs, {.vertical = engine::StackAlign::Centre}, {.vertical = engine::StackAlign::Centre});
  for (int k = 0; k < kPageCount; ++k) {
    // Counts in tab steps from the middle of the line, so the row stays centred for any page
    // count. With four tabs it gives -1.5, -0.5, 0.5 and 1.5, which at 250 units a step puts them
    // at -375, -125, 125 and 375.
    const float fromMiddle = float(k) - 0.5f * float(kPageCount - 1);
    engine::Button& tab = makeMenuButton(
        tabs, "TabBtn" + std::to_string(k),
        Anchors::pinned(point::centre, kTab, {fromMiddle * (kTab.x + 20.0f), 0.0f}),
        kPages[k].tab, ButtonLook::Quiet, kTextBody);
    bindWithClick(tab, context.engine, {{"switchRulesGroup", std::to_string(k)}});
    engine::LayoutElement& item = layoutOf(tab.gameObject());
    item.sameLine = true;
    item.landscapeSize = kTab;
    item.portraitSize = kPortraitTab;
    // One marker serves all the tabs. It starts on tab 0 to agree with the page left active below.
    if (k == 0) {
      // The game moves the marker under the tab shown and replays its growth each time.
      Anchors bar;
      bar.min = point::bottomLeft;
      bar.max = point::bottomRight;
      bar.pivot = point::bottom;
      bar.position = {0.0f, 6.0f};
      // The bar is anchored to both bottom corners, so its width is the tab's less 48: 182 units
      // in landscape and 160 upright.
      bar.sizeDelta = {-48.0f, 5.0f};
      engine::Image& marker =
          makeSlate(tab.gameObject(), "SelectedArrow", bar, palette::amber, 2.5f);
      // The marker lies over the tab's button, so it must not take the touches meant for it.
      marker.raycastTarget = false;
      context.layout.tabAnimated.push_back({&marker.gameObject(), false});
    }
  }
  for (int k = 0; k < kPageCount; ++k) {
    const Anchors landscapePage = Anchors::fill(48.0f, 26.0f, 48.0f, kPageTop);
    GameObject& page =
        engine::ui::makeRect(*frame.panel, "Group" + std::to_string(k), landscapePage).gameObject();
    // Upright, the page's top moves down by what the second line of tabs adds, 124 - 56 = 68
    // units; the other three margins stay the same.
    respond(page, landscapePage,
            Anchors::fill(48.0f, 26.0f, 48.0f, kPageTop + kPortraitTabsHeight - kTab.y));
    page.addComponent<engine::CanvasGroup>();
    context.layout.tabAnimated.push_back({&page, true});
    engine::Text& text = makeLabel(page, "Text", Anchors::fill(), kPages[k].text, kTextBody, false,
                                   palette::text, engine::TextAlign::Left);
    // The texts differ in length; starting at the top keeps the first line at the same height on
    // each page.
    text.valign = engine::TextVAlign::Top;
    page.setActive(k == 0);
  }
}

}  // namespace content::ui
