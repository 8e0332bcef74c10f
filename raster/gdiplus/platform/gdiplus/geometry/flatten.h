// Flattening: a path's figures as polylines in another space (usually
// device space), Béziers subdivided until they deviate less than the
// tolerance from their chords there.
#pragma once

#include <cstdint>
#include <vector>

#include "gdiplus/geometry/matrix2d.h"
#include "gdiplus/geometry/path_data.h"

namespace qv {

struct PointD {
  double x, y;
};

struct Contours {
  struct Figure {
    uint32_t begin, end;  // [begin, end) in points
    bool closed;
  };
  std::vector<PointD> points;
  std::vector<Figure> figures;
  void clear() {
    points.clear();
    figures.clear();
  }
};

// Default tolerance in the target space: a quarter pixel.
constexpr double kFlatness = 0.25;

// Appends the figures of path, transformed by m, to out. Throws bad_alloc.
void flattenPath(const PathData& path, const Matrix2D& m, double tolerance, Contours* out);

}  // namespace qv
