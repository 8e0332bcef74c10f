// EMF record type numbers used by the writers.
#pragma once

#include <cstdint>

namespace qv::emf::rec {

// Each value is the first 32-bit field of a record, written by EmfWriter::begin(), so it has to
// equal the number EMF readers expect. Names ending in 16 are the variants with 16-bit points:
// kPolygon16 (86) against kPolygon (3).
constexpr uint32_t kHeader = 1, kPolygon = 3, kPolyline = 4, kPolyBezierTo = 5, kPolyLineTo = 6, kPolyPolygon = 8,
                   kEof = 14, kSetMapMode = 17, kSetBkMode = 18, kSetPolyFillMode = 19, kSetTextAlign = 22,
                   kSetTextColor = 24, kMoveToEx = 27, kIntersectClipRect = 30, kSaveDC = 33, kRestoreDC = 34,
                   kSetWorldTransform = 35, kModifyWorldTransform = 36, kSelectObject = 37, kCreatePen = 38,
                   kCreateBrushIndirect = 39, kDeleteObject = 40, kLineTo = 54, kBeginPath = 59, kEndPath = 60,
                   kCloseFigure = 61, kFillPath = 62, kStrokeAndFillPath = 63, kStrokePath = 64, kSelectClipPath = 67,
                   kComment = 70, kExtSelectClipRgn = 75, kStretchDIBits = 81, kExtCreateFontIndirectW = 82,
                   kExtTextOutW = 84, kPolygon16 = 86, kPolyline16 = 87, kPolyBezierTo16 = 88, kPolyLineTo16 = 89,
                   kPolyPolygon16 = 91, kCreateDibPatternBrushPt = 94, kExtCreatePen = 95, kAlphaBlend = 114;

// Written low byte first, it spells E, M, F, + in the stream. flushPlus() puts it straight after
// the comment's data size, which counts it.
constexpr uint32_t kEmfPlusComment = 0x2B464D45;  // "EMF+"

}  // namespace qv::emf::rec
