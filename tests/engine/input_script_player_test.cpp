/*
 * Plays parsed input scripts frame by frame and checks where each event goes. Touch and key lines
 * are fed straight into Input, while clicks, texts, sliders and calls are handed back to the
 * caller, who can turn them into UiActions. For each frame, beginFrame must come before playFrame,
 * because it starts the new frame's input state. The player itself keeps no position, so a frame
 * number is passed in each time.
 */
#include "engine/input/input_script_player.h"

#include "engine/app/engine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Scripts measure y from the top and Input from the bottom, so a script y of 100 becomes 720 - 100
// = 620.
constexpr float kHeight = 720.0f;

// Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. After a
// failed parse the test goes on with whatever script the result holds.
InputScript parseOrFail(const std::string& text) {
  ScriptParseResult result = InputScript::parse(text);
  EXPECT_TRUE(result.ok()) << result.error->message;
  return std::move(result.script);
}

// Reduces events to their line numbers in the script, which is enough to tell which ones came back
// and in what order.
std::vector<int> linesOf(std::span<const ScriptEvent> events) {
  std::vector<int> lines;
  for (const ScriptEvent& e : events) lines.push_back(e.line);
  return lines;
}

const std::string kScript =
    "0 touch-down 640 100\n"       // line 1
    "0 click Canvas/Play\n"        // line 2
    "0 call setGameMode 2\n"       // line 3
    "2 touch-move 700 300\n"       // line 4
    "2 slider Canvas/Power 0.5\n"  // line 5
    "2 touch-move 710 310\n"       // line 6
    "3 touch-up\n"                 // line 7
    "3 key back\n"                 // line 8
    "6 text Canvas/Name Bo Po\n";  // line 9

TEST(InputScriptPlayer, HandsOutEachFramesEventsInFileOrder) {
  const InputScriptPlayer player(parseOrFail(kScript));
  EXPECT_EQ(player.lastFrame(), 6);

  struct Step {
    int frame;
    std::vector<int> appLines;  // lines of the events handed back
    int touchCount;
    TouchPhase phase;  // of touch 0, when there is one
    Vector2 position;  // of touch 0, bottom-left pixels
    bool backKey;
  };
  // On frame 2 both moves are applied and the last one wins: 710 across and 720 - 310 = 410 up. On
  // frame 3 the lifted touch is still listed, as Ended, and it is gone on frame 4. Rows without a
  // touch have placeholder phases and positions that are not compared.
  const std::vector<Step> steps = {
      {0, {2, 3}, 1, TouchPhase::Began, {640, 620}, false},
      {1, {}, 1, TouchPhase::Stationary, {640, 620}, false},
      {2, {5}, 1, TouchPhase::Moved, {710, 410}, false},
      {3, {}, 1, TouchPhase::Ended, {710, 410}, true},
      {4, {}, 0, TouchPhase::Began, {}, false},
      {5, {}, 0, TouchPhase::Began, {}, false},
      {6, {9}, 0, TouchPhase::Began, {}, false},
      {7, {}, 0, TouchPhase::Began, {}, false},
  };
  Input input;
  for (const Step& s : steps) {
    SCOPED_TRACE("frame " + std::to_string(s.frame));
    input.beginFrame(1.0f / 60.0f);
    const std::span<const ScriptEvent> events = player.playFrame(s.frame, input, kHeight);
    EXPECT_EQ(linesOf(events), s.appLines);
    // Stops here on a wrong count, since touch(0) below needs a touch to exist.
    ASSERT_EQ(input.touchCount(), s.touchCount);
    if (s.touchCount > 0) {
      EXPECT_EQ(input.touch(0).fingerId, InputScriptPlayer::kFingerId);
      EXPECT_EQ(input.touch(0).phase, s.phase);
      EXPECT_EQ(input.touch(0).position, s.position);
    }
    EXPECT_EQ(input.backKeyUp(), s.backKey);
  }
}

TEST(InputScriptPlayer, KeyLinesArePressesOfTheirFrame) {
  const InputScriptPlayer player(
      parseOrFail("1 key right\n1 key right\n1 key shift+left\n2 key space\n"));
  Input input;
  input.beginFrame(1.0f / 60.0f);
  EXPECT_TRUE(player.playFrame(1, input, kHeight).empty());
  // Two equal lines in one frame are two presses, not one held key.
  EXPECT_EQ(input.keyPresses(Key::Right), 2);
  EXPECT_EQ(input.shiftedKeyPresses(Key::Left), 1);
  EXPECT_EQ(input.keyPresses(Key::Space), 0);
  input.beginFrame(1.0f / 60.0f);
  EXPECT_TRUE(player.playFrame(2, input, kHeight).empty());
  // beginFrame has dropped the presses of frame 1.
  EXPECT_EQ(input.keyPresses(Key::Right), 0);
  EXPECT_EQ(input.keyPresses(Key::Space), 1);
}

// A touch line without a finger field means finger 0. The ids Input reports are kFingerId plus the
// finger number.
TEST(InputScriptPlayer, EachFingerIsATouchOfItsOwn) {
  const InputScriptPlayer player(parseOrFail(
      "0 touch-down 100 100\n0 touch-down 300 100 1\n1 touch-move 80 100\n"
      "1 touch-move 320 100 1\n2 touch-up 1\n"));
  Input input;
  for (int frame = 0; frame <= 1; ++frame) {
    input.beginFrame(1.0f / 60.0f);
    player.playFrame(frame, input, kHeight);
  }
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(0).fingerId, InputScriptPlayer::kFingerId);
  EXPECT_EQ(input.touch(1).fingerId, InputScriptPlayer::kFingerId + 1);
  // From x = 100 to 80 for finger 0 and from 300 to 320 for finger 1, so each delta is taken from
  // that finger's own last position.
  EXPECT_EQ(input.touch(0).deltaPosition, Vector2(-20, 0));
  EXPECT_EQ(input.touch(1).deltaPosition, Vector2(20, 0));
  input.beginFrame(1.0f / 60.0f);
  player.playFrame(2, input, kHeight);
  // The finger lifted in this frame still counts until the next beginFrame.
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(1).phase, TouchPhase::Ended);
  EXPECT_TRUE(input.pointerHeld()) << "finger 0 still holds the primary pointer";
}

TEST(InputScriptPlayer, DeltaOfAFrameWithTwoMovesSpansBoth) {
  const InputScriptPlayer player(parseOrFail(kScript));
  Input input;
  for (int frame = 0; frame <= 2; ++frame) {
    input.beginFrame(1.0f / 60.0f);
    player.playFrame(frame, input, kHeight);
  }
  ASSERT_EQ(input.touchCount(), 1);
  // From (640, 620) at the end of frame 1 to (710, 410) after both moves of frame 2, which gives
  // (70, -210). The position in between, (700, 420), does not show.
  EXPECT_EQ(input.touch(0).deltaPosition, Vector2(70, -210));
  EXPECT_TRUE(input.pointerHeld());
}

TEST(InputScriptPlayer, AppEventsCarryTheirFields) {
  const InputScriptPlayer player(parseOrFail(kScript));
  const std::span<const ScriptEvent> frame0 = player.appEvents(0);
  ASSERT_EQ(frame0.size(), 2u);
  EXPECT_EQ(frame0[0].command, ScriptCommand::Click);
  EXPECT_EQ(frame0[0].path, "Canvas/Play");
  EXPECT_EQ(frame0[1].command, ScriptCommand::Call);
  EXPECT_EQ(frame0[1].method, "setGameMode");
  // The script has only the text 2; the parser has already sorted it as an int.
  EXPECT_EQ(frame0[1].argument.kind, ArgKind::Int);
  EXPECT_EQ(frame0[1].argument.intValue, 2);
  const std::span<const ScriptEvent> frame6 = player.appEvents(6);
  ASSERT_EQ(frame6.size(), 1u);
  EXPECT_EQ(frame6[0].text, "Bo Po");

  // Asking again, or out of order, gives the same events: the player keeps no position.
  EXPECT_EQ(linesOf(player.appEvents(2)), std::vector<int>{5});
  EXPECT_EQ(linesOf(player.appEvents(0)), (std::vector<int>{2, 3}));
  // Frames before the first or past the last event give an empty span, not an error.
  EXPECT_TRUE(player.appEvents(-1).empty());
  EXPECT_TRUE(player.appEvents(1000).empty());
}

TEST(InputScriptPlayer, AppEventsBecomeTheActionsTheEngineRuns) {
  const InputScript script = parseOrFail(
      "0 click Canvas/Play\n"
      "0 text Canvas/Name Bo Po\n"
      "0 slider Canvas/Power 0.25\n"
      "0 call setGameMode 2\n"
      "0 call startNewGame\n");
  struct Expected {
    UiAction::Kind kind;
    std::string_view target;
    std::string_view text;
    float value;
  };
  // Call actions carry their argument as text, "2" and not the number, because the operation table
  // does the conversion. A call without an argument has empty text. Only sliders fill in the
  // value.
  const Expected expected[] = {
      {UiAction::Kind::Click, "Canvas/Play", "", 0.0f},
      {UiAction::Kind::Text, "Canvas/Name", "Bo Po", 0.0f},
      {UiAction::Kind::Slider, "Canvas/Power", "", 0.25f},
      {UiAction::Kind::Call, "setGameMode", "2", 0.0f},
      {UiAction::Kind::Call, "startNewGame", "", 0.0f},
  };
  // Must hold before the loop, which indexes the script's events by the length of the expected
  // table.
  ASSERT_EQ(script.events().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const UiAction action = uiActionOf(script.events()[i]);
    EXPECT_EQ(action.kind, expected[i].kind);
    EXPECT_EQ(action.target, expected[i].target);
    EXPECT_EQ(action.text, expected[i].text);
    EXPECT_EQ(action.value, expected[i].value);
  }
}

TEST(InputScriptPlayer, OutlivesItsScriptAndHandlesAnEmptyOne) {
  std::optional<InputScriptPlayer> player;
  {
    const InputScript script = parseOrFail("4 click A\n");
    // The script is destroyed at the end of this block, so the player has to own what it needs.
    // The checks after the block read its events.
    player.emplace(script);
  }
  ASSERT_EQ(player->appEvents(4).size(), 1u);
  EXPECT_EQ(player->appEvents(4)[0].path, "A");

  const InputScriptPlayer empty{InputScript{}};
  // With no events the last frame is -1, so a loop from 0 up to and including lastFrame runs no
  // frames.
  EXPECT_EQ(empty.lastFrame(), -1);
  Input input;
  input.beginFrame(0.02f);
  EXPECT_TRUE(empty.playFrame(0, input, kHeight).empty());
  EXPECT_EQ(input.touchCount(), 0);
}

}  // namespace
}  // namespace engine
