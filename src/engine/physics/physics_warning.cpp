/*
 * Wraps a printf-style message in a prefix and line end, passing the variable arguments on to
 * vfprintf.
 */
#include "engine/physics/physics_warning.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

void physicsWarning(const char* format, ...) {
  std::fputs("physics: ", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
}

}  // namespace engine
