#include "raster/aliased_rasterizer.h"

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

void AliasedRasterizer::add(const Contours& shape) {
  for (const Contours::Figure& f : shape.figures) {
    if (f.end - f.begin < 2) continue;
    for (uint32_t i = f.begin + 1; i < f.end; ++i) addEdge(shape.points[i - 1], shape.points[i]);
    addEdge(shape.points[f.end - 1], shape.points[f.begin]);
  }
}

void AliasedRasterizer::addEdge(const PointD& a, const PointD& b) {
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
  edges_.push_back({t.x, t.y, slope, int32_t(top), int32_t(bottom), down ? 1 : -1});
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
    Crossing c = active_[i];
    size_t j = i;
    for (; j > 0 && active_[j - 1].x > c.x && budget; --j, --budget) active_[j] = active_[j - 1];
    active_[j] = c;
    if (!budget) {
      uint64_t compared = 0;
      std::sort(active_.begin(), active_.end(), [&compared](const Crossing& a, const Crossing& b) {
        ++compared;
        return a.x < b.x;
      });
      steps_ += compared;
      return;
    }
  }
  steps_ += uint64_t(n) + 16 - budget;
}

void AliasedRasterizer::admit(int32_t y, size_t* next) {
  const double yc = y;
  entering_.clear();
  for (; *next < edges_.size() && edges_[*next].top == y; ++*next) {
    const Edge& e = edges_[*next];
    entering_.push_back({e.x0 + (yc - e.y0) * e.slope, e.bottom, e.dir, uint32_t(*next)});
  }
  if (entering_.empty()) return;
  uint64_t compared = 0;
  auto byX = [&compared](const Crossing& a, const Crossing& b) {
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

void AliasedRasterizer::row(FillRule rule) {
  spans_.clear();
  int32_t winding = 0;
  double enter = 0;
  for (const Crossing& c : active_) {
    bool wasInside = rule == FillRule::Winding ? winding != 0 : (winding & 1) != 0;
    winding += c.dir;
    bool inside = rule == FillRule::Winding ? winding != 0 : (winding & 1) != 0;
    if (!wasInside && inside) {
      enter = c.x;
    } else if (wasInside && !inside) {
      int32_t x0, x1;
      centreSpan(enter, c.x, box_.x0, box_.x1, &x0, &x1);
      if (x0 < x1) {
        if (!spans_.empty() && spans_.back().x + spans_.back().len == x0)
          spans_.back().len += x1 - x0;
        else
          spans_.push_back({x0, x1 - x0, nullptr, 255});
      }
    }
  }
}

void AliasedRasterizer::trim() {
  if (edges_.capacity() > (size_t(1) << 16)) {
    std::vector<Edge>().swap(edges_);
    std::vector<Edge>().swap(bucketed_);
    std::vector<uint32_t>().swap(rowStarts_);
    std::vector<Crossing>().swap(active_);
    std::vector<Crossing>().swap(entering_);
    std::vector<Crossing>().swap(merged_);
  }
  if (spans_.capacity() > (size_t(1) << 16)) std::vector<Span>().swap(spans_);
}

}  // namespace qv::raster
