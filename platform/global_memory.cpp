/*
 * Implements the handle as a pointer to a small heap record that holds the bytes, their size and a
 * lock count.
 */
#include "platform/global_memory.h"

#include <memory>
#include <new>

namespace platform {

struct GlobalMemoryBlock {
    std::unique_ptr<std::byte[]> bytes;
    std::size_t size = 0;
    int lockCount = 0;
};

GlobalMemoryHandle AllocGlobalMemory(std::size_t size)
{
    // Owned here until the release at the end, so a failed byte allocation frees the record too.
    auto block = std::unique_ptr<GlobalMemoryBlock>(new (std::nothrow) GlobalMemoryBlock);
    if (!block) {
        return nullptr;
    }
    // One byte at least, so that even an empty block locks to a real address.
    block->bytes.reset(new (std::nothrow) std::byte[size == 0 ? 1 : size]());
    if (!block->bytes) {
        return nullptr;
    }
    block->size = size;
    return block.release();
}

std::byte* LockGlobalMemory(GlobalMemoryHandle handle)
{
    if (handle == nullptr) {
        return nullptr;
    }
    ++handle->lockCount;
    return handle->bytes.get();
}

bool UnlockGlobalMemory(GlobalMemoryHandle handle)
{
    if (handle == nullptr || handle->lockCount == 0) {
        return false;
    }
    // After two locks the first unlock returns true and the second false.
    --handle->lockCount;
    return handle->lockCount > 0;
}

std::size_t GlobalMemorySize(GlobalMemoryHandle handle)
{
    return handle == nullptr ? 0 : handle->size;
}

void FreeGlobalMemory(GlobalMemoryHandle handle)
{
    // The record's unique_ptr releases the bytes along with it.
    delete handle;
}

}  // namespace platform
