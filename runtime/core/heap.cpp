#include "runtime/core/heap.h"

#include <cstdlib>
#include <unordered_set>

#include "runtime/core/runtime_error.h"

namespace runtime {
namespace {

// Blocks handed out and not yet freed. RuntimeFree looks a pointer up here, which is what lets it
// ignore the program's constant texts and any other memory that is not the heap's.
std::unordered_set<const void*>& LiveBlocks()
{
    static std::unordered_set<const void*> blocks;
    return blocks;
}

}  // namespace

void* RuntimeAlloc(std::size_t size)
{
    void* block = std::calloc(size == 0 ? 1 : size, 1);
    if (block == nullptr) {
        RuntimeError("内存不足");
    }
    LiveBlocks().insert(block);
    return block;
}

void RuntimeFree(const void* block)
{
    if (block == nullptr || LiveBlocks().erase(block) == 0) {
        return;
    }
    std::free(const_cast<void*>(block));
}

bool IsRuntimeBlock(const void* block)
{
    return block != nullptr && LiveBlocks().contains(block);
}

std::size_t LiveBlockCount()
{
    return LiveBlocks().size();
}

}  // namespace runtime
