// Outlines on a 32 x 32 white surface, aliased unless a test says
// otherwise: lines, rectangles, ellipses, arcs, pies and paths; pen widths
// in world and in device units; input far outside the surface.
#include <climits>
#include <cmath>

#include "draw_test_fixture.h"

using namespace Gdiplus;

namespace {

using StrokeTest = DrawTest;

// A one-pixel pen centred on y = 10 covers 9.5 .. 10.5: row 10 alone.
TEST_F(StrokeTest, OnePixelPenAlongARowLightsThatRowOnly) {
  ASSERT_EQ(GdipDrawLineI(g_, pen(1), 2, 10, 20, 10), Ok);
  // Flat caps end at the end points: centres 2 .. 19 are inside.
  EXPECT_EQ(mismatches([](int x, int y) { return y == 10 && x >= 2 && x < 20; }), 0);

  clear();
  antialias();
  ASSERT_EQ(GdipDrawLineI(g_, pen(1), 2, 10, 20, 10), Ok);
  EXPECT_EQ(mismatches([](int x, int y) { return y != 10 ? 0 : x >= 2 && x <= 20 ? 1 : 0; }), 0);
  for (int x = 3; x < 20; ++x) EXPECT_EQ(rgb(x, 10), 0u) << "fully covered pixel " << x;
  // The end pixels are half inside.
  for (int x : {2, 20}) {
    uint32_t g = rgb(x, 10) & 0xFF;
    EXPECT_GT(g, 0x60u) << x;
    EXPECT_LT(g, 0xA0u) << x;
  }
}

// Widths below a device pixel, 0 included, draw one pixel wide whatever
// the transform; other widths are world units and scale with it.
TEST_F(StrokeTest, ThinPensDrawOnePixelWideAndWidthsScale) {
  ASSERT_EQ(GdipDrawLineI(g_, pen(0), 2, 10, 20, 10), Ok);
  // A hairline may or may not light the pixel of its end point.
  EXPECT_EQ(mismatches([](int x, int y) { return y != 10 ? 0 : x >= 2 && x < 20 ? 1 : x == 20 ? -1 : 0; }), 0);

  ASSERT_EQ(GdipScaleWorldTransform(g_, 2, 2, MatrixOrderPrepend), Ok);
  struct Case {
    float width;
    int firstColumn, lastColumn;
  } cases[] = {{0.0f, 20, 20}, {0.3f, 20, 20}, {1.0f, 19, 20}, {2.0f, 18, 21}};
  for (const Case& c : cases) {
    clear();
    // World x = 10 is device x = 20; rows 4 .. 27 in device space.
    ASSERT_EQ(GdipDrawLineI(g_, pen(c.width), 10, 2, 10, 14), Ok);
    EXPECT_EQ(mismatches([&](int x, int y) {
                if (y < 4 || y >= 28) return x >= c.firstColumn && x <= c.lastColumn ? -1 : 0;
                return x >= c.firstColumn && x <= c.lastColumn ? 1 : 0;
              }),
              0)
        << "width " << c.width;
  }
}

// A pen measured in pixels or points keeps its device size under a world
// scale; at 96 dpi three points are four pixels.
TEST_F(StrokeTest, PenUnitsGiveDeviceWidths) {
  ASSERT_EQ(GdipScaleWorldTransform(g_, 4, 4, MatrixOrderPrepend), Ok);
  // World y = 2.5 is device y = 10.
  ASSERT_EQ(GdipDrawLine(g_, pen(1, 0xFF000000u, UnitPixel), 0, 2.5f, 8, 2.5f), Ok);
  EXPECT_EQ(mismatches([](int, int y) { return y == 10; }), 0);

  clear();
  ASSERT_EQ(GdipDrawLine(g_, pen(3, 0xFF000000u, UnitPoint), 0, 2.5f, 8, 2.5f), Ok);
  EXPECT_EQ(mismatches([](int, int y) { return y >= 8 && y < 12; }), 0);
}

// Each outline edge is a one-pixel band centred on it: an 11 x 11 ring.
TEST_F(StrokeTest, RectangleOutlineIsARing) {
  ASSERT_EQ(GdipDrawRectangleI(g_, pen(1), 2, 2, 10, 10), Ok);
  auto ring = [](int x, int y) {
    bool outer = x >= 2 && x <= 12 && y >= 2 && y <= 12;
    bool inner = x >= 3 && x <= 11 && y >= 3 && y <= 11;
    return outer && !inner;
  };
  EXPECT_EQ(litCount(), 40);
  EXPECT_EQ(mismatches(ring), 0);

  clear();
  ASSERT_EQ(GdipDrawRectangle(g_, pen(1), 2, 2, 10, 10), Ok);
  EXPECT_EQ(mismatches(ring), 0);
}

TEST_F(StrokeTest, EllipseOutlineFollowsTheCircle) {
  ASSERT_EQ(GdipDrawEllipseI(g_, pen(1), 4, 4, 24, 24), Ok);
  EXPECT_EQ(mismatches([](int x, int y) {
              double d = std::hypot(x - 16.0, y - 16.0);
              return d > 11.55 && d < 12.45 ? 1 : d < 11.45 || d > 12.55 ? 0 : -1;
            }),
            0);
}

// Angles run clockwise on screen from +x: 270 is the top of the box, and a
// sweep of 90 ends at its right.
TEST_F(StrokeTest, ArcFrom270Sweeping90LightsOnlyTheUpperRightQuarter) {
  ASSERT_EQ(GdipDrawArcI(g_, pen(1), 4, 4, 24, 24, 270, 90), Ok);
  // The flat caps are the lines x = 16 and y = 16; by the top-left rule the
  // centres on x = 16 belong to the arc right of it, those on y = 16 to
  // whatever lies below.
  EXPECT_EQ(mismatches([](int x, int y) {
              if (x < 16 || y >= 16) return 0;
              double d = std::hypot(x - 16.0, y - 16.0);
              return d > 11.55 && d < 12.45 ? 1 : d < 11.45 || d > 12.55 ? 0 : -1;
            }),
            0);
  EXPECT_TRUE(lit(16, 4)) << "start at the top";
  EXPECT_TRUE(lit(28, 15)) << "end at the right";

  // The same quarter from its other end, and in REAL coordinates.
  auto quarter = picture();
  clear();
  ASSERT_EQ(GdipDrawArc(g_, pen(1), 4, 4, 24, 24, 0, -90), Ok);
  EXPECT_EQ(picture(), quarter);
}

TEST_F(StrokeTest, PieOutlineHasBothRadii) {
  ASSERT_EQ(GdipDrawPieI(g_, pen(1), 4, 4, 24, 24, 0, 90), Ok);
  for (int i = 17; i < 27; ++i) {
    EXPECT_TRUE(lit(i, 16)) << "radius along +x at " << i;
    EXPECT_TRUE(lit(16, i)) << "radius along +y at " << i;
  }
  EXPECT_EQ(mismatches([](int x, int y) { return x < 15 || y < 15 ? 0 : -1; }), 0);
  EXPECT_FALSE(lit(22, 22)) << "inside of the pie";
}

TEST_F(StrokeTest, PolylineAgreesWithThePathOfItsPoints) {
  const PointF pts[] = {PointF(3, 3), PointF(28, 6), PointF(5, 27), PointF(25, 25)};
  const Point ipts[] = {Point(3, 3), Point(28, 6), Point(5, 27), Point(25, 25)};
  for (bool aa : {false, true}) {
    GdipSetSmoothingMode(g_, aa ? SmoothingModeAntiAlias : SmoothingModeNone);
    GpPen* p = pen(3);
    GdipSetPenLineJoin(p, LineJoinRound);
    clear();
    ASSERT_EQ(GdipDrawLines(g_, p, pts, 4), Ok);
    auto direct = picture();
    EXPECT_GT(litCount(), 60);
    clear();
    ASSERT_EQ(GdipDrawLinesI(g_, p, ipts, 4), Ok);
    EXPECT_EQ(picture(), direct) << "integer points, aa " << aa;
    clear();
    GpPath* path1 = path();
    GdipAddPathLine2(path1, pts, 4);
    ASSERT_EQ(GdipDrawPath(g_, p, path1), Ok);
    EXPECT_EQ(picture(), direct) << "path, aa " << aa;
  }
}

// Coordinates far outside the surface are clipped, not wrapped.
TEST_F(StrokeTest, HugeCoordinatesAreClipped) {
  GpPen* p = pen(1);
  ASSERT_EQ(GdipDrawLine(g_, p, -1e20f, 10, 1e20f, 10), Ok);
  EXPECT_EQ(mismatches([](int, int y) { return y == 10; }), 0);

  clear();
  ASSERT_EQ(GdipDrawLineI(g_, p, INT_MIN, 12, INT_MAX, 12), Ok);
  EXPECT_EQ(mismatches([](int, int y) { return y == 12; }), 0);

  // An outline whose every edge is outside draws nothing.
  clear();
  ASSERT_EQ(GdipDrawRectangle(g_, p, -1e30f, -1e30f, 2e30f, 2e30f), Ok);
  ASSERT_EQ(GdipDrawEllipse(g_, p, -1e7f, -1e7f, 2e7f, 2e7f), Ok);
  EXPECT_EQ(litCount(), 0);

  // Huge start and sweep angles are taken modulo and clamped to a turn.
  clear();
  ASSERT_EQ(GdipDrawArcI(g_, p, 4, 4, 24, 24, 270 + 360 * 1000, 1e30f), Ok);
  auto full = picture();
  clear();
  ASSERT_EQ(GdipDrawEllipseI(g_, p, 4, 4, 24, 24), Ok);
  EXPECT_EQ(mismatches([&](int x, int y) { return full[size_t(y) * kSize + x] != 0xFFFFFFFFu ? 1 : 0; }), 0);
}

}  // namespace
