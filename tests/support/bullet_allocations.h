#pragma once
// Bullet allocates through its own hook, not operator new; the engine points that hook at
// its pools (see engine/physics/bullet_allocator.h), which take every fresh block through
// operator new. A program that links allocation_counter.cpp therefore counts Bullet's
// allocations with the rest; a block the pools hand out again is no allocation.

#include "support/allocation_counter.h"
