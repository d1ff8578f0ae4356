#pragma once
// How a surface is shaded: a colour, an optional texture and a Blinn-Phong highlight.

// image.h names size_t without including its header.
#include <cstddef>

#include "engine/core/image.h"
#include "engine/core/math.h"

namespace engine {

struct Material {
  // Multiplies the texture (when there is one) and the mesh's vertex colours. Its alpha is
  // the surface's opacity when transparent is set.
  Color baseColor = Color::white();
  // Not owned; must outlive every frame that draws the material. Uploaded the first time
  // it is drawn and again whenever Texture::version() changes. A texture whose pixel array
  // does not match its size is ignored (the surface shows baseColor alone).
  const Texture* texture = nullptr;
  // Texture coordinates are mesh uv * uvScale + uvOffset (tiling floors, grain offsets).
  Vector2 uvScale{1.0f, 1.0f};
  Vector2 uvOffset{0.0f, 0.0f};
  // Highlight brightness (0: matte) and tightness (Blinn-Phong exponent, larger is sharper).
  float specularStrength = 0.25f;
  float shininess = 32.0f;
  // Shown at its own colour, neither lit nor shaded (guides, glows, backgrounds).
  bool unlit = false;
  // Alpha-blended; drawn after every opaque surface, farthest first, without writing depth.
  bool transparent = false;
  // Transparent surfaces with a lower order are drawn first whatever their distance, so
  // flat overlays lying on one another (a shadow disc under a guide line) never flicker.
  int renderOrder = 0;
  // Both faces are drawn (and lit from the side that faces the camera).
  bool doubleSided = false;
};

}  // namespace engine
