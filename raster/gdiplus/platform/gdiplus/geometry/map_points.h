// Maps caller points through a matrix in place, refusing results that do
// not fit the point type (float points must stay finite, integer points
// within 32 bits, rounded to nearest).
#pragma once

#include <cmath>
#include <type_traits>

#include "gdiplus/core/failure.h"
#include "gdiplus/geometry/matrix2d.h"
#include "gdiplustypes.h"

namespace qv {

template <class P>
bool fitsPoint(double x, double y) {
  if constexpr (std::is_same_v<P, Gdiplus::Point>)
    return std::fabs(x) < 2147483647.0 && std::fabs(y) < 2147483647.0;
  else
    return std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= 3.4e38 && std::fabs(y) <= 3.4e38;
}

// All points change or none: an overflow anywhere leaves the array as it was.
template <class P>
Gdiplus::Status mapPoints(const Matrix2D& m, P* pts, INT count) {
  double x, y;
  for (INT i = 0; i < count; ++i) {
    m.apply(pts[i].X, pts[i].Y, &x, &y);
    if (!fitsPoint<P>(x, y)) return qv::fail(Gdiplus::ValueOverflow);
  }
  for (INT i = 0; i < count; ++i) {
    m.apply(pts[i].X, pts[i].Y, &x, &y);
    if constexpr (std::is_same_v<P, Gdiplus::Point>) {
      pts[i].X = INT(std::lround(x));
      pts[i].Y = INT(std::lround(y));
    } else {
      pts[i].X = Gdiplus::REAL(x);
      pts[i].Y = Gdiplus::REAL(y);
    }
  }
  return Gdiplus::Ok;
}

}  // namespace qv
