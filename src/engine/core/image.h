#pragma once
// Pixels made by the game's own code (sprites, board textures). The renderer uploads a
// texture the first time it is drawn and again whenever its version changes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Texture {
 public:
  Texture() = default;
  Texture(int width, int height)
      : width_(width), height_(height), rgba_(std::size_t(width) * height * 4) {}

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  // Row-major RGBA8, top row first.
  [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return rgba_; }
  [[nodiscard]] std::vector<std::uint8_t>& mutablePixels() {
    ++version_;
    return rgba_;
  }
  void setPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::uint8_t* p = &rgba_[(std::size_t(y) * width_ + x) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
    ++version_;
  }
  [[nodiscard]] std::uint32_t version() const { return version_; }
  // Repeat (tiling) or clamp at the edges when sampled.
  bool repeat = false;
  // For pixels that never change once made: a renderer asked to (RendererSettings::
  // freeUploadedPixels) frees the CPU copy as soon as the texture is on the GPU. From then on
  // pixels() is empty (width and height stay), so the texture can be drawn by that renderer only
  // and no longer read or edited.
  bool freeAfterUpload = false;
  // Frees the CPU copy (the renderer calls this after uploading a freeAfterUpload texture).
  void releasePixels() const { std::vector<std::uint8_t>().swap(rgba_); }

 private:
  int width_ = 0;
  int height_ = 0;
  // Mutable only so that the renderer, which sees textures as const, may free the copy.
  mutable std::vector<std::uint8_t> rgba_;
  std::uint32_t version_ = 1;
};

// A UI image source: a texture and, optionally, the part of it to show (in pixels).
struct Sprite {
  const Texture* texture = nullptr;
  int x = 0;
  int y = 0;
  int width = 0;  // 0: the whole texture
  int height = 0;
};

}  // namespace engine
