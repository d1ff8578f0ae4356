// The main menu, the opponent choice and the shared game title.
//
// The title sits in the top-left corner of every menu screen that shows it, so the menu
// column hangs below it on the left and leaves the board on the right in view. Both slide
// in from the left edge: their anchors are on that edge and their right sides are their
// pivots, so the animation's way home (the anchor) takes them fully off the screen.

#include <string>
#include <utility>

#include "content/ui/screens.h"
#include "engine/app/application.h"
#include "engine/ui/ui_builders.h"

namespace content::ui {

namespace point = engine::ui::point;

namespace {

constexpr float kMargin = 48.0f;
constexpr Vector2 kTitleSize{520.0f, 118.0f};
constexpr float kColumnTop = 170.0f;
constexpr Vector2 kGameButton{420.0f, 58.0f};
constexpr float kGameGap = 10.0f;
constexpr Vector2 kSmallButton{205.0f, 54.0f};

// A rect hanging from the canvas's top-left corner, its right edge `right` units from the
// left edge, its top `top` units below the top edge.
Anchors leftColumn(Vector2 size, float right, float top) {
  Anchors a;
  a.min = point::topLeft;
  a.max = point::topLeft;
  a.pivot = point::topRight;
  a.position = {right, -top};
  a.sizeDelta = size;
  return a;
}

struct MenuEntry {
  const char* name;
  const char* label;
  std::vector<Operation> operations;
};

}  // namespace

void buildGameName(BuildContext& context, GameObject& canvas) {
  const Anchors landscape = leftColumn(kTitleSize, kMargin + kTitleSize.x, 28.0f);
  engine::Image& plate = makeSlate(canvas, "GameName", landscape);
  plate.raycastTarget = false;
  // Upright, the margin shrinks to the screen's so the EXIT button fits beside the title.
  respond(plate.gameObject(), landscape,
          leftColumn(kTitleSize, kScreenMargin + kTitleSize.x, 28.0f));
  GameObject& title = plate.gameObject();
  context.animate(title, {.isGameName = true});
  engine::Text& name =
      makeLabel(title, "Title", Anchors::fill(0.0f, 24.0f, 0.0f, 0.0f), "CARROM", kTextTitle, true);
  name.wrap = false;
  engine::Text& line = makeLabel(title, "Subtitle", Anchors::fill(0.0f, 6.0f, 0.0f, 88.0f),
                                 "THE BOARD GAME", kTextSmall, true, palette::amber);
  line.wrap = false;
}

void buildMainMenu(BuildContext& context, GameObject& canvas) {
  GameObject& screen = makeScreen(canvas, "MainMenu");
  // One column under the title: at the left edge in landscape, leaving the board on the
  // right in view, and centred upright with the board below.
  engine::StackLayout& column = makeStack(screen,
                                          {.horizontal = engine::StackAlign::Start,
                                           .lineAlign = engine::StackAlign::Start,
                                           .paddingTop = kColumnTop,
                                           .paddingSide = kMargin},
                                          {.paddingTop = kColumnTop + 10.0f});
  column.lineSpacing = kGameGap;
  column.itemSpacing = kGameGap;
  // Modes: set the game and its type first, then open the screen that prepares it. The
  // title leaves for screens that need the whole width.
  const std::vector<MenuEntry> games = {
      {"PlayVsComputerBtn",
       "PLAY VS COMPUTER",
       {{"setGameMode", "0"},
        {"setModeType", "0"},
        {"gameNameOut", {}},
        {"switchScreen", "EnterName"}}},
      {"TwoPlayersBtn",
       "2 PLAYERS",
       {{"setGameMode", "0"},
        {"setModeType", "1"},
        {"gameNameOut", {}},
        {"switchScreen", "EnterName"}}},
      {"ChallengesBtn", "CHALLENGES", {{"goToChallengeSelect", {}}}},
      {"TimeTrialBtn",
       "TIME TRIAL",
       {{"setGameMode", "2"},
        {"setModeType", "2"},
        {"gameNameOut", {}},
        {"switchScreen", "EnterNameSolo"}}},
      {"PracticeBtn",
       "PRACTICE",
       {{"setGameMode", "3"},
        {"setModeType", "2"},
        {"gameNameOut", {}},
        {"switchScreen", "EnterNameSolo"}}},
  };
  float top = kColumnTop;  // the stack places the buttons; this is their first place
  for (std::size_t i = 0; i < games.size(); ++i) {
    const MenuEntry& entry = games[i];
    // The first game is the one most players want: the one amber button.
    engine::Button& button =
        makeMenuButton(screen, entry.name, leftColumn(kGameButton, kMargin + kGameButton.x, top),
                       entry.label, i == 0 ? ButtonLook::Primary : ButtonLook::Secondary);
    bindWithClick(button, context.engine, entry.operations);
    context.slideX(button.gameObject());
    top += kGameButton.y + kGameGap;
  }

  const std::vector<MenuEntry> more = {
      {"SettingsBtn", "SETTINGS", {{"gameNameOut", {}}, {"goToSettings", {}}}},
      {"RulesBtn", "RULES", {{"gameNameOut", {}}, {"switchScreen", "Rules"}}},
      {"StatsBtn", "STATS", {{"gameNameOut", {}}, {"switchScreen", "Stats"}}},
      // The about panel leaves room for the title, which stays.
      {"AboutBtn", "ABOUT", {{"switchScreen", "About"}}},
  };
  top += 8.0f;
  for (std::size_t i = 0; i < more.size(); ++i) {
    const MenuEntry& entry = more[i];
    const float right = kMargin + kSmallButton.x + float(i % 2) * (kGameButton.x - kSmallButton.x);
    const float rowTop = top + float(i / 2) * (kSmallButton.y + kGameGap);
    engine::Button& button =
        makeMenuButton(screen, entry.name, leftColumn(kSmallButton, right, rowTop), entry.label,
                       ButtonLook::Quiet, kTextBody);
    bindWithClick(button, context.engine, entry.operations);
    context.slideX(button.gameObject());
    engine::LayoutElement& item = layoutOf(button.gameObject());
    item.sameLine = i % 2 == 1;
    if (i == 0) item.marginBefore = 8.0f;
  }

  // Leaving the game asks first: the back key on the main menu is that question.
  if (!engine::Application::canQuit()) return;
  Anchors exit;
  exit.min = point::topRight;
  exit.max = point::topRight;
  exit.pivot = point::topLeft;
  exit.position = {-(24.0f + 120.0f), -28.0f};
  exit.sizeDelta = {120.0f, 56.0f};
  engine::Button& quit =
      makeMenuButton(screen, "ExitBtn", exit, "EXIT", ButtonLook::Quiet, kTextBody);
  bindWithClick(quit, context.engine, {{"backButtonFunctions", {}}});
  context.slideX(quit.gameObject());
  layoutOf(quit.gameObject()).ignore = true;
}

namespace {

// A large card: a picture strip on top, a bold name and one line of explanation.
engine::Button& makeChoiceCard(GameObject& parent, std::string name, const Anchors& anchors,
                               std::string_view title, std::string_view explanation,
                               ButtonLook look) {
  engine::Image& face = makeSlate(parent, std::move(name), anchors, buttonColour(look), 16.0f);
  engine::Button& card = face.gameObject().addComponent<engine::Button>();
  card.targetGraphic = &face;
  makeLabel(face.gameObject(), "Label", fromTop({anchors.sizeDelta.x - 24.0f, 36.0f}, 150.0f),
            title, 26.0f, true)
      .wrap = false;
  makeLabel(face.gameObject(), "Explanation", fromTop({anchors.sizeDelta.x - 40.0f, 60.0f}, 190.0f),
            explanation, kTextSmall, false,
            look == ButtonLook::Primary ? palette::text : palette::muted);
  return card;
}

}  // namespace

void buildModeTypeSelect(BuildContext& context, GameObject& canvas) {
  GameObject& screen = makeScreen(canvas, "ModeTypeSelect");
  // The title stays on this screen, so the panel sits low enough to clear it on every
  // screen shape.
  const Vector2 size{760.0f, 400.0f};
  Frame frame = makeFrame(context, screen, "BG", "CHOOSE YOUR OPPONENT", size);
  // Upright, the two cards stand one above the other under the title.
  respond(*frame.panel, Anchors::pinned(point::bottom, size, {0.0f, 36.0f}),
          Anchors::pinned(point::top, {kPortraitPanelWidth, 700.0f}, {0.0f, -176.0f}));
  makeStack(*frame.panel, {.columns = 2, .paddingTop = 100.0f}, {.paddingTop = 100.0f})
      .columnGap = 24.0f;
  for (GameObject* part : frame.panel->children()) layoutOf(*part).ignore = true;

  const Vector2 card{330.0f, 270.0f};
  engine::Button& computer = makeChoiceCard(
      *frame.panel, "VsComputerBtn", fromTop(card, 100.0f, -(card.x * 0.5f + 12.0f)), "VS COMPUTER",
      "Play against the computer at one of three strengths.", ButtonLook::Primary);
  bindWithClick(computer, context.engine,
                {{"setGameMode", "0"},
                 {"setModeType", "0"},
                 {"gameNameOut", {}},
                 {"switchScreen", "EnterName"}});
  makePicture(computer.gameObject(), "Avatar", fromTop({120.0f, 120.0f}, 20.0f),
              context.art.avatars[0]);

  engine::Button& friends =
      makeChoiceCard(*frame.panel, "TwoPlayersBtn", fromTop(card, 100.0f, card.x * 0.5f + 12.0f),
                     "2 PLAYERS", "Two players take turns on this device.", ButtonLook::Secondary);
  bindWithClick(friends, context.engine,
                {{"setGameMode", "0"},
                 {"setModeType", "1"},
                 {"gameNameOut", {}},
                 {"switchScreen", "EnterName"}});
  layoutOf(friends.gameObject()).newColumn = true;
  makePicture(friends.gameObject(), "Avatar1", fromTop({110.0f, 110.0f}, 26.0f, -52.0f),
              context.art.avatars[1]);
  makePicture(friends.gameObject(), "Avatar2", fromTop({110.0f, 110.0f}, 26.0f, 52.0f),
              context.art.avatars[2]);
}

}  // namespace content::ui
