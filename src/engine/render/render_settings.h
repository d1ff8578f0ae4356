#pragma once
// What the whole scene shares when it is drawn.

#include "engine/core/math.h"

namespace engine {

struct RenderSettings {
  // Added to every lit surface (times its colour), so faces turned from the light are
  // never black.
  Color ambient{0.35f, 0.33f, 0.30f, 1.0f};
  // What the frame shows where nothing is drawn.
  Color clearColor{0.08f, 0.07f, 0.06f, 1.0f};
};

}  // namespace engine
