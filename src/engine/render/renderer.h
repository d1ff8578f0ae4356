#pragma once
// Draws a frame: the scene through a camera, then the UI canvas's draw list over it.
// Frames are drawn into the renderer's own multisampled framebuffer, resolved, and copied
// to the window; the last frame stays readable (screenshots, tests) until the next one,
// unless the renderer was told to compose frames in the window (setComposeInWindow).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_settings.h"
#include "engine/render/status.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class Mesh;
class Texture;

struct RendererSettings {
  // Samples per pixel of the frame; when the driver cannot, fewer, down to none.
  int msaaSamples = 4;
  // Drawn with the cheaper per-pixel settings from the first frame (see setQuality).
  bool startCheap = false;
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  // Copy each frame to the window's framebuffer (off for pure offscreen use).
  bool presentToWindow = true;
  // Free the pixels of textures marked freeAfterUpload once they are on the GPU (the
  // game's own run does; tests that read content textures after drawing do not).
  bool freeUploadedPixels = false;
};

// What the last frame cost, for benchmarks and tests.
struct RenderStats {
  int opaqueDrawn = 0;
  int transparentDrawn = 0;
  int uiQuads = 0;
  int uiDraws = 0;
  int msaaSamples = 4;
  // The size the 3D scene was drawn at.
  int sceneWidth = 0;
  int sceneHeight = 0;
};

class Renderer;

struct [[nodiscard]] RendererCreation {
  std::unique_ptr<Renderer> renderer;  // null on failure
  std::string error;
};

// Needs the GL context of a Window current on the calling thread for its whole life:
// create it after the Window and destroy it before.
class Renderer {
 public:
  static RendererCreation create(const RendererSettings& settings = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // One frame of width x height pixels (normally the window's drawable size). The 3D pass
  // uses the aspect ratio of this size (not the camera's viewport, which only the
  // screen-point conversions read). Failures (a size the driver cannot allocate) are said
  // once on stderr and leave the previous frame in place.
  void render(const Scene& scene, const Camera& camera, const UiDrawList& ui, int width,
              int height);

  // The last frame as RGBA8, top row first. Fails when no frame has been drawn.
  [[nodiscard]] Status readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
  // Writes the last frame to a PNG file (opaque, top row first).
  [[nodiscard]] Status saveScreenshot(const std::string& path) const;

  // Width and height in pixels of text set in one line at pixelSize (or wrapped at
  // wrapWidth when it is positive), as the UI pass would lay it out. Zero when the font
  // cannot be read.
  [[nodiscard]] Vector2 measureText(std::string_view text, float pixelSize, bool bold,
                                    float wrapWidth = 0.0f);

  // How the next frames are drawn: samples (at most RendererSettings::msaaSamples), the
  // scale of the 3D scene and the shading path. The default is the full picture.
  void setQuality(const QualityLevel& quality);
  [[nodiscard]] const QualityLevel& quality() const;
  // Keeps what is slow to make and the same on every run (the glyph atlases of the UI
  // typeface) in files in directory, and takes it from there on later runs; an empty path
  // keeps nothing.
  void setCacheDirectory(const std::filesystem::path& directory);
  // How many glyph atlases were built from the font and how many read from the cache.
  [[nodiscard]] int glyphAtlasesBuilt() const;
  [[nodiscard]] int glyphAtlasesCached() const;

  // Changes RendererSettings::freeUploadedPixels for textures uploaded from now on.
  void setFreeUploadedPixels(bool free);
  // For a window whose frames nobody reads back: a scene drawn at a reduced scale is
  // scaled straight into the window and the UI drawn there, saving a copy of every frame
  // and a frame-sized buffer. readPixels then fails for such frames. Off by default.
  void setComposeInWindow(bool compose);
  // Whether the GL driver rasterises on the processor (llvmpipe, softpipe, SwiftShader).
  [[nodiscard]] bool softwareRasteriser() const;

  // Ambient and clear colours of the scene being drawn.
  [[nodiscard]] RenderSettings& settings() { return renderSettings_; }
  [[nodiscard]] const RenderSettings& settings() const { return renderSettings_; }
  [[nodiscard]] const RenderStats& stats() const { return stats_; }

  // Frees the GPU copy of a mesh or texture that is about to be destroyed. Meshes need
  // this only to save memory (their ids are never reused); a texture must be released
  // before another one may take its address.
  void releaseMesh(const Mesh& mesh);
  void releaseTexture(const Texture& texture);

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  RenderSettings renderSettings_;
  RenderStats stats_;
};

}  // namespace engine
