// Moveable, sized memory blocks that are handed from one owner to the next: a lunar unit hands
// its stored data to the runtime in one, and the runtime frees it when done.
#pragma once

#include <cstddef>

namespace platform {

struct GlobalMemoryBlock;

// An opaque handle; nullptr is no block. The handle, not a pointer to the bytes, is what passes
// between owners: the bytes are reached only between LockGlobalMemory and UnlockGlobalMemory.
using GlobalMemoryHandle = GlobalMemoryBlock*;

// A new block of `size` zeroed bytes (0 is allowed); nullptr when memory is exhausted.
GlobalMemoryHandle AllocGlobalMemory(std::size_t size);

// The block's bytes, valid until the matching unlock; nullptr for a null handle. Locks nest.
std::byte* LockGlobalMemory(GlobalMemoryHandle handle);

// Ends one lock; true while the block is still locked by another, false once it is not (and for
// a null handle or a block that was not locked).
bool UnlockGlobalMemory(GlobalMemoryHandle handle);

// The size the block was allocated with; 0 for a null handle.
std::size_t GlobalMemorySize(GlobalMemoryHandle handle);

// Frees the block; called once by its current owner. A null handle is ignored.
void FreeGlobalMemory(GlobalMemoryHandle handle);

}  // namespace platform
