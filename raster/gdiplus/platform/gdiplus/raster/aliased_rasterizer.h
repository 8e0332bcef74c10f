// Aliased coverage: a pixel is painted when its centre is inside the shape.
// A centre exactly on an edge belongs to the shape on the edge's right or
// below it (top-left rule): an edge takes the rows whose centre line lies
// in [top, bottom), and a span the pixels whose centre lies in
// [left crossing, right crossing). Two shapes sharing an edge compute the
// same crossings (edges are always taken top endpoint first), so they
// never both paint a pixel and leave none between them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "raster/blitter.h"
#include "raster/clip_rows.h"
#include "raster/raster.h"

namespace qv::raster {

// The pixels whose centre lies in [a, b) on one row, within [lo, hi).
// Crossings far outside are clamped first, so any finite value is safe.
inline void centreSpan(double a, double b, int32_t lo, int32_t hi, int32_t* x0, int32_t* x1) {
  auto column = [&](double v) {
    if (!(v > lo)) return lo;
    if (!(v < hi)) return hi;
    return int32_t(std::ceil(v));
  };
  *x0 = column(a);
  *x1 = column(b);
}

// Edges are bucketed by their first row (sorted once); the edges crossing
// the current row are kept in crossing order from row to row, so a row
// costs its crossings, plus the few swaps where edges pass each other
// (a row where many do is sorted outright), plus sorting the edges that
// start on it and merging them in.
class AliasedRasterizer {
 public:
  // Starts a shape wanted inside box (device pixels).
  void reset(const PixelBox& box);
  // Adds the figures of shape (device space, finite and bounded), each
  // closed by a straight line.
  void add(const Contours& shape);
  // Calls sink(y, spans, count) for every row of the box with painted
  // pixels.
  template <class Sink>
  void sweep(FillRule rule, Sink&& sink);
  void trim();
  // Crossings placed and moved while ordering them, since reset (for tests
  // of how the cost grows).
  uint64_t crossingSteps() const { return steps_; }

 private:
  struct Edge {
    double x0, y0, slope;  // top endpoint and dx/dy
    int32_t top, bottom;   // rows [top, bottom)
    int32_t dir;           // +1 going down, -1 going up
  };
  struct Crossing {
    double x;
    int32_t bottom;  // the edge's rows end here
    int32_t dir;
    uint32_t edge;
  };
  void addEdge(const PointD& a, const PointD& b);
  void bucketByTop();
  void order();
  void admit(int32_t y, size_t* next);
  void row(FillRule rule);  // the spans of the ordered crossings

  PixelBox box_;
  std::vector<Edge> edges_, bucketed_;
  std::vector<uint32_t> rowStarts_;
  std::vector<Crossing> active_;  // the current row's crossings, by x
  std::vector<Crossing> entering_, merged_;
  std::vector<Span> spans_;
  uint64_t steps_ = 0;
};

template <class Sink>
void AliasedRasterizer::sweep(FillRule rule, Sink&& sink) {
  if (edges_.empty()) return;
  bucketByTop();
  active_.clear();
  size_t next = 0;
  int32_t y = edges_.front().top;
  while (next < edges_.size() || !active_.empty()) {
    if (active_.empty() && edges_[next].top > y) y = edges_[next].top;
    const double yc = y;
    for (Crossing& c : active_) {
      const Edge& e = edges_[c.edge];
      c.x = e.x0 + (yc - e.y0) * e.slope;
    }
    steps_ += active_.size();
    order();
    admit(y, &next);
    row(rule);
    if (!spans_.empty()) sink(y, spans_.data(), spans_.size());
    ++y;
    // Edges whose last row was this one leave; the rest keep their order.
    size_t keep = 0;
    for (const Crossing& c : active_)
      if (c.bottom > y) active_[keep++] = c;
    active_.resize(keep);
  }
}

}  // namespace qv::raster
