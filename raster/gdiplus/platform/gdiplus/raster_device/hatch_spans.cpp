#include "gdiplus/raster_device/hatch_spans.h"

#include "gdiplus/image/pixel_format.h"
#include "gdiplus/paint/hatch_patterns.h"

namespace qv {

namespace {

// a - b modulo 8 without overflow, for any ints.
int mod8(int a, int b) { return int((int64_t(a) - int64_t(b)) & 7); }

}  // namespace

HatchSpanSource::HatchSpanSource(const HatchBrushObject& brush, int originX, int originY)
    : fore_(premultiply(brush.fore)), back_(premultiply(brush.back)), originX_(originX), originY_(originY) {
  for (int r = 0; r < 8; ++r) rows_[r] = hatchRow(brush.style, r);
}

bool HatchSpanSource::solidColor(uint32_t* pargb) const {
  if (fore_ != back_) return false;
  *pargb = fore_;
  return true;
}

void HatchSpanSource::spanAt(int x, int y, int len, uint32_t* pargb) const {
  if (len <= 0) return;
  // The row turned so that bit 0 is the first pixel's, twice over so that
  // any eight consecutive pixels read straight from it.
  const uint32_t row = rows_[mod8(y, originY_)];
  const int shift = mod8(x, originX_);
  const uint32_t turned = ((row | (row << 8)) >> shift) & 0xFF;
  uint32_t cell[8];
  for (int i = 0; i < 8; ++i) cell[i] = (turned >> i) & 1 ? fore_ : back_;
  for (int i = 0; i < len; ++i) pargb[i] = cell[i & 7];
}

}  // namespace qv
