#include "gdiplus/raster_device/texture_spans.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qv {

namespace {

// Sampling positions a hair below a pixel edge count as on it, so that
// transforms that are exact on paper (1/3 scales, quarter turns) do not
// move a tile edge by a pixel through rounding.
constexpr double kEdgeSlack = 1e-9;

// Beyond this a double has no fraction left, and the conversion to an
// integer below would not be defined.
constexpr double kWhole = 4503599627370496.0;  // 2^52

// floor(v) without the library call; NaN for positions out of any use.
double cellOf(double v) {
  v += kEdgeSlack;
  if (!(std::fabs(v) < kWhole)) return std::numeric_limits<double>::quiet_NaN();
  const double t = double(int64_t(v));
  return t > v ? t - 1 : t;
}

// Tile indices along one axis of n pixels. Positions along a span move
// steadily, so the start of the current repeat is kept and only found anew
// (with a division) when a position leaves it.
class AxisWrap {
 public:
  AxisWrap(int n, Gdiplus::WrapMode mode, bool flipAxis)
      : n_(n), clamp_(mode == Gdiplus::WrapModeClamp), period_(flipAxis ? 2.0 * n : double(n)) {}

  // The tile index of position v, or -1 for none (outside under clamping,
  // or no usable position).
  int index(double v) {
    const double cell = cellOf(v);
    if (clamp_) return cell >= 0 && cell < n_ ? int(cell) : -1;
    if (!(cell >= base_ && cell < base_ + period_)) {
      if (!(cell == cell)) return -1;
      base_ = period_ * std::floor(cell / period_);
    }
    const double m = cell - base_;
    if (!(m >= 0 && m < period_)) return -1;
    const int i = int(m);
    return i < n_ ? i : 2 * n_ - 1 - i;
  }

 private:
  int n_;
  bool clamp_;
  double period_;
  double base_ = 0;
};

// True when cellOf(u0 + i) is cellOf(u0) + i for every i < len: u0 (and
// so every position of the span) below 2^24, where a double keeps 28 bits
// of fraction, and u0 whole (the sums are then exact, and the slack never
// lifts one into the next cell) or its fraction more than 1e-6 from a cell
// edge.
bool unitWalkIsExact(double u0, int len) {
  if (!(std::fabs(u0) + len < 16777216.0)) return false;
  if (u0 == std::floor(u0)) return true;
  const double v = u0 + kEdgeSlack;
  const double f = v - std::floor(v);
  return f > 1e-6 && f < 1.0 - 1e-6;
}

// The tile row's pixels for cells c, c + 1, ... c + len - 1 under the wrap
// mode, as AxisWrap::index gives them one by one.
void walkRow(const uint32_t* row, int n, Gdiplus::WrapMode wrap, bool flip, int64_t c, int len, uint32_t* out) {
  if (wrap == Gdiplus::WrapModeClamp) {
    for (int i = 0; i < len; ++i, ++c) out[i] = c >= 0 && c < n ? row[c] : 0u;
    return;
  }
  const int64_t period = flip ? 2 * int64_t(n) : int64_t(n);
  int64_t m = c % period;
  if (m < 0) m += period;
  if (!flip) {
    // Pieces of the row, from m to its end, then whole rows.
    while (len > 0) {
      const int k = int(std::min<int64_t>(n - m, len));
      std::copy(row + m, row + m + k, out);
      out += k;
      len -= k;
      m = 0;
    }
    return;
  }
  for (int i = 0; i < len; ++i) {
    out[i] = row[m < n ? m : 2 * n - 1 - m];
    if (++m == period) m = 0;
  }
}

}  // namespace

TextureSpanSource::TextureSpanSource(const TextureBrushObject& brush, const Matrix2D& tileToDevice)
    : tile_(brush.tile), wrap_(brush.wrapMode), invertible_(tileToDevice.invert(&deviceToTile_)) {}

bool TextureSpanSource::solidColor(uint32_t* pargb) const {
  // A transform that folds the tile to nothing paints nothing.
  if (invertible_) return false;
  *pargb = 0;
  return true;
}

void TextureSpanSource::spanAt(int x, int y, int len, uint32_t* pargb) const {
  if (len <= 0) return;
  const TextureTile& t = *tile_;
  const bool flipX = wrap_ == Gdiplus::WrapModeTileFlipX || wrap_ == Gdiplus::WrapModeTileFlipXY;
  const bool flipY = wrap_ == Gdiplus::WrapModeTileFlipY || wrap_ == Gdiplus::WrapModeTileFlipXY;
  AxisWrap across(t.width, wrap_, flipX), down(t.height, wrap_, flipY);
  const Matrix2D& m = deviceToTile_;
  double u0, v0;
  m.apply(x, y, &u0, &v0);
  // Positions from the span's start each time, so that errors do not add
  // up along it. Without turning, the whole span reads one tile row.
  const bool oneRow = m.m12 == 0;
  const int fixedRow = oneRow ? down.index(v0) : -1;
  if (oneRow && m.m11 == 1 && unitWalkIsExact(u0, len)) {
    // An unscaled row: the positions are u0 + i, their cells those of u0
    // plus i (u0 is far enough from a cell edge and small enough that no
    // rounding of the sum reaches one), so the tile row is walked.
    if (fixedRow < 0) {
      std::fill(pargb, pargb + len, 0u);
      return;
    }
    const uint32_t* row = t.pargb.data() + size_t(fixedRow) * size_t(t.width);
    walkRow(row, t.width, wrap_, flipX, int64_t(cellOf(u0)), len, pargb);
    return;
  }
  for (int i = 0; i < len; ++i) {
    const int ix = across.index(u0 + i * m.m11);
    const int iy = oneRow ? fixedRow : down.index(v0 + i * m.m12);
    pargb[i] = ix < 0 || iy < 0 ? 0u : t.pargb[size_t(iy) * size_t(t.width) + size_t(ix)];
  }
}

}  // namespace qv
