#include "raster_device/texture_spans.h"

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
  for (int i = 0; i < len; ++i) {
    const int ix = across.index(u0 + i * m.m11);
    const int iy = oneRow ? fixedRow : down.index(v0 + i * m.m12);
    pargb[i] = ix < 0 || iy < 0 ? 0u : t.pargb[size_t(iy) * size_t(t.width) + size_t(ix)];
  }
}

}  // namespace qv
