// Offscreen frames of UI draw lists, text and screenshots drawn by the real renderer on the
// real GL driver, checked pixel by pixel.

#include "render_fixture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace engine::render_testing {
namespace {

UiDrawCommand solid(const ScreenRect& rect, const Color& colour) {
  UiDrawCommand c;
  c.kind = UiDrawCommand::Kind::Quad;
  c.rect = rect;
  c.color = colour;
  return c;
}

// Checks every pixel of the frame: those for which painted(x + 0.5, y + 0.5) holds must
// show paint, the others the clear colour. Pixels for which ambiguous() holds (edges that
// antialiasing may blend) are skipped.
int countMismatches(const Frame& f, const Rgb& paint,
                    const std::function<bool(float, float)>& painted,
                    const std::function<bool(float, float)>& ambiguous = nullptr) {
  int wrong = 0;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const float px = float(x) + 0.5f;
      const float py = float(y) + 0.5f;
      if (ambiguous && ambiguous(px, py)) continue;
      const Rgb want = painted(px, py) ? paint : toRgb(kClear);
      if (!near(f.at(x, y), want, 2)) ++wrong;
    }
  return wrong;
}

bool inside(const ScreenRect& r, float x, float y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

TEST_F(RenderGl, UiSolidRectCoversExactlyItsPixelsFromTheTopLeft) {
  const ScreenRect rect{40, 30, 100, 50};
  ui_.commands.push_back(solid(rect, Color(0, 1, 0)));
  const Frame f = draw();
  EXPECT_EQ(countMismatches(f, {0, 255, 0}, [&](float x, float y) { return inside(rect, x, y); }),
            0);
  EXPECT_EQ(renderer().stats().uiQuads, 1);
}

// The corner pixels lie (r - 0.5) * (sqrt 2 - 1) - 0.5 ~ 7.6 px outside the rounding
// circle, the rect's middle deep inside; the painted area is the rect less (4 - pi) r^2.
TEST_F(RenderGl, UiRoundedRectLeavesItsCornersUnpainted) {
  const ScreenRect rect{60, 40, 160, 100};
  const float radius = 20;
  UiDrawCommand c = solid(rect, Color(1, 1, 1));
  c.cornerRadius = radius;
  ui_.commands.push_back(c);
  const Frame f = draw();
  const Rgb clear = toRgb(kClear);
  const int corners[4][2] = {{60, 40}, {219, 40}, {60, 139}, {219, 139}};
  for (const auto& corner : corners) {
    EXPECT_TRUE(near(f.at(corner[0], corner[1]), clear, 1)) << corner[0] << "," << corner[1];
  }
  EXPECT_TRUE(near(f.at(140, 41), {255, 255, 255}, 1));  // middle of the top edge
  EXPECT_TRUE(near(f.at(61, 90), {255, 255, 255}, 1));   // middle of the left edge
  // Painted pixels weighted by coverage; 1 % for the antialiased rim.
  double painted = 0.0;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) painted += (f.at(x, y).r - clear.r) / double(255 - clear.r);
  const double expected = rect.width * rect.height - (4.0 - M_PI) * radius * radius;
  EXPECT_NEAR(painted, expected, expected * 0.01);
}

// Fill amount and origin for each method, checked against the pixel centres. Radial fill
// starts at 12 o'clock and runs clockwise on screen (counter-clockwise from the end).
TEST_F(RenderGl, UiFillPaintsOnlyTheFilledPart) {
  const ScreenRect rect{100, 40, 120, 100};
  const float cx = rect.x + rect.width / 2;
  const float cy = rect.y + rect.height / 2;
  struct Case {
    const char* what;
    FillMethod method;
    float amount;
    bool fromEnd;
    std::function<bool(float, float)> filled;  // at a pixel centre inside the rect
  };
  const Case cases[] = {
      {"horizontal half", FillMethod::Horizontal, 0.5f, false,
       [&](float x, float) { return x < cx; }},
      {"horizontal half from the right", FillMethod::Horizontal, 0.5f, true,
       [&](float x, float) { return x > cx; }},
      {"vertical quarter from the bottom", FillMethod::Vertical, 0.25f, false,
       [&](float, float y) { return y > rect.y + rect.height * 0.75f; }},
      {"vertical quarter from the top", FillMethod::Vertical, 0.25f, true,
       [&](float, float y) { return y < rect.y + rect.height * 0.25f; }},
      {"radial quarter clockwise", FillMethod::Radial360, 0.25f, false,
       [&](float x, float y) { return x > cx && y < cy; }},
      {"radial quarter counter-clockwise", FillMethod::Radial360, 0.25f, true,
       [&](float x, float y) { return x < cx && y < cy; }},
      {"radial three quarters", FillMethod::Radial360, 0.75f, false,
       [&](float x, float y) { return !(x < cx && y < cy); }},
      {"full", FillMethod::Horizontal, 1.0f, false, [&](float, float) { return true; }},
      {"empty", FillMethod::Radial360, 0.0f, false, [&](float, float) { return false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui_.clear();
    UiDrawCommand q = solid(rect, Color(1, 0, 0));
    q.fill = c.method;
    q.fillAmount = c.amount;
    q.fillFromEnd = c.fromEnd;
    ui_.commands.push_back(q);
    const Frame f = draw();
    // The pixel rows and columns through the centre sit on the boundary of every case.
    auto onBoundary = [&](float x, float y) {
      return std::fabs(x - cx) < 1.0f || std::fabs(y - cy) < 1.0f ||
             std::fabs(y - (rect.y + rect.height * 0.25f)) < 1.0f ||
             std::fabs(y - (rect.y + rect.height * 0.75f)) < 1.0f;
    };
    EXPECT_EQ(
        countMismatches(
            f, {255, 0, 0}, [&](float x, float y) { return inside(rect, x, y) && c.filled(x, y); },
            onBoundary),
        0);
  }
}

// A bar rotated a quarter turn about its centre stands upright; a clip rectangle cuts a
// larger one down to the clip.
TEST_F(RenderGl, UiRotationAndClipping) {
  UiDrawCommand bar = solid({100, 80, 100, 20}, Color(0, 1, 0));
  bar.rotation = 90.0f;
  ui_.commands.push_back(bar);
  const ScreenRect clip{10, 10, 30, 40};
  UiDrawCommand clipped = solid({0, 0, 80, 80}, Color(1, 0, 0));
  clipped.clip = clip;
  ui_.commands.push_back(clipped);
  const Frame f = draw();
  const ScreenRect upright{140, 40, 20, 100};
  auto ambiguous = [&](float x, float y) {
    // The rotated corners land on pixel edges only up to float rounding of cos(90).
    return std::fabs(x - 140) < 1 || std::fabs(x - 160) < 1 || std::fabs(y - 40) < 1 ||
           std::fabs(y - 140) < 1;
  };
  EXPECT_EQ(countMismatches(
                f, {0, 255, 0}, [&](float x, float y) { return inside(upright, x, y); },
                [&](float x, float y) { return ambiguous(x, y) || inside(clip, x, y); }),
            0);
  EXPECT_EQ(countMismatches(
                f, {255, 0, 0}, [&](float x, float y) { return inside(clip, x, y); },
                [&](float x, float y) { return inside(upright, x, y) || ambiguous(x, y); }),
            0);
}

// A sprite shows its part of the texture, multiplied by the tint.
TEST_F(RenderGl, UiSpriteIsTintedAndCutFromItsTexture) {
  Texture texture(2, 1);
  texture.setPixel(0, 0, 255, 0, 0, 255);
  texture.setPixel(1, 0, 255, 255, 255, 255);
  Sprite whole{&texture};
  Sprite right{&texture, 1, 0, 1, 1};
  UiDrawCommand a = solid({20, 20, 100, 50}, Color(1, 1, 1));
  a.sprite = &whole;
  UiDrawCommand b = solid({150, 20, 100, 50}, Color(0, 1, 1));
  b.sprite = &right;
  ui_.commands.push_back(a);
  ui_.commands.push_back(b);
  const Frame f = draw();
  EXPECT_TRUE(near(f.at(25, 45), {255, 0, 0}, 3)) << describe(f.at(25, 45));        // left texel
  EXPECT_TRUE(near(f.at(115, 45), {255, 255, 255}, 3)) << describe(f.at(115, 45));  // right texel
  EXPECT_TRUE(near(f.at(200, 45), {0, 255, 255}, 3)) << describe(f.at(200, 45));    // tinted white
  EXPECT_TRUE(near(f.at(152, 22), {0, 255, 255}, 3)) << describe(f.at(152, 22));
}

struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive pixel bounds
  int count = 0;
  [[nodiscard]] bool empty() const { return count == 0; }
};

// The pixels that differ from the clear colour, inside and outside a rect.
struct Paint {
  Box inside;
  int outside = 0;
};

Paint paintAround(const Frame& f, const ScreenRect& rect) {
  Paint p;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      if (near(f.at(x, y), toRgb(kClear), 6)) continue;
      if (!inside(rect, x + 0.5f, y + 0.5f)) {
        ++p.outside;
        continue;
      }
      Box& b = p.inside;
      ++b.count;
      b.x0 = std::min(b.x0, x);
      b.y0 = std::min(b.y0, y);
      b.x1 = std::max(b.x1, x);
      b.y1 = std::max(b.y1, y);
    }
  return p;
}

UiDrawCommand text(UiDrawList& list, std::string_view s, const ScreenRect& rect, float size,
                   const Color& colour = Color::white()) {
  UiDrawCommand c;
  c.kind = UiDrawCommand::Kind::Text;
  c.rect = rect;
  c.firstRun = int(list.runs.size());
  c.runCount = 1;
  c.fontSize = size;
  list.runs.push_back({s, colour});
  return c;
}

TEST_F(RenderGl, UiTextPaintsInsideItsRectAndNowhereElse) {
  const ScreenRect rect{40, 40, 240, 60};
  ui_.commands.push_back(text(ui_, "Carrom 19 pieces", rect, 24));
  const Frame f = draw();
  const Paint p = paintAround(f, rect);
  EXPECT_GT(p.inside.count, 200);
  EXPECT_EQ(p.outside, 0);
  EXPECT_GT(renderer().stats().uiQuads, 10);
}

// Where the ink lands for each alignment, in pixels; the glyphs' own side bearings and
// the space above capitals allow a few pixels either way.
TEST_F(RenderGl, UiTextAlignsWithinItsRect) {
  const ScreenRect rect{20, 20, 280, 140};
  const float measured = renderer().measureText("HHHH", 24, false).x;
  ASSERT_GT(measured, 40.0f);
  for (TextAlign h : {TextAlign::Left, TextAlign::Center, TextAlign::Right})
    for (TextVAlign v : {TextVAlign::Top, TextVAlign::Middle, TextVAlign::Bottom}) {
      SCOPED_TRACE(::testing::Message() << "align " << int(h) << " valign " << int(v));
      ui_.clear();
      UiDrawCommand c = text(ui_, "HHHH", rect, 24);
      c.align = h;
      c.valign = v;
      ui_.commands.push_back(c);
      const Paint p = paintAround(draw(), rect);
      ASSERT_FALSE(p.inside.empty());
      EXPECT_EQ(p.outside, 0);
      const Box& b = p.inside;
      EXPECT_NEAR(b.x1 - b.x0 + 1, measured, 4.0f);
      const float cx = (b.x0 + b.x1 + 1) / 2.0f;
      const float cy = (b.y0 + b.y1 + 1) / 2.0f;
      switch (h) {
        case TextAlign::Left:
          EXPECT_NEAR(b.x0, rect.x, 3);
          break;
        case TextAlign::Center:
          EXPECT_NEAR(cx, rect.x + rect.width / 2, 2);
          break;
        case TextAlign::Right:
          EXPECT_NEAR(b.x1 + 1, rect.x + rect.width, 3);
          break;
      }
      // Capitals start below the ascent line and end on the baseline, above the descent.
      switch (v) {
        case TextVAlign::Top:
          EXPECT_NEAR(b.y0, rect.y + 5, 3);
          break;
        case TextVAlign::Middle:
          EXPECT_NEAR(cy, rect.y + rect.height / 2, 4);
          break;
        case TextVAlign::Bottom:
          EXPECT_NEAR(b.y1 + 1, rect.y + rect.height - 6, 3);
          break;
      }
    }
}

TEST_F(RenderGl, UiTextRunsKeepTheirColoursAndWrapToTheWidth) {
  const ScreenRect line{20, 20, 280, 40};
  UiDrawCommand c = text(ui_, "RRRR ", line, 24, Color(1, 0, 0));
  ui_.runs.push_back({"GGGG", Color(0, 1, 0)});
  c.runCount = 2;
  c.align = TextAlign::Left;
  ui_.commands.push_back(c);
  const ScreenRect narrow{20, 70, 120, 100};
  UiDrawCommand wrapped = text(ui_, "one two three four", narrow, 20);
  ui_.commands.push_back(wrapped);
  const Frame f = draw();
  const Blob red = find(f, {255, 0, 0}, 40);
  const Blob green = find(f, {0, 255, 0}, 40);
  ASSERT_GT(red.count, 20);
  ASSERT_GT(green.count, 20);
  EXPECT_LT(red.x, green.x);
  EXPECT_NEAR(red.y, green.y, 2.0f);
  const Paint p = paintAround(f, narrow);
  const Vector2 oneLine = renderer().measureText("one two three four", 20, false);
  const Vector2 wrappedSize = renderer().measureText("one two three four", 20, false, 120);
  EXPECT_GT(oneLine.x, 120.0f);
  EXPECT_LE(wrappedSize.x, 120.0f);
  EXPECT_GT(wrappedSize.y, 1.5f * oneLine.y);  // two lines or more
  // The ink spans more than one line and stays within the measured block.
  EXPECT_GT(p.inside.y1 - p.inside.y0 + 1, oneLine.y);
  EXPECT_LE(p.inside.y1 - p.inside.y0 + 1, wrappedSize.y);
  EXPECT_LE(p.inside.x1 - p.inside.x0 + 1, 120);
  int strays = 0;  // ink outside both rects
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      if (!inside(line, x + 0.5f, y + 0.5f) && !inside(narrow, x + 0.5f, y + 0.5f) &&
          !near(f.at(x, y), toRgb(kClear), 6))
        ++strays;
  EXPECT_EQ(strays, 0);
}

TEST_F(RenderGl, MissingFontDrawsNoTextAndDoesNotFail) {
  RendererSettings settings;
  settings.fontPath = "/nonexistent/font.ttf";
  settings.boldFontPath = "/nonexistent/font-bold.ttf";
  RendererCreation made = Renderer::create(settings);
  ASSERT_TRUE(made.renderer) << made.error;
  made.renderer->settings().clearColor = kClear;
  const ScreenRect rect{40, 40, 240, 60};
  ui_.commands.push_back(text(ui_, "nothing to see", rect, 24));
  ui_.commands.push_back(solid({0, 0, 10, 10}, Color(1, 1, 1)));
  for (int frame = 0; frame < 2; ++frame)
    made.renderer->render(scene_, *camera_, ui_, kWidth, kHeight);
  Frame f;
  ASSERT_TRUE(made.renderer->readPixels(f.rgba, f.width, f.height).ok());
  EXPECT_EQ(paintAround(f, rect).inside.count, 0);
  EXPECT_TRUE(near(f.at(5, 5), {255, 255, 255}, 1));  // the rest of the UI still draws
  EXPECT_EQ(made.renderer->measureText("nothing", 24, false), Vector2(0.0f));
}

// Out-of-range runs, NaN sizes and malformed UTF-8 are drawn as far as they make sense.
TEST_F(RenderGl, UiSurvivesBrokenCommands) {
  UiDrawCommand runsPastTheEnd = text(ui_, "ok", {10, 10, 100, 40}, 20);
  runsPastTheEnd.runCount = 50;
  ui_.commands.push_back(runsPastTheEnd);
  UiDrawCommand noRuns = text(ui_, "x", {10, 10, 100, 40}, 20);
  noRuns.firstRun = 1000;
  ui_.commands.push_back(noRuns);
  UiDrawCommand nanSize = text(ui_, "\xff\xfe\xc3", {10, 60, 100, 40}, std::nanf(""));
  ui_.commands.push_back(nanSize);
  UiDrawCommand nanRect = solid({std::nanf(""), 0, 10, 10}, Color(1, 0, 0));
  ui_.commands.push_back(nanRect);
  UiDrawCommand negative = solid({50, 50, -10, 10}, Color(1, 0, 0));
  ui_.commands.push_back(negative);
  Sprite noTexture{};
  UiDrawCommand spriteless = solid({200, 100, 20, 20}, Color(0, 0, 1));
  spriteless.sprite = &noTexture;
  ui_.commands.push_back(spriteless);
  const Frame f = draw();
  EXPECT_EQ(find(f, {255, 0, 0}, 2).count, 0);
  EXPECT_TRUE(near(f.at(210, 110), {0, 0, 255}, 1));
  EXPECT_GT(paintAround(f, {10, 10, 100, 40}).inside.count, 20);
}

TEST_F(RenderGl, ScreenshotIsAPngOfTheLastFrame) {
  const std::string path = ::testing::TempDir() + "render_screenshot_test.png";
  std::remove(path.c_str());
  ui_.commands.push_back(solid({0, 0, 10, 10}, Color(1, 0, 0)));
  const Frame f = draw();
  const Status saved = renderer().saveScreenshot(path);
  ASSERT_TRUE(saved.ok()) << saved.message();
  int w = 0, h = 0, channels = 0;
  stbi_uc* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(png, nullptr) << stbi_failure_reason();
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  // The top-left corner is red in the PNG too: rows were flipped into picture order.
  EXPECT_EQ(png[0], 255);
  EXPECT_EQ(png[1], 0);
  int differing = 0;
  for (std::size_t i = 0; i < f.rgba.size(); ++i) differing += png[i] != f.rgba[i] ? 1 : 0;
  EXPECT_EQ(differing, 0);
  stbi_image_free(png);
  std::remove(path.c_str());

  const Status refused = renderer().saveScreenshot("/nonexistent-directory/shot.png");
  EXPECT_FALSE(refused.ok());
  EXPECT_NE(refused.message().find("/nonexistent-directory/shot.png"), std::string::npos);
}

// The window a test suite draws through: the size it was made with, and resizing seen at
// once in the drawable size.
TEST_F(RenderGl, WindowReportsAndChangesItsSize) {
  EXPECT_TRUE(window_->isOffscreen());
  EXPECT_NE(window_->sdlWindow(), nullptr);
  EXPECT_NE(window_->windowId(), 0u);
  EXPECT_EQ(window_->drawableWidth(), kWidth);
  EXPECT_EQ(window_->drawableHeight(), kHeight);
  window_->setSize(640, 360);
  EXPECT_EQ(window_->width(), 640);
  EXPECT_EQ(window_->drawableHeight(), 360);
  window_->setSize(kWidth, kHeight);
  EXPECT_EQ(window_->drawableWidth(), kWidth);
  EXPECT_FALSE(window_->glDescription().empty());
}

// In a fresh process (SDL video must not be running yet): a display that cannot be opened
// is an error with a message, and with the fallback allowed an offscreen context is made.
TEST(RenderWindow, NoDisplayIsAnErrorOrAnOffscreenFallback) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto attempt = [] {
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    WindowSettings ws;
    ws.width = 200;
    ws.height = 100;
    WindowCreation refused = Window::create(ws);
    if (refused.window || refused.error.empty()) std::_Exit(10);
    std::fprintf(stderr, "refused: %s\n", refused.error.c_str());
    ws.offscreenWhenNoDisplay = true;
    WindowCreation fallback = Window::create(ws);
    if (!fallback.window) {
      std::fprintf(stderr, "no fallback: %s\n", fallback.error.c_str());
      std::_Exit(11);
    }
    const bool right = fallback.window->isOffscreen() && fallback.window->drawableWidth() == 200;
    fallback.window.reset();
    std::_Exit(right ? 0 : 12);
  };
  EXPECT_EXIT(attempt(), ::testing::ExitedWithCode(0), "refused: SDL video");
}

// Mesh data is uploaded once: changing the arrays shows only after markChanged().
TEST_F(RenderGl, MeshesAreUploadedOnceAndAgainAfterMarkChanged) {
  Mesh quad = meshes::quad(2, 2);
  addMesh("Quad", &quad, unlit(Color(1, 0, 0)), {0, 0, 4});
  const Rgb red{255, 0, 0};
  EXPECT_TRUE(near(draw().at(kWidth / 2, kHeight / 2), red, 2));
  for (Vector3& p : quad.positions) p.x += 100.0f;
  EXPECT_TRUE(near(draw().at(kWidth / 2, kHeight / 2), red, 2)) << "drawn from the cached copy";
  quad.markChanged();
  EXPECT_TRUE(near(draw().at(kWidth / 2, kHeight / 2), toRgb(kClear), 2)) << "uploaded again";
}

// Transparent surfaces blend farthest first, unless their render order says otherwise;
// vertex colours, the base colour and uv offsets combine as documented.
TEST_F(RenderGl, TransparentSurfacesBlendFarthestFirstWithinTheirOrder) {
  const Mesh quad = meshes::quad(2, 2);
  Material red = unlit(Color(1, 0, 0, 0.5f));
  red.transparent = true;
  Material blue = unlit(Color(0, 0, 1, 0.5f));
  blue.transparent = true;
  // Listed nearest first, so scene order alone would blend them the wrong way round.
  GameObject& nearBlue = addMesh("Near blue", &quad, blue, {0, 0, 3});
  GameObject& farRed = addMesh("Far red", &quad, red, {0, 0, 6});
  const Color clear = kClear;
  auto over = [](const Color& top, const Color& under) {
    return Color(top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a),
                 top.b * top.a + under.b * (1 - top.a));
  };
  struct Case {
    const char* what;
    int nearOrder;
    int farOrder;
    Color expected;
  };
  const Case cases[] = {
      {"by distance", 0, 0, over(blue.baseColor, over(red.baseColor, clear))},
      {"far one ordered later", 0, 1, over(red.baseColor, over(blue.baseColor, clear))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nearBlue.getComponent<MeshRenderer>()->material.renderOrder = c.nearOrder;
    farRed.getComponent<MeshRenderer>()->material.renderOrder = c.farOrder;
    const Rgb centre = draw().at(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(near(centre, toRgb(c.expected), 2)) << describe(centre);
  }
}

TEST_F(RenderGl, VertexColoursAndUvOffsetsCombineWithTheMaterial) {
  Mesh tinted = meshes::quad(2, 2);
  tinted.setColor(Color(0, 1, 1));
  addMesh("Tinted", &tinted, unlit(Color(1, 1, 0)), {-1.5f, 0, 4});
  Texture stripes(2, 1);
  stripes.setPixel(0, 0, 255, 0, 255, 255);
  stripes.setPixel(1, 0, 0, 0, 255, 255);
  stripes.repeat = true;
  Material shifted = unlit(Color::white());
  shifted.texture = &stripes;
  shifted.uvOffset = {0.5f, 0.0f};
  const Mesh quad = meshes::quad(2, 2);
  addMesh("Shifted", &quad, shifted, {1.5f, 0, 4});
  const Frame f = draw();
  const Vector3 tintedCentre = camera_->worldToScreenPoint({-1.5f, 0, 4});
  const Vector3 shiftedLeft = camera_->worldToScreenPoint({1.0f, 0, 4});
  EXPECT_TRUE(near(f.at(int(tintedCentre.x), kHeight / 2), {0, 255, 0}, 2));
  // The left quarter samples u = 0.25 + 0.5: the second texel.
  EXPECT_TRUE(near(f.at(int(shiftedLeft.x), kHeight / 2), {0, 0, 255}, 4))
      << describe(f.at(int(shiftedLeft.x), kHeight / 2));
}

}  // namespace
}  // namespace engine::render_testing
