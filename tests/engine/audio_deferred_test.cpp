#include "engine/audio/deferred_audio_backend.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/engine.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/audio/synth.h"
#include "support/scoped_env.h"

namespace {

using engine::AudioBackendChoice;
using engine::DeferredAudioBackend;
using engine::SilentAudioBackend;

engine::AudioClip shortTone() {
  engine::ToneSettings settings;
  settings.durationSeconds = 0.1f;
  return engine::synthTone("tone", settings);
}

// An opening held until the test lets it go, choosing the silent back end with a notice.
struct HeldOpening {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::function<AudioBackendChoice()> opener() {
    return [gate = released] {
      gate.wait();
      return AudioBackendChoice{std::make_unique<SilentAudioBackend>(), "no device here"};
    };
  }
};

TEST(AudioDeferred, FramesGoOnWhileTheDeviceOpens) {
  HeldOpening held;
  DeferredAudioBackend audio(held.opener());
  // Neither a frame's advance nor a look for the notice waits for the opening.
  audio.advance(0.5);
  EXPECT_FALSE(audio.opened());
  EXPECT_FALSE(audio.takeNotice().has_value());
  held.release.set_value();
  // The first call that needs the device waits for it, then plays on what was chosen.
  const engine::AudioClip clip = shortTone();
  const engine::VoiceId voice = audio.play(clip, 1.0f, false);
  EXPECT_TRUE(audio.opened());
  EXPECT_FALSE(audio.hasDevice());
  EXPECT_TRUE(audio.isPlaying(voice));
  audio.advance(0.2);
  EXPECT_FALSE(audio.isPlaying(voice));
  // The notice comes once.
  EXPECT_EQ(audio.takeNotice(), std::optional<std::string>("no device here"));
  EXPECT_FALSE(audio.takeNotice().has_value());
}

TEST(AudioDeferred, AnOpeningThatGivesNothingIsSilent) {
  DeferredAudioBackend audio([] { return AudioBackendChoice{}; });
  EXPECT_FALSE(audio.hasDevice());
  audio.setMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(audio.masterVolume(), 0.5f);
}

TEST(AudioDeferred, AWindowsEngineSaysItHasNoSoundOnce) {
  testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  engine::EngineSettings settings;
  settings.headless = false;
  engine::Engine engine(settings);
  engine.settleNotices();
  engine.settleNotices();
  int said = 0;
  for (const std::string& notice : engine.notices()) {
    if (notice.find("without sound") != std::string::npos) ++said;
  }
  EXPECT_EQ(said, 1);
  EXPECT_FALSE(engine.audioBackend().hasDevice());
}

}  // namespace
