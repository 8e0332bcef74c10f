// A path in the platform's point-and-type model: each point has a type byte
// (start, line or Bézier, plus the close-subpath flag), so that a path's
// points and types read back exactly as they were built.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gdiplus/geometry/outline_run.h"
#include "gdiplustypes.h"

namespace qv {

struct PathData {
  std::vector<Gdiplus::PointF> points;
  std::vector<uint8_t> types;
  Gdiplus::FillMode fillMode = Gdiplus::FillModeAlternate;
  // The next point added starts a new figure (after a close, a start call,
  // or on an empty path).
  bool startNewFigure = true;
  // The outlines the path was built from, while it holds just them (see
  // currentRun); shared by copies of the path, never changed.
  std::shared_ptr<const PathRun> run;

  size_t size() const { return points.size(); }
  bool empty() const { return points.empty(); }
  void reset() {
    points.clear();
    types.clear();
    fillMode = Gdiplus::FillModeAlternate;
    startNewFigure = true;
    run.reset();
  }
};

}  // namespace qv
