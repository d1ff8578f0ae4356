#pragma once
// The framebuffer the renderer draws a frame into: multisampled when the driver allows,
// resolved into a single-sampled copy that the UI is drawn over, screenshots read and the
// window shows (internal to the renderer). The 3D scene may be drawn at a fraction of the
// frame's size and scaled up into the frame, the UI staying sharp at the full size; where
// nothing reads the frame back, that scaled scene goes straight into the window instead.

#include "engine/render/gl_api.h"

#include <cstdint>
#include <vector>

#include "engine/render/status.h"

namespace engine::gl {

class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // Makes sure the target is width x height with the 3D scene drawn at scale times that
  // size (scale in 0.25 .. 1; re-making it only when something changed). Tries the
  // requested number of samples, then fewer, then none. composeInWindow: a scaled scene
  // is scaled into the window's own framebuffer and the UI drawn there, so that the frame
  // is never copied; such a frame cannot be read back.
  [[nodiscard]] Status ensure(int width, int height, int requestedSamples, float scale = 1.0f,
                              bool composeInWindow = false);
  // Binds the framebuffer the 3D pass draws into (multisampled when available).
  void bindForDrawing() const;
  // Resolves the samples (and scales the scene up) into the single-sampled frame.
  void resolve() const;
  // Binds the single-sampled copy (or the window), for drawing over the resolved frame.
  void bindResolvedForDrawing() const;
  // Copies the resolved frame to the window's framebuffer, at its bottom-left corner
  // (nothing to do when it was composed there).
  void present() const;
  // The resolved frame, RGBA8, bottom row first (OpenGL's order); not for a frame composed
  // in the window.
  void read(std::vector<std::uint8_t>& rgba) const;
  [[nodiscard]] bool composedInWindow() const { return composedInWindow_; }

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] int samples() const { return samples_; }
  // The size the 3D scene is drawn at.
  [[nodiscard]] int sceneWidth() const { return sceneWidth_; }
  [[nodiscard]] int sceneHeight() const { return sceneHeight_; }
  [[nodiscard]] bool valid() const { return valid_; }

 private:
  void destroy();
  [[nodiscard]] bool makeMultisampled(int samples);
  [[nodiscard]] bool scaled() const { return sceneFbo_ != 0; }

  int width_ = 0;
  int height_ = 0;
  int sceneWidth_ = 0;
  int sceneHeight_ = 0;
  int samples_ = 0;
  int requested_ = -1;
  float scale_ = 1.0f;
  bool composeAsked_ = false;
  bool composedInWindow_ = false;
  bool valid_ = false;
  GLuint msaaFbo_ = 0;
  GLuint msaaColor_ = 0;
  GLuint msaaDepth_ = 0;
  // Not made when the frame is composed in the window.
  GLuint resolveFbo_ = 0;
  GLuint resolveColor_ = 0;
  GLuint resolveDepth_ = 0;
  // Only when the scene is drawn smaller than the frame: its single-sampled copy.
  GLuint sceneFbo_ = 0;
  GLuint sceneColor_ = 0;
  GLuint sceneDepth_ = 0;
};

}  // namespace engine::gl
