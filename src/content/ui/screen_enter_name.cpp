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

constexpr Vector2 kPlayerCard{460.0f, 196.0f};
constexpr float kCardsTop = 94.0f;
constexpr float kBottomRowTop = 404.0f;
constexpr int kNameLimit = 14;

// One player's card: its background, the portrait button, the caption and the name field.
// The parts are siblings under `group` so the game finds them by short paths.
void makePlayerCard(BuildContext& context, GameObject& group, float x, int player,
                    std::string_view suffix, std::string fieldName, std::string_view caption) {
  const std::string tag(suffix);
  makeSlate(group, "Card" + tag, fromTop(kPlayerCard, kCardsTop, x), palette::slateRaised, 16.0f)
      .raycastTarget = false;
  const float left = x - kPlayerCard.x * 0.5f;
  engine::Image& portrait =
      makeSlate(group, "Avatar" + tag, fromTop({140.0f, 140.0f}, kCardsTop + 28.0f, left + 90.0f),
                Color::white(), 70.0f);
  portrait.sprite = context.art.avatars[std::size_t(player)];
  engine::Button& choose = portrait.gameObject().addComponent<engine::Button>();
  choose.targetGraphic = &portrait;
  bindWithClick(choose, context.engine, {{"goToSelectAvatar", std::to_string(player)}});

  const float right = left + 180.0f + 130.0f;
  makeLabel(group, "Caption" + tag, fromTop({260.0f, 30.0f}, kCardsTop + 30.0f, right), caption,
            kTextBody, true, palette::amber, engine::TextAlign::Left);
  engine::InputField& field = engine::ui::makeInputField(
      group, std::move(fieldName), fromTop({260.0f, 56.0f}, kCardsTop + 70.0f, right), "Your name",
      kNameLimit, palette::field, palette::text);
  field.targetGraphic->cornerRadius = 10.0f;
  makeLabel(group, "Hint" + tag, fromTop({260.0f, 28.0f}, kCardsTop + 138.0f, right),
            "Tap the portrait to change it", kTextSmall, false, palette::muted,
            engine::TextAlign::Left)
      .wrap = false;
}

// The row under the cards: the striker, the cue gallery, START and, on the two-sided
// screen, the way to each player's own controls. The game hides that one for good at
// start, so it stands in the cue button's place, level with the middle of the striker card.
void makeBottomRow(BuildContext& context, GameObject& group, bool perPlayerControls) {
  makeStrikerPreview(context, group, fromTop({300.0f, 150.0f}, kBottomRowTop, -320.0f));
  const Anchors middle = fromTop({210.0f, 56.0f}, kBottomRowTop + 47.0f, -30.0f);
  engine::Button& cues =
      makeMenuButton(group, "CueBtn", middle, "CUES", ButtonLook::Quiet, kTextBody);
  bindWithClick(cues, context.engine, {{"switchScreen", "SelectCue"}});
  if (perPlayerControls) {
    engine::Button& controls =
        makeMenuButton(group, "ControlsBtn", middle, "CONTROLS", ButtonLook::Quiet, kTextBody);
    bindWithClick(controls, context.engine, {{"goToIndivisualControlSelection", {}}});
  }
  engine::Button& start =
      makeMenuButton(group, "PlayBtn", fromTop({300.0f, 80.0f}, kBottomRowTop + 50.0f, 320.0f),
                     "START", ButtonLook::Primary, 30.0f);
  bindWithClick(start, context.engine, {{"startNewGame", {}}});
  context.pop(start.gameObject());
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
  Frame frame = makeFrame(context, screen, "BG", "PLAYERS");
  GameObject& group = engine::ui::makeRect(*frame.panel, "Group", Anchors::fill()).gameObject();
  makePlayerCard(context, group, -240.0f, 0, "1", "NamePlayer1", "PLAYER 1");
  makePlayerCard(context, group, 240.0f, 1, "2", "NamePlayer2", "PLAYER 2");

  // Shown by the game only against the computer.
  GameObject& strength =
      engine::ui::makeRect(group, "ForSinglePlayer", fromTop({940.0f, 64.0f}, 312.0f)).gameObject();
  makeLabel(strength, "Caption", Anchors::pinned(point::left, {360.0f, 40.0f}), "COMPUTER STRENGTH",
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
  Frame frame = makeFrame(context, screen, "BG", "Game Options");
  GameObject& group = engine::ui::makeRect(*frame.panel, "Group", Anchors::fill()).gameObject();
  makePlayerCard(context, group, -240.0f, 0, "", "NamePlayer", "PLAYER");
  makeLabel(group, "About", fromTop({420.0f, 196.0f}, kCardsTop, 240.0f),
            "TIME TRIAL: pocket as many pieces as you can before the four minutes run out.\n\n"
            "PRACTICE: free play on a full rack, with no score and no opponent.",
            kTextBody, false, palette::muted, engine::TextAlign::Left);
  makeBottomRow(context, group, false);
}

}  // namespace content::ui
