// The striker's solid contacts on the real board: its first bounce off a side follows
// the guide's prediction, and the hits sound only while sound is on.

#include "engine/audio/audio_source.h"
#include "scenario/board_play_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using game::mainScript;

using StrikerContacts = testing_support::BoardPlayTest;

// Distance of p from the line through a along the unit direction d, in the board plane.
float offLine(const engine::Vector3& p, const engine::Vector3& a, const engine::Vector3& d) {
  const engine::Vector3 r = p - a;
  return std::fabs(r.x * d.z - r.z * d.x);
}

TEST_F(StrikerContacts, TheFirstBounceOffASideFollowsTheGuide) {
  struct Case {
    float strikerX, aimX, aimZ;
  };
  // A side at a slant, straight on, and the far side past the left of the rack.
  const Case cases[] = {{0.0f, 14.0f, -2.0f}, {-6.0f, -14.0f, -9.5f}, {-7.0f, -9.0f, 14.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aimX);
    startMatch(mainScript::PRACTICE, mainScript::SOLO);
    clearBoard();
    mainScript& g = game();
    g.strikeCount = 1;
    placeStriker(c.strikerX);
    aimAt(c.aimX, c.aimZ);
    frames(2);
    const engine::Vector3 ring = g.guideColRingPosVec;
    const engine::Vector3 rebound = g.guideDirStrikerTrans->forward();
    // The predicted rebound is the mirror image of the aim in the side.
    EXPECT_NEAR(engine::length(rebound), 1.0f, 1e-4f);
    g.hitTheBall(0.6f);
    for (int i = 0; i < 120 && !g.collidedWithSide; ++i) frames(1);
    ASSERT_TRUE(g.collidedWithSide);
    EXPECT_EQ(g.cueBallReboundVector, rebound);
    const engine::Vector3 v = g.cueBallRigidbody->velocity();
    ASSERT_GT(engine::length(v), 1.0f);
    EXPECT_GT(engine::dot(engine::normalise(v), rebound), 0.999f);
    EXPECT_LT(offLine(g.cueBallObj->position(), ring, rebound), 0.02f);
    ASSERT_GT(waitForRest(), 0.0f);
    EXPECT_TRUE(everyActivePieceOnTheBoard());
  }
}

TEST_F(StrikerContacts, HitsSoundOnlyWithSoundOn) {
  for (const bool sound : {true, false}) {
    SCOPED_TRACE(sound);
    startMatch(mainScript::PRACTICE, mainScript::SOLO);
    clearBoard();
    mainScript& g = game();
    mainScript::soundEnabled = sound;
    g.strikeCount = 1;
    // The striker meets a coin that runs into a side.
    placeStriker(0.0f);
    place(3, 0.0f, 4.0f);
    aimAt(0.0f, 4.0f);
    frames(2);
    g.hitTheBall(0.8f);
    bool effects = false;
    bool rail = false;
    for (int i = 0; i < 240; ++i) {
      frames(1);
      effects = effects || mainScript::audioComponent->isPlaying();
      rail = rail || mainScript::railHitAudioComponent->isPlaying();
    }
    EXPECT_EQ(effects, sound);
    EXPECT_EQ(rail, sound);
  }
}

}  // namespace
