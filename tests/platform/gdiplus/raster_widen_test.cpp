// GdipWidenPath: the outline of a stroke as a path. Filling the widened
// path paints what stroking the path paints, pixel for pixel.
#include <cfloat>
#include <cmath>
#include <vector>

#include "draw_test_fixture.h"

using namespace Gdiplus;

namespace {

// The flattening tolerance strokes are drawn with.
constexpr REAL kQuarterPixel = 0.25f;

// GdipWidenPath rewrites its path in place, so a test that needs the original again widens a
// clone. The fixture owns these clones until TearDown.
class WidenTest : public DrawTest {
 protected:
  GpPath* clone(GpPath* p) {
    GpPath* c = nullptr;
    EXPECT_EQ(GdipClonePath(p, &c), Ok);
    clones_.push_back(c);
    return c;
  }
  // This hides the base class's TearDown, which therefore has to be called here by hand.
  void TearDown() override {
    for (GpPath* p : clones_) GdipDeletePath(p);
    DrawTest::TearDown();
  }
  // Sizes the vector by the count, then fetches into it. A negative count is clamped to 0, as the
  // cast to size_t would turn it into a huge size. An empty path skips the fetch, since data() of
  // an empty vector may be null.
  std::vector<PointF> points(GpPath* p) {
    INT n = 0;
    EXPECT_EQ(GdipGetPointCount(p, &n), Ok);
    std::vector<PointF> v(size_t(std::max(n, 0)));
    if (n > 0) {
      EXPECT_EQ(GdipGetPathPoints(p, v.data(), n), Ok);
    }
    return v;
  }
  std::vector<BYTE> types(GpPath* p) {
    INT n = 0;
    EXPECT_EQ(GdipGetPointCount(p, &n), Ok);
    std::vector<BYTE> v(size_t(std::max(n, 0)));
    if (n > 0) {
      EXPECT_EQ(GdipGetPathTypes(p, v.data(), n), Ok);
    }
    return v;
  }
  std::vector<GpPath*> clones_;
};

// Runs every pen over both paths, with and without antialiasing: 24 comparisons. Exact equality
// needs the flatness the strokes themselves use, or curves would break into different segments.
// The thin pen strokes one pixel wide but widens to one unit, so it matches only while a unit is a
// pixel.
TEST_F(WidenTest, FillingTheWidenedPathPaintsTheStroke) {
  struct PenCase {
    const char* what;
    float width;
    LineJoin join;
    LineCap start, end;
  } pens[] = {
      {"one pixel", 1, LineJoinMiter, LineCapFlat, LineCapFlat},
      {"thin", 0.4f, LineJoinMiter, LineCapFlat, LineCapFlat},
      {"round", 3, LineJoinRound, LineCapRound, LineCapRound},
      {"miter and mixed caps", 4.5f, LineJoinMiter, LineCapSquare, LineCapTriangle},
      {"bevel", 2.5f, LineJoinBevel, LineCapFlat, LineCapRound},
      {"clipped miter", 5, LineJoinMiterClipped, LineCapFlat, LineCapFlat},
  };
  GpPath* polyline = path();
  const PointF zigzag[] = {PointF(3, 4), PointF(27, 6.5f), PointF(6, 15), PointF(28, 27)};
  GdipAddPathLine2(polyline, zigzag, 4);
  GpPath* shapes = path();
  // The apex angle is about 18 + 11 = 29 degrees, so the miter tip lies 2.5 / sin(14.3 deg), about
  // 10, from the corner with the pen of width 5: beyond y = 0. Wide strokes of this polygon and
  // the ellipse also overlap, which must not leave holes in the fill.
  const PointF spike[] = {PointF(4, 28), PointF(12, 3.3f), PointF(16.5f, 27)};
  GdipAddPathPolygon(shapes, spike, 3);
  GdipAddPathEllipse(shapes, 15.3f, 8.2f, 13, 11);
  for (bool aa : {false, true}) {
    GdipSetSmoothingMode(g_, aa ? SmoothingModeAntiAlias : SmoothingModeNone);
    for (const PenCase& k : pens) {
      GpPen* p = pen(k.width);
      GdipSetPenLineJoin(p, k.join);
      GdipSetPenStartCap(p, k.start);
      GdipSetPenEndCap(p, k.end);
      for (GpPath* original : {polyline, shapes}) {
        clear();
        ASSERT_EQ(GdipDrawPath(g_, p, original), Ok);
        auto stroked = picture();
        // Two blank pictures would compare equal, so the stroke must have left a mark.
        EXPECT_GT(litCount(), 30) << k.what;
        GpPath* widened = clone(original);
        ASSERT_EQ(GdipWidenPath(widened, p, nullptr, kQuarterPixel), Ok);
        clear();
        ASSERT_EQ(GdipFillPath(g_, brush(), widened), Ok);
        EXPECT_EQ(picture(), stroked) << k.what << (original == polyline ? ", polyline" : ", shapes") << ", aa " << aa;
      }
    }
  }
}

// The result is closed polygons filled by the winding rule.
TEST_F(WidenTest, TheOutlineIsClosedPolygonsFilledByWinding) {
  GpPath* p = path();
  GdipAddPathLine(p, 2, 2, 20, 2);
  GdipAddPathBezier(p, 20, 2, 25, 2, 25, 10, 20, 12);
  ASSERT_EQ(GdipWidenPath(p, pen(2), nullptr, 0.25f), Ok);
  GpFillMode mode;
  ASSERT_EQ(GdipGetPathFillMode(p, &mode), Ok);
  EXPECT_EQ(mode, FillModeWinding);
  std::vector<BYTE> t = types(p);
  ASSERT_GT(t.size(), 4u);
  EXPECT_EQ(t.front(), PathPointTypeStart);
  EXPECT_TRUE(t.back() & PathPointTypeCloseSubpath);
  // The mask strips flags such as the closing one, so the last point of a figure is checked by its
  // type too.
  for (BYTE b : t) EXPECT_NE(b & PathPointTypePathTypeMask, PathPointTypeBezier) << "curves are flattened";
}

// The matrix maps the path before it is widened: it does not scale the pen.
TEST_F(WidenTest, TheMatrixMapsThePathNotThePen) {
  struct Case {
    float width;
    float halfHeight;  // of the outline of a horizontal line
  } cases[] = {{2, 1}, {0.5f, 0.5f}};
  for (const Case& k : cases) {
    GpPath* p = path();
    GdipAddPathLine(p, 1, 1, 11, 1);
    GpMatrix* m = nullptr;
    // Scaling by 3 takes the line to (3, 3)-(33, 3). Width 2 then spans y 2 to 4, where a scaled
    // pen would span 0 to 6. The flat ends add nothing to x.
    ASSERT_EQ(GdipCreateMatrix2(3, 0, 0, 3, 0, 0, &m), Ok);
    ASSERT_EQ(GdipWidenPath(p, pen(k.width), m, kQuarterPixel), Ok);
    GdipDeleteMatrix(m);
    float x0 = FLT_MAX, x1 = -FLT_MAX, y0 = FLT_MAX, y1 = -FLT_MAX;
    for (const PointF& q : points(p)) {
      x0 = std::min(x0, q.X), x1 = std::max(x1, q.X), y0 = std::min(y0, q.Y), y1 = std::max(y1, q.Y);
    }
    EXPECT_FLOAT_EQ(x0, 3) << "width " << k.width;
    EXPECT_FLOAT_EQ(x1, 33) << "width " << k.width;
    EXPECT_FLOAT_EQ(y0, 3 - k.halfHeight) << "width " << k.width << ": pens thinner than a unit widen to one";
    EXPECT_FLOAT_EQ(y1, 3 + k.halfHeight) << "width " << k.width;
  }
}

TEST_F(WidenTest, ArgumentsAreChecked) {
  GpPath* p = path();
  GdipAddPathLine(p, 1, 1, 11, 1);
  GpPen* q = pen(1);
  EXPECT_EQ(GdipWidenPath(nullptr, q, nullptr, 0.25f), InvalidParameter);
  EXPECT_EQ(GdipWidenPath(p, nullptr, nullptr, 0.25f), InvalidParameter);
  // A live handle of the wrong kind must be refused, not just null.
  EXPECT_EQ(GdipWidenPath(p, reinterpret_cast<GpPen*>(p), nullptr, 0.25f), InvalidParameter);
  EXPECT_EQ(GdipWidenPath(p, q, reinterpret_cast<GpMatrix*>(p), 0.25f), InvalidParameter);
  EXPECT_EQ(GdipWidenPath(p, q, nullptr, std::nanf("")), InvalidParameter);
  EXPECT_EQ(GdipWidenPath(p, q, nullptr, -1), InvalidParameter);
  EXPECT_EQ(points(p).size(), 2u) << "refused calls leave the path alone";
  // An outline beyond float range is refused and the path kept.
  GpMatrix* huge = nullptr;
  // Each matrix element still fits a float, so creation succeeds; the overflow comes from mapping
  // x = 11, to 3.3e39.
  ASSERT_EQ(GdipCreateMatrix2(3e38f, 0, 0, 3e38f, 0, 0, &huge), Ok);
  EXPECT_EQ(GdipWidenPath(p, q, huge, 0.25f), ValueOverflow);
  GdipDeleteMatrix(huge);
  EXPECT_EQ(points(p).size(), 2u);
  // An empty path widens to an empty path; flatness 0 is the finest.
  GpPath* empty = path();
  EXPECT_EQ(GdipWidenPath(empty, q, nullptr, 0), Ok);
  EXPECT_TRUE(points(empty).empty());
  EXPECT_EQ(GdipWidenPath(p, q, nullptr, 0), Ok);
  // One segment with flat ends widens to a rectangle's four corners.
  EXPECT_EQ(points(p).size(), 4u);
}

}  // namespace
