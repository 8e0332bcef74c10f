// Steps shared by the shape and arc operations, kept apart so that tests can
// check them exactly: the angle conversion of the arc operations, the figure
// of a rounded rectangle, and the refusal of missing geometry.
#ifndef QV_FACADE_SHAPE_GEOMETRY_H
#define QV_FACADE_SHAPE_GEOMETRY_H

#include "exports/qvgdiplus.h"

namespace qvfacade {

// Start and end angle in degrees; end - start lies in (0, 360] when the
// angles come from VectorAngle.
struct ArcAngles {
  double start;
  double end;
};

// The directions of `first` and `second` seen from the centre of `bounds`,
// as parameter angles of the ellipse inscribed in it. Both directions come
// from facade.VectorAngle, a call through the interface. With `swap` the
// second direction is the start. The end is raised by whole turns until it
// lies above the start.
ArcAngles ConvertArcAngles(QVGdiPlus& facade, const Gdiplus::Rect& bounds, const Gdiplus::Point& first,
                           const Gdiplus::Point& second, bool swap);

// Adds to `path` the closed figure of a rectangle with rounded corners: four
// quarter arcs (top right, bottom right, bottom left, top left) in boxes
// whose size is the corner size, cut down to the rectangle's. Each call's
// failure is kept in the path's last status; answers whether all succeeded.
bool AddRoundRectFigure(Gdiplus::GraphicsPath& path, const Gdiplus::Rect& rect, int cornerWidth, int cornerHeight);

// A missing rectangle or point is refused as the platform refuses bad
// arguments: InvalidParameter in the surface's last status, and false.
inline bool RefuseMissingGeometry(Gdiplus::Graphics* graphics) {
  graphics->SetStatus(Gdiplus::InvalidParameter);
  return false;
}

}  // namespace qvfacade

#endif
