#pragma once
// Small helpers for the meshes the scene builds by hand: vertices with their normal and
// texture coordinates, and faces wound outward whatever order their corners come in.

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace content::meshing {

struct Vertex {
  engine::Vector3 position{0.0f};
  engine::Vector3 normal{0.0f, 1.0f, 0.0f};
  engine::Vector2 uv{0.0f};
};

// Appends the vertex and returns its index.
std::uint32_t addVertex(engine::Mesh& mesh, const Vertex& v);
// A triangle of three existing vertices, wound so that its face points along outward.
void addTriangle(engine::Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                 const engine::Vector3& outward);
// A quad a-b-c-d (corners in order around it, either way), as two triangles facing outward.
void addQuad(engine::Mesh& mesh, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d,
             const engine::Vector3& outward);

}  // namespace content::meshing
