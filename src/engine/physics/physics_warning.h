#pragma once
// The one channel through which the physics layer reports input it refused.

namespace engine {

// Writes "physics: <message>" and a newline to stderr. For programmer mistakes that have a
// safe fallback (a negative radius, a NaN velocity), never for per-step conditions.
void physicsWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
