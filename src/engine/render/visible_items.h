#pragma once
// What a frame of the scene shows: every enabled MeshRenderer with a mesh on an object
// active in the hierarchy, and the light it is lit by. The 3D pass draws these; the
// redraw check compares them between frames (internal to the renderer).

#include <cmath>

#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"

namespace engine {

struct VisibleItem {
  const MeshRenderer* renderer;
  Matrix4 model;
  bool mirrored;  // the model matrix turns the winding over
};

// Calls visit(const VisibleItem&) for each visible renderer in the scene's object order
// and returns the first enabled Light on an active object (null when there is none).
// Renderers whose scale has collapsed (no surface to see, no normal matrix) are left out.
template <typename Visit>
const Light* forEachVisible(const Scene& scene, Visit&& visit) {
  const Light* light = nullptr;
  for (const GameObject* object : scene.drawnObjects()) {
    int activity = -1;  // asked of the hierarchy only for objects with something to draw
    Matrix4 model(1.0f);
    float determinant = 0.0f;
    for (const auto& component : object->components()) {
      if (!component->enabled()) continue;
      const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
      const auto* objectLight =
          light == nullptr ? dynamic_cast<const Light*>(component.get()) : nullptr;
      if (renderer == nullptr && objectLight == nullptr) continue;
      if (activity < 0) {
        activity = object->activeInHierarchy() ? 1 : 0;
        if (activity == 1) {
          model = object->localToWorldMatrix();
          determinant = glm::determinant(glm::mat3(model));
        }
      }
      if (activity == 0) break;
      if (objectLight != nullptr) light = objectLight;
      if (renderer == nullptr || renderer->mesh == nullptr) continue;
      if (!std::isfinite(determinant) || std::fabs(determinant) < 1e-12f) continue;
      visit(VisibleItem{renderer, model, determinant < 0.0f});
    }
  }
  return light;
}

}  // namespace engine
