#include "platform/gui/pixel_font.h"

#include <wx/dcscreen.h>

#include <algorithm>

namespace platform {
namespace {

// Steps from the estimate after which the walk gives the search back to the toolkit.
constexpr int kMaxSteps = 4;

int CharHeightAt(wxFont& font, wxDC& dc, int points)
{
    font.SetPointSize(points);
    dc.SetFont(font);
    return dc.GetCharHeight();
}

// The largest point size whose height is at most `pixels`, walking from `points`, whose height is
// `height`; 0 when the walk does not settle within its steps.
int WalkToFit(wxFont& font, wxDC& dc, int points, int height, int pixels)
{
    if (height <= pixels) {
        for (int step = 0; step < kMaxSteps; ++step, ++points) {
            if (CharHeightAt(font, dc, points + 1) > pixels)
                return points;
        }
        return 0;
    }
    for (int step = 0; step < kMaxSteps && points > 1; ++step) {
        --points;
        if (CharHeightAt(font, dc, points) <= pixels)
            return points;
    }
    return 0;
}

}  // namespace

wxFont FontOfPixelHeight(const wxFont& font, int pixels)
{
    wxFont sized(font);
    wxScreenDC dc;
    const int start = std::max(sized.GetPointSize(), 1);
    const int startHeight = CharHeightAt(sized, dc, start);
    int points = 0;
    if (startHeight > 0) {
        // The height grows with the point size in near proportion, so the estimate is the answer
        // or next to it.
        const int estimate =
            std::max(static_cast<int>(static_cast<long long>(start) * pixels / startHeight), 1);
        const int height = estimate == start ? startHeight : CharHeightAt(sized, dc, estimate);
        points = WalkToFit(sized, dc, estimate, height, pixels);
    }
    if (points > 0)
        sized.SetPointSize(points);
    else
        sized.SetPixelSize(
            wxSize(0, pixels));  // no size fits, or the heights do not grow: the toolkit's own search
    return sized;
}

}  // namespace platform
