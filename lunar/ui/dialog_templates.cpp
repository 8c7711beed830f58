/*
 * Finds a dialog template by exact name in a constant table and scales dialog units to pixels in
 * integer arithmetic.
 */
#include "lunar/ui/dialog_templates.h"

namespace lunar {

namespace {

// units * numerator / denominator, rounded half away from zero.
int ScaleRounded(int units, int numerator, int denominator)
{
    const long long product = static_cast<long long>(units) * numerator;
    const long long half = denominator / 2;
    // Division truncates toward zero, so half takes the product's sign: 211 units at width 6 give
    // 1268 / 4 = 317, -211 give -317.
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace

const DialogTemplate* FindDialogTemplate(std::string_view name)
{
    for (const DialogTemplate& entry : DialogTemplates) {
        if (entry.name == name) {
            // Points into the static table, so callers never free it.
            return &entry;
        }
    }
    return nullptr;
}

int DialogUnitsToPixelsX(int units, DialogBaseUnits base)
{
    return ScaleRounded(units, base.averageCharWidth, 4);
}

int DialogUnitsToPixelsY(int units, DialogBaseUnits base)
{
    return ScaleRounded(units, base.charHeight, 8);
}

}  // namespace lunar
