// Byte images of the records that cross the runtime's boundary: what a library written against
// the contract sees in memory.
#include <array>
#include <cstring>

#include <gtest/gtest.h>

#include "abi/library_record.h"
#include "abi/notify.h"
#include "abi/unit_interface.h"
#include "abi/values.h"

namespace {

// Pins the in-memory form of the boundary records by copying each one's object bytes into an array
// and comparing them with images written out by hand. BytesOf refuses to compile unless the type
// is exactly N bytes, so a changed size stops the build, while moved fields or changed defaults
// fail at run time. The images are little-endian, so they hold only on a little-endian host.
template <std::size_t N, typename T>
std::array<unsigned char, N> BytesOf(const T& value)
{
    static_assert(sizeof(T) == N);
    std::array<unsigned char, N> bytes{};
    std::memcpy(bytes.data(), &value, N);
    return bytes;
}

TEST(AbiLayout, EventRecordIsFortyFourLittleEndianBytes)
{
    // Declared without an initializer on purpose to the check: arguments[4] is never assigned, yet
    // its four bytes must come out zero, so the record has to clear its own fields.
    rtabi::EventNotifyRecord record;
    record.windowId = 0x52010001;
    record.unitId = 0x16015903;
    record.eventIndex = 1;
    record.argumentCount = 4;
    // 2023 is 0x7E7, stored low byte first as E7 07 00 00.
    record.arguments[0] = 2023;
    record.arguments[1] = 2;
    record.arguments[2] = 1;
    record.arguments[3] = 1;
    record.hasResult = 1;
    record.result = -1;
    const std::array<unsigned char, 44> expected = {
        0x01, 0x00, 0x01, 0x52, 0x03, 0x59, 0x01, 0x16,  // window id, unit id
        0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00,  // event index, argument count
        0xE7, 0x07, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,  // arguments 1, 2
        0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // arguments 3, 4
        0x00, 0x00, 0x00, 0x00,                          // argument 5, untouched
        0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,  // has-result flag, result
    };
    EXPECT_EQ(BytesOf<44>(record), expected);
}

TEST(AbiLayout, DefaultEventRecordIsAllZero)
{
    // The parentheses keep the comma in the template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ(BytesOf<44>(rtabi::EventNotifyRecord{}), (std::array<unsigned char, 44>{}));
}

TEST(AbiLayout, ValueCellWordsOverlayTheDate)
{
    rtabi::PropertyValueCell cell{};
    // 45332 is 0xB114, between 2^15 and 2^16, so the biased exponent is 1023 + 15 = 0x40E and the
    // fraction starts 0x6228.
    cell.date = 45332.0;  // 2024-02-10 00:00: bits 0x40E6228000000000
    EXPECT_EQ(cell.words.low, 0x00000000u);
    EXPECT_EQ(cell.words.high, 0x40E62280u);
    // Clears the date's high word first; otherwise bits would read 0x40E6228000000007 below.
    cell.bits = 0;
    cell.words.low = 7;
    EXPECT_EQ(cell.bits, 7u);
}

TEST(AbiLayout, TypedValueIsLowHighType)
{
    rtabi::TypedValue value{.low = 0x52010001, .high = 0x06010000, .type = 0x00010001};
    const std::array<unsigned char, 12> expected = {0x01, 0x00, 0x01, 0x52, 0x00, 0x00,
                                                    0x01, 0x06, 0x01, 0x00, 0x01, 0x00};
    EXPECT_EQ(BytesOf<12>(value), expected);
}

TEST(AbiLayout, UnitTypeIdPacksLibraryAndType)
{
    struct Row {
        std::uint32_t library, type;
        rtabi::UnitTypeId id;
    };
    constexpr std::array<Row, 6> kRows = {{
        {1, 0x01, 0x00010001},  // window
        {1, 0x0a, 0x0001000a},  // label
        {1, 0x06, 0x00010006},  // picture box
        {1, 0x20, 0x00010020},  // timer
        {3, 0x01, 0x00030001},  // image button
        {4, 0x0b, 0x0004000b},  // lunar month calendar
    }};
    // Checks packing and both unpackings per row: library 4 and type 0x0b give 4 * 0x10000 + 0x0b
    // = 0x0004000b.
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(rtabi::MakeUnitTypeId(row.library, row.type), row.id);
        EXPECT_EQ(rtabi::LibraryOf(row.id), row.library);
        EXPECT_EQ(rtabi::TypeNumberOf(row.id), row.type);
    }
}

}  // namespace
