#pragma once
// The OpenGL entry points the renderer draws with. The desktop loads them through epoxy
// from whatever context the driver gives (3.3 core, or ES 3.0 on some drivers); the web
// build has only OpenGL ES 3.0 (WebGL2), linked directly.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

// Whether the current context is desktop OpenGL rather than OpenGL ES.
[[nodiscard]] inline bool isDesktopContext() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

// The current context's version times ten (33 for 3.3, 30 for ES 3.0).
[[nodiscard]] inline int contextVersion() {
#ifdef __EMSCRIPTEN__
  // WebGL2 is OpenGL ES 3.0, which the context creation insisted on.
  return 30;
#else
  return epoxy_gl_version();
#endif
}

}  // namespace engine::gl
