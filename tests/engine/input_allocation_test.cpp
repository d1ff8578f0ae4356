// Proves that the per-frame input paths (Input, the SDL source and the script player)
// allocate nothing once running.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input_script_player.h"
#include "engine/input/sdl_input_source.h"
#include "support/allocation_counter.h"

using testing_support::AllocationCounter;

namespace engine {
namespace {

TEST(InputAllocation, TheCounterSeesAnAllocation) {
  // Without this, a counter that never counts would make the test below pass vacuously.
  AllocationCounter counter;
  // make_unique for an int makes one heap allocation, so the count must be exactly 1, not merely
  // above zero.
  auto p = std::make_unique<int>(7);
  EXPECT_EQ(counter.count(), 1);
  EXPECT_EQ(*p, 7);
}

TEST(InputAllocation, SteadyFramesAllocateNothing) {
  Input input;
  // Everything that may allocate while being set up, such as parsing the script and building the
  // player, is done before the counter exists.
  SdlInputSource source(input, 800, 600);
  const ScriptParseResult parsed = InputScript::parse(
      "0 touch-down 10 10\n0 click Canvas/A\n1 touch-move 20 20\n1 key back\n"
      "2 touch-up\n2 call go 1\n");
  ASSERT_TRUE(parsed.ok());
  const InputScriptPlayer player(parsed.script);

  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.touchId = 1;
  down.tfinger.fingerId = 42;
  // Copied from the press so that touch and finger ids match and the three events describe one
  // finger.
  SDL_Event move = down;
  move.type = SDL_FINGERMOTION;
  move.tfinger.x = 0.5f;
  SDL_Event up = down;
  up.type = SDL_FINGERUP;
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The rest of the event is zeroed, so this one character is already a terminated string.
  text.text.text[0] = 'k';
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  mouse.button.button = SDL_BUTTON_LEFT;

  std::size_t handedOut = 0;
  long allocations = 0;
  {
    AllocationCounter counter;
    for (int frame = 0; frame < 300; ++frame) {
      input.beginFrame(1.0f / 60.0f);
      // The script's frames 0 to 2 are replayed 100 times. Frame 2 lifts the touch, so the next
      // round can put it down again.
      handedOut += player.playFrame(frame % 3, input, 600.0f).size();
      source.handle(frame % 3 == 0 ? down : frame % 3 == 1 ? move : up);
      source.handle(text);
      source.handle(mouse);
      // Even frames send a press and odd frames a release.
      mouse.type = mouse.type == SDL_MOUSEBUTTONDOWN ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
      input.backspace();
      input.enter();
      handedOut += input.typedText().size() + static_cast<std::size_t>(input.touchCount());
    }
    // Read before the scope ends, so the expectations below are not counted.
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0);
  // Shows that the loop really handed out events, text or touches, so that zero allocations does
  // not just mean zero work.
  EXPECT_GT(handedOut, 0u);
}

}  // namespace
}  // namespace engine
