// Flat API: regions. A region keeps its world-space description; queries
// evaluate it in device pixels under the surface's world-to-device matrix
// (the identity where the surface may be left out and is).
#include <cmath>

#include "gdiplus/core/failure.h"
#include "gdiplus/device/graphics_access.h"
#include "gdiplus/geometry/path_object.h"
#include "gdiplus/region/region_object.h"
#include "win32/win32_internal.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;

namespace {

// The six modes are numbered 0 to 5, but a C caller can pass any integer.
bool validCombine(Gdiplus::CombineMode mode) { return int(mode) >= 0 && int(mode) <= 5; }

// Runs body(region) on a live region under the common guard.
template <class F>
GpStatus onRegion(GpRegion* region, F&& body) {
  // The handle is resolved inside the guard, and body gets a reference, so it needs no null check
  // of its own.
  return guarded([&]() -> GpStatus {
    RegionObject* r = lookup<RegionObject>(region);
    if (!r) return qv::fail(InvalidParameter);
    return body(*r);
  });
}

// The world-to-device matrix of the surface a query is evaluated for; a
// missing surface is the identity where `optional` allows it.
GpStatus surfaceMatrix(GpGraphics* graphics, bool optional, Matrix2D* m) {
  // The identity is stored even when the answer is a failure, so callers must go by the status and
  // not by the matrix.
  if (!graphics) {
    *m = Matrix2D();
    return optional ? Ok : qv::fail(InvalidParameter);
  }
  GraphicsObject* g = nullptr;
  GpStatus s = usableGraphics(graphics, &g);
  if (s == Ok) *m = g->worldToDevice();
  return s;
}

// Shared by the creating functions: makeShape fills a local shape, and an object is made and
// published only if that succeeds. The output pointer is checked before makeShape looks at the
// caller's arguments.
template <class F>
GpStatus create(GpRegion** region, F&& makeShape) {
  return guarded([&]() -> GpStatus {
    if (!region) return qv::fail(InvalidParameter);
    RegionShape shape;
    GpStatus s = makeShape(&shape);
    if (s != Ok) return s;
    return publish(std::make_unique<RegionObject>(shape), region);
  });
}

// Float and integer rectangles both arrive here widened to double. Only NaN and infinities are
// refused; zero or negative sides are passed on to RegionShape::rect.
GpStatus rectShape(double x, double y, double w, double h, RegionShape* out) {
  if (!allFinite(x, y, w, h)) return qv::fail(InvalidParameter);
  *out = RegionShape::rect(x, y, w, h);
  return Ok;
}

// Shared by the combining functions: make turns arg into the second operand. arg is untyped so
// that all the shapeOf functions fit one signature, which means the compiler cannot check that a
// caller pairs the right function with its pointer.
GpStatus combineWith(GpRegion* region, Gdiplus::CombineMode mode, GpStatus (*make)(const void*, RegionShape*),
                     const void* arg) {
  return onRegion(region, [&](RegionObject& r) -> GpStatus {
    if (!validCombine(mode)) return qv::fail(InvalidParameter);
    // The operand is finished before combine runs, so a bad argument leaves the region's shape as
    // it was.
    RegionShape other;
    GpStatus s = make(arg, &other);
    return s != Ok ? s : r.shape.combine(other, mode);
  });
}

GpStatus shapeOfRectF(const void* p, RegionShape* out) {
  const auto* r = static_cast<const GpRectF*>(p);
  return r ? rectShape(r->X, r->Y, r->Width, r->Height, out) : qv::fail(InvalidParameter);
}

// Every INT is exact as a double, so here only a null pointer can fail.
GpStatus shapeOfRectI(const void* p, RegionShape* out) {
  const auto* r = static_cast<const GpRect*>(p);
  return r ? rectShape(r->X, r->Y, r->Width, r->Height, out) : qv::fail(InvalidParameter);
}

// p is a handle, not plain data, so it is resolved by lookup instead of a cast.
GpStatus shapeOfPath(const void* p, RegionShape* out) {
  const PathObject* path = lookup<PathObject>(p);
  if (!path) return qv::fail(InvalidParameter);
  *out = RegionShape::path(path->data);
  return Ok;
}

// The second region is only read; its shape is assigned to out and the object itself is left
// alone.
GpStatus shapeOfRegion(const void* p, RegionShape* out) {
  const RegionObject* r = lookup<RegionObject>(p);
  if (!r) return qv::fail(InvalidParameter);
  *out = r->shape;
  return Ok;
}

// The pixel that holds a device point: pixel i spans [i - 0.5, i + 0.5).
bool pixelOf(double v, int32_t* out) {
  // For example 2.49 gives floor(2.99) = 2, 2.5 gives 3 and -0.5 gives 0.
  double p = std::floor(v + 0.5);
  // Written as a negated comparison so that NaN fails too. The limit keeps the cast to int32_t in
  // range.
  if (!(std::fabs(p) < 2147483647.0)) return false;
  *out = int32_t(p);
  return true;
}

// A point is visible when the pixel it falls in under the surface's
// transform belongs to the region.
GpStatus isVisible(GpRegion* region, double x, double y, GpGraphics* graphics, BOOL* result) {
  // *result is written only on success; on an error the caller's value stays.
  return onRegion(region, [&](RegionObject& r) -> GpStatus {
    if (!result || !allFinite(x, y)) return qv::fail(InvalidParameter);
    Matrix2D m;
    GpStatus s = surfaceMatrix(graphics, true, &m);
    if (s != Ok) return s;
    double dx, dy;
    m.apply(x, y, &dx, &dy);
    int32_t px, py;
    bool inside = false;
    // A point whose pixel does not fit in 32 bits can lie only in an infinite region, so that
    // question is asked instead. Otherwise the pixel is tested in the region as evaluated under m.
    if (pixelOf(dx, &px) && pixelOf(dy, &py))
      s = r.answers.contains(r.shape, m, px, py, &inside);
    else
      s = r.answers.isInfinite(r.shape, m, &inside);
    if (s == Ok) *result = inside ? TRUE : FALSE;
    return s;
  });
}

// Asks a yes/no question of the region on a surface (which may be left out
// where `optional`).
template <class Q>
GpStatus ask(GpRegion* region, GpGraphics* graphics, bool optional, BOOL* result, Q&& question) {
  // Shared by the empty and infinite queries. The question is put only once the matrix is known,
  // and *result is written only if both steps succeed.
  return onRegion(region, [&](RegionObject& r) -> GpStatus {
    if (!result) return qv::fail(InvalidParameter);
    Matrix2D m;
    GpStatus s = surfaceMatrix(graphics, optional, &m);
    bool answer = false;
    if (s == Ok) s = question(r, m, &answer);
    if (s == Ok) *result = answer ? TRUE : FALSE;
    return s;
  });
}

}  // namespace

extern "C" {

GpStatus WINGDIPAPI GdipCreateRegion(GpRegion** region) {
  // A new region starts as everything, not as nothing.
  return create(region, [](RegionShape* s) {
    *s = RegionShape::infinite();
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipCreateRegionRect(GDIPCONST GpRectF* rect, GpRegion** region) {
  return create(region, [&](RegionShape* s) { return shapeOfRectF(rect, s); });
}

GpStatus WINGDIPAPI GdipCreateRegionRectI(GDIPCONST GpRect* rect, GpRegion** region) {
  return create(region, [&](RegionShape* s) { return shapeOfRectI(rect, s); });
}

GpStatus WINGDIPAPI GdipCreateRegionPath(GpPath* path, GpRegion** region) {
  return create(region, [&](RegionShape* s) { return shapeOfPath(path, s); });
}

GpStatus WINGDIPAPI GdipCreateRegionHrgn(HRGN hRgn, GpRegion** region) {
  // RegionAnswers::contains relies on finite regions having no pixels beyond the reach window, so
  // the copied rectangles go through clampToReach before they become a shape. A GDI handle carries
  // no transform, hence the identity matrix.
  return create(region, [&](RegionShape* s) -> GpStatus {
    // The rectangles are copied; the caller keeps and deletes its handle.
    const pixman_region32_t* r = win32::regionOf(hRgn);
    if (!r) return qv::fail(InvalidParameter);
    DeviceRegion pixels = DeviceRegion::fromPixman(r);
    clampToReach(&pixels);
    *s = RegionShape::pixels(pixels, Matrix2D());
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipCloneRegion(GpRegion* region, GpRegion** cloneRegion) {
  return onRegion(region, [&](RegionObject& r) -> GpStatus {
    if (!cloneRegion) return qv::fail(InvalidParameter);
    // Only the shape is handed to the clone; answers already worked out for the source are not
    // passed along.
    return publish(std::make_unique<RegionObject>(r.shape), cloneRegion);
  });
}

GpStatus WINGDIPAPI GdipSetInfinite(GpRegion* region) {
  return onRegion(region, [](RegionObject& r) {
    // The kept answers need no reset here: RegionAnswers compares the shape and matrix on each
    // query and drops its results when either differs.
    r.shape = RegionShape::infinite();
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipSetEmpty(GpRegion* region) {
  return onRegion(region, [](RegionObject& r) {
    r.shape = RegionShape::empty();
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipCombineRegionRect(GpRegion* region, GDIPCONST GpRectF* rect, Gdiplus::CombineMode combineMode) {
  return combineWith(region, combineMode, shapeOfRectF, rect);
}

GpStatus WINGDIPAPI GdipCombineRegionRectI(GpRegion* region, GDIPCONST GpRect* rect, Gdiplus::CombineMode combineMode) {
  return combineWith(region, combineMode, shapeOfRectI, rect);
}

GpStatus WINGDIPAPI GdipCombineRegionPath(GpRegion* region, GpPath* path, Gdiplus::CombineMode combineMode) {
  return combineWith(region, combineMode, shapeOfPath, path);
}

// region2 is looked up by shapeOfRegion only after region and the mode have been accepted.
GpStatus WINGDIPAPI GdipCombineRegionRegion(GpRegion* region, GpRegion* region2, Gdiplus::CombineMode combineMode) {
  return combineWith(region, combineMode, shapeOfRegion, region2);
}

GpStatus WINGDIPAPI GdipTranslateRegion(GpRegion* region, REAL dx, REAL dy) {
  return onRegion(region, [&](RegionObject& r) {
    // One NaN or infinite offset would spoil the shape's coordinates for good, so it is refused
    // before the shape is touched. The integer version below needs no such check.
    if (!allFinite(dx, dy)) return qv::fail(InvalidParameter);
    r.shape.translate(dx, dy);
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipTranslateRegionI(GpRegion* region, INT dx, INT dy) {
  return onRegion(region, [&](RegionObject& r) {
    r.shape.translate(dx, dy);
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetRegionBounds(GpRegion* region, GpGraphics* graphics, GpRectF* rect) {
  return onRegion(region, [&](RegionObject& r) -> GpStatus {
    if (!rect) return qv::fail(InvalidParameter);
    Matrix2D m;
    // Unlike the visibility queries, this one requires a surface: a null graphics answers
    // InvalidParameter.
    GpStatus s = surfaceMatrix(graphics, false, &m);
    raster::PixelBox b;
    if (s == Ok) s = r.answers.pixelBounds(r.shape, m, &b);
    if (s != Ok) return s;
    // PixelBox is half open, so the differences are the sizes: x0 = 2 and x1 = 5 give a width of
    // 3. An empty box becomes the empty region.
    DeviceRegion d = DeviceRegion::fromRect(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    // fromRect builds only finite regions, so the square that pixelBounds answers for an infinite
    // region arrives as a plain rectangle. It must pass through here before worldBounds is given
    // the region.
    normaliseInfinite(&d);
    *rect = worldBounds(d, m);
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetRegionBoundsI(GpRegion* region, GpGraphics* graphics, GpRect* rect) {
  // The call below receives the address of a local, so it cannot notice a null rect for us.
  if (!rect) return guarded([] { return qv::fail(InvalidParameter); });
  Gdiplus::RectF f;
  GpStatus s = GdipGetRegionBounds(region, graphics, &f);
  if (s != Ok) return s;
  *rect = enclosingRect(f);
  return Ok;
}

GpStatus WINGDIPAPI GdipGetRegionHRgn(GpRegion* region, GpGraphics* graphics, HRGN* hRgn) {
  return onRegion(region, [&](RegionObject& r) -> GpStatus {
    if (!hRgn) return qv::fail(InvalidParameter);
    Matrix2D m;
    GpStatus s = surfaceMatrix(graphics, true, &m);
    // d will point at pixels kept inside the region's answers. They stay owned by the region, and
    // a query under another matrix drops them, so they are used up within this call.
    const DeviceRegion* d = nullptr;
    if (s == Ok) s = r.answers.pixels(r.shape, m, &d);
    if (s != Ok) return s;
    // An infinite region has no GDI form: a null handle stands for "no clip".
    if (d->isInfinite()) {
      *hRgn = nullptr;
      return Ok;
    }
    // Reached only for finite regions, the only ones whose pixman rectangles mean anything. *hRgn
    // is set only after the handle is known to exist.
    HRGN h = win32::createRegion(d->pixman());
    if (!h) return qv::fail(Gdiplus::OutOfMemory);
    *hRgn = h;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipIsEmptyRegion(GpRegion* region, GpGraphics* graphics, BOOL* result) {
  // The false makes the surface mandatory: emptiness is judged in pixels, and a shape can cover
  // pixel centres under one matrix and none under another.
  return ask(region, graphics, false, result,
             [](RegionObject& r, const Matrix2D& m, bool* answer) { return r.answers.isEmpty(r.shape, m, answer); });
}

GpStatus WINGDIPAPI GdipIsInfiniteRegion(GpRegion* region, GpGraphics* graphics, BOOL* result) {
  return ask(region, graphics, false, result,
             [](RegionObject& r, const Matrix2D& m, bool* answer) { return r.answers.isInfinite(r.shape, m, answer); });
}

GpStatus WINGDIPAPI GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics* graphics, BOOL* result) {
  return isVisible(region, x, y, graphics, result);
}

GpStatus WINGDIPAPI GdipIsVisibleRegionPointI(GpRegion* region, INT x, INT y, GpGraphics* graphics, BOOL* result) {
  // The integers go straight to double. Through REAL, 16777217 would round to 16777216 and could
  // test the wrong pixel.
  return isVisible(region, x, y, graphics, result);
}

}  // extern "C"
