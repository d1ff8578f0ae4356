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

  // Compiles the shading variant the first frames will use; the other one is compiled
  // the first time it is asked for.
  [[nodiscard]] Status init(bool cheapShading);
  // Draws into the bound framebuffer, whose colour and depth were just cleared. Cheap
  // shading lights vertices instead of pixels.
  void draw(const Scene& scene, const Camera& camera, float aspect, const RenderSettings& settings,
            bool cheapShading, MeshCache& meshes, TextureCache& textures, ScenePassStats& stats);

 private:
  struct Item {
    const MeshRenderer* renderer;
    const GpuMesh* mesh;
    Matrix4 model;
    float depth;
    bool mirrored;
  };
  struct Program {
    GLuint id = 0;
    GLint uViewProjection = -1;
    GLint uModel = -1;
    GLint uNormalMatrix = -1;
    GLint uCameraPosition = -1;
    GLint uAmbient = -1;
    GLint uLightDirection = -1;
    GLint uLightColor = -1;
    GLint uBaseColor = -1;
    GLint uUvTransform = -1;
    GLint uSpecular = -1;
    GLint uTextured = -1;
    GLint uUnlit = -1;
    GLint uTexture = -1;
  };
  [[nodiscard]] Status ensureProgram(bool cheapShading);
  void drawItem(const Program& p, const Item& item, TextureCache& textures);

  Program programs_[2];  // full shading, cheap shading
  std::vector<Item> opaque_;
  std::vector<Item> transparent_;
};

}  // namespace engine::gl
