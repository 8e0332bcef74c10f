// Flat API: page and world transforms, quality modes, rendering origin,
// saved states and coordinate conversion.
#include <algorithm>

#include "gdiplus/core/failure.h"
#include "gdiplus/device/graphics_access.h"
#include "gdiplus/geometry/map_points.h"
#include "gdiplus/geometry/matrix_object.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;

namespace {

// The order arrives from a C caller and may hold a value outside the enumeration, so both accepted
// values are named rather than one being taken as the default.
bool validOrder(GpMatrixOrder order) {
  return order == Gdiplus::MatrixOrderPrepend || order == Gdiplus::MatrixOrderAppend;
}

// A world transform must stay finite and invertible: drawing maps device
// pixels back into world space.
GpStatus setWorld(GraphicsObject& g, const Matrix2D& m) {
  // The test comes before the store, so a refused matrix leaves the old world transform in force
  // and the device hears nothing.
  if (!m.isFinite() || !m.isInvertible()) return qv::fail(InvalidParameter);
  g.settings.world = m;
  // The device is told after the setting is stored, so it is handed the new matrix. The setters
  // below keep the same order.
  return g.device->stateChanged(StateChange::WorldTransform, g.settings);
}

// Multiply, translate, scale and rotate all end here. With a world that scales by 2, prepending a
// translation by (10, 0) takes the point (1, 0) to (11, 0) and then (22, 0); appending it takes
// the point to (2, 0) and then (12, 0).
GpStatus combineWorld(const void* h, const Matrix2D& t, GpMatrixOrder order) {
  return withGraphics(h, [&](GraphicsObject& g) {
    if (!validOrder(order) || !t.isFinite()) return qv::fail(InvalidParameter);
    // w refers to the stored matrix itself. That is fine because then() yields its product as a
    // separate value before setWorld assigns it.
    const Matrix2D& w = g.settings.world;
    // x.then(y) applies x first. Two finite factors can still overflow in the product, and a scale
    // by 0 is finite but has no inverse; setWorld refuses both.
    return setWorld(g, order == Gdiplus::MatrixOrderPrepend ? t.then(w) : w.then(t));
  });
}

// The transform from one coordinate space into device space.
bool toDevice(const GraphicsObject& g, GpCoordinateSpace space, Matrix2D* m) {
  switch (space) {
    case Gdiplus::CoordinateSpaceWorld:
      *m = g.worldToDevice();
      return true;
    case Gdiplus::CoordinateSpacePage:
      *m = g.pageToDevice();
      return true;
    // Device space is the common meeting point of the conversions, so its own matrix is the
    // identity.
    case Gdiplus::CoordinateSpaceDevice:
      *m = Matrix2D();
      return true;
  }
  // Reached only for a value that names none of the three spaces. *m is then left unwritten, so
  // callers must test the result first.
  return false;
}

// Converts by way of device space: source to device, then the inverse of destination to device. If
// worldToDevice() scales by 2, converting device to world gives a = identity and inv = scale by
// 0.5, so (10, 4) becomes (5, 2). P is the float or the integer point type.
template <class P>
GpStatus transformPoints(const void* h, GpCoordinateSpace dst, GpCoordinateSpace src, P* pts, INT count) {
  return withGraphics(h, [&](GraphicsObject& g) -> GpStatus {
    Matrix2D a, b, inv;
    // A count of zero is refused, not treated as an empty success.
    if (!pts || count <= 0 || !toDevice(g, src, &a) || !toDevice(g, dst, &b)) return qv::fail(InvalidParameter);
    // A destination whose matrix cannot be inverted is refused before mapping starts, so the
    // points keep their values.
    if (!b.invert(&inv)) return qv::fail(InvalidParameter);
    return mapPoints(a.then(inv), pts, count);
  });
}

// Both ends are included. Comparing as int also refuses negative values, such as the -1 that GDI+
// uses for its invalid modes.
template <class E>
bool inRange(E v, int lo, int hi) {
  return int(v) >= lo && int(v) <= hi;
}

}  // namespace

extern "C" {

GpStatus WINGDIPAPI GdipSetPageUnit(GpGraphics* graphics, GpUnit unit) {
  return withGraphics(graphics, [&](GraphicsObject& g) {
    // Page units are real units; UnitWorld is no page unit.
    if (!inRange(unit, Gdiplus::UnitDisplay, Gdiplus::UnitMillimeter)) return qv::fail(InvalidParameter);
    g.settings.pageUnit = unit;
    return g.device->stateChanged(StateChange::PageTransform, g.settings);
  });
}

GpStatus WINGDIPAPI GdipGetPageUnit(GpGraphics* graphics, GpUnit* unit) {
  return readSetting(graphics, unit, [](GraphicsObject& g) { return g.settings.pageUnit; });
}

GpStatus WINGDIPAPI GdipSetPageScale(GpGraphics* graphics, REAL scale) {
  return withGraphics(graphics, [&](GraphicsObject& g) {
    // The finite test is what stops NaN: both comparisons after it are false for NaN and would let
    // it through. Exactly 1e9 is still accepted.
    if (!isFiniteNumber(scale) || scale <= 0 || scale > 1e9f) return qv::fail(InvalidParameter);
    g.settings.pageScale = scale;
    return g.device->stateChanged(StateChange::PageTransform, g.settings);
  });
}

GpStatus WINGDIPAPI GdipGetPageScale(GpGraphics* graphics, REAL* scale) {
  return readSetting(graphics, scale, [](GraphicsObject& g) { return g.settings.pageScale; });
}

GpStatus WINGDIPAPI GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix) {
  return withGraphics(graphics, [&](GraphicsObject& g) {
    MatrixObject* m = lookup<MatrixObject>(matrix);
    return m ? setWorld(g, m->m) : qv::fail(InvalidParameter);
  });
}

GpStatus WINGDIPAPI GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix) {
  return withGraphics(graphics, [&](GraphicsObject& g) {
    MatrixObject* m = lookup<MatrixObject>(matrix);
    if (!m) return qv::fail(InvalidParameter);
    // The caller supplies a live matrix object and its value is overwritten; no new handle is
    // made.
    m->m = g.settings.world;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipResetWorldTransform(GpGraphics* graphics) {
  return withGraphics(graphics, [&](GraphicsObject& g) {
    // The identity is finite and invertible, so it needs none of setWorld's checks. Page unit and
    // scale stay as they are.
    g.settings.world = Matrix2D();
    return g.device->stateChanged(StateChange::WorldTransform, g.settings);
  });
}

GpStatus WINGDIPAPI GdipMultiplyWorldTransform(GpGraphics* graphics, GDIPCONST GpMatrix* matrix, GpMatrixOrder order) {
  // The matrix is looked up before the surface here, so a dead matrix handle gives
  // InvalidParameter whatever state the surface is in.
  return guarded([&] {
    MatrixObject* m = lookup<MatrixObject>(matrix);
    return m ? combineWorld(graphics, m->m, order) : qv::fail(InvalidParameter);
  });
}

GpStatus WINGDIPAPI GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, GpMatrixOrder order) {
  return combineWorld(graphics, Matrix2D::translation(dx, dy), order);
}

GpStatus WINGDIPAPI GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, GpMatrixOrder order) {
  return combineWorld(graphics, Matrix2D::scaling(sx, sy), order);
}

GpStatus WINGDIPAPI GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, GpMatrixOrder order) {
  return guarded([&] {
    // The angle is tested before a matrix is built from it. Translation and scaling leave that to
    // combineWorld's test of the finished matrix.
    return isFiniteNumber(angle) ? combineWorld(graphics, Matrix2D::rotation(angle), order)
                                 : qv::fail(InvalidParameter);
  });
}

GpStatus WINGDIPAPI GdipTransformPoints(GpGraphics* graphics, GpCoordinateSpace destSpace, GpCoordinateSpace srcSpace,
                                        GpPointF* points, INT count) {
  // The destination comes before the source, both here and in transformPoints. Swapping the two
  // would still compile and would map the points the wrong way.
  return transformPoints(graphics, destSpace, srcSpace, points, count);
}

GpStatus WINGDIPAPI GdipTransformPointsI(GpGraphics* graphics, GpCoordinateSpace destSpace, GpCoordinateSpace srcSpace,
                                         GpPoint* points, INT count) {
  return transformPoints(graphics, destSpace, srcSpace, points, count);
}

GpStatus WINGDIPAPI GdipSetCompositingMode(GpGraphics* graphics, Gdiplus::CompositingMode mode) {
  return withGraphics(graphics, [&](GraphicsObject& g) {
    if (!inRange(mode, 0, 1)) return qv::fail(InvalidParameter);
    g.settings.compositingMode = mode;
    return g.device->stateChanged(StateChange::CompositingMode, g.settings);
  });
}

GpStatus WINGDIPAPI GdipGetCompositingMode(GpGraphics* graphics, Gdiplus::CompositingMode* mode) {
  return readSetting(graphics, mode, [](GraphicsObject& g) { return g.settings.compositingMode; });
}

GpStatus WINGDIPAPI GdipSetCompositingQuality(GpGraphics* graphics, Gdiplus::CompositingQuality quality) {
  return withGraphics(graphics, [&](GraphicsObject& g) {
    if (!inRange(quality, 0, 4)) return qv::fail(InvalidParameter);
    g.settings.compositingQuality = quality;
    return g.device->stateChanged(StateChange::CompositingQuality, g.settings);
  });
}

GpStatus WINGDIPAPI GdipGetCompositingQuality(GpGraphics* graphics, Gdiplus::CompositingQuality* quality) {
  return readSetting(graphics, quality, [](GraphicsObject& g) { return g.settings.compositingQuality; });
}

GpStatus WINGDIPAPI GdipSetSmoothingMode(GpGraphics* graphics, Gdiplus::SmoothingMode mode) {
  return withGraphics(graphics, [&](GraphicsObject& g) {
    if (!inRange(mode, 0, 5)) return qv::fail(InvalidParameter);
    g.settings.smoothingMode = mode;
    return g.device->stateChanged(StateChange::SmoothingMode, g.settings);
  });
}

GpStatus WINGDIPAPI GdipGetSmoothingMode(GpGraphics* graphics, Gdiplus::SmoothingMode* mode) {
  return readSetting(graphics, mode, [](GraphicsObject& g) { return g.settings.smoothingMode; });
}

GpStatus WINGDIPAPI GdipSetTextRenderingHint(GpGraphics* graphics, Gdiplus::TextRenderingHint mode) {
  return withGraphics(graphics, [&](GraphicsObject& g) {
    if (!inRange(mode, 0, 5)) return qv::fail(InvalidParameter);
    g.settings.textRenderingHint = mode;
    return g.device->stateChanged(StateChange::TextRenderingHint, g.settings);
  });
}

GpStatus WINGDIPAPI GdipGetTextRenderingHint(GpGraphics* graphics, Gdiplus::TextRenderingHint* mode) {
  return readSetting(graphics, mode, [](GraphicsObject& g) { return g.settings.textRenderingHint; });
}

GpStatus WINGDIPAPI GdipSetTextContrast(GpGraphics* graphics, UINT contrast) {
  return withGraphics(graphics, [&](GraphicsObject& g) {
    // The value is unsigned, so only the upper bound needs a test; 12 itself is accepted.
    if (contrast > 12) return qv::fail(InvalidParameter);
    g.settings.textContrast = contrast;
    return g.device->stateChanged(StateChange::TextContrast, g.settings);
  });
}

GpStatus WINGDIPAPI GdipGetTextContrast(GpGraphics* graphics, UINT* contrast) {
  return readSetting(graphics, contrast, [](GraphicsObject& g) { return g.settings.textContrast; });
}

GpStatus WINGDIPAPI GdipSetInterpolationMode(GpGraphics* graphics, Gdiplus::InterpolationMode mode) {
  return withGraphics(graphics, [&](GraphicsObject& g) {
    if (!inRange(mode, 0, 7)) return qv::fail(InvalidParameter);
    g.settings.interpolationMode = mode;
    return g.device->stateChanged(StateChange::InterpolationMode, g.settings);
  });
}

GpStatus WINGDIPAPI GdipGetInterpolationMode(GpGraphics* graphics, Gdiplus::InterpolationMode* mode) {
  return readSetting(graphics, mode, [](GraphicsObject& g) { return g.settings.interpolationMode; });
}

GpStatus WINGDIPAPI GdipSetPixelOffsetMode(GpGraphics* graphics, Gdiplus::PixelOffsetMode mode) {
  return withGraphics(graphics, [&](GraphicsObject& g) {
    if (!inRange(mode, 0, 4)) return qv::fail(InvalidParameter);
    g.settings.pixelOffsetMode = mode;
    return g.device->stateChanged(StateChange::PixelOffsetMode, g.settings);
  });
}

GpStatus WINGDIPAPI GdipGetPixelOffsetMode(GpGraphics* graphics, Gdiplus::PixelOffsetMode* mode) {
  return readSetting(graphics, mode, [](GraphicsObject& g) { return g.settings.pixelOffsetMode; });
}

GpStatus WINGDIPAPI GdipSetRenderingOrigin(GpGraphics* graphics, INT x, INT y) {
  return withGraphics(graphics, [&](GraphicsObject& g) {
    // Both coordinates are stored before the single notification, so the device does not see a
    // half-changed origin.
    g.settings.originX = x;
    g.settings.originY = y;
    return g.device->stateChanged(StateChange::RenderingOrigin, g.settings);
  });
}

GpStatus WINGDIPAPI GdipGetRenderingOrigin(GpGraphics* graphics, INT* x, INT* y) {
  return withGraphics(graphics, [&](GraphicsObject& g) {
    // Both pointers are tested before either is written, so a failing call leaves no partial
    // result.
    if (!x || !y) return qv::fail(InvalidParameter);
    *x = g.settings.originX;
    *y = g.settings.originY;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipSaveGraphics(GpGraphics* graphics, Gdiplus::GraphicsState* state) {
  return withGraphics(graphics, [&](GraphicsObject& g) {
    if (!state) return qv::fail(InvalidParameter);
    // The token is the counter's value before the increment, so successive saves get different
    // tokens until the counter wraps.
    Gdiplus::GraphicsState token = g.nextState++;
    if (g.nextState == 0) g.nextState = 1;  // 0 never names a state
    // The entry is a copy of all the settings, the clip and its steps included. Later clip steps
    // are linked in front of the shared chain, so they do not disturb the saved one.
    g.saved.emplace_back(token, g.settings);
    *state = token;
    return g.device->saved(token, g.settings);
  });
}

GpStatus WINGDIPAPI GdipRestoreGraphics(GpGraphics* graphics, Gdiplus::GraphicsState state) {
  return withGraphics(graphics, [&](GraphicsObject& g) {
    // Restoring a state also discards every state saved after it.
    auto it = std::find_if(g.saved.begin(), g.saved.end(), [&](const auto& e) { return e.first == state; });
    // A token that was already restored is gone from the list and fails here too, with the current
    // settings untouched.
    if (it == g.saved.end()) return qv::fail(InvalidParameter);
    // The settings must be moved out before the erase destroys their entry. With states 1, 2 and 3
    // saved, restoring 2 erases 2 and 3 and leaves only 1 to restore.
    g.settings = std::move(it->second);
    g.saved.erase(it, g.saved.end());
    // One call reports the whole replacement, in place of a stateChanged for each setting and a
    // clipChanged for the clip.
    return g.device->restored(state, g.settings);
  });
}

}  // extern "C"
