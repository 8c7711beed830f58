// Byte data in a unit's property store: a block of the program's read-only data is referred to,
// any other block is copied, and either way a read gives back the bytes as they were written.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/core/heap.h"
#include "runtime/core/read_only_data.h"
#include "runtime/core/texts.h"
#include "runtime/core/unit_type.h"
#include "runtime/units/property_store.h"

namespace runtime {
namespace {

struct FourByteBlock {
    std::int32_t marker;
    std::int32_t length;
    std::uint8_t bytes[4];
};
constexpr FourByteBlock kProgramBlock = {1, 4, {1, 2, 3, 4}};  // read-only program data
FourByteBlock g_writableBlock = {1, 4, {1, 2, 3, 4}};          // the program's, but writable

TEST(ReadOnlyProgramData, IsTheExecutablesConstantDataOnly)
{
    FourByteBlock onStack = kProgramBlock;
    std::vector<std::uint8_t> onHeap(12, 1);
    const struct {
        const char* what;
        const void* address;
        std::size_t size;
        bool readOnly;
    } cases[] = {
        {"constant block", &kProgramBlock, sizeof kProgramBlock, true},
        {"writable global", &g_writableBlock, sizeof g_writableBlock, false},
        {"stack", &onStack, sizeof onStack, false},
        {"heap", onHeap.data(), onHeap.size(), false},
        {"null", nullptr, 0, false},
        {"constant block, far longer than any segment", &kProgramBlock, std::size_t{1} << 40, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsReadOnlyProgramData(c.address, c.size), c.readOnly) << c.what;
}

TEST(PropertyStoreByteData, ProgramDataIsReferredToAndAnyOtherBlockCopied)
{
    const std::array<rtabi::PropertyRecord, 1> records = {rtabi::PropertyRecord{.type = PropByteData}};
    constexpr OwnPropertyIndex kPicture{0};
    void* heapBlock = NewByteData(std::vector<std::uint8_t>{1, 2, 3, 4});
    const struct {
        const char* what;
        void* writable;  // the caller's bytes, changed after the write; nullptr for constant data
        const void* block;
        bool referred;
    } cases[] = {
        {"constant block", nullptr, &kProgramBlock, true},
        {"writable global", &g_writableBlock, &g_writableBlock, false},
        {"runtime heap", heapBlock, heapBlock, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PropertyStore store(records);
        rtabi::PropertyValueCell cell{};
        cell.data = c.block;
        store.Write(kPicture, cell);
        if (c.writable != nullptr)
            static_cast<std::uint8_t*>(c.writable)[kByteDataHeaderSize] = 99;  // the caller's own

        rtabi::PropertyValueCell read{};
        store.Read(kPicture, read);
        EXPECT_EQ(read.data == c.block, c.referred);
        const std::vector<std::uint8_t> expected = {1, 2, 3, 4};
        const auto bytes = store.Bytes(kPicture);
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), expected);
        const auto readBytes = ByteDataBytes(read.data);
        EXPECT_EQ(std::vector<std::uint8_t>(readBytes.begin(), readBytes.end()), expected);

        // Writing none afterwards leaves no bytes and no reference behind.
        store.Write(kPicture, rtabi::PropertyValueCell{.data = nullptr});
        EXPECT_TRUE(store.Bytes(kPicture).empty());
        store.Read(kPicture, read);
        EXPECT_EQ(read.data, nullptr);
    }
    RuntimeFree(heapBlock);
}

}  // namespace
}  // namespace runtime
