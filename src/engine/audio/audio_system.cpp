/*
 * Gives the audio sources of a scene their back end as they are reported, and takes it away again
 * on request.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_source.h"

namespace engine {

void AudioSystem::observe(Scene& scene) { scene.addObserver(*this); }

void AudioSystem::forget(Scene& scene) {
  scene.removeObserver(*this);
  for (const auto& object : scene.objects()) {
    for (const auto& component : object->components()) {
      // Passing null makes the source stop its voices before it lets go of the back end.
      if (auto* source = dynamic_cast<AudioSource*>(component.get())) source->setBackend(nullptr);
    }
  }
}

void AudioSystem::componentAdded(Component& component) {
  if (auto* source = dynamic_cast<AudioSource*>(&component)) source->setBackend(&backend_);
}

}  // namespace engine
