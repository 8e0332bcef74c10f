// Image attributes applied to source pixels: remap table first (whole
// 32-bit colours, alpha included), then the colour matrix on the row vector
// (r, g, b, a, 1) in 0..1 units, each result rounded and clamped to 0..255.
// The colour key is tested on the colour as stored, and a keyed pixel is
// transparent black whatever the table and matrix make of it.
#include "gdiplus/image/image_attributes.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "gdiplus/image/bitmap_object.h"
#include "gdiplus/image/pixel_format.h"
#include "gdiplus/image/premultiply.h"

namespace qv {

namespace {

using Gdiplus::ColorMatrix;

uint8_t clampByte(double v) {
  // NaN cannot reach here (the flat API refuses non-finite matrices), but a
  // huge product can: compare before converting.
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return uint8_t(v + 0.5);
}

bool isGray(uint32_t argb) {
  uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return r == g && g == b;
}

// A matrix without cross terms: every channel depends only on itself, so
// it becomes four byte tables.
bool isDiagonal(const ColorMatrix& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (r != c && m.m[r][c] != 0) return false;
  return true;
}

// The matrix applied to one straight colour. Channel order of the vector is
// r, g, b, a; the fifth row adds its translation.
uint32_t transform(const ColorMatrix& m, uint32_t argb) {
  const double in[4] = {((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                        (argb >> 24) / 255.0};
  uint32_t out[4];
  for (int c = 0; c < 4; ++c) {
    double v = double(m.m[4][c]);
    for (int r = 0; r < 4; ++r) v += in[r] * double(m.m[r][c]);
    out[c] = clampByte(v * 255.0);
  }
  return (out[3] << 24) | (out[0] << 16) | (out[1] << 8) | out[2];
}

// Per-channel tables of a diagonal matrix.
struct ChannelTables {
  uint8_t r[256], g[256], b[256], a[256];
  explicit ChannelTables(const ColorMatrix& m) {
    for (int v = 0; v < 256; ++v) {
      double x = v / 255.0;
      r[v] = clampByte((x * double(m.m[0][0]) + double(m.m[4][0])) * 255.0);
      g[v] = clampByte((x * double(m.m[1][1]) + double(m.m[4][1])) * 255.0);
      b[v] = clampByte((x * double(m.m[2][2]) + double(m.m[4][2])) * 255.0);
      a[v] = clampByte((x * double(m.m[3][3]) + double(m.m[4][3])) * 255.0);
    }
  }
  uint32_t apply(uint32_t p) const {
    return (uint32_t(a[p >> 24]) << 24) | (uint32_t(r[(p >> 16) & 0xFF]) << 16) | (uint32_t(g[(p >> 8) & 0xFF]) << 8) |
           b[p & 0xFF];
  }
};

void applyRemap(const std::vector<Gdiplus::ColorMap>& table, uint32_t* argb, size_t count) {
  if (table.size() <= 4) {
    for (size_t i = 0; i < count; ++i)
      for (const Gdiplus::ColorMap& e : table)
        if (argb[i] == e.oldColor) {
          argb[i] = e.newColor;
          break;
        }
    return;
  }
  // Longer tables are kept sorted by old colour (first entry of equal ones
  // first), so a look-up is a binary search.
  auto less = [](const Gdiplus::ColorMap& e, uint32_t c) { return e.oldColor < c; };
  for (size_t i = 0; i < count; ++i) {
    auto it = std::lower_bound(table.begin(), table.end(), argb[i], less);
    if (it != table.end() && it->oldColor == argb[i]) argb[i] = it->newColor;
  }
}

// Whether each of red, green and blue lies within the key's range.
bool inKey(uint32_t argb, uint32_t low, uint32_t high) {
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t v = (argb >> shift) & 0xFF;
    if (v < ((low >> shift) & 0xFF) || v > ((high >> shift) & 0xFF)) return false;
  }
  return true;
}

// One category's adjustments ready to run over many rows: the byte tables
// of a diagonal matrix are built once.
class Adjuster {
 public:
  explicit Adjuster(const ImageAttributesObject::Adjust& a)
      : a_(a),
        skipGrays_(a.flags == Gdiplus::ColorMatrixFlagsSkipGrays),
        altGray_(a.flags == Gdiplus::ColorMatrixFlagsAltGray),
        useTables_(a.matrixEnabled && !altGray_ && isDiagonal(a.matrix)) {
    // Only a matrix that uses them pays for the tables.
    if (useTables_) tables_.emplace(a.matrix);
  }

  void apply(uint32_t* argb, size_t count) const {
    if (!a_.keyEnabled) return adjust(argb, count);
    // Runs of pixels outside the key are adjusted; keyed ones cleared.
    size_t i = 0;
    while (i < count) {
      size_t j = i;
      while (j < count && !inKey(argb[j], a_.keyLow, a_.keyHigh)) ++j;
      adjust(argb + i, j - i);
      for (i = j; i < count && inKey(argb[i], a_.keyLow, a_.keyHigh); ++i) argb[i] = 0;
    }
  }

 private:
  void adjust(uint32_t* argb, size_t count) const {
    if (a_.remapEnabled && !a_.remap.empty()) applyRemap(a_.remap, argb, count);
    if (!a_.matrixEnabled) return;
    if (useTables_) {
      for (size_t i = 0; i < count; ++i)
        if (!skipGrays_ || !isGray(argb[i])) argb[i] = tables_->apply(argb[i]);
      return;
    }
    for (size_t i = 0; i < count; ++i) {
      if (isGray(argb[i])) {
        if (skipGrays_) continue;
        if (altGray_) {
          argb[i] = transform(a_.grayMatrix, argb[i]);
          continue;
        }
      }
      argb[i] = transform(a_.matrix, argb[i]);
    }
  }

  const ImageAttributesObject::Adjust& a_;
  bool skipGrays_, altGray_, useTables_;
  std::optional<ChannelTables> tables_;
};

}  // namespace

const ImageAttributesObject::Adjust& ImageAttributesObject::effective(Gdiplus::ColorAdjustType type) const {
  int i = int(type);
  if (i > 0 && i < kCategories && categorySet[i]) return adjust[i];
  return adjust[0];
}

void applyColorAdjust(const ImageAttributesObject::Adjust& a, uint32_t* argb, size_t count) {
  Adjuster(a).apply(argb, count);
}

void prepareSource(const BitmapObject& bitmap, const Gdiplus::Rect& area, const ImageAttributesObject* attributes,
                   Gdiplus::ColorAdjustType type, std::vector<uint32_t>* pargb) {
  const size_t w = size_t(area.Width), h = size_t(area.Height);
  pargb->resize(w * h);
  const ImageAttributesObject::Adjust* adjust = attributes ? &attributes->effective(type) : nullptr;
  if (adjust && !adjust->isSet()) adjust = nullptr;
  std::optional<Adjuster> adjuster;
  if (adjust) adjuster.emplace(*adjust);
  const Gdiplus::PixelFormat f = bitmap.format;
  for (size_t y = 0; y < h; ++y) {
    const uint32_t* src = bitmap.view.row(area.Y + int(y)) + area.X;
    uint32_t* dst = pargb->data() + y * w;
    if (!adjust) {
      // No attributes: one pass into premultiplied words.
      if (f == PixelFormat32bppPARGB) {
        std::copy(src, src + w, dst);
      } else if (f == PixelFormat32bppRGB) {
        for (size_t x = 0; x < w; ++x) dst[x] = src[x] | 0xFF000000u;
      } else {
        premultiplyRow(src, dst, w);
      }
      continue;
    }
    for (size_t x = 0; x < w; ++x) dst[x] = decodePixel(src[x], f);
    adjuster->apply(dst, w);
    premultiplyRow(dst, dst, w);
  }
}

}  // namespace qv
