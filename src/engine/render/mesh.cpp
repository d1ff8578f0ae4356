#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>

namespace engine {

namespace {

std::uint64_t nextMeshId() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

constexpr float kTwoPi = 6.28318530717958647692f;

// Bad arguments give a small valid shape rather than a crash or a huge allocation.
int clampSegments(int segments, int minimum) { return clamp(segments, minimum, 1024); }
float nonNegative(float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; }

std::uint32_t addVertex(Mesh& mesh, const Vector3& p, const Vector3& n, const Vector2& uv) {
  mesh.positions.push_back(p);
  mesh.normals.push_back(n);
  mesh.uvs.push_back(uv);
  return std::uint32_t(mesh.positions.size() - 1);
}

void addTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  mesh.indices.push_back(a);
  mesh.indices.push_back(b);
  mesh.indices.push_back(c);
}

// The direction from the y axis at angle theta; theta = 0 is +z and a quarter turn is +x,
// so increasing theta runs clockwise seen from above.
Vector3 radial(float theta) { return {std::sin(theta), 0.0f, std::cos(theta)}; }

// A rectangle facing along normal, with the texture's top towards up. Seen from outside,
// right = up x (-normal) is the viewer's right in the left-handed world.
void addFace(Mesh& mesh, const Vector3& centre, const Vector3& normal, const Vector3& up,
             float halfWidth, float halfHeight) {
  const Vector3 right = cross(up, -normal);
  const Vector3 r = right * halfWidth;
  const Vector3 u = up * halfHeight;
  const std::uint32_t tl = addVertex(mesh, centre - r + u, normal, {0, 0});
  const std::uint32_t tr = addVertex(mesh, centre + r + u, normal, {1, 0});
  const std::uint32_t bl = addVertex(mesh, centre - r - u, normal, {0, 1});
  const std::uint32_t br = addVertex(mesh, centre + r - u, normal, {1, 1});
  addTriangle(mesh, tl, tr, bl);
  addTriangle(mesh, tr, br, bl);
}

// A flat disc (or ring when innerRadius > 0) at height y facing +y or -y, mapped over
// mapRadius as disc() describes.
void addFlatAnnulus(Mesh& mesh, float innerRadius, float outerRadius, float y, bool facingUp,
                    int segments, float mapRadius) {
  const Vector3 normal = facingUp ? axis::up : -axis::up;
  const float inv = mapRadius > 0.0f ? 0.5f / mapRadius : 0.0f;
  // From below the far side is the bottom of the texture, so the map is mirrored in z.
  const float vSign = facingUp ? -1.0f : 1.0f;
  auto uvAt = [&](const Vector3& p) { return Vector2(0.5f + p.x * inv, 0.5f + vSign * p.z * inv); };
  const std::uint32_t first = std::uint32_t(mesh.positions.size());
  if (innerRadius <= 0.0f) {
    const Vector3 c(0.0f, y, 0.0f);
    addVertex(mesh, c, normal, uvAt(c));
  }
  for (int i = 0; i <= segments; ++i) {
    const Vector3 dir = radial(kTwoPi * float(i) / float(segments));
    const Vector3 outer = dir * outerRadius + Vector3(0.0f, y, 0.0f);
    addVertex(mesh, outer, normal, uvAt(outer));
    if (innerRadius > 0.0f) {
      const Vector3 inner = dir * innerRadius + Vector3(0.0f, y, 0.0f);
      addVertex(mesh, inner, normal, uvAt(inner));
    }
  }
  for (int i = 0; i < segments; ++i) {
    const auto k = std::uint32_t(i);
    if (innerRadius <= 0.0f) {
      const std::uint32_t c = first;
      const std::uint32_t p0 = first + 1 + k;
      const std::uint32_t p1 = p0 + 1;
      if (facingUp)
        addTriangle(mesh, c, p0, p1);
      else
        addTriangle(mesh, c, p1, p0);
    } else {
      const std::uint32_t o0 = first + 2 * k;
      const std::uint32_t i0 = o0 + 1;
      const std::uint32_t o1 = o0 + 2;
      const std::uint32_t i1 = o0 + 3;
      if (facingUp) {
        addTriangle(mesh, i0, o0, o1);
        addTriangle(mesh, i0, o1, i1);
      } else {
        addTriangle(mesh, i0, o1, o0);
        addTriangle(mesh, i0, i1, o1);
      }
    }
  }
}

// A point of a profile revolved about the y axis: its distance from the axis and height.
struct ProfilePoint {
  float radius;
  float y;
};

// Revolves the polyline profile[0] (top) .. profile[count-1] (bottom). Every segment of the
// profile is a band of its own vertices, so the creases between bands stay sharp while the
// surface is smooth around the axis.
void addRevolvedProfile(Mesh& mesh, const ProfilePoint* profile, int count, int segments) {
  float totalLength = 0.0f;
  for (int k = 0; k + 1 < count; ++k) {
    totalLength +=
        std::hypot(profile[k + 1].radius - profile[k].radius, profile[k + 1].y - profile[k].y);
  }
  float travelled = 0.0f;
  for (int k = 0; k + 1 < count; ++k) {
    const ProfilePoint a = profile[k];
    const ProfilePoint b = profile[k + 1];
    const float dr = b.radius - a.radius;
    const float dy = b.y - a.y;
    const float len = std::hypot(dr, dy);
    if (len <= 0.0f) continue;
    // The outward normal of a segment running downwards is its direction turned outwards.
    const float nr = -dy / len;
    const float ny = dr / len;
    const float v0 = totalLength > 0.0f ? travelled / totalLength : 0.0f;
    travelled += len;
    const float v1 = totalLength > 0.0f ? travelled / totalLength : 1.0f;
    const std::uint32_t first = std::uint32_t(mesh.positions.size());
    for (int i = 0; i <= segments; ++i) {
      const float u = float(i) / float(segments);
      const Vector3 dir = radial(kTwoPi * u);
      const Vector3 normal = normalise(dir * nr + Vector3(0.0f, ny, 0.0f));
      addVertex(mesh, dir * a.radius + Vector3(0.0f, a.y, 0.0f), normal, {u, v0});
      addVertex(mesh, dir * b.radius + Vector3(0.0f, b.y, 0.0f), normal, {u, v1});
    }
    for (int i = 0; i < segments; ++i) {
      const std::uint32_t top0 = first + 2 * std::uint32_t(i);
      const std::uint32_t bottom0 = top0 + 1;
      const std::uint32_t top1 = top0 + 2;
      const std::uint32_t bottom1 = top0 + 3;
      addTriangle(mesh, top0, bottom0, top1);
      addTriangle(mesh, top1, bottom0, bottom1);
    }
  }
}

}  // namespace

Mesh::Mesh() : id_(nextMeshId()) {}

Mesh::Mesh(const Mesh& other)
    : positions(other.positions),
      normals(other.normals),
      uvs(other.uvs),
      colors(other.colors),
      indices(other.indices),
      id_(nextMeshId()) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  positions = other.positions;
  normals = other.normals;
  uvs = other.uvs;
  colors = other.colors;
  indices = other.indices;
  ++version_;
  return *this;
}

// The moved-to mesh keeps its own identity and the moved-from one its identity, so a
// cache never sees two live meshes claim one id.
Mesh::Mesh(Mesh&& other) noexcept
    : positions(std::move(other.positions)),
      normals(std::move(other.normals)),
      uvs(std::move(other.uvs)),
      colors(std::move(other.colors)),
      indices(std::move(other.indices)),
      id_(nextMeshId()) {
  other.markChanged();
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
  if (this == &other) return *this;
  positions = std::move(other.positions);
  normals = std::move(other.normals);
  uvs = std::move(other.uvs);
  colors = std::move(other.colors);
  indices = std::move(other.indices);
  ++version_;
  other.markChanged();
  return *this;
}

bool Mesh::isValid() const {
  const std::size_t n = positions.size();
  if (normals.size() != n || uvs.size() != n) return false;
  if (!colors.empty() && colors.size() != n) return false;
  if (indices.size() % 3 != 0) return false;
  return std::all_of(indices.begin(), indices.end(), [n](std::uint32_t i) { return i < n; });
}

void Mesh::transform(const Matrix4& m) {
  const glm::mat3 linear(m);
  const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
  for (Vector3& p : positions) p = Vector3(m * Vector4(p, 1.0f));
  for (Vector3& n : normals) n = normalise(normalMatrix * n);
  if (glm::determinant(linear) < 0.0f) {
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
      std::swap(indices[i + 1], indices[i + 2]);
  }
  ++version_;
}

void Mesh::append(const Mesh& other) {
  const auto base = std::uint32_t(positions.size());
  const bool hadColors = !colors.empty();
  if (hadColors || !other.colors.empty()) {
    colors.resize(positions.size(), Color::white());
    if (other.colors.empty())
      colors.insert(colors.end(), other.positions.size(), Color::white());
    else
      colors.insert(colors.end(), other.colors.begin(), other.colors.end());
  }
  positions.insert(positions.end(), other.positions.begin(), other.positions.end());
  normals.insert(normals.end(), other.normals.begin(), other.normals.end());
  uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
  indices.reserve(indices.size() + other.indices.size());
  for (std::uint32_t i : other.indices) indices.push_back(base + i);
  ++version_;
}

void Mesh::setColor(const Color& c) {
  colors.assign(positions.size(), c);
  ++version_;
}

namespace meshes {

Mesh cylinder(float radius, float height, int segments, const CylinderOptions& options) {
  const float r = nonNegative(radius);
  const float h = nonNegative(height) * 0.5f;
  const int n = clampSegments(segments, 3);
  const float b = std::min({nonNegative(options.bevel), h, r});
  Mesh mesh;
  if (b > 0.0f) {
    const ProfilePoint profile[] = {{r - b, h}, {r, h - b}, {r, -h + b}, {r - b, -h}};
    addRevolvedProfile(mesh, profile, 4, n);
  } else {
    const ProfilePoint profile[] = {{r, h}, {r, -h}};
    addRevolvedProfile(mesh, profile, 2, n);
  }
  if (options.capped) {
    addFlatAnnulus(mesh, 0.0f, r - b, h, true, n, r);
    addFlatAnnulus(mesh, 0.0f, r - b, -h, false, n, r);
  }
  return mesh;
}

Mesh taperedCylinder(float bottomRadius, float topRadius, float height, int segments, bool capped) {
  const float rb = nonNegative(bottomRadius);
  const float rt = nonNegative(topRadius);
  const float h = nonNegative(height) * 0.5f;
  const int n = clampSegments(segments, 3);
  Mesh mesh;
  const ProfilePoint profile[] = {{rt, h}, {rb, -h}};
  addRevolvedProfile(mesh, profile, 2, n);
  if (capped) {
    if (rt > 0.0f) addFlatAnnulus(mesh, 0.0f, rt, h, true, n, rt);
    if (rb > 0.0f) addFlatAnnulus(mesh, 0.0f, rb, -h, false, n, rb);
  }
  return mesh;
}

Mesh box(const Vector3& size) {
  const Vector3 half(nonNegative(size.x) * 0.5f, nonNegative(size.y) * 0.5f,
                     nonNegative(size.z) * 0.5f);
  Mesh mesh;
  addFace(mesh, {0, half.y, 0}, axis::up, axis::forward, half.x, half.z);
  addFace(mesh, {0, -half.y, 0}, -axis::up, axis::forward, half.x, half.z);
  addFace(mesh, {half.x, 0, 0}, axis::right, axis::up, half.z, half.y);
  addFace(mesh, {-half.x, 0, 0}, -axis::right, axis::up, half.z, half.y);
  addFace(mesh, {0, 0, half.z}, axis::forward, axis::up, half.x, half.y);
  addFace(mesh, {0, 0, -half.z}, -axis::forward, axis::up, half.x, half.y);
  return mesh;
}

Mesh disc(float radius, int segments) {
  Mesh mesh;
  const float r = nonNegative(radius);
  addFlatAnnulus(mesh, 0.0f, r, 0.0f, true, clampSegments(segments, 3), r);
  return mesh;
}

Mesh ring(float innerRadius, float outerRadius, int segments) {
  Mesh mesh;
  const float outer = nonNegative(outerRadius);
  // A zero inner radius would make a disc with a different vertex layout; a hair's width
  // keeps the ring's shape.
  const float inner = clamp(nonNegative(innerRadius), 1e-6f, std::max(outer, 1e-6f));
  addFlatAnnulus(mesh, inner, outer, 0.0f, true, clampSegments(segments, 3), outer);
  return mesh;
}

Mesh quad(float width, float height) {
  Mesh mesh;
  addFace(mesh, {0, 0, 0}, -axis::forward, axis::up, nonNegative(width) * 0.5f,
          nonNegative(height) * 0.5f);
  return mesh;
}

Mesh plane(float width, float depth) {
  Mesh mesh;
  addFace(mesh, {0, 0, 0}, axis::up, axis::forward, nonNegative(width) * 0.5f,
          nonNegative(depth) * 0.5f);
  return mesh;
}

Mesh sphere(float radius, int segments, int rings) {
  const float r = nonNegative(radius);
  const int n = clampSegments(segments, 3);
  const int m = clampSegments(rings, 2);
  Mesh mesh;
  for (int j = 0; j <= m; ++j) {
    const float v = float(j) / float(m);
    const float phi = v * kTwoPi * 0.5f;
    for (int i = 0; i <= n; ++i) {
      const float u = float(i) / float(n);
      const Vector3 normal =
          radial(kTwoPi * u) * std::sin(phi) + Vector3(0.0f, std::cos(phi), 0.0f);
      addVertex(mesh, normal * r, normal, {u, v});
    }
  }
  const auto stride = std::uint32_t(n + 1);
  for (int j = 0; j < m; ++j) {
    for (int i = 0; i < n; ++i) {
      const std::uint32_t a = std::uint32_t(j) * stride + std::uint32_t(i);
      const std::uint32_t b = a + 1;
      const std::uint32_t c = a + stride;
      const std::uint32_t d = c + 1;
      // The pole rows are single points; skip their zero-area halves.
      if (j != 0) addTriangle(mesh, a, c, b);
      if (j != m - 1) addTriangle(mesh, b, c, d);
    }
  }
  return mesh;
}

}  // namespace meshes

}  // namespace engine
