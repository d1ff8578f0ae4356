#include "content/scene/scene_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>
#include <numbers>

#include "content/board/mesh_building.h"

namespace content {

using engine::Mesh;
using engine::Vector3;
using meshing::Vertex;

namespace {

constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};

Vertex flat(float x, float z) { return {{x, 0.0f, z}, kUp, {0.5f + x, 1.0f - z}}; }

constexpr engine::Color kCore{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kOutline{0.10f, 0.06f, 0.03f, 0.82f};

engine::Color faded(engine::Color c) {
  c.a = 0.0f;
  return c;
}

// The cross-section of every guide stroke, from its centre outwards: a white core, a dark
// outline that keeps it readable on light maple and on dark coins alike, and a soft outer
// edge. Each step is a band of its own with the colours blended across it, so the edges
// are smooth at any zoom instead of a one-pixel stair.
struct Stop {
  float offset;
  engine::Color color;
};
std::array<Stop, 5> strokeProfile(float half) {
  const float o = kGuideUnderstroke;
  return {{{0.0f, kCore},
           {half - kGuideFeather, kCore},
           {half + kGuideFeather, kOutline},
           {half + o, kOutline},
           {half + o + kGuideFeather * 2.0f, faded(kOutline)}}};
}

void pushColor(Mesh& mesh, std::uint32_t index, const engine::Color& c) {
  if (mesh.colors.size() < mesh.positions.size()) {
    mesh.colors.resize(mesh.positions.size(), engine::Color::white());
  }
  mesh.colors[index] = c;
}

// A strip along z whose columns across x follow the profile, mirrored about x = 0.
Mesh profiledStrip(const std::array<Stop, 5>& profile, float z0, float z1) {
  Mesh mesh;
  std::vector<std::pair<float, engine::Color>> columns;
  for (auto it = profile.rbegin(); it != profile.rend(); ++it) {
    if (it->offset > 0.0f) columns.emplace_back(-it->offset, it->color);
  }
  columns.emplace_back(0.0f, profile.front().color);
  for (const Stop& stop : profile) {
    if (stop.offset > 0.0f) columns.emplace_back(stop.offset, stop.color);
  }
  for (std::size_t k = 0; k + 1 < columns.size(); ++k) {
    const auto [x0, c0] = columns[k];
    const auto [x1, c1] = columns[k + 1];
    const std::uint32_t a = meshing::addVertex(mesh, flat(x0, z0));
    const std::uint32_t b = meshing::addVertex(mesh, flat(x1, z0));
    const std::uint32_t c = meshing::addVertex(mesh, flat(x1, z1));
    const std::uint32_t d = meshing::addVertex(mesh, flat(x0, z1));
    pushColor(mesh, a, c0);
    pushColor(mesh, b, c1);
    pushColor(mesh, c, c1);
    pushColor(mesh, d, c0);
    meshing::addTriangle(mesh, a, b, c, kUp);
    meshing::addTriangle(mesh, a, c, d, kUp);
  }
  return mesh;
}

// The under-stroke first, so the white shape is blended over it.
Mesh onUnderstroke(Mesh shape, Mesh under) {
  under.setColor(kOutline);
  shape.setColor(kCore);
  under.append(shape);
  return under;
}

Mesh arrowHead(float headHalf, float neck, float point) {
  Mesh mesh;
  const std::uint32_t a = meshing::addVertex(mesh, flat(-headHalf, neck));
  const std::uint32_t b = meshing::addVertex(mesh, flat(headHalf, neck));
  const std::uint32_t c = meshing::addVertex(mesh, flat(0.0f, point));
  meshing::addTriangle(mesh, a, b, c, kUp);
  return mesh;
}

}  // namespace

Mesh guideLineMesh(float width) { return profiledStrip(strokeProfile(width * 0.5f), 0.0f, 1.0f); }

Mesh guideArrowMesh(float shaftWidth, float headWidth, float headLength) {
  const float s = shaftWidth * 0.5f;
  const float h = headWidth * 0.5f;
  const float neck = 1.0f - headLength;
  const float o = kGuideUnderstroke;
  // The shaft has the lines' soft outlined profile; the head lies on an outline pulled
  // back and widened so its edges keep the same width along the white head's sides, and
  // both end at the same point, so the arrow stays a unit shape along z.
  Mesh mesh = profiledStrip(strokeProfile(s), 0.0f, neck);
  mesh.append(onUnderstroke(arrowHead(h, neck, 1.0f), arrowHead(h + 2.2f * o, neck - o, 1.0f)));
  return mesh;
}

Mesh guideRingMesh(float innerRadius, float outerRadius) {
  constexpr int kSegments = 64;
  const float centre = (innerRadius + outerRadius) * 0.5f;
  const std::array<Stop, 5> profile = strokeProfile((outerRadius - innerRadius) * 0.5f);
  // Radii from the outer soft edge inwards to the inner one, each with its colour.
  std::vector<std::pair<float, engine::Color>> radii;
  for (auto it = profile.rbegin(); it != profile.rend(); ++it) {
    if (it->offset > 0.0f) radii.emplace_back(centre + it->offset, it->color);
  }
  radii.emplace_back(centre, profile.front().color);
  for (const Stop& stop : profile) {
    if (stop.offset > 0.0f) radii.emplace_back(std::max(centre - stop.offset, 0.0f), stop.color);
  }
  Mesh mesh;
  const float step = 2.0f * std::numbers::pi_v<float> / float(kSegments);
  for (std::size_t k = 0; k + 1 < radii.size(); ++k) {
    const auto [r0, c0] = radii[k];
    const auto [r1, c1] = radii[k + 1];
    for (int i = 0; i < kSegments; ++i) {
      const float a0 = step * float(i);
      const float a1 = step * float(i + 1);
      const std::uint32_t p = meshing::addVertex(mesh, flat(r0 * std::cos(a0), r0 * std::sin(a0)));
      const std::uint32_t q = meshing::addVertex(mesh, flat(r0 * std::cos(a1), r0 * std::sin(a1)));
      const std::uint32_t r = meshing::addVertex(mesh, flat(r1 * std::cos(a1), r1 * std::sin(a1)));
      const std::uint32_t t = meshing::addVertex(mesh, flat(r1 * std::cos(a0), r1 * std::sin(a0)));
      pushColor(mesh, p, c0);
      pushColor(mesh, q, c0);
      pushColor(mesh, r, c1);
      pushColor(mesh, t, c1);
      meshing::addTriangle(mesh, p, q, r, kUp);
      meshing::addTriangle(mesh, p, r, t, kUp);
    }
  }
  return mesh;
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
