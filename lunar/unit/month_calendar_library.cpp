#include "lunar/unit/month_calendar_library.h"

#include "lunar/unit/month_calendar_unit.h"
#include "lunar/unit/runtime_notify.h"

namespace lunar {

namespace {

using rtabi::PropertyRecord;

constexpr PropertyRecord Property(rtabi::PropertyType type, std::uint16_t state)
{
    PropertyRecord record;
    record.type = type;
    record.state = state;
    return record;
}

// Request 2 and 3: offered with fixed results; nothing asks for them.
std::int32_t MonthCalendarRequest2(std::int32_t, std::int32_t)
{
    return 1;
}
std::int32_t MonthCalendarRequest3(std::int32_t, std::int32_t, std::int32_t, std::int32_t)
{
    return 0;
}

template <typename Operation>
rtabi::UnitOperation AsUnitOperation(Operation operation)
{
    return reinterpret_cast<rtabi::UnitOperation>(operation);
}

}  // namespace

// clang-format off
// Columns: type, state word. 0x0004 marks a property read-only at run time, 0x0010 a placeholder
// without a type; the other bits are the runtime's.
const std::array<PropertyRecord, kMonthCalendarPropertyCount> MonthCalendarPropertyRecords = {{
    Property(rtabi::PropInt,         0xE000),  // common: left
    Property(rtabi::PropInt,         0xE000),  // common: top
    Property(rtabi::PropInt,         0xE000),  // common: width
    Property(rtabi::PropInt,         0xE000),  // common: height
    Property(rtabi::PropText,        0xE000),  // common: tag text
    Property(rtabi::PropBool,        0xE000),  // common: visible
    Property(rtabi::PropBool,        0xE000),  // common: disabled
    Property(rtabi::PropCursor,      0xE000),  // common: mouse pointer
    Property(rtabi::PropDateTime,    0x8000),  //  0 the unit's date
    Property(rtabi::PropInt,         0x8000),  //  1 lunar year
    Property(rtabi::PropInt,         0x8000),  //  2 lunar month
    Property(rtabi::PropInt,         0x8000),  //  3 lunar day
    Property(rtabi::PropBool,        0x8000),  //  4 leap month
    Property(rtabi::PropPickList,    0x8002),  //  5 grid mode
    Property(rtabi::PropText,        0x8004),  //  6 cycle year name
    Property(rtabi::PropText,        0x8004),  //  7 lunar month name
    Property(rtabi::PropText,        0x8004),  //  8 lunar day name
    Property(rtabi::PropText,        0x8004),  //  9 zodiac animal
    Property(rtabi::PropText,        0x8004),  // 10 solar term name
    Property(rtabi::PropInt,         0x8004),  // 11 weekday
    Property(rtabi::PropInt,         0x8004),  // 12 days of the lunar month
    Property(rtabi::PropInt,         0x8006),  // 13 days of the lunar year
    Property(rtabi::PropPlaceholder, 0x0010),  // 14
    Property(rtabi::PropPlaceholder, 0x0010),  // 15
    Property(rtabi::PropPlaceholder, 0x0010),  // 16
    Property(rtabi::PropText,        0x8000),  // 17 format text of the date text
    Property(rtabi::PropText,        0x8004),  // 18 date text
    Property(rtabi::PropPlaceholder, 0x0010),  // 19
    Property(rtabi::PropPlaceholder, 0x0010),  // 20
    Property(rtabi::PropBool,        0x8000),  // 21 selector bar shown
}};
// clang-format on
static_assert(MonthCalendarPropertyRecords.size() == 8 + 22);

namespace {

rtabi::DataTypeRecord MakeMonthCalendarType()
{
    rtabi::DataTypeRecord record;
    record.name = "\xc5\xa9\xc0\xfa\xd4\xc2\xc0\xfa";  // 农历月历
    record.englishName = "CnMonthCalendar";
    record.state = 0x80000040;
    record.propertyCount = kMonthCalendarPropertyCount;
    record.properties = MonthCalendarPropertyRecords.data();
    record.unitInterface = &MonthCalendarUnitInterface;
    return record;
}

}  // namespace

const std::array<rtabi::DataTypeRecord, 11> LunarDataTypes = [] {
    std::array<rtabi::DataTypeRecord, 11> types{};
    types[kMonthCalendarTypeNumber - 1] = MakeMonthCalendarType();
    return types;
}();

const rtabi::LibraryInfoRecord& LunarLibraryInfo()
{
    static const rtabi::LibraryInfoRecord record = [] {
        rtabi::LibraryInfoRecord info;
        info.guid = "{5B0E6C1A-3F47-4D2B-9E8A-6C2D1F0A4B73}";
        info.versionMajor = 2;
        info.versionMinor = 0;
        info.build = 1;
        info.name = "\xc5\xa9\xc0\xfa\xd6\xa7\xb3\xd6\xbf\xe2";  // 农历支持库
        info.dataTypeCount = static_cast<std::int32_t>(LunarDataTypes.size());
        info.dataTypes = LunarDataTypes.data();
        info.commandCount = 0;
        info.notify = &LunarLibraryNotify;
        return info;
    }();
    return record;
}

rtabi::UnitOperation MonthCalendarUnitInterface(std::int32_t request)
{
    switch (request) {
    case rtabi::kRequestCreateUnit:
        return AsUnitOperation<rtabi::CreateUnitOperation>(&CreateMonthCalendarUnit);
    case rtabi::kRequestTwoValues:
        return AsUnitOperation<rtabi::UnitRequest2Operation>(&MonthCalendarRequest2);
    case rtabi::kRequestFourValues:
        return AsUnitOperation<rtabi::UnitRequest3Operation>(&MonthCalendarRequest3);
    case rtabi::kRequestWriteProperty:
        return AsUnitOperation<rtabi::WritePropertyOperation>(&SetMonthCalendarProperty);
    case rtabi::kRequestStoredData: return AsUnitOperation<rtabi::StoredDataOperation>(&GetMonthCalendarData);
    case rtabi::kRequestReadProperty:
        return AsUnitOperation<rtabi::ReadPropertyOperation>(&GetMonthCalendarProperty);
    default: return nullptr;
    }
}

}  // namespace lunar
