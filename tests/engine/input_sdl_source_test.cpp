/*
 * Feeds hand-built SDL events to an SdlInputSource and checks what comes out in the Input it was
 * constructed with. Small builders fill a zeroed SDL_Event, Fixture pairs a new Input with a
 * source for an 800 by 600 window, and a typical test opens a frame with beginFrame, passes events
 * to handle and reads touches, pointer, keys or text back. The window size and the quit request
 * are read from the source itself. The last test sends its events through SDL's real queue and
 * pollEvents instead.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/input/sdl_input_source.h"

namespace engine {
namespace {

// Expected positions follow from this size: SDL counts y from the top and Input from the bottom,
// so a mouse y of 50 becomes 600 - 50 = 550.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Any type but SDL_MOUSEBUTTONDOWN yields a released state. Passing SDL_TOUCH_MOUSEID as which
// marks the event as the mouse copy SDL makes of a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The button mask in motion.state stays zero, so the source can tell a drag from a hover only by
// the press it handled earlier.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// x and y are fractions of the window measured from its top left corner, not pixels. A finger is
// named by id and device together.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// keysym.sym and keysym.mod stay zero, so the tests rely on a mapping by scancode with no modifier
// held.
SDL_Event key(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.scancode = scancode;
  return e;
}

// strncpy writes no terminator when the text fills its limit, so one byte is held back and the
// zeroed event supplies the end. Longer text is cut by bytes, which may split a UTF-8 character.
SDL_Event textInput(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
  return e;
}

// data1 and data2 carry the new width and height for size events; the focus event leaves them at
// zero.
SDL_Event windowEvent(Uint8 which, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = which;
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}

// input must stay declared before source: members are constructed in declaration order, and source
// takes input in its constructor.
struct Fixture {
  Input input;
  SdlInputSource source{input, kWidth, kHeight};
};

TEST(InputSdlSource, LeftMouseButtonIsTouchZeroInBottomLeftPixels) {
  Fixture f;
  f.input.beginFrame(0.02f);
  EXPECT_FALSE(f.source.handle(mouseMotion(5, 5)));  // no button held: no touch
  ASSERT_TRUE(f.source.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50)));
  // Motion in the frame of the press moves the touch but leaves it Began, so the position below is
  // (120, 600 - 60), not the place of the press.
  ASSERT_TRUE(f.source.handle(mouseMotion(120, 60)));
  ASSERT_EQ(f.input.touchCount(), 1);
  EXPECT_EQ(f.input.touch(0).fingerId, SdlInputSource::kMouseFingerId);
  EXPECT_EQ(f.input.touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(f.input.touch(0).position, Vector2(120, 540));
  EXPECT_TRUE(f.input.pointerDownThisFrame());

  f.input.beginFrame(0.02f);
  ASSERT_TRUE(f.source.handle(mouseMotion(130, 70)));
  EXPECT_EQ(f.input.touch(0).phase, TouchPhase::Moved);
  // Down on the screen is negative here: y goes from 600 - 60 = 540 to 600 - 70 = 530.
  EXPECT_EQ(f.input.touch(0).deltaPosition, Vector2(10, -10));

  f.input.beginFrame(0.02f);
  // The release brings its own position, so the touch ends at y 600 - 80 = 520 although no motion
  // event led there.
  ASSERT_TRUE(f.source.handle(mouseButton(SDL_MOUSEBUTTONUP, 140, 80)));
  EXPECT_EQ(f.input.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(f.input.touch(0).position, Vector2(140, 520));
  EXPECT_TRUE(f.input.pointerUpThisFrame());
  // For motion, the result tells whether a touch took it, not whether anything changed.
  EXPECT_FALSE(f.source.handle(mouseMotion(150, 90)));  // released: motion is no drag
  // but the pointer follows the hovering mouse.
  EXPECT_EQ(f.input.pointerPosition(), Vector2(150, 510));

  // The ended touch stayed readable for the whole frame of its release; beginFrame is what removes
  // it.
  f.input.beginFrame(0.02f);
  EXPECT_EQ(f.input.touchCount(), 0);
}

// SDL can report one physical action as both mouse and touch, so copies in either direction must
// be dropped. Moves and releases without a matching press must also leave the pointer flags alone.
TEST(InputSdlSource, EventsThatMustNotMakeATouch) {
  struct Case {
    const char* name;
    SDL_Event event;
  };
  const Case cases[] = {
      {"right button", mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT)},
      {"middle button", mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_MIDDLE)},
      {"mouse press made from a touch",
       mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
      {"mouse release made from a touch",
       mouseButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
      {"mouse motion made from a touch", mouseMotion(10, 10, SDL_TOUCH_MOUSEID)},
      {"touch made from the mouse", finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
      {"finger motion of a finger never down", finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f)},
      {"finger up of a finger never down", finger(SDL_FINGERUP, 5, 0.5f, 0.5f)},
      {"mouse release with no press", mouseButton(SDL_MOUSEBUTTONUP, 10, 10)},
  };
  for (const Case& c : cases) {
    // A new pair for each case keeps a held button or finger from giving a later release something
    // to match.
    Fixture f;
    f.input.beginFrame(0.02f);
    EXPECT_FALSE(f.source.handle(c.event)) << c.name;
    EXPECT_EQ(f.input.touchCount(), 0) << c.name;
    EXPECT_FALSE(f.input.pointerDownThisFrame()) << c.name;
    EXPECT_FALSE(f.input.pointerUpThisFrame()) << c.name;
  }
}

TEST(InputSdlSource, MouseFromTouchDoesNotDoubleAFinger) {
  // What a touch screen sends: the finger, then SDL's mouse copy of it.
  Fixture f;
  f.input.beginFrame(0.02f);
  f.source.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  // Were this copy accepted, the count below would be 2 for a single finger on the screen.
  f.source.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 400, 300, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  ASSERT_EQ(f.input.touchCount(), 1);
  EXPECT_EQ(f.input.touch(0).fingerId, 1);
}

TEST(InputSdlSource, FingersAreScaledByTheWindowAndGetSmallIds) {
  Fixture f;
  f.input.beginFrame(0.02f);
  // The place is (0.25 * 800, 600 - 0.5 * 600) = (200, 300). The touch gets the small id 1 instead
  // of SDL's 1001.
  ASSERT_TRUE(f.source.handle(finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f)));
  ASSERT_TRUE(f.source.handle(finger(SDL_FINGERDOWN, 2002, 1.0f, 0.0f)));
  // The same finger pressed twice is one touch.
  EXPECT_FALSE(f.source.handle(finger(SDL_FINGERDOWN, 2002, 1.0f, 0.0f)));
  ASSERT_EQ(f.input.touchCount(), 2);
  EXPECT_EQ(f.input.touch(0).fingerId, 1);
  EXPECT_EQ(f.input.touch(0).position, Vector2(200, 300));
  EXPECT_EQ(f.input.touch(1).fingerId, 2);
  // A fraction of 1.0 lands on the window's edge, 800, not on the last pixel, 799.
  EXPECT_EQ(f.input.touch(1).position, Vector2(800, 600));

  f.input.beginFrame(0.02f);
  ASSERT_TRUE(f.source.handle(finger(SDL_FINGERMOTION, 1001, 0.5f, 0.75f)));
  EXPECT_EQ(f.input.touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(f.input.touch(0).position, Vector2(400, 150));
  // The second finger sent nothing in this frame, and that alone makes it Stationary.
  EXPECT_EQ(f.input.touch(1).phase, TouchPhase::Stationary);
  ASSERT_TRUE(f.source.handle(finger(SDL_FINGERUP, 1001, 0.5f, 1.0f)));
  EXPECT_EQ(f.input.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(f.input.touch(0).position, Vector2(400, 0));

  // Id 1 is free again and goes to the next finger; the same SDL id on another device is
  // another finger.
  f.input.beginFrame(0.02f);
  // Finger 2002 of device 1 is still held with id 2 at index 0. The new touch is listed after it
  // although its id is lower, so an index must not be taken for an id.
  ASSERT_TRUE(f.source.handle(finger(SDL_FINGERDOWN, 2002, 0.0f, 0.0f, 2)));
  ASSERT_EQ(f.input.touchCount(), 2);
  EXPECT_EQ(f.input.touch(1).fingerId, 1);
  EXPECT_EQ(f.input.touch(1).position, Vector2(0, 600));
}

// Back acts on release, while backspace and enter act on the press. Auto-repeat counts for
// backspace, so holding it keeps deleting, but not for enter, so one long press confirms once.
TEST(InputSdlSource, KeysTable) {
  struct Case {
    const char* name;
    SDL_Event event;
    bool backKey;
    int backspaces;
    bool enter;
  };
  const Case cases[] = {
      {"Escape released", key(SDL_KEYUP, SDL_SCANCODE_ESCAPE), true, 0, false},
      {"Escape pressed", key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), false, 0, false},
      {"system back released", key(SDL_KEYUP, SDL_SCANCODE_AC_BACK), true, 0, false},
      {"system back pressed", key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK), false, 0, false},
      {"backspace", key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE), false, 1, false},
      {"backspace repeat", key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, 1), false, 1, false},
      {"backspace released", key(SDL_KEYUP, SDL_SCANCODE_BACKSPACE), false, 0, false},
      {"return", key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), false, 0, true},
      {"keypad enter", key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER), false, 0, true},
      {"return repeat", key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, 1), false, 0, false},
      {"a letter key", key(SDL_KEYDOWN, SDL_SCANCODE_A), false, 0, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.input.beginFrame(0.02f);
    f.source.handle(c.event);
    EXPECT_EQ(f.input.backKeyUp(), c.backKey) << c.name;
    EXPECT_EQ(f.input.backspaces(), c.backspaces) << c.name;
    EXPECT_EQ(f.input.enterPressed(), c.enter) << c.name;
  }
}

// A held arrow goes on counting through key repeat, but a held space does not. A press with Shift
// goes to a counter of its own and leaves the plain one at 0.
TEST(InputSdlSource, GameKeysAndTheWheel) {
  struct Case {
    const char* name;
    SDL_Event event;
    Key key;
    int presses;
    int shifted;
  };
  // Changed by hand because key() has no parameter for modifiers.
  SDL_Event shiftedLeft = key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
  shiftedLeft.key.keysym.mod = KMOD_LSHIFT;
  const Case cases[] = {
      {"left", key(SDL_KEYDOWN, SDL_SCANCODE_LEFT), Key::Left, 1, 0},
      {"left held repeats", key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, 1), Key::Left, 1, 0},
      {"left with Shift", shiftedLeft, Key::Left, 0, 1},
      {"right", key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT), Key::Right, 1, 0},
      {"up", key(SDL_KEYDOWN, SDL_SCANCODE_UP), Key::Up, 1, 0},
      {"down", key(SDL_KEYDOWN, SDL_SCANCODE_DOWN), Key::Down, 1, 0},
      {"space", key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), Key::Space, 1, 0},
      {"space held does not strike again", key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1), Key::Space,
       0, 0},
      {"r", key(SDL_KEYDOWN, SDL_SCANCODE_R), Key::R, 1, 0},
      {"r released", key(SDL_KEYUP, SDL_SCANCODE_R), Key::R, 0, 0},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.input.beginFrame(0.02f);
    f.source.handle(c.event);
    EXPECT_EQ(f.input.keyPresses(c.key), c.presses) << c.name;
    EXPECT_EQ(f.input.shiftedKeyPresses(c.key), c.shifted) << c.name;
  }

  Fixture f;
  f.input.beginFrame(0.02f);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  EXPECT_TRUE(f.source.handle(wheel));
  wheel.wheel.y = 1;
  // A flipped wheel reports its amount with the sign reversed, so 1 counts as -1 and the frame's
  // total is 2 - 1 = 1.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_TRUE(f.source.handle(wheel));
  EXPECT_FLOAT_EQ(f.input.wheelNotches(), 1.0f);
  f.input.beginFrame(0.02f);
  EXPECT_FLOAT_EQ(f.input.wheelNotches(), 0.0f);
}

TEST(InputSdlSource, TextInputIsAppendedInOrder) {
  Fixture f;
  f.input.beginFrame(0.02f);
  ASSERT_TRUE(f.source.handle(textInput("Ra")));
  // The accented letter is two bytes of UTF-8 that must arrive together and unchanged. The space
  // after \xA9 also ends the escape, which would otherwise swallow following hex digits.
  ASSERT_TRUE(f.source.handle(textInput("j\xC3\xA9 K")));
  EXPECT_EQ(f.input.typedText(), "Raj\xC3\xA9 K");

  // A buffer filled to the last byte with no terminator is read to its end and no further.
  SDL_Event full{};
  full.type = SDL_TEXTINPUT;
  std::memset(full.text.text, 'q', sizeof(full.text.text));
  f.input.beginFrame(0.02f);
  ASSERT_TRUE(f.source.handle(full));
  // The expected length comes from the array itself, so a read that searched for a zero byte past
  // the end would not match.
  EXPECT_EQ(f.input.typedText(), std::string(sizeof(full.text.text), 'q'));
}

TEST(InputSdlSource, QuitStaysRequested) {
  Fixture f;
  EXPECT_FALSE(f.source.quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_TRUE(f.source.handle(quit));
  // Clearing the frame flags must not drop a quit, or a loop that looks later would miss it.
  f.source.clearFrameFlags();
  EXPECT_TRUE(f.source.quitRequested());
}

TEST(InputSdlSource, ResizeChangesTheSizeAndRaisesTheFlagForAFrame) {
  // SDL has two events for a new size, and either one alone has to be enough.
  for (Uint8 which : {SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_RESIZED}) {
    Fixture f;
    EXPECT_FALSE(f.source.windowSizeChanged());
    ASSERT_TRUE(f.source.handle(windowEvent(which, 1024, 768)));
    EXPECT_TRUE(f.source.windowSizeChanged());
    EXPECT_EQ(f.source.windowWidth(), 1024);
    EXPECT_EQ(f.source.windowHeight(), 768);
    // This lowers the flag only; the width and height stay for later conversions.
    f.source.clearFrameFlags();
    EXPECT_FALSE(f.source.windowSizeChanged());

    // Later coordinates use the new size.
    f.input.beginFrame(0.02f);
    f.source.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 8));
    f.source.handle(finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f));
    ASSERT_EQ(f.input.touchCount(), 2);
    // The mouse gives 768 - 8 = 760 and the finger (0.5 * 1024, 768 - 0.25 * 768) = (512, 576).
    // With the old size they would be at y 592 and (400, 450).
    EXPECT_EQ(f.input.touch(0).position, Vector2(10, 760));
    EXPECT_EQ(f.input.touch(1).position, Vector2(512, 576));
  }
}

TEST(InputSdlSource, LosingFocusCancelsHeldTouches) {
  Fixture f;
  f.input.beginFrame(0.02f);
  f.source.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  f.source.handle(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  // The touches need a second frame, because a cancel in the frame a touch began shows only in the
  // next one.
  f.input.beginFrame(0.02f);
  ASSERT_TRUE(f.source.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
  ASSERT_EQ(f.input.touchCount(), 2);
  EXPECT_EQ(f.input.touch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(f.input.touch(1).phase, TouchPhase::Canceled);
  // A cancel is not a release, so code that acts on pointer up does not fire when focus is lost.
  EXPECT_FALSE(f.input.pointerUpThisFrame());
  // The releases that come after are of nothing held.
  EXPECT_FALSE(f.source.handle(mouseButton(SDL_MOUSEBUTTONUP, 10, 10)));
  EXPECT_FALSE(f.source.handle(finger(SDL_FINGERUP, 3, 0.5f, 0.5f)));
  EXPECT_FALSE(f.source.handle(mouseMotion(20, 20)));
}

TEST(InputSdlSource, PollEventsDrainsTheQueue) {
  // The queue works only while SDL's event subsystem runs, hence this call and the matching quit
  // after the inner block has destroyed the fixture.
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  {
    Fixture f;
    // Starting SDL may queue events of its own, which would mix with those pushed below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    std::vector<SDL_Event> pushed = {
        windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 200),
        mouseButton(SDL_MOUSEBUTTONDOWN, 40, 50),
        key(SDL_KEYUP, SDL_SCANCODE_ESCAPE),
    };
    for (SDL_Event& e : pushed) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    f.input.beginFrame(0.02f);
    f.source.pollEvents();
    EXPECT_TRUE(f.source.windowSizeChanged());
    ASSERT_EQ(f.input.touchCount(), 1);
    // Events are handled in queue order: the resize to height 200 comes first, so the press lands
    // at 200 - 50 = 150 rather than 600 - 50 = 550.
    EXPECT_EQ(f.input.touch(0).position, Vector2(40, 150));
    EXPECT_TRUE(f.input.backKeyUp());
    // With a null pointer SDL_PollEvent only reports whether something is waiting and removes
    // nothing.
    EXPECT_EQ(SDL_PollEvent(nullptr), 0);

    // Nothing new: the resize flag of the last poll is gone.
    f.input.beginFrame(0.02f);
    // pollEvents lowers the old flags itself, so its caller has no need for clearFrameFlags.
    f.source.pollEvents();
    EXPECT_FALSE(f.source.windowSizeChanged());
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace engine
