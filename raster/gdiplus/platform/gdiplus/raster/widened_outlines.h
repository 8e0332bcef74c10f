// Widening a path that is a run of outlines (the glyphs of a line of text)
// one outline at a time: each outline's widened form at a scale and pen is
// kept in a bounded per-process cache and placed where the outline lies,
// so that a halo's widening costs a copy once its glyphs were seen.
#pragma once

#include <cstdint>
#include <vector>

#include "gdiplus/geometry/flatten.h"
#include "gdiplus/geometry/outline_run.h"
#include "gdiplus/geometry/path_data.h"
#include "gdiplus/raster/raster.h"

namespace qv::raster {

// Appends the figures of a stroke outline as closed polygons of path
// points and types (figures of fewer than two points are left out).
void appendPolygons(const Contours& outline, std::vector<Gdiplus::PointF>& points, std::vector<uint8_t>& types);

// The run's outlines widened by style at the flattening tolerance (from
// the cache), each placed where its outline lies, into out. False when an
// outline cannot be widened. Throws bad_alloc.
bool widenPieces(const OutlineRun& run, const StrokeStyle& style, double tolerance, OutlineRun& out);

// Replaces path (which run describes exactly, see currentRun) by its
// outline widened by style at the flattening tolerance, as GdipWidenPath
// with no matrix would, and gives it the run of the widened outlines.
// False, with the path unchanged, when the run cannot be widened this way;
// the caller widens the path itself. Throws bad_alloc.
bool widenRun(const OutlineRun& run, const StrokeStyle& style, double tolerance, size_t maxPoints, PathData& path);

// Whether a stroke under toDevice at the device tolerance is the world
// widening of its path mapped to the device: true where the pen is at
// least a pixel wide across (thinner pens widen on the device). tolerance
// receives the world tolerance that widening takes.
bool strokeWidensInWorld(const Matrix2D& toDevice, const StrokeStyle& style, double deviceTolerance, double* tolerance);

// Widened outlines held now (for tests).
size_t cachedWidenedCount();

}  // namespace qv::raster
