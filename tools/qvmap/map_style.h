// The sample map's colours and line styles, shared by the features and the
// legend that explains them.
#pragma once

#include "map_painter.h"

namespace qvmap::style {

constexpr QVColor kSea = 0xFFA8CDE8u;
constexpr QVColor kDepth = 0xFF7FAED3u;
constexpr QVColor kLand = 0xFFEEE7D2u;
constexpr QVColor kForest = 0xFFB7D59Cu;
constexpr QVColor kWater = 0xFF7FB3E0u;
constexpr QVColor kPaper = 0xF2FFFFFFu;  // the legend's and panel's ground, nearly opaque
constexpr QVColor kInk = 0xFF3A3A3Au;

// Translucent districts: their overlaps mix.
constexpr QVColor kDistricts[] = {0x66E07A5Fu, 0x66A77BCAu, 0x6690C060u, 0x66F0C040u};

// Pie slices of the town symbols.
constexpr QVColor kSlices[] = {0xFFD9553Fu, 0xFF4F8FD0u, 0xFF7DB35Au, 0xFFF2C14Eu};

constexpr Stroke kCoast{0xFF5F86A6u, 2, true};
constexpr Stroke kRiver{kWater, 4, true};
constexpr Stroke kStream{kWater, 2, true};
constexpr Stroke kGraticule{0x40304050u, 1, false};
constexpr Stroke kBorderBand{0x50804C96u, 10, true};
constexpr Stroke kBorder{0xFF804C96u, 2, false};  // miter joins: sharp corners
constexpr Stroke kRailway{0xFF4A4A4Au, 3, false};
constexpr Stroke kMinorRoad{0xFFB3AA92u, 1, true};
constexpr Stroke kMainCasing{0xFF9A9A9Au, 7, true};
constexpr Stroke kMainRoad{0xFFFFFFFFu, 5, true};
constexpr Stroke kMotorwayCasing{0xFF8A5A2Bu, 10, true};
constexpr Stroke kMotorway{0xFFF3A44Au, 6, true};
constexpr Stroke kTownOutline{kInk, 2, true};
constexpr Stroke kThinInk{kInk, 1, true};
constexpr Stroke kRadio{0xFFC0392Bu, 2, true};

}  // namespace qvmap::style
