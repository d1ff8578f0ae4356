#include "game/shell/wait_extantion.h"

#include "engine/app/engine.h"
#include "engine/scene/game_object.h"

namespace game {

namespace {

// The routine belongs to mono's scene, so it ends with it; it looks at mono every frame,
// so a component switched off with its object drops the wait too.
engine::Routine waitThenRun(engine::Component* mono, double deadline,
                            std::function<void()> action) {
  const engine::Clock& clock = mono->engine().clock();
  while (clock.realTimePrecise() < deadline) {
    co_await engine::nextFrame();
    if (!mono->gameObject().activeInHierarchy()) co_return;
  }
  action();
}

}  // namespace

engine::RoutineHandle WaitExtantion::Wait(engine::Component& mono, float delay,
                                          std::function<void()> action) {
  engine::Engine& engine = mono.engine();
  const double deadline = engine.clock().realTimePrecise() + double(delay > 0.0f ? delay : 0.0f);
  return engine.routines().start(waitThenRun(&mono, deadline, std::move(action)));
}

}  // namespace game
