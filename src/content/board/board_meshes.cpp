#include "content/board/board_meshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "content/assets/board_texture.h"
#include "content/board/board_layout.h"
#include "content/board/mesh_building.h"

namespace content {

using engine::Mesh;
using engine::Vector2;
using engine::Vector3;
using meshing::Vertex;

namespace {

constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};

Vertex surfaceVertex(float x, float z) { return {{x, 0.0f, z}, kUp, boardToUv(x, z)}; }

void addSurfaceRect(Mesh& mesh, float x0, float x1, float z0, float z1) {
  meshing::addQuad(mesh, surfaceVertex(x0, z0), surfaceVertex(x1, z0), surfaceVertex(x1, z1),
                   surfaceVertex(x0, z1), kUp);
}

// The square of half-size h around a pocket's centre with the hole cut out of it: a strip
// from the hole's edge out to the square's edge, the square point on each spoke being
// where the spoke leaves the square.
void addHoledSquare(Mesh& mesh, float cx, float cz, float h, float radius, int segments) {
  for (int i = 0; i < segments; ++i) {
    const auto spoke = [&](int k) {
      const float a = 2.0f * std::numbers::pi_v<float> * float(k) / float(segments);
      const float c = std::cos(a);
      const float s = std::sin(a);
      const float toEdge = h / std::max(std::abs(c), std::abs(s));
      return std::pair{surfaceVertex(cx + radius * c, cz + radius * s),
                       surfaceVertex(cx + toEdge * c, cz + toEdge * s)};
    };
    const auto [innerA, outerA] = spoke(i);
    const auto [innerB, outerB] = spoke(i + 1);
    meshing::addQuad(mesh, innerA, outerA, outerB, innerB, kUp);
  }
}

// A point of the rail's cross-section: d the distance outwards from the inner face, y the
// height above the surface, (nd, ny) the outward normal in the same terms.
struct ProfilePoint {
  float d;
  float y;
  float nd;
  float ny;
};

std::vector<ProfilePoint> railProfile() {
  const float w = layout::kRailWidth;
  const float rise = layout::kRailRise;
  // A small round on the inner edge, a fuller one on the outer.
  const float innerRound = 0.16f;
  const float outerRound = 0.28f;
  constexpr int kArcSteps = 6;
  std::vector<ProfilePoint> profile;
  // The inner face starts a little under the surface so no gap shows at the seam.
  profile.push_back({0.0f, -0.05f, -1.0f, 0.0f});
  const auto arc = [&](float cd, float cy, float radius, float fromDeg, float toDeg) {
    for (int k = 0; k <= kArcSteps; ++k) {
      const float a = engine::degToRad(fromDeg + (toDeg - fromDeg) * float(k) / kArcSteps);
      profile.push_back(
          {cd + radius * std::cos(a), cy + radius * std::sin(a), std::cos(a), std::sin(a)});
    }
  };
  arc(innerRound, rise - innerRound, innerRound, 180.0f, 90.0f);
  arc(w - outerRound, rise - outerRound, outerRound, 90.0f, 0.0f);
  profile.push_back({w, -layout::kBodyDepth, 1.0f, 0.0f});
  return profile;
}

// The near rail (along x at z < 0), ends mitred at 45 degrees: a point d out from the inner
// face spans |x| <= half size + d.
Mesh nearRailMesh() {
  const std::vector<ProfilePoint> profile = railProfile();
  constexpr float kUnitsPerU = 8.0f;
  constexpr float kUnitsPerV = 2.0f;
  Mesh mesh;
  float along = 0.0f;
  for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
    const ProfilePoint& p = profile[i];
    const ProfilePoint& q = profile[i + 1];
    const float step = std::hypot(q.d - p.d, q.y - p.y);
    const auto vertex = [&](const ProfilePoint& pt, float side, float v) {
      const float x = side * (layout::kHalfSize + pt.d);
      return Vertex{{x, pt.y, -(layout::kHalfSize + pt.d)},
                    {0.0f, pt.ny, -pt.nd},
                    {x / kUnitsPerU, v / kUnitsPerV}};
    };
    const Vector3 outward(0.0f, p.ny + q.ny, -(p.nd + q.nd));
    meshing::addQuad(mesh, vertex(p, -1.0f, along), vertex(p, 1.0f, along),
                     vertex(q, 1.0f, along + step), vertex(q, -1.0f, along + step), outward);
    along += step;
  }
  return mesh;
}

}  // namespace

Mesh boardSurfaceMesh() {
  const float h = layout::kHalfSize;
  // Each pocket sits in a corner square reaching the board's edges.
  const float inset = h - layout::kPocketCentre;
  const float band = layout::kPocketCentre - inset;
  Mesh mesh;
  addSurfaceRect(mesh, -h, h, -band, band);
  addSurfaceRect(mesh, -band, band, band, h);
  addSurfaceRect(mesh, -band, band, -h, -band);
  for (int p = 0; p < layout::kPocketCount; ++p) {
    const Vector3 c = layout::pocketCentre(p);
    addHoledSquare(mesh, c.x, c.z, inset, layout::kPocketRadius, 48);
  }
  return mesh;
}

Mesh frameMesh() {
  const Mesh near = nearRailMesh();
  Mesh frame;
  // Quarter turns about the vertical carry the near rail round to the other three sides.
  for (int k = 0; k < 4; ++k) {
    Mesh rail = near;
    rail.transform(glm::mat4_cast(engine::eulerToQuat({0.0f, 90.0f * float(k), 0.0f})));
    frame.append(rail);
  }
  return frame;
}

Mesh pocketNetMesh() {
  constexpr int kSegments = 32;
  constexpr float kAroundRepeats = 14.0f;
  const float depth = layout::kSurfaceY - layout::kNetFloorTopY;
  const float top = layout::kPocketRadius;
  // The bag narrows as it hangs.
  const float bottom = layout::kPocketRadius * 0.72f;
  // The inward normal of the cone's side, leaning up as the side leans in.
  const float slope = (top - bottom) / depth;
  Mesh mesh;
  for (int i = 0; i < kSegments; ++i) {
    const auto at = [&](int k, float radius, float y, float v) {
      const float a = 2.0f * std::numbers::pi_v<float> * float(k) / float(kSegments);
      const Vector3 inward = engine::normalise(Vector3(-std::cos(a), slope, -std::sin(a)));
      return Vertex{{radius * std::cos(a), y, radius * std::sin(a)},
                    inward,
                    {kAroundRepeats * float(k) / float(kSegments), v}};
    };
    const float v = depth / 0.6f;
    const Vertex a = at(i, top, 0.0f, 0.0f);
    const Vertex b = at(i + 1, top, 0.0f, 0.0f);
    const Vertex c = at(i + 1, bottom, -depth, v);
    const Vertex d = at(i, bottom, -depth, v);
    meshing::addQuad(mesh, a, b, c, d, (a.normal + c.normal) * 0.5f);
    // The bottom, facing up into the bag.
    const auto floorVertex = [&](const Vertex& rim) {
      return Vertex{rim.position, kUp, {rim.position.x, rim.position.z}};
    };
    const Vertex centre{{0.0f, -depth, 0.0f}, kUp, {0.0f, 0.0f}};
    const std::uint32_t i0 = meshing::addVertex(mesh, centre);
    const std::uint32_t i1 = meshing::addVertex(mesh, floorVertex(c));
    const std::uint32_t i2 = meshing::addVertex(mesh, floorVertex(d));
    meshing::addTriangle(mesh, i0, i1, i2, kUp);
  }
  return mesh;
}

engine::Texture makeNetTexture() {
  constexpr int kSize = 64;
  engine::Texture texture(kSize, kSize);
  texture.repeat = true;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Two families of diagonal cords; a cord's brightness falls off across its width.
      const float u = (float(x) + 0.5f) / kSize;
      const float v = (float(y) + 0.5f) / kSize;
      const auto cord = [](float t) {
        const float f = t - std::floor(t);
        return std::max(0.0f, 1.0f - std::abs(f - 0.5f) * 14.0f);
      };
      const float c = std::max(cord(u + v), cord(u - v));
      const auto channel = [&](float ground, float bright) {
        return std::uint8_t(std::lround(ground + (bright - ground) * c));
      };
      texture.setPixel(x, y, channel(5, 34), channel(4, 30), channel(3, 26), 255);
    }
  }
  return texture;
}

}  // namespace content
