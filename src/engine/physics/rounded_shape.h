#pragma once
// Exact geometry of the convex shapes as the collision detector models them: a core (a
// point, a segment or a box) grown by a radius. A sphere is a point grown by its radius,
// a capsule a segment, a box a smaller box grown by its collision margin.
//
// The impact planner uses it to find, in closed form, when a moving sphere first comes
// within a given distance of a surface.

#include "engine/core/math.h"

#include <cstdint>

namespace engine::physics_detail {

enum class CoreKind : std::uint8_t { Point, Segment, Box };

struct RoundedShape {
  CoreKind kind = CoreKind::Point;
  Vector3 center{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  // Box: half extents of the core box, in local axes.
  Vector3 halfExtents{0.0f};
  // Segment: half the core's length, along the local axis `axis` (0, 1 or 2).
  float halfLength = 0.0f;
  int axis = 1;
  // How far the surface lies from the core.
  float radius = 0.0f;
};

// Distance from `point` to the core (negative inside a box core) and the unit direction
// in which the distance grows fastest there.
[[nodiscard]] float coreDistance(const RoundedShape& shape, const Vector3& point, Vector3& outward);

// The first time t in [0, maxTime] at which `point + velocity * t` is exactly `reach`
// from the core (reach > 0). False when the point starts within reach or does not come
// that close before maxTime.
[[nodiscard]] bool firstReach(const RoundedShape& shape, const Vector3& point,
                              const Vector3& velocity, float reach, float maxTime, float& t);

// The radius of a sphere about the shape's centre that holds the whole grown shape.
[[nodiscard]] float boundingRadius(const RoundedShape& shape);

}  // namespace engine::physics_detail
