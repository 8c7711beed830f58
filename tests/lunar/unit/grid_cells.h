// Shared by the unit and date-box tests: where a day of the month grid lies, for mouse events.
#pragma once

#include <wx/gdicmn.h>

#include <optional>

#include "lunar/ui/month_grid.h"

namespace lunar::test_support {

// The centre of the grid cell that shows Gregorian (year, month, day), in grid coordinates.
inline std::optional<wxPoint> CellCentre(const MonthGrid& grid, int year, int month, int day)
{
    for (int index = 0; index < 42; ++index) {
        const LunarDate& cell = grid.Cell(index).gregorian;
        if (cell.year == year && cell.month == month && cell.day == day) {
            const Rect rect = grid.GetCellRect(index);
            return wxPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        }
    }
    return std::nullopt;
}

}  // namespace lunar::test_support
