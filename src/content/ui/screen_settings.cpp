// The settings screen and the one-time choice of a control scheme.

#include <string>
#include <utility>

#include "content/ui/screens.h"
#include "engine/ui/ui_builders.h"

namespace content::ui {

namespace point = engine::ui::point;

namespace {

constexpr float kColumnWidth = 412.0f;
constexpr float kLeftColumn = -240.0f;
constexpr float kRightColumn = 240.0f;

engine::Text& makeCaption(GameObject& parent, std::string name, float top, float x,
                          std::string_view text, float width = kColumnWidth) {
  engine::Text& caption = makeLabel(parent, std::move(name), fromTop({width, 30.0f}, top, x), text,
                                    kTextBody, true, palette::text, engine::TextAlign::Left);
  caption.wrap = false;
  return caption;
}

// A captioned slider with a word at each end saying which way is which.
engine::Slider& makeSettingSlider(BuildContext& context, GameObject& group, std::string name,
                                  float top, std::string_view caption, float low, float high,
                                  float value, std::string_view lowWord, std::string_view highWord,
                                  std::string operation) {
  makeCaption(group, name + "Caption", top, kLeftColumn, caption);
  engine::Slider& slider =
      engine::ui::makeSlider(group, name, fromTop({kColumnWidth, 34.0f}, top + 36.0f, kLeftColumn),
                             low, high, value, palette::track, palette::amber);
  layoutOf(slider.gameObject()).marginBefore = -4.0f;
  slider.targetGraphic->cornerRadius = 17.0f;
  slider.gameObject().getComponent<engine::Image>()->cornerRadius = 17.0f;
  if (GameObject* fill = slider.gameObject().find("Fill Area/Fill")) {
    fill->getComponent<engine::Image>()->cornerRadius = 17.0f;
  }
  bindValue(slider, context.engine, std::move(operation));
  const float wordsTop = top + 74.0f;
  makeLabel(group, name + "Low", fromTop({200.0f, 24.0f}, wordsTop, kLeftColumn - 120.0f), lowWord,
            kTextSmall, false, palette::muted, engine::TextAlign::Left);
  engine::Text& highText =
      makeLabel(group, name + "High", fromTop({200.0f, 24.0f}, wordsTop, kLeftColumn + 120.0f),
                highWord, kTextSmall, false, palette::muted, engine::TextAlign::Right);
  engine::LayoutElement& words = layoutOf(highText.gameObject());
  words.sameLine = true;
  words.marginAfter = 8.0f;
  return slider;
}

// A switch: "Background" shows the off track and "Checkmark" the on track over it. The
// game hides the background of the sound switch while it is on; either way the picture is
// the same.
engine::Toggle& makeSwitch(BuildContext& context, GameObject& group, std::string name, float top,
                           std::string_view caption, std::string operation) {
  makeCaption(group, name + "Caption", top + 6.0f, kRightColumn - 60.0f, caption, 312.0f);
  GameObject& object =
      engine::ui::makeRect(group, std::move(name),
                           fromTop({88.0f, 44.0f}, top, kRightColumn + kColumnWidth * 0.5f - 44.0f))
          .gameObject();
  layoutOf(object).sameLine = true;
  engine::Toggle& toggle = object.addComponent<engine::Toggle>();
  engine::Image& off = makePicture(object, "Background", Anchors::fill(), context.art.switchOff);
  engine::Image& on = makePicture(object, "Checkmark", Anchors::fill(), context.art.switchOn);
  // Both take touches: the off track may be hidden while the switch is on.
  off.raycastTarget = true;
  on.raycastTarget = true;
  toggle.targetGraphic = &off;
  toggle.checkmark = &on;
  toggle.setIsOn(true, false);
  bindValue(toggle, context.engine, std::move(operation));
  return toggle;
}

}  // namespace

void buildSettings(BuildContext& context, GameObject& canvas) {
  GameObject& screen = makeScreen(canvas, "Settings");
  Frame frame = makeFrame(context, screen, "BG", "SETTINGS", kFrameSize, true, 1110.0f);
  // Two columns side by side in landscape, one under the other upright; the words under
  // each slider stand on one line with it.
  GameObject& group = makeFrameBody(*frame.panel, "Group0", {.columns = 2, .paddingTop = 16.0f},
                                    {.paddingTop = 16.0f});
  engine::StackLayout& stack = *group.getComponent<engine::StackLayout>();
  stack.lineSpacing = 8.0f;
  stack.itemSpacing = 12.0f;
  stack.columnGap = 32.0f;

  makeCaption(group, "GuideCaption", 18.0f, kLeftColumn, "AIMING GUIDE");
  engine::Button& guide =
      makeMenuButton(group, "GuideBtn", fromTop({kColumnWidth, 92.0f}, 52.0f, kLeftColumn), "",
                     ButtonLook::Secondary);
  layoutOf(guide.gameObject()).marginAfter = 8.0f;
  guide.gameObject().child("Label")->setActive(false);
  makePicture(guide.gameObject(), "Image",
              Anchors::pinned(point::left, {80.0f, 80.0f}, {14.0f, 0.0f}), context.art.guides[1]);
  makeLabel(guide.gameObject(), "Text", Anchors::fill(112.0f, 40.0f, 16.0f, 12.0f), "TYPE 1",
            kTextButton, true, palette::text, engine::TextAlign::Left)
      .wrap = false;
  makeLabel(guide.gameObject(), "Hint", Anchors::fill(112.0f, 12.0f, 16.0f, 50.0f),
            "Tap to change the guide", kTextSmall, false, palette::muted, engine::TextAlign::Left)
      .wrap = false;
  bindWithClick(guide, context.engine, {{"onClickGuideSelection", {}}});

  makeSettingSlider(context, group, "SensitivitySlider", 162.0f, "AIM SENSITIVITY", 0.5f, 1.5f,
                    1.0f, "Slower turns", "Faster turns", "onSensitivitySliderValueChange");
  makeSettingSlider(context, group, "PowderAmountSlider", 270.0f, "BOARD POWDER", -0.02f, 0.02f,
                    0.0f, "Slower board", "Faster board", "onPowderAmountSliderValueChange");
  makeSettingSlider(context, group, "MusicSlider", 378.0f, "MUSIC VOLUME", 0.0f, 1.0f, 0.7f, "Off",
                    "Loud", "onMusicSliderValueChange");

  // The game keeps the sound switch showing the stored sound setting whenever it is shown.
  const std::size_t rightColumn = group.children().size();
  engine::Toggle& sound =
      makeSwitch(context, group, "SoundToggle", 18.0f, "SOUND EFFECTS", "onSoundEnabledToggle");
  layoutOf(*group.children()[rightColumn]).newColumn = true;
  // Upright the second column continues the first, a little apart.
  layoutOf(*group.children()[rightColumn]).marginBefore = 12.0f;
  context.layout.soundToggles.push_back(&sound.gameObject());
  makeSwitch(context, group, "RoomToggle", 78.0f, "ROOM SCENERY", "onRoomEnabledToggle");
  engine::Image& line =
      makeSlate(group, "SwitchesLine", fromTop({kColumnWidth, 2.0f}, 140.0f, kRightColumn),
                palette::divider, 0.0f);
  line.raycastTarget = false;
  engine::LayoutElement& apart = layoutOf(line.gameObject());
  apart.marginBefore = 6.0f;
  apart.marginAfter = 6.0f;

  // Per player: the power-control scheme and the side of the screen it sits on. The game
  // writes the chosen scheme and side into the button labels.
  for (int player = 0; player < 2; ++player) {
    const float top = 158.0f + float(player) * 126.0f;
    const std::string index = std::to_string(player);
    makeCaption(group, "Player" + index + "Caption", top, kRightColumn,
                player == 0 ? "PLAYER 1 CONTROLS" : "PLAYER 2 CONTROLS");
    engine::Button& scheme = makeMenuButton(
        group, "ControlBtn" + index, fromTop({236.0f, 56.0f}, top + 38.0f, kRightColumn - 95.0f),
        "SET POWER", ButtonLook::Secondary, kTextBody);
    bindWithClick(scheme, context.engine, {{"onClickControlSelection", index}});
    layoutOf(scheme.gameObject()).marginAfter = 6.0f;
    engine::Button& hand = makeMenuButton(
        group, "HandBtn" + index, fromTop({164.0f, 56.0f}, top + 38.0f, kRightColumn + 131.0f),
        "RIGHT HAND", ButtonLook::Secondary, kTextSmall);
    bindWithClick(hand, context.engine, {{"onClickHandModeSelect", index}});
    layoutOf(hand.gameObject()).sameLine = true;
  }

  // Reading aids: coins marked by shape, and the text size. The game writes the state of
  // each into its label.
  engine::Button& patterns = makeMenuButton(
      group, "PatternsBtn", fromTop({236.0f, 56.0f}, 416.0f, kRightColumn - 95.0f),
      "COIN MARKS: OFF", ButtonLook::Secondary, kTextSmall);
  bindWithClick(patterns, context.engine, {{"onClickCoinPatterns", {}}});
  layoutOf(patterns.gameObject()).marginBefore = 4.0f;
  engine::Button& textSize = makeMenuButton(
      group, "TextSizeBtn", fromTop({164.0f, 56.0f}, 416.0f, kRightColumn + 131.0f), "TEXT 100 %",
      ButtonLook::Secondary, kTextSmall);
  bindWithClick(textSize, context.engine, {{"onClickTextSize", {}}});
  layoutOf(textSize.gameObject()).sameLine = true;

  engine::Button& reset =
      makeMenuButton(group, "ResetGameBtn", fromTop({kColumnWidth, 56.0f}, 484.0f, kRightColumn),
                     "RESET ALL PROGRESS", ButtonLook::Quiet, kTextBody);
  bindWithClick(reset, context.engine, {{"askResetGame", {}}});
}

void buildSelectControl(BuildContext& context, GameObject& canvas) {
  GameObject& screen = makeScreen(canvas, "SelectControl");
  // The only way on is CONTINUE: a scheme must be chosen before the first match.
  Frame frame = makeFrame(context, screen, "BG", "CHOOSE YOUR CONTROLS", kFrameSize, false, 940.0f);
  // Three cards a row, as many as fit upright.
  engine::StackLayout& cards = makeStack(*frame.panel, {.paddingTop = 96.0f}, {.paddingTop = 96.0f});
  cards.itemSpacing = 12.0f;
  cards.lineSpacing = 12.0f;
  for (GameObject* part : frame.panel->children()) layoutOf(*part).ignore = true;
  struct Scheme {
    const char* name;
    const char* explanation;
  };
  const Scheme schemes[] = {
      {"SET POWER", "Set the power on the slider, then press STRIKE."},
      {"POWER FLICK", "Push the slider up, then flick it back down: the shot fires on the way."},
      {"HIT WITH CUE", "Touch the cue behind the striker, pull back and stroke forward."},
  };
  engine::Image* marker = nullptr;  // made on the first card, before any click is bound
  for (int k = 0; k < 3; ++k) {
    engine::Image& face = makeSlate(*frame.panel, "SchemeBtn" + std::to_string(k),
                                    fromTop({290.0f, 340.0f}, 96.0f, float(k - 1) * 316.0f),
                                    palette::slateRaised, 18.0f);
    layoutOf(face.gameObject()).sameLine = true;
    engine::Button& pick = face.gameObject().addComponent<engine::Button>();
    pick.targetGraphic = &face;
    makePicture(face.gameObject(), "Image", fromTop({150.0f, 150.0f}, 18.0f),
                context.art.controls[std::size_t(k)]);
    makeLabel(face.gameObject(), "Label", fromTop({280.0f, 36.0f}, 178.0f), schemes[k].name, 26.0f,
              true)
        .wrap = false;
    makeLabel(face.gameObject(), "Explanation", fromTop({260.0f, 92.0f}, 220.0f),
              schemes[k].explanation, kTextSmall, false, palette::muted);
    if (k == 0) {
      Anchors bar;
      bar.min = point::bottomLeft;
      bar.max = point::bottomRight;
      bar.pivot = point::bottom;
      bar.position = {0.0f, 10.0f};
      bar.sizeDelta = {-60.0f, 6.0f};
      marker = &makeSlate(face.gameObject(), "Selected", bar, palette::amber, 3.0f);
      marker->raycastTarget = false;
    }
    bindWithClick(pick, context.engine, {{"onClickSelControlBtns", std::to_string(k)}});
    // The marker follows the card just chosen: the game keeps the choice but shows none.
    pick.onClick = [calls = std::move(pick.onClick), card = &face.gameObject(),
                    selected = &marker->gameObject()] {
      calls();
      selected->setParent(card, false);
    };
  }
  engine::Button& next = makeMenuButton(
      *frame.panel, "ContinueBtn", Anchors::pinned(point::bottom, {320.0f, 72.0f}, {0.0f, 26.0f}),
      "CONTINUE", ButtonLook::Primary, 28.0f);
  bindWithClick(next, context.engine, {{"onClickSelControlContinue", {}}});
  context.pop(next.gameObject());
  layoutOf(next.gameObject()).ignore = true;
}

}  // namespace content::ui
