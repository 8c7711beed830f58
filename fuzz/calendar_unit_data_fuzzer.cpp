// A lunar unit's stored record from arbitrary bytes. Whatever the load makes of them, the record
// written from the result must load again to the same fields: a unit saved and re-created keeps
// what it had.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "lunar/unit/calendar_unit_data.h"
#include "platform/global_memory.h"
#include "platform/local_clock.h"

namespace {

// A fixed clock, so that the defaults a load starts from are the same for both loads.
platform::DATE FixedClock()
{
    return 45000.5;
}

bool SameFields(const lunar::CalendarUnitData& a, const lunar::CalendarUnitData& b)
{
    // The date is compared bit for bit: a stored NaN must come back as that NaN.
    return std::memcmp(&a.m_date, &b.m_date, sizeof a.m_date) == 0 && a.m_mode == b.m_mode &&
           a.m_formatText == b.m_formatText && a.m_showSelectorBar == b.m_showSelectorBar;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::SetLocalClock(FixedClock);
    lunar::CalendarUnitData loaded;
    const int length = static_cast<int>(size);
    if (loaded.LoadFromMemory(reinterpret_cast<const std::byte*>(data), length) != 1) {
        return 0;
    }

    unsigned savedLength = 0;
    const platform::GlobalMemoryHandle block = loaded.SaveToGlobalMemory(&savedLength);
    if (block == nullptr || savedLength != platform::GlobalMemorySize(block) ||
        savedLength != 24 + loaded.m_formatText.size()) {
        std::abort();
    }
    lunar::CalendarUnitData reloaded;
    const std::byte* bytes = platform::LockGlobalMemory(block);
    const int reloadResult = reloaded.LoadFromMemory(bytes, static_cast<int>(savedLength));
    platform::UnlockGlobalMemory(block);
    platform::FreeGlobalMemory(block);
    if (reloadResult != 1 || reloaded.m_readVersion != 2 || !SameFields(loaded, reloaded)) {
        std::abort();
    }
    return 0;
}
