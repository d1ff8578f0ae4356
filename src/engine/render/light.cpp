/*
 * Takes the light's direction afresh from its object's pose on each call.
 */
#include "engine/render/light.h"

#include "engine/scene/game_object.h"

namespace engine {

Vector3 Light::direction() const { return normalise(gameObject().forward()); }

}  // namespace engine
