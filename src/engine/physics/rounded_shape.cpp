#include "engine/physics/rounded_shape.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

// Doubles throughout: the quadratics below subtract nearly equal squares when a sphere
// grazes a surface, and the planner's times are a few microseconds long.
struct V3 {
  double x, y, z;
  double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
};
V3 toV3(const Vector3& v) { return {v.x, v.y, v.z}; }
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double dotV(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

V3 toLocal(const RoundedShape& s, const Vector3& worldVector) {
  return toV3(glm::conjugate(s.rotation) * worldVector);
}

// Earliest t in [0, maxTime] with |m + v t| = r, for a start outside that sphere.
bool reachPoint(V3 m, V3 v, double r, double maxTime, double& t) {
  const double c = dotV(m, m) - r * r;
  if (c <= 0.0) return false;
  const double b = dotV(m, v);
  if (b >= 0.0) return false;
  const double a = dotV(v, v);
  const double disc = b * b - a * c;
  if (disc < 0.0) return false;
  // c / (-b + sqrt) is the same root as (-b - sqrt) / a without the cancellation.
  const double root = c / (-b + std::sqrt(disc));
  if (root > maxTime) return false;
  t = root;
  return true;
}

// Earliest t in [0, maxTime] at which m + v t is r from the segment a..b.
bool reachSegment(V3 m, V3 v, V3 a, V3 b, double r, double maxTime, double& t) {
  const V3 axis = b - a;
  const double length = std::sqrt(dotV(axis, axis));
  double best = maxTime;
  bool hit = false;
  double candidate = 0.0;
  if (reachPoint(m - a, v, r, best, candidate)) {
    best = candidate;
    hit = true;
  }
  if (reachPoint(m - b, v, r, best, candidate)) {
    best = candidate;
    hit = true;
  }
  if (length > 1e-12) {
    const V3 d = axis * (1.0 / length);
    const V3 rel = m - a;
    const V3 mPerp = rel - d * dotV(rel, d);
    const V3 vPerp = v - d * dotV(v, d);
    const double c = dotV(mPerp, mPerp) - r * r;
    const double qa = dotV(vPerp, vPerp);
    const double qb = dotV(mPerp, vPerp);
    // Inside the infinite cylinder already: only the end caps can be reached.
    if (c > 0.0 && qb < 0.0 && qa > 0.0) {
      const double disc = qb * qb - qa * c;
      if (disc >= 0.0) {
        const double root = c / (-qb + std::sqrt(disc));
        const double along = dotV(rel + v * root, d);
        if (root <= best && along >= 0.0 && along <= length) {
          best = root;
          hit = true;
        }
      }
    }
  }
  if (hit) t = best;
  return hit;
}

// Entry time of the ray into the box |x_i| <= extent_i, clipped to [0, maxTime].
bool enterBox(V3 m, V3 v, V3 extent, double maxTime, double& t) {
  double lo = 0.0;
  double hi = maxTime;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(v[i]) < 1e-15) {
      if (std::fabs(m[i]) > extent[i]) return false;
      continue;
    }
    double t1 = (-extent[i] - m[i]) / v[i];
    double t2 = (extent[i] - m[i]) / v[i];
    if (t1 > t2) std::swap(t1, t2);
    lo = std::max(lo, t1);
    hi = std::min(hi, t2);
    if (lo > hi) return false;
  }
  t = lo;
  return true;
}

// The box core grown by r: enter the box grown by r on every axis, then, if the entry
// point lies beyond the core on two or three axes, the rounded edge or corner there
// decides (the grown box is the union of the face slabs and the edge capsules).
bool reachBox(V3 m, V3 v, V3 e, double r, double maxTime, double& t) {
  double entry = 0.0;
  if (!enterBox(m, v, {e.x + r, e.y + r, e.z + r}, maxTime, entry)) return false;
  const V3 p = m + v * entry;
  int outside[3];
  int count = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(p[i]) > e[i]) outside[count++] = i;
  }
  if (count <= 1) {
    t = entry;
    return true;
  }
  V3 corner{};
  for (int i = 0; i < 3; ++i) corner[i] = p[i] >= 0.0 ? e[i] : -e[i];
  double best = maxTime;
  bool hit = false;
  // Each axis along which the entry point is outside gives one edge through the corner;
  // an edge region (two axes out) has exactly one edge, along the third axis.
  for (int k = 0; k < 3; ++k) {
    const bool edgeAxis = count == 2 ? (k != outside[0] && k != outside[1]) : true;
    if (!edgeAxis) continue;
    V3 a = corner;
    V3 b = corner;
    a[k] = -e[k];
    b[k] = e[k];
    double candidate = 0.0;
    if (reachSegment(m, v, a, b, r, best, candidate)) {
      best = candidate;
      hit = true;
    }
  }
  if (hit) t = best;
  return hit;
}

}  // namespace

float coreDistance(const RoundedShape& shape, const Vector3& point, Vector3& outward) {
  const Vector3 local = glm::conjugate(shape.rotation) * (point - shape.center);
  Vector3 closest(0.0f);
  switch (shape.kind) {
    case CoreKind::Point:
      break;
    case CoreKind::Segment:
      closest[shape.axis] = clamp(local[shape.axis], -shape.halfLength, shape.halfLength);
      break;
    case CoreKind::Box: {
      closest = glm::clamp(local, -shape.halfExtents, shape.halfExtents);
      if (closest == local) {
        // Inside the core box: the nearest face decides.
        int face = 0;
        float depth = kInfinity;
        for (int i = 0; i < 3; ++i) {
          const float d = shape.halfExtents[i] - std::fabs(local[i]);
          if (d < depth) {
            depth = d;
            face = i;
          }
        }
        Vector3 n(0.0f);
        n[face] = local[face] >= 0.0f ? 1.0f : -1.0f;
        outward = shape.rotation * n;
        return -depth;
      }
      break;
    }
  }
  const Vector3 offset = local - closest;
  const float distance = length(offset);
  outward = distance > 1e-9f ? shape.rotation * (offset / distance) : shape.rotation * axis::up;
  return distance;
}

bool firstReach(const RoundedShape& shape, const Vector3& point, const Vector3& velocity,
                float reach, float maxTime, float& t) {
  if (!(reach > 0.0f) || !(maxTime >= 0.0f)) return false;
  const V3 m = toLocal(shape, point - shape.center);
  const V3 v = toLocal(shape, velocity);
  double result = 0.0;
  bool hit = false;
  switch (shape.kind) {
    case CoreKind::Point:
      hit = reachPoint(m, v, reach, maxTime, result);
      break;
    case CoreKind::Segment: {
      V3 a{0.0, 0.0, 0.0};
      V3 b{0.0, 0.0, 0.0};
      a[shape.axis] = -shape.halfLength;
      b[shape.axis] = shape.halfLength;
      hit = reachSegment(m, v, a, b, reach, maxTime, result);
      break;
    }
    case CoreKind::Box:
      hit = reachBox(m, v, toV3(shape.halfExtents), reach, maxTime, result);
      break;
  }
  if (hit) t = float(result);
  return hit;
}

float boundingRadius(const RoundedShape& shape) {
  switch (shape.kind) {
    case CoreKind::Point:
      return shape.radius;
    case CoreKind::Segment:
      return shape.halfLength + shape.radius;
    case CoreKind::Box:
      return length(shape.halfExtents) + shape.radius;
  }
  return shape.radius;
}

}  // namespace engine::physics_detail
