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

#include "gdiplus/raster/blitter.h"
#include "gdiplus/raster/clip_rows.h"
#include "gdiplus/raster/raster.h"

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

// Edges are bucketed by their first row; the edges crossing the current
// row are kept in crossing order from row to row, so a row costs its
// crossings, plus the few moves where edges pass each other (a row where
// many do is sorted outright), plus sorting the edges that start on it and
// merging them in.
class AliasedRasterizer {
 public:
  // Starts a shape wanted inside box (device pixels).
  void reset(const PixelBox& box);
  // Adds the figures of shape (device space, finite and bounded), each
  // closed by a straight line. Shapes of different groups are filled each
  // by its own rule and united (see sweepUnion).
  void add(const Contours& shape, uint32_t group = 0);
  // Calls sink(y, rows, spans, count) for rows [y, y + rows) of the box
  // that paint the same spans, for every row with painted pixels. Rows
  // where no edge starts or ends and no crossing moves to another pixel
  // column inside the box (with a pixel to spare) are alike, so they come
  // in one call and cost one step: a rectangle costs steps per edge, not
  // per row, and a nearly vertical edge a step per column it moves.
  template <class Sink>
  void sweep(FillRule rule, Sink&& sink);
  // The same for the union of groups 0 .. rules.size() - 1, group g filled
  // by rules[g]: a pixel is painted when any group paints it.
  template <class Sink>
  void sweepUnion(const std::vector<FillRule>& rules, Sink&& sink);
  void trim();
  // Rows computed by sweeps since the rasterizer was made (rows passed over
  // as alike count once): the work of scan conversion, which callers may
  // read to bound it.
  uint64_t rowsSwept() const { return rowsSwept_; }
  // Crossings placed and moved while ordering them, since reset (for tests
  // of how the cost grows).
  uint64_t crossingSteps() const { return steps_; }

 private:
  struct Edge {
    double x0, y0, slope;  // top endpoint and dx/dy
    int32_t top, bottom;   // rows [top, bottom)
    int32_t dir;           // +1 going down, -1 going up
    uint32_t group;
  };
  struct Crossing {
    double x;
    int32_t dir;
    uint32_t group;
  };
  struct Active {
    double x;  // on the current row
    uint32_t edge;
  };
  void addEdge(const PointD& a, const PointD& b, uint32_t group);
  double crossingOf(const Edge& e, int32_t y) const { return e.x0 + (double(y) - e.y0) * e.slope; }
  void bucketByTop();
  void order();
  void admit(int32_t y, size_t* next);
  void crossingsOf(bool groups, int32_t* before);
  int32_t alikeUntil(int32_t y, size_t next) const;
  void addSpan(double enter, double exit);
  void row(FillRule rule);
  void rowUnion(const std::vector<FillRule>& rules);
  template <class Row, class Sink>
  void sweepRows(Row&& row, Sink&& sink);

  PixelBox box_;
  std::vector<Edge> edges_, bucketed_;
  std::vector<uint32_t> rowStarts_;
  std::vector<Active> active_;  // kept in the order of their crossings
  std::vector<Active> entering_, merged_;
  std::vector<Crossing> crossings_;
  std::vector<Span> spans_;
  std::vector<int32_t> winding_;  // per group, for sweepUnion
  uint64_t rowsSwept_ = 0;
  uint64_t steps_ = 0;
};

template <class Sink>
void AliasedRasterizer::sweep(FillRule rule, Sink&& sink) {
  sweepRows([&] { row(rule); }, sink);
}

template <class Sink>
void AliasedRasterizer::sweepUnion(const std::vector<FillRule>& rules, Sink&& sink) {
  winding_.assign(rules.size(), 0);
  sweepRows([&] { rowUnion(rules); }, sink);
}

template <class Row, class Sink>
void AliasedRasterizer::sweepRows(Row&& row, Sink&& sink) {
  if (edges_.empty()) return;
  bucketByTop();
  active_.clear();
  size_t next = 0;
  int32_t y = edges_.front().top;
  while (next < edges_.size() || !active_.empty()) {
    if (active_.empty() && edges_[next].top > y) y = edges_[next].top;
    for (Active& a : active_) a.x = crossingOf(edges_[a.edge], y);
    steps_ += active_.size();
    order();
    admit(y, &next);
    row();
    ++rowsSwept_;
    const int32_t until = alikeUntil(y, next);
    if (!spans_.empty()) sink(y, until - y, spans_.data(), spans_.size());
    y = until;
    // Edges whose last row was this one leave.
    size_t keep = 0;
    for (const Active& a : active_)
      if (edges_[a.edge].bottom > y) active_[keep++] = a;
    active_.resize(keep);
  }
}

}  // namespace qv::raster
