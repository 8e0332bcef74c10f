// Stroke outlines of polylines, with AGG's join and cap geometry: each
// open figure becomes one polygon (start cap, one side, end cap, the other
// side back), each closed figure two (the outer and the inner side, joined
// at every vertex, the start included). Filled non-zero, the polygons are
// the stroke.
#pragma once

#include "gdiplus/geometry/flatten.h"
#include "gdiplus/raster/raster.h"

namespace qv::raster {

// Appends the outline of every figure of centre to out, in the same space.
// style.width is in that space; arcs of round joins and caps deviate less
// than 0.125 / approximationScale from true circles. With ends (one
// DashEnd set per figure), a figure's end takes its line cap where the set
// says it is the path's end, and the dash cap elsewhere.
void strokeFigures(const Contours& centre, const StrokeStyle& style, double approximationScale, Contours* out,
                   const uint8_t* ends = nullptr);

}  // namespace qv::raster
