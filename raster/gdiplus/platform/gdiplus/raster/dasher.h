// Dashing of flattened figures: each figure is cut into the pieces a
// dash pattern lays along it, to be stroked as open figures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gdiplus/geometry/flatten.h"

namespace qv::raster {

// Flags of one dash: where its ends lie.
enum DashEnd : uint8_t {
  kDashAtFigureStart = 1,  // starts where an open figure starts
  kDashAtFigureEnd = 2,    // ends where an open figure ends
};

// Appends to out the dashes of every figure of centre: the pattern's
// lengths (times unit) alternately drawn and skipped, dash first, the walk
// starting offset * unit into the pattern at each figure's start and going
// on through its vertices; an odd count of lengths repeats with the roles
// swapped. A dash that runs through a closed figure's start continues into
// its first dash, and one that covers a whole closed figure stays closed.
// ends gets one DashEnd set per figure appended. False, with out and ends
// as they were, when the pattern has no length or the dashes would be more
// than maxDashes.
bool dashFigures(const Contours& centre, const float* pattern, size_t count, double unit, double offset,
                 size_t maxDashes, Contours* out, std::vector<uint8_t>* ends);

}  // namespace qv::raster
