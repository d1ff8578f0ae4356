// The challenge level list: a strip of thirty level buttons in three rows of ten, seen
// through a window six columns wide. The game builds the strip from one template button
// (the other 29 are copies, see cloneLevelButton) and slides it so that the highest
// unlocked level is in view; the arrows below page through it by three columns.

#include <algorithm>
#include <string>
#include <utility>

#include "content/ui/canvas_builder.h"
#include "content/ui/screens.h"
#include "engine/app/engine.h"
#include "engine/ui/ui_builders.h"

namespace content {

namespace ui {

namespace point = engine::ui::point;

namespace {

constexpr int kColumns = 10;
// The game places the strip in steps of this column pitch.
constexpr float kColumnPitch = 160.0f;
constexpr float kRowPitch = 130.0f;
constexpr Vector2 kLevelButton{136.0f, 118.0f};
// The window onto the strip: five columns in landscape, four upright. The game slides a
// level's column to start three columns in, which both show.
constexpr Vector2 kWindow{800.0f, 392.0f};
constexpr Vector2 kPortraitWindow{640.0f, 392.0f};
// The game slides the strip so that a level's column starts halfway across the window,
// which for the last column of a row shows two columns past it: the strip has room for them.
constexpr float kStripWidth = (kColumns + 2) * kColumnPitch;
constexpr float kPageStep = 3.0f * kColumnPitch;
// A level button's row of stars.
constexpr float kStarSize = 28.0f;
constexpr float kStarPitch = 34.0f;

Anchors levelPlace(int index) {
  Anchors a;
  a.min = point::topLeft;
  a.max = point::topLeft;
  a.pivot = point::topLeft;
  a.position = {float(index % kColumns) * kColumnPitch + (kColumnPitch - kLevelButton.x) * 0.5f,
                -(float(index / kColumns) * kRowPitch + 6.0f)};
  a.sizeDelta = kLevelButton;
  return a;
}

}  // namespace

// Builds level button `index` under the strip. Its first child is the number text, as the
// game expects when it renumbers copies; "Lock" veils a level not yet unlocked.
GameObject& makeLevelButton(engine::Engine& engine, GameObject& strip, int index,
                            const engine::Sprite* lockIcon, const engine::Sprite* starIcon) {
  engine::Image& face =
      makeSlate(strip, std::to_string(index), levelPlace(index), palette::button, 14.0f);
  GameObject& object = face.gameObject();
  engine::Button& button = object.addComponent<engine::Button>();
  button.targetGraphic = &face;
  bindWithClick(button, engine, {{"startChallengeLevel", std::to_string(index)}});
  makeLabel(object, "Text", Anchors::fill(0.0f, 34.0f, 0.0f, 8.0f), std::to_string(index + 1),
            40.0f, true)
      .wrap = false;
  engine::Image& veil =
      makeSlate(object, "Lock", Anchors::fill(), Color{0.02f, 0.03f, 0.04f, 0.5f}, 14.0f);
  veil.raycastTarget = false;
  makePicture(veil.gameObject(), "Icon",
              Anchors::pinned(point::bottom, {38.0f, 38.0f}, {0.0f, 10.0f}), lockIcon,
              palette::muted);
  // The stars a cleared level earned, under its number; the game shows the row and
  // lights as many as were earned.
  engine::RectTransform& stars = engine::ui::makeRect(
      object, "Stars", Anchors::pinned(point::bottom, {3.0f * kStarPitch, kStarSize}, {0.0f, 8.0f}));
  for (int s = 0; s < 3; ++s) {
    makePicture(stars.gameObject(), "Star" + std::to_string(s),
                Anchors::pinned(point::left, {kStarSize, kStarSize},
                                {float(s) * kStarPitch + (kStarPitch - kStarSize) * 0.5f, 0.0f}),
                starIcon, palette::amber);
  }
  stars.gameObject().setActive(false);
  return object;
}

void buildSelectChallenge(BuildContext& context, GameObject& canvas) {
  GameObject& screen = makeScreen(canvas, "SelectChallenge");
  Frame frame = makeFrame(context, screen, "BG", "CHALLENGES", kFrameSize, true, 700.0f);
  // The window, then the paging row: the two arrows and the hint, which goes under them
  // upright.
  makeStack(*frame.panel, {.paddingTop = 96.0f}, {.paddingTop = 96.0f}).lineSpacing = 16.0f;
  // How many levels are cleared, in the header's right corner (the game fills it in).
  engine::Text& progress = makeLabel(
      *frame.panel, "Progress", Anchors::pinned(point::topRight, {230.0f, 44.0f}, {-26.0f, -16.0f}),
      "0 of 30 cleared", kTextBody, true, palette::amber, engine::TextAlign::Right);
  progress.wrap = false;
  for (GameObject* part : frame.panel->children()) layoutOf(*part).ignore = true;
  engine::RectTransform& window =
      engine::ui::makeRect(*frame.panel, "Viewport", fromTop(kWindow, 96.0f));
  window.gameObject().addComponent<engine::RectMask>();
  engine::LayoutElement& shown = layoutOf(window.gameObject());
  shown.landscapeSize = kWindow;
  shown.portraitSize = kPortraitWindow;
  Anchors stripPlace;
  stripPlace.min = point::topLeft;
  stripPlace.max = point::topLeft;
  stripPlace.pivot = point::topLeft;
  stripPlace.sizeDelta = {kStripWidth, kWindow.y};
  engine::RectTransform& strip = engine::ui::makeRect(window.gameObject(), "Levels", stripPlace);
  makeLevelButton(context.engine, strip.gameObject(), 0, context.art.icon(IconKind::Lock),
                  context.art.icon(IconKind::Star));

  // Paging moves only the view; it changes nothing in the game.
  const auto pager = [&](std::string name, std::string_view label, float x, float step) {
    engine::Button& page = makeMenuButton(
        *frame.panel, std::move(name), Anchors::pinned(point::bottom, {190.0f, 56.0f}, {x, 26.0f}),
        label, ButtonLook::Quiet, kTextBody);
    bindWithClick(page, context.engine, {});
    engine::RectTransform* moved = &strip;
    engine::RectTransform* view = &window;
    page.onClick = [sound = std::move(page.onClick), moved, view, step] {
      sound();
      const float lowest = std::min(0.0f, view->rectSize().x - kStripWidth);
      moved->anchoredPosition.x = std::clamp(moved->anchoredPosition.x + step, lowest, 0.0f);
    };
    return &page.gameObject();
  };
  pager("PrevBtn", "\xC2\xAB  EARLIER", -380.0f, kPageStep);
  layoutOf(*pager("NextBtn", "LATER  \xC2\xBB", 380.0f, -kPageStep)).sameLine = true;
  engine::Text& hint =
      makeLabel(*frame.panel, "Hint", Anchors::pinned(point::bottom, {400.0f, 54.0f}, {0.0f, 26.0f}),
                "Pocket every black coin, never a white one. Each cleared level opens the next.",
                kTextSmall, false, palette::muted);
  engine::LayoutElement& hintItem = layoutOf(hint.gameObject());
  hintItem.sameLineInLandscape = true;
  hintItem.portraitSize = {560.0f, 54.0f};
}

}  // namespace ui

engine::GameObject& cloneLevelButton(const engine::GameObject& levelButton, int index) {
  engine::GameObject* strip = levelButton.parent();
  const auto spriteOf = [&levelButton](std::string_view path) -> const engine::Sprite* {
    const engine::GameObject* found = levelButton.find(path);
    const engine::Image* image = found != nullptr ? found->getComponent<engine::Image>() : nullptr;
    return image != nullptr ? image->sprite : nullptr;
  };
  return ui::makeLevelButton(levelButton.scene().engine(), *strip, index, spriteOf("Lock/Icon"),
                             spriteOf("Stars/Star0"));
}

}  // namespace content
