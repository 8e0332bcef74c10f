// The native object behind GpMatrix.
#pragma once

#include "common/object.h"
#include "gdiplus/geometry/matrix2d.h"

namespace qv {

class MatrixObject : public Object {
 public:
  explicit MatrixObject(const Matrix2D& m = Matrix2D()) : Object(Kind::Matrix), m(m) {}
  static bool accepts(Kind k) { return k == Kind::Matrix; }
  Matrix2D m;
};

}  // namespace qv
