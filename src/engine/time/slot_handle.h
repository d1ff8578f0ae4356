#pragma once
// The id of something a runner owns (a routine, a tween): a slot index and the generation
// of that slot, so a handle to something that has ended never refers to its successor.

#include <cstdint>
#include <limits>

namespace engine {

template <typename Tag>
struct SlotHandle {
  static constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();

  std::uint32_t slot = kNoSlot;
  std::uint32_t generation = 0;

  // False for a default-constructed handle; a valid handle may still refer to something
  // that has ended (ask its runner).
  [[nodiscard]] constexpr bool valid() const { return slot != kNoSlot; }
  friend constexpr bool operator==(const SlotHandle&, const SlotHandle&) = default;
};

}  // namespace engine
