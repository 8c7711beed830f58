// Where a centred window opens on screens of one or more monitors.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/units/window_placement.h"

namespace runtime {
namespace {

// Checks CentredOnPrimaryMonitor against a table of monitor layouts, then feeds it the real result
// of DisplayMonitors. The position is the primary monitor's origin plus half the space left over
// in each direction.
TEST(WindowPlacement, ACentredWindowOpensInTheMiddleOfThePrimaryMonitor)
{
    // The odd height makes rounding visible: on 800 x 600 the position is (800 - 340) / 2 = 230
    // and (600 - 341) / 2 = 129.5, cut to 129. On the 300 x 300 monitor -20.5 becomes -20, so
    // halves are cut towards zero and the window overhangs on both sides.
    const wxSize clock(340, 341);
    const struct {
        const char* screen;
        std::vector<MonitorArea> monitors;
        wxPoint expected;
    } cases[] = {
        {"one monitor", {{{0, 0, 800, 600}, true}}, {230, 129}},
        {"two side by side, the left primary",
         {{{0, 0, 1920, 1080}, true}, {{1920, 0, 1280, 1024}, false}},
         {790, 369}},
        {"two side by side, the right primary",
         {{{0, 0, 1920, 1080}, false}, {{1920, 0, 1280, 1024}, true}},
         {1920 + 470, 341}},
        {"primary above and left of the origin",
         {{{0, 0, 1024, 768}, false}, {{-1280, -200, 1280, 1024}, true}},
         {-1280 + 470, -200 + 341}},
        {"stacked, the lower primary",
         {{{0, 0, 1024, 768}, false}, {{0, 768, 1024, 768}, true}},
         {342, 768 + 213}},
        {"none marked primary: the first counts",
         {{{100, 50, 800, 600}, false}, {{900, 0, 800, 600}, false}},
         {330, 179}},
        {"a monitor smaller than the window", {{{0, 0, 300, 300}, true}}, {-20, -20}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CentredOnPrimaryMonitor(c.monitors, clock), c.expected) << c.screen;
}

TEST(WindowPlacement, TheDisplaysMonitorsAreTheScreenOfThePrivateServer)
{
    // The tests run on one private 800 x 600 screen: one monitor, the primary one, covering it.
    const std::vector<MonitorArea> monitors = DisplayMonitors();
    // Must stop the test on failure, since the lines below index the first monitor.
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_EQ(monitors[0].geometry, wxRect(0, 0, 800, 600));
    EXPECT_TRUE(monitors[0].primary);
    EXPECT_EQ(CentredOnPrimaryMonitor(monitors, {340, 341}), wxPoint(230, 129));
}

}  // namespace
}  // namespace runtime
