/*
 * Drives Input directly, without a window or SDL, and checks what a game would read in each frame.
 * beginFrame ages the state left by the frame before, the event calls then change it, and the
 * getters are read last. The largest test replays a table of frames through apply and compares
 * touches and pointer after each one; the smaller tests cover ignored events, the touch limit,
 * keys, text, the wheel, hovering and the flip of the y axis. Touches outlive their release until
 * a later beginFrame, so listed and held are different things.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// A touch reports this as its deltaTime from its second frame on; in the frame it began it reports
// 0.
constexpr float kDt = 0.02f;
constexpr float kTolerance = 1e-5f;

// Lets a failed comparison print the phase as a word. The switch has no default, so a compiler can
// warn when a new phase is added; the final return covers values outside the enum.
const char* phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  return "?";
}

// One event sent to Input. Up and Cancel do not read position, so the table leaves it out; UpAt
// lifts the finger at a new place.
struct Op {
  enum Kind { Down, Move, Up, UpAt, Cancel } kind;
  int finger;
  Vector2 position{0.0f};
};

// The place in Frame::touches matters: entry i is compared with input.touch(i), so the table also
// fixes the order of the touches.
struct ExpectedTouch {
  int finger;
  TouchPhase phase;
  Vector2 position;
  Vector2 delta;
  float deltaTime;
};

// down and up mark changes within the frame and may both be true, while held is the state at its
// end. position is compared even when nothing is held, since the pointer stays where it was last.
struct ExpectedPointer {
  bool down;
  bool up;
  bool held;
  Vector2 position;
};

// Empty ops stand for a frame in which only time passes; empty touches demand that none are
// listed.
struct Frame {
  std::vector<Op> ops;
  std::vector<ExpectedTouch> touches;
  ExpectedPointer pointer;
};

struct Case {
  const char* name;
  std::vector<Frame> frames;
};

// Expects each call to be accepted, so the table can hold only sequences in which a finger is down
// before it moves, lifts or is canceled.
void apply(Input& input, const Op& op) {
  switch (op.kind) {
    case Op::Down:
      EXPECT_TRUE(input.touchDown(op.finger, op.position));
      break;
    case Op::Move:
      EXPECT_TRUE(input.touchMove(op.finger, op.position));
      break;
    case Op::Up:
      EXPECT_TRUE(input.touchUp(op.finger));
      break;
    case Op::UpAt:
      EXPECT_TRUE(input.touchUp(op.finger, op.position));
      break;
    case Op::Cancel:
      EXPECT_TRUE(input.touchCancel(op.finger));
      break;
  }
}

void expectNear(Vector2 actual, Vector2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what << " x";
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what << " y";
}

// Began must be visible for one whole frame, so an up or cancel in that same frame shows as a
// phase only in the next. The pointer flags do not wait: down and up together give both flags at
// once, and the later Ended frame raises none. When the pointer's finger lifts, another finger
// still held does not inherit the role; the next new touch does.
TEST(InputFrame, ProtocolTable) {
  // The points differ on both axes, so a swapped or missing delta shows up: b - a is (5, 2) and c
  // - b is (285, 18).
  const Vector2 a{10, 20};
  const Vector2 b{15, 22};
  const Vector2 c{300, 40};
  const Vector2 z{0, 0};
  // Each frame: its events, the touches after them, and the pointer as
  // {down this frame, up this frame, held, position}.
  const std::vector<Case> cases = {
      {"down, move, hold, up, gone",
       {
           {{{Op::Down, 0, a}}, {{0, TouchPhase::Began, a, z, 0}}, {true, false, true, a}},
           {{{Op::Move, 0, b}}, {{0, TouchPhase::Moved, b, b - a, kDt}}, {false, false, true, b}},
           {{}, {{0, TouchPhase::Stationary, b, z, kDt}}, {false, false, true, b}},
           {{{Op::Up, 0}}, {{0, TouchPhase::Ended, b, z, kDt}}, {false, true, false, b}},
           {{}, {}, {false, false, false, b}},
       }},
      {"moves within one frame add up; lifting at a new place moves first",
       {
           {{{Op::Down, 0, a}}, {{0, TouchPhase::Began, a, z, 0}}, {true, false, true, a}},
           {{{Op::Move, 0, {12, 20}}, {Op::Move, 0, b}},
            {{0, TouchPhase::Moved, b, b - a, kDt}},
            {false, false, true, b}},
           {{{Op::UpAt, 0, c}}, {{0, TouchPhase::Ended, c, c - b, kDt}}, {false, true, false, c}},
       }},
      {"a move back to where the frame started is still a move, with no delta",
       {
           {{{Op::Down, 0, a}}, {{0, TouchPhase::Began, a, z, 0}}, {true, false, true, a}},
           {{{Op::Move, 0, b}, {Op::Move, 0, a}},
            {{0, TouchPhase::Moved, a, z, kDt}},
            {false, false, true, a}},
       }},
      {"moves in the frame a touch began keep it Began at the newest place",
       {
           {{{Op::Down, 0, a}, {Op::Move, 0, b}},
            {{0, TouchPhase::Began, b, z, 0}},
            {true, false, true, b}},
           {{}, {{0, TouchPhase::Stationary, b, z, kDt}}, {false, false, true, b}},
       }},
      {"down and up in one frame: Began with both pointer flags, then Ended",
       {
           {{{Op::Down, 0, a}, {Op::Up, 0}},
            {{0, TouchPhase::Began, a, z, 0}},
            {true, true, false, a}},
           {{}, {{0, TouchPhase::Ended, a, z, kDt}}, {false, false, false, a}},
           {{}, {}, {false, false, false, a}},
       }},
      {"down, up and down again in one frame are two touches",
       {
           {{{Op::Down, 0, a}, {Op::Up, 0}, {Op::Down, 0, b}},
            {{0, TouchPhase::Began, a, z, 0}, {0, TouchPhase::Began, b, z, 0}},
            {true, true, true, b}},
           {{},
            {{0, TouchPhase::Ended, a, z, kDt}, {0, TouchPhase::Stationary, b, z, kDt}},
            {false, false, true, b}},
           {{}, {{0, TouchPhase::Stationary, b, z, kDt}}, {false, false, true, b}},
       }},
      {"two fingers: the first is the pointer, the second never takes over",
       {
           {{{Op::Down, 0, a}}, {{0, TouchPhase::Began, a, z, 0}}, {true, false, true, a}},
           {{{Op::Down, 1, c}, {Op::Move, 1, b}},
            {{0, TouchPhase::Stationary, a, z, kDt}, {1, TouchPhase::Began, b, z, 0}},
            {false, false, true, a}},
           {{{Op::Up, 0}, {Op::Move, 1, c}},
            {{0, TouchPhase::Ended, a, z, kDt}, {1, TouchPhase::Moved, c, c - b, kDt}},
            {false, true, false, a}},
           {{}, {{1, TouchPhase::Stationary, c, z, kDt}}, {false, false, false, a}},
           {{{Op::Down, 2, b}},
            {{1, TouchPhase::Stationary, c, z, kDt}, {2, TouchPhase::Began, b, z, 0}},
            {true, false, true, b}},
       }},
      {"a canceled pointer is let go without a release",
       {
           {{{Op::Down, 0, a}}, {{0, TouchPhase::Began, a, z, 0}}, {true, false, true, a}},
           {{{Op::Cancel, 0}}, {{0, TouchPhase::Canceled, a, z, kDt}}, {false, false, false, a}},
           {{}, {}, {false, false, false, a}},
       }},
      {"canceled in the frame it began: Canceled next frame",
       {
           {{{Op::Down, 0, a}, {Op::Cancel, 0}},
            {{0, TouchPhase::Began, a, z, 0}},
            {true, false, false, a}},
           {{}, {{0, TouchPhase::Canceled, a, z, kDt}}, {false, false, false, a}},
           {{}, {}, {false, false, false, a}},
       }},
  };

  // The loop variable c hides the position c, which is needed only while the table is built.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One Input lives through all frames of a case, as each frame depends on what the last one
    // left behind.
    Input input;
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      const Frame& frame = c.frames[f];
      input.beginFrame(kDt);
      for (const Op& op : frame.ops) apply(input, op);
      // Stops the test on a mismatch, because the loop below would otherwise ask for touches that
      // do not exist.
      ASSERT_EQ(input.touchCount(), static_cast<int>(frame.touches.size()));
      for (std::size_t i = 0; i < frame.touches.size(); ++i) {
        const ExpectedTouch& e = frame.touches[i];
        const Touch& t = input.touch(static_cast<int>(i));
        const std::string what = "touch " + std::to_string(i);
        EXPECT_EQ(t.fingerId, e.finger) << what;
        EXPECT_STREQ(phaseName(t.phase), phaseName(e.phase)) << what;
        expectNear(t.position, e.position, what + " position");
        expectNear(t.deltaPosition, e.delta, what + " delta");
        EXPECT_NEAR(t.deltaTime, e.deltaTime, kTolerance) << what;
      }
      EXPECT_EQ(input.pointerDownThisFrame(), frame.pointer.down);
      EXPECT_EQ(input.pointerUpThisFrame(), frame.pointer.up);
      EXPECT_EQ(input.pointerHeld(), frame.pointer.held);
      expectNear(input.pointerPosition(), frame.pointer.position, "pointer");
    }
  }
}

TEST(InputFrame, EventsForFingersThatAreNotDownAreIgnored) {
  Input input;
  input.beginFrame(kDt);
  // A refused event must leave no trace, neither a touch in the list nor a raised pointer flag.
  EXPECT_FALSE(input.touchMove(3, {1, 1}));
  EXPECT_FALSE(input.touchUp(3));
  EXPECT_FALSE(input.touchUp(3, {1, 1}));
  EXPECT_FALSE(input.touchCancel(3));
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.pointerUpThisFrame());

  // A touch that has lifted takes no more events, even in the frame it lifted.
  ASSERT_TRUE(input.touchDown(3, {5, 5}));
  ASSERT_TRUE(input.touchUp(3));
  EXPECT_FALSE(input.touchMove(3, {9, 9}));
  EXPECT_FALSE(input.touchUp(3));
  // The lifted touch is still listed at its last place, yet findHeldTouch no longer returns it.
  EXPECT_EQ(input.touch(0).position, Vector2(5, 5));
  EXPECT_EQ(input.findHeldTouch(3), nullptr);
}

TEST(InputFrame, ADoubleDownIsAMove) {
  Input input;
  input.beginFrame(kDt);
  ASSERT_TRUE(input.touchDown(0, {1, 1}));
  // Within the first frame the touch would stay Began; a new frame is needed to see the second
  // down turn into Moved.
  input.beginFrame(kDt);
  ASSERT_TRUE(input.touchDown(0, {4, 5}));
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
  // The delta is (4 - 1, 5 - 1) = (3, 4), measured from the first down.
  EXPECT_EQ(input.touch(0).deltaPosition, Vector2(3, 4));
  EXPECT_FALSE(input.pointerDownThisFrame());
}

TEST(InputFrame, AtMostTenTouchesInAStableOrder) {
  Input input;
  input.beginFrame(kDt);
  for (int finger = 0; finger < Input::kMaxTouches; ++finger) {
    ASSERT_TRUE(input.touchDown(finger, {static_cast<float>(finger), 0}));
  }
  // When the list is full a new finger is refused; no older touch is pushed out to make room.
  EXPECT_FALSE(input.touchDown(99, {1, 1}));
  ASSERT_EQ(input.touchCount(), Input::kMaxTouches);

  // Lifting fingers 2 and 7 keeps the others in the order they went down.
  input.beginFrame(kDt);
  ASSERT_TRUE(input.touchUp(2));
  ASSERT_TRUE(input.touchUp(7));
  // Ended touches still hold their slot for this frame.
  EXPECT_FALSE(input.touchDown(99, {1, 1}));
  // The two ended touches leave here, which takes the count from ten to eight and closes the gaps
  // without reordering.
  input.beginFrame(kDt);
  // Written out for a limit of ten touches, so a change of kMaxTouches needs a change here.
  const std::vector<int> expected = {0, 1, 3, 4, 5, 6, 8, 9};
  ASSERT_EQ(input.touchCount(), static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(input.touch(static_cast<int>(i)).fingerId, expected[i]) << "index " << i;
  }
  EXPECT_TRUE(input.touchDown(99, {1, 1}));
  // A new touch goes to the end, not into the place that finger 2 or 7 had.
  EXPECT_EQ(input.touch(input.touchCount() - 1).fingerId, 99);
}

TEST(InputFrame, CancelAllTouchesLetsEveryFingerGo) {
  Input input;
  input.beginFrame(kDt);
  input.touchDown(0, {1, 1});
  input.touchDown(1, {2, 2});
  // Moves both touches past Began, so that the cancel shows at once.
  input.beginFrame(kDt);
  input.cancelAllTouches();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(input.touch(1).phase, TouchPhase::Canceled);
  // The pointer is let go with no up flag, which lets a caller tell an abandoned press from a
  // finished one.
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_FALSE(input.pointerUpThisFrame());
  input.beginFrame(kDt);
  EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputFrame, KeysAndTextLastOneFrame) {
  Input input;
  input.beginFrame(kDt);
  EXPECT_FALSE(input.backKeyUp());
  input.backKey();
  input.text("Ab");
  // The second call is appended to the first, and its two-byte character must come through whole.
  input.text(" c\xC3\xA9");
  input.backspace();
  input.backspace();
  input.enter();
  EXPECT_TRUE(input.backKeyUp());
  EXPECT_EQ(input.typedText(), "Ab c\xC3\xA9");
  // Backspaces are only counted: typedText keeps its characters, and applying the count is left to
  // the reader of both.
  EXPECT_EQ(input.backspaces(), 2);
  EXPECT_TRUE(input.enterPressed());

  input.beginFrame(kDt);
  EXPECT_FALSE(input.backKeyUp());
  EXPECT_EQ(input.typedText(), "");
  EXPECT_EQ(input.backspaces(), 0);
  EXPECT_FALSE(input.enterPressed());
}

TEST(InputFrame, KeyPressesAddUpWithinAFrameAndLastOne) {
  Input input;
  input.beginFrame(kDt);
  input.keyPress(Key::Right, false);
  input.keyPress(Key::Right, false);
  // The Shift press has its own count and adds nothing to the plain one, so the three calls read
  // as 2 and 1.
  input.keyPress(Key::Right, true);
  input.wheel(1.0f);
  input.wheel(-3.0f);
  EXPECT_EQ(input.keyPresses(Key::Right), 2);
  EXPECT_EQ(input.shiftedKeyPresses(Key::Right), 1);
  EXPECT_EQ(input.keyPresses(Key::Left), 0);
  // Turns in opposite directions cancel out: 1 - 3 = -2.
  EXPECT_FLOAT_EQ(input.wheelNotches(), -2.0f);
  input.beginFrame(kDt);
  EXPECT_EQ(input.keyPresses(Key::Right), 0);
  EXPECT_EQ(input.shiftedKeyPresses(Key::Right), 0);
  EXPECT_FLOAT_EQ(input.wheelNotches(), 0.0f);
}

TEST(InputFrame, TypedTextOverflowStopsAtACharacterBoundary) {
  Input input;
  input.beginFrame(kDt);
  // Leaves room for exactly one byte, the case in which a cut by bytes would keep half a
  // character.
  const std::string filler(Input::kMaxTypedTextBytes - 1, 'x');
  input.text(filler);
  // A two-byte character does not fit in the one byte left: it is dropped whole.
  input.text("\xC3\xA9");
  EXPECT_EQ(input.typedText(), filler);
  // Dropping the character did not close the buffer: a single byte still fits and fills it to the
  // limit, and the z after it is lost.
  input.text("y");
  EXPECT_EQ(input.typedText(), filler + "y");
  input.text("z");
  EXPECT_EQ(input.typedText().size(), Input::kMaxTypedTextBytes);
}

// Hovering sets the position alone. It makes no touch and raises no flag, so a resting mouse
// cannot look like a press.
TEST(InputFrame, AHoveringMouseMovesThePointerButNeverAHeldOne) {
  Input input;
  input.beginFrame(kDt);
  input.pointerHover({30, 40});
  EXPECT_EQ(input.pointerPosition(), Vector2(30, 40));
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.pointerDownThisFrame());
  EXPECT_FALSE(input.pointerHeld());
  // While a finger is the primary pointer, hovering leaves it where the finger is.
  ASSERT_TRUE(input.touchDown(0, {100, 200}));
  input.pointerHover({5, 5});
  EXPECT_EQ(input.pointerPosition(), Vector2(100, 200));
  // The release and another beginFrame free the pointer, and from then on hovering moves it again.
  input.beginFrame(kDt);
  ASSERT_TRUE(input.touchUp(0));
  input.beginFrame(kDt);
  input.pointerHover({7, 8});
  EXPECT_EQ(input.pointerPosition(), Vector2(7, 8));
}

// Only y changes, to height - y: with a height of 600, y 50 becomes 550, while x stays 100. A
// point at half the height maps to itself.
TEST(InputFrame, TopLeftToBottomLeft) {
  struct Conversion {
    Vector2 topLeft;
    float height;
    Vector2 bottomLeft;
  };
  const Conversion cases[] = {
      {{0, 0}, 720, {0, 720}},        // top-left corner
      {{0, 720}, 720, {0, 0}},        // bottom-left corner
      {{1280, 720}, 720, {1280, 0}},  // bottom-right corner
      {{640, 360}, 720, {640, 360}},  // the centre stays put
      {{100, 50}, 600, {100, 550}},
  };
  for (const Conversion& c : cases) {
    const Vector2 p = fromTopLeft(c.topLeft, c.height);
    EXPECT_FLOAT_EQ(p.x, c.bottomLeft.x) << c.topLeft.x << "," << c.topLeft.y;
    EXPECT_FLOAT_EQ(p.y, c.bottomLeft.y) << c.topLeft.x << "," << c.topLeft.y;
  }
}

}  // namespace
}  // namespace engine
