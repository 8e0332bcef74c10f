// A path made of shared outlines, each placed by its own matrix: the
// glyphs of a line of text, or their widened outlines. The same outline
// recurs from label to label, so work done for one outline at one size
// (widening it, rasterising its coverage) can be kept and reused.
//
// A path may carry the run it was built from. The run keeps a copy of the
// points and types it describes, and is used only while the path still
// holds exactly those: any change to the path leaves the run unused.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "gdiplus/geometry/matrix2d.h"
#include "gdiplustypes.h"

namespace qv {

struct PathData;

struct OutlinePiece {
  std::shared_ptr<const void> owner;  // keeps the points and types alive
  const Gdiplus::PointF* points = nullptr;
  const uint8_t* types = nullptr;
  size_t count = 0;
  // Unique to one outline's points and types: never reused in the process.
  uint64_t id = 0;
  Matrix2D place;  // outline space to path space
};

struct OutlineRun {
  std::vector<OutlinePiece> pieces;
};

// A run as a path carries it, with the points and types it describes.
struct PathRun {
  OutlineRun run;
  std::vector<Gdiplus::PointF> points;
  std::vector<uint8_t> types;
};

// A fresh outline id (thread-safe).
uint64_t newOutlineId();

// The run that the path still holds exactly, or null.
const OutlineRun* currentRun(const PathData& path);

}  // namespace qv
