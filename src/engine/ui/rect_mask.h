#pragma once
// Clips the descendants of its element to the element's rect: pixels outside it are not
// drawn and the pointer does not reach the parts outside it. A turned rect clips to its
// screen bounding box. Nested masks intersect.

#include "engine/scene/component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
