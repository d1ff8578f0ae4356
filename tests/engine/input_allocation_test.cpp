// The per-frame input paths must not touch the heap once running. Allocations are counted
// only between startCounting() and stopCounting(), so the rest of the test binary is not
// affected: through a replaced operator new in a plain build, and through the address
// sanitizer's allocation hook in a sanitized one (where replacing operator new would blind
// its new/delete mismatch checks).

#include "engine/input/input_script_player.h"
#include "engine/input/sdl_input_source.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void startCounting() {
  gAllocations = 0;
  gCounting = true;
}

long stopCounting() {
  gCounting = false;
  return gAllocations;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));

namespace {
void countMalloc(const volatile void*, std::size_t) {
  if (gCounting) ++gAllocations;
}
void ignoreFree(const volatile void*) {}
const bool gHooksInstalled = __sanitizer_install_malloc_and_free_hooks(countMalloc, ignoreFree);
}  // namespace

#else

namespace {
const bool gHooksInstalled = true;

void* countedAllocation(std::size_t size) {
  if (gCounting) ++gAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return countedAllocation(size); }
void* operator new[](std::size_t size) { return countedAllocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

#endif

namespace engine {
namespace {

TEST(InputAllocation, TheCounterSeesAnAllocation) {
  ASSERT_TRUE(gHooksInstalled);
  startCounting();
  // Kept in a volatile so the allocation cannot be optimised away.
  void* volatile p = ::operator new(64);
  const long counted = stopCounting();
  ::operator delete(p);
  EXPECT_GE(counted, 1);
}

TEST(InputAllocation, SteadyFramesAllocateNothing) {
  ASSERT_TRUE(gHooksInstalled);
  Input input;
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
  SDL_Event move = down;
  move.type = SDL_FINGERMOTION;
  move.tfinger.x = 0.5f;
  SDL_Event up = down;
  up.type = SDL_FINGERUP;
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.text[0] = 'k';
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  mouse.button.button = SDL_BUTTON_LEFT;

  startCounting();
  std::size_t handedOut = 0;
  for (int frame = 0; frame < 300; ++frame) {
    input.beginFrame(1.0f / 60.0f);
    handedOut += player.playFrame(frame % 3, input, 600.0f).size();
    source.handle(frame % 3 == 0 ? down : frame % 3 == 1 ? move : up);
    source.handle(text);
    source.handle(mouse);
    mouse.type = mouse.type == SDL_MOUSEBUTTONDOWN ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
    input.backspace();
    input.enter();
    handedOut += input.typedText().size() + static_cast<std::size_t>(input.touchCount());
  }
  const long allocations = stopCounting();
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(handedOut, 0u);
}

}  // namespace
}  // namespace engine
