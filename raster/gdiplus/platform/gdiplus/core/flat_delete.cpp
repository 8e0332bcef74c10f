// Flat API: deleting the native kinds whose makers live with their drawing
// subjects. Each accepts only its own kind, so a handle of another kind is
// refused instead of being freed through the wrong call.
#include "gdiplus/core/flat_support.h"

using namespace qv;
using namespace qv::gdip;

namespace {

template <Kind... K>
struct KindsOf {
  static bool accepts(Kind k) { return ((k == K) || ...); }
};

}  // namespace

extern "C" {

GpStatus WINGDIPAPI GdipDeletePen(GpPen* pen) { return destroy<KindsOf<Kind::Pen>>(pen); }
GpStatus WINGDIPAPI GdipDeleteBrush(GpBrush* brush) {
  return destroy<KindsOf<Kind::BrushSolid, Kind::BrushHatch, Kind::BrushTexture>>(brush);
}
GpStatus WINGDIPAPI GdipDeleteFont(GpFont* font) { return destroy<KindsOf<Kind::Font>>(font); }
GpStatus WINGDIPAPI GdipDeletePath(GpPath* path) { return destroy<KindsOf<Kind::Path>>(path); }
GpStatus WINGDIPAPI GdipDeleteRegion(GpRegion* region) { return destroy<KindsOf<Kind::GdipRegion>>(region); }
GpStatus WINGDIPAPI GdipDisposeImageAttributes(GpImageAttributes* attributes) {
  return destroy<KindsOf<Kind::ImageAttributes>>(attributes);
}
GpStatus WINGDIPAPI GdipDeleteCachedBitmap(GpCachedBitmap* cached) {
  return destroy<KindsOf<Kind::CachedBitmap>>(cached);
}

}  // extern "C"
