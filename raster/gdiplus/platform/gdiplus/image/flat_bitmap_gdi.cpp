// Flat API: bitmaps made from GDI bitmap handles, and copies of bitmaps.
#include "gdiplus/core/failure.h"
#include "gdiplus/core/flat_support.h"
#include "gdiplus/image/bitmap_object.h"
#include "gdiplus/image/pixel_format.h"
#include "win32/win32_internal.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;

namespace {

// A new zeroed bitmap in platform memory; null when memory is short.
std::unique_ptr<BitmapObject> newBitmap(int w, int h, Gdiplus::PixelFormat format) {
  PixelView v;
  v.store = PixelStore::allocate(size_t(w) * size_t(h) * 4);
  if (!v.store) return nullptr;
  v.scan0 = v.store->data();
  v.stride = w * 4;
  v.width = w;
  v.height = h;
  return std::make_unique<BitmapObject>(std::move(v), format);
}

// A copy of an area of a bitmap in another (or the same) format.
GpStatus copyArea(const BitmapObject& src, const Gdiplus::Rect& r, Gdiplus::PixelFormat format, GpBitmap** out) {
  auto copy = newBitmap(r.Width, r.Height, format);
  if (!copy) return qv::fail(Gdiplus::OutOfMemory);
  for (int y = 0; y < r.Height; ++y) {
    const uint32_t* s = src.view.row(r.Y + y) + r.X;
    uint32_t* d = copy->view.row(y);
    if (format == src.format)
      std::copy(s, s + r.Width, d);
    else
      for (int x = 0; x < r.Width; ++x) d[x] = encodePixel(decodePixel(s[x], src.format), format);
  }
  copy->dpiX = src.dpiX;
  copy->dpiY = src.dpiY;
  return publish(std::move(copy), out);
}

}  // namespace

extern "C" {

// The pixels are copied (the caller keeps the handle) and made opaque: a
// GDI bitmap's alpha byte is not part of its colour. The palette is for
// device-dependent bitmaps of palette displays, which the stand-in has not.
GpStatus WINGDIPAPI GdipCreateBitmapFromHBITMAP(HBITMAP hbm, HPALETTE /*hpal*/, GpBitmap** bitmap) {
  return guarded([&]() -> GpStatus {
    if (!bitmap) return qv::fail(InvalidParameter);
    *bitmap = nullptr;
    win32::BitmapInfo info;
    if (!hbm || !win32::bitmapPixels(hbm, &info) || info.width <= 0 || info.height <= 0)
      return qv::fail(InvalidParameter);
    if (int64_t(info.width) * info.height > BitmapObject::kMaxPixels) return qv::fail(Gdiplus::OutOfMemory);
    auto b = newBitmap(info.width, info.height, PixelFormat32bppRGB);
    if (!b) return qv::fail(Gdiplus::OutOfMemory);
    if (!win32::copyBitmapPixels(hbm, b->view)) return qv::fail(InvalidParameter);
    for (int y = 0; y < b->height(); ++y) {
      uint32_t* row = b->view.row(y);
      for (int x = 0; x < b->width(); ++x) row[x] |= 0xFF000000u;
    }
    return publish(std::move(b), bitmap);
  });
}

// The rectangle must lie inside the source; DontCare keeps its format.
GpStatus WINGDIPAPI GdipCloneBitmapAreaI(INT x, INT y, INT width, INT height, Gdiplus::PixelFormat format,
                                         GpBitmap* srcBitmap, GpBitmap** dstBitmap) {
  return guarded([&]() -> GpStatus {
    if (!dstBitmap) return qv::fail(InvalidParameter);
    *dstBitmap = nullptr;
    BitmapObject* b = lookup<BitmapObject>(srcBitmap);
    if (!b) return qv::fail(InvalidParameter);
    if (format == PixelFormatDontCare) format = b->format;
    if (!isDrawableFormat(format)) return qv::fail(InvalidParameter);
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || width > b->width() - x || height > b->height() - y)
      return qv::fail(InvalidParameter);
    if (b->lock.active) return qv::fail(Gdiplus::WrongState);
    return copyArea(*b, Gdiplus::Rect(x, y, width, height), format, dstBitmap);
  });
}

GpStatus WINGDIPAPI GdipCloneImage(GpImage* image, GpImage** cloneImage) {
  return guarded([&]() -> GpStatus {
    if (!cloneImage) return qv::fail(InvalidParameter);
    *cloneImage = nullptr;
    Object* o = handles::find(reinterpret_cast<Handle>(image));
    if (!o || !ImageKinds::accepts(o->kind())) return qv::fail(InvalidParameter);
    if (o->kind() != Kind::ImageBitmap) return qv::fail(Gdiplus::NotImplemented);
    auto* b = static_cast<BitmapObject*>(o);
    if (b->lock.active) return qv::fail(Gdiplus::WrongState);
    GpBitmap* copy = nullptr;
    GpStatus s = copyArea(*b, Gdiplus::Rect(0, 0, b->width(), b->height()), b->format, &copy);
    if (s == Ok) *cloneImage = copy;
    return s;
  });
}

}  // extern "C"
