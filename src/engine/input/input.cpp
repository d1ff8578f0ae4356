/*
 * Collects input events into a fixed array of touch slots and a set of per-frame flags and
 * counters. beginFrame ages the slots and clears the flags, so it must run before the frame's
 * events. Lifted touches stay in their slots for the game to read and are dropped by a later
 * beginFrame. Alongside the slots, one primary finger drives the pointer state, which moveSlot and
 * release keep in step with its touch.
 */
#include "engine/input/input.h"

#include <cassert>
#include <cstring>

namespace engine {

Vector2 fromTopLeft(Vector2 topLeft, float windowHeight) {
  return {topLeft.x, windowHeight - topLeft.y};
}

void Input::beginFrame(float dt) {
  frameDt_ = dt;
  int kept = 0;
  for (int i = 0; i < count_; ++i) {
    Slot slot = slots_[i];
    const TouchPhase phase = slot.touch.phase;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) continue;
    // A tap within one frame reads as Began in that frame, Ended in the next, and is gone in the
    // one after.
    if (slot.endPending) {
      slot.touch.phase = slot.pendingPhase;
      slot.endPending = false;
    } else {
      slot.touch.phase = TouchPhase::Stationary;
    }
    slot.touch.deltaPosition = Vector2{0.0f};
    slot.touch.deltaTime = dt;
    // Compacting in place keeps the order in which the touches went down.
    slots_[kept++] = slot;
  }
  count_ = kept;

  // Only per-frame results are cleared; the primary finger, the pointer position and the hover
  // state carry over.
  pointerDown_ = false;
  pointerUp_ = false;
  backKeyUp_ = false;
  keyPresses_.fill(0);
  shiftedPresses_.fill(0);
  wheelNotches_ = 0.0f;
  typedLength_ = 0;
  backspaces_ = 0;
  enterPressed_ = false;
}

std::size_t Input::keyIndex(Key key) {
  const auto index = std::size_t(key);
  assert(index < kKeyCount && "Input: Key::Count names no key");
  return index;
}

void Input::keyPress(Key key, bool shift) {
  ++(shift ? shiftedPresses_ : keyPresses_)[keyIndex(key)];
}

void Input::wheel(float notches) { wheelNotches_ += notches; }

Input::Slot* Input::findHeld(int fingerId) {
  for (int i = 0; i < count_; ++i) {
    // The held test matters because a lifted touch with the same id can still occupy a slot this
    // frame.
    if (slots_[i].held && slots_[i].touch.fingerId == fingerId) return &slots_[i];
  }
  return nullptr;
}

const Touch* Input::findHeldTouch(int fingerId) const {
  for (int i = 0; i < count_; ++i) {
    if (slots_[i].held && slots_[i].touch.fingerId == fingerId) return &slots_[i].touch;
  }
  return nullptr;
}

const Touch& Input::touch(int index) const {
  assert(index >= 0 && index < count_ && "Input::touch: index out of range");
  return slots_[index].touch;
}

void Input::moveSlot(Slot& slot, Vector2 position) {
  Touch& t = slot.touch;
  // A touch that began this frame keeps its phase and zero delta, so the game does not miss the
  // press; only its position changes.
  if (t.phase != TouchPhase::Began) {
    // Moves add up: x going 10, 14, 20 within a frame gives 4 + 6 = 10.
    t.deltaPosition += position - t.position;
    if (position != t.position) t.phase = TouchPhase::Moved;
  }
  t.position = position;
  if (t.fingerId == primaryFingerId_) pointerPosition_ = position;
}

bool Input::touchDown(int fingerId, Vector2 position) {
  if (Slot* held = findHeld(fingerId)) {
    moveSlot(*held, position);
    return true;
  }
  // Touches that ended this frame still count, as their slots are freed only by beginFrame.
  if (count_ == kMaxTouches) return false;
  Slot& slot = slots_[count_++];
  // The slot may hold leftovers of an earlier touch.
  slot = Slot{};
  slot.touch.fingerId = fingerId;
  slot.touch.phase = TouchPhase::Began;
  slot.touch.position = position;
  slot.held = true;
  if (primaryFingerId_ == kNoFinger) {
    primaryFingerId_ = fingerId;
    pointerDown_ = true;
    pointerPosition_ = position;
  }
  return true;
}

void Input::pointerHover(Vector2 position) {
  // While a finger or button is held, the pointer belongs to that touch.
  if (primaryFingerId_ != kNoFinger) return;
  pointerPosition_ = position;
  hovering_ = true;
}

bool Input::touchMove(int fingerId, Vector2 position) {
  Slot* slot = findHeld(fingerId);
  if (slot == nullptr) return false;
  moveSlot(*slot, position);
  return true;
}

// Ends the hold at once, so the same finger id can go down again in a new slot, but leaves the
// slot in place for reading.
bool Input::release(int fingerId, TouchPhase phase) {
  Slot* slot = findHeld(fingerId);
  if (slot == nullptr) return false;
  slot->held = false;
  if (slot->touch.phase == TouchPhase::Began) {
    slot->endPending = true;
    slot->pendingPhase = phase;
  } else {
    slot->touch.phase = phase;
  }
  if (fingerId == primaryFingerId_) {
    primaryFingerId_ = kNoFinger;
    hovering_ = false;
    // A cancel frees the primary without reporting a release.
    if (phase == TouchPhase::Ended) pointerUp_ = true;
  }
  return true;
}

bool Input::touchUp(int fingerId) { return release(fingerId, TouchPhase::Ended); }

bool Input::touchUp(int fingerId, Vector2 position) {
  Slot* slot = findHeld(fingerId);
  if (slot == nullptr) return false;
  // The move must come first: after release the finger is no longer primary and pointerPosition_
  // would not follow it.
  moveSlot(*slot, position);
  return release(fingerId, TouchPhase::Ended);
}

bool Input::touchCancel(int fingerId) { return release(fingerId, TouchPhase::Canceled); }

void Input::cancelAllTouches() {
  for (int i = 0; i < count_; ++i) {
    // release leaves count_ and the slot order alone, so the loop can go on safely over the same
    // indices.
    if (slots_[i].held) release(slots_[i].touch.fingerId, TouchPhase::Canceled);
  }
}

void Input::backKey() { backKeyUp_ = true; }

void Input::text(std::string_view utf8) {
  std::size_t n = utf8.size();
  // typedLength_ never exceeds the limit, so this cannot wrap around.
  const std::size_t room = kMaxTypedTextBytes - typedLength_;
  if (n > room) {
    n = room;
    // Back off to the start of a character so the kept text stays valid UTF-8:
    // continuation bytes are 10xxxxxx.
    while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
  }
  if (n == 0) return;
  std::memcpy(typed_.data() + typedLength_, utf8.data(), n);
  typedLength_ += n;
}

void Input::backspace() { ++backspaces_; }

void Input::enter() { enterPressed_ = true; }

}  // namespace engine
