/*
 * The replaced forms of new obtain memory through one malloc helper, which adds to a shared tally
 * while a shared flag is up; the matching deletes hand it back to free. An AllocationCounter holds
 * no count itself: it zeroes the tally, raises the flag and lowers it when destroyed.
 */
#include "support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* countedAllocate(std::size_t size) noexcept {
  if (gCounting.load(std::memory_order_relaxed)) {
    // Counted before malloc runs, so a failed request counts too.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
  }
  // malloc(0) may return null, which the throwing forms would take for exhaustion; asking for one
  // byte avoids that.
  return std::malloc(size == 0 ? 1 : size);
}

void* countedAllocateOrThrow(std::size_t size) {
  void* p = countedAllocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}


}  // namespace

void* operator new(std::size_t size) { return countedAllocateOrThrow(size); }
void* operator new[](std::size_t size) { return countedAllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return countedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return countedAllocate(size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace testing_support {

AllocationCounter::AllocationCounter() {
  // Zeroed before the flag goes up, so nothing counted in this scope is wiped. The tally is
  // shared, so constructing a second counter restarts the first one's count.
  gAllocations.store(0);
  gCounting.store(true);
}
AllocationCounter::~AllocationCounter() { gCounting.store(false); }
long AllocationCounter::count() const { return gAllocations.load(); }

void recordAllocation() {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace testing_support
