// Prints the unit rectangles of the widget's start window as the end-to-end script reads them,
// one bash array a unit: `time_label=(112 100 120 48)` (client coordinates: x y width height).
// The script takes the layout from the program's own definition, so the two cannot drift apart.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/gbk_text.h"
#include "runtime/core/window_template.h"
#include "widget/program.h"

namespace {

// The script's name for each unit it looks at, by the unit's name in the definition.
struct ScriptName {
    std::string_view unitName;  // UTF-8
    const char* variable;
};
constexpr ScriptName kScriptNames[] = {
    {"标签_time", "time_label"}, {"标签_time1", "seconds_label"}, {"标签_day", "date_label"},
    {"图片框1", "picture_box"},  {"超级按钮1", "upper_zone"},     {"超级按钮2", "lower_zone"},
};

}  // namespace

int main()
{
    const runtime::WindowTemplate& start = *widget::DeskClockProgram().windows.front();
    int printed = 0;
    for (const runtime::UnitTemplate& unit : start.units) {
        const std::string name = platform::GbkToUtf8(unit.name);
        for (const ScriptName& script : kScriptNames) {
            if (name == script.unitName) {
                std::printf("%s=(%d %d %d %d)\n", script.variable, unit.left, unit.top, unit.width,
                            unit.height);
                ++printed;
            }
        }
    }
    // A unit the script needs and the definition lacks is an error, not a silent empty array.
    if (printed != static_cast<int>(std::size(kScriptNames))) {
        std::fprintf(stderr, "print_layout: %d of %zu units found in the start window\n", printed,
                     std::size(kScriptNames));
        return 1;
    }
    return 0;
}
