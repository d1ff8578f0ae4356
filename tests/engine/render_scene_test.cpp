// Offscreen frames of 3D scenes drawn by the real renderer on the real GL driver, checked
// pixel by pixel.

#include "render_fixture.h"

#include <epoxy/gl.h>

namespace engine::render_testing {
namespace {

TEST_F(RenderGl, ClearedFrameHasTheClearColourEverywhere) {
  const Frame f = draw();
  ASSERT_EQ(f.width, kWidth);
  ASSERT_EQ(f.height, kHeight);
  int wrong = 0;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) wrong += near(f.at(x, y), toRgb(kClear), 1) ? 0 : 1;
  EXPECT_EQ(wrong, 0);
  EXPECT_GE(renderer().stats().msaaSamples, 0);
}

TEST_F(RenderGl, LitRedBoxInFrontOfTheCameraIsRedAtTheCentre) {
  const Mesh box = meshes::box({2, 2, 2});
  Material red;
  red.baseColor = Color(1, 0, 0);
  red.specularStrength = 0.0f;
  addMesh("Box", &box, red, {0, 0, 6});
  GameObject& sun = scene_.createObject("Sun");
  sun.addComponent<Light>(Color::white(), 0.8f);
  sun.setEulerAngles({30, 20, 0});
  const Frame f = draw();
  const Rgb centre = f.at(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 100) << describe(centre);
  EXPECT_LT(centre.g, 10) << describe(centre);
  EXPECT_LT(centre.b, 10) << describe(centre);
  EXPECT_TRUE(near(f.at(2, 2), toRgb(kClear), 1)) << describe(f.at(2, 2));
}

// Centroid (top-left pixel origin) of the pixels near a colour; count 0 when none.
TEST_F(RenderGl, LeftHandedWorldShowsPlusXOnTheRightAndPlusYAtTheTop) {
  camera_->gameObject().setPosition({0, 10, -20});
  camera_->gameObject().setEulerAngles({0, 0, 0});
  struct Case {
    const char* what;
    Vector3 position;
    bool right;  // centroid right of the centre (else left)
    bool top;    // centroid above the centre (else below)
  };
  const Case cases[] = {
      {"x = +5, above the axis", {5, 13, 0}, true, true},
      {"x = -5, above the axis", {-5, 13, 0}, false, true},
      {"x = +5, below the axis", {5, 7, 0}, true, false},
      {"x = -5, below the axis", {-5, 7, 0}, false, false},
  };
  const Mesh box = meshes::box({2, 2, 2});
  GameObject& marker = addMesh("Marker", &box, unlit(Color(1, 0, 0)), {0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    marker.setPosition(c.position);
    const Frame f = draw();
    const Blob red = find(f, {255, 0, 0});
    ASSERT_GT(red.count, 20);
    EXPECT_EQ(red.x > kWidth / 2.0f, c.right) << red.x;
    EXPECT_EQ(red.y < kHeight / 2.0f, c.top) << red.y;
    const Vector3 expected = camera_->worldToScreenPoint(c.position);
    EXPECT_NEAR(red.x, expected.x, 2.0f);
    EXPECT_NEAR(red.y, kHeight - expected.y, 2.0f);
    EXPECT_NEAR(expected.z, 20.0f, 1e-4f);
  }
}

// Single-sided surfaces are culled from behind; double-sided ones are not. A mirroring
// scale must not turn a surface inside out.
TEST_F(RenderGl, BackFacesAreCulledUnlessDoubleSided) {
  struct Case {
    const char* what;
    float yaw;
    Vector3 scale;
    bool doubleSided;
    bool visible;
  };
  const Case cases[] = {
      {"facing the camera", 0, {1, 1, 1}, false, true},
      {"turned away", 180, {1, 1, 1}, false, false},
      {"turned away, double-sided", 180, {1, 1, 1}, true, true},
      {"facing the camera, mirrored in x", 0, {-1, 1, 1}, false, true},
      {"turned away, mirrored in x", 180, {-1, 1, 1}, false, false},
  };
  const Mesh quad = meshes::quad(2, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    GameObject& cam = scene.createObject("Camera");
    Camera& camera = cam.addComponent<Camera>();
    Material m = unlit(Color(0, 1, 0));
    m.doubleSided = c.doubleSided;
    GameObject& o = scene.createObject("Quad");
    o.addComponent<MeshRenderer>(&quad, m);
    o.setPosition({0, 0, 4});
    o.setEulerAngles({0, c.yaw, 0});
    o.setLocalScale(c.scale);
    renderer().render(scene, camera, ui_, kWidth, kHeight);
    Frame f;
    ASSERT_TRUE(renderer().readPixels(f.rgba, f.width, f.height).ok());
    EXPECT_EQ(near(f.at(kWidth / 2, kHeight / 2), {0, 255, 0}, 2), c.visible)
        << describe(f.at(kWidth / 2, kHeight / 2));
  }
}

// Nearer opaque surfaces hide farther ones whatever the scene order; a transparent one is
// blended over everything opaque behind it even when it comes first in the scene.
TEST_F(RenderGl, DepthTestAndTransparencyOrder) {
  const Mesh quad = meshes::quad(2, 2);
  Material glass = unlit(Color(0, 0, 1, 0.5f));
  glass.transparent = true;
  addMesh("Glass", &quad, glass, {0, 0, 3});
  addMesh("Far green", &quad, unlit(Color(0, 1, 0)), {0, 0, 8});
  addMesh("Near red", &quad, unlit(Color(1, 0, 0)), {0, 0, 5});
  const Frame f = draw();
  // Half blue over red: (0.5, 0, 0.5), within rounding.
  const Rgb centre = f.at(kWidth / 2, kHeight / 2);
  EXPECT_TRUE(near(centre, {128, 0, 128}, 2)) << describe(centre);
  EXPECT_EQ(renderer().stats().opaqueDrawn, 2);
  EXPECT_EQ(renderer().stats().transparentDrawn, 1);
}

TEST_F(RenderGl, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
  const Mesh quad = meshes::quad(2, 2);
  GameObject& parent = scene_.createObject("Parent");
  GameObject& child = addMesh("Child", &quad, unlit(Color(1, 0, 0)), {0, 0, 4}, &parent);
  auto& renderer_component = *child.getComponent<MeshRenderer>();
  struct Case {
    bool parentActive;
    bool childActive;
    bool enabled;
    bool visible;
  };
  const Case cases[] = {
      {true, true, true, true},
      {false, true, true, false},
      {true, false, true, false},
      {true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "parent " << c.parentActive << " child " << c.childActive
                                      << " enabled " << c.enabled);
    parent.setActive(c.parentActive);
    child.setActive(c.childActive);
    renderer_component.setEnabled(c.enabled);
    const Frame f = draw();
    EXPECT_EQ(near(f.at(kWidth / 2, kHeight / 2), {255, 0, 0}, 2), c.visible);
  }
}

// Blinn-Phong with the camera and the light straight above a plane facing up: diffuse is
// the full light, and the halfway vector is the normal, so the highlight is the full
// specular strength. Colour = albedo * (ambient + light * diffuse) + light * specular.
TEST_F(RenderGl, DirectionalLightFollowsBlinnPhong) {
  camera_->gameObject().setPosition({0, 5, 0});
  camera_->gameObject().setEulerAngles({90, 0, 0});
  const Mesh plane = meshes::plane(20, 20);
  Material m;
  addMesh("Plane", &plane, m, {0, 0, 0});
  GameObject& sun = scene_.createObject("Sun");
  Light& light = sun.addComponent<Light>(Color::white(), 0.6f);
  struct Case {
    const char* what;
    float pitch;  // 90 shines straight down, -90 straight up (from behind the plane)
    float albedo;
    float specular;
    float expected;  // 0 .. 1, before clamping
  };
  const Case cases[] = {
      {"lit from above, matte", 90, 1.0f, 0.0f, 0.2f + 0.6f},
      {"lit from below, matte", -90, 1.0f, 0.0f, 0.2f},
      {"lit from above, grey with a highlight", 90, 0.5f, 0.25f, 0.5f * 0.8f + 0.6f * 0.25f},
      {"lit from below, highlight hidden", -90, 0.5f, 0.25f, 0.5f * 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sun.setEulerAngles({c.pitch, 0, 0});
    auto& material = scene_.find("Plane")->getComponent<MeshRenderer>()->material;
    material.baseColor = Color(c.albedo, c.albedo, c.albedo);
    material.specularStrength = c.specular;
    material.shininess = 16.0f;
    const Frame f = draw();
    const int expected = int(std::lround(c.expected * 255));
    // 3 levels: 8-bit rounding of the light terms on the way.
    EXPECT_TRUE(near(f.at(kWidth / 2, kHeight / 2), {expected, expected, expected}, 3))
        << describe(f.at(kWidth / 2, kHeight / 2)) << " expected " << expected;
  }
  EXPECT_FLOAT_EQ(light.intensity, 0.6f);
}

// A 4x4 texture of four 2x2 colour blocks on a quad facing the camera: the top-left block
// of the picture must appear at the top-left of the screen; a change to the pixels shows
// on the next frame.
TEST_F(RenderGl, TexturedMaterialSamplesTheTextureAndFollowsItsVersion) {
  Texture texture(4, 4);
  const Rgb blocks[2][2] = {{{255, 0, 0}, {0, 255, 0}}, {{0, 0, 255}, {255, 255, 0}}};
  auto paint = [&](int bx, int by, const Rgb& c) {
    for (int y = by * 2; y < by * 2 + 2; ++y)
      for (int x = bx * 2; x < bx * 2 + 2; ++x)
        texture.setPixel(x, y, std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), 255);
  };
  for (int by = 0; by < 2; ++by)
    for (int bx = 0; bx < 2; ++bx) paint(bx, by, blocks[by][bx]);
  const Mesh quad = meshes::quad(4, 4);
  Material m = unlit(Color::white());
  m.texture = &texture;
  addMesh("Picture", &quad, m, {0, 0, 4});
  const Vector3 topLeft = camera_->worldToScreenPoint({-1, 1, 4});
  const Vector3 bottomRight = camera_->worldToScreenPoint({1, -1, 4});
  auto sample = [&](const Frame& f, const Vector3& p) {
    return f.at(int(p.x), kHeight - 1 - int(p.y));
  };
  Frame f = draw();
  EXPECT_TRUE(near(sample(f, topLeft), blocks[0][0], 4)) << describe(sample(f, topLeft));
  EXPECT_TRUE(near(sample(f, bottomRight), blocks[1][1], 4)) << describe(sample(f, bottomRight));
  const Vector3 topRight = camera_->worldToScreenPoint({1, 1, 4});
  EXPECT_TRUE(near(sample(f, topRight), blocks[0][1], 4)) << describe(sample(f, topRight));

  paint(0, 0, {255, 255, 255});
  f = draw();
  EXPECT_TRUE(near(sample(f, topLeft), {255, 255, 255}, 4)) << describe(sample(f, topLeft));
}

// A texture whose pixels never change gives up its CPU copy once uploaded and is still
// drawn with them, frame after frame; one without the flag keeps its copy.
TEST_F(RenderGl, ATextureFreedAfterUploadIsStillDrawn) {
  Texture kept(2, 2);
  Texture freed(2, 2);
  freed.freeAfterUpload = true;
  for (Texture* t : {&kept, &freed})
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) t->setPixel(x, y, 0, 0, 255, 255);
  const Mesh quad = meshes::quad(2, 2);
  Material left = unlit(Color::white());
  left.texture = &kept;
  Material right = unlit(Color::white());
  right.texture = &freed;
  addMesh("Kept", &quad, left, {-1.5f, 0, 4});
  addMesh("Freed", &quad, right, {1.5f, 0, 4});
  const Vector3 keptAt = camera_->worldToScreenPoint({-1.5f, 0, 4});
  const Vector3 freedAt = camera_->worldToScreenPoint({1.5f, 0, 4});
  renderer().setFreeUploadedPixels(true);
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const Frame f = draw();
    EXPECT_TRUE(near(f.at(int(keptAt.x), kHeight - 1 - int(keptAt.y)), {0, 0, 255}, 2));
    EXPECT_TRUE(near(f.at(int(freedAt.x), kHeight - 1 - int(freedAt.y)), {0, 0, 255}, 2));
    EXPECT_EQ(kept.pixels().size(), 16u);
    EXPECT_TRUE(freed.pixels().empty());
    EXPECT_EQ(freed.width(), 2);
  }
  renderer().setFreeUploadedPixels(false);
}

// Broken content never crashes a frame: a mesh with an index out of range and a texture
// whose pixels do not match its size are skipped (the latter drawn untextured), and sizes
// the driver cannot make leave the last good frame.
TEST_F(RenderGl, BadContentIsSkippedNotFatal) {
  Mesh broken = meshes::quad(2, 2);
  broken.indices.push_back(9999);
  broken.indices.push_back(0);
  broken.indices.push_back(1);
  addMesh("Broken", &broken, unlit(Color(1, 0, 0)), {0, 0, 4});
  Texture empty;
  Material m = unlit(Color(0, 1, 0));
  m.texture = &empty;
  const Mesh quad = meshes::quad(1, 1);
  addMesh("Untextured", &quad, m, {0, 0, 3});
  GameObject& flat = addMesh("Flattened", &quad, unlit(Color(1, 0, 1)), {0, 0, 2});
  flat.setLocalScale({0, 0, 0});
  const Frame f = draw();
  EXPECT_TRUE(near(f.at(kWidth / 2, kHeight / 2), {0, 255, 0}, 2))
      << describe(f.at(kWidth / 2, kHeight / 2));
  EXPECT_EQ(find(f, {255, 0, 0}, 2).count, 0);
  renderer().render(scene_, *camera_, ui_, 0, -5);
  renderer().render(scene_, *camera_, ui_, 1 << 20, 16);
  Frame after;
  ASSERT_TRUE(renderer().readPixels(after.rgba, after.width, after.height).ok());
  EXPECT_EQ(after.width, kWidth);
  EXPECT_EQ(after.rgba, f.rgba);
}

TEST_F(RenderGl, FramesFollowTheRequestedSize) {
  struct Case {
    int width;
    int height;
  };
  for (const Case c : {Case{64, 48}, Case{640, 360}, Case{kWidth, kHeight}}) {
    const Frame f = draw(c.width, c.height);
    EXPECT_EQ(f.width, c.width);
    EXPECT_EQ(f.height, c.height);
    EXPECT_TRUE(near(f.at(c.width - 1, c.height - 1), toRgb(kClear), 1));
  }
}

// Every quality level draws the whole frame, the 3D scene at its scale, with a lit
// surface in nearly the same colour as at the highest level; the UI stays at full size.
TEST_F(RenderGl, EveryQualityLevelDrawsTheSamePictureAtItsOwnCost) {
  const Mesh box = meshes::box({2, 2, 2});
  addLitBoxUnderAQuad(box, {4, 4, 20, 20}, Color(0, 1, 0));

  renderer().setQuality(QualityGovernor::kLevels[QualityGovernor::kHighest]);
  const Frame high = draw();
  const Rgb highCentre = high.at(kWidth / 2, kHeight / 2);
  for (int level = QualityGovernor::kHighest; level <= QualityGovernor::kLowest; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const QualityLevel& quality = QualityGovernor::kLevels[level];
    renderer().setQuality(quality);
    const Frame f = draw();
    ASSERT_EQ(f.width, kWidth);
    ASSERT_EQ(f.height, kHeight);
    EXPECT_EQ(renderer().stats().sceneHeight, int(std::lround(kHeight * quality.resolutionScale)));
    EXPECT_LE(renderer().stats().msaaSamples, quality.msaaSamples);
    EXPECT_TRUE(near(f.at(kWidth / 2, kHeight / 2), highCentre, 12))
        << describe(f.at(kWidth / 2, kHeight / 2)) << " against " << describe(highCentre);
    EXPECT_TRUE(near(f.at(2, kHeight - 3), toRgb(kClear), 1)) << describe(f.at(2, kHeight - 3));
    // The UI square keeps its sharp edge whatever the scene's scale.
    EXPECT_TRUE(near(f.at(4, 12), {0, 255, 0}, 1)) << describe(f.at(4, 12));
    EXPECT_TRUE(near(f.at(3, 12), toRgb(kClear), 1)) << describe(f.at(3, 12));
  }
  renderer().setQuality(QualityGovernor::kLevels[QualityGovernor::kHighest]);
}

}  // namespace
// A frame composed in the window is the picture of the readable frame, pixel for pixel,
// at every level: the scaled scene goes straight into the window and the UI over it.
TEST_F(RenderGl, AFrameComposedInTheWindowIsTheReadableFrame) {
  const Mesh box = meshes::box({2, 2, 2});
  addLitBoxUnderAQuad(box, {4, 4, 60, 30}, Color(0, 1, 0, 0.5f), 8.0f);

  const auto windowPixels = [] {
    std::vector<std::uint8_t> rgba(std::size_t(kWidth) * kHeight * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  };
  const auto rgbOf = [](std::vector<std::uint8_t> rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0;  // the window may keep none
    return rgba;
  };
  for (int level = QualityGovernor::kHighest; level <= QualityGovernor::kLowest; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const QualityLevel& quality = QualityGovernor::kLevels[level];
    renderer().setQuality(quality);
    renderer().setComposeInWindow(false);
    renderer().render(scene_, *camera_, ui_, kWidth, kHeight);
    const std::vector<std::uint8_t> copied = windowPixels();
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(renderer().readPixels(rgba, width, height).ok());

    renderer().setComposeInWindow(true);
    renderer().render(scene_, *camera_, ui_, kWidth, kHeight);
    EXPECT_TRUE(rgbOf(windowPixels()) == rgbOf(copied)) << "the window shows another picture";
    // Only a scaled scene is composed there; a readable frame stays readable otherwise.
    EXPECT_EQ(renderer().readPixels(rgba, width, height).ok(), quality.resolutionScale == 1.0f);
  }
  renderer().setComposeInWindow(false);
  renderer().setQuality(QualityGovernor::kLevels[QualityGovernor::kHighest]);
}

TEST_F(RenderGl, AFrameOfUiAloneIsTheClearColourUnderItsUiAtEveryLevel) {
  const Mesh box = meshes::box({2, 2, 2});
  GameObject& boxObject = addMesh("Box", &box, unlit(Color(0.9f, 0.1f, 0.1f)), {0, 0, 6});
  ui_.commands.push_back(UiDrawCommand{});
  ui_.commands.back().rect = {4, 4, 20, 20};
  ui_.commands.back().clip = {0, 0, float(kWidth), float(kHeight)};
  ui_.commands.back().color = Color(0, 1, 0);
  for (int level = QualityGovernor::kHighest; level <= QualityGovernor::kLowest; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    renderer().setQuality(QualityGovernor::kLevels[level]);
    boxObject.setActive(true);
    const Frame withBox = draw();
    ASSERT_TRUE(near(withBox.at(kWidth / 2, kHeight / 2), {230, 26, 26}, 2))
        << describe(withBox.at(kWidth / 2, kHeight / 2));
    // The scene then draws nothing: the box of the frame before is gone, every pixel but
    // the UI's is exactly the clear colour, and the UI is drawn over it.
    boxObject.setActive(false);
    const Frame empty = draw();
    ASSERT_EQ(empty.width, kWidth);
    int others = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool inUi = x >= 3 && x <= 24 && y >= 3 && y <= 24;
        if (!inUi && !near(empty.at(x, y), toRgb(kClear), 0)) ++others;
      }
    }
    EXPECT_EQ(others, 0);
    EXPECT_TRUE(near(empty.at(12, 12), {0, 255, 0}, 1)) << describe(empty.at(12, 12));
  }
  renderer().setQuality(QualityGovernor::kLevels[QualityGovernor::kHighest]);
}

}  // namespace engine::render_testing
