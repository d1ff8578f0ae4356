#pragma once
// Bullet's heap, through free lists by block size: a body taken out of the simulation and
// put back (a pocketed piece on a new board) frees and remakes its broadphase proxy and
// tree node, which would otherwise be a trip to the heap each time. Blocks freed are kept
// for the next allocation of their size class, so once play has reached its most bodies
// and pairs at once, Bullet makes no new allocation. Internal to src/engine/physics.

#include <cstddef>
#include <cstdint>

namespace engine::physics_detail {

// Hands Bullet's allocations to the pools, once per process, before the first world is
// made; later calls do nothing.
void useBulletPools();

// How many blocks the pools have taken from the heap so far (large blocks, which go to
// malloc every time, included): steady play leaves it unchanged.
[[nodiscard]] std::uint64_t bulletHeapAllocations();

}  // namespace engine::physics_detail
