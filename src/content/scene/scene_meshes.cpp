#include "content/scene/scene_meshes.h"

#include <cmath>
#include <numbers>

#include "content/board/mesh_building.h"

namespace content {

using engine::Mesh;
using engine::Vector3;
using meshing::Vertex;

namespace {

constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};

Vertex flat(float x, float z) { return {{x, 0.0f, z}, kUp, {0.5f + x, 1.0f - z}}; }

// The under-stroke first, so the white shape is blended over it.
Mesh onUnderstroke(Mesh shape, Mesh under) {
  under.setColor(engine::Color(0.16f, 0.1f, 0.05f, 0.45f));
  shape.setColor(engine::Color::white());
  under.append(shape);
  return under;
}

Mesh strip(float halfWidth, float z0, float z1) {
  Mesh mesh;
  meshing::addQuad(mesh, flat(-halfWidth, z0), flat(halfWidth, z0), flat(halfWidth, z1),
                   flat(-halfWidth, z1), kUp);
  return mesh;
}

Mesh arrow(float shaftHalf, float headHalf, float z0, float neck, float point) {
  Mesh mesh = strip(shaftHalf, z0, neck);
  const std::uint32_t a = meshing::addVertex(mesh, flat(-headHalf, neck));
  const std::uint32_t b = meshing::addVertex(mesh, flat(headHalf, neck));
  const std::uint32_t c = meshing::addVertex(mesh, flat(0.0f, point));
  meshing::addTriangle(mesh, a, b, c, kUp);
  return mesh;
}

}  // namespace

Mesh guideLineMesh(float width) {
  const float w = width * 0.5f;
  return onUnderstroke(strip(w, 0.0f, 1.0f), strip(w + kGuideUnderstroke, 0.0f, 1.0f));
}

Mesh guideArrowMesh(float shaftWidth, float headWidth, float headLength) {
  const float s = shaftWidth * 0.5f;
  const float h = headWidth * 0.5f;
  const float neck = 1.0f - headLength;
  const float o = kGuideUnderstroke;
  // The under-stroke's head is pulled back and widened so its edges keep the same width
  // all round the white head.
  return onUnderstroke(arrow(s, h, 0.0f, neck, 1.0f),
                       arrow(s + o, h + 2.2f * o, 0.0f, neck - o, 1.0f));
}

Mesh guideRingMesh(float innerRadius, float outerRadius) {
  const float o = kGuideUnderstroke;
  return onUnderstroke(engine::meshes::ring(innerRadius, outerRadius, 56),
                       engine::meshes::ring(innerRadius - o, outerRadius + o, 56));
}

Mesh cueStickMesh(float length, float buttRadius, float tipRadius) {
  constexpr int kAround = 20;
  // Stations from the butt to the tip: a slightly narrower bumper at the butt, the long
  // taper, then the tip a touch narrower than the shaft's end.
  struct Station {
    float along;  // from the butt, 0 .. 1
    float radius;
  };
  const Station stations[] = {
      {0.0f, buttRadius * 0.9f}, {0.012f, buttRadius},         {0.3f, buttRadius * 0.93f},
      {0.985f, tipRadius},       {0.9875f, tipRadius * 0.97f}, {1.0f, tipRadius * 0.85f},
  };
  constexpr int kStations = int(std::size(stations));
  Mesh mesh;
  const auto ringPoint = [&](const Station& st, int k, float slope) {
    const float a = 2.0f * std::numbers::pi_v<float> * float(k) / float(kAround);
    const float c = std::cos(a);
    const float s = std::sin(a);
    // The butt is at -length and the stick points along +z towards its tip; a surface
    // narrowing towards the tip leans its normal that way.
    const Vector3 normal = engine::normalise(Vector3(c, s, -slope));
    return Vertex{{st.radius * c, st.radius * s, -length * (1.0f - st.along)},
                  normal,
                  {st.along, float(k) / float(kAround)}};
  };
  for (int i = 0; i + 1 < kStations; ++i) {
    const Station& p = stations[i];
    const Station& q = stations[i + 1];
    // dr/dz along the segment; z grows towards the tip.
    const float slope = (q.radius - p.radius) / (length * (q.along - p.along));
    for (int k = 0; k < kAround; ++k) {
      const Vertex a = ringPoint(p, k, slope);
      const Vertex b = ringPoint(p, k + 1, slope);
      const Vertex c = ringPoint(q, k + 1, slope);
      const Vertex d = ringPoint(q, k, slope);
      meshing::addQuad(mesh, a, b, c, d, a.normal + c.normal);
    }
  }
  // Flat caps at both ends.
  for (const bool tip : {false, true}) {
    const Station& st = stations[tip ? kStations - 1 : 0];
    const Vector3 outward(0.0f, 0.0f, tip ? 1.0f : -1.0f);
    const float z = -length * (1.0f - st.along);
    const std::uint32_t centre =
        meshing::addVertex(mesh, {{0.0f, 0.0f, z}, outward, {st.along, 0.5f}});
    for (int k = 0; k < kAround; ++k) {
      Vertex a = ringPoint(st, k, 0.0f);
      Vertex b = ringPoint(st, k + 1, 0.0f);
      a.normal = b.normal = outward;
      meshing::addTriangle(mesh, centre, meshing::addVertex(mesh, a), meshing::addVertex(mesh, b),
                           outward);
    }
  }
  return mesh;
}

}  // namespace content
