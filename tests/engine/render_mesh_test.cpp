// The procedural shapes: consistent arrays, outward normals, triangles wound to match them,
// the promised extents and texture mapping.

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/render/mesh.h"

namespace engine {
namespace {

struct Extents {
  Vector3 min{kInfinity};
  Vector3 max{-kInfinity};
};

Extents extentsOf(const Mesh& m) {
  Extents e;
  for (const Vector3& p : m.positions) {
    e.min = glm::min(e.min, p);
    e.max = glm::max(e.max, p);
  }
  return e;
}

// Every triangle with area is wound so that (b - a) x (c - a) agrees with the normals of
// its corners; returns how many do not.
int badlyWound(const Mesh& m) {
  int bad = 0;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const std::uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    const Vector3 face = cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (length(face) < 1e-7f) continue;
    const Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
    if (dot(face, n) <= 0.0f) ++bad;
  }
  return bad;
}

TEST(RenderMesh, BuildersMakeConsistentOutwardShapes) {
  struct Case {
    std::string what;
    Mesh mesh;
    Vector3 min;
    Vector3 max;
    // The normal at a vertex must point away from the shape's inside there.
    std::function<bool(const Vector3& p, const Vector3& n)> outward;
  };
  const auto awayFromAxis = [](const Vector3& p, const Vector3& n) {
    // Side normals point away from the y axis, cap normals away from the middle plane.
    return dot(Vector3(p.x, 0, p.z), Vector3(n.x, 0, n.z)) > 0.0f || p.y * n.y > 0.0f;
  };
  const auto awayFromCentre = [](const Vector3& p, const Vector3& n) { return dot(p, n) > 0.0f; };
  const auto facing = [](const Vector3& d) {
    return [d](const Vector3&, const Vector3& n) { return length(n - d) < 1e-5f; };
  };
  const Case cases[] = {
      {"cylinder",
       meshes::cylinder(0.5f, 0.35f, 32),
       {-0.5f, -0.175f, -0.5f},
       {0.5f, 0.175f, 0.5f},
       awayFromAxis},
      {"bevelled cylinder",
       meshes::cylinder(0.69f, 0.4f, 48, {true, 0.05f}),
       {-0.69f, -0.2f, -0.69f},
       {0.69f, 0.2f, 0.69f},
       awayFromAxis},
      {"open cylinder",
       meshes::cylinder(1, 2, 8, {false, 0}),
       {-1, -1, -1},
       {1, 1, 1},
       awayFromAxis},
      {"tapered cylinder",
       meshes::taperedCylinder(0.2f, 0.05f, 10, 16),
       {-0.2f, -5, -0.2f},
       {0.2f, 5, 0.2f},
       awayFromAxis},
      {"box", meshes::box({2, 4, 6}), {-1, -2, -3}, {1, 2, 3}, awayFromCentre},
      {"sphere",
       meshes::sphere(1.5f, 24, 12),
       {-1.5f, -1.5f, -1.5f},
       {1.5f, 1.5f, 1.5f},
       awayFromCentre},
      {"disc", meshes::disc(3, 40), {-3, 0, -3}, {3, 0, 3}, facing(axis::up)},
      {"ring", meshes::ring(3, 3.2f, 64), {-3.2f, 0, -3.2f}, {3.2f, 0, 3.2f}, facing(axis::up)},
      {"quad", meshes::quad(4, 2), {-2, -1, 0}, {2, 1, 0}, facing(-axis::forward)},
      {"plane", meshes::plane(4, 6), {-2, 0, -3}, {2, 0, 3}, facing(axis::up)},
  };
  // Extents of polygons inscribed in a circle reach the radius only at their vertices.
  constexpr float kTolerance = 1e-4f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Mesh& m = c.mesh;
    ASSERT_TRUE(m.isValid());
    ASSERT_GT(m.triangleCount(), 0u);
    EXPECT_EQ(badlyWound(m), 0);
    const Extents e = extentsOf(m);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(e.min[k], c.min[k], kTolerance) << "axis " << k;
      EXPECT_NEAR(e.max[k], c.max[k], kTolerance) << "axis " << k;
    }
    int inward = 0;
    for (std::size_t i = 0; i < m.vertexCount(); ++i) {
      EXPECT_NEAR(length(m.normals[i]), 1.0f, 1e-4f);
      if (!c.outward(m.positions[i], m.normals[i])) ++inward;
      EXPECT_GE(m.uvs[i].x, -1e-6f);
      EXPECT_LE(m.uvs[i].x, 1.0f + 1e-6f);
      EXPECT_GE(m.uvs[i].y, -1e-6f);
      EXPECT_LE(m.uvs[i].y, 1.0f + 1e-6f);
    }
    EXPECT_EQ(inward, 0);
  }
}

// Flat shapes are mapped as seen from above by a viewer looking along +z: the far side
// (+z) is the top of the texture and +x its right; the quad's top (+y) is the top.
TEST(RenderMesh, TextureMappingFollowsTheViewerConvention) {
  struct Case {
    const char* what;
    Mesh mesh;
    Vector3 farRight;  // the point that must map to the texture's top-right corner
  };
  const Case cases[] = {
      {"disc", meshes::disc(1, 4), {1, 0, 1}},
      {"plane", meshes::plane(2, 2), {1, 0, 1}},
      {"quad", meshes::quad(2, 2), {1, 1, 0}},
      {"box top", meshes::box({2, 2, 2}), {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The vertex nearest the point, its uv extrapolated to the exact spot along the map.
    std::size_t best = 0;
    for (std::size_t i = 0; i < c.mesh.vertexCount(); ++i) {
      if (distance(c.mesh.positions[i], c.farRight) <
          distance(c.mesh.positions[best], c.farRight)) {
        best = i;
      }
    }
    const Vector3 p = c.mesh.positions[best];
    const Vector2 uv = c.mesh.uvs[best];
    EXPECT_GT(uv.x, 0.5f) << "right half of the texture, at " << p.x << " " << p.y << " " << p.z;
    EXPECT_LT(uv.y, 0.5f) << "top half of the texture";
  }
  const Mesh disc = meshes::disc(2, 16);
  for (std::size_t i = 0; i < disc.vertexCount(); ++i) {
    const Vector3& p = disc.positions[i];
    EXPECT_NEAR(disc.uvs[i].x, 0.5f + p.x / 4.0f, 1e-5f);
    EXPECT_NEAR(disc.uvs[i].y, 0.5f - p.z / 4.0f, 1e-5f);
  }
}

TEST(RenderMesh, TransformKeepsNormalsAndWindingOutwardEvenWhenMirrored) {
  struct Case {
    const char* what;
    Matrix4 m;
  };
  const Case cases[] = {
      {"rotated and moved",
       glm::translate(Matrix4(1), Vector3(3, 1, 2)) * glm::mat4_cast(eulerToQuat({30, 40, 50}))},
      {"stretched", glm::scale(Matrix4(1), Vector3(3, 0.5f, 1))},
      {"mirrored", glm::scale(Matrix4(1), Vector3(-1, 1, 1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mesh m = meshes::sphere(1, 16, 8);
    const std::uint32_t version = m.version();
    m.transform(c.m);
    EXPECT_NE(m.version(), version);
    EXPECT_EQ(badlyWound(m), 0);
    const Vector3 centre(c.m[3]);
    for (std::size_t i = 0; i < m.vertexCount(); ++i) {
      EXPECT_GT(dot(m.positions[i] - centre, m.normals[i]), 0.0f);
    }
  }
}

TEST(RenderMesh, ValidityCatchesEveryMismatch) {
  struct Case {
    const char* what;
    std::function<void(Mesh&)> breakIt;
    bool valid;
  };
  const Case cases[] = {
      {"untouched", [](Mesh&) {}, true},
      {"colours for every vertex", [](Mesh& m) { m.setColor(Color(1, 0, 0)); }, true},
      {"index out of range", [](Mesh& m) { m.indices[4] = std::uint32_t(m.positions.size()); },
       false},
      {"incomplete triangle", [](Mesh& m) { m.indices.pop_back(); }, false},
      {"missing normal", [](Mesh& m) { m.normals.pop_back(); }, false},
      {"missing uv", [](Mesh& m) { m.uvs.pop_back(); }, false},
      {"too few colours", [](Mesh& m) { m.colors.assign(1, Color::white()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mesh m = meshes::box({1, 1, 1});
    c.breakIt(m);
    EXPECT_EQ(m.isValid(), c.valid);
  }
}

TEST(RenderMesh, CopiesAreNewMeshesAndAppendKeepsIndicesInRange) {
  const Mesh a = meshes::quad(1, 1);
  Mesh b = a;
  EXPECT_NE(a.id(), b.id());
  Mesh moved = std::move(b);
  EXPECT_NE(moved.id(), a.id());
  Mesh combined = meshes::disc(1, 8);
  const std::size_t discVertices = combined.vertexCount();
  combined.setColor(Color(0, 1, 0));
  combined.append(a);
  EXPECT_TRUE(combined.isValid());
  EXPECT_EQ(combined.vertexCount(), discVertices + a.vertexCount());
  EXPECT_EQ(combined.colors.back(), Color::white());
  EXPECT_EQ(combined.colors.front(), Color(0, 1, 0));
}

// Nonsense sizes give small valid shapes, not crashes or huge allocations.
TEST(RenderMesh, BadArgumentsGiveValidShapes) {
  const float nan = std::nanf("");
  const Mesh shapes[] = {
      meshes::cylinder(-1, nan, -5, {true, 99}),
      meshes::taperedCylinder(nan, -1, 1, 1 << 30),
      meshes::sphere(1, 0, 0),
      meshes::ring(5, 1, 3),
      meshes::disc(kInfinity, 2),
      meshes::box({-1, nan, 2}),
  };
  for (const Mesh& m : shapes) {
    EXPECT_TRUE(m.isValid());
    EXPECT_LE(m.vertexCount(), 20000u);
  }
}

}  // namespace
}  // namespace engine
