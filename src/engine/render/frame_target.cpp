#include "engine/render/frame_target.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::gl {

FrameTarget::~FrameTarget() { destroy(); }

void FrameTarget::destroy() {
  const GLuint fbos[] = {msaaFbo_, resolveFbo_, sceneFbo_};
  const GLuint rbos[] = {msaaColor_,    msaaDepth_,  resolveColor_,
                         resolveDepth_, sceneColor_, sceneDepth_};
  glDeleteFramebuffers(3, fbos);
  glDeleteRenderbuffers(6, rbos);
  msaaFbo_ = msaaColor_ = msaaDepth_ = resolveFbo_ = resolveColor_ = resolveDepth_ = 0;
  sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
  width_ = height_ = sceneWidth_ = sceneHeight_ = samples_ = 0;
  composedInWindow_ = false;
  valid_ = false;
}

namespace {

// Gives fbo a single-sampled renderbuffer of format as attachment; false when the
// framebuffer is then incomplete.
bool attachStorage(GLuint fbo, GLenum attachment, GLenum format, int width, int height,
                   GLuint& storage) {
  glGenRenderbuffers(1, &storage);
  glBindRenderbuffer(GL_RENDERBUFFER, storage);
  glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, storage);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// A single-sampled RGBA8 framebuffer, its colour alone; false when incomplete.
bool makeSingleSampled(int width, int height, GLuint& fbo, GLuint& color) {
  glGenFramebuffers(1, &fbo);
  return attachStorage(fbo, GL_COLOR_ATTACHMENT0, GL_RGBA8, width, height, color);
}

// Gives fbo a depth and stencil buffer of the size of its colour; false when incomplete.
bool attachDepth(int width, int height, GLuint fbo, GLuint& depth) {
  return attachStorage(fbo, GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, width, height,
                       depth);
}

}  // namespace

bool FrameTarget::makeMultisampled(int samples) {
  glGenFramebuffers(1, &msaaFbo_);
  glGenRenderbuffers(1, &msaaColor_);
  glGenRenderbuffers(1, &msaaDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, sceneWidth_, sceneHeight_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, sceneWidth_,
                                   sceneHeight_);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            msaaDepth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
                        glGetError() == GL_NO_ERROR;
  if (!complete) {
    glDeleteFramebuffers(1, &msaaFbo_);
    const GLuint rbos[] = {msaaColor_, msaaDepth_};
    glDeleteRenderbuffers(2, rbos);
    msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
  }
  return complete;
}

Status FrameTarget::ensure(int width, int height, int requestedSamples, float scale,
                           bool composeInWindow) {
  scale = std::clamp(scale, 0.25f, 1.0f);
  if (valid() && width == width_ && height == height_ && requestedSamples == requested_ &&
      scale == scale_ && composeInWindow == composeAsked_) {
    return Status::success();
  }
  // A size that cannot be made is refused before the old target goes, so the last frame
  // stays readable.
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  if (width < 1 || height < 1 || width > maxSize || height > maxSize) {
    return Status::failure("a frame of " + std::to_string(width) + "x" + std::to_string(height) +
                           " pixels cannot be drawn (limit " + std::to_string(maxSize) + ")");
  }
  destroy();
  // Errors left by earlier calls would be taken for a refusal of the multisampled buffers.
  while (glGetError() != GL_NO_ERROR) {
  }
  width_ = width;
  height_ = height;
  requested_ = requestedSamples;
  scale_ = scale;
  sceneWidth_ = std::max(1, int(std::lround(float(width) * scale)));
  sceneHeight_ = std::max(1, int(std::lround(float(height) * scale)));

  composeAsked_ = composeInWindow;
  if ((sceneWidth_ != width || sceneHeight_ != height) &&
      !makeSingleSampled(sceneWidth_, sceneHeight_, sceneFbo_, sceneColor_)) {
    // Drawn at the full size after all.
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteRenderbuffers(1, &sceneColor_);
    sceneFbo_ = sceneColor_ = 0;
    sceneWidth_ = width;
    sceneHeight_ = height;
  }
  // A scene drawn smaller is scaled up straight into the window, where the UI is drawn over
  // it: a frame-sized buffer (3.7 MB at 1280x720) and a copy of every frame fewer.
  composedInWindow_ = composeInWindow && scaled();
  if (!composedInWindow_ && !makeSingleSampled(width, height, resolveFbo_, resolveColor_)) {
    destroy();
    return Status::failure("the driver refused an RGBA8 framebuffer");
  }

  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  for (int s = std::min(requestedSamples, int(maxSamples)); s > 1; s /= 2) {
    if (makeMultisampled(s)) {
      samples_ = s;
      break;
    }
  }
  // Only the buffer the scene is drawn into needs depth: the copies it is resolved and
  // scaled into take colour alone (the UI tests no depth), which saves a full-size depth
  // buffer, 3.7 MB at 1280x720, whenever the scene is multisampled or scaled.
  if (samples_ == 0) {
    const bool made = scaled() ? attachDepth(sceneWidth_, sceneHeight_, sceneFbo_, sceneDepth_)
                               : attachDepth(width, height, resolveFbo_, resolveDepth_);
    if (!made) {
      destroy();
      return Status::failure("the driver refused a depth buffer for the frame");
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  valid_ = true;
  return Status::success();
}

void FrameTarget::bindForDrawing() const {
  GLuint fbo = scaled() ? sceneFbo_ : resolveFbo_;
  if (msaaFbo_ != 0) fbo = msaaFbo_;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, sceneWidth_, sceneHeight_);
}

void FrameTarget::resolve() const {
  const GLuint sceneCopy = scaled() ? sceneFbo_ : resolveFbo_;
  if (msaaFbo_ != 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneCopy);
    glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, sceneWidth_, sceneHeight_,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  if (scaled()) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, composedInWindow_ ? 0 : resolveFbo_);
    glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
  }
}

void FrameTarget::bindResolvedForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, composedInWindow_ ? 0 : resolveFbo_);
  glViewport(0, 0, width_, height_);
}

void FrameTarget::present() const {
  if (composedInWindow_) return;  // already there
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::read(std::vector<std::uint8_t>& rgba) const {
  rgba.resize(std::size_t(width_) * std::size_t(height_) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

}  // namespace engine::gl
