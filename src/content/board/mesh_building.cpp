/*
 * Grows a mesh purely by appending: a quad stores four fresh vertices, then two triangles whose
 * index order is settled against the outward direction the caller passes.
 */
#include "content/board/mesh_building.h"

namespace content::meshing {

using engine::Vector3;

std::uint32_t addVertex(engine::Mesh& mesh, const Vertex& v) {
  mesh.positions.push_back(v.position);
  mesh.normals.push_back(v.normal);
  mesh.uvs.push_back(v.uv);
  return std::uint32_t(mesh.positions.size() - 1);
}

void addTriangle(engine::Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                 const Vector3& outward) {
  const Vector3& pa = mesh.positions[a];
  const Vector3 n = engine::cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
  // Only the sign matters, so outward need not be unit length. With corners (0,0,0), (1,0,0),
  // (0,0,1) the cross product is (0,-1,0); for outward +y, b and c swap.
  if (engine::dot(n, outward) < 0.0f) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

void addQuad(engine::Mesh& mesh, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d,
             const Vector3& outward) {
  const std::uint32_t ia = addVertex(mesh, a);
  const std::uint32_t ib = addVertex(mesh, b);
  const std::uint32_t ic = addVertex(mesh, c);
  const std::uint32_t id = addVertex(mesh, d);
  addTriangle(mesh, ia, ib, ic, outward);
  addTriangle(mesh, ia, ic, id, outward);
}

}  // namespace content::meshing
