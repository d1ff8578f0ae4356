// The match HUD. It keeps the board clear: the power meter on one side edge, the pause
// button in the opposite bottom corner, the placement OK in the meter's bottom corner, the
// turn coin at the top centre, the time-trial score, clock and streak at the top right,
// the banner sliding down from the top and the blinking hint at the bottom. The game
// re-anchors the meter, the side buttons and the OK button by hand mode (only their x), so
// each is designed against the right-hand layout with its y left alone.

#include <string>

#include "content/ui/screens.h"
#include "engine/ui/ui_builders.h"

namespace content::ui {

namespace point = engine::ui::point;

namespace {

constexpr Vector2 kMeterSize{110.0f, 340.0f};
// The meter's tracks, inset 33 from each side of the meter.
constexpr float kTrackWidth = kMeterSize.x - 66.0f;
constexpr float kMargin = 24.0f;
// Upright, what stands over the bottom row of buttons starts this far up.
constexpr float kBottomRow = kMargin + 72.0f + 16.0f;
// Banners slide down into a band under the turn coin, the score and the streak, which it
// clips, so no banner ever covers them; in landscape the power meter stands beside it.
constexpr float kBannerBandTop = 176.0f;
constexpr float kBannerBandHeight = 150.0f;
constexpr float kBannerBandTopUpright = 250.0f;

// A vertical slider `width` wide filling upwards: a rounded track, an amber "Fill" and a
// round "Handle" riding on "Handle Slide Area". With ownFill the slider stretches the fill rect
// to the value; otherwise the fill covers the track and the game sets its fill amount.
engine::Slider& makeVerticalSlider(GameObject& parent, const Anchors& anchors, float width,
                                   float value, bool ownFill) {
  engine::Image& track = makeSlate(parent, "Slider", anchors, palette::track, width * 0.5f);
  GameObject& object = track.gameObject();
  engine::Slider& slider = object.addComponent<engine::Slider>();
  slider.direction = engine::SliderDirection::BottomToTop;
  engine::Image& fill = makeSlate(object, "Fill", Anchors::fill(4.0f, 4.0f, 4.0f, 4.0f),
                                  palette::amber, width * 0.5f - 4.0f);
  fill.raycastTarget = false;
  if (ownFill) {
    slider.fillRect = fill.gameObject().getComponent<engine::RectTransform>();
  } else {
    fill.fillMethod = engine::FillMethod::Vertical;
    fill.fillAmount = value;
  }
  const float knob = width + 12.0f;
  engine::RectTransform& area = engine::ui::makeRect(
      object, "Handle Slide Area", Anchors::fill(0.0f, knob * 0.5f, 0.0f, knob * 0.5f));
  engine::Image& handle =
      makeSlate(area.gameObject(), "Handle", Anchors::fill(), palette::text, knob * 0.5f);
  engine::RectTransform& handleRect = *handle.gameObject().getComponent<engine::RectTransform>();
  handleRect.sizeDelta = {12.0f, knob};
  slider.handleRect = &handleRect;
  slider.targetGraphic = &handle;
  slider.setRange(0.0f, 1.0f);
  slider.setValue(value, false);
  return slider;
}

void makePowerMeters(BuildContext& context, GameObject& hud) {
  // Right hand: anchored on the right edge, its left side the pivot, 130 in from the edge.
  const Anchors beside = Anchors::hung({1.0f, 0.5f}, {0.0f, 0.5f}, {-130.0f, -30.0f}, kMeterSize);
  GameObject& meters = engine::ui::makeRect(hud, "PowerMeters", beside).gameObject();
  // Upright it stands below the board, over the bottom row of buttons. The game sets its
  // side by hand mode, so only its height is the window's.
  respond(meters, beside, Anchors::hung({1.0f, 0.0f}, {0.0f, 0.0f}, {-130.0f, kBottomRow}, kMeterSize))
      .driveX = false;
  GameObject& parent = engine::ui::makeRect(meters, "Parent", Anchors::fill()).gameObject();

  // The game shows one group at a time, by the scheme of the player to move (neither for
  // the cue drag). Opaque, so that the two never show through each other.
  const Color meter = palette::slate.withAlpha(1.0f);
  engine::Image& flick = makeSlate(parent, "PowerFlick", Anchors::fill(), meter, 18.0f);
  makeLabel(flick.gameObject(), "Caption", fromTop({100.0f, 26.0f}, 10.0f), "FLICK", kTextSmall,
            true, palette::muted)
      .wrap = false;
  engine::Slider& flickSlider = makeVerticalSlider(
      flick.gameObject(), Anchors::fill(33.0f, 26.0f, 33.0f, 52.0f), kTrackWidth, 0.0f, true);
  bindValue(flickSlider, context.engine, "setStrikePowerVal_PowerFlick");
  bindPointer(flickSlider, context.engine, "powerFlickOnPointerDown", "powerFlickOnPointerUp",
              "powerFlickOnPointerLost");

  engine::Image& setPower = makeSlate(parent, "SetPower", Anchors::fill(), meter, 18.0f);
  makeLabel(setPower.gameObject(), "Caption", fromTop({100.0f, 26.0f}, 10.0f), "POWER", kTextSmall,
            true, palette::muted)
      .wrap = false;
  engine::Slider& power = makeVerticalSlider(
      setPower.gameObject(), Anchors::fill(33.0f, 100.0f, 33.0f, 52.0f), kTrackWidth, 0.55f, false);
  bindValue(power, context.engine, "setStrikePowerVal_SetPower");
  bindPointer(power, context.engine, "setPowerOnPointerDown", "setPowerOnPointerUp");
  engine::Button& strike =
      makeMenuButton(setPower.gameObject(), "StrikeBtn",
                     Anchors::pinned(point::bottom, {94.0f, 66.0f}, {0.0f, 10.0f}), "STRIKE",
                     ButtonLook::Primary, kTextSmall);
  bindOperation(strike, context.engine, "setPowerOnStrikeBtn");
}

void makeScorePanels(BuildContext& context, GameObject& hud) {
  // Time trial: the clock at the far right, the score beside it, the streak slots below.
  // Each hangs above its place, so sliding home to its anchor takes it off the top.
  const Vector2 clockSize{150.0f, 64.0f};
  engine::Image& clock = makeSlate(
      hud, "RightSideText",
      Anchors::hung(point::topRight, point::bottomRight, {-kMargin, -(44.0f + clockSize.y)}, clockSize),
      palette::slate, 14.0f);
  clock.raycastTarget = false;
  engine::Text& time = clock.gameObject().addComponent<engine::Text>("4:00");
  time.fontSize = 36.0f;
  time.bold = true;
  time.wrap = false;
  makeLabel(clock.gameObject(), "Title",
            Anchors::hung(point::top, point::bottom, {0.0f, 4.0f}, {clockSize.x, 28.0f}), "TIME",
            kTextSmall, true, palette::amber)
      .wrap = false;
  context.slideY(clock.gameObject());

  const Vector2 scoreSize{190.0f, 64.0f};
  engine::Image& scorePanel =
      makeSlate(hud, "GuiScoreDisplay",
                Anchors::hung(point::topRight, point::bottomRight,
                      {-(kMargin + clockSize.x + 16.0f), -(44.0f + scoreSize.y)}, scoreSize),
                palette::slate, 14.0f);
  scorePanel.raycastTarget = false;
  engine::Text& score = scorePanel.gameObject().addComponent<engine::Text>("0");
  score.fontSize = 36.0f;
  score.bold = true;
  score.wrap = false;
  makeLabel(scorePanel.gameObject(), "Caption",
            Anchors::hung(point::top, point::bottom, {0.0f, 4.0f}, {scoreSize.x, 28.0f}), "SCORE",
            kTextSmall, true, palette::amber)
      .wrap = false;
  engine::Image& badge = makeSlate(scorePanel.gameObject(), "MultiplierText",
                                   Anchors::hung(point::left, point::right, {-8.0f, 0.0f}, {70.0f, 40.0f}),
                                   palette::amber, 16.0f);
  badge.raycastTarget = false;
  engine::Text& multiplier = badge.gameObject().addComponent<engine::Text>("x1");
  multiplier.fontSize = kTextBody;
  multiplier.bold = true;
  multiplier.wrap = false;
  context.slideY(scorePanel.gameObject());

  const float slot = 40.0f, pitch = 44.0f;
  GameObject& streak =
      engine::ui::makeRect(hud, "BTBBallsDisplay",
                           Anchors::hung(point::topRight, point::bottomRight, {-kMargin, -(126.0f + slot)},
                                 {6.0f * pitch, slot}))
          .gameObject();
  for (int k = 0; k < 6; ++k) {
    makePicture(
        streak, std::to_string(k),
        Anchors::pinned(point::left, {slot, slot}, {float(k) * pitch + (pitch - slot), 0.0f}),
        context.art.coins[3]);
  }
  context.slideY(streak);
}

void makeBanner(BuildContext& context, GameObject& hud) {
  Anchors band;
  band.min = point::topLeft;
  band.max = point::topRight;
  band.pivot = point::top;
  band.position = {0.0f, -kBannerBandTop};
  band.sizeDelta = {0.0f, kBannerBandHeight};
  GameObject& parent = engine::ui::makeRect(hud, "NotificationParent", band).gameObject();
  // Upright the scoreboard's cards make a row under the coin: the band starts below them.
  Anchors uprightBand = band;
  uprightBand.position.y = -kBannerBandTopUpright;
  respond(parent, band, uprightBand);
  parent.addComponent<engine::RectMask>();
  // It hangs from the band's top edge: the game slides it between its anchor (just above
  // the band, where the band hides it) and this designed place.
  const Vector2 size{640.0f, 116.0f};
  engine::Image& banner = makeSlate(
      parent, "Notification", Anchors::hung(point::top, point::bottom, {0.0f, -(8.0f + size.y)}, size),
      Color{0.086f, 0.106f, 0.133f, 0.95f}, 22.0f);
  context.layout.notification = &banner.gameObject();
  makePicture(banner.gameObject(), "Avatar1",
              Anchors::pinned(point::left, {88.0f, 88.0f}, {16.0f, 0.0f}), context.art.avatars[0]);
  makePicture(banner.gameObject(), "Avatar2",
              Anchors::pinned(point::right, {88.0f, 88.0f}, {-16.0f, 0.0f}),
              context.art.avatars[1]);
  makeLabel(banner.gameObject(), "Text", Anchors::fill(120.0f, 8.0f, 120.0f, 8.0f), "", 26.0f,
            true);
}

// Practice's UNDO and RE-RACK, stacked in the top-left corner, clear of the turn coin at
// the top centre and of the side buttons at the bottom; the game shows them in practice.
void makePracticeButtons(BuildContext& context, GameObject& hud) {
  const Vector2 size{190.0f, 56.0f};
  const float height = 2.0f * size.y + 12.0f;
  // It hangs above its place, so sliding home to its anchor takes it off the top.
  GameObject& group =
      engine::ui::makeRect(hud, "PracticeBtns",
                           Anchors::hung(point::topLeft, point::bottomLeft, {kMargin, -(kMargin + height)},
                                 {size.x, height}))
          .gameObject();
  engine::Button& undo = makeMenuButton(group, "UndoBtn", fromTop(size, 0.0f), "UNDO",
                                        ButtonLook::Quiet, kTextButton);
  bindWithClick(undo, context.engine, {{"undoLastShot", {}}});
  engine::Button& rerack = makeMenuButton(group, "ReRackBtn", fromTop(size, size.y + 12.0f),
                                          "RE-RACK", ButtonLook::Quiet, kTextButton);
  bindWithClick(rerack, context.engine, {{"reRack", {}}});
  context.slideY(group);
  group.setActive(false);
}

// REPLAY above the pause button (it follows the button to either side with the hand
// mode), and the bar shown while a replay plays: its title, the speed switch and the way
// back. Under the bar a clear veil takes every touch, so nothing reaches the match.
void makeReplayControls(BuildContext& context, GameObject& hud, GameObject& sideButtons) {
  engine::Button& replay = makeMenuButton(
      sideButtons, "ReplayBtn", Anchors::hung(point::top, point::bottom, {0.0f, 14.0f}, {112.0f, 60.0f}),
      "REPLAY", ButtonLook::Quiet, kTextBody);
  bindWithClick(replay, context.engine, {{"replayLastShot", {}}});
  replay.gameObject().setActive(false);

  engine::Image& veil = engine::ui::makePanel(hud, "ReplayBar", Anchors::fill(),
                                              Color{0.0f, 0.0f, 0.0f, 0.0f});
  GameObject& bar = veil.gameObject();
  // One low row just under the turn coin, so the replay keeps most of the board in view.
  const Vector2 button{190.0f, 56.0f};
  const float title = 224.0f;
  const float gap = 12.0f;
  const Vector2 size{16.0f + title + 2.0f * (gap + button.x) + 16.0f, button.y + 16.0f};
  engine::Image& panel = makeSlate(bar, "Panel", fromTop(size, 126.0f), palette::slate, 18.0f);
  makeLabel(panel.gameObject(), "Title", Anchors::hung(point::left, point::left, {16.0f, 0.0f}, {title, 40.0f}),
            "REPLAY: SHOT 1", kTextButton, true, palette::amber)
      .wrap = false;
  engine::Button& speed = makeMenuButton(
      panel.gameObject(), "SpeedBtn",
      Anchors::hung(point::left, point::left, {16.0f + title + gap, 0.0f}, button), "HALF SPEED",
      ButtonLook::Quiet, kTextBody);
  bindWithClick(speed, context.engine, {{"toggleReplaySpeed", {}}});
  engine::Button& back = makeMenuButton(
      panel.gameObject(), "EndBtn",
      Anchors::hung(point::left, point::left, {16.0f + title + 2.0f * gap + button.x, 0.0f}, button),
      "BACK TO GAME", ButtonLook::Primary, kTextBody);
  bindWithClick(back, context.engine, {{"endReplay", {}}});
  bar.setActive(false);
}

}  // namespace

void buildInGame(BuildContext& context, GameObject& canvas) {
  GameObject& hud = makeScreen(canvas, "InGame");

  // At the top centre; upright in the top-left corner, clear of the time-trial score.
  const Anchors centreTop = Anchors::hung(point::top, point::bottom, {0.0f, -118.0f}, {110.0f, 104.0f});
  GameObject& turn = engine::ui::makeRect(hud, "GuiBallDisplay", centreTop).gameObject();
  respond(turn, centreTop,
          Anchors::hung(point::topLeft, point::bottomLeft, {kMargin, -118.0f}, {110.0f, 104.0f}));
  engine::Image& coin =
      makePicture(turn, "Image", fromTop({60.0f, 60.0f}, 0.0f), context.art.coins[0]);
  // The official stroke timer: a ring round the coin that empties as the time runs out.
  engine::Image& ring = makePicture(coin.gameObject(), "StrokeRing",
                                    Anchors::pinned(point::centre, {78.0f, 78.0f}),
                                    context.art.ring, palette::amber);
  ring.fillMethod = engine::FillMethod::Radial360;
  ring.gameObject().setActive(false);
  engine::Image& caption = makeSlate(
      coin.gameObject(), "Caption",
      Anchors::hung(point::bottom, point::top, {0.0f, -6.0f}, {104.0f, 30.0f}), palette::slate, 15.0f);
  caption.raycastTarget = false;
  engine::Text& turnText = caption.gameObject().addComponent<engine::Text>("TO PLAY");
  turnText.fontSize = kTextSmall;
  turnText.bold = true;
  turnText.wrap = false;
  context.slideY(turn);

  makeScorePanels(context, hud);
  buildScoreboard(context, hud);

  // Under the banner band; upright in the row of controls below the board.
  engine::Image& readout =
      makeSlate(hud, "PowerValDisplay", fromTop({150.0f, 58.0f}, 160.0f), palette::slate, 14.0f);
  readout.raycastTarget = false;
  respond(readout.gameObject(), fromTop({150.0f, 58.0f}, kBannerBandTop + kBannerBandHeight + 8.0f),
          Anchors::pinned(point::bottom, {150.0f, 58.0f}, {0.0f, kBottomRow + 120.0f}));
  makeLabel(readout.gameObject(), "Text", Anchors::fill(), "55%", 32.0f, true).wrap = false;

  makePowerMeters(context, hud);

  // Right hand: the pause button in the bottom-left corner, its right side 100 in.
  GameObject& side = engine::ui::makeRect(hud, "LeftSideBtnsParent",
                                          Anchors::hung(point::bottomLeft, point::bottomRight,
                                                {100.0f, kMargin}, {76.0f, 76.0f}))
                         .gameObject();
  engine::Button& pause =
      makeIconButton(side, "PauseBtn", Anchors::fill(), context.art.icon(IconKind::Pause));
  bindWithClick(pause, context.engine, {{"backButtonFunctions", {}}});

  // Right hand: the OK in the bottom-right corner, the button itself inset from the edge
  // by the same amount on both sides so that the left-hand mirror looks the same.
  GameObject& ok = engine::ui::makeRect(hud, "OkBtn",
                                        Anchors::hung(point::bottomRight, point::bottomRight,
                                              {0.0f, kMargin}, {172.0f, 72.0f}))
                       .gameObject();
  engine::Button& confirm = makeMenuButton(ok, "Btn", Anchors::fill(kMargin, 0.0f, kMargin, 0.0f),
                                           "OK", ButtonLook::Primary, 28.0f);
  bindWithClick(confirm, context.engine, {{"onClickPlaceCueOkBtn", {}}});

  // Upright it is narrower, clear of the meter and the corner buttons.
  const Anchors low = Anchors::hung(point::bottom, point::top, {0.0f, 30.0f + 52.0f}, {520.0f, 52.0f});
  engine::Image& hint = makeSlate(hud, "BottomBlinkingText", low, palette::slate, 26.0f);
  respond(hint.gameObject(), low,
          Anchors::hung(point::bottom, point::top, {0.0f, kBottomRow + 52.0f}, {440.0f, 52.0f}));
  hint.raycastTarget = false;
  engine::Text& hintText = hint.gameObject().addComponent<engine::Text>("Thinking...");
  hintText.fontSize = kTextButton;
  hintText.bold = true;
  hintText.wrap = false;
  hint.gameObject().addComponent<engine::CanvasGroup>();
  context.layout.bottomBlinkingText = &hint.gameObject();
  context.slideY(hint.gameObject());

  makePracticeButtons(context, hud);
  buildCoachCard(context, hud);
  makeBanner(context, hud);
  // Last, so that the replay's veil lies over every other part of the match screen.
  makeReplayControls(context, hud, side);

  // The board stays clear of the turn coin and the scoreboard above it and, in landscape,
  // of the meter and the corner buttons at its sides, with room below for pulling the cue
  // back; upright it fills the width between the scoreboard's row and the controls.
  context.layout.hudLandscape = {150.0f, 124.0f, 150.0f, 72.0f};
  context.layout.hudPortrait = {12.0f, 250.0f, 12.0f, kBottomRow + kMeterSize.y + 16.0f};
}

}  // namespace content::ui
