#pragma once
// GPU copies of meshes and textures, made on first use and kept until the renderer goes
// (internal to the renderer; needs the GL context current).

#include "engine/render/gl_api.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/image.h"
#include "engine/render/mesh.h"

namespace engine::gl {

struct GpuMesh {
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
  std::uint64_t meshId = 0;
  std::uint32_t version = 0;
};

// Vertex attribute locations shared with the scene shader.
inline constexpr GLuint kAttribPosition = 0;
inline constexpr GLuint kAttribNormal = 1;
inline constexpr GLuint kAttribUv = 2;
inline constexpr GLuint kAttribColor = 3;

class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // The buffers of mesh, uploaded now if they are missing or stale; nullptr when the mesh
  // is invalid or empty (said once per mesh on stderr).
  [[nodiscard]] const GpuMesh* get(const Mesh& mesh);
  void release(const Mesh& mesh);
  [[nodiscard]] std::size_t size() const { return meshes_.size(); }

 private:
  void upload(const Mesh& mesh, GpuMesh& gpu);
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::vector<std::uint8_t> scratch_;
};

struct GpuTexture {
  GLuint name = 0;
  std::uint32_t version = 0;
  int width = 0;
  int height = 0;
  bool repeat = false;
  bool usable = false;
};

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The GL texture holding the current pixels of texture, uploaded now when missing or
  // when its version changed; 0 when the texture's pixels do not match its size.
  [[nodiscard]] GLuint get(const Texture& texture);
  void release(const Texture& texture);
  [[nodiscard]] std::size_t size() const { return textures_.size(); }
  // Whether textures marked freeAfterUpload give up their pixels once uploaded.
  void setFreeUploadedPixels(bool free) { freeUploadedPixels_ = free; }

 private:
  bool freeUploadedPixels_ = false;
  std::unordered_map<const Texture*, GpuTexture> textures_;
};

}  // namespace engine::gl
