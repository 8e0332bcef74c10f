// Flat API: solid brushes, and what every brush answers (its type, a
// clone). Deleting is GdipDeleteBrush with the other native kinds.
#include "gdiplus/core/failure.h"
#include "gdiplus/core/flat_support.h"
#include "gdiplus/paint/brush_object.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;

extern "C" {

// Every 32-bit colour is taken as it stands, fully transparent ones included; a null result
// pointer is refused before an object is made.
GpStatus WINGDIPAPI GdipCreateSolidFill(ARGB color, GpSolidFill** brush) {
  return guarded([&]() -> GpStatus {
    if (!brush) return qv::fail(InvalidParameter);
    return publish(std::make_unique<SolidBrushObject>(color), brush);
  });
}

GpStatus WINGDIPAPI GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color) {
  return guarded([&] {
    SolidBrushObject* b = lookup<SolidBrushObject>(brush);
    // Both checks come before the write, so a failed call leaves the caller's variable as it was.
    if (!b || !color) return qv::fail(InvalidParameter);
    *color = b->color;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipSetSolidFillColor(GpSolidFill* brush, ARGB color) {
  return guarded([&] {
    SolidBrushObject* b = lookup<SolidBrushObject>(brush);
    if (!b) return qv::fail(InvalidParameter);
    // The colour changes in place under the same handle. Clones made earlier keep theirs, since
    // clone() builds a separate object from the colour value.
    b->color = color;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetBrushType(GpBrush* brush, GpBrushType* type) {
  return guarded([&] {
    BrushObject* b = lookup<BrushObject>(brush);
    if (!b || !type) return qv::fail(InvalidParameter);
    *type = b->type();
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipCloneBrush(GpBrush* brush, GpBrush** cloneBrush) {
  return guarded([&]() -> GpStatus {
    BrushObject* b = lookup<BrushObject>(brush);
    if (!b || !cloneBrush) return qv::fail(InvalidParameter);
    // clone() is virtual, so the copy has the brush's own kind. Null is the base class's answer
    // for a kind that cannot be copied; it must become NotImplemented here, before publish is
    // given an empty pointer.
    std::unique_ptr<BrushObject> copy = b->clone();
    if (!copy) return qv::fail(Gdiplus::NotImplemented);
    return publish(std::move(copy), cloneBrush);
  });
}

}  // extern "C"
