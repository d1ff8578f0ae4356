#pragma once
// The shapes of the aiming aids and the cue, each built around its object's origin.

#include "engine/render/mesh.h"

namespace content {

// The aiming aids are white shapes with a dark outline, so they read on light maple as well
// as on dark coins, and soft edges, so they stay smooth at any zoom. The shapes carry their
// tones as vertex colours (alpha included) for a white material to multiply.
inline constexpr float kGuideUnderstroke = 0.05f;
// Half the width of each soft edge: between the core and the outline, and (doubled) at the
// outline's outside.
inline constexpr float kGuideFeather = 0.012f;

// A flat strip facing +y, `width` across x, from z = 0 to z = 1: an object's local z scale
// is then the line's length.
[[nodiscard]] engine::Mesh guideLineMesh(float width);

// A flat arrow facing +y from z = 0 to its point at z = 1: a shaft `shaftWidth` across and
// a head `headWidth` across, headLength long. Scaling z lengthens both alike.
[[nodiscard]] engine::Mesh guideArrowMesh(float shaftWidth, float headWidth, float headLength);

// A flat ring facing +y between the two radii.
[[nodiscard]] engine::Mesh guideRingMesh(float innerRadius, float outerRadius);

// A cue stick with its tip at the origin and its butt at z = -length, tapering from
// buttRadius to tipRadius, capped at both ends. u runs along the stick from the butt (0)
// to the tip (1) and v once around, as the cue textures expect.
[[nodiscard]] engine::Mesh cueStickMesh(float length, float buttRadius, float tipRadius);

}  // namespace content
