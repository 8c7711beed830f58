// Property writes and reads on one lunar month-calendar unit with arbitrary indices and cells, as
// the runtime would send them. An input is a list of 10-byte operations:
//   byte 0     bit 0 clear: write (request 4), set: read (request 6)
//   byte 1     the unit's own property index as a signed byte (-128..127)
//   bytes 2..9 the cell's 64 bits; a write of the format text (index 17) instead points the cell
//              at a text made of those eight bytes (any bytes, a NUL after them), or at nothing
//              when byte 2 is 0xFF
// Every read leaves a cell whose text, for the text properties, is a readable NUL-terminated
// string; the unit's stored record after the operations loads again. The unit starts each input
// from the same state: a fixed date, the lunar grid, the default format, the selector bar shown.
// Needs a display (run it on Xvfb).

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "abi/unit_interface.h"
#include "lunar/ui/month_grid.h"
#include "lunar/unit/calendar_unit_data.h"
#include "lunar/unit/month_calendar_unit.h"
#include "lunar/unit/runtime_notify.h"
#include "platform/gbk_text.h"
#include "platform/global_memory.h"
#include "platform/local_clock.h"

namespace {

constexpr std::int32_t kFormatTextIndex = 17;
constexpr std::size_t kOperationSize = 10;

// 2024-02-10 12:00, the date every input starts from.
constexpr platform::DATE kStartDate = 45332.5;

platform::DATE FixedClock()
{
    return kStartDate;
}

// The runtime's side of the notification channel: events are taken and dropped.
std::int32_t IgnoreNotification(std::int32_t, std::intptr_t, std::intptr_t)
{
    return 0;
}

wxWindow* g_unit = nullptr;

bool IsTextProperty(std::int32_t index)
{
    return (index >= 6 && index <= 10) || index == 17 || index == 18;
}

void Write(std::int32_t index, rtabi::PropertyValueCell cell)
{
    std::int32_t outValue = -1;
    if (lunar::SetMonthCalendarProperty(g_unit, index, &cell, &outValue) != 0 || outValue != 0) {
        std::abort();  // the unit never asks to be re-created
    }
}

rtabi::PropertyValueCell Read(std::int32_t index)
{
    rtabi::PropertyValueCell cell{};
    lunar::GetMonthCalendarProperty(g_unit, index, &cell);
    return cell;
}

// Back to the start state, writing only what differs from it.
void ResetUnit()
{
    rtabi::PropertyValueCell cell{};
    if (static_cast<std::int64_t>(Read(0).date) != static_cast<std::int64_t>(kStartDate)) {
        cell.date = kStartDate;
        Write(0, cell);
    }
    if (Read(5).words.low != 0) {
        cell.bits = 0;
        Write(5, cell);
    }
    const rtabi::PropertyValueCell format = Read(kFormatTextIndex);
    if (format.text != nullptr && format.text[0] != '\0') {
        cell.text = "";
        Write(kFormatTextIndex, cell);
    }
    if (Read(21).words.low != 1) {
        cell.bits = 1;
        Write(21, cell);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    platform::SetLocalClock(FixedClock);
    wxApp::SetInstance(new wxApp);
    // wx sees only the program name: the arguments are libFuzzer's.
    int wxArgc = *argc > 0 ? 1 : 0;
    if (!wxEntryStart(wxArgc, *argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "wxWidgets could not be initialised (no display?)\n");
        std::exit(1);
    }
    lunar::LunarLibraryNotify(rtabi::NotifyHandOverCallback,
                              reinterpret_cast<std::intptr_t>(&IgnoreNotification), 0);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "calendar unit", wxDefaultPosition, wxSize(400, 400));
    frame->Show();
    g_unit = lunar::CreateMonthCalendarUnit(nullptr, 0, 0, frame, 1000, 0, 0, 0, 0, 0, 0x52010001, 0x16010009,
                                            0, 0);
    if (g_unit == nullptr) {
        std::fprintf(stderr, "the month-calendar unit could not be created\n");
        std::exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ResetUnit();
    for (std::size_t at = 0; at + kOperationSize <= size; at += kOperationSize) {
        const std::uint8_t* op = data + at;
        const std::int32_t index = static_cast<std::int8_t>(op[1]);
        rtabi::PropertyValueCell cell{};
        std::memcpy(&cell.bits, op + 2, sizeof cell.bits);
        if ((op[0] & 1) == 0) {
            std::string text;
            if (index == kFormatTextIndex) {
                text.assign(reinterpret_cast<const char*>(op + 2), 8);
                cell.text = op[2] == 0xFF ? nullptr : text.c_str();
            }
            Write(index, cell);
            continue;
        }
        cell.bits = 0;  // the runtime hands the read a zeroed cell
        if (lunar::GetMonthCalendarProperty(g_unit, index, &cell) != 1) {
            std::abort();
        }
        if (IsTextProperty(index) && cell.text != nullptr) {
            const std::string shown = platform::GbkToUtf8(cell.text);
            if (std::strlen(cell.text) > 0 && shown.empty()) {
                std::abort();
            }
        }
    }
    wxTheApp->ProcessPendingEvents();

    // What the unit would store now loads back.
    const platform::GlobalMemoryHandle block = lunar::GetMonthCalendarData(g_unit);
    if (block == nullptr) {
        std::abort();
    }
    lunar::CalendarUnitData reloaded;
    const int loaded = reloaded.LoadFromMemory(platform::LockGlobalMemory(block),
                                               static_cast<int>(platform::GlobalMemorySize(block)));
    platform::UnlockGlobalMemory(block);
    platform::FreeGlobalMemory(block);
    if (loaded != 1) {
        std::abort();
    }
    return 0;
}
