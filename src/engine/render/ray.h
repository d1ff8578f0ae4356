#pragma once
// A half-line in world space, as a camera casts it through a screen pixel.

#include "engine/core/math.h"

namespace engine {

struct Ray {
  Vector3 origin{0.0f};
  // Unit length.
  Vector3 direction{0.0f, 0.0f, 1.0f};
  [[nodiscard]] Vector3 pointAt(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
