#pragma once
// Draws a mesh at its object's world pose.

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

// Drawn every rendered frame while enabled and its object is active in the hierarchy.
// The mesh is not owned and must outlive the renderer's use of it; it is uploaded to the
// GPU once (and again after Mesh::markChanged()). A null or invalid mesh draws nothing.
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(const Mesh* mesh, const Material& material) : mesh(mesh), material(material) {}
  [[nodiscard]] bool isDrawn() const override { return true; }

  const Mesh* mesh = nullptr;
  Material material;
};

}  // namespace engine
