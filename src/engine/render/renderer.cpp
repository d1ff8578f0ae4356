/*
 * Runs a frame through its stages: size the target, clear it, draw the scene, resolve, draw the
 * UI, present. The scene and UI passes share one texture cache, and the quality level chosen
 * between frames is read at the start of each one. hasFrame records whether there is a picture to
 * read back, which readPixels() checks and saveScreenshot() relies on. Text measuring uses the
 * same font library as the UI pass, so both work from the same glyph atlases.
 */
#include "engine/render/renderer.h"

#include <SDL.h>
#include "engine/render/gl_api.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/render/font_library.h"
#include "engine/render/frame_target.h"
#include "engine/render/gpu_cache.h"
#include "engine/render/png_file.h"
#include "engine/render/scene_pass.h"
#include "engine/render/ui_pass.h"

namespace engine {

struct Renderer::Impl {
  explicit Impl(const RendererSettings& s)
      : settings(s), fonts(FontFiles{s.fontPath, s.boldFontPath}) {
    quality.msaaSamples = s.msaaSamples;
    // Replaces the whole level, including the sample count set just above, so a cheap start draws
    // without multisampling, at half scale and with cheap shading.
    if (s.startCheap) quality = QualityGovernor::kLevels[QualityGovernor::kLowest];
    textures.setFreeUploadedPixels(s.freeUploadedPixels);
  }

  RendererSettings settings;
  QualityLevel quality;
  gl::MeshCache meshes;
  gl::TextureCache textures;
  gl::FrameTarget target;
  gl::ScenePass scenePass;
  gl::UiPass uiPass;
  FontLibrary fonts;
  TextLayout measureLayout;
  bool hasFrame = false;
  bool saidFrameFailure = false;
  bool composeInWindow = false;
};

RendererCreation Renderer::create(const RendererSettings& settings) {
  if (SDL_GL_GetCurrentContext() == nullptr) {
    return {nullptr, "no OpenGL context is current (create the Window first)"};
  }
  // Desktop OpenGL must be at least 3.3, and OpenGL ES at least 3.0.
  if (gl::contextVersion() < (gl::isDesktopContext() ? 33 : 30)) {
    return {nullptr,
            "the OpenGL context is too old (version " + std::to_string(gl::contextVersion()) + ")"};
  }
  auto impl = std::make_unique<Impl>(settings);
  // Only the variant for the starting quality is built here. An early return destroys impl while
  // the context is still current, so programs already made are deleted properly.
  if (Status s = impl->scenePass.init(impl->quality.cheapShading); !s)
    return {nullptr, s.message()};
  if (Status s = impl->uiPass.init(); !s) return {nullptr, s.message()};
  return {std::unique_ptr<Renderer>(new Renderer(std::move(impl))), {}};
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

void Renderer::render(const Scene& scene, const Camera& camera, const UiDrawList& ui, int width,
                      int height) {
  Impl& r = *impl_;
  // The settings cap the level: with msaaSamples 2 in the settings, a level asking for 4 gets 2.
  const int samples = std::min(r.quality.msaaSamples, r.settings.msaaSamples);
  if (Status s = r.target.ensure(width, height, samples, r.quality.resolutionScale,
                                 r.composeInWindow && r.settings.presentToWindow);
      !s) {
    if (!r.saidFrameFailure) std::fprintf(stderr, "renderer: %s\n", s.message().c_str());
    r.saidFrameFailure = true;
    // A failed resize may still leave the earlier frame usable. Only when the target itself is no
    // longer valid is hasFrame dropped, so that readPixels() reports a failure instead of reading
    // from it.
    if (!r.target.valid()) r.hasFrame = false;
    return;
  }
  r.target.bindForDrawing();
  // glClear obeys the scissor test and the write masks, so state left by earlier drawing could
  // keep part of the old frame.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  const Color& clear = renderSettings_.clearColor;
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  gl::ScenePassStats sceneStats;
  // The aspect ratio comes from the full frame size, so a reduced scene resolution doesn't stretch
  // the picture.
  r.scenePass.draw(scene, camera, float(width) / float(height), renderSettings_,
                   r.quality.cheapShading, r.meshes, r.textures, sceneStats);
  // The UI antialiases its own edges; drawn over the resolved frame it costs a quarter of
  // the fill and its clip rectangles are exact.
  if (sceneStats.opaqueDrawn + sceneStats.transparentDrawn > 0) {
    r.target.resolve();
    r.target.bindResolvedForDrawing();
  } else {
    // Nothing but the clear colour (a screen of UI alone, like the splash): clearing the
    // resolved frame gives the same picture as resolving and scaling a cleared one,
    // without the copies (and, on a software rasteriser, without compiling them).
    r.target.bindResolvedForDrawing();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  gl::UiPassStats uiStats;
  r.uiPass.draw(ui, width, height, r.textures, r.fonts, uiStats);

  if (r.settings.presentToWindow) r.target.present();
  // Leaves the window's default framebuffer bound, so GL calls made after this frame don't land in
  // the renderer's own target.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  r.hasFrame = true;
  // Samples and scene size come from the target rather than from the requested quality. A frame
  // that failed returned earlier, so the stats still describe the last one drawn.
  stats_ = {sceneStats.opaqueDrawn, sceneStats.transparentDrawn, uiStats.quads,
            uiStats.draws,          r.target.samples(),          r.target.sceneWidth(),
            r.target.sceneHeight()};
}

void Renderer::setCacheDirectory(const std::filesystem::path& directory) {
  impl_->fonts.setCache(DiskCache(directory));
}
int Renderer::glyphAtlasesBuilt() const { return impl_->fonts.atlasesBuilt(); }
int Renderer::glyphAtlasesCached() const { return impl_->fonts.atlasesCached(); }

void Renderer::setFreeUploadedPixels(bool free) { impl_->textures.setFreeUploadedPixels(free); }
void Renderer::setComposeInWindow(bool compose) { impl_->composeInWindow = compose; }

// Takes effect at the next render(). If that needs a shading variant not built yet, the build
// happens inside that frame.
void Renderer::setQuality(const QualityLevel& quality) { impl_->quality = quality; }
const QualityLevel& Renderer::quality() const { return impl_->quality; }

bool Renderer::softwareRasteriser() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString returns null on an error, such as no current context; that counts as not software.
  return name != nullptr && isSoftwareRasteriser(name);
}

Status Renderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
  const Impl& r = *impl_;
  if (!r.hasFrame) return Status::failure("no frame has been drawn yet");
  if (r.target.composedInWindow()) {
    return Status::failure("the last frame was drawn straight into the window");
  }
  width = r.target.width();
  height = r.target.height();
  r.target.read(rgba);
  // OpenGL reads bottom row first; pictures and the UI count rows from the top.
  const std::size_t stride = std::size_t(width) * 4;
  std::vector<std::uint8_t> row(stride);
  // Swaps rows from the two ends towards the middle. With height 3, rows 0 and 2 change places and
  // row 1 stays put, so an odd height needs no special case.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = rgba.data() + std::size_t(y) * stride;
    std::uint8_t* b = rgba.data() + std::size_t(height - 1 - y) * stride;
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
  return Status::success();
}

Status Renderer::saveScreenshot(const std::string& path) const {
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;
  if (Status s = readPixels(rgba, width, height); !s) return s;
  // The picture shows what the window shows: a translucent clear colour is not a hole.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return writePng(path, width, height, rgba);
}

Vector2 Renderer::measureText(std::string_view text, float pixelSize, bool bold, float wrapWidth) {
  // The atlas lookup receives scale by reference, and the layout gets it through box.scale;
  // without that the size would ignore the scale that goes with the atlas.
  float scale = 1.0f;
  const GlyphAtlas* atlas = impl_->fonts.atlas(pixelSize, bold, scale);
  if (atlas == nullptr) return Vector2(0.0f);
  const TextRun run{text, Color::white()};
  TextBox box;
  box.rect.width = wrapWidth > 0.0f ? wrapWidth : 0.0f;
  box.scale = scale;
  // A zero or negative wrapWidth means one unwrapped line, with the box width left at 0.
  box.wrap = wrapWidth > 0.0f;
  impl_->measureLayout.layout(*atlas, std::span<const TextRun>(&run, 1), box);
  return impl_->measureLayout.size();
}

void Renderer::releaseMesh(const Mesh& mesh) { impl_->meshes.release(mesh); }
void Renderer::releaseTexture(const Texture& texture) { impl_->textures.release(texture); }

}  // namespace engine
