#pragma once
// The real game with one finger (or two) driven frame by frame the way the app feeds
// touches, and the camera's view of the board.
//
//   startMatch(mainScript::PRACTICE, mainScript::SOLO);
//   press(boardSpot()); moveBy({10, 0}); hold(); release();

#include <functional>

#include "engine/render/camera.h"
#include "scenario/board_play_fixture.h"

namespace testing_support {

class AimingTest : public BoardPlayTest {
 protected:
  static constexpr int kFinger = 0;
  static constexpr int kSecondFinger = 1;

  engine::Camera& camera() { return *engine_->mainCamera(); }

  // One frame; `feed` gives it its input events, as the app does between the frame's
  // start and its stages.
  void frame(const std::function<void(engine::Input&)>& feed) {
    engine_->beginFrame(kFrame);
    feed(engine_->input());
    (void)engine_->runFrame();
  }
  void hold(int n = 1) { frames(n); }

  // The finger goes down at a window point (origin bottom-left), moves by a number of
  // pixels in one frame, lifts.
  void press(engine::Vector2 at, int finger = kFinger) {
    at_[finger] = at;
    frame([&](engine::Input& in) { (void)in.touchDown(finger, at); });
  }
  void moveBy(engine::Vector2 delta, int finger = kFinger) {
    at_[finger] += delta;
    frame([&](engine::Input& in) { (void)in.touchMove(finger, at_[finger]); });
  }
  void release(int finger = kFinger) {
    frame([&](engine::Input& in) { (void)in.touchUp(finger); });
  }
  // Press, `moves` frames of `perFrame` pixels, a still frame, release.
  void swipe(engine::Vector2 from, engine::Vector2 perFrame, int moves = 1) {
    press(from);
    for (int i = 0; i < moves; ++i) moveBy(perFrame);
    hold();
    release();
  }

  // Where a world point is seen, in window pixels (origin bottom-left).
  engine::Vector2 onScreen(const engine::Vector3& world) {
    const engine::Vector3 p = camera().worldToScreenPoint(world);
    return {p.x, p.y};
  }
  // A spot on the board 4 units from the striker towards the centre, clear of the UI.
  engine::Vector2 boardSpot() {
    const engine::Vector3 striker = game().cueBallObj->position();
    const engine::Vector3 centre(0.0f, striker.y, 0.0f);
    return onScreen(striker + engine::normalise(centre - striker) * 4.0f);
  }

  engine::Vector2 at_[2] = {engine::Vector2(0.0f), engine::Vector2(0.0f)};
};

}  // namespace testing_support
