// Strokes through the raster device: where thin and wide pens land, how the
// world transform shapes the pen, caps at each end, joins and the miter
// limit, closed figures, and unsafe widths.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "gdiplus/geometry/path_builder.h"
#include "gdiplus/paint/pen_object.h"
#include "gdiplus/raster_device/raster_device.h"
#include "raster_canvas.h"

using namespace Gdiplus;
using rastertest::Canvas;

namespace {

constexpr uint32_t kBlack = 0xFF000000u;

// What a test's pen is made of (pens are handle-table objects, not values).
struct Pen {
  float width;
  LineJoin join = LineJoinMiter;
  float miterLimit = 10;
  LineCap startCap = LineCapFlat, endCap = LineCapFlat;
};

class RasterStrokeTest : public rastertest::RasterTest {
 protected:
  // Strokes pts (an open polyline, or a closed polygon) onto c.
  Status stroke(Canvas& c, std::vector<PointF> pts, const Pen& pen, bool aa, bool closed = false,
                qv::Matrix2D world = qv::Matrix2D()) {
    qv::PathData path;
    if (closed)
      qv::path::addPolygon(path, pts.data(), int(pts.size()));
    else
      qv::path::addLines(path, pts.data(), int(pts.size()));
    return strokePath(c, path, pen, aa, world);
  }
  Status strokePath(Canvas& c, const qv::PathData& path, const Pen& made, bool aa,
                    qv::Matrix2D world = qv::Matrix2D()) {
    qv::PenObject pen(kBlack, made.width, UnitWorld);
    pen.lineJoin = made.join;
    pen.miterLimit = made.miterLimit;
    pen.startCap = made.startCap;
    pen.endCap = made.endCap;
    qv::RasterDevice device(c.view, c.format);
    qv::GraphicsSettings settings;
    settings.smoothingMode = aa ? SmoothingModeAntiAlias : SmoothingModeNone;
    settings.clip = c.clip;
    return device.strokePath(path, pen, qv::DrawContext{settings, world});
  }
  static Pen pen(float width, LineJoin join = LineJoinMiter, float miterLimit = 10) {
    Pen p{width};
    p.join = join;
    p.miterLimit = miterLimit;
    return p;
  }
  // Sum of coverage (in pixels) of the pixels for which where() holds.
  static double coverage(const Canvas& c, const std::function<bool(int, int)>& where) {
    double sum = 0;
    for (int y = 0; y < c.view.height; ++y)
      for (int x = 0; x < c.view.width; ++x)
        if (where(x, y)) sum += (c.at(x, y) >> 24) / 255.0;
    return sum;
  }
};

// A pen one pixel wide centred on the row y = 10 covers that row exactly.
TEST_F(RasterStrokeTest, OnePixelPenAlongARowLightsThatRowAlone) {
  Canvas& aa = canvas(24, 24);
  ASSERT_EQ(stroke(aa, {PointF(2, 10), PointF(20, 10)}, pen(1), true), Ok);
  Canvas& aliased = canvas(24, 24);
  ASSERT_EQ(stroke(aliased, {PointF(2, 10), PointF(20, 10)}, pen(1), false), Ok);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      // The flat ends at x = 2 and x = 20 run through pixel centres.
      uint32_t expectAa = y != 10 || x < 2 || x > 20 ? 0u : x == 2 || x == 20 ? 0x80000000u : kBlack;
      EXPECT_EQ(aa.at(x, y), expectAa) << x << ", " << y;
      EXPECT_EQ(aliased.at(x, y), y == 10 && x >= 2 && x < 20 ? kBlack : 0u) << x << ", " << y;
    }
}

// Pens narrower than a device pixel, width 0 included, draw one pixel wide
// whatever the transform; wider pens scale with it.
TEST_F(RasterStrokeTest, ThinPensDrawOneDevicePixelWide) {
  struct Case {
    const char* what;
    float width;
    qv::Matrix2D world;
    PointF a, b;  // world end points; device: a horizontal line on y = 10
  } cases[] = {
      {"width 0 under a 4x scale", 0, qv::Matrix2D::scaling(4, 4), PointF(1, 2.5f), PointF(5, 2.5f)},
      {"width 0.2 under a 4x scale", 0.2f, qv::Matrix2D::scaling(4, 4), PointF(1, 2.5f), PointF(5, 2.5f)},
      {"width 0.5 unscaled", 0.5f, qv::Matrix2D(), PointF(4, 10), PointF(20, 10)},
      {"width 0 under a quarter turn", 0, qv::Matrix2D::rotation(90).then(qv::Matrix2D::translation(24, 0)),
       PointF(4, 10), PointF(20, 10)},
      {"width 0.3 under a mirroring shear-free scale", 0.3f,
       qv::Matrix2D::scaling(-2, 0.5).then(qv::Matrix2D::translation(24, 0)), PointF(10, 20), PointF(2, 20)},
  };
  for (const Case& k : cases) {
    Canvas& c = canvas(24, 24);
    ASSERT_EQ(stroke(c, {k.a, k.b}, pen(k.width), true, false, k.world), Ok) << k.what;
    // Device x from 4 to 20 on row 10 (the quarter turn maps the line onto
    // the column x = 14 instead).
    bool column = k.world.m12 != 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        int along = column ? y : x, across = column ? x : y;
        uint32_t expect = across != (column ? 14 : 10) || along < 4 || along > 20 ? 0u
                          : along == 4 || along == 20                             ? 0x80000000u
                                                                                  : kBlack;
        EXPECT_EQ(c.at(x, y), expect) << k.what << " at " << x << ", " << y;
      }
  }
}

// Under a non-uniform scale the pen is an ellipse: a pen of width 1 under
// a scale of (4, 1) is 4 pixels wide across vertical lines and 1 across
// horizontal ones.
TEST_F(RasterStrokeTest, NonUniformScalesShapeThePen) {
  Canvas& c = canvas(32, 32);
  // World rectangle x 1..6, y 4..24: device x 4..24.
  ASSERT_EQ(stroke(c, {PointF(1, 4), PointF(6, 4), PointF(6, 24), PointF(1, 24)}, pen(1), false, true,
                   qv::Matrix2D::scaling(4, 1)),
            Ok);
  for (int x = 0; x < 32; ++x) EXPECT_EQ(c.at(x, 14) == kBlack, (x >= 2 && x < 6) || (x >= 22 && x < 26)) << x;
  for (int y = 0; y < 32; ++y) EXPECT_EQ(c.at(14, y) == kBlack, y == 4 || y == 24) << y;
}

// Caps at the start and the end are separate. A pen 4 wide on the row
// y = 10 from x = 8 to x = 20: beyond each end a flat cap adds nothing, a
// square 8 square pixels, a round half a disc of radius 2 (6.28), a
// triangle one of base 4 and height 2 (4).
TEST_F(RasterStrokeTest, StartAndEndCapsAreSeparate) {
  // Coverage levels are 1/255 of a pixel: straight-sided caps agree within
  // 0.1. Round caps are polygons inside the circle, within 1/8 pixel of it:
  // short of the half disc by up to 2/3 * 1/8 * its arc of 2 pi, 0.52.
  struct Case {
    LineCap cap;
    double area, tolerance;
  } cases[] = {{LineCapFlat, 0, 0.1},     {LineCapSquare, 8, 0.1},       {LineCapRound, 2 * M_PI, 0.6},
               {LineCapTriangle, 4, 0.1}, {LineCapSquareAnchor, 8, 0.1}, {LineCapRoundAnchor, 2 * M_PI, 0.6}};
  for (const Case& k : cases)
    for (bool atStart : {true, false}) {
      Pen p = pen(4);
      (atStart ? p.startCap : p.endCap) = k.cap;
      Canvas& c = canvas(28, 20);
      ASSERT_EQ(stroke(c, {PointF(8, 10), PointF(20, 10)}, p, true), Ok);
      // Columns 8 and 20 span [7.5, 8.5) and [19.5, 20.5): the body covers
      // half of each, 2 square pixels over its 4 rows.
      double before = coverage(c, [](int x, int) { return x <= 8; }) - 2;
      double after = coverage(c, [](int x, int) { return x >= 20; }) - 2;
      EXPECT_NEAR(atStart ? before : after, k.area, k.tolerance)
          << "cap " << k.cap << (atStart ? " at the start" : " at the end");
      EXPECT_NEAR(atStart ? after : before, 0, 0.1) << "cap " << k.cap << ": the other end stays flat";
    }
}

// A sharp corner: from (6, 28) up to (16, 8) and down to (26, 28), pen 4.
// The outer miter reaches 2 / sin(26.57 deg) = 4.47 above the corner, to
// y = 3.53; the bevel's edge is at y = 8 - 2 * 0.447 = 7.11; a round join
// reaches y = 6; a miter cut at a limit of 1.5 ends 3 above the corner, at
// y = 5. (The miter length is 2.24 widths.)
TEST_F(RasterStrokeTest, JoinsAndTheMiterLimitAtASharpCorner) {
  const std::vector<PointF> v = {PointF(6, 28), PointF(16, 8), PointF(26, 28)};
  auto draw = [&](LineJoin join, float limit) {
    Canvas& c = canvas(32, 32);
    EXPECT_EQ(stroke(c, v, pen(4, join, limit), false), Ok);
    return &c;
  };
  Canvas* miter = draw(LineJoinMiter, 10);
  Canvas* bevel = draw(LineJoinBevel, 10);
  Canvas* round = draw(LineJoinRound, 10);
  Canvas* cut = draw(LineJoinMiter, 1.5f);
  Canvas* clippedWithin = draw(LineJoinMiterClipped, 10);
  Canvas* clippedBeyond = draw(LineJoinMiterClipped, 2);
  auto column = [](Canvas* c, int y) { return c->at(16, y) == kBlack; };
  EXPECT_TRUE(column(miter, 4) && column(miter, 6) && column(miter, 7)) << "the full miter";
  EXPECT_FALSE(column(miter, 3));
  EXPECT_FALSE(column(bevel, 7) || column(bevel, 6)) << "the bevel stops below 7.11";
  EXPECT_TRUE(column(bevel, 8));
  EXPECT_TRUE(column(round, 7));
  EXPECT_FALSE(column(round, 5) || column(round, 4));
  EXPECT_TRUE(column(cut, 6) && column(cut, 7)) << "a miter beyond its limit is cut at it";
  EXPECT_FALSE(column(cut, 4));
  EXPECT_EQ(clippedWithin->pixels(), miter->pixels()) << "MiterClipped within the limit is a miter";
  EXPECT_EQ(clippedBeyond->pixels(), bevel->pixels()) << "MiterClipped beyond the limit is a bevel";
  // Limits below 1 count as 1.
  EXPECT_EQ(draw(LineJoinMiter, 0.25f)->pixels(), draw(LineJoinMiter, 1)->pixels());
  EXPECT_NE(draw(LineJoinMiter, 1)->pixels(), bevel->pixels()) << "a miter cut at 1 is wider than a bevel";
}

// A closed figure joins its last point to its first: it strokes the same
// whichever vertex it starts from. The same points left open end in caps.
TEST_F(RasterStrokeTest, ClosedFiguresJoinTheirEnds) {
  const std::vector<PointF> a = {PointF(6.3f, 25.2f), PointF(25.1f, 24.7f), PointF(15.6f, 5.4f)};
  const std::vector<PointF> b = {a[1], a[2], a[0]};
  for (bool aa : {false, true}) {
    Canvas& fromA = canvas(32, 32);
    Canvas& fromB = canvas(32, 32);
    Canvas& open = canvas(32, 32);
    ASSERT_EQ(stroke(fromA, a, pen(3), aa, true), Ok);
    ASSERT_EQ(stroke(fromB, b, pen(3), aa, true), Ok);
    ASSERT_EQ(stroke(open, {a[0], a[1], a[2], a[0]}, pen(3), aa, false), Ok);
    EXPECT_EQ(fromA.pixels(), fromB.pixels()) << "aa " << aa;
    EXPECT_NE(open.pixels(), fromA.pixels()) << "aa " << aa;
    // The miter at the first vertex reaches 1.5 / sin(31.7 deg) = 2.86 beyond
    // it, a wedge of 2 * 1.5 * (1.5 / tan(31.7 deg)) / 2 = 3.65 square pixels
    // that the caps of the open figure do not cover (aliased, in whole
    // pixels along its 6-pixel border, within 1.5).
    auto all = [](int, int) { return true; };
    EXPECT_NEAR(coverage(fromA, all) - coverage(open, all), 3.65, aa ? 0.2 : 1.5) << "aa " << aa;
  }
}

// Curves are flattened finely enough on the device: a circle of radius 10
// stroked 2 wide covers the ring between radii 9 and 11.
TEST_F(RasterStrokeTest, CurvesAreStrokedAlongTheirFlattening) {
  Canvas& c = canvas(32, 32);
  qv::PathData circle;
  qv::path::addEllipse(circle, RectF(6.2f, 5.9f, 20, 20));
  ASSERT_EQ(strokePath(c, circle, pen(2), true), Ok);
  EXPECT_NEAR(coverage(c, [](int, int) { return true; }), M_PI * (11 * 11 - 9 * 9), 0.6);
  EXPECT_EQ(c.at(16, 16), 0u);
}

TEST_F(RasterStrokeTest, NegativeWidthsStrokeAsWideAsTheirSize) {
  for (bool aa : {false, true}) {
    Canvas& negative = canvas(16, 16);
    Canvas& positive = canvas(16, 16);
    ASSERT_EQ(stroke(negative, {PointF(2, 3), PointF(13, 11), PointF(4, 12)}, pen(-3), aa), Ok);
    ASSERT_EQ(stroke(positive, {PointF(2, 3), PointF(13, 11), PointF(4, 12)}, pen(3), aa), Ok);
    EXPECT_EQ(negative.pixels(), positive.pixels()) << "aa " << aa;
    EXPECT_GT(positive.countNot(0), 40);
  }
}

TEST_F(RasterStrokeTest, UnsafeWidthsAndCoordinates) {
  // A non-finite width draws one pixel wide; a huge one covers everything.
  Canvas& nan = canvas(16, 16);
  ASSERT_EQ(stroke(nan, {PointF(2, 8), PointF(14, 8)}, pen(std::nanf("")), false), Ok);
  EXPECT_EQ(nan.count(kBlack), 12);
  for (LineJoin join : {LineJoinMiter, LineJoinRound})
    for (bool aa : {false, true}) {
      Canvas& huge = canvas(16, 16);
      Pen p = pen(1e30f, join);
      p.startCap = p.endCap = LineCapRound;
      ASSERT_EQ(stroke(huge, {PointF(2, 8), PointF(14, 8), PointF(2, 9)}, p, aa), Ok);
      EXPECT_EQ(huge.count(kBlack), 256) << "join " << join << " aa " << aa;
    }
  // A line from afar through the target lands where it should.
  Canvas& far = canvas(16, 16);
  ASSERT_EQ(stroke(far, {PointF(-1e20f, 7), PointF(1e20f, 7)}, pen(1), false), Ok);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(far.at(x, 7), kBlack) << x;
  EXPECT_EQ(far.count(kBlack), 16);
  // A transform that overflows double products is refused, not drawn.
  Canvas& over = canvas(16, 16);
  EXPECT_EQ(stroke(over, {PointF(1, 1), PointF(2, 2)}, pen(1), true, false, qv::Matrix2D::scaling(1e300, 1e300)),
            ValueOverflow);
  EXPECT_EQ(over.count(0), 256);
}

}  // namespace
