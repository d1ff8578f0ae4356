#include "engine/physics/bullet_allocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <atomic>
#include <mutex>
#include <new>

namespace engine::physics_detail {

namespace {

// Size classes of 16 << k bytes up to 4 KB; larger blocks (Bullet's growing arrays) are
// few and go to the heap every time, marked as such. Fresh blocks come from operator new,
// so whatever counts the program's allocations counts Bullet's with them.
constexpr int kClasses = 9;
constexpr std::size_t kSmallest = 16;
constexpr std::size_t kLargestPooled = kSmallest << (kClasses - 1);
constexpr std::uint32_t kUnpooled = 0xffffffffu;
// Each block is preceded by a header naming its class, padded so the block stays aligned
// as malloc aligns.
constexpr std::size_t kHeader = alignof(std::max_align_t);

struct FreeBlock {
  FreeBlock* next;
};

struct Pools {
  std::mutex mutex;  // the EXPERT search steps its own world on a worker thread
  std::array<FreeBlock*, kClasses> free{};
  std::atomic<std::uint64_t> fresh{0};
};

Pools& pools() {
  // Never destroyed: Bullet objects of static lifetime may free blocks at exit.
  static Pools* instance = new Pools();
  return *instance;
}

int classOf(std::size_t size) {
  int k = 0;
  std::size_t capacity = kSmallest;
  while (capacity < size) {
    capacity <<= 1;
    ++k;
  }
  return k;
}

void* allocate(std::size_t size) {
  Pools& p = pools();
  if (size > kLargestPooled) {
    p.fresh.fetch_add(1, std::memory_order_relaxed);
    auto* raw = static_cast<unsigned char*>(::operator new(kHeader + size));
    *reinterpret_cast<std::uint32_t*>(raw) = kUnpooled;
    return raw + kHeader;
  }
  const int k = classOf(size);
  {
    std::lock_guard lock(p.mutex);
    if (FreeBlock* block = p.free[std::size_t(k)]) {
      p.free[std::size_t(k)] = block->next;
      return block;
    }
  }
  p.fresh.fetch_add(1, std::memory_order_relaxed);
  auto* raw = static_cast<unsigned char*>(::operator new(kHeader + (kSmallest << k)));
  *reinterpret_cast<std::uint32_t*>(raw) = std::uint32_t(k);
  return raw + kHeader;
}

void release(void* pointer) {
  if (pointer == nullptr) return;
  unsigned char* raw = static_cast<unsigned char*>(pointer) - kHeader;
  const std::uint32_t k = *reinterpret_cast<const std::uint32_t*>(raw);
  if (k == kUnpooled) {
    ::operator delete(raw);
    return;
  }
  Pools& p = pools();
  auto* block = new (pointer) FreeBlock{nullptr};
  std::lock_guard lock(p.mutex);
  block->next = p.free[k];
  p.free[k] = block;
}

}  // namespace

void useBulletPools() {
  static const bool installed = [] {
    (void)pools();
    btAlignedAllocSetCustom(allocate, release);
    return true;
  }();
  (void)installed;
}

std::uint64_t bulletHeapAllocations() { return pools().fresh.load(std::memory_order_relaxed); }

}  // namespace engine::physics_detail
