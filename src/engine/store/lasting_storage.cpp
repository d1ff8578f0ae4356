#include "engine/store/lasting_storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void persistDataDir() {
#ifdef __EMSCRIPTEN__
  // The page defines the copy (web/page.js); a page without it keeps data for the visit.
  EM_ASM({
    if (Module.carromPersist) Module.carromPersist();
  });
#endif
}

}  // namespace engine
