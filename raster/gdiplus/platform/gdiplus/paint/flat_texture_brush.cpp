// Flat API: texture brushes. The tile is a copy of part of a bitmap, taken
// (and recoloured by the image attributes, when given) once, when the brush
// is made; later changes to the bitmap do not reach the brush.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "gdiplus/core/failure.h"
#include "gdiplus/core/flat_support.h"
#include "gdiplus/geometry/matrix_object.h"
#include "gdiplus/image/bitmap_object.h"
#include "gdiplus/image/image_attributes.h"
#include "gdiplus/paint/texture_brush.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;

namespace {

// A C caller can pass any integer as the enum, so both legal values are tested by name. Without
// this, combine would treat every unknown value as Append.
bool validOrder(GpMatrixOrder order) {
  return order == Gdiplus::MatrixOrderPrepend || order == Gdiplus::MatrixOrderAppend;
}

// The whole-pixel rectangle of a fractional one: each edge to the nearest
// pixel edge. False when an edge is not a usable number.
bool roundRect(REAL x, REAL y, REAL width, REAL height, Gdiplus::Rect* out) {
  // This has to come first: a NaN compares false with the 1e9 limit below and would reach lround.
  if (!allFinite(x, y, width, height)) return false;
  // Edges are rounded, not the size, so areas that share an edge still meet after rounding. With x
  // = 0.4 and width = 1.2 the edges 0.4 and 1.6 go to 0 and 2, a width of 2, where rounding the
  // width alone gives 1. The sums are made in double to keep digits a float would drop.
  const double edges[4] = {double(x), double(y), double(x) + width, double(y) + height};
  long r[4];
  for (int i = 0; i < 4; ++i) {
    // The limit keeps each edge within a 32-bit long, and the difference of two edges, at most
    // 2e9, within INT.
    if (std::fabs(edges[i]) > 1e9) return false;
    // Halves round away from zero, so 0.5 becomes 1. A narrow area can come out empty: x = 0 with
    // width 0.4 gives width 0, which makeTexture then refuses.
    r[i] = std::lround(edges[i]);
  }
  *out = Gdiplus::Rect(INT(r[0]), INT(r[1]), INT(r[2] - r[0]), INT(r[3] - r[1]));
  return true;
}

// Makes a texture brush from the area of an image. An area that is empty or
// reaches outside the bitmap is InvalidParameter; a bitmap that is locked
// is WrongState; only bitmaps can be tiles.
GpStatus makeTexture(GpImage* image, const ImageAttributesObject* attributes, Gdiplus::WrapMode wrap,
                     const Gdiplus::Rect& area, GpTexture** texture) {
  if (!texture || !isWrapMode(wrap)) return qv::fail(InvalidParameter);
  // The lookup goes by Object and kind so that two failures stay apart: a handle that is no image
  // is InvalidParameter, an image that is not a bitmap is NotImplemented. The cast below relies on
  // the second test.
  Object* o = handles::find(reinterpret_cast<Handle>(image));
  if (!o || !ImageKinds::accepts(o->kind())) return qv::fail(InvalidParameter);
  if (o->kind() != Kind::ImageBitmap) return qv::fail(Gdiplus::NotImplemented);
  const auto& bitmap = static_cast<const BitmapObject&>(*o);
  // The sums are made in 64 bits because X = 2147483647 with Width = 1 would overflow a 32-bit INT
  // and could slip past the bounds test.
  if (area.Width <= 0 || area.Height <= 0 || area.X < 0 || area.Y < 0 ||
      int64_t(area.X) + area.Width > bitmap.width() || int64_t(area.Y) + area.Height > bitmap.height())
    return qv::fail(InvalidParameter);
  if (bitmap.lock.active) return qv::fail(Gdiplus::WrongState);
  // The tile is filled completely before the brush gets it. It is held by shared_ptr, so others
  // can keep the pixels too, as the recording device does in its brush key.
  auto tile = std::make_shared<TextureTile>();
  tile->width = area.Width;
  tile->height = area.Height;
  // attributes may be null, which is what the creators without image attributes pass. The Brush
  // adjust type asks for the colour adjustments meant for brushes.
  prepareSource(bitmap, area, attributes, Gdiplus::ColorAdjustTypeBrush, &tile->pargb);
  return publish(std::make_unique<TextureBrushObject>(std::move(tile), wrap), texture);
}

// With image attributes: their wrap mode when one was set, else tiling.
GpStatus makeTextureWithAttributes(GpImage* image, const GpImageAttributes* imageAttributes, const Gdiplus::Rect& area,
                                   GpTexture** texture) {
  const ImageAttributesObject* attributes = nullptr;
  // Null attributes are allowed and mean none; a pointer that is given but names no live
  // attributes object is an error, not ignored.
  if (imageAttributes) {
    attributes = lookup<ImageAttributesObject>(imageAttributes);
    if (!attributes) return qv::fail(InvalidParameter);
  }
  const Gdiplus::WrapMode wrap = attributes && attributes->wrapSet ? attributes->wrapMode : Gdiplus::WrapModeTile;
  return makeTexture(image, attributes, wrap, area, texture);
}

GpStatus wholeImage(GpImage* image, Gdiplus::Rect* area) {
  const BitmapObject* b = lookup<BitmapObject>(image);
  if (!b) {
    // The failed lookup does not say why, so the handle is looked up again by kind to give the
    // same two answers as makeTexture.
    Object* o = handles::find(reinterpret_cast<Handle>(image));
    return o && ImageKinds::accepts(o->kind()) ? qv::fail(Gdiplus::NotImplemented) : qv::fail(InvalidParameter);
  }
  *area = Gdiplus::Rect(0, 0, b->width(), b->height());
  return Ok;
}

// Whether every element survives the trip back to REAL (a double product
// of two large floats can be finite and still not fit).
bool fitsReal(const Matrix2D& m) {
  // The comparison is written negated so that NaN fails as well as values that are too large. For
  // example, scaling 1e30 by 1e30 gives 1e60, finite as a double but beyond FLT_MAX.
  for (double v : {m.m11, m.m12, m.m21, m.m22, m.dx, m.dy})
    if (!(std::fabs(v) <= FLT_MAX)) return false;
  return true;
}

// Replaces the brush transform with f(current) when the result fits REALs.
template <class F>
GpStatus changeTransform(GpTexture* brush, F&& f) {
  return guarded([&] {
    TextureBrushObject* b = lookup<TextureBrushObject>(brush);
    if (!b) return qv::fail(InvalidParameter);
    // f writes to a separate matrix, so it can read the current transform while it builds the new
    // one, and a refused change leaves the brush as it was.
    Matrix2D r;
    if (!f(b->transform, &r) || !fitsReal(r)) return qv::fail(InvalidParameter);
    b->transform = r;
    return Ok;
  });
}

// Combines the brush transform with t in the given order.
GpStatus combine(GpTexture* brush, const Matrix2D& t, GpMatrixOrder order) {
  // Prepend applies t before the present transform, Append after it. With a present scale of 2 and
  // a t that moves by 10, x = 1 goes to (1 + 10) * 2 = 22 with Prepend and to 1 * 2 + 10 = 12 with
  // Append.
  return changeTransform(brush, [&](const Matrix2D& m, Matrix2D* r) {
    if (!validOrder(order) || !t.isFinite()) return false;
    *r = order == Gdiplus::MatrixOrderPrepend ? t.then(m) : m.then(t);
    return true;
  });
}

}  // namespace

extern "C" {

GpStatus WINGDIPAPI GdipCreateTexture(GpImage* image, GpWrapMode wrapmode, GpTexture** texture) {
  return guarded([&] {
    Gdiplus::Rect area;
    // The image is judged first, so its status is the one returned even when the wrap mode or
    // result pointer is bad too.
    GpStatus s = wholeImage(image, &area);
    return s != Ok ? s : makeTexture(image, nullptr, wrapmode, area, texture);
  });
}

GpStatus WINGDIPAPI GdipCreateTexture2(GpImage* image, GpWrapMode wrapmode, REAL x, REAL y, REAL width, REAL height,
                                       GpTexture** texture) {
  return guarded([&] {
    Gdiplus::Rect area;
    if (!roundRect(x, y, width, height, &area)) return qv::fail(InvalidParameter);
    return makeTexture(image, nullptr, wrapmode, area, texture);
  });
}

GpStatus WINGDIPAPI GdipCreateTexture2I(GpImage* image, GpWrapMode wrapmode, INT x, INT y, INT width, INT height,
                                        GpTexture** texture) {
  // Whole-pixel areas skip roundRect; makeTexture does all the range checks.
  return guarded([&] { return makeTexture(image, nullptr, wrapmode, Gdiplus::Rect(x, y, width, height), texture); });
}

GpStatus WINGDIPAPI GdipCreateTextureIA(GpImage* image, GDIPCONST GpImageAttributes* imageAttributes, REAL x, REAL y,
                                        REAL width, REAL height, GpTexture** texture) {
  return guarded([&] {
    Gdiplus::Rect area;
    if (!roundRect(x, y, width, height, &area)) return qv::fail(InvalidParameter);
    return makeTextureWithAttributes(image, imageAttributes, area, texture);
  });
}

GpStatus WINGDIPAPI GdipCreateTextureIAI(GpImage* image, GDIPCONST GpImageAttributes* imageAttributes, INT x, INT y,
                                         INT width, INT height, GpTexture** texture) {
  return guarded(
      [&] { return makeTextureWithAttributes(image, imageAttributes, Gdiplus::Rect(x, y, width, height), texture); });
}

// A new 32bppPARGB bitmap holding the brush's tile, for the caller to
// dispose of.
GpStatus WINGDIPAPI GdipGetTextureImage(GpTexture* brush, GpImage** image) {
  return guarded([&]() -> GpStatus {
    TextureBrushObject* b = lookup<TextureBrushObject>(brush);
    if (!b || !image) return qv::fail(InvalidParameter);
    const TextureTile& t = *b->tile;
    // Rows are packed without padding, so the size and the stride below agree only while pargb
    // holds width * height pixels: a 3 by 2 tile has 6 pixels, 24 bytes and a stride of 12.
    const size_t bytes = t.pargb.size() * sizeof(uint32_t);
    PixelView v;
    v.store = PixelStore::allocate(bytes);
    if (!v.store) return qv::fail(Gdiplus::OutOfMemory);
    // The pixels are copied so that drawing into the returned bitmap cannot change the brush's
    // tile.
    std::memcpy(v.store->data(), t.pargb.data(), bytes);
    v.scan0 = v.store->data();
    v.stride = int32_t(t.width) * 4;
    v.width = t.width;
    v.height = t.height;
    return publish(std::make_unique<BitmapObject>(std::move(v), PixelFormat32bppPARGB), image);
  });
}

GpStatus WINGDIPAPI GdipSetTextureWrapMode(GpTexture* brush, GpWrapMode wrapmode) {
  return guarded([&] {
    TextureBrushObject* b = lookup<TextureBrushObject>(brush);
    if (!b || !isWrapMode(wrapmode)) return qv::fail(InvalidParameter);
    b->wrapMode = wrapmode;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetTextureWrapMode(GpTexture* brush, GpWrapMode* wrapmode) {
  return guarded([&] {
    TextureBrushObject* b = lookup<TextureBrushObject>(brush);
    if (!b || !wrapmode) return qv::fail(InvalidParameter);
    *wrapmode = b->wrapMode;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipSetTextureTransform(GpTexture* brush, GDIPCONST GpMatrix* matrix) {
  // The current transform is ignored. The matrix is copied by value, so later changes to the
  // matrix object do not reach the brush, and changeTransform still refuses elements that are not
  // finite.
  return changeTransform(brush, [&](const Matrix2D&, Matrix2D* r) {
    const MatrixObject* m = lookup<MatrixObject>(matrix);
    if (!m) return false;
    *r = m->m;
    return true;
  });
}

GpStatus WINGDIPAPI GdipGetTextureTransform(GpTexture* brush, GpMatrix* matrix) {
  return guarded([&] {
    TextureBrushObject* b = lookup<TextureBrushObject>(brush);
    MatrixObject* m = lookup<MatrixObject>(matrix);
    if (!b || !m) return qv::fail(InvalidParameter);
    m->m = b->transform;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipResetTextureTransform(GpTexture* brush) {
  return changeTransform(brush, [](const Matrix2D&, Matrix2D* r) {
    *r = Matrix2D();
    return true;
  });
}

GpStatus WINGDIPAPI GdipMultiplyTextureTransform(GpTexture* brush, GDIPCONST GpMatrix* matrix, GpMatrixOrder order) {
  // combine enters guarded again inside this call, so guarded has to allow nesting.
  return guarded([&] {
    const MatrixObject* m = lookup<MatrixObject>(matrix);
    if (!m) return qv::fail(InvalidParameter);
    return combine(brush, m->m, order);
  });
}

GpStatus WINGDIPAPI GdipTranslateTextureTransform(GpTexture* brush, REAL dx, REAL dy, GpMatrixOrder order) {
  // The numbers are checked before a matrix is built from them. This test stands outside combine's
  // guarded, so the failure gets a guarded call of its own.
  if (!allFinite(dx, dy)) return guarded([] { return qv::fail(InvalidParameter); });
  return combine(brush, Matrix2D::translation(dx, dy), order);
}

// A zero factor is accepted, so a brush transform need not have an inverse.
GpStatus WINGDIPAPI GdipScaleTextureTransform(GpTexture* brush, REAL sx, REAL sy, GpMatrixOrder order) {
  if (!allFinite(sx, sy)) return guarded([] { return qv::fail(InvalidParameter); });
  return combine(brush, Matrix2D::scaling(sx, sy), order);
}

GpStatus WINGDIPAPI GdipRotateTextureTransform(GpTexture* brush, REAL angle, GpMatrixOrder order) {
  if (!allFinite(angle)) return guarded([] { return qv::fail(InvalidParameter); });
  return combine(brush, Matrix2D::rotation(angle), order);
}

}  // extern "C"
