// Flat API: solid pens, their width, colour, unit, caps, join, miter
// limit and dashes. Every setter checks all its arguments before it changes anything.
#include <algorithm>
#include <vector>

#include "gdiplus/core/failure.h"
#include "gdiplus/core/flat_support.h"
#include "gdiplus/paint/pen_copy.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;

namespace {

bool validUnit(GpUnit u) { return int(u) >= Gdiplus::UnitWorld && int(u) <= Gdiplus::UnitMillimeter; }

// Widths are lengths: finite and not negative (0 is the one-pixel pen).
// Any finite width is kept as given, negative ones included (the host
// passes signed 16-bit widths through); strokes use its magnitude.
bool validWidth(REAL w) { return isFiniteNumber(w); }

bool validJoin(GpLineJoin j) { return int(j) >= Gdiplus::LineJoinMiter && int(j) <= Gdiplus::LineJoinMiterClipped; }

bool validDashCap(GpDashCap c) {
  return c == Gdiplus::DashCapFlat || c == Gdiplus::DashCapRound || c == Gdiplus::DashCapTriangle;
}

// Flat, square, round and triangle are drawn. The anchor caps are known
// values the stroker does not draw: NotImplemented rather than a silently
// flat end. A custom cap needs a cap object this platform does not have.
GpStatus checkLineCap(GpLineCap c) {
  int v = int(c);
  if (v >= Gdiplus::LineCapFlat && v <= Gdiplus::LineCapTriangle) return Ok;
  if ((v >= Gdiplus::LineCapNoAnchor && v <= Gdiplus::LineCapArrowAnchor) || v == Gdiplus::LineCapCustom)
    return qv::fail(Gdiplus::NotImplemented);
  return qv::fail(InvalidParameter);
}

// Custom patterns longer than this are refused: no real pattern needs more.
constexpr INT kMaxDashEntries = 1 << 12;

// The published patterns of the preset styles, in pen widths.
std::vector<float> presetPattern(GpDashStyle style) {
  switch (style) {
    case Gdiplus::DashStyleDash:
      return {3, 1};
    case Gdiplus::DashStyleDot:
      return {1, 1};
    case Gdiplus::DashStyleDashDot:
      return {3, 1, 1, 1};
    case Gdiplus::DashStyleDashDotDot:
      return {3, 1, 1, 1, 1, 1};
    default:
      return {};
  }
}

float boundedMiterLimit(REAL limit) { return limit < 1.0f ? 1.0f : limit; }

// Runs body(pen) for a live pen handle.
template <class F>
GpStatus withPen(const void* h, F&& body) {
  return guarded([&]() -> GpStatus {
    PenObject* p = lookup<PenObject>(h);
    return p ? body(*p) : qv::fail(InvalidParameter);
  });
}

// Reads one property of a live pen into a caller's variable.
template <class T, class F>
GpStatus readPen(const void* h, T* out, F&& get) {
  return withPen(h, [&](PenObject& p) -> GpStatus {
    if (!out) return qv::fail(InvalidParameter);
    *out = get(p);
    return Ok;
  });
}

}  // namespace

extern "C" {

GpStatus WINGDIPAPI GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen) {
  return guarded([&]() -> GpStatus {
    if (!pen || !validWidth(width) || !validUnit(unit)) return qv::fail(InvalidParameter);
    return publish(std::make_unique<PenObject>(color, width, unit), pen);
  });
}

GpStatus WINGDIPAPI GdipClonePen(GpPen* pen, GpPen** clonepen) {
  return withPen(pen, [&](PenObject& p) -> GpStatus {
    if (!clonepen) return qv::fail(InvalidParameter);
    auto copy = std::make_unique<PenObject>(p.color, p.width, p.unit);
    copyPenSettings(p, *copy);
    return publish(std::move(copy), clonepen);
  });
}

GpStatus WINGDIPAPI GdipSetPenWidth(GpPen* pen, REAL width) {
  return withPen(pen, [&](PenObject& p) {
    if (!validWidth(width)) return qv::fail(InvalidParameter);
    p.width = width;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetPenWidth(GpPen* pen, REAL* width) {
  return readPen(pen, width, [](PenObject& p) { return p.width; });
}

GpStatus WINGDIPAPI GdipSetPenUnit(GpPen* pen, GpUnit unit) {
  return withPen(pen, [&](PenObject& p) {
    if (!validUnit(unit)) return qv::fail(InvalidParameter);
    p.unit = unit;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetPenUnit(GpPen* pen, GpUnit* unit) {
  return readPen(pen, unit, [](PenObject& p) { return p.unit; });
}

GpStatus WINGDIPAPI GdipSetPenColor(GpPen* pen, ARGB argb) {
  return withPen(pen, [&](PenObject& p) {
    p.color = argb;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetPenColor(GpPen* pen, ARGB* argb) {
  return readPen(pen, argb, [](PenObject& p) { return p.color; });
}

GpStatus WINGDIPAPI GdipSetPenLineCap197819(GpPen* pen, GpLineCap startCap, GpLineCap endCap, GpDashCap dashCap) {
  return withPen(pen, [&](PenObject& p) {
    if (!validDashCap(dashCap)) return qv::fail(InvalidParameter);
    GpStatus s = checkLineCap(startCap);
    if (s == Ok) s = checkLineCap(endCap);
    if (s != Ok) return s;
    p.startCap = startCap;
    p.endCap = endCap;
    p.dashCap = dashCap;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipSetPenStartCap(GpPen* pen, GpLineCap startCap) {
  return withPen(pen, [&](PenObject& p) {
    GpStatus s = checkLineCap(startCap);
    if (s == Ok) p.startCap = startCap;
    return s;
  });
}

GpStatus WINGDIPAPI GdipSetPenEndCap(GpPen* pen, GpLineCap endCap) {
  return withPen(pen, [&](PenObject& p) {
    GpStatus s = checkLineCap(endCap);
    if (s == Ok) p.endCap = endCap;
    return s;
  });
}

GpStatus WINGDIPAPI GdipSetPenDashCap197819(GpPen* pen, GpDashCap dashCap) {
  return withPen(pen, [&](PenObject& p) {
    if (!validDashCap(dashCap)) return qv::fail(InvalidParameter);
    p.dashCap = dashCap;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetPenStartCap(GpPen* pen, GpLineCap* startCap) {
  return readPen(pen, startCap, [](PenObject& p) { return p.startCap; });
}

GpStatus WINGDIPAPI GdipGetPenEndCap(GpPen* pen, GpLineCap* endCap) {
  return readPen(pen, endCap, [](PenObject& p) { return p.endCap; });
}

GpStatus WINGDIPAPI GdipGetPenDashCap197819(GpPen* pen, GpDashCap* dashCap) {
  return readPen(pen, dashCap, [](PenObject& p) { return p.dashCap; });
}

GpStatus WINGDIPAPI GdipSetPenLineJoin(GpPen* pen, GpLineJoin lineJoin) {
  return withPen(pen, [&](PenObject& p) {
    if (!validJoin(lineJoin)) return qv::fail(InvalidParameter);
    p.lineJoin = lineJoin;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetPenLineJoin(GpPen* pen, GpLineJoin* lineJoin) {
  return readPen(pen, lineJoin, [](PenObject& p) { return p.lineJoin; });
}

GpStatus WINGDIPAPI GdipSetPenMiterLimit(GpPen* pen, REAL miterLimit) {
  return withPen(pen, [&](PenObject& p) {
    // Below 1 is raised to 1; a limit must be a number the stroker can use.
    if (!isFiniteNumber(miterLimit)) return qv::fail(InvalidParameter);
    p.miterLimit = boundedMiterLimit(miterLimit);
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetPenMiterLimit(GpPen* pen, REAL* miterLimit) {
  return readPen(pen, miterLimit, [](PenObject& p) { return p.miterLimit; });
}

// A preset style brings its pattern; Custom keeps the pattern last set
// (a custom array or the last preset's).
GpStatus WINGDIPAPI GdipSetPenDashStyle(GpPen* pen, GpDashStyle dashstyle) {
  return withPen(pen, [&](PenObject& p) {
    if (int(dashstyle) < Gdiplus::DashStyleSolid || int(dashstyle) > Gdiplus::DashStyleCustom)
      return qv::fail(InvalidParameter);
    if (dashstyle != Gdiplus::DashStyleCustom) p.dashPattern = presetPattern(dashstyle);
    p.dashStyle = dashstyle;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetPenDashStyle(GpPen* pen, GpDashStyle* dashstyle) {
  return readPen(pen, dashstyle, [](PenObject& p) { return p.dashStyle; });
}

GpStatus WINGDIPAPI GdipSetPenDashOffset(GpPen* pen, REAL offset) {
  return withPen(pen, [&](PenObject& p) {
    if (!isFiniteNumber(offset)) return qv::fail(InvalidParameter);
    p.dashOffset = offset;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetPenDashOffset(GpPen* pen, REAL* offset) {
  return readPen(pen, offset, [](PenObject& p) { return p.dashOffset; });
}

GpStatus WINGDIPAPI GdipGetPenDashCount(GpPen* pen, INT* count) {
  return readPen(pen, count, [](PenObject& p) { return INT(p.dashPattern.size()); });
}

// Every length must be a positive finite number; the pen becomes Custom.
GpStatus WINGDIPAPI GdipSetPenDashArray(GpPen* pen, GDIPCONST REAL* dash, INT count) {
  return withPen(pen, [&](PenObject& p) {
    if (!dash || count <= 0 || count > kMaxDashEntries) return qv::fail(InvalidParameter);
    for (INT i = 0; i < count; ++i)
      if (!isFiniteNumber(dash[i]) || !(dash[i] > 0)) return qv::fail(InvalidParameter);
    p.dashPattern.assign(dash, dash + count);
    p.dashStyle = Gdiplus::DashStyleCustom;
    return Ok;
  });
}

// Copies the first count lengths of the pattern; asking for more than it
// has is refused.
GpStatus WINGDIPAPI GdipGetPenDashArray(GpPen* pen, REAL* dash, INT count) {
  return withPen(pen, [&](PenObject& p) {
    if (!dash || count <= 0 || size_t(count) > p.dashPattern.size()) return qv::fail(InvalidParameter);
    std::copy(p.dashPattern.begin(), p.dashPattern.begin() + count, dash);
    return Ok;
  });
}

}  // extern "C"
