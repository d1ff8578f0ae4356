#pragma once
// Drawing shared by the coin and striker faces (internal to the asset generators).

#include <algorithm>

#include "content/assets/piece_textures.h"
#include "content/assets/procedural.h"

namespace content::faces {

// A face texture whose every pixel is shade(x, y, r) on the unit plane (the piece's rim at
// r = 1), with a gentle darkening over the outer rim where the rounded edge turns away
// from the light. Outside the disc the colour at the rim carries on.
template <class Shade>
engine::Texture shadeFace(Shade shade) {
  using namespace procedural;
  engine::Texture texture(kPieceTextureSize, kPieceTextureSize);
  Painter painter = unitPainter(texture);
  painter.shadeAll([&](float x, float y) {
    const float r = lengthOf(x, y);
    const float k = r > 1.0f ? 1.0f / r : 1.0f;
    const Rgba c = shade(x * k, y * k, std::min(r, 1.0f));
    const float bevel = smoothstep(0.9f, 1.0f, r);
    return scale(c, 1.0f - 0.28f * bevel * bevel);
  });
  return texture;
}

// A ring cut into the face at radius (unit plane): a dark groove with a thin line of
// light on its far wall just outside it.
void engraveRing(engine::Texture& texture, float radius, const procedural::Rgba& groove,
                 const procedural::Rgba& highlight);

}  // namespace content::faces
