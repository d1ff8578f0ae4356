// The result screens: the two sides of a match with the winner's badge, and the result of
// a solo game with its score, best score and stars.

#include <string>

#include "content/ui/screens.h"
#include "engine/ui/ui_builders.h"

namespace content::ui {

namespace {

// Leaving a result screen is the natural break for a full-screen ad (after the button's
// own action, so a match it starts is held still behind the ad).
const Operation kAdBreak{"ShowInt", {}};

}  // namespace

namespace point = engine::ui::point;

namespace {

constexpr Vector2 kResultFrame{820.0f, 500.0f};

}  // namespace

void buildGameOver(BuildContext& context, GameObject& canvas) {
  GameObject& screen = makeScreen(canvas, "GameOver");
  makeBackdrop(screen);
  // The back key leaves for the main menu; MENU is the same way out.
  Frame frame = makeFrame(context, screen, "Bg", "GAME OVER", kResultFrame, false, 880.0f);
  // The two sides face each other across VS in landscape, one above the other upright;
  // each portrait keeps room for its badge above and its name below.
  GameObject& group =
      makeFrameBody(*frame.panel, "Group", {.paddingTop = 56.0f}, {.paddingTop = 40.0f});
  group.getComponent<engine::StackLayout>()->itemSpacing = 76.0f;
  for (int side = 0; side < 2; ++side) {
    if (side == 1) {
      engine::Text& versus = makeLabel(group, "Versus", fromTop({100.0f, 60.0f}, 110.0f), "VS",
                                       kTextHeading, true, palette::muted);
      versus.wrap = false;
      layoutOf(versus.gameObject()).sameLineInLandscape = true;
    }
    // The game puts each player's portrait on these and the names under them.
    engine::Image& portrait =
        makeSlate(group, std::to_string(side),
                  fromTop({168.0f, 168.0f}, 56.0f, (side == 0 ? -1.0f : 1.0f) * 210.0f),
                  Color::white(), 84.0f);
    portrait.sprite = context.art.avatars[std::size_t(side)];
    portrait.raycastTarget = false;
    engine::LayoutElement& item = layoutOf(portrait.gameObject());
    item.marginBefore = 30.0f;
    item.marginAfter = 64.0f;
    item.sameLineInLandscape = side == 1;
    makeLabel(portrait.gameObject(), "Name",
              Anchors::pinned(point::bottom, {370.0f, 40.0f}, {0.0f, -52.0f}),
              side == 0 ? "Player 1" : "Player 2", 26.0f, true)
        .wrap = false;
    if (side == 0) {
      // The game moves the badge under the winner's portrait, keeping this placement.
      engine::Image& badge = makeSlate(portrait.gameObject(), "Winner",
                                       Anchors::pinned(point::top, {150.0f, 40.0f}, {0.0f, 24.0f}),
                                       palette::amber, 20.0f);
      badge.raycastTarget = false;
      makePicture(badge.gameObject(), "Star",
                  Anchors::pinned(point::left, {26.0f, 26.0f}, {12.0f, 0.0f}),
                  context.art.icon(IconKind::Star));
      makeLabel(badge.gameObject(), "Label", Anchors::fill(36.0f, 0.0f, 8.0f, 0.0f), "WINNER",
                kTextSmall, true)
          .wrap = false;
    }
  }
  makeLabel(*frame.panel, "RackText", Anchors::pinned(point::bottom, {600.0f, 30.0f}, {0.0f, 104.0f}),
            "", kTextSmall, false, palette::muted)
      .wrap = false;

  engine::Button& menu = makeMenuButton(
      *frame.panel, "MenuBtn", Anchors::pinned(point::bottom, {280.0f, 62.0f}, {-150.0f, 28.0f}),
      "MAIN MENU", ButtonLook::Secondary);
  bindWithClick(menu, context.engine, {{"backButtonFunctions", {}}, kAdBreak});
  engine::Button& again =
      makeMenuButton(*frame.panel, "PlayAgainBtn",
                     Anchors::pinned(point::bottom, {280.0f, 62.0f}, {150.0f, 28.0f}), "PLAY AGAIN",
                     ButtonLook::Primary);
  bindWithClick(again, context.engine, {{"onClickPlayAgainBtn", {}}, kAdBreak});
}

void buildGameOverSolo(BuildContext& context, GameObject& canvas) {
  GameObject& screen = makeScreen(canvas, "GameOverSolo");
  makeBackdrop(screen);
  Frame frame = makeFrame(context, screen, "Bg", "RESULT", kResultFrame, false);
  GameObject& group =
      engine::ui::makeRect(*frame.panel, "Group", Anchors::fill(0.0f, 0.0f, 0.0f, kHeaderHeight))
          .gameObject();
  engine::Text& score =
      makeLabel(group, "ScoreText", fromTop({616.0f, 100.0f}, 100.0f), "0", 56.0f, true);
  score.wrap = false;
  // A burst of stars round the result, shown for a cleared level or a finished trial.
  GameObject& stars =
      engine::ui::makeRect(score.gameObject(), "ParticleStar", Anchors::fill()).gameObject();
  struct Star {
    Vector2 at;
    float size;
    float alpha;
  };
  // An arc over the text, largest in the middle.
  const Star burst[] = {{{0.0f, 92.0f}, 42.0f, 1.0f},   {{-95.0f, 80.0f}, 30.0f, 0.9f},
                        {{95.0f, 80.0f}, 30.0f, 0.9f},  {{-185.0f, 60.0f}, 24.0f, 0.7f},
                        {{185.0f, 60.0f}, 24.0f, 0.7f}, {{-265.0f, 46.0f}, 18.0f, 0.5f},
                        {{265.0f, 46.0f}, 18.0f, 0.5f}};
  int index = 0;
  for (const Star& star : burst) {
    makePicture(stars, "Star" + std::to_string(index++), centred({star.size, star.size}, star.at),
                context.art.icon(IconKind::Star), palette::amber.withAlpha(star.alpha));
  }
  makeLabel(group, "BestScoreText", fromTop({616.0f, 44.0f}, 232.0f), "BEST SCORE: 0", 28.0f, true,
            palette::muted)
      .wrap = false;

  engine::Button& menu = makeMenuButton(
      *frame.panel, "MenuBtn", Anchors::pinned(point::bottom, {280.0f, 62.0f}, {-150.0f, 28.0f}),
      "MAIN MENU", ButtonLook::Secondary);
  bindWithClick(menu, context.engine, {{"backButtonFunctions", {}}, kAdBreak});

  // The game shows one of these two: play the same game again, or go on to the next level
  // (which a new game starts once a level is won). They sit over the frame's corner.
  const Anchors corner = centred({280.0f, 62.0f}, {150.0f, -kResultFrame.y * 0.5f + 28.0f + 31.0f});
  engine::Button& again =
      makeMenuButton(screen, "PlayAgainBtn", corner, "PLAY AGAIN", ButtonLook::Primary);
  bindWithClick(again, context.engine, {{"onClickPlayAgainBtn", {}}, kAdBreak});
  context.pop(again.gameObject());
  engine::Button& next =
      makeMenuButton(screen, "NextLevelBtn", corner, "NEXT LEVEL", ButtonLook::Primary);
  bindWithClick(next, context.engine, {{"onClickPlayAgainBtn", {}}, kAdBreak});
  context.pop(next.gameObject());
  next.gameObject().setActive(false);
}

}  // namespace content::ui
