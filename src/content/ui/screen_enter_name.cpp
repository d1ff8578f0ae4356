// The two name screens: "EnterName" for a match of two sides (against the computer or
// between two players), "EnterNameSolo" for the solo modes. Each shows the players'
// portraits (a tap opens the portrait choice), their name fields, the chosen striker (a tap
// opens the striker choice) and the amber START.

#include <string>
#include <utility>

#include "content/ui/screens.h"
#include "engine/ui/ui_builders.h"

namespace content::ui {

namespace point = engine::ui::point;

namespace {

constexpr Vector2 kPlayerCard{444.0f, 196.0f};
constexpr float kCardsTop = 94.0f;
constexpr float kBottomRowTop = 404.0f;
constexpr int kNameLimit = 14;

// One player's card: its background, the portrait button, the caption and the name field.
// The parts are siblings under `group` so the game finds them by short paths.
void makePlayerCard(BuildContext& context, GameObject& group, float x, int player,
                    std::string_view suffix, std::string fieldName, std::string_view caption) {
  const std::string tag(suffix);
  engine::Image& card =
      makeSlate(group, "Card" + tag, fromTop(kPlayerCard, kCardsTop, x), palette::slateRaised, 16.0f);
  card.raycastTarget = false;
  // The second player's card stands beside the first in landscape, under it upright.
  layoutOf(card.gameObject()).sameLineInLandscape = player == 1;
  const float left = x - kPlayerCard.x * 0.5f;
  engine::Image& portrait =
      makeSlate(group, "Avatar" + tag, fromTop({140.0f, 140.0f}, kCardsTop + 28.0f, left + 90.0f),
                Color::white(), 70.0f);
  portrait.sprite = context.art.avatars[std::size_t(player)];
  attach(portrait.gameObject(), {20.0f, 28.0f});
  engine::Button& choose = portrait.gameObject().addComponent<engine::Button>();
  choose.targetGraphic = &portrait;
  bindWithClick(choose, context.engine, {{"goToSelectAvatar", std::to_string(player)}});

  const float right = left + 180.0f + 130.0f;
  engine::Text& title =
      makeLabel(group, "Caption" + tag, fromTop({240.0f, 30.0f}, kCardsTop + 30.0f, right), caption,
                kTextBody, true, palette::amber, engine::TextAlign::Left);
  attach(title.gameObject(), {180.0f, 30.0f});
  engine::InputField& field = engine::ui::makeInputField(
      group, std::move(fieldName), fromTop({240.0f, 56.0f}, kCardsTop + 70.0f, right), "Your name",
      kNameLimit, palette::field, palette::text);
  field.targetGraphic->cornerRadius = 10.0f;
  attach(field.gameObject(), {180.0f, 70.0f});
  engine::Text& hint =
      makeLabel(group, "Hint" + tag, fromTop({262.0f, 28.0f}, kCardsTop + 138.0f, right),
                "Tap the portrait to change it", kTextSmall, false, palette::muted,
                engine::TextAlign::Left);
  hint.wrap = false;
  attach(hint.gameObject(), {180.0f, 138.0f});
}

// The row under the cards: the striker, the cue gallery, START and, on the two-sided
// screen, the way to each player's own controls. The game hides that one for good at
// start, so it stands in the cue button's place, level with the middle of the striker card.
void makeBottomRow(BuildContext& context, GameObject& group, bool perPlayerControls) {
  engine::Button& striker =
      makeStrikerPreview(context, group, fromTop({300.0f, 150.0f}, kBottomRowTop, -320.0f));
  layoutOf(striker.gameObject()).marginBefore = 6.0f;
  const Anchors middle = fromTop({210.0f, 56.0f}, kBottomRowTop + 47.0f, -30.0f);
  engine::Button& cues =
      makeMenuButton(group, "CueBtn", middle, "CUES", ButtonLook::Quiet, kTextBody);
  bindWithClick(cues, context.engine, {{"switchScreen", "SelectCue"}});
  layoutOf(cues.gameObject()).sameLine = true;
  if (perPlayerControls) {
    engine::Button& controls =
        makeMenuButton(group, "ControlsBtn", middle, "CONTROLS", ButtonLook::Quiet, kTextBody);
    bindWithClick(controls, context.engine, {{"goToIndivisualControlSelection", {}}});
    attach(controls.gameObject(), {0.0f, 0.0f});
  }
  engine::Button& start =
      makeMenuButton(group, "PlayBtn", fromTop({300.0f, 80.0f}, kBottomRowTop + 50.0f, 320.0f),
                     "START", ButtonLook::Primary, 30.0f);
  bindWithClick(start, context.engine, {{"startNewGame", {}}});
  context.pop(start.gameObject());
  layoutOf(start.gameObject()).sameLineInLandscape = true;
}

// The body of a name screen: its cards, options and bottom row stacked from the top.
GameObject& makeNameGroup(Frame& frame) {
  GameObject& group = makeFrameBody(*frame.panel, "Group", {.paddingTop = 18.0f},
                                    {.paddingTop = 18.0f});
  engine::StackLayout& stack = *group.getComponent<engine::StackLayout>();
  stack.itemSpacing = 20.0f;
  stack.lineSpacing = 14.0f;
  return group;
}

// The rule-set chooser, a line of its own under the cards: one tap moves on to the next
// rule set; the game writes the one in force on it ("RULES: CLASSIC"). Beside it, shown by
// the game for the official rules only, the stroke timer's choice. Both hang in one
// group, "RuleSet".
void makeRuleSetChooser(BuildContext& context, GameObject& group) {
  GameObject& chooser =
      engine::ui::makeRect(group, "RuleSet", fromTop({600.0f, 56.0f}, 300.0f)).gameObject();
  engine::Button& cycle = makeMenuButton(
      chooser, "RuleSetBtn", Anchors::pinned(point::centre, {300.0f, 56.0f}, {-150.0f, 0.0f}),
      "RULES: CLASSIC", ButtonLook::Quiet, kTextBody);
  bindWithClick(cycle, context.engine, {{"cycleRuleSet", {}}});
  engine::Button& timer = makeMenuButton(
      chooser, "TimerBtn", Anchors::pinned(point::centre, {280.0f, 56.0f}, {160.0f, 0.0f}),
      "TIMER: OFF", ButtonLook::Quiet, kTextBody);
  bindWithClick(timer, context.engine, {{"cycleStrokeTimer", {}}});
}

}  // namespace

engine::Button& makeStrikerPreview(BuildContext& context, GameObject& parent,
                                   const Anchors& anchors) {
  engine::Image& face = makeSlate(parent, "StrikerBtn", anchors, palette::slateRaised, 16.0f);
  engine::Button& button = face.gameObject().addComponent<engine::Button>();
  button.targetGraphic = &face;
  bindWithClick(button, context.engine, {{"goToStrikerSelect", {}}});
  GameObject& strikers =
      engine::ui::makeRect(face.gameObject(), "Strikers",
                           Anchors::pinned(point::left, {110.0f, 110.0f}, {20.0f, 0.0f}))
          .gameObject();
  for (int k = 0; k < 10; ++k) {
    // A skin is square with the striker's face inscribed; the rounding cuts the disc out.
    engine::Image& skin =
        makeSlate(strikers, std::to_string(k), Anchors::fill(), Color::white(), 55.0f);
    skin.sprite = context.art.strikers[std::size_t(k)];
    skin.raycastTarget = false;
    skin.gameObject().setActive(k == 0);
  }
  makeLabel(face.gameObject(), "Label", Anchors::fill(144.0f, 60.0f, 10.0f, 36.0f), "STRIKER",
            22.0f, true, palette::text, engine::TextAlign::Left)
      .wrap = false;
  makeLabel(face.gameObject(), "Hint", Anchors::fill(144.0f, 34.0f, 10.0f, 84.0f), "Tap to change",
            kTextSmall, false, palette::muted, engine::TextAlign::Left)
      .wrap = false;
  return button;
}

void buildEnterName(BuildContext& context, GameObject& canvas) {
  GameObject& screen = makeScreen(canvas, "EnterName");
  // Taller than the other frames: the rule-set line stands between the cards and the rest.
  Frame frame = makeFrame(context, screen, "BG", "PLAYERS", {kFrameSize.x, 660.0f}, true, 1000.0f);
  GameObject& group = makeNameGroup(frame);
  makePlayerCard(context, group, -240.0f, 0, "1", "NamePlayer1", "PLAYER 1");
  makePlayerCard(context, group, 240.0f, 1, "2", "NamePlayer2", "PLAYER 2");
  makeRuleSetChooser(context, group);

  // Shown by the game only against the computer.
  // Its caption beside the three strengths in landscape, above them upright.
  GameObject& strength =
      engine::ui::makeRect(group, "ForSinglePlayer", fromTop({940.0f, 64.0f}, 312.0f)).gameObject();
  engine::LayoutElement& strengthItem = layoutOf(strength);
  strengthItem.landscapeSize = {900.0f, 60.0f};
  strengthItem.portraitSize = {600.0f, 112.0f};
  makeStack(strength, {.vertical = engine::StackAlign::Centre}, {}).lineSpacing = 10.0f;
  makeLabel(strength, "Caption", Anchors::pinned(point::left, {300.0f, 40.0f}), "COMPUTER STRENGTH",
            22.0f, true, palette::text, engine::TextAlign::Left)
      .wrap = false;
  const char* levels[] = {"EASY", "MEDIUM", "HARD", "EXPERT"};
  constexpr int kLevels = 4;
  for (int k = 0; k < kLevels; ++k) {
    engine::Button& level = makeMenuButton(
        strength, "AiBtn" + std::to_string(k),
        Anchors::pinned(point::right, {136.0f, 56.0f}, {-float(kLevels - 1 - k) * 144.0f, 0.0f}),
                       levels[k], ButtonLook::Secondary, kTextBody);
    bindWithClick(level, context.engine, {{"onAiLevelSelected", std::to_string(k)}});
    engine::LayoutElement& item = layoutOf(level.gameObject());
    item.sameLine = k > 0;
    item.sameLineInLandscape = true;
    // The marker starts on the middle strength, the game's own starting choice.
    if (k == 1) {
      Anchors bar;
      bar.min = point::bottomLeft;
      bar.max = point::bottomRight;
      bar.pivot = point::bottom;
      bar.position = {0.0f, 6.0f};
      bar.sizeDelta = {-36.0f, 5.0f};
      makeSlate(level.gameObject(), "Selected", bar, palette::amber, 2.5f).raycastTarget = false;
    }
  }
  makeBottomRow(context, group, true);
}

void buildEnterNameSolo(BuildContext& context, GameObject& canvas) {
  GameObject& screen = makeScreen(canvas, "EnterNameSolo");
  // The game names the mode in the title when the mode is chosen.
  Frame frame = makeFrame(context, screen, "BG", "Game Options", kFrameSize, true, 840.0f);
  GameObject& group = makeNameGroup(frame);
  makePlayerCard(context, group, -240.0f, 0, "", "NamePlayer", "PLAYER");
  engine::Text& about = makeLabel(group, "About", fromTop({420.0f, 196.0f}, kCardsTop, 240.0f),
            "TIME TRIAL: pocket as many pieces as you can before the four minutes run out.\n\n"
            "PRACTICE: free play on a full rack, with no score and no opponent.",
            kTextBody, false, palette::muted, engine::TextAlign::Left);
  layoutOf(about.gameObject()).sameLineInLandscape = true;
  makeBottomRow(context, group, false);
}

}  // namespace content::ui
