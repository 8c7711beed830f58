/*
 * Checks the byte record in which a calendar unit is saved, and how loading treats complete, older
 * and cut-off records. The record holds a 4-byte version, an 8-byte date, a 4-byte mode, a 4-byte
 * text length, the text and, from version 2 on, a 4-byte flag, with no padding between them. Tests
 * build such bytes by hand or field by field, pass them through Load, and compare the members or
 * the bytes that Save returns. Loading first resets the record's fields to defaults, whose date
 * comes from the clock, so the fixture pins that clock for every test.
 */
#include "lunar/unit/calendar_unit_data.h"
#include "platform/local_clock.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

using Bytes = std::vector<std::byte>;

// Takes plain integers because std::byte has no implicit conversion from them. Values are expected
// to lie between 0 and 255.
Bytes MakeBytes(std::initializer_list<int> values)
{
    Bytes bytes;
    for (int value : values) {
        bytes.push_back(static_cast<std::byte>(value));
    }
    return bytes;
}

// A little-endian record built field by field, so each test states its layout.
struct RecordBuilder {
    Bytes bytes;
    // Copies the value as it lies in memory, so the result is little-endian only on a
    // little-endian machine. It is signed so that negative versions and lengths can be written.
    RecordBuilder& Int(std::int32_t value)
    {
        const auto* p = reinterpret_cast<const std::byte*>(&value);
        bytes.insert(bytes.end(), p, p + 4);
        return *this;
    }
    RecordBuilder& Double(double value)
    {
        const auto* p = reinterpret_cast<const std::byte*>(&value);
        bytes.insert(bytes.end(), p, p + 8);
        return *this;
    }
    // Adds only the characters, without a length or a closing zero, so the caller writes the
    // length with Int first. A string_view carries its own size, which lets a text with a zero
    // byte inside pass whole.
    RecordBuilder& Raw(std::string_view text)
    {
        const auto* p = reinterpret_cast<const std::byte*>(text.data());
        bytes.insert(bytes.end(), p, p + text.size());
        return *this;
    }
};

// 2024-02-10 12:00:00 as an OLE automation date.
constexpr platform::DATE kNoonOfFeb10 = 45332.5;
// The fixed "now" of these tests: 2023-03-22 08:30:15.
constexpr platform::DATE kFixedNow = 45007.0 + (8 * 3600 + 30 * 60 + 15) / 86400.0;

class CalendarUnitDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetLocalClock([] { return kFixedNow; });
    }
    // Removes the fixed clock, which would otherwise stay in force for the tests of other
    // fixtures.
    void TearDown() override { platform::SetLocalClock({}); }

    // Saves `data` and returns the bytes of the handed-out block, checking its size and length.
    static Bytes Save(lunar::CalendarUnitData& data)
    {
        // Starts at a size that no record here has, so a save that forgets to set the length fails
        // the comparison below.
        unsigned length = 12345;
        platform::GlobalMemoryHandle block = data.SaveToGlobalMemory(&length);
        EXPECT_NE(block, nullptr);
        // ASSERT macros return void and can't be used in a function with a result, so a null block
        // is caught by hand before it is locked.
        if (block == nullptr) {
            return {};
        }
        EXPECT_EQ(platform::GlobalMemorySize(block), length);
        const std::byte* first = platform::LockGlobalMemory(block);
        // The bytes must be copied while the block is locked, as the pointer is no longer valid
        // once the block is freed.
        Bytes bytes(first, first + platform::GlobalMemorySize(block));
        // False means that the lock count has dropped to zero, so the save left no lock of its own
        // on the block.
        EXPECT_FALSE(platform::UnlockGlobalMemory(block));
        // The caller owns the block it is handed and has to free it.
        platform::FreeGlobalMemory(block);
        return bytes;
    }

    static int Load(lunar::CalendarUnitData& data, const Bytes& bytes)
    {
        return data.LoadFromMemory(bytes.data(), static_cast<int>(bytes.size()));
    }
};

TEST_F(CalendarUnitDataTest, DefaultsSaveAsTwentyFourBytes)
{
    lunar::CalendarUnitData data;
    // A null pointer with length 0 counts as a successful load and gives the defaults: 4 + 8 + 4 +
    // 4 + 4 = 24 bytes once saved with an empty text.
    ASSERT_EQ(data.LoadFromMemory(nullptr, 0), 1);
    const Bytes expected = RecordBuilder{}.Int(2).Double(kFixedNow).Int(0).Int(0).Int(1).bytes;
    EXPECT_EQ(Save(data), expected);
}

TEST_F(CalendarUnitDataTest, DefaultClockTakesWholeSeconds)
{
    // Drops the fixed clock of the fixture, because the rounding can be seen only with the real
    // one.
    platform::SetLocalClock({});
    lunar::CalendarUnitData data;
    data.SetDefaults();
    const auto parts = platform::SplitDate(data.m_date);
    ASSERT_TRUE(parts.has_value());
    // Splitting keeps whole seconds only. If the default date carried a fraction of a second, the
    // rebuilt value would differ from it.
    const auto again =
        platform::MakeDate(parts->year, parts->month, parts->day, parts->hour, parts->minute, parts->second);
    ASSERT_TRUE(again.has_value());
    EXPECT_DOUBLE_EQ(data.m_date, *again);
}

TEST_F(CalendarUnitDataTest, WritesTheTwentySixByteExampleExactly)
{
    lunar::CalendarUnitData data;
    data.SetDefaults();
    data.m_date = kNoonOfFeb10;
    data.m_mode = 1;
    data.m_formatText = "%Y";
    data.m_showSelectorBar = 1;
    // Written out as bytes instead of using RecordBuilder, so the layout is checked independently
    // of the helper. The text has no closing zero and no padding, so the flag starts at offset 22.
    const Bytes expected = MakeBytes({0x02, 0x00, 0x00, 0x00,                          // version
                                      0x00, 0x00, 0x00, 0x00, 0x90, 0x22, 0xE6, 0x40,  // date
                                      0x01, 0x00, 0x00, 0x00,                          // mode
                                      0x02, 0x00, 0x00, 0x00, 0x25, 0x59,              // "%Y"
                                      0x01, 0x00, 0x00, 0x00});                        // flag
    const Bytes saved = Save(data);
    EXPECT_EQ(saved, expected);

    lunar::CalendarUnitData loaded;
    loaded.m_monthNameText = "kept";
    ASSERT_EQ(Load(loaded, saved), 1);
    EXPECT_EQ(loaded.m_readVersion, 2);
    EXPECT_DOUBLE_EQ(loaded.m_date, kNoonOfFeb10);
    EXPECT_EQ(loaded.m_mode, 1);
    EXPECT_EQ(loaded.m_formatText, "%Y");
    EXPECT_EQ(loaded.m_showSelectorBar, 1);
    EXPECT_EQ(loaded.m_monthNameText, "kept");  // result texts are not part of the record
}

TEST_F(CalendarUnitDataTest, LoadsRecordsOfEveryShapeThatIsComplete)
{
    struct Case {
        const char* what;
        Bytes record;
        std::int32_t version;
        std::int32_t mode;
        const char* text;
        std::int32_t flag;
    };
    // The flag is read for versions 2 and 3 only; below that it keeps its default of 1, even when
    // four more bytes follow. A text of length 4 with a zero in its third byte yields "%Y", yet
    // all 4 bytes are passed over, or the flag would be read from the wrong place. The flag is
    // kept as a number, so 7 stays 7.
    const std::array cases = {
        Case{"version 1, empty text, no flag",
             RecordBuilder{}.Int(1).Double(kNoonOfFeb10).Int(1).Int(0).bytes, 1, 1, "", 1},
        Case{"version 0 reads no flag",
             RecordBuilder{}.Int(0).Double(kNoonOfFeb10).Int(3).Int(0).Int(0).bytes, 0, 3, "", 1},
        Case{"negative version reads no flag",
             RecordBuilder{}.Int(-5).Double(kNoonOfFeb10).Int(0).Int(0).bytes, -5, 0, "", 1},
        Case{"version 3 loads like 2", RecordBuilder{}.Int(3).Double(kNoonOfFeb10).Int(0).Int(0).Int(0).bytes,
             3, 0, "", 0},
        Case{"negative text length: flag follows the length",
             RecordBuilder{}.Int(2).Double(kNoonOfFeb10).Int(1).Int(-7).Int(0).bytes, 2, 1, "", 0},
        Case{"zero byte ends the text, all bytes consumed",
             RecordBuilder{}.Int(2).Double(kNoonOfFeb10).Int(1).Int(4).Raw({"%Y\0x", 4}).Int(0).bytes, 2, 1,
             "%Y", 0},
        Case{"GBK text kept byte for byte",
             RecordBuilder{}
                 .Int(2)
                 .Double(kNoonOfFeb10)
                 .Int(0)
                 .Int(4)
                 .Raw("\xc4\xea\xd4\xc2")
                 .Int(7)
                 .bytes,  // 年月
             2, 0, "\xc4\xea\xd4\xc2", 7},
        Case{"extra bytes after the flag are ignored",
             RecordBuilder{}.Int(2).Double(kNoonOfFeb10).Int(1).Int(0).Int(0).Int(99).Raw("xyz").bytes, 2, 1,
             "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lunar::CalendarUnitData data;
        ASSERT_EQ(Load(data, c.record), 1);
        EXPECT_EQ(data.m_readVersion, c.version);
        EXPECT_DOUBLE_EQ(data.m_date, kNoonOfFeb10);
        EXPECT_EQ(data.m_mode, c.mode);
        EXPECT_EQ(data.m_formatText, c.text);
        EXPECT_EQ(data.m_showSelectorBar, c.flag);
        // The version that was read is kept apart in m_readVersion, so an old record doesn't
        // change the version written by the next save.
        EXPECT_EQ(data.m_version, 2);
    }
}

TEST_F(CalendarUnitDataTest, IncompleteRecordsFailAndKeepWhatWasRead)
{
    struct Case {
        const char* what;
        Bytes record;
    };
    // The text starts at offset 20, so adding a length of 0x7fffffff would overflow a 32-bit sum.
    // Such a length must fail like any other that runs past the end.
    const std::array cases = {
        Case{"version 2 without its flag", RecordBuilder{}.Int(2).Double(kNoonOfFeb10).Int(1).Int(0).bytes},
        Case{"text length past the end",
             RecordBuilder{}.Int(2).Double(kNoonOfFeb10).Int(1).Int(40).Raw("%Y").bytes},
        Case{"version 1 with text past the end",
             RecordBuilder{}.Int(1).Double(kNoonOfFeb10).Int(1).Int(3).Raw("%Y").bytes},
        Case{"huge text length",
             RecordBuilder{}.Int(2).Double(kNoonOfFeb10).Int(1).Int(0x7fffffff).Int(1).bytes},
        Case{"flag cut short", RecordBuilder{}.Int(2).Double(kNoonOfFeb10).Int(1).Int(0).Raw("\x01").bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lunar::CalendarUnitData data;
        EXPECT_EQ(Load(data, c.record), 0);
        EXPECT_DOUBLE_EQ(data.m_date, kNoonOfFeb10);  // read before the failure
        EXPECT_EQ(data.m_mode, 1);
        // A text that doesn't fit is not taken in part: the two characters that are present are
        // dropped too.
        EXPECT_EQ(data.m_formatText, "");
    }
}

// Every prefix of a full record is either a clean success (the empty block, or a record that is
// complete) or a clean failure; none reads past its bytes.
TEST_F(CalendarUnitDataTest, EveryLengthFromZeroToFortyGivesAClearResult)
{
    const Bytes full = RecordBuilder{}
                           .Int(2)
                           .Double(kNoonOfFeb10)
                           .Int(1)
                           .Int(2)
                           .Raw("%Y")
                           .Int(0)
                           .Raw("0123456789abcdef")
                           .bytes;
    // 26 bytes of record and 16 of trailing text, so lengths up to 40 also cover blocks with bytes
    // left over.
    ASSERT_EQ(full.size(), 42u);
    for (int length = 0; length <= 40; ++length) {
        SCOPED_TRACE(length);
        // Copy into a block of exactly `length` bytes so that a read past it is a real overrun.
        std::vector<std::byte> exact(full.begin(), full.begin() + length);
        lunar::CalendarUnitData data;
        const int result = data.LoadFromMemory(exact.empty() ? nullptr : exact.data(), length);
        // 4 + 8 + 4 + 4 + 2 + 4 = 26 bytes make the record complete. Lengths 1 to 25 all cut into
        // some field, and only the empty block succeeds below that.
        const bool complete = length == 0 || length >= 26;
        EXPECT_EQ(result, complete ? 1 : 0);
        if (length >= 26) {
            EXPECT_EQ(data.m_formatText, "%Y");
            EXPECT_EQ(data.m_showSelectorBar, 0);
        }
    }
}

TEST_F(CalendarUnitDataTest, LoadStartsFromTheDefaults)
{
    lunar::CalendarUnitData data;
    // Values that differ from the defaults, so anything the load fails to reset can be seen. A
    // version 1 record holds no flag, so the 1 found afterwards can only be the default.
    data.m_mode = 5;
    data.m_formatText = "old";
    data.m_showSelectorBar = 0;
    const Bytes version1 = RecordBuilder{}.Int(1).Double(kNoonOfFeb10).Int(1).Int(0).bytes;
    ASSERT_EQ(Load(data, version1), 1);
    EXPECT_EQ(data.m_showSelectorBar, 1);

    data.m_formatText = "old";
    // Gives a valid pointer to go with length 0. The length alone decides, so nothing is read
    // through it and the date goes back to the fixed now.
    const int empty = 0;
    ASSERT_EQ(data.LoadFromMemory(reinterpret_cast<const std::byte*>(&empty), 0), 1);
    EXPECT_DOUBLE_EQ(data.m_date, kFixedNow);
    EXPECT_EQ(data.m_mode, 0);
    EXPECT_EQ(data.m_formatText, "");
}

TEST_F(CalendarUnitDataTest, SavingAfterAVersionOneLoadWritesVersionTwoWithTheFlag)
{
    lunar::CalendarUnitData data;
    ASSERT_EQ(Load(data, RecordBuilder{}.Int(1).Double(kNoonOfFeb10).Int(1).Int(0).bytes), 1);
    // The loaded record had 20 bytes. The saved one has 24, because the default flag is now
    // written out at its end.
    EXPECT_EQ(Save(data), RecordBuilder{}.Int(2).Double(kNoonOfFeb10).Int(1).Int(0).Int(1).bytes);
}

}  // namespace
