#pragma once
// The board's own shapes: the playing surface with its four holes, the mitred frame and
// the pocket nets. Each mesh is built around its object's origin as described.

#include "engine/core/image.h"
#include "engine/render/mesh.h"

namespace content {

// The playing surface at y = 0: the square of half-size layout::kHalfSize with the four
// pocket holes cut out, facing +y, mapped with boardToUv so the board texture's markings
// land where they belong.
[[nodiscard]] engine::Mesh boardSurfaceMesh();

// The four rails around the surface, y = 0 being the surface: each rail's inner face
// stands on the surface's edge, rises layout::kRailRise with a rounded edge over to the
// flat top and drops down the outer face to the board's body bottom. The rails meet in
// 45-degree mitres at the corners; u runs along each rail (1 per 8 units), v across it.
[[nodiscard]] engine::Mesh frameMesh();

// A pocket's net: an open bag hanging from the hole's edge (at y = 0) down to the well's
// floor, seen from inside through the hole. Normals face inwards.
[[nodiscard]] engine::Mesh pocketNetMesh();
// Knotted black cord on a near-black ground, tiling.
[[nodiscard]] engine::Texture makeNetTexture();

}  // namespace content
