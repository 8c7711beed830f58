/*
 * Exercises memory blocks that are owned through a handle and reached through an address obtained
 * by locking. The order is allocate, lock, use, unlock, free. Unlocking reports whether locks
 * remain, so false after the last unlock is the normal outcome.
 */
#include "platform/global_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

TEST(GlobalMemory, BlockKeepsItsBytesAndSizeAcrossLocks)
{
    GlobalMemoryHandle block = AllocGlobalMemory(16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalMemorySize(block), 16u);

    std::byte* bytes = LockGlobalMemory(block);
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(std::all_of(bytes, bytes + 16, [](std::byte b) { return b == std::byte{0}; }));
    // The text is exactly 16 characters, so it fills the block and its terminator is not copied.
    std::memcpy(bytes, "stored unit data", 16);
    EXPECT_FALSE(UnlockGlobalMemory(block));

    // The next owner locks the same handle and finds the bytes.
    std::byte* again = LockGlobalMemory(block);
    EXPECT_EQ(std::memcmp(again, "stored unit data", 16), 0);
    EXPECT_FALSE(UnlockGlobalMemory(block));
    FreeGlobalMemory(block);
}

TEST(GlobalMemory, LocksNest)
{
    GlobalMemoryHandle block = AllocGlobalMemory(4);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(UnlockGlobalMemory(block));  // not locked
    LockGlobalMemory(block);
    LockGlobalMemory(block);
    // Two locks are held: the first unlock leaves one and returns true, the second leaves none and
    // returns false.
    EXPECT_TRUE(UnlockGlobalMemory(block));
    EXPECT_FALSE(UnlockGlobalMemory(block));
    FreeGlobalMemory(block);
}

TEST(GlobalMemory, EmptyBlocksAndNullHandles)
{
    // A size of zero still gives a real handle and a lockable address.
    GlobalMemoryHandle empty = AllocGlobalMemory(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GlobalMemorySize(empty), 0u);
    EXPECT_NE(LockGlobalMemory(empty), nullptr);
    UnlockGlobalMemory(empty);
    FreeGlobalMemory(empty);

    EXPECT_EQ(LockGlobalMemory(nullptr), nullptr);
    EXPECT_FALSE(UnlockGlobalMemory(nullptr));
    EXPECT_EQ(GlobalMemorySize(nullptr), 0u);
    FreeGlobalMemory(nullptr);
}

}  // namespace
}  // namespace platform
