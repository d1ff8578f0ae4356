/*
 * Keeps OpenGL copies of meshes and textures, made the first time one is asked for and refreshed
 * when its version changes. Both caches find an entry by the address of the source object, then
 * compare what was recorded at the last upload with the object's present state. Data that fails
 * its checks yields nullptr or 0 instead of a GPU object. The destructors and release() delete GL
 * names, so the context must still be current when they run.
 */
#include "engine/render/gpu_cache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine::gl {

namespace {

// One interleaved vertex: position at byte 0, normal at 12, uv at 24 and colour at 32, 36 bytes in
// all. upload() describes the same layout to GL.
struct PackedVertex {
  float position[3];
  float normal[3];
  float uv[2];
  std::uint8_t color[4];
};
static_assert(sizeof(PackedVertex) == 36, "vertex layout must match the attribute pointers");

// Adding 0.5 before the cut to an integer rounds to nearest: 0.5 gives 128, and 1.0 gives 255.5,
// stored as 255.
std::uint8_t toByte(float v) { return std::uint8_t(clamp01(v) * 255.0f + 0.5f); }

}  // namespace

MeshCache::~MeshCache() {
  for (auto& [mesh, gpu] : meshes_) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
  }
}

// The result points into meshes_, so it must not be used after release() of that mesh. A mesh with
// no indices gives nullptr.
const GpuMesh* MeshCache::get(const Mesh& mesh) {
  auto [it, inserted] = meshes_.try_emplace(&mesh);
  GpuMesh& gpu = it->second;
  // The id is compared as well because a new mesh can land at the address of a destroyed one with
  // the same version.
  if (inserted || gpu.meshId != mesh.id() || gpu.version != mesh.version()) {
    gpu.meshId = mesh.id();
    gpu.version = mesh.version();
    if (mesh.isValid()) {
      upload(mesh, gpu);
    } else {
      // The new version is already recorded, so the message appears once per version rather than
      // at each call. A zero count keeps buffers from an earlier upload from being drawn.
      gpu.indexCount = 0;
      std::fprintf(stderr, "renderer: mesh %llu has mismatched arrays or indices; not drawn\n",
                   static_cast<unsigned long long>(mesh.id()));
    }
  }
  return gpu.indexCount > 0 ? &gpu : nullptr;
}

void MeshCache::upload(const Mesh& mesh, GpuMesh& gpu) {
  // Attribute pointers remember the buffer's name, not its storage, so they are set once and stay
  // right when later uploads replace the contents.
  if (gpu.vao == 0) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    const auto stride = GLsizei(sizeof(PackedVertex));
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(kAttribNormal);
    glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(kAttribUv);
    glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(PackedVertex, uv)));
    glEnableVertexAttribArray(kAttribColor);
    // GL_TRUE maps the bytes 0 to 255 onto 0.0 to 1.0 in the shader.
    glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(PackedVertex, color)));
  }
  glBindVertexArray(gpu.vao);
  const std::size_t n = mesh.positions.size();
  scratch_.resize(n * sizeof(PackedVertex));
  for (std::size_t i = 0; i < n; ++i) {
    PackedVertex v;
    std::memcpy(v.position, &mesh.positions[i], sizeof v.position);
    std::memcpy(v.normal, &mesh.normals[i], sizeof v.normal);
    std::memcpy(v.uv, &mesh.uvs[i], sizeof v.uv);
    const Color c = mesh.colors.empty() ? Color::white() : mesh.colors[i];
    v.color[0] = toByte(c.r);
    v.color[1] = toByte(c.g);
    v.color[2] = toByte(c.b);
    v.color[3] = toByte(c.a);
    std::memcpy(scratch_.data() + i * sizeof(PackedVertex), &v, sizeof v);
  }
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size()), scratch_.data(), GL_STATIC_DRAW);
  // No bind is needed for the indices: the vertex array bound above carries its element buffer.
  // The GL_ARRAY_BUFFER binding is not part of it, hence the explicit bind for the vertices.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  gpu.indexCount = GLsizei(mesh.indices.size());
}

void MeshCache::release(const Mesh& mesh) {
  auto it = meshes_.find(&mesh);
  if (it == meshes_.end()) return;
  glDeleteVertexArrays(1, &it->second.vao);
  glDeleteBuffers(1, &it->second.vertexBuffer);
  glDeleteBuffers(1, &it->second.indexBuffer);
  meshes_.erase(it);
}

TextureCache::~TextureCache() {
  for (auto& [texture, gpu] : textures_) glDeleteTextures(1, &gpu.name);
}

GLuint TextureCache::get(const Texture& texture) {
  auto [it, inserted] = textures_.try_emplace(&texture);
  GpuTexture& gpu = it->second;
  // Width and height are those of the last successful upload, so a refused texture of another size
  // is checked again at each call.
  const bool stale = inserted || gpu.version != texture.version() || gpu.width != texture.width() ||
                     gpu.height != texture.height();
  if (stale) {
    gpu.version = texture.version();
    const int w = texture.width();
    const int h = texture.height();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Four bytes per pixel are expected: 256x128 needs exactly 131072.
    gpu.usable = w > 0 && h > 0 && w <= maxSize && h <= maxSize &&
                 texture.pixels().size() == std::size_t(w) * std::size_t(h) * 4;
    if (!gpu.usable) {
      if (inserted) {
        std::fprintf(stderr, "renderer: a %dx%d texture holds %zu bytes; drawn untextured\n", w, h,
                     texture.pixels().size());
      }
      return 0;
    }
    if (gpu.name == 0) glGenTextures(1, &gpu.name);
    glBindTexture(GL_TEXTURE_2D, gpu.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // At an unchanged size the existing storage is overwritten instead of being allocated anew.
    if (gpu.width == w && gpu.height == h) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                      texture.pixels().data());
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   texture.pixels().data());
    }
    gpu.width = w;
    gpu.height = h;
    // Mipmaps keep a grained board surface calm at grazing angles.
    glGenerateMipmap(GL_TEXTURE_2D);
    // GL has taken its own copy by now, so the pixels in main memory can go; any earlier and the
    // upload would have nothing to read.
    if (freeUploadedPixels_ && texture.freeAfterUpload) texture.releasePixels();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gpu.repeat = !texture.repeat;  // forces the wrap mode to be set below
  }
  if (!gpu.usable) return 0;
  // The wrap mode is compared apart from the version, so switching repeat costs two parameter
  // calls and no upload.
  if (gpu.repeat != texture.repeat) {
    gpu.repeat = texture.repeat;
    const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glBindTexture(GL_TEXTURE_2D, gpu.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  }
  return gpu.name;
}

void TextureCache::release(const Texture& texture) {
  auto it = textures_.find(&texture);
  if (it == textures_.end()) return;
  glDeleteTextures(1, &it->second.name);
  textures_.erase(it);
}

}  // namespace engine::gl
