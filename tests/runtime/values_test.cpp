// Heap accounting, texts and byte data, the record form of texts, and the conversions of
// property values by their record type.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/core/heap.h"
#include "runtime/core/texts.h"
#include "runtime/core/typed_value.h"
#include "runtime/core/unit_properties.h"
#include "runtime/core/unit_type.h"

namespace {

using runtime::LiveBlockCount;

// Checks the runtime heap first and then what is built on it: texts, byte data, text records and
// property cells. Most tests that allocate take LiveBlockCount at the start and compare later
// counts with it, so a missing copy or a forgotten release shows up as a wrong difference. The
// cell tests follow a value both ways: PackCell joins the two 32-bit halves of a typed value into
// a cell, and ValueFromCell turns a cell back into a typed value, allocating when it carries text
// or byte data.
TEST(RuntimeHeap, CountsLiveBlocksAndFreesEachOnce)
{
    const std::size_t before = LiveBlockCount();
    void* a = runtime::RuntimeAlloc(16);
    void* b = runtime::RuntimeAlloc(0);  // still a block of its own
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(LiveBlockCount(), before + 2);
    // New blocks must arrive zeroed: all 16 bytes are compared with a string of 16 zero bytes.
    EXPECT_EQ(std::memcmp(a, std::string(16, '\0').data(), 16), 0);
    runtime::RuntimeFree(a);
    runtime::RuntimeFree(a);  // a second free of the same block is ignored
    EXPECT_EQ(LiveBlockCount(), before + 1);
    // Only the freed address stops being a block. Together with the count of before + 1, this
    // shows that the repeated free did not take b off the books.
    EXPECT_FALSE(runtime::IsRuntimeBlock(a));
    EXPECT_TRUE(runtime::IsRuntimeBlock(b));
    runtime::RuntimeFree(b);
    EXPECT_EQ(LiveBlockCount(), before);
}

TEST(RuntimeHeap, FreeIgnoresWhatIsNotALiveBlock)
{
    static const char kConstantText[] = "周";
    char onStack[4] = "abc";
    void* foreign = std::malloc(8);
    void* block = runtime::RuntimeAlloc(8);
    // Counted after the allocation above, so an unchanged count means that block survived all five
    // calls below.
    const std::size_t before = LiveBlockCount();
    runtime::RuntimeFree(nullptr);
    runtime::RuntimeFree(kConstantText);
    runtime::RuntimeFree(onStack);
    runtime::RuntimeFree(foreign);
    runtime::RuntimeFree(static_cast<char*>(block) + 1);  // inside a block, not its start
    EXPECT_EQ(LiveBlockCount(), before);
    EXPECT_TRUE(runtime::IsRuntimeBlock(block));
    EXPECT_STREQ(onStack, "abc");
    std::free(foreign);  // still ours to free: the heap did not touch it
    runtime::RuntimeFree(block);
}

TEST(RuntimeHeapDeathTest, ExhaustionIsARuntimeError)
{
    // No allocation can meet SIZE_MAX bytes, so the call has to end the process. EXPECT_EXIT runs
    // it in a child process and checks both the exit code 255 and the message on standard error,
    // which lets the remaining tests go on.
    EXPECT_EXIT(runtime::RuntimeAlloc(SIZE_MAX), ::testing::ExitedWithCode(255), "运行时出错! 内存不足");
}

TEST(RuntimeTexts, AbsentTextIsEmptyAndCopiesAreNew)
{
    EXPECT_EQ(runtime::TextView(nullptr), "");
    const std::size_t before = LiveBlockCount();
    // Texts are held in GBK, two bytes for each of these characters, while this source is UTF-8.
    // The bytes are therefore spelled out as escapes.
    char* text = runtime::NewText("\xd6\xdc\xc1\xf9");  // 周六
    EXPECT_STREQ(text, "\xd6\xdc\xc1\xf9");
    EXPECT_TRUE(runtime::IsRuntimeBlock(text));
    // The explicit length of 5 carries the bytes past the zero into NewText; a plain literal would
    // already be cut at "ab" when converted to a view.
    char* cut = runtime::NewText(std::string_view("ab\0cd", 5));
    EXPECT_STREQ(cut, "ab");
    // Null and empty text both come back as null and allocate nothing, which is why the count
    // below grows by 3 (text, cut and copy) and not by 5.
    EXPECT_EQ(runtime::CopyTextOrNone(nullptr), nullptr);
    EXPECT_EQ(runtime::CopyTextOrNone(""), nullptr);
    char* copy = runtime::CopyTextOrNone(text);
    EXPECT_NE(copy, text);
    EXPECT_STREQ(copy, text);
    EXPECT_EQ(LiveBlockCount(), before + 3);
    for (char* block : {text, cut, copy}) {
        runtime::RuntimeFree(block);
    }
    EXPECT_EQ(LiveBlockCount(), before);
}

TEST(RuntimeTexts, ByteDataBlockIsMarkerLengthBytes)
{
    const std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x00};
    void* block = runtime::NewByteData(bytes);
    // The block starts with two 32-bit integers, the marker 1 and the byte count, and the data
    // follows. The sample ends in 0x00 to show that the length, not a terminator, decides where
    // the data stops.
    std::int32_t header[2];
    std::memcpy(header, block, sizeof header);
    EXPECT_EQ(header[0], 1);
    EXPECT_EQ(header[1], 5);
    const auto view = runtime::ByteDataBytes(block);
    EXPECT_EQ(std::vector<std::uint8_t>(view.begin(), view.end()), bytes);
    runtime::RuntimeFree(block);

    EXPECT_TRUE(runtime::ByteDataBytes(nullptr).empty());
    const std::int32_t wrongMarker[2] = {2, 0};
    EXPECT_TRUE(runtime::ByteDataBytes(wrongMarker).empty());
    // Taken as unsigned, -4 would be a huge size, so a negative length has to give an empty view
    // before any byte is touched.
    const std::int32_t negativeLength[2] = {1, -4};
    EXPECT_TRUE(runtime::ByteDataBytes(negativeLength).empty());
}

TEST(RuntimeTexts, RecordTextIsLengthThenBytes)
{
    std::vector<std::uint8_t> record;
    // Each write appends to the record. "%Y" takes 4 length bytes, lowest first, plus 2 text
    // bytes; the empty text still takes its 4 length bytes, which makes 10 in all.
    runtime::WriteRecordText(record, "%Y");
    runtime::WriteRecordText(record, "");
    EXPECT_EQ(record, (std::vector<std::uint8_t>{2, 0, 0, 0, 0x25, 0x59, 0, 0, 0, 0}));

    std::size_t offset = 0;
    std::string text = "old";
    // Each read replaces the old text and moves the offset past what it consumed, so calls can be
    // chained: 0 + 4 + 2 = 6, then 6 + 4 + 0 = 10.
    ASSERT_TRUE(runtime::ReadRecordText(record, offset, text));
    EXPECT_EQ(text, "%Y");
    EXPECT_EQ(offset, 6u);
    ASSERT_TRUE(runtime::ReadRecordText(record, offset, text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(offset, 10u);
}

TEST(RuntimeTexts, ReadRecordTextEdgeCases)
{
    struct Row {
        const char* what;
        std::vector<std::uint8_t> record;
        bool ok;
        std::string text;    // when ok
        std::size_t offset;  // after the read when ok
    };
    // In the first row the length 4 covers 'a', 0, 'b', 'c', so the offset ends at 4 + 4 = 8 and
    // the 9 is left for the next read, although the text is just "a". In the second row the length
    // is -1 and only the length field is consumed.
    const std::vector<Row> rows = {
        {"zero byte ends the text, all bytes consumed", {4, 0, 0, 0, 'a', 0, 'b', 'c', 9}, true, "a", 8},
        {"negative length reads no bytes", {0xFF, 0xFF, 0xFF, 0xFF, 7}, true, "", 4},
        {"length past the end", {3, 0, 0, 0, 'a', 'b'}, false, "", 0},
        {"length itself cut short", {1, 0, 0}, false, "", 0},
        {"empty record", {}, false, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::size_t offset = 0;
        std::string text = "kept";
        // A failed read must leave both outputs alone: the text stays "kept" and the offset stays
        // at its starting 0.
        EXPECT_EQ(runtime::ReadRecordText(row.record, offset, text), row.ok);
        EXPECT_EQ(text, row.ok ? row.text : "kept");
        EXPECT_EQ(offset, row.offset);
    }
}

TEST(PropertyCells, WritesArePackedByRecordType)
{
    using runtime::PackCell;
    EXPECT_EQ(PackCell(rtabi::PropInt, 0xFFFFFFFF, 7).bits, 0xFFFFFFFFu);  // the high half is not taken
    // A bool is normalised from the low half alone: 5 becomes 1, while a low half of 0 stays 0
    // even with 9 in the high half.
    EXPECT_EQ(PackCell(rtabi::PropBool, 5, 0).bits, 1u);
    EXPECT_EQ(PackCell(rtabi::PropBool, 0, 9).bits, 0u);
    // A negative pick list index is stored as 0; 7 passes through unchanged.
    EXPECT_EQ(PackCell(rtabi::PropPickList, static_cast<std::uint32_t>(-3), 0).bits, 0u);
    EXPECT_EQ(PackCell(rtabi::PropPickList, 7, 0).bits, 7u);
    EXPECT_EQ(PackCell(rtabi::PropPlaceholder, 5, 6).bits, 0u);

    const rtabi::TypedValue date = runtime::DateValue(45332.5);
    EXPECT_EQ(PackCell(rtabi::PropDateTime, date.low, date.high).date, 45332.5);

    const char* text = "\xd5\xfd\xd4\xc2";  // 正月
    const rtabi::TypedValue textValue = runtime::TextValue(text);
    // This compares addresses, not characters: packing a text hands over the caller's pointer
    // without copying it, so the caller's buffer has to outlive the cell's use.
    EXPECT_EQ(PackCell(rtabi::PropText, textValue.low, textValue.high).text, text);
    // An absent text is packed as a pointer to an empty string, so whoever receives the cell never
    // gets null for a text.
    const rtabi::PropertyValueCell absent = PackCell(rtabi::PropText, 0, 0);
    ASSERT_NE(absent.text, nullptr);
    EXPECT_STREQ(absent.text, "");
}

TEST(PropertyCells, ReadsAreConvertedByRecordType)
{
    using runtime::ValueFromCell;
    rtabi::PropertyValueCell cell{};
    cell.bits = 0xAAAAAAAA00000002u;  // junk in the high word
    rtabi::TypedValue value = ValueFromCell(rtabi::PropInt, cell);
    EXPECT_EQ(value.type, rtabi::kValueInt);
    EXPECT_EQ(value.low, 2u);
    EXPECT_EQ(value.high, 0u);
    EXPECT_EQ(ValueFromCell(rtabi::PropPickList, cell).low, 2u);
    // A bool is true only for a low word of exactly 1.
    EXPECT_EQ(ValueFromCell(rtabi::PropBool, cell).low, 0u);
    cell.bits = 1;
    EXPECT_EQ(ValueFromCell(rtabi::PropBool, cell).low, 1u);
    EXPECT_EQ(ValueFromCell(rtabi::PropBool, cell).type, rtabi::kValueBool);

    cell.date = 45332.99998842592;
    value = ValueFromCell(rtabi::PropDateTime, cell);
    EXPECT_EQ(value.type, rtabi::kValueDateTime);
    // Exact equality is intended: the double is only split into halves and joined again, so no bit
    // may change.
    EXPECT_EQ(runtime::DateOf(value), cell.date);

    cell.bits = 0;
    value = ValueFromCell(rtabi::PropPlaceholder, cell);
    EXPECT_EQ(value.type, 0u);
    EXPECT_EQ(runtime::BitsOf(value), 0u);
}

TEST(PropertyCells, TextReadIsCopiedAtOnceAndEmptyGivesNone)
{
    const std::size_t before = LiveBlockCount();
    char unitText[] = "\xb3\xf5\xd2\xbb";  // 初一, the unit's own buffer
    rtabi::PropertyValueCell cell{};
    cell.text = unitText;
    // The copy has to be made during this call, because the source buffer is overwritten a few
    // lines below.
    const rtabi::TypedValue value = runtime::ValueFromCell(rtabi::PropText, cell);
    EXPECT_EQ(value.type, rtabi::kValueText);
    const char* copy = runtime::TextOf(value);
    ASSERT_NE(copy, unitText);
    unitText[0] = 'x';  // the unit reuses its buffer; the reader's copy stays
    EXPECT_STREQ(copy, "\xb3\xf5\xd2\xbb");
    EXPECT_EQ(LiveBlockCount(), before + 1);
    // The reader owns the copy and must free it.
    runtime::RuntimeFree(copy);

    // Reading maps both empty and null text to null without allocating, so there is nothing to
    // free here.
    cell.text = "";
    EXPECT_EQ(runtime::TextOf(runtime::ValueFromCell(rtabi::PropText, cell)), nullptr);
    cell.text = nullptr;
    EXPECT_EQ(runtime::TextOf(runtime::ValueFromCell(rtabi::PropText, cell)), nullptr);
    EXPECT_EQ(LiveBlockCount(), before);
}

TEST(PropertyCells, ByteDataReadIsCopied)
{
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    void* unitBlock = runtime::NewByteData(bytes);
    rtabi::PropertyValueCell cell{};
    cell.data = unitBlock;
    const rtabi::TypedValue value = runtime::ValueFromCell(runtime::PropByteData, cell);
    EXPECT_EQ(value.type, rtabi::kValueByteData);
    EXPECT_NE(runtime::AddressOf(value), unitBlock);
    const auto copied = runtime::ByteDataBytes(runtime::AddressOf(value));
    EXPECT_EQ(std::vector<std::uint8_t>(copied.begin(), copied.end()), bytes);
    // The value's block and the unit's block are separate allocations, and each needs its own
    // free.
    runtime::RuntimeFree(runtime::AddressOf(value));
    runtime::RuntimeFree(unitBlock);
}

TEST(TypedValues, AddressesAndDatesRoundTripThroughTheHalves)
{
    const char* text = "x";
    const rtabi::TypedValue value = runtime::TextValue(text);
    EXPECT_EQ(runtime::TextOf(value), text);
    EXPECT_EQ(value.type, rtabi::kValueText);
    const rtabi::TypedValue date = runtime::DateValue(-1.25);
    EXPECT_EQ(runtime::DateOf(date), -1.25);
    // The joined halves must equal the full 64-bit pattern of the double, sign bit included.
    EXPECT_EQ(runtime::BitsOf(date), std::bit_cast<std::uint64_t>(-1.25));
    const rtabi::TypedValue unit = runtime::UnitValue(0x00010001, 0x52010001, 0x06010000);
    EXPECT_TRUE(runtime::IsUnitValue(unit));
    EXPECT_FALSE(runtime::IsUnitValue(runtime::IntValue(3)));
    // A negative number has to survive being stored in an unsigned half.
    EXPECT_EQ(runtime::IntOf(runtime::IntValue(-7)), -7);
}

}  // namespace
