#pragma once
// The 3D pass: every visible MeshRenderer lit by ambient plus one directional light,
// opaque surfaces first (nearest first), then transparent ones farthest first (internal
// to the renderer).

#include <vector>

#include "engine/render/camera.h"
#include "engine/render/gpu_cache.h"
#include "engine/render/render_settings.h"
#include "engine/render/status.h"
#include "engine/scene/scene.h"

namespace engine {
class MeshRenderer;
}

namespace engine::gl {

struct ScenePassStats {
  int opaqueDrawn = 0;
  int transparentDrawn = 0;
};

class ScenePass {
 public:
  ScenePass() = default;
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  [[nodiscard]] Status init();
  // Draws into the bound framebuffer, whose colour and depth were just cleared.
  void draw(const Scene& scene, const Camera& camera, float aspect, const RenderSettings& settings,
            MeshCache& meshes, TextureCache& textures, ScenePassStats& stats);

 private:
  struct Item {
    const MeshRenderer* renderer;
    const GpuMesh* mesh;
    Matrix4 model;
    float depth;
    bool mirrored;
  };
  void drawItem(const Item& item, TextureCache& textures);

  GLuint program_ = 0;
  GLint uViewProjection_ = -1;
  GLint uModel_ = -1;
  GLint uNormalMatrix_ = -1;
  GLint uCameraPosition_ = -1;
  GLint uAmbient_ = -1;
  GLint uLightDirection_ = -1;
  GLint uLightColor_ = -1;
  GLint uBaseColor_ = -1;
  GLint uUvTransform_ = -1;
  GLint uSpecular_ = -1;
  GLint uTextured_ = -1;
  GLint uUnlit_ = -1;
  GLint uTexture_ = -1;
  std::vector<Item> opaque_;
  std::vector<Item> transparent_;
};

}  // namespace engine::gl
