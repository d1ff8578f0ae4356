#pragma once
// Triangle meshes on the CPU and the procedural shapes the game is built from.
//
// Winding: for every triangle (a, b, c) the cross product (b - a) x (c - a) points along
// the outward normal. In the left-handed world that is clockwise as seen from outside;
// the renderer culls accordingly. Texture coordinates follow the image convention of
// core/image.h: v = 0 is the top row of a texture.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Mesh {
 public:
  Mesh();
  // A copy is a different mesh: it gets its own identity and its own GPU buffers.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);
  Mesh(Mesh&& other) noexcept;
  Mesh& operator=(Mesh&& other) noexcept;
  ~Mesh() = default;

  // One entry per vertex in each array; colors may be empty (every vertex white).
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
  // Three per triangle, each < positions.size().
  std::vector<std::uint32_t> indices;

  // Call after changing the arrays of a mesh the renderer has already drawn, so that it
  // uploads them again on the next frame.
  void markChanged() { ++version_; }
  [[nodiscard]] std::uint32_t version() const { return version_; }
  // Unique among every Mesh the process ever made; never reused, so a cache keyed by it
  // cannot mistake a new mesh for a dead one at the same address.
  [[nodiscard]] std::uint64_t id() const { return id_; }

  // Array sizes agree, the index count is a multiple of three and every index is in range.
  [[nodiscard]] bool isValid() const;
  [[nodiscard]] std::size_t vertexCount() const { return positions.size(); }
  [[nodiscard]] std::size_t triangleCount() const { return indices.size() / 3; }

  // Bakes a transform into the vertices (normals by its inverse transpose) and keeps the
  // winding outward even when the transform mirrors.
  void transform(const Matrix4& m);
  // Appends other's vertices and triangles.
  void append(const Mesh& other);
  // Every vertex gets this colour (fills colors).
  void setColor(const Color& c);

 private:
  std::uint64_t id_;
  std::uint32_t version_ = 1;
};

// How the rim of a cylinder is finished. A small bevel catches the light on coin edges.
struct CylinderOptions {
  bool capped = true;
  // Size of the 45-degree chamfer on both rims; 0 for a sharp edge. Clamped so it never
  // exceeds half the height or the radius.
  float bevel = 0.0f;
};

namespace meshes {

// Axis along y, centred on the origin (y from -height/2 to height/2). Caps are mapped
// like disc(); the side wraps u once around, v from top (0) to bottom (1).
[[nodiscard]] Mesh cylinder(float radius, float height, int segments,
                            const CylinderOptions& options = {});
// Axis along y from the bottom radius at y = -height/2 to the top radius at +height/2;
// the cue stick is one of these laid along its aim.
[[nodiscard]] Mesh taperedCylinder(float bottomRadius, float topRadius, float height, int segments,
                                   bool capped = true);
// Centred on the origin; each face maps the whole texture.
[[nodiscard]] Mesh box(const Vector3& size);
// A flat disc in the x-z plane facing +y. uv = (0.5 + x / 2r, 0.5 - z / 2r): seen from
// above by a viewer looking along +z, the top of the texture is at the far side.
[[nodiscard]] Mesh disc(float radius, int segments);
// A flat ring (annulus) in the x-z plane facing +y, mapped like disc() over outerRadius.
[[nodiscard]] Mesh ring(float innerRadius, float outerRadius, int segments);
// A rectangle in the x-y plane facing -z (towards a viewer looking along +z), centred on
// the origin; u runs along +x, v from top (+y) to bottom.
[[nodiscard]] Mesh quad(float width, float height);
// A rectangle in the x-z plane facing +y, centred on the origin, mapped like disc().
[[nodiscard]] Mesh plane(float width, float depth);
// A UV sphere centred on the origin with rings of latitude and segments of longitude.
[[nodiscard]] Mesh sphere(float radius, int segments, int rings);

}  // namespace meshes

}  // namespace engine
