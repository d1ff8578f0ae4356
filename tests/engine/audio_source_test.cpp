/*
 * Exercises sound sources placed in a scene, from the call to play down to the voices counted by a
 * silent back end. A source can play only while the audio system observes its scene, because
 * observing is what hands it the back end. Time moves only when the system is advanced, so clip
 * lengths are checked against simulated frames and not the wall clock. A test that leaves its
 * scene alive forgets it before ending.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/audio/synth.h"
#include "engine/scene/scene.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::kNoVoice;
using engine::Scene;
using engine::SilentAudioBackend;

AudioClip toneOf(float seconds) {
  engine::ToneSettings settings;
  settings.durationSeconds = seconds;
  return engine::synthTone("tone", settings);
}

// A scene observed by an audio system over a silent back end, stepped like frames.
struct AudioScene {
  // Declaration order matters: the system is built on the back end, and destruction runs in
  // reverse, so the scene goes first, while the system and back end its sources use still exist.
  SilentAudioBackend backend;
  AudioSystem system{backend};
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();

  AudioSource& addSource(const char* name) {
    return scene->createObject(name).addComponent<AudioSource>();
  }
  void simulate(double seconds) {
    const double frame = 1.0 / 60.0;
    // The small slack stops rounding in the summed t from adding a frame: 0.4 s is 24 frames. Zero
    // seconds runs none.
    for (double t = 0.0; t < seconds - 1e-9; t += frame) system.advance(frame);
  }
};

TEST(AudioSource, GetsItsBackendFromTheSystemBeforeOrAfterObserving) {
  AudioScene s;
  AudioSource& early = s.addSource("early");
  const AudioClip clip = toneOf(0.5f);
  early.setClip(&clip);
  early.play();  // no system yet: nothing plays
  EXPECT_FALSE(early.hasBackend());
  EXPECT_FALSE(early.isPlaying());
  EXPECT_EQ(s.backend.voicesPlaying(), 0);

  s.system.observe(*s.scene);
  // Added after observe, this source gets its back end without a second call.
  AudioSource& late = s.addSource("late");
  EXPECT_TRUE(early.hasBackend());
  EXPECT_TRUE(late.hasBackend());
  early.play();
  EXPECT_TRUE(early.isPlaying());
  EXPECT_EQ(s.backend.voicesPlaying(), 1);
  s.system.forget(*s.scene);
}

TEST(AudioSource, PlayFollowsTheClipOrLoopsUntilStopped) {
  AudioScene s;
  s.system.observe(*s.scene);
  const AudioClip clip = toneOf(0.5f);
  struct Case {
    bool loop;
    double after;
    bool playing;
  };
  // The tone lasts 0.5 s, so 0.45 and 0.55 fall on either side of its end; looping carries the
  // voice past it, even after 30 s.
  const Case cases[] = {{false, 0.0, true},
                        {false, 0.45, true},
                        {false, 0.55, false},
                        {true, 0.55, true},
                        {true, 30.0, true}};
  for (const Case& c : cases) {
    // The cases share one scene and back end, so a loop left running by one would show in the
    // final voice count.
    AudioSource& source = s.addSource("source");
    source.setClip(&clip);
    source.setLoop(c.loop);
    source.play();
    s.simulate(c.after);
    EXPECT_EQ(source.isPlaying(), c.playing) << "loop " << c.loop << " after " << c.after;
    source.stop();
    EXPECT_FALSE(source.isPlaying());
  }
  EXPECT_EQ(s.backend.voicesPlaying(), 0);
  s.system.forget(*s.scene);
}

TEST(AudioSource, PlayRestartsTheClip) {
  AudioScene s;
  s.system.observe(*s.scene);
  AudioSource& source = s.addSource("source");
  const AudioClip clip = toneOf(0.5f);
  source.setClip(&clip);
  source.play();
  s.simulate(0.4);
  source.play();
  s.simulate(0.4);
  // By now 0.8 s have passed since the first play, beyond the clip's 0.5 s, so only a restart
  // explains a voice still sounding. Another 0.2 s makes 0.6 and ends it.
  EXPECT_TRUE(source.isPlaying()) << "0.4 s into the restarted clip";
  EXPECT_EQ(s.backend.voicesPlaying(), 1) << "a restart does not stack a second voice";
  s.simulate(0.2);
  EXPECT_FALSE(source.isPlaying());
  s.system.forget(*s.scene);
}

TEST(AudioSource, OneShotsPlayAlongsideAtAScaledVolume) {
  AudioScene s;
  s.system.observe(*s.scene);
  AudioSource& source = s.addSource("board");
  const AudioClip music = toneOf(10.0f);
  const AudioClip click = toneOf(0.05f);
  source.setVolume(0.8f);
  // A one-shot's volume is the source's times its scale: 0.8 * 0.5 = 0.4.
  source.playOneShot(click, 0.5f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(s.backend.loudestVoiceVolume(), 0.4f);
  source.playOneShot(click, 3.0f);  // the scale clamps to 1
  EXPECT_FLOAT_EQ(s.backend.loudestVoiceVolume(), 0.8f);
  EXPECT_EQ(s.backend.voicesPlaying(), 2);
  s.simulate(0.1);
  EXPECT_FALSE(source.isPlaying()) << "one-shots end with their clip";

  source.setClip(&music);
  source.play();
  source.playOneShot(click, 1.0f);
  EXPECT_EQ(s.backend.voicesPlaying(), 2);
  s.simulate(0.1);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(s.backend.voicesPlaying(), 1);
  source.playOneShot(click, 1.0f);
  source.stop();  // stops the clip and the one-shot
  EXPECT_EQ(s.backend.voicesPlaying(), 0);
  EXPECT_FALSE(source.isPlaying());
  s.system.forget(*s.scene);
}

TEST(AudioSource, VolumeClampsAndVolumeAndMuteApplyWhilePlaying) {
  AudioScene s;
  s.system.observe(*s.scene);
  AudioSource& source = s.addSource("source");
  const AudioClip clip = toneOf(5.0f);
  struct Case {
    float set;
    float stored;
  };
  const Case cases[] = {{0.3f, 0.3f}, {-2.0f, 0.0f}, {7.0f, 1.0f}, {std::nanf(""), 0.0f}};
  for (const Case& c : cases) {
    source.setVolume(c.set);
    EXPECT_EQ(source.volume(), c.stored) << "set " << c.set;
  }
  source.setVolume(0.6f);
  source.setClip(&clip);
  source.play();
  source.playOneShot(clip, 0.5f);
  EXPECT_EQ(s.backend.volume(source.voice()), 0.6f);
  source.setVolume(0.2f);
  EXPECT_EQ(s.backend.volume(source.voice()), 0.2f);
  // The one-shot started at 0.6 * 0.5 = 0.3. Had setVolume changed only the clip's voice, the
  // loudest would still be 0.3, not 0.2.
  EXPECT_FLOAT_EQ(s.backend.loudestVoiceVolume(), 0.2f);

  source.setMute(true);
  EXPECT_TRUE(source.mute());
  EXPECT_TRUE(source.isPlaying()) << "a muted source still plays";
  EXPECT_EQ(s.backend.loudestVoiceVolume(), 0.0f);
  source.playOneShot(clip, 1.0f);
  EXPECT_EQ(s.backend.loudestVoiceVolume(), 0.0f) << "a one-shot of a muted source is silent";
  source.setMute(false);
  // Muting left the stored volume alone, so unmuting returns to 0.2 without another setVolume.
  EXPECT_EQ(s.backend.volume(source.voice()), 0.2f);
  EXPECT_FLOAT_EQ(s.backend.loudestVoiceVolume(), 0.2f);
  source.stop();
  s.system.forget(*s.scene);
}

TEST(AudioSource, TracksItsLatestOneShotsWhenManyOverlap) {
  AudioScene s;
  s.system.observe(*s.scene);
  AudioSource& source = s.addSource("coins");
  const AudioClip shortClick = toneOf(0.05f);
  const AudioClip longClick = toneOf(1.0f);
  // One long one-shot first, then more short ones than the source keeps records of: the
  // long one's record is the oldest and gives way, but its sound still plays out.
  source.playOneShot(longClick, 1.0f);
  for (int i = 0; i < AudioSource::kTrackedOneShots; ++i) source.playOneShot(shortClick, 1.0f);
  // This outlasts the 0.05 s clicks but not the 1 s one, so the voice left is the untracked one,
  // and isPlaying, which goes by the records, says false.
  s.simulate(0.1);
  EXPECT_EQ(s.backend.voicesPlaying(), 1);
  EXPECT_FALSE(source.isPlaying());
  source.stop();
  EXPECT_EQ(s.backend.voicesPlaying(), 1) << "an untracked sound does not answer to stop";
  s.system.forget(*s.scene);
}

TEST(AudioSource, ForgettingTheSceneOrDestroyingItStopsItsSources) {
  AudioScene s;
  s.system.observe(*s.scene);
  const AudioClip clip = toneOf(5.0f);
  AudioSource& source = s.addSource("music");
  source.setClip(&clip);
  source.setLoop(true);
  source.play();
  s.system.forget(*s.scene);
  EXPECT_EQ(s.backend.voicesPlaying(), 0);
  EXPECT_FALSE(source.hasBackend());
  source.play();
  EXPECT_FALSE(source.isPlaying());
  s.addSource("after");
  // Forgetting also ends the watch for new objects: back() is the one just added, and it got no
  // back end.
  EXPECT_FALSE(s.scene->objects().back()->getComponent<AudioSource>()->hasBackend());

  s.system.observe(*s.scene);
  // The clip survives being forgotten, so play works again without another setClip.
  source.play();
  EXPECT_EQ(s.backend.voicesPlaying(), 1);
  // The source reference dangles from here on and scene is null, so this test ends without a call
  // to forget.
  s.scene.reset();  // the system outlives the scene
  EXPECT_EQ(s.backend.voicesPlaying(), 0) << "a destroyed source stops its sounds";
}

TEST(AudioSource, SourceWithoutClipOrBackendIsSafe) {
  AudioScene s;
  AudioSource& orphan = s.addSource("orphan");
  const AudioClip clip = toneOf(0.1f);
  // One-shots, stop and setVolume must all be accepted before there is a back end to act on.
  orphan.playOneShot(clip, 1.0f);
  orphan.stop();
  orphan.setVolume(0.5f);
  EXPECT_FALSE(orphan.isPlaying());
  s.system.observe(*s.scene);
  // Having a back end is not enough: without a clip no voice starts and voice() stays kNoVoice.
  orphan.play();  // no clip
  EXPECT_EQ(orphan.voice(), kNoVoice);
  EXPECT_FALSE(orphan.isPlaying());
  s.system.forget(*s.scene);
}

}  // namespace
