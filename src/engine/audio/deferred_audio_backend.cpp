#include "engine/audio/deferred_audio_backend.h"

#include <chrono>
#include <utility>

#include "engine/audio/silent_audio_backend.h"
#include "engine/core/std_compat.h"

namespace engine {

DeferredAudioBackend::DeferredAudioBackend(std::function<AudioBackendChoice()> open)
    : opening_(std::async(kAsideLaunch, [open = std::move(open)] {
        AudioBackendChoice choice = open();
        if (!choice.backend) choice.backend = std::make_unique<SilentAudioBackend>();
        return choice;
      })) {}

DeferredAudioBackend::~DeferredAudioBackend() {
  // The device closes on the thread that owns the engine, as it would without the wait.
  if (opening_.valid()) choice_ = opening_.get();
}

bool DeferredAudioBackend::opened() const {
  if (!opening_.valid()) return true;
  // A deferred opening (no threads) ends only when it is asked for.
  return opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::optional<std::string> DeferredAudioBackend::takeNotice() {
  if (noticeTaken_ || !opened()) return std::nullopt;
  (void)chosen();
  noticeTaken_ = true;
  return std::exchange(choice_.notice, std::nullopt);
}

void DeferredAudioBackend::advance(double realSeconds) {
  if (opened()) chosen().advance(realSeconds);
}

AudioBackend& DeferredAudioBackend::chosen() const {
  if (opening_.valid()) choice_ = opening_.get();
  return *choice_.backend;
}

}  // namespace engine
