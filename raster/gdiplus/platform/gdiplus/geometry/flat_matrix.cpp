// Flat API: matrices.
#include "gdiplus/core/failure.h"
#include "gdiplus/core/flat_support.h"
#include "gdiplus/geometry/map_points.h"
#include "gdiplus/geometry/matrix_object.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;

namespace {

// A flat caller can pass any integer as the order, and combine would otherwise take every value
// except Prepend as Append.
bool validOrder(GpMatrixOrder order) {
  return order == Gdiplus::MatrixOrderPrepend || order == Gdiplus::MatrixOrderAppend;
}

// Combines m with t in the given order and keeps the result only when it is
// still finite.
GpStatus combine(GpMatrix* matrix, const Matrix2D& t, GpMatrixOrder order) {
  return guarded([&] {
    MatrixObject* m = lookup<MatrixObject>(matrix);
    // The translate and scale calls do not check their own numbers; a NaN or infinity in them is
    // stopped here through t.
    if (!m || !validOrder(order) || !t.isFinite()) return qv::fail(InvalidParameter);
    // a.then(b) applies a first, so Prepend lets t act before the matrix. With a matrix that moves
    // x by 10 and a t that scales by 2, x = 1 becomes 12 when prepended (1, 2, 12) and 22 when
    // appended (1, 11, 22).
    Matrix2D r = order == Gdiplus::MatrixOrderPrepend ? t.then(m->m) : m->m.then(t);
    // Two finite matrices can still overflow when multiplied. The product stays in r until it
    // passes, so a refused call leaves the matrix as it was.
    if (!r.isFinite()) return qv::fail(InvalidParameter);
    m->m = r;
    return Ok;
  });
}

// Serves both the float and the integer point calls, with P as the point type. The points are
// mapped in place, and a count of zero is refused rather than taken as nothing to do.
template <class P>
GpStatus transformPoints(GpMatrix* matrix, P* pts, INT count) {
  return guarded([&] {
    MatrixObject* m = lookup<MatrixObject>(matrix);
    if (!m || !pts || count <= 0) return qv::fail(InvalidParameter);
    return mapPoints(m->m, pts, count);
  });
}

}  // namespace

extern "C" {

GpStatus WINGDIPAPI GdipCreateMatrix(GpMatrix** matrix) {
  return guarded([&] {
    if (!matrix) return qv::fail(InvalidParameter);
    return publish(std::make_unique<MatrixObject>(), matrix);
  });
}

GpStatus WINGDIPAPI GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix) {
  return guarded([&] {
    if (!matrix || !allFinite(m11, m12, m21, m22, dx, dy)) return qv::fail(InvalidParameter);
    return publish(std::make_unique<MatrixObject>(Matrix2D{m11, m12, m21, m22, dx, dy}), matrix);
  });
}

GpStatus WINGDIPAPI GdipCloneMatrix(GpMatrix* matrix, GpMatrix** cloneMatrix) {
  return guarded([&] {
    MatrixObject* m = lookup<MatrixObject>(matrix);
    if (!m || !cloneMatrix) return qv::fail(InvalidParameter);
    return publish(std::make_unique<MatrixObject>(m->m), cloneMatrix);
  });
}

GpStatus WINGDIPAPI GdipDeleteMatrix(GpMatrix* matrix) { return destroy<MatrixObject>(matrix); }

GpStatus WINGDIPAPI GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) {
  return guarded([&] {
    MatrixObject* m = lookup<MatrixObject>(matrix);
    // All six numbers are tested before the assignment, so a bad one leaves the old elements in
    // force.
    if (!m || !allFinite(m11, m12, m21, m22, dx, dy)) return qv::fail(InvalidParameter);
    m->m = Matrix2D{m11, m12, m21, m22, dx, dy};
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetMatrixElements(GDIPCONST GpMatrix* matrix, REAL* out) {
  return guarded([&] {
    MatrixObject* m = lookup<MatrixObject>(matrix);
    if (!m || !out) return qv::fail(InvalidParameter);
    const Matrix2D& v = m->m;
    // The caller's array must have room for six values, since no count is passed that could be
    // checked. Their order is the one GdipCreateMatrix2 and GdipSetMatrixElements take.
    out[0] = REAL(v.m11);
    out[1] = REAL(v.m12);
    out[2] = REAL(v.m21);
    out[3] = REAL(v.m22);
    out[4] = REAL(v.dx);
    out[5] = REAL(v.dy);
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* matrix2, GpMatrixOrder order) {
  return guarded([&] {
    MatrixObject* b = lookup<MatrixObject>(matrix2);
    // Only matrix2 is looked up here; combine looks up the target and checks the order. Both
    // handles may be the same: combine finishes the product in a local before it writes, so the
    // matrix is multiplied by itself.
    return b ? combine(matrix, b->m, order) : qv::fail(InvalidParameter);
  });
}

GpStatus WINGDIPAPI GdipTranslateMatrix(GpMatrix* matrix, REAL offsetX, REAL offsetY, GpMatrixOrder order) {
  return combine(matrix, Matrix2D::translation(offsetX, offsetY), order);
}

GpStatus WINGDIPAPI GdipScaleMatrix(GpMatrix* matrix, REAL scaleX, REAL scaleY, GpMatrixOrder order) {
  return combine(matrix, Matrix2D::scaling(scaleX, scaleY), order);
}

GpStatus WINGDIPAPI GdipRotateMatrix(GpMatrix* matrix, REAL angle, GpMatrixOrder order) {
  return guarded([&] {
    // The angle is tested before a rotation is built from it, as a NaN or infinite angle describes
    // none.
    return isFiniteNumber(angle) ? combine(matrix, Matrix2D::rotation(angle), order) : qv::fail(InvalidParameter);
  });
}

GpStatus WINGDIPAPI GdipInvertMatrix(GpMatrix* matrix) {
  return guarded([&] {
    MatrixObject* m = lookup<MatrixObject>(matrix);
    if (!m) return qv::fail(InvalidParameter);
    // The inverse goes to a local first, so a matrix that cannot be inverted keeps its elements
    // when the call fails.
    Matrix2D inv;
    if (!m->m.invert(&inv)) return qv::fail(InvalidParameter);
    m->m = inv;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* pts, INT count) {
  return transformPoints(matrix, pts, count);
}

GpStatus WINGDIPAPI GdipTransformMatrixPointsI(GpMatrix* matrix, GpPoint* pts, INT count) {
  return transformPoints(matrix, pts, count);
}

GpStatus WINGDIPAPI GdipIsMatrixIdentity(GDIPCONST GpMatrix* matrix, BOOL* result) {
  return guarded([&] {
    MatrixObject* m = lookup<MatrixObject>(matrix);
    if (!m || !result) return qv::fail(InvalidParameter);
    *result = m->m.isIdentity() ? TRUE : FALSE;
    return Ok;
  });
}

// A matrix without an inverse is an answer here, Ok with FALSE, whereas GdipInvertMatrix reports
// it as InvalidParameter.
GpStatus WINGDIPAPI GdipIsMatrixInvertible(GDIPCONST GpMatrix* matrix, BOOL* result) {
  return guarded([&] {
    MatrixObject* m = lookup<MatrixObject>(matrix);
    if (!m || !result) return qv::fail(InvalidParameter);
    *result = m->m.isInvertible() ? TRUE : FALSE;
    return Ok;
  });
}

}  // extern "C"
