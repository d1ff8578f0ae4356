#pragma once
// The framebuffer the renderer draws a frame into: multisampled when the driver allows,
// resolved into a single-sampled copy that the UI is drawn over, screenshots read and the
// window shows (internal to the renderer).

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

  // Makes sure the target is width x height (re-making it only when the size changes).
  // Tries the requested number of samples, then fewer, then none.
  [[nodiscard]] Status ensure(int width, int height, int requestedSamples);
  // Binds the framebuffer the 3D pass draws into (multisampled when available).
  void bindForDrawing() const;
  // Resolves the samples into the single-sampled copy.
  void resolve() const;
  // Binds the single-sampled copy, for drawing over the resolved frame.
  void bindResolvedForDrawing() const;
  // Copies the resolved frame to the window's framebuffer, at its bottom-left corner.
  void present() const;
  // The resolved frame, RGBA8, bottom row first (OpenGL's order).
  void read(std::vector<std::uint8_t>& rgba) const;

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] int samples() const { return samples_; }
  [[nodiscard]] bool valid() const { return resolveFbo_ != 0; }

 private:
  void destroy();
  [[nodiscard]] bool makeMultisampled(int samples);

  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
  int requested_ = -1;
  GLuint msaaFbo_ = 0;
  GLuint msaaColor_ = 0;
  GLuint msaaDepth_ = 0;
  GLuint resolveFbo_ = 0;
  GLuint resolveColor_ = 0;
  GLuint resolveDepth_ = 0;
};

}  // namespace engine::gl
