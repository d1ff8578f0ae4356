#pragma once
// Runs an action once after a delay of real time, on a component's behalf.

#include <functional>

#include "engine/time/routine.h"

namespace engine {
class Component;
}  // namespace engine

namespace game {

class WaitExtantion {
 public:
  // Calls action once, delay seconds of real time from now (the game's time scale does not
  // slow it), unless mono's object has gone inactive by then or mono's scene has been
  // replaced: the wait is then dropped and the action never runs. The handle stops it
  // early.
  static engine::RoutineHandle Wait(engine::Component& mono, float delay,
                                    std::function<void()> action);
};

}  // namespace game
