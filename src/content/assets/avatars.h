#pragma once
// The players' portraits: friendly faces drawn from simple shapes.

#include <cstddef>  // engine/core/image.h needs size_t but does not include it

#include "engine/core/image.h"

namespace content {

inline constexpr int kAvatarCount = 3;

// Portrait 0 .. kAvatarCount - 1, size x size pixels (size 32 .. 1024). The portrait fills
// the circle inscribed in the square (just inside its edges); outside that circle every
// pixel is fully transparent, so the texture can be drawn as is over any panel.
[[nodiscard]] engine::Texture makeAvatar(int index, int size = 128);

}  // namespace content
