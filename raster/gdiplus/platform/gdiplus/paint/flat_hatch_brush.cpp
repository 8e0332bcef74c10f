// Flat API: hatch brushes.
#include "gdiplus/core/failure.h"
#include "gdiplus/core/flat_support.h"
#include "gdiplus/paint/hatch_brush.h"
#include "gdiplus/paint/hatch_patterns.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;

namespace {

// Reads one property of a live hatch brush.
template <class T, class F>
GpStatus readHatch(GpHatch* brush, T* out, F&& get) {
  // The three getters below share this path and differ only in the field that get picks. get runs
  // after both pointers are checked, so the lambdas can take the brush by reference and need no
  // checks, and a failed call leaves *out untouched.
  return guarded([&] {
    HatchBrushObject* b = lookup<HatchBrushObject>(brush);
    if (!b || !out) return qv::fail(InvalidParameter);
    *out = get(*b);
    return Ok;
  });
}

}  // namespace

extern "C" {

GpStatus WINGDIPAPI GdipCreateHatchBrush(GpHatchStyle hatchstyle, ARGB forecol, ARGB backcol, GpHatch** brush) {
  return guarded([&]() -> GpStatus {
    // The style arrives as a plain enum that a C caller can fill with any integer, so it is
    // checked before the object is built; the two colours have no invalid values.
    if (!brush || !isHatchStyle(hatchstyle)) return qv::fail(InvalidParameter);
    return publish(std::make_unique<HatchBrushObject>(hatchstyle, forecol, backcol), brush);
  });
}

GpStatus WINGDIPAPI GdipGetHatchStyle(GpHatch* brush, GpHatchStyle* hatchstyle) {
  return readHatch(brush, hatchstyle, [](const HatchBrushObject& b) { return b.style; });
}

GpStatus WINGDIPAPI GdipGetHatchForegroundColor(GpHatch* brush, ARGB* forecol) {
  return readHatch(brush, forecol, [](const HatchBrushObject& b) { return b.fore; });
}

GpStatus WINGDIPAPI GdipGetHatchBackgroundColor(GpHatch* brush, ARGB* backcol) {
  return readHatch(brush, backcol, [](const HatchBrushObject& b) { return b.back; });
}

}  // extern "C"
