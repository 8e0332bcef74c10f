#include "gdiplus/raster/pen_space.h"

#include <algorithm>
#include <cmath>

namespace qv::raster {

void stretches(const Matrix2D& m, double* largest, double* smallest) {
  // s1^2 + s2^2 is the squared Frobenius norm, s1 * s2 the |determinant|.
  double f = m.m11 * m.m11 + m.m12 * m.m12 + m.m21 * m.m21 + m.m22 * m.m22;
  double d = std::fabs(m.determinant());
  double root = std::sqrt(std::max(0.0, f * f - 4 * d * d));
  double s1 = std::sqrt((f + root) / 2);
  *largest = s1;
  *smallest = s1 > 0 ? std::min(s1, d / s1) : 0;
}

PenSpace penSpaceFor(const Matrix2D& m, double width) {
  if (!(width > 0) || !std::isfinite(width)) width = 0;
  double s1, s2;
  stretches(m, &s1, &s2);
  if (width * s2 >= 1 - kThinPenSlack) return {Matrix2D(), m, width, s1};

  // The pen is thin along at least one axis of its device ellipse. Pen
  // space has a pen of width 1; toDevice maps it onto the device ellipse
  // with each axis widened to at least one pixel.
  Matrix2D a;
  if (m.m12 == 0 && m.m21 == 0) {
    // Axis-aligned: kept exact, so that a thin pen on integer coordinates
    // lands on pixel centres exactly.
    double kx = std::max(width * std::fabs(m.m11), 1.0), ky = std::max(width * std::fabs(m.m22), 1.0);
    a = Matrix2D{m.m11 < 0 ? -kx : kx, 0, 0, m.m22 < 0 ? -ky : ky, m.dx, m.dy};
    return {Matrix2D{m.m11 / a.m11, 0, 0, m.m22 / a.m22, 0, 0}, a, 1.0, std::max(kx, ky)};
  } else {
    // The axes of the device ellipse are the left singular vectors of the
    // linear part (in column form [[m11, m21], [m12, m22]]).
    double p = m.m11 * m.m11 + m.m21 * m.m21, q = m.m12 * m.m12 + m.m22 * m.m22;
    double r = m.m11 * m.m12 + m.m21 * m.m22;
    double theta = 0.5 * std::atan2(2 * r, p - q);
    double c = std::cos(theta), s = std::sin(theta);
    double k1 = std::max(width * s1, 1.0), k2 = std::max(width * s2, 1.0);
    a = Matrix2D{c * k1, s * k1, -s * k2, c * k2, m.dx, m.dy};
  }
  Matrix2D inverse;
  if (!a.invert(&inverse)) return {Matrix2D(), m, width, s1};  // cannot happen: both axes are at least 1
  PenSpace ps{m.then(inverse), a, 1.0, 1.0};
  double t1, t2;
  stretches(a, &t1, &t2);
  ps.stretch = t1;
  return ps;
}

}  // namespace qv::raster
