#pragma once
// The sun of the scene: a directional light shining along its object's forward axis.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

// The renderer lights the scene with the first Light that is enabled on an active object
// (in the scene's object order); without one, surfaces get only the ambient colour.
class Light : public Component {
 public:
  Light() = default;
  Light(const Color& color, float intensity) : color(color), intensity(intensity) {}
  [[nodiscard]] bool isDrawn() const override { return true; }

  Color color = Color::white();
  float intensity = 1.0f;

  // The direction the light travels: the object's forward axis (unit length).
  [[nodiscard]] Vector3 direction() const;
};

}  // namespace engine
