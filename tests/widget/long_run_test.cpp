// Long runs of the widget's two repeating paths on its real start window: the clock update of
// every timer tick and the picture box's animation. Neither may leave anything behind: the
// runtime heap's live-block count and the process's resident memory stay where they were after a
// warm-up. Under AddressSanitizer freed memory is held back in its quarantine, so resident memory
// says nothing there; the live-block count is still checked and LeakSanitizer checks the rest.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <memory>

#include "lunar/unit/calendar_unit_data.h"
#include "platform/local_clock.h"
#include "platform/ole_date.h"
#include "runtime/app/application.h"
#include "runtime/core/commands.h"
#include "runtime/core/heap.h"
#include "runtime/core/libraries.h"
#include "runtime/core/lifecycle.h"
#include "runtime/core/loaded_windows.h"
#include "runtime/units/picture_box_unit.h"
#include "widget/clock_update.h"
#include "widget/program.h"
#include "widget/start_window.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentMemoryIsMeaningful = false;
#else
constexpr bool kResidentMemoryIsMeaningful = true;
#endif

// A leak of a few bytes per call over the whole run shows up well above this; page-granular
// bookkeeping of the allocator and the toolkit stays below it.
constexpr long kResidentSlackBytes = 1L << 20;

// 2024-02-10 08:00:00; the clock moves one second per update.
const platform::DATE kStartMoment = *platform::MakeDate(2024, 2, 10, 8, 0, 0);
constexpr platform::DATE kOneSecond = 1.0 / 86400.0;
platform::DATE g_now = kStartMoment;

long ResidentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// Lets the toolkit deliver what the updates queued: repaints of the labels and the box.
void LetThePaintsHappen()
{
    wxTheApp->Yield(true);
}

class LongRun : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        runtime::InstallGuiRuntime();
        runtime::SetProgram(widget::DeskClockProgram());
        platform::SetLocalClock([] { return g_now; });
        runtime::RuntimeInit();
        runtime::LoadStartWindow(widget::kStartWindow);
        LetThePaintsHappen();
    }

    // The figures before and after a run.
    struct Figures {
        std::size_t liveBlocks = 0;
        long residentBytes = 0;
    };
    static Figures Measure() { return {runtime::LiveBlockCount(), ResidentBytes()}; }

    static void ExpectFlat(const Figures& before, const Figures& after)
    {
        EXPECT_EQ(after.liveBlocks, before.liveBlocks);
        if (kResidentMemoryIsMeaningful) {
            EXPECT_LE(after.residentBytes - before.residentBytes, kResidentSlackBytes)
                << "resident memory grew from " << before.residentBytes << " to " << after.residentBytes
                << " bytes";
        }
    }
};

TEST_F(LongRun, AHundredThousandClockUpdatesLeaveHeapAndResidentMemoryWhereTheyWere)
{
    const auto updates = [](int count, int paintEvery) {
        for (int i = 1; i <= count; ++i) {
            g_now += kOneSecond;
            widget::UpdateClock();
            if (i % paintEvery == 0) {
                LetThePaintsHappen();
            }
        }
    };
    // Warm-up: the text-drawing caches of the toolkit fill over the first hundred or so repaints
    // of new texts and then stay the same size.
    updates(20'000, 100);
    const Figures before = Measure();
    updates(100'000, 1000);
    ExpectFlat(before, Measure());
}

TEST_F(LongRun, TenThousandAnimationFramesKeepMemoryFlat)
{
    runtime::LoadedUnit* loaded = runtime::FindUnit(widget::kStartWindow, widget::kPictureBox);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->unit, nullptr);
    auto* box = dynamic_cast<runtime::PictureBoxWindow*>(loaded->unit->Window());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->Shown().IsAnimated());
    const std::size_t frameCount = box->Shown().frames.size();
    // Each frame lives on only as its bitmap: no pixel buffer of the decoding is kept.
    for (const runtime::PictureFrame& frame : box->Shown().frames) {
        EXPECT_EQ(frame.pixels.capacity(), 0u);
    }

    // The test steps the frames itself, so that the box's own frame timer cannot add steps while
    // the toolkit delivers the paints.
    box->SetAnimate(false);
    wxBitmap canvas(box->GetClientSize().GetWidth(), box->GetClientSize().GetHeight(), 24);
    wxMemoryDC dc(canvas);
    const auto frames = [&](int count) {
        for (int i = 1; i <= count; ++i) {
            box->Advance();
            box->Draw(dc);
            if (i % 100 == 0) {
                LetThePaintsHappen();
            }
        }
    };
    frames(static_cast<int>(2 * frameCount));  // warm-up: two whole loops
    const std::size_t frameBefore = box->FrameIndex();
    const Figures before = Measure();
    frames(10'000);
    ExpectFlat(before, Measure());
    // The loop went on round: 10,000 frames later the box shows the frame 10,000 further on.
    EXPECT_EQ(box->FrameIndex(), (frameBefore + 10'000) % frameCount);
    dc.SelectObject(wxNullBitmap);
    box->SetAnimate(true);
}

}  // namespace
