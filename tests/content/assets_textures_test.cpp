/*
 * Reads generated textures back pixel by pixel and checks colour, coverage, transparency, tiling
 * and repeatability. Small helpers turn raw bytes into floating-point pixels, either by index or
 * by a position on a unit plane, and build averages from them: the difference between two
 * textures, or between two rows or columns. The tests make textures through the content functions,
 * sample them at chosen places and compare the results with thresholds. No state is shared between
 * tests, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/assets/avatars.h"
#include "content/assets/piece_textures.h"
#include "content/assets/room_textures.h"
#include "content/assets/ui_sprites.h"

namespace {

// --- Reading generated textures back ----------------------------------------------------

struct Pixel {
  // Channels run from 0 to 1. A byte of 255 gives exactly 1.0f and a byte of 0 exactly 0.0f, which
  // is why tests may compare full or zero channels with EXPECT_EQ.
  float r, g, b, a;
  // The weights add up to 1, so luma stays in 0 .. 1. Alpha plays no part: a fully transparent
  // pixel still has the luma of its colour.
  [[nodiscard]] float luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

// The indices are not checked, so callers must keep i and j inside the texture. Pixels lie row by
// row, four bytes each: in a 64 wide texture, i = 2, j = 1 starts at byte (64 + 2) * 4 = 264.
inline Pixel pixel(const engine::Texture& t, int i, int j) {
  const std::uint8_t* p =
      &t.pixels()[(std::size_t(j) * std::size_t(t.width()) + std::size_t(i)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// The pixel under (x, y) of the unit plane, -1 .. 1 across a square texture, y down.
inline Pixel unitPixel(const engine::Texture& t, float x, float y) {
  // The clamp matters at the far edge: with a width of 64, x = 0 gives column 32, but x = 1 gives
  // 64, one past the last column, and is pulled back to 63.
  const int i = std::clamp(int(std::floor((x + 1.0f) * 0.5f * float(t.width()))), 0, t.width() - 1);
  const int j =
      std::clamp(int(std::floor((y + 1.0f) * 0.5f * float(t.height()))), 0, t.height() - 1);
  return pixel(t, i, j);
}

// Mean absolute channel difference (0 .. 1) over the pixels inside radius of the unit
// plane (use a radius of 2 or more for the whole texture). Both textures are the same size.
inline float meanDifference(const engine::Texture& a, const engine::Texture& b,
                            float radius = 2.0f) {
  double sum = 0.0;
  long count = 0;
  for (int j = 0; j < a.height(); ++j) {
    for (int i = 0; i < a.width(); ++i) {
      // Pixel centres are used, hence the half: in a 64 wide texture column 0 sits at x = -0.984
      // and column 63 at 0.984, symmetric about the middle.
      const float x = (float(i) + 0.5f) / float(a.width()) * 2.0f - 1.0f;
      const float y = (float(j) + 0.5f) / float(a.height()) * 2.0f - 1.0f;
      // A corner of the plane is about 1.41 from the centre, so a radius of 2 leaves nothing out.
      if (x * x + y * y > radius * radius) continue;
      // The same indices are used for both textures; a smaller b would be read out of bounds.
      const Pixel p = pixel(a, i, j), q = pixel(b, i, j);
      sum += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
      // Red, green and blue each count once. Alpha is not compared, so textures that differ in
      // their masks alone come out as equal here.
      count += 3;
    }
  }
  return count > 0 ? float(sum / double(count)) : 0.0f;
}

// How much neighbouring columns (or rows) differ, on average: across the wrap (last
// against first) and between ordinary neighbours inside the texture.
struct Seam {
  float across;
  float inside;
};
// Compares line a with line b, walking k along their length: down the rows for columns, along the
// columns for rows. The result is a mean per colour channel, so it does not depend on how long the
// lines are.
inline float lineDifference(const engine::Texture& t, bool columns, int a, int b) {
  const int n = columns ? t.height() : t.width();
  double sum = 0.0;
  for (int k = 0; k < n; ++k) {
    const Pixel p = columns ? pixel(t, a, k) : pixel(t, k, a);
    const Pixel q = columns ? pixel(t, b, k) : pixel(t, k, b);
    sum += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
  }
  return float(sum / (3.0 * n));
}
// A texture n lines wide has n - 1 inner neighbour pairs and one wrapping pair, n - 1 against 0.
// It needs at least two lines, as the inner sum is divided by n - 1.
inline Seam seam(const engine::Texture& t, bool columns) {
  const int n = columns ? t.width() : t.height();
  double inside = 0.0;
  for (int k = 1; k < n; ++k) inside += lineDifference(t, columns, k - 1, k);
  return {lineDifference(t, columns, n - 1, 0), float(inside / double(n - 1))};
}

bool allTransparentOutside(const engine::Texture& t, float radius) {
  for (int j = 0; j < t.height(); ++j) {
    for (int i = 0; i < t.width(); ++i) {
      const float x = (float(i) + 0.5f) / float(t.width()) * 2.0f - 1.0f;
      const float y = (float(j) + 0.5f) / float(t.height()) * 2.0f - 1.0f;
      // Alpha must be exactly zero; even one step of 1/255 outside the radius fails. A pixel
      // belongs to the outside when its centre does.
      if (x * x + y * y > radius * radius && pixel(t, i, j).a != 0.0f) return false;
    }
  }
  return true;
}

// --- Coins, strikers, cues --------------------------------------------------------------

TEST(AssetsPieces, CoinsHaveTheirColourAndVisibleEngravedRings) {
  struct Case {
    content::CoinKind kind;
    std::string name;
    std::function<bool(const Pixel&)> looksRight;
  };
  const Case cases[] = {
      {content::CoinKind::White, "white", [](const Pixel& p) { return p.luma() > 0.75f; }},
      {content::CoinKind::Black, "black", [](const Pixel& p) { return p.luma() < 0.22f; }},
      {content::CoinKind::Queen, "queen",
       [](const Pixel& p) { return p.r > 0.55f && p.r > 2.5f * p.g && p.r > 2.5f * p.b; }},
  };
  for (const Case& c : cases) {
    const engine::Texture t = content::makeCoinTexture(c.kind);
    ASSERT_EQ(t.width(), content::kPieceTextureSize);
    // A point of bare face, away from the rings, that serves as the reference for both the colour
    // check and the groove contrast below.
    const Pixel face = unitPixel(t, 0.0f, 0.6f);
    EXPECT_TRUE(c.looksRight(unitPixel(t, 0.0f, 0.0f))) << c.name;
    EXPECT_TRUE(c.looksRight(face)) << c.name;
    // Each ring, read on the four compass points, stands out from the face between them.
    for (const float ring : content::kCoinRingRadii) {
      // Naming std::pair in the first entry fixes the element type of the list; the plain braces
      // after it are converted to that type.
      for (const auto& [dx, dy] :
           {std::pair{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}}) {
        const Pixel groove = unitPixel(t, dx * ring, dy * ring);
        // The absolute difference lets a groove be either lighter or darker than its face, so the
        // same limit works for white and black coins.
        EXPECT_GT(std::fabs(groove.luma() - face.luma()), 0.08f)
            << c.name << " ring " << ring << " at " << dx << ", " << dy;
      }
    }
    EXPECT_EQ(unitPixel(t, 0.99f, 0.99f).a, 1.0f) << c.name << ": opaque past the rim";
  }
}

TEST(AssetsPieces, TheQueenAloneCarriesAMarkThatDoesNotNeedColourToSee) {
  // Gold pixels inside the inner ring: the queen's star, on no other coin.
  const auto markPixels = [](const engine::Texture& t, float& markLuma) {
    int count = 0;
    float luma = 0.0f;
    // The width serves for both axes, so the texture must be square.
    const int n = t.width();
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        const float x = (float(i) + 0.5f) / float(n) * 2.0f - 1.0f;
        const float y = (float(j) + 0.5f) / float(n) * 2.0f - 1.0f;
        // The margin of 0.05 keeps the engraved ring itself out of the count.
        if (std::sqrt(x * x + y * y) > content::kCoinRingRadii[0] - 0.05f) continue;
        const Pixel p = unitPixel(t, x, y);
        // Gold means strong red and green with little blue. A white pixel fails the blue limit and
        // a black one the red limit.
        if (p.r > 0.75f && p.g > 0.55f && p.b < 0.45f && p.r > 1.4f * p.b) {
          ++count;
          luma += p.luma();
        }
      }
    }
    markLuma = count > 0 ? luma / float(count) : 0.0f;
    return count;
  };
  float luma = 0.0f;
  const engine::Texture queen = content::makeCoinTexture(content::CoinKind::Queen);
  // markPixels also fills in luma, the mean over the gold pixels it counted, so this call has to
  // come before the brightness check.
  const int queenMark = markPixels(queen, luma);
  // A visible share of the inner disc, far lighter than the crimson around it.
  EXPECT_GT(queenMark, queen.width() * queen.width() / 200);
  EXPECT_GT(luma - unitPixel(queen, 0.0f, 0.0f).luma(), 0.3f);
  // Her centre stays crimson, inside the star's outline.
  const Pixel centre = unitPixel(queen, 0.0f, 0.0f);
  EXPECT_GT(centre.r, 2.5f * centre.g);
  for (const content::CoinKind kind : {content::CoinKind::White, content::CoinKind::Black}) {
    float ignored = 0.0f;
    EXPECT_EQ(markPixels(content::makeCoinTexture(kind), ignored), 0) << int(kind);
  }
}

TEST(AssetsPieces, StrikerSkinsAreDistinctAtAGlance) {
  std::vector<engine::Texture> skins;
  for (int k = 0; k < content::kStrikerSkinCount; ++k) {
    // Skins are stored in order, so an index into the vector is also the skin number used for the
    // names in failure messages.
    skins.push_back(content::makeStrikerSkin(k));
    EXPECT_FALSE(content::strikerSkinName(k).empty());
  }
  for (int a = 0; a < content::kStrikerSkinCount; ++a) {
    for (int b = a + 1; b < content::kStrikerSkinCount; ++b) {
      // The radius of 0.95 leaves the corners and the outermost edge out of the mean, where they
      // could hide or fake a difference between the faces.
      EXPECT_GT(meanDifference(skins[std::size_t(a)], skins[std::size_t(b)], 0.95f), 0.1f)
          << content::strikerSkinName(a) << " vs " << content::strikerSkinName(b);
    }
  }
}

TEST(AssetsPieces, CueDesignsDifferButShareTheirFittingsAndWrapAroundTheStick) {
  std::vector<engine::Texture> cues;
  for (int k = 0; k < content::kCueDesignCount; ++k) {
    cues.push_back(content::makeCueTexture(k));
    ASSERT_EQ(cues.back().width(), content::kCueTextureLength);
    ASSERT_EQ(cues.back().height(), content::kCueTextureAround);
  }
  // The cue runs along the texture's width with its tip at the high end, so this is a column just
  // short of the last one.
  const int tip = content::kCueTextureLength - 4;
  const int ferrule = int(0.955f * content::kCueTextureLength);
  for (int a = 0; a < content::kCueDesignCount; ++a) {
    const engine::Texture& t = cues[std::size_t(a)];
    EXPECT_GT(pixel(t, ferrule, 5).luma(), 0.85f) << content::cueDesignName(a);
    const Pixel leather = pixel(t, tip, 5);
    EXPECT_GT(leather.b, leather.r + 0.1f) << content::cueDesignName(a);
    // v = 1 meets v = 0: the last row differs from the first no more than neighbours do.
    const Seam around = seam(t, false);
    // The added 0.01 matters for designs that hardly change around the stick: there the inner
    // difference is close to zero, and doubling it would leave no room at all.
    EXPECT_LE(around.across, 2.0f * around.inside + 0.01f) << content::cueDesignName(a);
    for (int b = a + 1; b < content::kCueDesignCount; ++b) {
      EXPECT_GT(meanDifference(t, cues[std::size_t(b)]), 0.08f)
          << content::cueDesignName(a) << " vs " << content::cueDesignName(b);
    }
  }
}

// --- Portraits and UI -------------------------------------------------------------------

TEST(AssetsPortraits, FacesAreOpaqueInsideTheirCircleAndTransparentOutside) {
  std::vector<engine::Texture> faces;
  for (const int size : {64, 128, 256}) {
    for (int k = 0; k < content::kAvatarCount; ++k) {
      const engine::Texture t = content::makeAvatar(k, size);
      ASSERT_EQ(t.width(), size);
      EXPECT_TRUE(allTransparentOutside(t, 1.0f)) << k << " at " << size;
      EXPECT_EQ(unitPixel(t, 0.0f, 0.0f).a, 1.0f) << k;
      EXPECT_EQ(unitPixel(t, 0.0f, 0.85f).a, 1.0f) << k;
      // One size is enough for comparing faces, and meanDifference needs equal sizes. Keeping a
      // single size also makes the vector index equal the avatar number.
      if (size == 128) faces.push_back(t);
    }
  }
  for (std::size_t a = 0; a < faces.size(); ++a) {
    for (std::size_t b = a + 1; b < faces.size(); ++b) {
      EXPECT_GT(meanDifference(faces[a], faces[b], 0.95f), 0.1f) << a << " vs " << b;
    }
  }
}

TEST(AssetsUi, HudCoinIconsShowWhiteBlackQueenAndAnEmptySlot) {
  std::vector<engine::Texture> icons;
  for (int k = 0; k < content::kHudCoinIconCount; ++k) {
    icons.push_back(content::makeHudCoinIcon(k));
    EXPECT_TRUE(allTransparentOutside(icons.back(), 1.0f)) << k;
  }
  // The sample lies off centre because the queen's icon has her star in the middle; all four icons
  // are read at the same spot.
  const Pixel white = unitPixel(icons[0], -0.2f, -0.2f);
  const Pixel black = unitPixel(icons[1], -0.2f, -0.2f);
  const Pixel queen = unitPixel(icons[2], -0.2f, -0.2f);
  const Pixel empty = unitPixel(icons[3], -0.2f, -0.2f);
  EXPECT_GT(white.luma(), 0.75f);
  EXPECT_EQ(white.a, 1.0f);
  EXPECT_LT(black.luma(), 0.3f);
  EXPECT_EQ(black.a, 1.0f);
  EXPECT_GT(queen.r, 2.5f * queen.g);
  // Her star at the centre: gold, far lighter than her crimson.
  const Pixel star = unitPixel(icons[2], 0.0f, 0.0f);
  EXPECT_GT(star.r, 0.8f);
  EXPECT_GT(star.g, 0.6f);
  EXPECT_GT(star.luma() - queen.luma(), 0.3f);
  // The empty slot must be faintly visible: neither fully transparent nor as solid as a coin.
  EXPECT_LT(empty.a, 0.5f);
  EXPECT_GT(empty.a, 0.0f);
  // The white coin keeps a dark outline so it reads on a light panel.
  EXPECT_LT(unitPixel(icons[0], 0.0f, 0.89f).luma(), 0.4f);
  EXPECT_GT(unitPixel(icons[0], 0.0f, 0.89f).a, 0.7f);
}

TEST(AssetsUi, ShadowIsABlackDiscFadingSmoothlyToNothingAtItsEdge) {
  const engine::Texture t = content::makeShadowTexture(64);
  EXPECT_GE(unitPixel(t, 0.0f, 0.0f).a, 0.5f);
  EXPECT_TRUE(allTransparentOutside(t, 1.0f));
  // Starts above any possible alpha, so the first sample has nothing to fail against.
  float last = 2.0f;
  // On a 64 wide texture a step of 1/32 is one pixel, so the walk visits columns 32 to 63, from
  // the middle to the right edge.
  for (float r = 0.0f; r < 1.0f; r += 1.0f / 32.0f) {
    const Pixel p = unitPixel(t, r, 0.0f);
    // Alpha may rise by one byte step between samples, which allows for rounding to 8 bits.
    EXPECT_LE(p.a, last + 1.0f / 255.0f) << r;
    EXPECT_EQ(p.r + p.g + p.b, 0.0f) << r;
    last = p.a;
  }
  EXPECT_LT(unitPixel(t, 0.97f, 0.0f).a, 0.03f);
}

TEST(AssetsUi, IconsAreDistinctWhiteGlyphsOnTransparent) {
  const content::IconKind kinds[] = {
      content::IconKind::Settings, content::IconKind::Pause,   content::IconKind::Play,
      content::IconKind::Back,     content::IconKind::Restart, content::IconKind::SoundOn,
      content::IconKind::SoundOff, content::IconKind::Star,    content::IconKind::Lock};
  std::vector<engine::Texture> icons;
  for (const content::IconKind kind : kinds) {
    const engine::Texture t = content::makeIcon(kind, 64);
    int covered = 0;
    for (int j = 0; j < t.height(); ++j) {
      for (int i = 0; i < t.width(); ++i) {
        const Pixel p = pixel(t, i, j);
        // White everywhere, transparent or not: scaling never drags in a dark fringe.
        ASSERT_EQ(p.r + p.g + p.b, 3.0f) << int(kind) << " at " << i << ", " << j;
        if (p.a > 0.5f) ++covered;
      }
    }
    // The limits allow 328 to 2867 covered pixels out of 4096, which rules out both a nearly blank
    // icon and a filled square.
    const float fraction = float(covered) / float(t.width() * t.height());
    EXPECT_GT(fraction, 0.08f) << int(kind);
    EXPECT_LT(fraction, 0.7f) << int(kind);
    EXPECT_EQ(pixel(t, 0, 0).a, 0.0f) << int(kind);
    icons.push_back(t);
  }
  for (std::size_t a = 0; a < icons.size(); ++a) {
    for (std::size_t b = a + 1; b < icons.size(); ++b) {
      // Compare the masks: how much of the texture is covered by one glyph and not the
      // other. Sound on and off share their speaker, so the bar is a few percent.
      double diff = 0.0;
      for (int j = 0; j < 64; ++j) {
        for (int i = 0; i < 64; ++i)
          diff += std::fabs(pixel(icons[a], i, j).a - pixel(icons[b], i, j).a);
      }
      EXPECT_GT(diff / (64.0 * 64.0), 0.03) << a << " vs " << b;
    }
  }
}

TEST(AssetsUi, PanelHasRoundedTransparentCornersAndAFlatMiddle) {
  const engine::Texture t = content::makePanelTexture(64, 16);
  EXPECT_EQ(pixel(t, 0, 0).a, 0.0f);
  EXPECT_EQ(pixel(t, 63, 63).a, 0.0f);
  EXPECT_EQ(pixel(t, 32, 0).a, 1.0f);
  EXPECT_EQ(pixel(t, 0, 32).a, 1.0f);
  EXPECT_EQ(pixel(t, 32, 32).a, 1.0f);
  // Inside the corner's quarter circle, 16 px from both edges, it is solid again.
  EXPECT_EQ(pixel(t, 16, 16).a, 1.0f);
  // This pixel's centre is at (2.5, 2.5), about 19.1 from the corner circle's centre at (16, 16),
  // so it lies some 3 pixels outside the 16 pixel curve.
  EXPECT_LT(pixel(t, 2, 2).a, 0.5f);
}

// --- The room ---------------------------------------------------------------------------

TEST(AssetsRoom, RepeatingTexturesTileWithoutASeam) {
  struct Case {
    std::string name;
    engine::Texture texture;
    bool acrossV;  // also tiles top to bottom
  };
  const Case cases[] = {
      {"rosewood", content::makeRosewoodTexture(), true},
      {"plank floor", content::makeFloorTexture(1), true},
      {"wall", content::makeWallTexture(), false},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.texture.repeat) << c.name;
    // Columns are compared for every case, as all three textures repeat from left to right.
    const Seam u = seam(c.texture, true);
    EXPECT_LE(u.across, 2.0f * u.inside + 0.01f) << c.name << " left/right";
    if (c.acrossV) {
      const Seam v = seam(c.texture, false);
      // Plank seams run along rows, so a row-to-row step can legitimately be a seam line;
      // the wrap must be no worse than the worst of those.
      float worst = 0.0f;
      for (int j = 1; j < c.texture.height(); ++j) {
        worst = std::max(worst, lineDifference(c.texture, false, j - 1, j));
      }
      EXPECT_LE(v.across, worst + 0.01f) << c.name << " top/bottom";
    }
  }
}

TEST(AssetsRoom, VignetteFloorIsLitInTheMiddleAndDarkAtTheEdges) {
  const engine::Texture t = content::makeFloorTexture(0);
  const float middle = unitPixel(t, 0.0f, 0.0f).luma();
  EXPECT_GT(middle, 0.12f);
  for (const auto& [x, y] :
       {std::pair{-0.99f, -0.99f}, {0.99f, 0.99f}, {0.99f, 0.0f}, {0.0f, -0.99f}}) {
    EXPECT_LT(unitPixel(t, x, y).luma(), 0.5f * middle) << x << ", " << y;
  }
  // Rosewood is dark and red-brown, the plank floor a lighter warm brown.
  const engine::Texture rosewood = content::makeRosewoodTexture();
  const engine::Texture planks = content::makeFloorTexture(1);
  double rose = 0.0, plank = 0.0, redness = 0.0;
  // A 128 by 128 block from the top left stands in for each texture, so both must be at least that
  // large.
  for (int j = 0; j < 128; ++j) {
    for (int i = 0; i < 128; ++i) {
      const Pixel p = pixel(rosewood, i, j);
      rose += p.luma();
      redness += p.r - p.b;
      plank += pixel(planks, i, j).luma();
    }
  }
  EXPECT_LT(rose / (128.0 * 128.0), 0.3);
  EXPECT_GT(redness / (128.0 * 128.0), 0.1);
  EXPECT_GT(plank / (128.0 * 128.0), rose / (128.0 * 128.0) + 0.1);
}

// --- Determinism ------------------------------------------------------------------------

TEST(AssetsDeterminism, EveryTextureIsTheSameByteForByteWhenMadeAgain) {
  // Holds a function rather than a texture, so the same recipe can be run twice.
  struct Case {
    std::string name;
    std::function<engine::Texture()> make;
  };
  std::vector<Case> cases = {
      {"rosewood", [] { return content::makeRosewoodTexture(); }},
      {"floor 0", [] { return content::makeFloorTexture(0); }},
      {"floor 1", [] { return content::makeFloorTexture(1); }},
      {"wall", [] { return content::makeWallTexture(); }},
      {"shadow", [] { return content::makeShadowTexture(); }},
      {"panel", [] { return content::makePanelTexture(); }},
      {"gear", [] { return content::makeIcon(content::IconKind::Settings); }},
  };
  for (int k = 0; k < 3; ++k) {
    // k is captured by value because the functions run after this loop has ended.
    cases.push_back({"coin " + std::to_string(k),
                     [k] { return content::makeCoinTexture(content::CoinKind(k)); }});
    cases.push_back({"avatar " + std::to_string(k), [k] { return content::makeAvatar(k); }});
  }
  for (int k = 0; k < content::kStrikerSkinCount; ++k) {
    cases.push_back({"striker " + std::to_string(k), [k] { return content::makeStrikerSkin(k); }});
  }
  for (int k = 0; k < content::kCueDesignCount; ++k) {
    cases.push_back({"cue " + std::to_string(k), [k] { return content::makeCueTexture(k); }});
  }
  for (int k = 0; k < content::kHudCoinIconCount; ++k) {
    cases.push_back({"hud coin " + std::to_string(k), [k] { return content::makeHudCoinIcon(k); }});
  }
  for (const Case& c : cases) {
    const engine::Texture a = c.make();
    const engine::Texture b = c.make();
    // Two empty textures would compare equal, so an empty result has to be caught first.
    ASSERT_GT(a.width(), 0) << c.name;
    EXPECT_EQ(a.pixels(), b.pixels()) << c.name;
  }
}

}  // namespace
