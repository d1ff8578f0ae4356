#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/assets/board_texture.h"

namespace {

using content::boardToUv;
namespace board = content::board;

struct Rgb {
  float r, g, b;
  [[nodiscard]] float luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

// The pixel under board point (x, z), found through the published mapping.
Rgb at(const engine::Texture& t, float x, float z) {
  const engine::Vector2 uv = boardToUv(x, z);
  const int i = std::min(t.width() - 1, std::max(0, int(std::floor(uv.x * float(t.width())))));
  const int j = std::min(t.height() - 1, std::max(0, int(std::floor(uv.y * float(t.height())))));
  const std::uint8_t* p =
      &t.pixels()[(std::size_t(j) * std::size_t(t.width()) + std::size_t(i)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

bool isRed(const Rgb& c) { return c.r > 0.45f && c.r > 2.0f * c.g && c.r > 2.0f * c.b; }

// One board shared by every test: it is the slow part.
const engine::Texture& board1024() {
  static const engine::Texture t = content::makeBoardTexture(1024);
  return t;
}

TEST(AssetsBoard, UvRunsWithXAndZFromTheTopLeftCorner) {
  struct Case {
    float x, z, u, v;
  };
  const Case cases[] = {
      {-14.0f, -14.0f, 0.0f, 0.0f}, {14.0f, 14.0f, 1.0f, 1.0f},  {0.0f, 0.0f, 0.5f, 0.5f},
      {7.0f, -7.0f, 0.75f, 0.25f},  {-14.0f, 14.0f, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    const engine::Vector2 uv = boardToUv(c.x, c.z);
    EXPECT_NEAR(uv.x, c.u, 1e-6f) << c.x << ", " << c.z;
    EXPECT_NEAR(uv.y, c.v, 1e-6f) << c.x << ", " << c.z;
  }
}

TEST(AssetsBoard, RedSpotsSitAtTheCentreAndAtEveryBaseCircle) {
  const engine::Texture& t = board1024();
  std::vector<std::pair<float, float>> spots = {{0.0f, 0.0f}};
  const float a = board::kBaseCircleAlong, d = board::kBaseCircleAcross;
  for (const float s : {-1.0f, 1.0f}) {
    for (const float e : {-1.0f, 1.0f}) {
      spots.push_back({e * a, s * d});  // near and far sides
      spots.push_back({s * d, e * a});  // left and right sides
    }
  }
  for (const auto& [x, z] : spots) {
    const Rgb c = at(t, x, z);
    EXPECT_TRUE(isRed(c)) << "at " << x << ", " << z << ": " << c.r << " " << c.g << " " << c.b;
  }
  // Plain maple in between is warm and light, not red.
  const Rgb maple = at(t, 5.0f, 2.0f);
  EXPECT_FALSE(isRed(maple));
  EXPECT_GT(maple.luma(), 0.55f);
  EXPECT_GT(maple.r, maple.b + 0.15f);
}

TEST(AssetsBoard, LinesAreDarkerThanTheMapleBesideThem) {
  const engine::Texture& t = board1024();
  const float outer = board::kBaselineOuter;
  const float inner = board::kBaselineOuter - board::kBaselineGap;
  const float between = board::kBaseCircleAcross;
  struct Case {
    std::string what;
    float lineX, lineZ, offX, offZ;
  };
  std::vector<Case> cases;
  for (const float s : {-1.0f, 1.0f}) {
    cases.push_back({"outer near/far baseline", 3.0f, s * outer, 3.0f, s * between});
    cases.push_back({"inner near/far baseline", -5.0f, s * inner, -5.0f, s * between});
    cases.push_back({"outer left/right baseline", s * outer, 2.0f, s * between, 2.0f});
    cases.push_back({"inner left/right baseline", s * inner, -6.0f, s * between, -6.0f});
    // Along each diagonal the arrow's shaft, and a point half a unit to its side.
    cases.push_back({"arrow shaft", s * 8.0f, 8.0f, s * 8.35f, 7.65f});
    cases.push_back({"arrow shaft", s * 6.0f, -6.0f, s * 6.35f, -5.65f});
  }
  // The thin centre circle, on a ray clear of petals and arrows, against just outside it.
  const float angle = 0.3927f;  // 22.5 degrees: between an axis petal and a diagonal one
  const float r = board::kCentreCircleRadius;
  cases.push_back({"centre circle", r * std::cos(angle), r * std::sin(angle),
                   (r + 0.3f) * std::cos(angle), (r + 0.3f) * std::sin(angle)});
  for (const Case& c : cases) {
    const float line = at(t, c.lineX, c.lineZ).luma();
    const float off = at(t, c.offX, c.offZ).luma();
    EXPECT_LT(line, off - 0.3f) << c.what << " at " << c.lineX << ", " << c.lineZ;
  }
}

TEST(AssetsBoard, ArrowsHaveHeadsAndStopShortOfTheCentreCircle) {
  const engine::Texture& t = board1024();
  const float tip = (board::kCentreCircleRadius + 1.0f) * 0.70710678f;
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float sz : {-1.0f, 1.0f}) {
      // Just behind the tip, a little to the side of the shaft: inside the head only.
      const float along = tip + 0.3f * 0.70710678f;
      const float side = 0.04f;
      const Rgb head = at(t, sx * (along + side), sz * (along - side));
      EXPECT_LT(head.luma(), 0.3f) << sx << ", " << sz;
      // Between the tip and the circle the maple is bare.
      const float gapT = (board::kCentreCircleRadius + 0.5f) * 0.70710678f;
      EXPECT_GT(at(t, sx * gapT, sz * gapT).luma(), 0.55f) << sx << ", " << sz;
    }
  }
}

TEST(AssetsBoard, PocketsAreNearBlackHolesWithALighterBoardAroundThem) {
  const engine::Texture& t = board1024();
  const float c = board::kPocketCentre;
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float sz : {-1.0f, 1.0f}) {
      EXPECT_LT(at(t, sx * c, sz * c).luma(), 0.06f) << sx << ", " << sz;
      // Still dark just inside the edge, and wood again a little outside the rim.
      const float inside = c - 0.75f * board::kPocketRadius;
      EXPECT_LT(at(t, sx * inside, sz * c).luma(), 0.15f);
      const float outside = c - board::kPocketRadius - 0.45f;
      EXPECT_GT(at(t, sx * outside, sz * c).luma(), 0.45f);
    }
  }
}

TEST(AssetsBoard, EdgesOfMarkingsAreAntiAliased) {
  // Walking across the thin centre circle pixel by pixel must meet pixels between the
  // ink and the maple: with hard edges there would be only the two levels.
  const engine::Texture& t = board1024();
  const float ink = at(t, board::kCentreCircleRadius * std::cos(0.3927f),
                       board::kCentreCircleRadius * std::sin(0.3927f))
                        .luma();
  const float maple = at(t, 3.5f * std::cos(0.3927f), 3.5f * std::sin(0.3927f)).luma();
  int intermediate = 0;
  for (int k = 0; k < 40; ++k) {
    // Rays a little apart, each crossing the ring at a different sub-pixel offset.
    const float angle = 0.35f + 0.002f * float(k);
    for (float r = 3.0f; r < 3.4f; r += 0.02f) {
      const float l = at(t, r * std::cos(angle), r * std::sin(angle)).luma();
      if (l > ink + 0.15f * (maple - ink) && l < maple - 0.15f * (maple - ink)) ++intermediate;
    }
  }
  EXPECT_GT(intermediate, 20);
}

TEST(AssetsBoard, SmallerTexturesKeepTheMarkings) {
  for (const int size : {256, 512}) {
    const engine::Texture t = content::makeBoardTexture(size);
    ASSERT_EQ(t.width(), size);
    ASSERT_EQ(t.height(), size);
    EXPECT_TRUE(isRed(at(t, 0.0f, 0.0f))) << size;
    EXPECT_LT(at(t, board::kPocketCentre, -board::kPocketCentre).luma(), 0.06f) << size;
    EXPECT_LT(at(t, 0.0f, board::kBaselineOuter).luma(),
              at(t, 0.0f, board::kBaseCircleAcross).luma() - 0.2f)
        << size;
  }
}

TEST(AssetsBoard, IsOpaqueAndTheSameEveryTime) {
  const engine::Texture a = content::makeBoardTexture(256);
  const engine::Texture b = content::makeBoardTexture(256);
  EXPECT_EQ(a.pixels(), b.pixels());
  for (std::size_t i = 3; i < a.pixels().size(); i += 4) ASSERT_EQ(a.pixels()[i], 255) << i;
}

}  // namespace
