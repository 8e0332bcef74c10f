// The space a stroke is computed in. A pen is a disc of its width in world
// space; the world-to-device transform turns it into an ellipse. The
// stroke is computed where the pen is a disc and its outline mapped to the
// device, so that non-uniform scales shape the pen. Where the ellipse is
// narrower than one device pixel it is widened to one pixel along that
// axis (a pen of width 0 is a one-pixel disc on the device).
#pragma once

#include "gdiplus/geometry/matrix2d.h"

namespace qv::raster {

struct PenSpace {
  Matrix2D toPen;     // world to pen space
  Matrix2D toDevice;  // pen space to device; toPen then toDevice is the world transform
  double width;       // pen width in pen space
  double stretch;     // largest length a unit of pen space takes on the device
};

// Below this device width a pen draws one pixel; pens within a hair of one
// pixel keep their own space, so that rounding never turns a pen.
constexpr double kThinPenSlack = 1e-9;

PenSpace penSpaceFor(const Matrix2D& worldToDevice, double width);

// Singular values of the linear part of m, largest first.
void stretches(const Matrix2D& m, double* largest, double* smallest);

}  // namespace qv::raster
