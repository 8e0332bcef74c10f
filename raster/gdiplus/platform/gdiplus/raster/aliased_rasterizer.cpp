#include "gdiplus/raster/aliased_rasterizer.h"

#include <algorithm>
#include <cmath>

namespace qv::raster {

void AliasedRasterizer::reset(const PixelBox& box) {
  box_ = box;
  edges_.clear();
  spans_.clear();
  steps_ = 0;
  spans_.reserve(64);
}

void AliasedRasterizer::add(const Contours& shape, uint32_t group) {
  for (const Contours::Figure& f : shape.figures) {
    if (f.end - f.begin < 2) continue;
    for (uint32_t i = f.begin + 1; i < f.end; ++i) addEdge(shape.points[i - 1], shape.points[i], group);
    addEdge(shape.points[f.end - 1], shape.points[f.begin], group);
  }
}

void AliasedRasterizer::addEdge(const PointD& a, const PointD& b, uint32_t group) {
  if (a.y == b.y) return;  // horizontal edges cross no row's centre line
  const bool down = a.y < b.y;
  const PointD& t = down ? a : b;
  const PointD& u = down ? b : a;
  // Rows whose centre line y = j has t.y <= j < u.y, inside the box.
  double top = std::max(std::ceil(t.y), double(box_.y0));
  double bottom = std::min(std::ceil(u.y), double(box_.y1));
  if (!(top < bottom)) return;
  double slope = (u.x - t.x) / (u.y - t.y);
  // An edge so flat that its slope overflows spans at most one row, where
  // any x between its ends is as good; its top end is taken.
  if (!std::isfinite(slope)) slope = 0;
  edges_.push_back({t.x, t.y, slope, int32_t(top), int32_t(bottom), down ? 1 : -1, group});
}

void AliasedRasterizer::bucketByTop() {
  int32_t first = edges_.front().top, last = first;
  for (const Edge& e : edges_) {
    first = std::min(first, e.top);
    last = std::max(last, e.top);
  }
  steps_ += edges_.size();
  const uint64_t rows = uint64_t(int64_t(last) - first) + 1;
  if (rows > 4 * uint64_t(edges_.size()) + 1024) {
    // Few edges over very many rows (a region's infinite box): sorted.
    std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.top < b.top; });
    return;
  }
  // Counting sort by top row.
  rowStarts_.assign(size_t(rows) + 1, 0);
  for (const Edge& e : edges_) rowStarts_[size_t(e.top - first) + 1]++;
  for (size_t r = 0; r < rows; ++r) rowStarts_[r + 1] += rowStarts_[r];
  bucketed_.resize(edges_.size());
  for (const Edge& e : edges_) bucketed_[rowStarts_[size_t(e.top - first)]++] = e;
  edges_.swap(bucketed_);
}

void AliasedRasterizer::order() {
  // Insertion sort while the crossings are nearly in order (the usual case:
  // last row's order, where edges rarely pass each other); past a budget of
  // moves, a full sort, so no row costs more than n log n.
  const size_t n = active_.size();
  uint64_t budget = uint64_t(n) + 16;
  for (size_t i = 1; i < n; ++i) {
    if (!(active_[i].x < active_[i - 1].x)) continue;
    Active c = active_[i];
    size_t j = i;
    for (; j > 0 && active_[j - 1].x > c.x && budget; --j, --budget) active_[j] = active_[j - 1];
    active_[j] = c;
    if (!budget) {
      uint64_t compared = 0;
      std::sort(active_.begin(), active_.end(), [&compared](const Active& a, const Active& b) {
        ++compared;
        return a.x < b.x;
      });
      steps_ += compared;
      return;
    }
  }
  steps_ += uint64_t(n) + 16 - budget;
}

// The edges starting on row y join the active ones: sorted among
// themselves, then merged in.
void AliasedRasterizer::admit(int32_t y, size_t* next) {
  entering_.clear();
  for (; *next < edges_.size() && edges_[*next].top == y; ++*next)
    entering_.push_back({crossingOf(edges_[*next], y), uint32_t(*next)});
  if (entering_.empty()) return;
  uint64_t compared = 0;
  auto byX = [&compared](const Active& a, const Active& b) {
    ++compared;
    return a.x < b.x;
  };
  std::sort(entering_.begin(), entering_.end(), byX);
  if (active_.empty()) {
    active_.swap(entering_);
  } else {
    merged_.resize(active_.size() + entering_.size());
    std::merge(active_.begin(), active_.end(), entering_.begin(), entering_.end(), merged_.begin(), byX);
    active_.swap(merged_);
  }
  steps_ += compared + active_.size();
}

// The ordered crossings of the current row inside the box (with a pixel to
// spare) into crossings_. Crossings left of the box only set the winding
// the row enters the box with (into *before, or per group into winding_
// when `groups`); those right of it cannot change a pixel of the box. So a
// narrow box costs a step per edge and row, whatever the shape's width.
void AliasedRasterizer::crossingsOf(bool groups, int32_t* before) {
  spans_.clear();
  crossings_.clear();
  *before = 0;
  const double lo = double(box_.x0) - 1, hi = double(box_.x1) + 1;
  for (const Active& a : active_) {
    const Edge& edge = edges_[a.edge];
    if (a.x < lo) {
      if (groups)
        winding_[edge.group] += edge.dir;
      else
        *before += edge.dir;
    } else if (a.x <= hi) {
      crossings_.push_back({a.x, edge.dir, edge.group});
    }
  }
}

namespace {

// What a crossing at x contributes to a row of the box whose margins are
// lo and hi: left of the box it only sets the entering winding, right of it
// nothing, inside it the first pixel centre at or right of it.
double columnOf(double x, double lo, double hi) {
  if (x < lo) return -HUGE_VAL;
  if (x > hi) return HUGE_VAL;
  return std::ceil(x);
}

}  // namespace

// The first row after y that may differ from it: the next edge to start or
// end, or the first row where some edge's crossing moves to another pixel
// column (or into the box's margin). A slanted edge's row of change is
// predicted from its slope and then checked by its crossing there, which is
// computed exactly as the sweep computes it; crossings are monotonic in the
// row, so equal columns at both ends mean equal columns on every row
// between. A prediction that rounding made late is found by bisection.
int32_t AliasedRasterizer::alikeUntil(int32_t y, size_t next) const {
  double limit = box_.y1;
  if (next < edges_.size()) limit = std::min(limit, double(edges_[next].top));
  const double lo = double(box_.x0) - 1, hi = double(box_.x1) + 1;
  for (const Active& a : active_) {
    if (!(limit > double(y) + 1)) return y + 1;
    const Edge& e = edges_[a.edge];
    limit = std::min(limit, double(e.bottom));
    if (e.slope == 0) continue;
    const double column = columnOf(a.x, lo, hi);
    double target;  // the crossing past which the column changes
    if (column == -HUGE_VAL) {
      if (e.slope < 0) continue;
      target = lo;
    } else if (column == HUGE_VAL) {
      if (e.slope > 0) continue;
      target = hi;
    } else {
      target = e.slope > 0 ? column : column - 1;
    }
    const double reach = e.y0 + (target - e.x0) / e.slope;
    if (!(reach < limit)) continue;
    // Rows [y, last] keep the column; last starts a row early, against
    // rounding, and is checked.
    int32_t last = reach - 1 > double(y) ? int32_t(std::floor(reach - 1)) : y;
    if (columnOf(crossingOf(e, last), lo, hi) != column) {
      int32_t same = y;
      while (last - same > 1) {
        const int32_t mid = same + (last - same) / 2;
        if (columnOf(crossingOf(e, mid), lo, hi) == column)
          same = mid;
        else
          last = mid;
      }
      last = same;
    }
    limit = std::min(limit, double(last) + 1);
  }
  return limit > double(y) + 1 ? int32_t(limit) : y + 1;
}

void AliasedRasterizer::addSpan(double enter, double exit) {
  int32_t x0, x1;
  centreSpan(enter, exit, box_.x0, box_.x1, &x0, &x1);
  if (x0 < x1) {
    if (!spans_.empty() && spans_.back().x + spans_.back().len == x0)
      spans_.back().len += x1 - x0;
    else
      spans_.push_back({x0, x1 - x0, nullptr, 255});
  }
}

namespace {

bool insideBy(FillRule rule, int32_t winding) { return rule == FillRule::Winding ? winding != 0 : (winding & 1) != 0; }

}  // namespace

void AliasedRasterizer::row(FillRule rule) {
  int32_t winding = 0;
  crossingsOf(false, &winding);
  // Inside on entering the box: the span starts at its left edge.
  double enter = double(box_.x0) - 1;
  for (const Crossing& c : crossings_) {
    const bool wasInside = insideBy(rule, winding);
    winding += c.dir;
    const bool inside = insideBy(rule, winding);
    if (!wasInside && inside)
      enter = c.x;
    else if (wasInside && !inside)
      addSpan(enter, c.x);
  }
  if (insideBy(rule, winding)) addSpan(enter, double(box_.x1) + 1);
}

// A pixel of the union is one whose centre lies inside some group: the
// union of the groups' half-open intervals, so the spans are exactly those
// the groups would paint one by one.
void AliasedRasterizer::rowUnion(const std::vector<FillRule>& rules) {
  std::fill(winding_.begin(), winding_.end(), 0);
  int32_t unused = 0;
  crossingsOf(true, &unused);
  uint32_t insideGroups = 0;
  for (size_t g = 0; g < rules.size(); ++g) insideGroups += insideBy(rules[g], winding_[g]) ? 1 : 0;
  double enter = double(box_.x0) - 1;
  for (const Crossing& c : crossings_) {
    int32_t& w = winding_[c.group];
    const bool wasInside = insideBy(rules[c.group], w);
    w += c.dir;
    const bool inside = insideBy(rules[c.group], w);
    if (wasInside == inside) continue;
    if (inside) {
      if (insideGroups++ == 0) enter = c.x;
    } else if (--insideGroups == 0) {
      addSpan(enter, c.x);
    }
  }
  if (insideGroups > 0) addSpan(enter, double(box_.x1) + 1);
}

void AliasedRasterizer::trim() {
  if (edges_.capacity() > (size_t(1) << 16)) {
    std::vector<Edge>().swap(edges_);
    std::vector<Edge>().swap(bucketed_);
    std::vector<uint32_t>().swap(rowStarts_);
    std::vector<Active>().swap(active_);
    std::vector<Active>().swap(entering_);
    std::vector<Active>().swap(merged_);
    std::vector<Crossing>().swap(crossings_);
  }
  if (spans_.capacity() > (size_t(1) << 16)) std::vector<Span>().swap(spans_);
}

}  // namespace qv::raster
