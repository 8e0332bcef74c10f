// Flat API: images and bitmaps.
#include <cstring>
#include <limits>

#include "gdiplus/core/failure.h"
#include "gdiplus/core/flat_support.h"
#include "gdiplus/image/bitmap_object.h"
#include "gdiplus/image/pixel_format.h"
#include "gdiplus/metafile/metafile_object.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;

namespace {

// Implements the image and bitmap entry points: a call that takes a handle resolves it to a native
// object, checks its arguments and answers with a status. Size and resolution queries try the
// handle as a metafile first and fall back to a bitmap, while the pixel calls take bitmaps only.
// Pixel access shares the bitmap's single lock record. GdipBitmapLockBits fills it,
// GdipBitmapUnlockBits copies written pixels back and clears it, and between the two a second lock
// or a single-pixel call gets WrongState.
BitmapObject* bitmapOf(const void* h) { return lookup<BitmapObject>(h); }

// One fact of a metafile's picture into *out.
template <class T, class F>
GpStatus pictureInfo(MetafileObject& m, T* out, F&& get) {
  if (!out) return qv::fail(InvalidParameter);
  // The shared pointer keeps the picture's data alive while get reads from it.
  std::shared_ptr<const play::MetafileData> d;
  GpStatus s = metafilePicture(m, &d);
  if (s != Ok) return s;
  *out = get(*d);
  return Ok;
}

// The bytes a run of w 32-bit pixels takes; false when it overflows.
bool rowBytes(int64_t w, int64_t* out) {
  // Dividing the limit keeps the test itself from overflowing. The widest row accepted is
  // 536870911 pixels, or 2147483644 bytes, which still fits a 32-bit stride.
  if (w <= 0 || w > std::numeric_limits<int32_t>::max() / 4) return false;
  *out = w * 4;
  return true;
}

}  // namespace

extern "C" {

GpStatus WINGDIPAPI GdipCreateBitmapFromScan0(INT width, INT height, INT stride, Gdiplus::PixelFormat format,
                                              BYTE* scan0, GpBitmap** bitmap) {
  return guarded([&]() -> GpStatus {
    if (!bitmap || width <= 0 || height <= 0 || !isDrawableFormat(format)) return qv::fail(InvalidParameter);
    int64_t minStride;
    if (!rowBytes(width, &minStride)) return qv::fail(InvalidParameter);
    // The product is taken in 64 bits, since 65536 by 65536 would wrap in 32. 16384 by 16384 is
    // exactly the limit and passes.
    if (int64_t(width) * height > BitmapObject::kMaxPixels) return qv::fail(Gdiplus::OutOfMemory);
    PixelView v;
    v.width = width;
    v.height = height;
    if (scan0) {
      // Caller memory: rows a multiple of four bytes apart, wide enough; a
      // negative stride walks upwards from the top row.
      if (stride == 0 || stride % 4 != 0 || int64_t(std::abs(int64_t(stride))) < minStride)
        return qv::fail(InvalidParameter);
      size_t bytes = size_t(std::abs(int64_t(stride))) * size_t(height);
      // The store is described from its lowest address, which for a negative stride is the start
      // of the bottom row. With stride -400 and height 3 that is scan0 - 800, and the 1200 bytes
      // end 400 past scan0.
      uint8_t* low = stride > 0 ? scan0 : scan0 - size_t(-int64_t(stride)) * size_t(height - 1);
      v.store = PixelStore::borrow(low, bytes);
      if (!v.store) return qv::fail(Gdiplus::OutOfMemory);
      v.scan0 = scan0;
      v.stride = stride;
    } else {
      // Platform memory, zeroed (transparent black); the stride is ours.
      size_t bytes = size_t(minStride) * size_t(height);
      v.store = PixelStore::allocate(bytes);
      if (!v.store) return qv::fail(Gdiplus::OutOfMemory);
      v.scan0 = v.store->data();
      v.stride = int32_t(minStride);
      // This format starts as opaque black, not the transparent black of zeroed memory. Caller
      // memory is left as it came.
      if (format == PixelFormat32bppRGB)
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width; ++x) v.row(y)[x] = 0xFF000000u;
    }
    // *bitmap is not written before this point, so the refusals above leave the caller's variable
    // alone.
    return publish(std::make_unique<BitmapObject>(std::move(v), format), bitmap);
  });
}

// Going by ImageKinds lets one call dispose of bitmaps and metafiles alike.
GpStatus WINGDIPAPI GdipDisposeImage(GpImage* image) { return destroy<ImageKinds>(image); }

GpStatus WINGDIPAPI GdipGetImageBounds(GpImage* image, GpRectF* srcRect, GpUnit* srcUnit) {
  return guarded([&]() -> GpStatus {
    if (!srcRect || !srcUnit) return qv::fail(InvalidParameter);
    // A metafile reports its frame as it stands, including an origin away from zero, whereas a
    // bitmap's bounds start at 0, 0. Both outputs are written only on success.
    if (MetafileObject* m = lookup<MetafileObject>(image)) {
      std::shared_ptr<const play::MetafileData> d;
      GpStatus s = metafilePicture(*m, &d);
      if (s != Ok) return s;
      *srcRect = GpRectF(REAL(d->frame.X), REAL(d->frame.Y), REAL(d->frame.Width), REAL(d->frame.Height));
    } else {
      BitmapObject* b = bitmapOf(image);
      if (!b) return qv::fail(InvalidParameter);
      *srcRect = GpRectF(0, 0, REAL(b->width()), REAL(b->height()));
    }
    *srcUnit = Gdiplus::UnitPixel;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetImageType(GpImage* image, Gdiplus::ImageType* type) {
  return guarded([&] {
    // The plain find is used because two kinds are valid here, so the kind must be tested before
    // it is reported.
    Object* o = handles::find(reinterpret_cast<Handle>(image));
    if (!o || !ImageKinds::accepts(o->kind()) || !type) return qv::fail(InvalidParameter);
    *type = o->kind() == Kind::ImageBitmap ? Gdiplus::ImageTypeBitmap : Gdiplus::ImageTypeMetafile;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetImageWidth(GpImage* image, UINT* width) {
  return guarded([&] {
    // A metafile's negative frame width is reported as 0, because converting -5 to UINT would give
    // 4294967291. pictureInfo checks width for null on this branch.
    if (MetafileObject* m = lookup<MetafileObject>(image))
      return pictureInfo(*m, width, [](const play::MetafileData& d) { return UINT(std::max(0, d.frame.Width)); });
    BitmapObject* b = bitmapOf(image);
    if (!b || !width) return qv::fail(InvalidParameter);
    *width = UINT(b->width());
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetImageHeight(GpImage* image, UINT* height) {
  return guarded([&] {
    if (MetafileObject* m = lookup<MetafileObject>(image))
      return pictureInfo(*m, height, [](const play::MetafileData& d) { return UINT(std::max(0, d.frame.Height)); });
    BitmapObject* b = bitmapOf(image);
    if (!b || !height) return qv::fail(InvalidParameter);
    *height = UINT(b->height());
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetImagePixelFormat(GpImage* image, Gdiplus::PixelFormat* format) {
  return guarded([&] {
    // There is no metafile branch, so a metafile handle ends in InvalidParameter.
    BitmapObject* b = bitmapOf(image);
    if (!b || !format) return qv::fail(InvalidParameter);
    *format = b->format;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution) {
  return guarded([&] {
    if (MetafileObject* m = lookup<MetafileObject>(image))
      return pictureInfo(*m, resolution, [](const play::MetafileData& d) { return REAL(d.dpiX); });
    BitmapObject* b = bitmapOf(image);
    if (!b || !resolution) return qv::fail(InvalidParameter);
    *resolution = b->dpiX;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetImageVerticalResolution(GpImage* image, REAL* resolution) {
  return guarded([&] {
    if (MetafileObject* m = lookup<MetafileObject>(image))
      return pictureInfo(*m, resolution, [](const play::MetafileData& d) { return REAL(d.dpiY); });
    BitmapObject* b = bitmapOf(image);
    if (!b || !resolution) return qv::fail(InvalidParameter);
    *resolution = b->dpiY;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi) {
  return guarded([&] {
    BitmapObject* b = bitmapOf(bitmap);
    // The finite test is needed beside the comparisons, because NaN <= 0 is false and would let a
    // NaN through.
    if (!b || !allFinite(xdpi, ydpi) || xdpi <= 0 || ydpi <= 0) return qv::fail(InvalidParameter);
    b->dpiX = xdpi;
    b->dpiY = ydpi;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color) {
  return guarded([&] {
    BitmapObject* b = bitmapOf(bitmap);
    if (!b || !color || x < 0 || y < 0 || x >= b->width() || y >= b->height()) return qv::fail(InvalidParameter);
    if (b->lock.active) return qv::fail(Gdiplus::WrongState);
    *color = decodePixel(b->view.row(y)[x], b->format);
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB color) {
  return guarded([&] {
    BitmapObject* b = bitmapOf(bitmap);
    if (!b || x < 0 || y < 0 || x >= b->width() || y >= b->height()) return qv::fail(InvalidParameter);
    // During a lock the caller may hold a converted copy, and unlocking it for writing would
    // overwrite a pixel set here.
    if (b->lock.active) return qv::fail(Gdiplus::WrongState);
    b->view.row(y)[x] = encodePixel(color, b->format);
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipBitmapLockBits(GpBitmap* bitmap, GDIPCONST GpRect* rect, UINT flags,
                                       Gdiplus::PixelFormat format, Gdiplus::BitmapData* data) {
  return guarded([&]() -> GpStatus {
    using namespace Gdiplus;
    BitmapObject* b = bitmapOf(bitmap);
    if (!b || !data || !isDrawableFormat(format)) return qv::fail(InvalidParameter);
    const UINT known = ImageLockModeRead | ImageLockModeWrite | ImageLockModeUserInputBuf;
    // At least one of read and write is required, so ImageLockModeUserInputBuf alone is refused,
    // as is any unknown bit.
    if ((flags & ~known) || !(flags & (ImageLockModeRead | ImageLockModeWrite))) return qv::fail(InvalidParameter);
    Rect r = rect ? *rect : Rect(0, 0, b->width(), b->height());
    // Subtracting the origin avoids the overflow that X + Width could cause. In a bitmap 100 wide,
    // X = 10 with Width = 2147483647 is compared with 90 and refused.
    if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || r.Width > b->width() - r.X ||
        r.Height > b->height() - r.Y)
      return qv::fail(InvalidParameter);
    if (b->lock.active) return qv::fail(WrongState);
    BitmapObject::Lock& l = b->lock;
    l.rect = r;
    l.flags = flags;
    l.format = format;
    bool userBuffer = (flags & ImageLockModeUserInputBuf) != 0;
    if (!userBuffer && format == b->format) {
      // Same format: the caller works on the pixels in place.
      l.scan0 = reinterpret_cast<uint8_t*>(b->view.row(r.Y) + r.X);
      // This is the whole bitmap's stride, possibly negative, so callers must step by data->Stride
      // and not by the rectangle's width.
      l.stride = b->view.stride;
    } else {
      if (userBuffer) {
        // For a width of 10, strides of 40 and -40 both pass, while 0 fails as too short.
        if (!data->Scan0 || data->Stride % 4 != 0 || std::abs(int64_t(data->Stride)) < int64_t(r.Width) * 4)
          return qv::fail(InvalidParameter);
        l.scan0 = static_cast<uint8_t*>(data->Scan0);
        l.stride = data->Stride;
      } else {
        // A write-only lock sees these zeros, not the bitmap's pixels. Unlocking copies the whole
        // rectangle back, so such a caller must fill all of it.
        l.buffer.assign(size_t(r.Width) * size_t(r.Height), 0);
        l.scan0 = reinterpret_cast<uint8_t*>(l.buffer.data());
        l.stride = r.Width * 4;
      }
      if (flags & ImageLockModeRead) {
        for (int y = 0; y < r.Height; ++y) {
          const uint32_t* src = b->view.row(r.Y + y) + r.X;
          // Widening y first keeps the row offset from overflowing 32 bits and lets a negative
          // stride walk upwards.
          uint32_t* dst = reinterpret_cast<uint32_t*>(l.scan0 + ptrdiff_t(y) * l.stride);
          for (int x = 0; x < r.Width; ++x) dst[x] = encodePixel(decodePixel(src[x], b->format), format);
        }
      }
    }
    // Set only after the steps that can refuse or throw, so a failed call leaves the bitmap
    // unlocked even though other lock fields have changed.
    l.active = true;
    data->Width = UINT(r.Width);
    data->Height = UINT(r.Height);
    data->Stride = l.stride;
    data->PixelFormat = format;
    data->Scan0 = l.scan0;
    data->Reserved = 0;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipBitmapUnlockBits(GpBitmap* bitmap, Gdiplus::BitmapData* data) {
  return guarded([&]() -> GpStatus {
    BitmapObject* b = bitmapOf(bitmap);
    if (!b || !data) return qv::fail(InvalidParameter);
    BitmapObject::Lock& l = b->lock;
    if (!l.active) return qv::fail(Gdiplus::WrongState);
    // The address alone does not settle it: a caller's own buffer could start at the same place
    // yet differ in format or stride, so the flag is tested too.
    bool inPlace = l.scan0 == reinterpret_cast<uint8_t*>(b->view.row(l.rect.Y) + l.rect.X) &&
                   !(l.flags & Gdiplus::ImageLockModeUserInputBuf);
    // After a read-only lock, changes made to a converted copy are dropped. In-place changes are
    // already in the bitmap.
    if (!inPlace && (l.flags & Gdiplus::ImageLockModeWrite)) {
      for (int y = 0; y < l.rect.Height; ++y) {
        const uint32_t* src = reinterpret_cast<const uint32_t*>(l.scan0 + ptrdiff_t(y) * l.stride);
        uint32_t* dst = b->view.row(l.rect.Y + y) + l.rect.X;
        // This reverses the conversion done when locking, using the recorded format and not the
        // one in data, which is checked only for null.
        for (int x = 0; x < l.rect.Width; ++x) dst[x] = encodePixel(decodePixel(src[x], l.format), b->format);
      }
    }
    l.active = false;
    l.buffer.clear();
    // Clearing keeps the vector's capacity, so this asks for the memory back. A 1920 by 1080 copy
    // takes 8294400 bytes.
    l.buffer.shrink_to_fit();
    l.scan0 = nullptr;
    return Ok;
  });
}

}  // extern "C"
