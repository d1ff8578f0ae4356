#pragma once
// Counts heap allocations while an AllocationCounter is alive. The program that links
// allocation_counter.cpp has its global allocation functions replaced by malloc/free plus
// this counter; outside a counting scope allocation is ordinary.

namespace testing_support {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;
  [[nodiscard]] long count() const;
};

// Counts one allocation made outside operator new (a library's own allocator hook), if a
// counter is alive.
void recordAllocation();

}  // namespace testing_support
