// Flat API: drawing images. Every form becomes a source rectangle in pixels
// and three world points for its top-left, top-right and bottom-left
// corners; the surface's device does the transfer.
#include "gdiplus/core/failure.h"
#include "gdiplus/device/flat_draw_support.h"
#include "gdiplus/device/graphics_access.h"
#include "gdiplus/image/bitmap_object.h"
#include "gdiplus/image/image_attributes.h"
#include "gdiplus/metafile/metafile_play.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;

namespace {

// Source pixels per unit of a source rectangle, at the image's resolution.
// A display unit is a pixel for a bitmap; world units have no meaning for
// an image and are refused.
bool pixelsPerSourceUnit(GpUnit unit, double dpi, double* out) {
  switch (unit) {
    case Gdiplus::UnitDisplay:
    case Gdiplus::UnitPixel:
      *out = 1.0;
      return true;
    // At 96 dpi a point is 1.333 pixels, so a source 36 points wide covers 48 pixels.
    case Gdiplus::UnitPoint:
      *out = dpi / 72.0;
      return true;
    case Gdiplus::UnitInch:
      *out = dpi;
      return true;
    case Gdiplus::UnitDocument:
      *out = dpi / 300.0;
      return true;
    case Gdiplus::UnitMillimeter:
      *out = dpi / 25.4;
      return true;
    // The output is left unwritten here, so callers must test the result before they use the
    // factor.
    default:
      return false;
  }
}

// The bitmap behind an image handle (metafiles are played, below).
GpStatus drawableImage(const void* image, BitmapObject** out) {
  // The kind is tested in two steps to give two errors: a handle that is no image is an invalid
  // parameter, while an image of another kind than bitmap is not implemented.
  Object* o = handles::find(reinterpret_cast<Handle>(image));
  if (!o || !ImageKinds::accepts(o->kind())) return qv::fail(InvalidParameter);
  if (o->kind() != Kind::ImageBitmap) return qv::fail(Gdiplus::NotImplemented);
  auto* b = static_cast<BitmapObject*>(o);
  if (b->lock.active) return qv::fail(Gdiplus::WrongState);
  *out = b;
  return Ok;
}

// One draw call in common form. The entry points fill it in without checking handles or numbers;
// drawRequest and drawMetafile do that before anything is drawn.
struct Request {
  Gdiplus::PointF corners[3];
  // Read only while wholeImage is false; otherwise this and unit are ignored.
  Gdiplus::RectF source;  // in srcUnit
  GpUnit unit = Gdiplus::UnitPixel;
  bool wholeImage = false;  // source is the whole image (set below)
  const GpImageAttributes* attributes = nullptr;
  Gdiplus::DrawImageAbort callback = nullptr;
  void* callbackData = nullptr;
};

// A metafile's frame, or a source rectangle of it in a unit at its
// resolution, onto the corners.
GpStatus drawMetafile(GpGraphics* graphics, MetafileObject& m, const Request& q) {
  if (q.attributes && !lookup<ImageAttributesObject>(q.attributes)) return qv::fail(InvalidParameter);
  for (const Gdiplus::PointF& p : q.corners)
    if (!allFinite(p.X, p.Y)) return qv::fail(InvalidParameter);
  std::shared_ptr<const play::MetafileData> pic;
  // The picture has to be fetched before the source rectangle is converted, because its resolution
  // sets the size of a unit.
  GpStatus s = metafilePicture(m, &pic);
  if (s != Ok) return s;
  Gdiplus::RectF source;
  if (!q.wholeImage) {
    const Gdiplus::RectF& r = q.source;
    double fx, fy;
    // Each axis has its own factor, since horizontal and vertical resolution may differ.
    if (!rectIsFinite(r) || !pixelsPerSourceUnit(q.unit, pic->dpiX, &fx) ||
        !pixelsPerSourceUnit(q.unit, pic->dpiY, &fy))
      return qv::fail(InvalidParameter);
    source = Gdiplus::RectF(REAL(r.X * fx), REAL(r.Y * fy), REAL(r.Width * fx), REAL(r.Height * fy));
    // Finite input can still overflow once scaled and narrowed to REAL: 1e38 inches at 96 dpi is
    // past the largest float.
    if (!rectIsFinite(source)) return qv::fail(InvalidParameter);
  }
  // The callback is asked once, after the checks have passed and before any drawing; a nonzero
  // answer abandons the call.
  if (q.callback && q.callback(q.callbackData)) return qv::fail(Gdiplus::Aborted);
  // A null source stands for the whole frame.
  return drawMetafileImage(graphics, m, q.wholeImage ? nullptr : &source, q.corners);
}

// The common end of every entry point. The order of checks decides which error a caller sees:
// graphics, image, attributes, corners, source rectangle, then the callback.
GpStatus drawRequest(GpGraphics* graphics, GpImage* image, Request q) {
  return withGraphics(graphics, [&](GraphicsObject& g) -> GpStatus {
    // Metafiles must branch off first, because drawableImage would turn them away as not
    // implemented.
    if (MetafileObject* m = lookup<MetafileObject>(image)) return drawMetafile(graphics, *m, q);
    BitmapObject* b = nullptr;
    GpStatus s = drawableImage(image, &b);
    if (s != Ok) return s;
    const ImageAttributesObject* attributes = nullptr;
    // Null attributes are fine and mean no adjustment, but a handle that is given and does not
    // resolve fails the call.
    if (q.attributes) {
      attributes = lookup<ImageAttributesObject>(q.attributes);
      if (!attributes) return qv::fail(InvalidParameter);
    }
    for (const Gdiplus::PointF& p : q.corners)
      if (!allFinite(p.X, p.Y)) return qv::fail(InvalidParameter);
    ImagePlacement at;
    std::copy(std::begin(q.corners), std::end(q.corners), std::begin(at.corners));
    // The size comes straight from the bitmap in pixels, so no unit conversion applies.
    if (q.wholeImage) {
      at.source = Gdiplus::RectF(0, 0, REAL(b->width()), REAL(b->height()));
    } else {
      const Gdiplus::RectF& r = q.source;
      double fx, fy;
      if (!rectIsFinite(r) || !pixelsPerSourceUnit(q.unit, b->dpiX, &fx) || !pixelsPerSourceUnit(q.unit, b->dpiY, &fy))
        return qv::fail(InvalidParameter);
      // For a bitmap of 300 by 150 dpi, a source of one inch by one inch becomes 300 by 150
      // pixels.
      at.source = Gdiplus::RectF(REAL(r.X * fx), REAL(r.Y * fy), REAL(r.Width * fx), REAL(r.Height * fy));
      if (!rectIsFinite(at.source)) return qv::fail(InvalidParameter);
    }
    if (q.callback && q.callback(q.callbackData)) return qv::fail(Gdiplus::Aborted);
    ImageSource src;
    src.bitmap = b;
    src.attributes = attributes;
    return g.device->drawImage(src, at, drawContextOf(g));
  });
}

// Sums are formed in double and narrowed once. A negative width or height is kept and mirrors the
// image: x = 50 with w = -20 puts the top-right corner at 30, left of the top-left one.
Request rectRequest(double x, double y, double w, double h) {
  Request q;
  q.corners[0] = Gdiplus::PointF(REAL(x), REAL(y));
  q.corners[1] = Gdiplus::PointF(REAL(x + w), REAL(y));
  q.corners[2] = Gdiplus::PointF(REAL(x), REAL(y + h));
  return q;
}

// Serves both the integer and the floating-point point types. The fourth corner follows from the
// other three, so a count other than 3 is refused.
template <class P>
GpStatus pointsRequest(const P* points, INT count, Request* q) {
  if (!points || count != 3) return qv::fail(InvalidParameter);
  for (int i = 0; i < 3; ++i) q->corners[i] = Gdiplus::PointF(REAL(points[i].X), REAL(points[i].Y));
  return Ok;
}

// The image at its physical size: its pixels at its resolution, measured in
// the surface's page units.
GpStatus drawAtPhysicalSize(GpGraphics* graphics, GpImage* image, REAL x, REAL y) {
  // The size must be known before a request can be built, so graphics and image are resolved here
  // and then again, from their handles, in drawRequest.
  return guarded([&]() -> GpStatus {
    GraphicsObject* g = nullptr;
    GpStatus s = usableGraphics(graphics, &g);
    if (s != Ok) return s;
    if (MetafileObject* m = lookup<MetafileObject>(image)) {
      std::shared_ptr<const play::MetafileData> pic;
      if ((s = metafilePicture(*m, &pic)) != Ok) return s;
      double w, h;
      naturalSize(*g, *pic, &w, &h);
      Request q = rectRequest(x, y, w, h);
      q.wholeImage = true;
      return drawRequest(graphics, image, q);
    }
    BitmapObject* b = nullptr;
    s = drawableImage(image, &b);
    if (s != Ok) return s;
    // Only the page transform is taken out of the size. The world transform is left to act on the
    // corners, so a scaled world still scales the image.
    const Matrix2D page = g->pageToDevice();
    // Pixels at the image's resolution become device pixels, then page units. An image 300 pixels
    // wide at 150 dpi on a 96 dpi surface spans 192 device pixels; with a page scale of 2 that is
    // 96 units, which the page transform brings back to 192.
    double w = b->width() * (double(g->dpiX) / b->dpiX) / page.m11;
    double h = b->height() * (double(g->dpiY) / b->dpiY) / page.m22;
    Request q = rectRequest(x, y, w, h);
    q.wholeImage = true;
    return drawRequest(graphics, image, q);
  });
}

// An image placed by three corners (top-left, top-right, bottom-left), of
// the whole image or of a source rectangle.
template <class P>
GpStatus drawOnPoints(GpGraphics* graphics, GpImage* image, const P* points, INT count, const Gdiplus::RectF* source,
                      GpUnit unit, GDIPCONST GpImageAttributes* attributes, Gdiplus::DrawImageAbort callback,
                      void* callbackData) {
  Request q;
  // The points are read before the graphics or image is looked at, so a bad array or count is the
  // error reported even when those handles are bad too.
  GpStatus s = guarded([&] { return pointsRequest(points, count, &q); });
  if (s != Ok) return s;
  // Without a source rectangle the unit passed in has no effect.
  if (source) {
    q.source = *source;
    q.unit = unit;
  } else {
    q.wholeImage = true;
  }
  q.attributes = attributes;
  q.callback = callback;
  q.callbackData = callbackData;
  return drawRequest(graphics, image, q);
}

}  // namespace

extern "C" {

// No size is given, so the result depends on the resolutions of image and surface, unlike the
// forms that take a width and height.
GpStatus WINGDIPAPI GdipDrawImage(GpGraphics* graphics, GpImage* image, REAL x, REAL y) {
  return drawAtPhysicalSize(graphics, image, x, y);
}

GpStatus WINGDIPAPI GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y) {
  // REAL has 24 bits of precision, so whole coordinates beyond 16777216 may be rounded. The same
  // holds for the other integer forms.
  return drawAtPhysicalSize(graphics, image, REAL(x), REAL(y));
}

// The whole image is stretched to the given size, whatever its resolution.
GpStatus WINGDIPAPI GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height) {
  Request q = rectRequest(x, y, width, height);
  q.wholeImage = true;
  return drawRequest(graphics, image, q);
}

GpStatus WINGDIPAPI GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height) {
  return GdipDrawImageRect(graphics, image, REAL(x), REAL(y), REAL(width), REAL(height));
}

GpStatus WINGDIPAPI GdipDrawImagePoints(GpGraphics* graphics, GpImage* image, GDIPCONST GpPointF* dstpoints,
                                        INT count) {
  // UnitPixel only fills the parameter here, as the null source selects the whole image.
  return drawOnPoints(graphics, image, dstpoints, count, nullptr, Gdiplus::UnitPixel, nullptr, nullptr, nullptr);
}

GpStatus WINGDIPAPI GdipDrawImagePointsI(GpGraphics* graphics, GpImage* image, GDIPCONST GpPoint* dstpoints,
                                         INT count) {
  return drawOnPoints(graphics, image, dstpoints, count, nullptr, Gdiplus::UnitPixel, nullptr, nullptr, nullptr);
}

GpStatus WINGDIPAPI GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstx, REAL dsty, REAL dstwidth,
                                          REAL dstheight, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                                          GpUnit srcUnit, GDIPCONST GpImageAttributes* imageAttributes,
                                          Gdiplus::DrawImageAbort callback, void* callbackData) {
  // wholeImage stays false, so the source rectangle is always converted and checked, even when it
  // covers the full image.
  Request q = rectRequest(dstx, dsty, dstwidth, dstheight);
  q.source = Gdiplus::RectF(srcx, srcy, srcwidth, srcheight);
  q.unit = srcUnit;
  q.attributes = imageAttributes;
  q.callback = callback;
  q.callbackData = callbackData;
  return drawRequest(graphics, image, q);
}

GpStatus WINGDIPAPI GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dstx, INT dsty, INT dstwidth,
                                           INT dstheight, INT srcx, INT srcy, INT srcwidth, INT srcheight,
                                           GpUnit srcUnit, GDIPCONST GpImageAttributes* imageAttributes,
                                           Gdiplus::DrawImageAbort callback, void* callbackData) {
  return GdipDrawImageRectRect(graphics, image, REAL(dstx), REAL(dsty), REAL(dstwidth), REAL(dstheight), REAL(srcx),
                               REAL(srcy), REAL(srcwidth), REAL(srcheight), srcUnit, imageAttributes, callback,
                               callbackData);
}

GpStatus WINGDIPAPI GdipDrawImagePointsRect(GpGraphics* graphics, GpImage* image, GDIPCONST GpPointF* points, INT count,
                                            REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight, GpUnit srcUnit,
                                            GDIPCONST GpImageAttributes* imageAttributes,
                                            Gdiplus::DrawImageAbort callback, void* callbackData) {
  // drawOnPoints copies the rectangle into its request, so a local is enough.
  const Gdiplus::RectF source(srcx, srcy, srcwidth, srcheight);
  return drawOnPoints(graphics, image, points, count, &source, srcUnit, imageAttributes, callback, callbackData);
}

GpStatus WINGDIPAPI GdipDrawImagePointsRectI(GpGraphics* graphics, GpImage* image, GDIPCONST GpPoint* points, INT count,
                                             INT srcx, INT srcy, INT srcwidth, INT srcheight, GpUnit srcUnit,
                                             GDIPCONST GpImageAttributes* imageAttributes,
                                             Gdiplus::DrawImageAbort callback, void* callbackData) {
  // Only the source is converted here; pointsRequest converts the integer points one by one.
  const Gdiplus::RectF source{REAL(srcx), REAL(srcy), REAL(srcwidth), REAL(srcheight)};
  return drawOnPoints(graphics, image, points, count, &source, srcUnit, imageAttributes, callback, callbackData);
}

}  // extern "C"
