#include "content/ui/ui_art.h"

#include <cmath>
#include <string>
#include <utility>

#include "content/assets/assets.h"
#include "content/assets/procedural.h"
#include "engine/app/engine.h"

namespace content::ui {

using namespace procedural;

namespace {

const Rgba kWhite = hex(0xffffff);
const Rgba kAmber = hex(0xe08a12);
const Rgba kTrack = hex(0x2a323d);
const Rgba kTrackEdge = hex(0x4a5563);
const Rgba kKnob = hex(0xf4f6f8);
const Rgba kIvory = hex(0xeadfc6);
const Rgba kIvoryRing = hex(0xb9a57d);

// A piece seen from above: a disc with one engraved ring.
void paintPiece(Painter& p, float cx, float cy, float r, const Rgba& face, const Rgba& ring) {
  // A dark rim keeps a light piece apart from a light board.
  p.fill(cx - r - 0.08f, cy - r - 0.08f, cx + r + 0.08f, cy + r + 0.08f, hex(0x3b2a1c),
         [=](float x, float y) { return sdCircle(x, y, cx, cy, r + 0.035f); });
  p.fill(cx - r - 0.05f, cy - r - 0.05f, cx + r + 0.05f, cy + r + 0.05f, face,
         [=](float x, float y) { return sdCircle(x, y, cx, cy, r); });
  p.fill(cx - r, cy - r, cx + r, cy + r, ring,
         [=](float x, float y) { return sdRing(x, y, cx, cy, r * 0.62f, r * 0.07f); });
}

void paintLine(Painter& p, float ax, float ay, float bx, float by, float halfWidth,
               const Rgba& colour) {
  p.fillAlongSegment(ax, ay, bx, by, halfWidth, colour,
                     [=](float x, float y) { return sdSegment(x, y, ax, ay, bx, by, halfWidth); });
}

// A line from a to b ending in an arrow head at b.
void paintArrow(Painter& p, float ax, float ay, float bx, float by, float halfWidth,
                const Rgba& colour) {
  const float dx = bx - ax, dy = by - ay;
  const float length = lengthOf(dx, dy);
  const float ux = dx / length, uy = dy / length;
  const float head = halfWidth * 4.0f;
  paintLine(p, ax, ay, bx - ux * head * 0.6f, by - uy * head * 0.6f, halfWidth, colour);
  const float baseX = bx - ux * head * 1.4f, baseY = by - uy * head * 1.4f;
  const float sideX = -uy * head, sideY = ux * head;
  p.fill(bx - 2.0f * head, by - 2.0f * head, bx + 2.0f * head, by + 2.0f * head, colour,
         [=](float x, float y) {
           return sdTriangle(x, y, bx, by, baseX + sideX, baseY + sideY, baseX - sideX,
                             baseY - sideY);
         });
}

// A vertical power meter: a dark track, an amber fill from the bottom up to fillTop and a
// knob at the top of the fill.
void paintMeter(Painter& p, float cx, float top, float bottom, float fillTop) {
  const float halfW = 0.15f;
  const float cy = (top + bottom) * 0.5f, halfH = (bottom - top) * 0.5f;
  p.fill(cx - halfW - 0.05f, top - 0.05f, cx + halfW + 0.05f, bottom + 0.05f, kTrackEdge,
         [=](float x, float y) {
           return sdRoundBox(x, y, cx, cy, halfW + 0.03f, halfH + 0.03f, halfW);
         });
  p.fill(cx - halfW, top, cx + halfW, bottom, kTrack,
         [=](float x, float y) { return sdRoundBox(x, y, cx, cy, halfW, halfH, halfW); });
  const float fillCy = (fillTop + bottom) * 0.5f, fillHalf = (bottom - fillTop) * 0.5f;
  p.fill(cx - halfW, fillTop - halfW, cx + halfW, bottom, kAmber, [=](float x, float y) {
    return sdRoundBox(x, y, cx, fillCy, halfW * 0.75f, fillHalf - 0.03f, halfW * 0.75f);
  });
  p.fill(cx - 0.3f, fillTop - 0.3f, cx + 0.3f, fillTop + 0.3f, kKnob,
         [=](float x, float y) { return sdCircle(x, y, cx, fillTop, 0.22f); });
}

}  // namespace

engine::Texture makeSwitchTexture(bool on, int height) {
  engine::Texture texture(2 * height, height);
  // The plane spans x -2 .. 2 and y -1 .. 1 across the texture.
  Painter p(texture, -2.0f, -1.0f, 2.0f / float(height));
  const Rgba track = on ? kAmber : kTrack;
  p.clear(withAlpha(track, 0.0f));
  p.fill(-2.0f, -1.0f, 2.0f, 1.0f, on ? scale(kAmber, 1.12f) : kTrackEdge,
         [](float x, float y) { return sdRoundBox(x, y, 0.0f, 0.0f, 1.92f, 0.92f, 0.92f); });
  p.fill(-2.0f, -1.0f, 2.0f, 1.0f, track,
         [](float x, float y) { return sdRoundBox(x, y, 0.0f, 0.0f, 1.84f, 0.84f, 0.84f); });
  const float knobX = on ? 1.0f : -1.0f;
  p.fill(knobX - 0.9f, -0.9f, knobX + 0.9f, 0.9f, kKnob,
         [=](float x, float y) { return sdCircle(x, y, knobX, 0.0f, 0.68f); });
  return texture;
}

engine::Texture makeSelectionRing(int size) {
  engine::Texture texture(size, size);
  Painter p = unitPainter(texture);
  p.clear(withAlpha(kWhite, 0.0f));
  p.fill(-1.0f, -1.0f, 1.0f, 1.0f, kWhite,
         [](float x, float y) { return sdRing(x, y, 0.0f, 0.0f, 0.93f, 0.055f); });
  return texture;
}

engine::Texture makeGuidePicture(int type, int size) {
  engine::Texture texture(size, size);
  Painter p = unitPainter(texture);
  // A corner of the board: maple, so the pieces and the guide read as they do in play.
  const Rgba maple = hex(0xf0d59c);
  p.clear(withAlpha(maple, 0.0f));
  p.fill(-1.0f, -1.0f, 1.0f, 1.0f, maple,
         [](float x, float y) { return sdRoundBox(x, y, 0.0f, 0.0f, 0.97f, 0.97f, 0.22f); });
  const float half = 0.05f;
  // The guide's own look: a white stroke on a dark outline.
  const float outline = 0.035f;
  const Rgba dark = hex(0x1a0f08);
  const Rgba white = hex(0xffffff);
  const auto stroke = [&](float ax, float ay, float bx, float by) {
    paintLine(p, ax, ay, bx, by, half + outline, dark);
    paintLine(p, ax, ay, bx, by, half, white);
  };
  const auto arrow = [&](float ax, float ay, float bx, float by) {
    paintArrow(p, ax, ay, bx, by, half + outline, dark);
    paintArrow(p, ax, ay, bx, by, half, white);
  };
  // Picture units: the striker at the bottom, aimed up and a little right at a coin.
  const float sx = -0.2f, sy = 0.62f, sr = 0.26f, cr = 0.2f;
  const float aimX = 0.35f, aimY = -1.0f;
  const float aimLength = lengthOf(aimX, aimY);
  const float dx = aimX / aimLength, dy = aimY / aimLength;
  // Where the striker's centre meets the coin, and the coin just beyond it.
  const float contactX = sx + dx * 0.78f, contactY = sy + dy * 0.78f;
  const float nx = 0.80f, ny = -0.60f;
  const float coinX = contactX + nx * (sr + cr), coinY = contactY + ny * (sr + cr);
  // Each picture shows what its guide shows in play. TYPE 1: one long line along the aim
  // up to the board's side, whatever lies on the way.
  if (type == 1) stroke(sx, sy, sx + dx * 1.55f, sy + dy * 1.55f);
  if (type >= 2) {
    // TYPE 2: the line up to the contact and a ring where the striker will be.
    stroke(sx, sy, contactX, contactY);
    const auto ring = [&](float halfWidth, const Rgba& colour) {
      p.fill(contactX - sr - 0.12f, contactY - sr - 0.12f, contactX + sr + 0.12f,
             contactY + sr + 0.12f, colour,
             [=](float x, float y) { return sdRing(x, y, contactX, contactY, sr, halfWidth); });
    };
    ring(half + outline, dark);
    ring(half, white);
  }
  if (type == 3) {
    // TYPE 3 adds where both go: the coin along the line of centres, the striker glancing
    // off across it.
    arrow(coinX + nx * (cr + 0.08f), coinY + ny * (cr + 0.08f), coinX + nx * (cr + 0.5f),
          coinY + ny * (cr + 0.5f));
    const float dot = dx * nx + dy * ny;
    float tx = dx - dot * nx, ty = dy - dot * ny;
    const float tl = lengthOf(tx, ty);
    tx /= tl;
    ty /= tl;
    arrow(contactX + tx * (sr + 0.06f), contactY + ty * (sr + 0.06f), contactX + tx * (sr + 0.55f),
          contactY + ty * (sr + 0.55f));
  }
  paintPiece(p, coinX, coinY, cr, hex(0x2b2522), hex(0x5b4f47));
  paintPiece(p, sx, sy, sr, kIvory, kIvoryRing);
  return texture;
}

engine::Texture makeControlPicture(int scheme, int size) {
  engine::Texture texture(size, size);
  Painter p = unitPainter(texture);
  p.clear(withAlpha(kWhite, 0.0f));
  const float half = 0.05f;
  switch (scheme) {
    case 0:
      paintMeter(p, -0.35f, -0.82f, 0.82f, -0.05f);
      p.fill(0.1f, 0.1f, 0.9f, 0.9f, kAmber,
             [](float x, float y) { return sdCircle(x, y, 0.48f, 0.48f, 0.34f); });
      p.fill(0.2f, 0.2f, 0.8f, 0.8f, kWhite, [](float x, float y) {
        return sdTriangle(x, y, 0.38f, 0.32f, 0.38f, 0.64f, 0.66f, 0.48f);
      });
      paintArrow(p, 0.48f, -0.1f, 0.48f, -0.7f, half, kWhite);
      break;
    case 1:
      paintMeter(p, -0.3f, -0.82f, 0.82f, -0.45f);
      paintArrow(p, 0.42f, 0.05f, 0.42f, -0.75f, half, kWhite);
      paintArrow(p, 0.42f, -0.05f, 0.42f, 0.75f, half, kAmber);
      break;
    default: {
      paintPiece(p, 0.3f, -0.42f, 0.26f, kIvory, kIvoryRing);
      // The cue lies behind the striker, pointing at it; the arrow shows the pull back.
      paintLine(p, -0.86f, 0.62f, -0.02f, -0.12f, 0.075f, hex(0xc28a4a));
      paintLine(p, -0.1f, -0.05f, 0.02f, -0.15f, 0.06f, kWhite);
      paintArrow(p, -0.2f, 0.38f, -0.62f, 0.76f, half, kAmber);
      paintArrow(p, -0.42f, 0.12f, 0.0f, -0.26f, half * 0.8f, withAlpha(kWhite, 0.8f));
      break;
    }
  }
  return texture;
}

CanvasArt makeCanvasArt(engine::Engine& engine, Resources& resources) {
  CanvasArt art;
  const auto own = [&resources](engine::Texture texture) {
    return &resources.sprite(resources.add(std::move(texture)));
  };
  engine::ResourceLibrary& library = engine.resources();
  for (int k = 0; k < kAvatarCount; ++k) {
    const engine::Sprite* shared = library.sprite("avatars/" + std::to_string(k));
    art.avatars[std::size_t(k)] = shared != nullptr ? shared : own(makeAvatar(k, 256));
  }
  for (int k = 0; k < kHudCoinIconCount; ++k) {
    const engine::Sprite* shared = library.sprite("guiballs/" + std::to_string(k));
    art.coins[std::size_t(k)] = shared != nullptr ? shared : own(makeHudCoinIcon(k, 96));
  }
  for (std::size_t k = 0; k < art.icons.size(); ++k) {
    art.icons[k] = own(makeIcon(IconKind(k), 96));
  }
  for (int k = 0; k < kStrikerSkinCount; ++k) {
    const engine::Sprite* shared = library.sprite("strikers/" + std::to_string(k));
    art.strikers[std::size_t(k)] = shared != nullptr ? shared : own(makeStrikerSkin(k));
  }
  for (int k = 0; k < kCueDesignCount; ++k) {
    const engine::Sprite* shared = library.sprite("cues/" + std::to_string(k));
    art.cues[std::size_t(k)] = shared != nullptr ? shared : own(makeCueTexture(k));
  }
  for (int k = 0; k < kGuidePictureCount; ++k) {
    const std::string path = "guides/" + std::to_string(k);
    art.guides[std::size_t(k)] = library.sprite(path);
    if (art.guides[std::size_t(k)] == nullptr) {
      art.guides[std::size_t(k)] = own(makeGuidePicture(k));
      library.addSprite(path, *art.guides[std::size_t(k)]);
    }
  }
  for (int k = 0; k < kControlPictureCount; ++k) {
    const std::string path = "controls/" + std::to_string(k);
    art.controls[std::size_t(k)] = library.sprite(path);
    if (art.controls[std::size_t(k)] == nullptr) {
      art.controls[std::size_t(k)] = own(makeControlPicture(k));
      library.addSprite(path, *art.controls[std::size_t(k)]);
    }
  }
  art.switchOff = own(makeSwitchTexture(false));
  art.switchOn = own(makeSwitchTexture(true));
  art.ring = own(makeSelectionRing());
  return art;
}

}  // namespace content::ui
