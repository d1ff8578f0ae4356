#pragma once
// Bullet allocates through its own hook, not operator new. Including this header in a
// program that links allocation_counter.cpp counts those allocations with the rest: the
// hook is in place before the first Bullet object is made. It only wraps malloc and free,
// so whatever Bullet takes before it or after it is freed the same way.

#include "support/allocation_counter.h"

#include <cstdlib>

// Bullet's allocator hook, as LinearMath/btAlignedAllocator.h declares it (Bullet's headers
// are private to the engine's target).
void btAlignedAllocSetCustom(void* (*allocFunc)(std::size_t), void (*freeFunc)(void*));

namespace testing_support {

inline void* countedBulletAlloc(std::size_t size) {
  recordAllocation();
  return std::malloc(size);
}
inline void countedBulletFree(void* p) { std::free(p); }

[[maybe_unused]] inline const bool kBulletAllocationsCounted = [] {
  btAlignedAllocSetCustom(countedBulletAlloc, countedBulletFree);
  return true;
}();

}  // namespace testing_support
