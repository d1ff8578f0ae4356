// The pause menu and the message box: both sit over the board behind a dark veil.

#include <string>
#include <utility>

#include "content/ui/screens.h"
#include "engine/ui/ui_builders.h"

namespace content::ui {

namespace point = engine::ui::point;

// The rows are placed by hand from the panel's top, with no stack to push them along. They start
// at 88, 164, 240, 304, 378 and 452, and the last ends at 508 of the panel's 540 units, so a
// taller or added row means moving those below it.
void buildPause(BuildContext& context, GameObject& canvas) {
  GameObject& screen = makeScreen(canvas, "Pause");
  makeBackdrop(screen);
  // Resuming is the back key on this screen: it waits for the menu to leave first.
  Frame frame = makeFrame(context, screen, "BG", "PAUSED", {760.0f, 540.0f}, false);
  GameObject& panel = *frame.panel;
  engine::Text& status = makeLabel(panel, "StatusText", fromTop({640.0f, 62.0f}, 88.0f), "",
                                   kTextBody, false, palette::muted);
  status.wrap = false;

  engine::Button& resume = makeMenuButton(panel, "ResumeBtn", fromTop({430.0f, 62.0f}, 164.0f),
                                          "RESUME", ButtonLook::Primary, 28.0f);
  bindWithClick(resume, context.engine, {{"backButtonFunctions", {}}});

  struct Entry {
    const char* name;
    const char* label;
    std::vector<Operation> operations;
  };
  const Entry pairs[] = {
      {"RestartBtn", "RESTART", {{"askRestartGame", {}}}},
      {"SettingsBtn", "SETTINGS", {{"goToSettings", {}}}},
      {"RulesBtn", "RULES", {{"switchScreen", "Rules"}}},
      {"HelpBtn", "HOW TO PLAY", {{"switchScreen", "Help"}}},
  };
  // The remainder of k picks the side and k / 2 the row: k = 3 gives x = 108 and a top of 304.
  // Buttons 208 wide at 108 either side of the centre leave a gap of 8, the same as between the
  // rows.
  for (int k = 0; k < 4; ++k) {
    const float x = (k % 2 == 0 ? -1.0f : 1.0f) * 108.0f;
    engine::Button& button = makeMenuButton(
        panel, pairs[k].name, fromTop({208.0f, 56.0f}, 240.0f + float(k / 2) * 64.0f, x),
        pairs[k].label, ButtonLook::Secondary, kTextBody);
    bindWithClick(button, context.engine, pairs[k].operations);
  }
  const Entry choices[] = {
      {"StrikerBtn", "STRIKER", {{"goToStrikerSelect", {}}}},
      {"CueBtn", "CUES", {{"switchScreen", "SelectCue"}}},
      {"ControlsBtn", "CONTROLS", {{"switchScreen", "SelectControl"}}},
  };
  // Centres fall at -147, 0 and 147, so three buttons of 136 span 430, the width of RESUME and
  // QUIT TO MENU.
  for (int k = 0; k < 3; ++k) {
    engine::Button& button = makeMenuButton(panel, choices[k].name,
                                            fromTop({136.0f, 54.0f}, 378.0f, float(k - 1) * 147.0f),
                                            choices[k].label, ButtonLook::Quiet, kTextSmall);
    bindWithClick(button, context.engine, choices[k].operations);
  }
  engine::Button& quit = makeMenuButton(panel, "QuitBtn", fromTop({430.0f, 56.0f}, 452.0f),
                                        "QUIT TO MENU", ButtonLook::Quiet, kTextBody);
  bindWithClick(quit, context.engine, {{"askQuitGame", {}}});
}

// The box is built blank and reused for different messages. YES sends the same operation with no
// argument each time, so what is being confirmed has to be remembered outside the button.
void buildMessageBox(BuildContext& context, GameObject& canvas) {
  GameObject& screen = makeScreen(canvas, "MessageBox");
  makeBackdrop(screen);
  context.layout.messageBox = &screen;
  engine::Image& panel = makeSlate(screen, "BG", centred({780.0f, 360.0f}));
  // As wide as the window allows, up to its own width.
  respond(panel.gameObject(), centred({780.0f, 360.0f}),
          centred({kPortraitPanelWidth, 400.0f}));
  // The panel alone is animated, not the screen, which also holds the veil.
  context.pop(panel.gameObject());
  // The bottom margin of 112 keeps the text off the buttons, whose row ends 30 + 68 = 98 units up.
  engine::Text& message = makeLabel(panel.gameObject(), "Text",
                                    Anchors::fill(40.0f, 112.0f, 40.0f, 32.0f), "", 24.0f, true);
  context.layout.messageText = &message.gameObject();

  GameObject& buttons =
      engine::ui::makeRect(panel.gameObject(), "Btns",
                           Anchors::pinned(point::bottom, {700.0f, 68.0f}, {0.0f, 30.0f}))
          .gameObject();
  struct Choice {
    const char* group;
    const char* name;
    const char* label;
    float x;
    ButtonLook look;
    const char* operation;
  };
  // Index order 0 = CANCEL, 1 = YES, 2 = OK. CANCEL and OK answer like the back key.
  const Choice choices[] = {
      {"CancelGroup", "CancelBtn", "CANCEL", -170.0f, ButtonLook::Secondary, "backButtonFunctions"},
      {"YesGroup", "YesBtn", "YES", 170.0f, ButtonLook::Primary, "messageBoxOnYes"},
      {"OkGroup", "OkBtn", "OK", 0.0f, ButtonLook::Primary, "backButtonFunctions"},
  };
  // CANCEL covers -320 to -20 across the row, YES 20 to 320 and OK -150 to 150. OK overlaps both
  // others, so it is to be shown alone or the pair without it.
  for (int k = 0; k < 3; ++k) {
    GameObject& group = engine::ui::makeRect(buttons, choices[k].group,
                                             centred({300.0f, 68.0f}, {choices[k].x, 0.0f}))
                            .gameObject();
    engine::Button& button = makeMenuButton(group, choices[k].name, Anchors::fill(),
                                            choices[k].label, choices[k].look, 26.0f);
    bindWithClick(button, context.engine, {{choices[k].operation, {}}});
    // The table's order decides these slots, so moving a row of it changes which button each index
    // reaches.
    context.layout.messageButtons[k] = &button.gameObject();
    context.layout.messageButtonGroups[k] = &group;
  }
}

}  // namespace content::ui
