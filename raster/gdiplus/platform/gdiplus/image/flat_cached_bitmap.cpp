// Flat API: cached bitmaps. Drawing one is refused under any world or page
// transform other than a translation, as the published behaviour says.
#include <cmath>

#include "gdiplus/core/failure.h"
#include "gdiplus/device/flat_draw_support.h"
#include "gdiplus/device/graphics_access.h"
#include "gdiplus/image/bitmap_object.h"
#include "gdiplus/image/cached_bitmap_object.h"
#include "gdiplus/image/image_attributes.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;

extern "C" {

// The cached bitmap holds its own premultiplied copy of the pixels, taken here, so later changes
// to the source bitmap do not show when it is drawn.
GpStatus WINGDIPAPI GdipCreateCachedBitmap(GpBitmap* bitmap, GpGraphics* graphics, GpCachedBitmap** cachedBitmap) {
  return withGraphics(graphics, [&](GraphicsObject&) -> GpStatus {
    if (!cachedBitmap) return qv::fail(InvalidParameter);
    *cachedBitmap = nullptr;
    BitmapObject* b = lookup<BitmapObject>(bitmap);
    if (!b) return qv::fail(InvalidParameter);
    // A bitmap that is still locked is refused before any pixel is read.
    if (b->lock.active) return qv::fail(Gdiplus::WrongState);
    // Widening each side before the multiplication keeps the product out of int range. A 100 by 50
    // bitmap gives 5000 pixels and a store of 20000 bytes.
    const size_t count = size_t(b->width()) * size_t(b->height());
    auto cached = std::make_unique<CachedBitmapObject>();
    std::shared_ptr<PixelStore> store = PixelStore::allocate(count * 4);
    if (!store) return qv::fail(Gdiplus::OutOfMemory);
    std::vector<uint32_t> rows;
    // With null attributes this only converts to premultiplied words. It sizes rows to width times
    // height, exactly what the store holds.
    prepareSource(*b, Gdiplus::Rect(0, 0, b->width(), b->height()), nullptr, Gdiplus::ColorAdjustTypeBitmap, &rows);
    uint32_t* dst = reinterpret_cast<uint32_t*>(store->data());
    std::copy(rows.begin(), rows.end(), dst);
    bool opaque = true;
    // Stops at the first pixel whose alpha is below 255.
    for (size_t i = 0; i < count && opaque; ++i) opaque = (dst[i] >> 24) == 255;
    // Rows are packed without padding, hence a stride of four bytes per pixel. The view shares
    // ownership of the store, which therefore outlives this function.
    cached->pixels = PixelView{store, store->data(), b->width() * 4, b->width(), b->height()};
    cached->opaque = opaque;
    return publish(std::move(cached), cachedBitmap);
  });
}

GpStatus WINGDIPAPI GdipDrawCachedBitmap(GpGraphics* graphics, GpCachedBitmap* cachedBitmap, INT x, INT y) {
  return withGraphics(graphics, [&](GraphicsObject& g) -> GpStatus {
    const CachedBitmapObject* c = lookup<CachedBitmapObject>(cachedBitmap);
    if (!c) return qv::fail(InvalidParameter);
    const Matrix2D m = g.worldToDevice();
    if (!m.isTranslation()) return qv::fail(Gdiplus::WrongState);
    // Whole device pixels: the corner's device position, rounded.
    double dx, dy;
    m.apply(x, y, &dx, &dy);
    // Under a pure translation a device offset equals a world offset, so the correction can be
    // added to x and y. With x = 10 and a translation of 0.3, dx is 10.3, the shift is -0.3 and x0
    // is 9.7, which lands on device pixel 10.
    const double shiftX = std::floor(dx + 0.5) - dx, shiftY = std::floor(dy + 0.5) - dy;
    const double x0 = x + shiftX, y0 = y + shiftY;
    ImagePlacement at;
    at.source = Gdiplus::RectF(0, 0, REAL(c->pixels.width), REAL(c->pixels.height));
    // One world unit per cached pixel, so nothing is scaled.
    at.corners[0] = Gdiplus::PointF(REAL(x0), REAL(y0));
    at.corners[1] = Gdiplus::PointF(REAL(x0 + c->pixels.width), REAL(y0));
    at.corners[2] = Gdiplus::PointF(REAL(x0), REAL(y0 + c->pixels.height));
    ImageSource src;
    src.prepared = &c->pixels;
    src.preparedOpaque = c->opaque;
    return g.device->drawImage(src, at, drawContextOf(g));
  });
}

}  // extern "C"
