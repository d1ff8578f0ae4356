// The instant replay on the real game: it starts from the board as it stood at the
// strike, ends on the rest the shot came to, plays the same way every time, at half speed
// when asked, and leaves the match exactly as it found it, down to the computer's next
// shot.

#include "scenario/board_play_fixture.h"
#include "scenario/scripted_game.h"
#include "engine/render/mesh_renderer.h"
#include "support/script_play.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace testing_support {
namespace {

using game::mainScript;
using game::ShotRecording;

// What the player sees of every piece and the striker: their models.
struct Models {
  std::array<bool, ShotRecording::kBodies> shown{};
  std::array<engine::Vector3, ShotRecording::kBodies> positions{};
  std::array<engine::Quaternion, ShotRecording::kBodies> rotations{};
};

Models modelsOf(mainScript& g) {
  Models m;
  for (int b = 0; b < ShotRecording::kBodies; ++b) {
    const engine::GameObject* model =
        b == ShotRecording::kStriker ? g.cueBallMeshTrans : g.ballsInnerMeshArray[std::size_t(b)];
    m.shown[std::size_t(b)] = model->activeInHierarchy();
    m.positions[std::size_t(b)] = model->position();
    m.rotations[std::size_t(b)] = model->rotation();
  }
  return m;
}

// Everything of the match a replay could disturb: bodies, models, camera, clock, counts.
struct MatchSnapshot {
  struct Body {
    bool active = false;
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 velocity{0.0f};
    engine::Vector3 angularVelocity{0.0f};
    const engine::GameObject* modelParent = nullptr;
    engine::Vector3 modelLocal{0.0f};
    engine::Quaternion modelLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool modelActive = false;
  };
  std::array<Body, ShotRecording::kBodies> bodies{};
  const engine::GameObject* cameraParent = nullptr;
  engine::Vector3 cameraLocal{0.0f};
  engine::Quaternion cameraLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
  double time = 0.0;
  float timeScale = 0.0f;
  int strikeCount = 0;
  int turn = 0;
  std::array<int, 2> potted{};
  int pottedCount = 0;
  int queen = 0;
  int score = 0;
  bool standing = false;
  bool aiPlaying = false;
  float aimYaw = 0.0f;
  bool guideLineDrawn = false;
  bool guideRingDrawn = false;

  bool operator==(const MatchSnapshot&) const = default;
};

bool operator==(const MatchSnapshot::Body& a, const MatchSnapshot::Body& b) {
  return a.active == b.active && a.position == b.position && a.rotation == b.rotation &&
         a.velocity == b.velocity && a.angularVelocity == b.angularVelocity &&
         a.modelParent == b.modelParent && a.modelLocal == b.modelLocal &&
         a.modelLocalRotation == b.modelLocalRotation && a.modelActive == b.modelActive;
}

MatchSnapshot snapshotOf(mainScript& g, engine::Engine& e) {
  MatchSnapshot s;
  for (int b = 0; b < ShotRecording::kBodies; ++b) {
    const bool striker = b == ShotRecording::kStriker;
    const engine::GameObject* object = striker ? g.cueBallObj : g.ballsArray[std::size_t(b)];
    const engine::Rigidbody* body =
        striker ? g.cueBallRigidbody : g.ballsRigidbodyArray[std::size_t(b)];
    const engine::GameObject* model =
        striker ? g.cueBallMeshTrans : g.ballsInnerMeshArray[std::size_t(b)];
    MatchSnapshot::Body& out = s.bodies[std::size_t(b)];
    out.active = object->activeSelf();
    out.position = object->position();
    out.rotation = object->rotation();
    out.velocity = body->velocity();
    out.angularVelocity = body->angularVelocity();
    out.modelParent = model->parent();
    out.modelLocal = model->localPosition();
    out.modelLocalRotation = model->localRotation();
    out.modelActive = model->activeSelf();
  }
  s.cameraParent = g.cameraObjTransform->parent();
  s.cameraLocal = g.cameraObjTransform->localPosition();
  s.cameraLocalRotation = g.cameraObjTransform->localRotation();
  s.time = e.clock().timePrecise();
  s.timeScale = e.clock().timeScale();
  s.strikeCount = g.strikeCount;
  s.turn = int(mainScript::currentTurn);
  s.potted = g.ballsPottedArray;
  s.pottedCount = g.ballsPottedCount;
  s.queen = int(g.curQueenState);
  s.score = g.scoreValue;
  s.standing = mainScript::ballIsStanding;
  s.aiPlaying = g.aiPlaying;
  s.aimYaw = g.cueRotValueX;
  s.guideLineDrawn = g.guideMainLineRenderer->enabled();
  s.guideRingDrawn = g.guideColRingRenderer->enabled();
  return s;
}

class InstantReplay : public BoardPlayTest {
 protected:
  // A practice shot that pots piece 0 and moves the striker; the models at the strike
  // and at the rest are kept.
  void playAPot() {
    startMatch(mainScript::PRACTICE, mainScript::SOLO);
    lineUpPot(0, 1.0f, 1.0f, 2.0f);
    frames(2);
    atStrike_ = modelsOf(game());
    game().hitTheBall(0.6f);
    ASSERT_GT(waitForRest(), 0.0f);
    atRest_ = modelsOf(game());
    ASSERT_FALSE(game().ballsArray[0]->activeSelf()) << "the shot was meant to pot piece 0";
    frames(10);
  }

  // Plays the replay asked for through to its end; the models of every frame it showed.
  std::vector<Models> watch(int limit = 3000) {
    std::vector<Models> shown;
    frames(1);
    for (int i = 0; i < limit && game().replayView.playing; ++i) {
      shown.push_back(modelsOf(game()));
      frames(1);
    }
    return shown;
  }

  // Plays script lines (keys) from this frame on, one frame each.
  void play(const std::string& script) {
    engine::InputScript checked;
    ASSERT_EQ(checkScript(*engine_, script, checked), "");
    EXPECT_EQ(playScriptFrames(*engine_, checked, kFrame), "");
  }

  int replayEvents(int shot) {
    std::ifstream in(eventsPath_);
    int n = 0;
    const std::string tag = "\"type\":\"replay\"";
    const std::string number = "\"shot\":" + std::to_string(shot) + ",";
    for (std::string line; std::getline(in, line);) {
      n += line.find(tag) != std::string::npos && line.find(number) != std::string::npos;
    }
    return n;
  }

  Models atStrike_;
  Models atRest_;
};

TEST_F(InstantReplay, StartsAtTheStrikeAndEndsOnTheRestTheShotCameTo) {
  playAPot();
  mainScript& g = game();
  ASSERT_TRUE(engine_->scene().get("Canvas/InGame/LeftSideBtnsParent/ReplayBtn").activeInHierarchy());
  ASSERT_TRUE(engine_->eventSystem()->click(
      engine_->scene().get("Canvas/InGame/LeftSideBtnsParent/ReplayBtn")));
  const std::vector<Models> shown = watch();
  ASSERT_GT(shown.size(), 30u);
  EXPECT_EQ(replayEvents(g.strikeCount), 1);

  // The first frame is the board at the strike, the pocketed coin still on it.
  const Models& first = shown.front();
  const Models& last = shown.back();
  for (int b = 0; b < ShotRecording::kBodies; ++b) {
    SCOPED_TRACE("body " + std::to_string(b));
    EXPECT_EQ(first.shown[std::size_t(b)], atStrike_.shown[std::size_t(b)]);
    EXPECT_EQ(first.positions[std::size_t(b)], atStrike_.positions[std::size_t(b)]);
    EXPECT_EQ(first.rotations[std::size_t(b)], atStrike_.rotations[std::size_t(b)]);
    // The last one is the rest, bit for bit, the pocketed coin gone. (The striker is
    // put back on the baseline after the rest, so it is compared with the rest sample.)
    if (b == ShotRecording::kStriker) continue;
    EXPECT_EQ(last.shown[std::size_t(b)], atRest_.shown[std::size_t(b)]);
    if (!atRest_.shown[std::size_t(b)]) continue;
    EXPECT_EQ(last.positions[std::size_t(b)], atRest_.positions[std::size_t(b)]);
    EXPECT_EQ(last.rotations[std::size_t(b)], atRest_.rotations[std::size_t(b)]);
  }
  EXPECT_TRUE(first.shown[0]);
  EXPECT_FALSE(last.shown[0]);
  const game::ReplayPose strikerAtRest =
      g.shotRecording.sample(g.shotRecording.size() - 1)[ShotRecording::kStriker];
  EXPECT_EQ(last.positions[ShotRecording::kStriker], strikerAtRest.position);
  // The striker really travelled in the replay.
  EXPECT_GT(engine::distance(first.positions[ShotRecording::kStriker], strikerAtRest.position),
            1.0f);
}

TEST_F(InstantReplay, LeavesTheMatchExactlyAsItFoundIt) {
  playAPot();
  mainScript& g = game();
  // The guide with lines, so there is a drawn guide for the replay to hide.
  g.guideType = mainScript::FULL;
  g.showGuideWithType(mainScript::FULL);
  frames(2);
  const MatchSnapshot before = snapshotOf(g, *engine_);
  ASSERT_TRUE(before.guideLineDrawn);
  // Started at once, as the end of the frame that asks for it starts it, so that no
  // frame of the match runs between the two snapshots.
  g.replayLastShot();
  g.startRequestedReplay();
  ASSERT_TRUE(g.replayView.playing);
  frames(20);
  // Mid-replay the match stands still underneath: bodies, counts and the clock.
  MatchSnapshot during = snapshotOf(g, *engine_);
  EXPECT_EQ(during.time, before.time);
  for (int b = 0; b < ShotRecording::kBodies; ++b) {
    EXPECT_EQ(during.bodies[std::size_t(b)].position, before.bodies[std::size_t(b)].position);
    EXPECT_EQ(during.bodies[std::size_t(b)].active, before.bodies[std::size_t(b)].active);
  }
  EXPECT_EQ(during.strikeCount, before.strikeCount);
  // The guide of the aim at hand is not drawn over the replay.
  EXPECT_FALSE(during.guideLineDrawn);
  EXPECT_FALSE(during.guideRingDrawn);
  for (int i = 0; i < 3000 && g.replayView.playing; ++i) frames(1);
  ASSERT_FALSE(g.replayView.playing);
  const MatchSnapshot after = snapshotOf(g, *engine_);
  EXPECT_TRUE(after == before);
  for (int b = 0; b < ShotRecording::kBodies; ++b) {
    EXPECT_TRUE(after.bodies[std::size_t(b)] == before.bodies[std::size_t(b)]) << "body " << b;
  }
  EXPECT_EQ(after.cameraParent, before.cameraParent);
  EXPECT_EQ(after.cameraLocal, before.cameraLocal);
  EXPECT_EQ(after.timeScale, 1.0f);
  // And the match plays on: the next shot is taken as usual.
  aimAt(0.0f, 0.0f);
  EXPECT_GT(shoot(0.8f), 0.0f);
  EXPECT_EQ(g.strikeCount, before.strikeCount + 1);
}

TEST_F(InstantReplay, PlaysTheSameEveryTimeAndTakesTwiceAsLongAtHalfSpeed) {
  playAPot();
  mainScript& g = game();
  const float duration = g.shotRecording.duration();
  ASSERT_GT(duration, 0.5f);
  struct Case {
    bool halfSpeed;
    float rate;
  };
  std::vector<Models> firstFull;
  for (const Case c : {Case{false, 1.0f}, Case{true, 0.5f}, Case{false, 1.0f}}) {
    SCOPED_TRACE(c.halfSpeed ? "half speed" : "full speed");
    g.replayView.halfSpeed = c.halfSpeed;
    g.replayLastShot();
    const std::vector<Models> shown = watch();
    // The shot's seconds at the rate, then the rest held for 0.8 s, a frame either way.
    const float expected = (duration / c.rate + 0.8f) / kFrame;
    EXPECT_NEAR(float(shown.size()), expected, 3.0f);
    if (c.halfSpeed) continue;
    if (firstFull.empty()) {
      firstFull = shown;
      continue;
    }
    ASSERT_EQ(shown.size(), firstFull.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].positions, firstFull[i].positions) << "frame " << i;
      EXPECT_EQ(shown[i].shown, firstFull[i].shown) << "frame " << i;
    }
  }
}

TEST_F(InstantReplay, IsRefusedWhileTheShotRunsAndEndsByTheKeyOrTheBackKey) {
  startMatch(mainScript::PRACTICE, mainScript::SOLO);
  mainScript& g = game();
  // No shot yet: nothing to replay.
  EXPECT_FALSE(g.canReplay());
  EXPECT_FALSE(engine_->scene().get("Canvas/InGame/LeftSideBtnsParent/ReplayBtn").activeSelf());
  aimAt(0.0f, 0.0f);
  frames(2);
  g.hitTheBall(1.0f);
  frames(5);
  ASSERT_FALSE(mainScript::ballIsStanding);
  g.replayLastShot();
  frames(1);
  EXPECT_FALSE(g.replayView.playing) << "a replay while pieces move";
  ASSERT_GT(waitForRest(), 0.0f);
  frames(2);
  EXPECT_TRUE(engine_->scene().get("Canvas/InGame/LeftSideBtnsParent/ReplayBtn").activeSelf());

  // Not while a finger is down on the board: the frozen match would miss its release.
  play("0 touch-down 640 420\n1 key r\n3 touch-up\n");
  EXPECT_FALSE(g.replayView.playing) << "a replay would still be playing two frames on";
  frames(2);

  // R starts it and R ends it at once.
  play("0 key r\n");
  ASSERT_TRUE(g.replayView.playing);
  EXPECT_TRUE(engine_->scene().get("Canvas/InGame/ReplayBar").activeSelf());
  EXPECT_FALSE(g.replayView.halfSpeed);
  frames(10);
  play("0 key r\n");
  EXPECT_FALSE(g.replayView.playing);
  EXPECT_FALSE(engine_->scene().get("Canvas/InGame/ReplayBar").activeSelf());

  // Shift+R plays at half speed; the back key ends it and opens the pause screen.
  play("0 key shift+r\n");
  ASSERT_TRUE(g.replayView.playing);
  EXPECT_TRUE(g.replayView.halfSpeed);
  play("0 key back\n");
  EXPECT_FALSE(g.replayView.playing);
  EXPECT_TRUE(g.bGamePaused);
  EXPECT_EQ(engine_->clock().timeScale(), 0.0f) << "the pause keeps its own stopped clock";
}

// Two runs of the same seeded match against the computer, one with a replay of the
// player's shot while the computer is about to play and one of the computer's own shot:
// the computer plays the same shot and the board comes to the same rest in both.
class InstantReplayAgainstTheComputer : public scenario::ScriptedGameTest {
 protected:
  struct Run {
    MatchSnapshot state;
    int replayFrames = 0;
    int computerShot = 0;
  };

  Run play(bool withReplays) {
    Run run;
    // A seed whose toss gives the player the break.
    scenario::ScriptedGame g(dataDir_, 1280, 720, 1);
    mainScript& game = g.game();
    EXPECT_EQ(g.play("0 call setGameMode 0\n0 call setModeType 0\n0 call onAiLevelSelected 1\n"
                     "0 call startNewGame\n",
                     0),
              "");
    for (int i = 0; i < 1200 && !(game.tossDone && mainScript::ballIsStanding); ++i) g.frames(1);
    EXPECT_TRUE(game.tossDone);
    EXPECT_EQ(mainScript::currentTurn, game::PLAYER_1);
    // The power meter slides in.
    g.frames(60);
    // The player's break; then the computer's turn begins.
    EXPECT_EQ(g.play("0 slider Canvas/InGame/PowerMeters/Parent/SetPower/Slider 1\n"
                     "1 click Canvas/InGame/PowerMeters/Parent/SetPower/StrikeBtn\n",
                     0),
              "");
    for (int i = 0; i < 1200 && !(mainScript::ballIsStanding && game.strikeCount == 1); ++i)
      g.frames(1);
    g.frames(30);
    EXPECT_TRUE(game.aiPlaying) << "the computer was meant to play next";
    // The frame that asks for a replay plays on as usual; the run without replays plays
    // that frame too.
    const auto replay = [&] {
      if (!withReplays) {
        g.frames(1);
        return;
      }
      game.replayLastShot();
      g.frames(1);
      EXPECT_TRUE(game.replayView.playing);
      while (game.replayView.playing && run.replayFrames < 5000) {
        g.frames(1);
        ++run.replayFrames;
      }
    };
    replay();
    // The computer places, aims and strikes, and its shot comes to rest.
    for (int i = 0; i < 3000 && !(mainScript::ballIsStanding && game.strikeCount == 2); ++i)
      g.frames(1);
    EXPECT_EQ(game.strikeCount, 2);
    g.frames(1);
    run.computerShot = game.shotRecording.shot();
    replay();
    g.frames(600);
    run.state = snapshotOf(game, g.engine());
    return run;
  }
};

TEST_F(InstantReplayAgainstTheComputer, ReplaysChangeNothingOfTheMatchThatFollows) {
  const Run plain = play(false);
  const Run replayed = play(true);
  EXPECT_GT(replayed.replayFrames, 60);
  EXPECT_EQ(plain.computerShot, 2);
  EXPECT_EQ(replayed.computerShot, 2);
  MatchSnapshot a = plain.state;
  MatchSnapshot b = replayed.state;
  EXPECT_EQ(a.time, b.time);
  for (int k = 0; k < ShotRecording::kBodies; ++k) {
    EXPECT_EQ(a.bodies[std::size_t(k)].active, b.bodies[std::size_t(k)].active) << k;
    EXPECT_EQ(a.bodies[std::size_t(k)].position, b.bodies[std::size_t(k)].position) << k;
    EXPECT_EQ(a.bodies[std::size_t(k)].rotation, b.bodies[std::size_t(k)].rotation) << k;
  }
  EXPECT_EQ(a.strikeCount, b.strikeCount);
  EXPECT_EQ(a.turn, b.turn);
  EXPECT_EQ(a.potted, b.potted);
  EXPECT_EQ(a.queen, b.queen);
  EXPECT_EQ(a.aimYaw, b.aimYaw);
}

}  // namespace
}  // namespace testing_support
