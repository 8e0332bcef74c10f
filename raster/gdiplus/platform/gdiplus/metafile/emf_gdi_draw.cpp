// EMF path, shape, clip, text and image records.
#include <algorithm>
#include <cmath>

#include "gdiplus/metafile/dib.h"
#include "gdiplus/metafile/emf_record_types.h"
#include "gdiplus/metafile/emf_writer.h"

namespace qv::emf {

namespace {

constexpr size_t kMaxPoints = size_t(1) << 26;  // keeps every record size inside 32 bits

void rectL(ByteWriter& w, const RectL& r) {
  w.i32(r.left);
  w.i32(r.top);
  w.i32(r.right);
  w.i32(r.bottom);
}

// Decides between the 16-bit and 32-bit record forms for a whole array. One coordinate outside
// -32768..32767, such as x = 40000, sends every point to the long form.
bool fits16(const PointL* pts, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (pts[i].x < INT16_MIN || pts[i].x > INT16_MAX || pts[i].y < INT16_MIN || pts[i].y > INT16_MAX) {
      return false;
    }
  }
  return true;
}

// small must come from fits16 over the same points, because the short form keeps only the low 16
// bits of each coordinate. Negative values survive as two's complement: -2 is written FE FF in the
// short form and FE FF FF FF in the long one.
void points(ByteWriter& w, const PointL* pts, size_t n, bool small) {
  // Little-endian coordinates straight into the record, all in one append.
  uint8_t* out = w.grow(n * (small ? 4 : 8));
  for (size_t i = 0; i < n; ++i) {
    const uint32_t v[2] = {uint32_t(pts[i].x), uint32_t(pts[i].y)};
    for (uint32_t c : v) {
      *out++ = uint8_t(c);
      *out++ = uint8_t(c >> 8);
      if (!small) {
        *out++ = uint8_t(c >> 16);
        *out++ = uint8_t(c >> 24);
      }
    }
  }
}

// Rounds a scaled coordinate into the 32-bit logical space.
bool toLogical(PointF p, float scale, PointL* out) {
  // The product is taken in double and rounded to the nearest integer, so 10.3 at scale 16 gives
  // 164.8 and then 165. The 2e9 limit below keeps the int32_t casts in range, and the finite test
  // turns away NaN, which would pass the limit comparisons.
  double x = std::nearbyint(double(p.x) * scale), y = std::nearbyint(double(p.y) * scale);
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 2e9 || std::fabs(y) > 2e9) return false;
  *out = {int32_t(x), int32_t(y)};
  return true;
}

}  // namespace

Status EmfWriter::beginPath() {
  begin(rec::kBeginPath);
  return end();
}

Status EmfWriter::endPath() {
  begin(rec::kEndPath);
  return end();
}

Status EmfWriter::closeFigure() {
  begin(rec::kCloseFigure);
  return end();
}

Status EmfWriter::moveTo(PointL p) {
  ByteWriter& w = begin(rec::kMoveToEx);
  w.i32(p.x);
  w.i32(p.y);
  return end();
}

Status EmfWriter::lineTo(PointL p) {
  ByteWriter& w = begin(rec::kLineTo);
  w.i32(p.x);
  w.i32(p.y);
  return end();
}

// Common body of the four single-array records. The input is checked before begin, so a refused
// call starts no record. Both forms share the layout of bounds, count and points; only the record
// type and the width of a coordinate change, and both follow from the same fits16 result.
Status EmfWriter::emitPoints(uint32_t type16, uint32_t type32, const RectL& bounds, const PointL* pts, size_t n) {
  if (n == 0 || !pts || n > kMaxPoints) return reject(Gdiplus::InvalidParameter);
  bool small = fits16(pts, n);
  ByteWriter& w = begin(small ? type16 : type32);
  rectL(w, bounds);
  w.u32(uint32_t(n));
  points(w, pts, n, small);
  includeBounds(bounds);
  return end();
}

Status EmfWriter::polylineTo(const RectL& bounds, const PointL* pts, size_t n) {
  return emitPoints(rec::kPolyLineTo16, rec::kPolyLineTo, bounds, pts, n);
}

Status EmfWriter::polyBezierTo(const RectL& bounds, const PointL* pts, size_t n) {
  // Each curve adds two control points and an end point to the current position, so 6 points make
  // two curves. Zero passes this test and is refused in emitPoints.
  if (n % 3 != 0) return reject(Gdiplus::InvalidParameter);
  return emitPoints(rec::kPolyBezierTo16, rec::kPolyBezierTo, bounds, pts, n);
}

Status EmfWriter::polygon(const RectL& bounds, const PointL* pts, size_t n) {
  return emitPoints(rec::kPolygon16, rec::kPolygon, bounds, pts, n);
}

Status EmfWriter::polyline(const RectL& bounds, const PointL* pts, size_t n) {
  return emitPoints(rec::kPolyline16, rec::kPolyline, bounds, pts, n);
}

Status EmfWriter::polyPolygon(const RectL& bounds, const uint32_t* counts, size_t figures, const PointL* pts) {
  if (figures == 0 || !counts || !pts || figures > kMaxPoints) return reject(Gdiplus::InvalidParameter);
  size_t total = 0;
  for (size_t i = 0; i < figures; ++i) {
    if (counts[i] == 0) return reject(Gdiplus::InvalidParameter);
    // The running total is tested inside the loop, so an oversized count is refused before fits16
    // reads that many points.
    total += counts[i];
    if (total > kMaxPoints) return reject(Gdiplus::InvalidParameter);
  }
  bool small = fits16(pts, total);
  ByteWriter& w = begin(small ? rec::kPolyPolygon16 : rec::kPolyPolygon);
  rectL(w, bounds);
  w.u32(uint32_t(figures));
  w.u32(uint32_t(total));
  // The counts of all figures come before the first point, and the points are split by them:
  // counts 3 and 4 give 7 points, of which the first 3 belong to the first figure.
  for (size_t i = 0; i < figures; ++i) w.u32(counts[i]);
  points(w, pts, total, small);
  includeBounds(bounds);
  return end();
}

Status EmfWriter::pathFigures(const RectL& bounds, const PathView& path, float scale) {
  if (path.count == 0) return reject(Gdiplus::Ok);
  // Written as !(scale > 0) so that a NaN scale is refused along with zero and negative ones.
  if (!path.points || !path.types || path.count > kMaxPoints || !(scale > 0) || !std::isfinite(scale)) {
    return reject(Gdiplus::InvalidParameter);
  }
  // Check the whole path first so that a bad path writes nothing: it opens
  // with a start point, and Béziers come as whole triples, closed only at
  // the end of one.
  std::vector<PointL>& pts = logical_;
  pts.resize(path.count);
  for (size_t i = 0; i < path.count; ++i) {
    if (!toLogical(path.points[i], scale, &pts[i])) return reject(Gdiplus::InvalidParameter);
  }
  for (size_t i = 0; i < path.count;) {
    uint8_t t = path.types[i] & kPathTypeMask;
    if (i == 0 && t != kPathStart) return reject(Gdiplus::InvalidParameter);
    if (t == kPathStart || t == kPathLine) {
      ++i;
      continue;
    }
    // A Bézier needs entries i, i + 1 and i + 2. With a start at 0 and the curve at 1, a count of
    // 4 is enough and a count of 3 is refused.
    if (t != kPathBezier || i + 2 >= path.count) return reject(Gdiplus::InvalidParameter);
    for (size_t k = 0; k < 3; ++k) {
      uint8_t tk = path.types[i + k];
      if ((tk & kPathTypeMask) != kPathBezier || (k < 2 && (tk & kPathCloseSubpath))) {
        return reject(Gdiplus::InvalidParameter);
      }
    }
    i += 3;
  }
  size_t i = 0;
  // The results of the calls in this loop are not looked at one by one; testing status_ on each
  // turn stops the output after a failure.
  while (i < path.count && status_ == Gdiplus::Ok) {
    uint8_t t = path.types[i] & kPathTypeMask;
    if (t == kPathStart) {
      moveTo(pts[i]);
      if (path.types[i] & kPathCloseSubpath) closeFigure();
      ++i;
      continue;
    }
    // A run of one kind of segment, ended early by a close flag.
    size_t j = i;
    // Types 0, 1, 1, 0x81 become a moveTo, one polylineTo of 3 points and a closeFigure. For
    // Béziers the checks above allow only whole triples with the close flag on the third point, so
    // a run's length stays a multiple of 3, as polyBezierTo demands.
    while (j < path.count && (path.types[j] & kPathTypeMask) == t) {
      ++j;
      if (path.types[j - 1] & kPathCloseSubpath) break;
    }
    // A lone line takes 8 bytes of fields as lineTo, against at least 24 as polylineTo with its
    // bounds and count.
    if (t == kPathLine && j - i == 1) {
      lineTo(pts[i]);
    } else if (t == kPathLine) {
      polylineTo(bounds, &pts[i], j - i);
    } else {
      polyBezierTo(bounds, &pts[i], j - i);
    }
    if (path.types[j - 1] & kPathCloseSubpath) closeFigure();
    i = j;
  }
  return status_;
}

Status EmfWriter::fillPath(const RectL& bounds) {
  // The record holds nothing but the bounds: the figure itself is the current path, built by the
  // records between beginPath and endPath.
  rectL(begin(rec::kFillPath), bounds);
  includeBounds(bounds);
  return end();
}

Status EmfWriter::strokePath(const RectL& bounds) {
  rectL(begin(rec::kStrokePath), bounds);
  includeBounds(bounds);
  return end();
}

Status EmfWriter::strokeAndFillPath(const RectL& bounds) {
  rectL(begin(rec::kStrokeAndFillPath), bounds);
  includeBounds(bounds);
  return end();
}

Status EmfWriter::selectClipPath(uint32_t mode) {
  // The GDI region modes run from RGN_AND = 1 to RGN_COPY = 5.
  if (mode < 1 || mode > 5) return reject(Gdiplus::InvalidParameter);
  begin(rec::kSelectClipPath).u32(mode);
  return end();
}

Status EmfWriter::extSelectClipRgn(uint32_t mode, const RectL* rects, size_t n) {
  if (mode < 1 || mode > 5 || (n > 0 && !rects) || n > kMaxPoints) return reject(Gdiplus::InvalidParameter);
  // No rectangles: only RGN_COPY (back to the default clip) has a meaning.
  if (n == 0 && mode != 5) return reject(Gdiplus::InvalidParameter);
  ByteWriter& w = begin(rec::kExtSelectClipRgn);
  // Byte count of the region data: a 32-byte header and 16 bytes per rectangle, so 64 for two.
  // With no rectangles it is 0 and the record ends after the mode.
  w.u32(n == 0 ? 0 : uint32_t(32 + 16 * n));
  w.u32(mode);
  if (n > 0) {
    // The region header carries the smallest box around all the rectangles, so it is gathered
    // before any of them is written.
    RectL b = rects[0];
    for (size_t i = 1; i < n; ++i) {
      b.left = std::min(b.left, rects[i].left);
      b.top = std::min(b.top, rects[i].top);
      b.right = std::max(b.right, rects[i].right);
      b.bottom = std::max(b.bottom, rects[i].bottom);
    }
    w.u32(32);
    w.u32(1);  // RDH_RECTANGLES
    w.u32(uint32_t(n));
    w.u32(uint32_t(16 * n));
    rectL(w, b);
    for (size_t i = 0; i < n; ++i) rectL(w, rects[i]);
  }
  return end();
}

Status EmfWriter::intersectClipRect(const RectL& r) {
  rectL(begin(rec::kIntersectClipRect), r);
  return end();
}

Status EmfWriter::extTextOutW(const TextOut& t) {
  // Advances are either absent or given one per UTF-16 unit, so a surrogate pair needs two
  // entries.
  if (t.text.size() > kMaxPoints || (!t.dx.empty() && t.dx.size() != t.text.size())) {
    return reject(Gdiplus::InvalidParameter);
  }
  bool noRect = (t.options & 0x100) != 0;
  // Offsets count from the start of the record, including its 8 bytes of type and size. The fixed
  // fields take 60 bytes, and the optional rectangle adds 16. Five units of text fill 10 bytes,
  // padded to 12, which puts the advances at 76 + 12 = 88 when the rectangle is present.
  const uint32_t textAt = noRect ? 60 : 76;
  const uint32_t dxAt = uint32_t(textAt + align4(t.text.size() * 2));
  ByteWriter& w = begin(rec::kExtTextOutW);
  rectL(w, t.bounds);
  w.u32(t.graphicsMode);
  w.f32(t.exScale);
  w.f32(t.eyScale);
  w.i32(t.reference.x);
  w.i32(t.reference.y);
  w.u32(uint32_t(t.text.size()));
  w.u32(textAt);
  w.u32(t.options);
  if (!noRect) rectL(w, t.rect);
  w.u32(t.dx.empty() ? 0 : dxAt);
  w.utf16(t.text.data(), t.text.size());
  // pad4 rounds the whole buffer, not the text alone, so it matches dxAt only while the record
  // itself starts on a multiple of 4.
  w.pad4();
  for (int32_t d : t.dx) w.i32(d);
  includeBounds(t.bounds);
  return end();
}

Status EmfWriter::stretchDIBits(const BlitGeometry& g, const ImageView& image, uint32_t rop) {
  if (!validImage(image)) return reject(Gdiplus::InvalidParameter);
  // 8 bytes of type and size plus 72 of fields below. The bitmap header therefore sits at 80 and
  // the pixels at 120; adding or removing a field means changing this number too.
  constexpr uint32_t kFixed = 80;
  ByteWriter& w = begin(rec::kStretchDIBits);
  rectL(w, g.bounds);
  w.i32(g.xDest);
  w.i32(g.yDest);
  w.i32(g.xSrc);
  w.i32(g.ySrc);
  w.i32(g.cxSrc);
  w.i32(g.cySrc);
  w.u32(kFixed);
  w.u32(uint32_t(kBitmapInfoSize));
  w.u32(uint32_t(kFixed + kBitmapInfoSize));
  w.u32(uint32_t(dibBitsSize(image)));
  w.u32(0);  // DIB_RGB_COLORS
  w.u32(rop);
  w.i32(g.cxDest);
  w.i32(g.cyDest);
  writeBitmapInfo(w, image);
  writeDibBits(w, image, DibAlpha::Straight);
  includeBounds(g.bounds);
  return end();
}

Status EmfWriter::alphaBlend(const BlitGeometry& g, const ImageView& image, uint8_t constantAlpha) {
  if (!validImage(image)) return reject(Gdiplus::InvalidParameter);
  // 8 bytes of type and size plus 100 of fields, the 24-byte transform among them, so the header
  // is at 108 and the pixels at 148. The source size comes last here, whereas stretchDIBits ends
  // with the destination size.
  constexpr uint32_t kFixed = 108;
  ByteWriter& w = begin(rec::kAlphaBlend);
  rectL(w, g.bounds);
  w.i32(g.xDest);
  w.i32(g.yDest);
  w.i32(g.cxDest);
  w.i32(g.cyDest);
  w.u8(0);  // AC_SRC_OVER
  w.u8(0);
  w.u8(constantAlpha);
  w.u8(1);  // AC_SRC_ALPHA: premultiplied pixels
  w.i32(g.xSrc);
  w.i32(g.ySrc);
  // A default Matrix6 is the identity, so the source transform has no effect.
  for (float v : Matrix6{}.m) w.f32(v);
  w.u32(0);  // background colour
  w.u32(0);  // DIB_RGB_COLORS
  w.u32(kFixed);
  w.u32(uint32_t(kBitmapInfoSize));
  w.u32(uint32_t(kFixed + kBitmapInfoSize));
  w.u32(uint32_t(dibBitsSize(image)));
  w.i32(g.cxSrc);
  w.i32(g.cySrc);
  writeBitmapInfo(w, image);
  writeDibBits(w, image, DibAlpha::Premultiplied);
  includeBounds(g.bounds);
  return end();
}

}  // namespace qv::emf
