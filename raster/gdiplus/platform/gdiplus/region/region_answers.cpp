#include "gdiplus/region/region_answers.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace qv {

using Gdiplus::Ok;
using Gdiplus::Status;
using raster::PixelBox;

namespace {

// Whether a holds all of b.
bool holds(const PixelBox& a, const PixelBox& b) {
  return a.x0 <= b.x0 && a.y0 <= b.y0 && a.x1 >= b.x1 && a.y1 >= b.y1;
}

bool sameMatrix(const Matrix2D& a, const Matrix2D& b) {
  return a.m11 == b.m11 && a.m12 == b.m12 && a.m21 == b.m21 && a.m22 == b.m22 && a.dx == b.dx && a.dy == b.dy;
}

PixelBox extentsOf(const DeviceRegion& d) {
  int32_t x, y, w, h;
  d.bounds(&x, &y, &w, &h);
  return PixelBox{x, y, x + w, y + h};
}

// The first window of a sweep holds a few rows (or columns); each next one
// twice as many, so a search costs at most about twice the rows it needs.
constexpr int64_t kFirstWindow = 4;

// A union's pixels are its operands' united, so its bounds are theirs
// united. Each side is taken from the operands whose geometry reaches
// farthest that way, searched alone (not sweeping past the others), until
// no operand's geometry can reach beyond the side found.
Status unionBounds(const std::vector<std::pair<RegionShape, Matrix2D>>& operands, PixelBox* out) {
  const size_t n = operands.size();
  std::vector<PixelBox> geometry(n);
  std::vector<std::optional<PixelBox>> exact(n);
  for (size_t i = 0; i < n; ++i) geometry[i] = operands[i].first.deviceBounds(operands[i].second);
  // How far a box reaches on a side, larger is farther: -y0, y1, -x0, x1.
  auto reach = [](const PixelBox& b, int side) -> int64_t {
    switch (side) {
      case 0:
        return -int64_t(b.y0);
      case 1:
        return b.y1;
      case 2:
        return -int64_t(b.x0);
      default:
        return b.x1;
    }
  };
  std::vector<size_t> order(n);
  int64_t found[4] = {0, 0, 0, 0};
  for (int side = 0; side < 4; ++side) {
    for (size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return reach(geometry[a], side) > reach(geometry[b], side); });
    bool have = false;
    for (size_t i : order) {
      if (geometry[i].empty()) continue;
      if (have && reach(geometry[i], side) <= found[side]) break;
      if (!exact[i]) {
        RegionAnswers one;
        PixelBox b;
        Status st = one.pixelBounds(operands[i].first, operands[i].second, &b);
        if (st != Ok) return st;
        exact[i] = b;
      }
      if (exact[i]->empty()) continue;
      const int64_t r = reach(*exact[i], side);
      if (!have || r > found[side]) found[side] = r;
      have = true;
    }
    if (!have) {  // no operand has a pixel
      *out = PixelBox{};
      return Ok;
    }
  }
  *out = PixelBox{int32_t(-found[2]), int32_t(-found[0]), int32_t(found[3]), int32_t(found[1])};
  return Ok;
}

}  // namespace

Status firstPixels(const RegionShape& s, const Matrix2D& m, const PixelBox& box, int from, DeviceRegion* found) {
  found->setEmpty();
  if (box.empty()) return Ok;
  const bool rows = from < 2;
  const int64_t lo = rows ? box.y0 : box.x0, hi = rows ? box.y1 : box.x1;
  const bool forward = from == 0 || from == 2;
  int64_t size = kFirstWindow;
  for (int64_t done = 0; done < hi - lo; size *= 2) {
    const int64_t n = std::min(size, hi - lo - done);
    const int32_t a = int32_t(forward ? lo + done : hi - done - n), b = int32_t(a + n);
    const PixelBox w = rows ? PixelBox{box.x0, a, box.x1, b} : PixelBox{a, box.y0, b, box.y1};
    Status st = s.evaluate(m, w, found);
    if (st != Ok || !found->isEmpty()) return st;
    done += n;
  }
  return Ok;
}

void RegionAnswers::keyedTo(const RegionShape& s, const Matrix2D& m) {
  if (keyed_ && shape_.sameAs(s) && sameMatrix(matrix_, m)) return;
  keyed_ = true;
  shape_ = s;
  matrix_ = m;
  geometry_.reset();
  empty_.reset();
  infinite_.reset();
  bounds_.reset();
  pixels_.reset();
  geometry_ = s.deviceBounds(m);
}

Status RegionAnswers::isEmpty(const RegionShape& s, const Matrix2D& m, bool* out) {
  keyedTo(s, m);
  if (!empty_) {
    if (pixels_) {
      empty_ = pixels_->isEmpty();
    } else if (bounds_) {
      empty_ = bounds_->empty();
    } else if (s.isInfinite()) {
      empty_ = false;
    } else {
      DeviceRegion found;
      Status st = firstPixels(s, m, *geometry_, 0, &found);
      if (st != Ok) return st;
      empty_ = found.isEmpty();
    }
  }
  *out = *empty_;
  return Ok;
}

Status RegionAnswers::isInfinite(const RegionShape& s, const Matrix2D& m, bool* out) {
  keyedTo(s, m);
  if (!infinite_) {
    if (s.isInfinite()) {
      infinite_ = true;
    } else if (pixels_) {
      infinite_ = pixels_->isInfinite();
    } else if (!holds(*geometry_, RegionShape::squareWindow())) {
      infinite_ = false;
    } else {
      // Infinite when it is the square: no pixels beyond the square (the
      // strips of the geometry's box around it), none of the square outside.
      const PixelBox g = *geometry_, q = RegionShape::squareWindow();
      const PixelBox strips[4] = {
          {g.x0, g.y0, g.x1, q.y0}, {g.x0, q.y1, g.x1, g.y1}, {g.x0, q.y0, q.x0, q.y1}, {q.x1, q.y0, g.x1, q.y1}};
      for (const PixelBox& strip : strips) {
        DeviceRegion beyond;
        Status st = firstPixels(s, m, strip, 0, &beyond);
        if (st != Ok) return st;
        if (!beyond.isEmpty()) {
          infinite_ = false;
          *out = false;
          return Ok;
        }
      }
      RegionShape outside = RegionShape::infinite();
      Status st = outside.combine(s, Gdiplus::CombineModeExclude);
      DeviceRegion found;
      if (st == Ok) {
        st = firstPixels(outside, m, RegionShape::squareWindow(), 0, &found);
        if (st != Ok) return st;
        infinite_ = found.isEmpty();
      } else {
        const DeviceRegion* all = nullptr;
        st = pixels(s, m, &all);
        if (st != Ok) return st;
        infinite_ = all->isInfinite();
      }
    }
  }
  *out = *infinite_;
  return Ok;
}

Status RegionAnswers::pixelBounds(const RegionShape& s, const Matrix2D& m, PixelBox* out) {
  keyedTo(s, m);
  if (!bounds_) {
    bool infinite = false;
    Status st = isInfinite(s, m, &infinite);
    if (st != Ok) return st;
    if (infinite) {
      bounds_ = RegionShape::squareWindow();
    } else if (pixels_) {
      bounds_ = pixels_->isEmpty() ? PixelBox{} : extentsOf(*pixels_);
    } else if (std::vector<std::pair<RegionShape, Matrix2D>> operands;
               s.unionOperands(m, &operands) && operands.size() > 1) {
      PixelBox b;
      if ((st = unionBounds(operands, &b)) != Ok) return st;
      bounds_ = b;
    } else {
      // Top and bottom rows, then the first and last columns between them.
      const PixelBox g = *geometry_;
      DeviceRegion found;
      st = firstPixels(s, m, g, 0, &found);
      if (st != Ok) return st;
      if (found.isEmpty()) {
        bounds_ = PixelBox{};
      } else {
        PixelBox b = g;
        b.y0 = extentsOf(found).y0;
        if ((st = firstPixels(s, m, b, 1, &found)) != Ok) return st;
        b.y1 = extentsOf(found).y1;
        if ((st = firstPixels(s, m, b, 2, &found)) != Ok) return st;
        b.x0 = extentsOf(found).x0;
        if ((st = firstPixels(s, m, b, 3, &found)) != Ok) return st;
        b.x1 = extentsOf(found).x1;
        bounds_ = b;
      }
    }
  }
  *out = *bounds_;
  return Ok;
}

Status RegionAnswers::contains(const RegionShape& s, const Matrix2D& m, int32_t x, int32_t y, bool* out) {
  keyedTo(s, m);
  // The infinite region holds every point; finite ones have no pixels
  // beyond the reach.
  const PixelBox square = RegionShape::squareWindow(), reach = RegionShape::reachWindow();
  if (x < square.x0 || y < square.y0 || x >= square.x1 || y >= square.y1) {
    Status st = isInfinite(s, m, out);
    if (st != Ok || *out || x < reach.x0 || y < reach.y0 || x >= reach.x1 || y >= reach.y1) return st;
  }
  if (pixels_) {
    *out = pixels_->contains(x, y);
    return Ok;
  }
  DeviceRegion one;
  Status st = s.evaluate(m, PixelBox{x, y, x + 1, y + 1}, &one);
  if (st == Ok) *out = !one.isEmpty();
  return st;
}

const DeviceRegion* RegionAnswers::keptPixels(const RegionShape& s, const Matrix2D& m) {
  keyedTo(s, m);
  return pixels_ ? &*pixels_ : nullptr;
}

Status RegionAnswers::pixels(const RegionShape& s, const Matrix2D& m, const DeviceRegion** out) {
  keyedTo(s, m);
  if (!pixels_) {
    DeviceRegion all;
    Status st = s.evaluate(m, *geometry_, &all);
    if (st != Ok) return st;
    pixels_ = std::move(all);
  }
  *out = &*pixels_;
  return Ok;
}

}  // namespace qv
