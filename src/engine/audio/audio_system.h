#pragma once
// Connects the AudioSources of a scene to one back end. The system observes the scene:
// every AudioSource attached to it, before or after observe(), is handed the back end.
// Sources therefore never look for a back end themselves, and a scene built in a test
// without a system simply stays silent.
//
// Lifetimes: the back end outlives the system and every scene it observes. The system
// outlives each scene it observes, or forgets it first (as Scene requires of observers).

#include "engine/audio/audio_backend.h"
#include "engine/scene/scene.h"

namespace engine {

class AudioSystem final : public SceneObserver {
 public:
  explicit AudioSystem(AudioBackend& backend) : backend_(backend) {}

  // Hands the back end to every AudioSource of scene, now and as they are attached.
  void observe(Scene& scene);
  // Stops every AudioSource of scene and takes the back end back from them.
  void forget(Scene& scene);

  void componentAdded(Component& component) override;

  [[nodiscard]] AudioBackend& backend() const { return backend_; }
  // Once per frame with the real (unscaled) frame delta; see AudioBackend::advance.
  void advance(double realSeconds) { backend_.advance(realSeconds); }

 private:
  AudioBackend& backend_;
};

}  // namespace engine
