// An affine transform in the platform's row-vector convention:
// [x y 1] * | m11 m12 0 |
//           | m21 m22 0 |
//           | dx  dy  1 |
// A product A*B applies A first. Prepending T to M gives T*M (T applied
// before M); appending gives M*T.
#pragma once

#include <cmath>

namespace qv {

struct Matrix2D {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

  static Matrix2D translation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
  static Matrix2D scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Degrees; positive turns clockwise on a y-down screen.
  static Matrix2D rotation(double degrees) {
    double r = degrees * (M_PI / 180.0);
    double c = std::cos(r), s = std::sin(r);
    // Snap the exact quarter turns so that 90 degrees stays exact.
    if (std::fabs(c) < 1e-15) c = 0;
    if (std::fabs(s) < 1e-15) s = 0;
    return {c, s, -s, c, 0, 0};
  }

  // this * b: this applied first.
  Matrix2D then(const Matrix2D& b) const {
    return {m11 * b.m11 + m12 * b.m21, m11 * b.m12 + m12 * b.m22,      m21 * b.m11 + m22 * b.m21,
            m21 * b.m12 + m22 * b.m22, dx * b.m11 + dy * b.m21 + b.dx, dx * b.m12 + dy * b.m22 + b.dy};
  }

  double determinant() const { return m11 * m22 - m12 * m21; }
  bool isIdentity() const { return m11 == 1 && m12 == 0 && m21 == 0 && m22 == 1 && dx == 0 && dy == 0; }
  bool isInvertible() const {
    double d = determinant();
    return std::isfinite(d) && d != 0;
  }
  bool isTranslation() const { return m11 == 1 && m12 == 0 && m21 == 0 && m22 == 1; }
  bool isFinite() const {
    return std::isfinite(m11) && std::isfinite(m12) && std::isfinite(m21) && std::isfinite(m22) && std::isfinite(dx) &&
           std::isfinite(dy);
  }

  // False (and no change) when singular.
  bool invert(Matrix2D* out) const {
    double d = determinant();
    if (!std::isfinite(d) || d == 0) return false;
    double i11 = m22 / d, i12 = -m12 / d, i21 = -m21 / d, i22 = m11 / d;
    *out = {i11, i12, i21, i22, -(dx * i11 + dy * i21), -(dx * i12 + dy * i22)};
    return out->isFinite();
  }

  void apply(double x, double y, double* ox, double* oy) const {
    *ox = x * m11 + y * m21 + dx;
    *oy = x * m12 + y * m22 + dy;
  }
};

}  // namespace qv
