// VectorAngle: the direction of (x, y) in degrees from the positive x axis
// towards the positive y axis, in [0, 360).
#include <gtest/gtest.h>

#include "facade/qvgdiplus_impl.h"

namespace {

TEST(VectorAngle, AxesAreExact) {
  QVGdiPlusImpl facade;
  const struct {
    double y, x, angle;
  } cases[] = {
      {1, 0, 90}, {5, 0, 90},   {-1, 0, 270},      {0, 0, 270},  // the centre itself counts as "up"
      {0, 2, 0},  {0, -3, 180}, {-0.0, -0.0, 270},
  };
  for (const auto& c : cases) EXPECT_EQ(facade.VectorAngle(c.y, c.x), c.angle) << c.y << ", " << c.x;
}

// Off the axes the angle comes from atan2, so the comparison allows the few
// units in the last place that its rounding may cost.
TEST(VectorAngle, QuadrantsComeOutPositive) {
  QVGdiPlusImpl facade;
  const struct {
    double y, x, angle;
  } cases[] = {
      {1, 1, 45},   {1, -1, 135},       {-1, -1, 225},
      {-1, 1, 315}, {-5000, 5000, 315}, {-5000, -5000, 225},  // a 200 x 100 ellipse's corners
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(facade.VectorAngle(c.y, c.x), c.angle) << c.y << ", " << c.x;
}

}  // namespace
