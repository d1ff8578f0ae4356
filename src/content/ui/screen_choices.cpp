// The choices made before a match: the portrait, the striker skin, and the cue gallery.

#include <string>
#include <string_view>

#include "content/assets/piece_textures.h"
#include "content/ui/screens.h"
#include "engine/ui/ui_builders.h"

namespace content::ui {

namespace point = engine::ui::point;

namespace {

// A cell of a grid hanging from the parent's top: column `column` of `columns` at `pitch`
// spacing, row `row` at `rowPitch`, the grid's first row `top` below the parent's top.
Anchors gridCell(Vector2 size, int column, int columns, int row, Vector2 pitch, float top) {
  const float x = (float(column) - float(columns - 1) * 0.5f) * pitch.x;
  return fromTop(size, top + float(row) * pitch.y, x);
}

}  // namespace

void buildSelectAvatar(BuildContext& context, GameObject& canvas) {
  GameObject& screen = makeScreen(canvas, "SelectAvatar");
  // The game names the player who is choosing in the title.
  Frame frame = makeFrame(context, screen, "BG", "Choose Avatar", {940.0f, 520.0f}, true, 860.0f);
  // A row of three; upright two and one.
  GameObject& avatars =
      makeFrameBody(*frame.panel, "Avatars", {.paddingTop = 36.0f}, {.paddingTop = 30.0f});
  avatars.getComponent<engine::StackLayout>()->itemSpacing = 30.0f;
  const char* names[] = {"Adam", "Kali", "Player"};
  for (int k = 0; k < 3; ++k) {
    engine::Image& face = makeSlate(avatars, std::to_string(k),
                                    gridCell({260.0f, 340.0f}, k, 3, 0, {290.0f, 0.0f}, 36.0f),
                                    palette::slateRaised, 18.0f);
    layoutOf(face.gameObject()).sameLine = true;
    engine::Button& pick = face.gameObject().addComponent<engine::Button>();
    pick.targetGraphic = &face;
    // The game plays the click itself once the choice is accepted.
    bindOperation(pick, context.engine, "onAvatarSelected", std::to_string(k));
    makePicture(face.gameObject(), "Portrait", fromTop({210.0f, 210.0f}, 26.0f),
                context.art.avatars[std::size_t(k)]);
    makeLabel(face.gameObject(), "Name", fromTop({220.0f, 40.0f}, 262.0f), names[k], 28.0f, true)
        .wrap = false;
    context.pop(face.gameObject());
  }
}

void buildSelectStriker(BuildContext& context, GameObject& canvas) {
  GameObject& screen = makeScreen(canvas, "SelectStriker");
  Frame frame = makeFrame(context, screen, "BG", "CHOOSE YOUR STRIKER", kFrameSize, true, 1120.0f);
  // The game looks the buttons up as "Canvas/SelectStriker/Strikers/<k>", so the grid is a
  // sibling of the frame laid over it, placed as the frame is: five a row, three upright.
  GameObject& strikers = engine::ui::makeRect(screen, "Strikers", centred(kFrameSize)).gameObject();
  const engine::AspectAnchors& frameShape = *frame.panel->getComponent<engine::AspectAnchors>();
  respond(strikers, frameShape.landscape, frameShape.portrait, frameShape.landscapeMax,
          frameShape.portraitMax);
  engine::StackLayout& grid = makeStack(strikers, {.paddingTop = kHeaderHeight + 24.0f},
                                        {.paddingTop = kHeaderHeight + 24.0f});
  grid.itemSpacing = 20.0f;
  grid.lineSpacing = 22.0f;
  context.fade(strikers);
  const Vector2 pitch{184.0f, 236.0f};
  for (int k = 0; k < kStrikerSkinCount; ++k) {
    engine::Image& face =
        makeSlate(strikers, std::to_string(k),
                  gridCell({164.0f, 214.0f}, k % 5, 5, k / 5, pitch, kHeaderHeight + 24.0f),
                  palette::slateRaised, 16.0f);
    layoutOf(face.gameObject()).sameLine = true;
    engine::Button& pick = face.gameObject().addComponent<engine::Button>();
    pick.targetGraphic = &face;
    bindWithClick(pick, context.engine, {{"onStrikerSelected", std::to_string(k)}});
    // The game spins the selected skin about its centre, so the centre is its pivot.
    Anchors spot = fromTop({120.0f, 120.0f}, 22.0f + 60.0f);
    spot.pivot = point::centre;
    engine::Image& skin = makeSlate(face.gameObject(), "mesh", spot, Color::white(), 60.0f);
    skin.sprite = context.art.strikers[std::size_t(k)];
    skin.raycastTarget = false;
    makeLabel(face.gameObject(), "Name", fromTop({150.0f, 52.0f}, 152.0f), strikerSkinName(k),
              kTextSmall, true, palette::muted);
    if (k == 0) {
      engine::Image& ring =
          makePicture(face.gameObject(), "Selected", fromTop({146.0f, 146.0f}, 9.0f),
                      context.art.ring, palette::amber);
      ring.preserveAspect = false;
    }
  }
}

void buildSelectCue(BuildContext& context, GameObject& canvas) {
  GameObject& screen = makeScreen(canvas, "SelectCue");
  Frame frame = makeFrame(context, screen, "BG", "CUES", kFrameSize, true, 1000.0f);
  // Two a row; one upright.
  GameObject& cues = makeFrameBody(*frame.panel, "Cues", {.paddingTop = 22.0f}, {.paddingTop = 22.0f});
  const Vector2 pitch{450.0f, 118.0f};
  for (int k = 0; k < kCueDesignCount; ++k) {
    engine::Image& card = makeSlate(cues, std::to_string(k),
                                    gridCell({436.0f, 104.0f}, k % 2, 2, k / 2, pitch, 22.0f),
                                    palette::slateRaised, 14.0f);
    card.raycastTarget = false;
    layoutOf(card.gameObject()).sameLine = true;
    // The texture is the stick's surface unrolled, butt on the left, tip on the right:
    // drawn flat it reads as the cue seen from the side.
    engine::Image& stick =
        makeSlate(card.gameObject(), "Cue", fromTop({400.0f, 22.0f}, 20.0f), Color::white(), 11.0f);
    stick.sprite = context.art.cues[std::size_t(k)];
    stick.raycastTarget = false;
    makeLabel(card.gameObject(), "Name", fromTop({200.0f, 36.0f}, 56.0f, -98.0f), cueDesignName(k),
              kTextBody, true, palette::text, engine::TextAlign::Left)
        .wrap = false;
    // The game writes whose cue this is.
    makeLabel(card.gameObject(), "Owner", fromTop({186.0f, 36.0f}, 56.0f, 103.0f), "", kTextSmall,
              true, palette::amber, engine::TextAlign::Right)
        .wrap = false;
  }
  Anchors foot;
  foot.min = point::bottomLeft;
  foot.max = point::bottomRight;
  foot.pivot = point::bottom;
  foot.position = {0.0f, 22.0f};
  foot.sizeDelta = {-80.0f, 48.0f};
  makeLabel(*frame.panel, "Hint", foot,
            "The cue of the player to move lies behind the striker while they aim.", kTextSmall,
            false, palette::muted);
}

}  // namespace content::ui
