// Arcs and pies from two radial end points: the angle conversion (centre in
// whole pixels, radii with their halves, the swap, whole turns added to the
// end), the platform's start and sweep as the pictures show them, and the
// quarter arc that lights only its quarter.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "facade/shape_geometry.h"
#include "facade/shape_test_support.h"

using Gdiplus::Ok;
using Gdiplus::Point;
using Gdiplus::Rect;
using qvshapetest::kPaper;
using qvshapetest::lit;

namespace {

double degrees(double y, double x) { return std::atan2(y, x) * 180.0 / 3.141592653589793; }

struct ConversionCase {
  const char* name;
  Rect bounds;
  Point start, end;  // the host's points
  double platformStart, sweep;
};

const ConversionCase kConversions[] = {
    // a1 = 0, a2 = 270; swapped, the start is 270 and the end 0 + 360.
    {"upper right quarter", Rect(0, 0, 100, 100), Point(100, 50), Point(50, 0), 270, 90},
    {"three quarters", Rect(0, 0, 100, 100), Point(50, 0), Point(100, 50), 0, 270},
    {"equal points", Rect(0, 0, 100, 100), Point(100, 50), Point(100, 50), 0, 360},
    {"same direction", Rect(0, 0, 100, 100), Point(100, 50), Point(75, 50), 0, 360},
    {"end at the centre", Rect(0, 0, 100, 100), Point(100, 50), Point(50, 50), 270, 90},  // (0, 0) is 270
    // cx = 100, cy = 50, rx = 100, ry = 50: a1 = 315, a2 = 225.
    {"corners of a wide ellipse", Rect(0, 0, 200, 100), Point(200, 0), Point(0, 0), 225, 90},
    // The centre of {0, 0, 5, 5} is (2, 2): (2, 4) points straight down.
    {"odd size, centre truncated", Rect(0, 0, 5, 5), Point(2, 4), Point(4, 2), 0, 90},
    // cx = 2, cy = 1, rx = 2.5, ry = 1.5: the radii keep their halves.
    {"odd size, radii kept", Rect(0, 0, 5, 3), Point(4, 2), Point(2, 0), 270, degrees(2.5, 3.0) + 90},
    {"offset rectangle", Rect(-40, 60, 80, 40), Point(-40, 80), Point(0, 100), 90, 90},
};

TEST(ArcAngles, WorkedExamples) {
  QVGdiPlusImpl facade;
  for (const ConversionCase& c : kConversions) {
    const qvfacade::ArcAngles a = qvfacade::ConvertArcAngles(facade, c.bounds, c.start, c.end, true);
    EXPECT_DOUBLE_EQ(a.start, c.platformStart) << c.name;
    EXPECT_DOUBLE_EQ(a.end - a.start, c.sweep) << c.name;
  }
}

TEST(ArcAngles, WithoutTheSwapTheFirstPointStarts) {
  QVGdiPlusImpl facade;
  const Rect r(0, 0, 100, 100);
  const qvfacade::ArcAngles quarter = qvfacade::ConvertArcAngles(facade, r, Point(100, 50), Point(50, 0), false);
  EXPECT_EQ(quarter.start, 0);
  EXPECT_EQ(quarter.end, 270);
  const qvfacade::ArcAngles turned = qvfacade::ConvertArcAngles(facade, r, Point(50, 0), Point(100, 50), false);
  EXPECT_EQ(turned.start, 270);
  EXPECT_EQ(turned.end, 360);
}

// Extreme rectangles and points stay defined (no integer overflow) and give
// a sweep in (0, 360] as the platform gets it, in single precision (the
// 64-bit difference of a whole turn may round a few units past 360).
TEST(ArcAngles, ExtremeCoordinatesStayInRange) {
  QVGdiPlusImpl facade;
  const int kMax = 2147483647, kMin = -2147483647 - 1;
  const Rect bounds[] = {Rect(kMax, kMax, kMax, kMax), Rect(kMin, kMin, kMax, kMax), Rect(0, 0, kMin, kMin)};
  const Point points[] = {Point(kMin, kMin), Point(kMax, kMin), Point(0, 0), Point(kMax, kMax)};
  for (const Rect& r : bounds)
    for (const Point& p : points)
      for (const Point& q : points) {
        const qvfacade::ArcAngles a = qvfacade::ConvertArcAngles(facade, r, p, q, true);
        const float sweep = float(a.end - a.start);
        EXPECT_GT(sweep, 0);
        EXPECT_LE(sweep, 360);
      }
}

using Arcs = qvshapetest::ShapeFixture<QVGdiPlusImpl>;

// The same cases at the canvas's size: the facade's arc, pie and filled pie
// equal the flat calls with the expected start and sweep.
TEST_F(Arcs, PlatformGetsTheConvertedStartAndSweep) {
  smoothBoth(Gdiplus::SmoothingModeAntiAlias);
  const struct {
    const char* name;
    Rect bounds;
    Point start, end;
    float platformStart, sweep;
  } cases[] = {
      {"upper right quarter", Rect(2, 2, 28, 28), Point(30, 16), Point(16, 2), 270, 90},
      {"three quarters", Rect(2, 2, 28, 28), Point(16, 2), Point(30, 16), 0, 270},
      {"whole turn", Rect(2, 2, 28, 28), Point(30, 16), Point(31, 16), 0, 360},
      {"corners of a wide ellipse", Rect(2, 8, 28, 14), Point(30, 8), Point(2, 8), 225, 90},
  };
  GpBrush* nb = brush->nativeBrush;
  GpPen* np = pen->nativePen;
  for (const auto& c : cases) {
    const Rect& r = c.bounds;
    const struct {
      const char* op;
      std::function<bool()> facadeDraw;
      std::function<GpStatus()> flatDraw;
    } ops[] = {
        {"DrawArc", [&] { return facade.DrawArc(&r, c.start.X, c.start.Y, c.end.X, c.end.Y, graphics, pen); },
         [&] { return GdipDrawArcI(refNative(), np, r.X, r.Y, r.Width, r.Height, c.platformStart, c.sweep); }},
        {"DrawPie", [&] { return facade.DrawPie(&r, c.start.X, c.start.Y, c.end.X, c.end.Y, graphics, pen); },
         [&] { return GdipDrawPieI(refNative(), np, r.X, r.Y, r.Width, r.Height, c.platformStart, c.sweep); }},
        {"FillPie", [&] { return facade.FillPie(&r, c.start.X, c.start.Y, c.end.X, c.end.Y, graphics, brush); },
         [&] { return GdipFillPieI(refNative(), nb, r.X, r.Y, r.Width, r.Height, c.platformStart, c.sweep); }},
    };
    for (const auto& op : ops) {
      canvas.fill(kPaper);
      reference.fill(kPaper);
      EXPECT_TRUE(op.facadeDraw()) << op.op << ", " << c.name;
      ASSERT_EQ(op.flatDraw(), Ok) << op.op << ", " << c.name;
      EXPECT_GT(lit(canvas), 0) << op.op << ", " << c.name;
      EXPECT_TRUE(samePictures(std::string(op.op) + "-" + c.name)) << op.op << ", " << c.name;
    }
  }
}

// From the right-hand point counter-clockwise to the top point: the upper
// right quarter of the circle and nothing else.
TEST_F(Arcs, QuarterArcLightsOnlyItsQuarter) {
  const Rect bounds(4, 4, 24, 24);  // centre (16, 16), radius 12
  ASSERT_TRUE(facade.DrawArc(&bounds, 28, 16, 16, 4, graphics, pen));
  int inQuarter = 0;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      if (canvas.at(x, y) == kPaper) continue;
      // A one-pixel pen with round caps reaches half a pixel past the ends.
      EXPECT_TRUE(x >= 15 && y <= 17) << "lit outside the quarter at " << x << "," << y;
      ++inQuarter;
    }
  EXPECT_GE(inQuarter, 16);             // a quarter of 2 pi 12 is about 19 pixels long
  EXPECT_NE(canvas.at(24, 7), kPaper);  // on the circle at 45 degrees up (12.04 from the centre)
  if (HasFailure()) canvas.dump("quarter-arc");
}

}  // namespace
