#pragma once
// Everything the scene points at without owning: meshes, textures and sprites. Items are
// kept in deques so their addresses stay valid as more are added; the library lives
// longer than the engine whose scene uses it. Textures added whole (and those painted
// aside) never change again, so the renderer frees their pixels once they are uploaded.

#include "engine/core/image.h"
#include "engine/core/std_compat.h"
#include "engine/render/mesh.h"

#include <deque>
#include <functional>
#include <future>
#include <utility>
#include <vector>

#include "engine/core/image.h"
#include "engine/render/mesh.h"

namespace content {

class Resources {
 public:
  const engine::Mesh& add(engine::Mesh mesh) { return meshes_.emplace_back(std::move(mesh)); }
  const engine::Texture& add(engine::Texture texture) {
    texture.freeAfterUpload = true;
    return textures_.emplace_back(std::move(texture));
  }
  // A texture whose pixels are painted later (the renderer uploads it again when they are).
  engine::Texture& addBlank() { return textures_.emplace_back(); }
  // A texture painted on a worker thread while the scene goes on being built (or, without
  // threads, when finishPainting() asks for it); it is ready once finishPainting() has
  // returned, which must happen before the first frame.
  const engine::Texture& paintAside(std::function<engine::Texture()> paint) {
    engine::Texture& texture = addBlank();
    painting_.push_back({&texture, std::async(engine::kAsideLaunch, std::move(paint))});
    return texture;
  }
  void finishPainting() {
    for (Painting& p : painting_) {
      *p.texture = p.result.get();
      p.texture->freeAfterUpload = true;
    }
    painting_.clear();
  }
  ~Resources() { finishPainting(); }
  const engine::Sprite& sprite(const engine::Texture& texture) {
    return sprites_.emplace_back(engine::Sprite{&texture});
  }

 private:
  std::deque<engine::Mesh> meshes_;
  std::deque<engine::Texture> textures_;
  std::deque<engine::Sprite> sprites_;
  struct Painting {
    engine::Texture* texture;
    std::future<engine::Texture> result;
  };
  std::vector<Painting> painting_;
};

}  // namespace content
