#include "platform/gui/pixel_font.h"

#include <wx/dcscreen.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

namespace platform {
namespace {

// Steps from the estimate after which the walk gives the search back to the toolkit.
constexpr int kMaxSteps = 4;

// The point size at which a font is described for its key; any fixed size does.
constexpr int kKeyPoints = 10;

// A font apart from its size: what its character height depends on besides the point size.
// Underlines and strike-outs are drawn as text attributes, so they are part of the key too.
wxString SizelessKey(const wxFont& font)
{
    wxFont keyed(font);
    keyed.SetPointSize(kKeyPoints);
    return keyed.GetNativeFontInfoDesc() + (font.GetUnderlined() ? " +underline" : "") +
           (font.GetStrikethrough() ? " +strikethrough" : "");
}

// Character heights in pixels by point size, one table per font apart from its size. A height
// depends only on the font and the screen, so each is measured once for the program's life, and
// a later search for the same font, at another height or the same, starts from what is known.
// Used by the GUI thread only.
using HeightsByPoints = std::map<int, int>;

std::map<wxString, HeightsByPoints>& MeasuredHeights()
{
    static auto* const heights = new std::map<wxString, HeightsByPoints>;  // never released
    return *heights;
}

// The measured (point size, height) whose height is nearest to `pixels`, the larger size on a tie.
std::optional<std::pair<int, int>> NearestSample(const HeightsByPoints& heights, int pixels)
{
    std::optional<std::pair<int, int>> nearest;
    for (const auto& [points, height] : heights) {
        if (height > 0 && (!nearest || std::abs(height - pixels) <= std::abs(nearest->second - pixels)))
            nearest = std::pair{points, height};
    }
    return nearest;
}

// The point size whose height a sample's proportion puts at `pixels`, at least 1.
int Proportional(std::pair<int, int> sample, int pixels)
{
    return std::max(static_cast<int>(static_cast<long long>(sample.first) * pixels / sample.second), 1);
}

class HeightSearch {
public:
    HeightSearch(const wxFont& font, HeightsByPoints& heights) : m_font(font), m_heights(heights) {}

    // Where the search starts: the size that the known height of this font nearest to `pixels`
    // puts there; with none known, the size whose em is `pixels` high at the screen's resolution,
    // since a line of text is somewhat taller than its em.
    int StartingSize(int pixels)
    {
        if (const auto sample = NearestSample(m_heights, pixels))
            return Proportional(*sample, pixels);
        constexpr int kPointsPerInch = 72;
        const int dotsPerInch = Screen().GetPPI().y;
        return dotsPerInch > 0 ? Proportional({kPointsPerInch, dotsPerInch}, pixels) : 1;
    }

    // The character height of the font at `points`, measured on the screen unless known.
    int HeightAt(int points)
    {
        if (const auto known = m_heights.find(points); known != m_heights.end())
            return known->second;
        m_font.SetPointSize(points);
        Screen().SetFont(m_font);
        const int height = Screen().GetCharHeight();
        m_heights.emplace(points, height);
        return height;
    }

    // The largest point size whose height is at most `pixels`, walking from `points`, whose
    // height is `height`; 0 when the walk does not settle within its steps.
    int WalkToFit(int points, int height, int pixels)
    {
        if (height <= pixels) {
            for (int step = 0; step < kMaxSteps; ++step, ++points) {
                if (HeightAt(points + 1) > pixels)
                    return points;
            }
            return 0;
        }
        for (int step = 0; step < kMaxSteps && points > 1; ++step) {
            --points;
            if (HeightAt(points) <= pixels)
                return points;
        }
        return 0;
    }

private:
    // The screen the heights are measured on.
    wxDC& Screen()
    {
        if (!m_dc)
            m_dc.emplace();
        return *m_dc;
    }

    wxFont m_font;
    HeightsByPoints& m_heights;
    std::optional<wxScreenDC> m_dc;  // made when first needed
};

}  // namespace

wxFont FontOfPixelHeight(const wxFont& font, int pixels)
{
    HeightsByPoints& heights = MeasuredHeights()[SizelessKey(font)];
    HeightSearch search(font, heights);
    const int start = search.StartingSize(pixels);
    const int startHeight = search.HeightAt(start);
    int points = 0;
    if (startHeight > 0) {
        // The height grows with the point size in near proportion, so the estimate is the answer
        // or next to it.
        const int estimate = Proportional({start, startHeight}, pixels);
        points = search.WalkToFit(estimate, search.HeightAt(estimate), pixels);
    }
    wxFont sized(font);
    if (points > 0)
        sized.SetPointSize(points);
    else
        sized.SetPixelSize(
            wxSize(0, pixels));  // no size fits, or the heights do not grow: the toolkit's own search
    return sized;
}

}  // namespace platform
