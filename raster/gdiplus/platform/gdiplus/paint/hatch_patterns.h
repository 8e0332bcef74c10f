// The 8 x 8 patterns of the 53 hatch styles, kept as one table. A pattern
// repeats every 8 device pixels; a set bit takes the fore colour.
#pragma once

#include <cstdint>

#include "gdiplustypes.h"

namespace qv {

constexpr int kHatchStyleCount = Gdiplus::HatchStyleTotal;

inline bool isHatchStyle(int style) { return style >= 0 && style < kHatchStyleCount; }

// Row `row` (0 to 7) of a valid style's pattern: bit i is set when pixel
// (i, row) of the cell takes the fore colour.
uint8_t hatchRow(int style, int row);

}  // namespace qv
