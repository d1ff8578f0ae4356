/*
 * Translates SDL events into calls on Input and into flags for quitting, resizing, focus, exposure
 * and fullscreen. pollEvents drains the queue through handle, which can also be given single
 * events. Real fingers are tracked in fingers_, whose slots supply the small ids Input sees, while
 * the mouse has its own id and mouseHeld_. The stored window size is needed to convert every
 * position, so it must follow the window.
 */
#include "engine/input/sdl_input_source.h"

#include <SDL.h>

#include <cstring>
#include <string_view>

namespace engine {

SdlInputSource::SdlInputSource(Input& input, int windowWidth, int windowHeight)
    : input_(input), width_(windowWidth), height_(windowHeight) {}

void SdlInputSource::setWindowSize(int width, int height) {
  width_ = width;
  height_ = height;
}

Vector2 SdlInputSource::mousePosition(int x, int y) const {
  return fromTopLeft({static_cast<float>(x), static_cast<float>(y)}, static_cast<float>(height_));
}

Vector2 SdlInputSource::fingerPosition(float x, float y) const {
  // SDL reports fingers normalised to the window, 0 .. 1 from the top-left corner.
  const float w = static_cast<float>(width_);
  const float h = static_cast<float>(height_);
  // Scaled to pixels before the flip, which works in pixels: x = 0.25 in a window 800 wide becomes
  // 200.
  return fromTopLeft({x * w, y * h}, h);
}

// Returns the slot index plus one, or -1 when the finger is not tracked. Callers subtract one to
// get back to the slot. Both ids must match, because a finger id is looked up together with its
// touch device.
int SdlInputSource::findFinger(std::int64_t touchId, std::int64_t sdlFingerId) const {
  for (std::size_t i = 0; i < fingers_.size(); ++i) {
    const FingerMapping& m = fingers_[i];
    if (m.used && m.touchId == touchId && m.sdlFingerId == sdlFingerId) {
      return static_cast<int>(i) + 1;
    }
  }
  return -1;
}

// Takes the first free slot, so ids are reused after a finger lifts; -1 means all are taken. The
// caller must have ruled out an existing mapping with findFinger, or one finger would occupy two
// slots.
int SdlInputSource::mapFinger(std::int64_t touchId, std::int64_t sdlFingerId) {
  for (std::size_t i = 0; i < fingers_.size(); ++i) {
    FingerMapping& m = fingers_[i];
    if (!m.used) {
      m = {true, touchId, sdlFingerId};
      return static_cast<int>(i) + 1;
    }
  }
  return -1;
}

void SdlInputSource::loseFocus() {
  // The button-up or finger-up may go to whichever window took the focus; a touch left
  // held would keep aiming or dragging after the player has moved on.
  input_.cancelAllTouches();
  mouseHeld_ = false;
  // A finger still on the glass now has no slot, so its later motion and release are ignored until
  // it goes down again.
  fingers_ = {};
}

bool SdlInputSource::handleGameKey(const SDL_Event& event) {
  // Holding an arrow keeps turning the aim or the power; Space and R act once a press.
  Key key = Key::Count;
  bool repeats = true;
  // Scancodes name physical keys, so R is the same key position in every keyboard layout.
  switch (event.key.keysym.scancode) {
    case SDL_SCANCODE_LEFT: key = Key::Left; break;
    case SDL_SCANCODE_RIGHT: key = Key::Right; break;
    case SDL_SCANCODE_UP: key = Key::Up; break;
    case SDL_SCANCODE_DOWN: key = Key::Down; break;
    case SDL_SCANCODE_SPACE: key = Key::Space; repeats = false; break;
    case SDL_SCANCODE_R: key = Key::R; repeats = false; break;
    default: return false;
  }
  // Ignores the repeats of Space and R but lets those of the arrows through.
  if (event.key.repeat != 0 && !repeats) return false;
  input_.keyPress(key, (event.key.keysym.mod & KMOD_SHIFT) != 0);
  return true;
}

// The result tells whether the event was used. Hovering and F11 have an effect yet return false.
bool SdlInputSource::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also send mouse events made from touches, marked SDL_TOUCH_MOUSEID. The finger
      // cases handle those touches, so taking both would count one touch twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
        return false;
      }
      // Follows whether Input accepted the press. After a refusal, motion counts as hovering and
      // the release is ignored.
      mouseHeld_ = input_.touchDown(kMouseFingerId, mousePosition(event.button.x, event.button.y));
      return mouseHeld_;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      if (!mouseHeld_) {
        // No drag, but a pointer-following image still follows the mouse.
        input_.pointerHover(mousePosition(event.motion.x, event.motion.y));
        return false;
      }
      return input_.touchMove(kMouseFingerId, mousePosition(event.motion.x, event.motion.y));
    case SDL_MOUSEBUTTONUP:
      // mouseHeld_ is also false after loseFocus, so a release that arrives later does not end a
      // touch already cancelled.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
          !mouseHeld_) {
        return false;
      }
      mouseHeld_ = false;
      return input_.touchUp(kMouseFingerId, mousePosition(event.button.x, event.button.y));

    case SDL_FINGERDOWN: {
      // The reverse of the mouse check: touches that SDL makes from the mouse are skipped, as the
      // mouse cases cover them.
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      if (findFinger(event.tfinger.touchId, event.tfinger.fingerId) >= 0) return false;
      const int id = mapFinger(event.tfinger.touchId, event.tfinger.fingerId);
      if (id < 0) return false;
      if (!input_.touchDown(id, fingerPosition(event.tfinger.x, event.tfinger.y))) {
        // Gives the slot back when Input refuses the touch; otherwise it would stay taken and the
        // finger's motion would be passed on.
        fingers_[static_cast<std::size_t>(id - 1)] = {};
        return false;
      }
      return true;
    }
    case SDL_FINGERMOTION: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      const int id = findFinger(event.tfinger.touchId, event.tfinger.fingerId);
      if (id < 0) return false;
      return input_.touchMove(id, fingerPosition(event.tfinger.x, event.tfinger.y));
    }
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      const int id = findFinger(event.tfinger.touchId, event.tfinger.fingerId);
      if (id < 0) return false;
      // The slot is freed whatever touchUp returns; id is a local copy and still names the touch.
      fingers_[static_cast<std::size_t>(id - 1)] = {};
      return input_.touchUp(id, fingerPosition(event.tfinger.x, event.tfinger.y));
    }

    // Back acts on release, so holding the key down does not repeat it.
    case SDL_KEYUP:
      if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
          event.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
        input_.backKey();
        return true;
      }
      return false;
    case SDL_KEYDOWN:
      switch (event.key.keysym.scancode) {
        case SDL_SCANCODE_BACKSPACE:
          // Key repeat deletes one more character per repeat, as in any text field.
          input_.backspace();
          return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
          // Unlike Backspace, a held Enter counts once.
          if (event.key.repeat != 0) return false;
          input_.enter();
          return true;
        case SDL_SCANCODE_F11:
          // Held down, the key repeats; the window switches once per press.
          if (event.key.repeat == 0) fullscreenToggled_ = true;
          return false;
        default:
          return handleGameKey(event);
      }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
      // SDL reports a flipped wheel with the opposite sign, so it is negated back: y = 1 when
      // flipped becomes -1 notch.
      const float notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                ? -float(event.wheel.y)
                                : float(event.wheel.y);
      // A purely horizontal scroll has y = 0 and is not used.
      if (notches == 0.0f) return false;
      input_.wheel(notches);
      return true;
    }
    case SDL_TEXTINPUT: {
      // A hand-built event need not be terminated inside its buffer.
      const char* text = event.text.text;
      input_.text(std::string_view(text, strnlen(text, sizeof(event.text.text))));
      return true;
    }

    case SDL_QUIT:
      quitRequested_ = true;
      return true;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        // SDL can send both events for one resize. Handling the second merely stores the same size
        // again.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          setWindowSize(event.window.data1, event.window.data2);
          sizeChanged_ = true;
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          loseFocus();
          focusLost_ = true;
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          exposed_ = true;
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

void SdlInputSource::pollEvents() {
  // Comes before the loop so that flags raised by handle below are still set when the caller reads
  // them.
  clearFrameFlags();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event);
}

}  // namespace engine
