// Fills on a 32 x 32 white surface, aliased unless a test says otherwise:
// rectangles, polygons with both fill modes, ellipses, pies and paths, and
// input far outside the surface.
#include <climits>
#include <cmath>

#include "draw_test_fixture.h"

using namespace Gdiplus;

namespace {

using FillTest = DrawTest;

TEST_F(FillTest, AliasedIntegerRectangleSetsExactlyItsPixels) {
  ASSERT_EQ(GdipFillRectangleI(g_, brush(), 0, 0, 10, 10), Ok);
  EXPECT_EQ(litCount(), 100);
  EXPECT_EQ(mismatches([](int x, int y) { return x < 10 && y < 10; }), 0);
}

// Half-transparent fills: a pixel painted twice would be darker than one
// painted once.
TEST_F(FillTest, ShapesSharingAnEdgePaintNoPixelTwice) {
  GpBrush* half = brush(0x80000000u);
  // Side by side at a fractional x.
  ASSERT_EQ(GdipFillRectangle(g_, half, 0, 0, 10.5f, 10), Ok);
  ASSERT_EQ(GdipFillRectangle(g_, half, 10.5f, 0, 9.5f, 10), Ok);
  uint32_t once = canvas_.at(0, 0);
  ASSERT_NE(once & 0xFFFFFFu, kWhite);
  EXPECT_EQ(canvas_.count(once), 200);
  EXPECT_EQ(litCount(), 200);
  EXPECT_EQ(mismatches([](int x, int y) { return x < 20 && y < 10; }), 0);

  // Two triangles splitting a square along a diagonal through pixel centres.
  clear();
  const PointF upper[] = {PointF(0, 0), PointF(16, 0), PointF(0, 16)};
  const PointF lower[] = {PointF(16, 0), PointF(16, 16), PointF(0, 16)};
  ASSERT_EQ(GdipFillPolygon(g_, half, upper, 3, FillModeAlternate), Ok);
  ASSERT_EQ(GdipFillPolygon(g_, half, lower, 3, FillModeAlternate), Ok);
  EXPECT_EQ(canvas_.count(once), 256);
  EXPECT_EQ(litCount(), 256);

  // One call with both rectangles, one of them without area.
  clear();
  const RectF rects[] = {RectF(0, 0, 10.5f, 10), RectF(3, 3, 0, 5), RectF(10.5f, 0, 9.5f, 10)};
  ASSERT_EQ(GdipFillRectangles(g_, half, rects, 3), Ok);
  EXPECT_EQ(canvas_.count(once), 200);
  EXPECT_EQ(litCount(), 200);
}

TEST_F(FillTest, IntegerRectanglesInOneCall) {
  const Rect rects[] = {Rect(0, 0, 4, 4), Rect(5, 5, 0, 3), Rect(8, 8, 2, 2), Rect(20, 20, -3, 3)};
  ASSERT_EQ(GdipFillRectanglesI(g_, brush(), rects, 4), Ok);
  EXPECT_EQ(mismatches([](int x, int y) { return (x < 4 && y < 4) || (x >= 8 && x < 10 && y >= 8 && y < 10); }), 0);
}

// A five-pointed star drawn in one stroke: its inner pentagon is wound
// twice, so it is empty under the alternate rule and filled under winding.
TEST_F(FillTest, StarPentagonFollowsTheFillMode) {
  PointF star[5];
  for (int i = 0; i < 5; ++i) {
    double a = (-90.0 + 144.0 * i) * M_PI / 180.0;
    star[i] = PointF(float(16 + 15 * std::cos(a)), float(16 + 15 * std::sin(a)));
  }
  GpBrush* black = brush();
  ASSERT_EQ(GdipFillPolygon(g_, black, star, 5, FillModeAlternate), Ok);
  EXPECT_FALSE(lit(16, 16)) << "pentagon filled under the alternate rule";
  EXPECT_FALSE(lit(18, 18));
  EXPECT_TRUE(lit(16, 4)) << "top point";
  EXPECT_TRUE(lit(28, 12)) << "right point";
  int alternate = litCount();

  clear();
  ASSERT_EQ(GdipFillPolygon(g_, black, star, 5, FillModeWinding), Ok);
  EXPECT_TRUE(lit(16, 16)) << "pentagon empty under the winding rule";
  EXPECT_TRUE(lit(18, 18));
  EXPECT_TRUE(lit(16, 4));
  EXPECT_GT(litCount(), alternate + 20);

  // The integer variant with the same rule.
  Point istar[5];
  for (int i = 0; i < 5; ++i) istar[i] = Point(int(std::lround(star[i].X)), int(std::lround(star[i].Y)));
  clear();
  ASSERT_EQ(GdipFillPolygonI(g_, black, istar, 5, FillModeAlternate), Ok);
  EXPECT_FALSE(lit(16, 16));
  EXPECT_TRUE(lit(16, 4));
}

// Against the circle itself: the Bézier ellipse is within a thousandth of
// a pixel of it, so only centres that close to the edge may go either way.
TEST_F(FillTest, EllipseAndPieMatchTheCircle) {
  auto dist = [](int x, int y) { return std::hypot(x - 16.0, y - 16.0); };
  ASSERT_EQ(GdipFillEllipseI(g_, brush(), 4, 4, 24, 24), Ok);
  EXPECT_EQ(mismatches([&](int x, int y) {
              double d = dist(x, y);
              return d < 11.99 ? 1 : d > 12.01 ? 0 : -1;
            }),
            0);

  // The quarter from 0 to 90 degrees (clockwise on screen) is the lower
  // right one; centres on its straight edges belong to it (top-left rule).
  clear();
  ASSERT_EQ(GdipFillPieI(g_, brush(), 4, 4, 24, 24, 0, 90), Ok);
  EXPECT_EQ(mismatches([&](int x, int y) {
              if (x < 16 || y < 16) return 0;
              double d = dist(x, y);
              return d < 11.99 ? 1 : d > 12.01 ? 0 : -1;
            }),
            0);
  EXPECT_TRUE(lit(16, 16));
}

// The rectangle calls may take a device's fast path; they must paint what
// the general path fill paints.
TEST_F(FillTest, RectangleFillsAgreeWithTheirPaths) {
  struct Case {
    RectF r;
    bool aa;
  } cases[] = {{RectF(2.3f, 4.7f, 10.4f, 6.2f), false},
               {RectF(2.3f, 4.7f, 10.4f, 6.2f), true},
               {RectF(-5, 3, 50, 0.4f), true},
               {RectF(1, 1, 30, 30), false}};
  for (const Case& c : cases) {
    GdipSetSmoothingMode(g_, c.aa ? SmoothingModeAntiAlias : SmoothingModeNone);
    GpBrush* b = brush(0xC0204080u);
    clear();
    ASSERT_EQ(GdipFillRectangle(g_, b, c.r.X, c.r.Y, c.r.Width, c.r.Height), Ok);
    auto direct = picture();
    clear();
    GpPath* p = path();
    GdipAddPathRectangle(p, c.r.X, c.r.Y, c.r.Width, c.r.Height);
    ASSERT_EQ(GdipFillPath(g_, b, p), Ok);
    EXPECT_EQ(picture(), direct) << c.r.X << "," << c.r.Y << " " << c.r.Width << "x" << c.r.Height
                                 << (c.aa ? " anti-aliased" : " aliased");
  }
}

TEST_F(FillTest, PolygonAgreesWithThePathOfItsPoints) {
  const PointF pts[] = {PointF(3, 3), PointF(28, 6), PointF(5, 27), PointF(25, 25), PointF(16, 2)};
  for (FillMode mode : {FillModeAlternate, FillModeWinding}) {
    clear();
    GpBrush* b = brush();
    ASSERT_EQ(GdipFillPolygon(g_, b, pts, 5, mode), Ok);
    auto direct = picture();
    clear();
    GpPath* p = path(mode);
    GdipAddPathPolygon(p, pts, 5);
    ASSERT_EQ(GdipFillPath(g_, b, p), Ok);
    EXPECT_EQ(picture(), direct) << "fill mode " << mode;
  }
}

// Open figures of a path are filled as if closed.
TEST_F(FillTest, FillPathClosesOpenFigures) {
  GpPath* p = path();
  const PointF open[] = {PointF(0, 0), PointF(10, 0), PointF(10, 10), PointF(0, 10)};
  GdipAddPathLine2(p, open, 4);
  ASSERT_EQ(GdipFillPath(g_, brush(), p), Ok);
  EXPECT_EQ(mismatches([](int x, int y) { return x < 10 && y < 10; }), 0);
}

// Coordinates far outside the surface are clipped, not wrapped.
TEST_F(FillTest, HugeCoordinatesAreClipped) {
  GpBrush* b = brush();
  struct Case {
    const char* what;
    std::function<Status()> run;
    int lit;
  } cases[] = {
      {"float rectangle", [&] { return GdipFillRectangle(g_, b, -1e30f, -1e30f, 2e30f, 2e30f); }, kSize * kSize},
      {"int rectangle", [&] { return GdipFillRectangleI(g_, b, -1000000000, -1000000000, 2000000000, 2000000000); },
       kSize * kSize},
      {"int rectangle ending left of the surface", [&] { return GdipFillRectangleI(g_, b, INT_MIN, 0, INT_MAX, 8); },
       0},
      {"int rectangle from the far right", [&] { return GdipFillRectangleI(g_, b, INT_MAX, 0, INT_MAX, 8); }, 0},
      {"triangle",
       [&] {
         const PointF t[] = {PointF(-1e20f, -1e20f), PointF(3e20f, -1e20f), PointF(-1e20f, 3e20f)};
         return GdipFillPolygon(g_, b, t, 3, FillModeAlternate);
       },
       kSize * kSize},
      {"int square of the extremes",
       [&] {
         const Point t[] = {Point(INT_MIN, INT_MIN), Point(INT_MAX, INT_MIN), Point(INT_MAX, INT_MAX),
                            Point(INT_MIN, INT_MAX)};
         return GdipFillPolygonI(g_, b, t, 4, FillModeWinding);
       },
       kSize * kSize},
      {"ellipse", [&] { return GdipFillEllipse(g_, b, -1e7f, -1e7f, 2e7f, 2e7f); }, kSize * kSize},
      {"pie", [&] { return GdipFillPie(g_, b, -1e7f, -1e7f, 2e7f, 2e7f, 0, 360); }, kSize * kSize},
      {"rectangle past the surface", [&] { return GdipFillRectangle(g_, b, 1e30f, 1e30f, 1e30f, 1e30f); }, 0},
  };
  for (const Case& c : cases) {
    clear();
    EXPECT_EQ(c.run(), Ok) << c.what;
    EXPECT_EQ(litCount(), c.lit) << c.what;
  }
  // A huge world scale of a small shape.
  clear();
  ASSERT_EQ(GdipScaleWorldTransform(g_, 1e20f, 1e20f, MatrixOrderPrepend), Ok);
  EXPECT_EQ(GdipFillRectangleI(g_, b, 0, 0, 1, 1), Ok);
  EXPECT_EQ(litCount(), kSize * kSize);
}

}  // namespace
