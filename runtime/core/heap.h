// The runtime's heap: every text and byte-data block that the runtime hands out, and every text
// that a program builds, lives here. A live-block count lets tests prove that a handler frees
// what it allocates.
#pragma once

#include <cstddef>

namespace runtime {

// A new zeroed block of `size` bytes (at least one byte is reserved, so the result is never
// absent). Exhausted memory is a runtime error.
void* RuntimeAlloc(std::size_t size);

// Frees a live block of this heap. An absent pointer and any pointer that is not a live block
// (a constant text of the program, a block already freed, foreign memory) are ignored.
void RuntimeFree(const void* block);

// True while `block` is a live block of this heap.
bool IsRuntimeBlock(const void* block);

// How many blocks are allocated and not yet freed.
std::size_t LiveBlockCount();

}  // namespace runtime
