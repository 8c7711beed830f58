// The two invisible click zones that change the window's opacity in steps of 25 on the scale
// 0 (transparent) .. 255 (opaque).
#pragma once

#include <cstdint>

#include "widget/program_entry.h"

namespace widget {

// Click on 超级按钮1, the upper zone: more transparent.
void DecreaseOpacity();
// Click on 超级按钮2, the lower zone: more opaque.
void IncreaseOpacity();

// Hands `level` to the runtime's window-opacity command when it lies in 10..255; otherwise the
// window keeps what it had (not layered, or the last level applied).
void ApplyOpacity(std::int32_t level);

}  // namespace widget
