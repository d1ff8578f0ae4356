/*
 * Turns the count of finished build steps into a load fraction.
 */
#include "engine/app/scene_load.h"

namespace engine {

float SceneLoad::progress() const {
  if (done_) return 1.0f;
  // Avoids 0 / 0.
  if (stepCount_ == 0) return kLoadedProgress;
  return kLoadedProgress * float(stepsDone_) / float(stepCount_);
}

}  // namespace engine
