// The raster module as the raster device sees it: fills of device-space
// contours (anti-aliased or aliased), the axis-aligned rectangle fast path,
// and stroke outlines. Coverage is cut by the clip and composited onto
// 32-bit targets here. AGG stays behind this header: only files of this
// folder include it.
#pragma once

#include <cstdint>

#include "common/pixels.h"
#include "gdiplus/geometry/flatten.h"
#include "gdiplus/region/device_region.h"
#include "gdiplustypes.h"

#include "gdiplus/raster/span_source.h"

namespace qv::raster {

enum class FillRule { Alternate, Winding };

// What a fill paints with: a solid colour, or the colours of a span source.
struct Paint {
  const SpanSource* source = nullptr;  // null: the solid colour below
  uint32_t premultiplied = 0;
  // The same colour unpremultiplied; straight-alpha targets blend from it so
  // that a colour drawn onto them reads back exactly.
  uint32_t straight = 0;

  static Paint solid(Gdiplus::ARGB straightColor);
  static Paint solidPremultiplied(uint32_t pargb);
  static Paint spans(const SpanSource* source) {
    Paint p;
    p.source = source;
    return p;
  }
};

// Where coverage lands.
struct Target {
  const PixelView& pixels;
  Gdiplus::PixelFormat format;  // 32bppPARGB, 32bppARGB or 32bppRGB
  const DeviceRegion& clip;     // device space
  Gdiplus::CompositingMode mode;
};

// Device coordinates up to this far from the origin are clipped in double
// precision (products of two of them stay finite); farther ones are
// refused with ValueOverflow, non-finite ones with InvalidParameter.
constexpr double kMaxDeviceCoord = 1e100;
// Anti-aliased fills reach pixels below this in both directions; a draw
// that would touch pixels beyond it answers ValueOverflow.
constexpr int32_t kMaxAntialiasedExtent = int32_t(1) << 22;

// Fills the figures of shape (device space; every figure is closed by a
// straight line back to its start).
Gdiplus::Status fillContours(const Contours& shape, FillRule rule, bool antialias, const Paint& paint,
                             const Target& target);

// A device-space rectangle, x0 <= x1 and y0 <= y1.
struct RectD {
  double x0, y0, x1, y1;
};

// Fills one rectangle; the same pixels as fillContours of its four corners.
Gdiplus::Status fillDeviceRect(const RectD& rect, bool antialias, const Paint& paint, const Target& target);

// How a pen strokes.
struct StrokeStyle {
  double width = 1;  // 0: one device pixel
  Gdiplus::LineCap startCap = Gdiplus::LineCapFlat;
  Gdiplus::LineCap endCap = Gdiplus::LineCapFlat;
  Gdiplus::LineJoin join = Gdiplus::LineJoinMiter;
  double miterLimit = 10;  // raised to 1 when below
  // Dashes: the pattern in pen widths (the pen's own array, which outlives
  // the drawing call), none for a solid line; offset in pen widths.
  const float* dashes = nullptr;
  size_t dashCount = 0;
  double dashOffset = 0;
  Gdiplus::DashCap dashCap = Gdiplus::DashCapFlat;
  bool dashed() const { return dashCount > 0; }
};

// Appends to outline the closed polygons (device space, to be filled
// non-zero) that a stroke of path paints. The path is mapped by pre first,
// which leaves the pen alone, then stroked, then mapped by toDevice, which
// scales and shapes the pen; a pen narrower than one device pixel strokes
// one pixel wide. tolerance is the flattening tolerance in device pixels.
// A dashed style strokes each dash, the pattern scaled by the pen's width
// in the space it is stroked in; dashes take the dash cap except at the
// ends of open figures, which take the line caps.
Gdiplus::Status strokeOutline(const PathData& path, const Matrix2D& pre, const StrokeStyle& style,
                              const Matrix2D& toDevice, double tolerance, Contours* outline);

// A thread's contour buffer for one drawing call: empty when borrowed,
// kept for the next call unless it grew large.
class ScratchContours {
 public:
  ScratchContours();
  ~ScratchContours();
  ScratchContours(const ScratchContours&) = delete;
  ScratchContours& operator=(const ScratchContours&) = delete;
  Contours& operator*() { return *c_; }
  Contours* operator->() { return c_; }

 private:
  Contours* c_;
  bool nested_;
};

}  // namespace qv::raster
