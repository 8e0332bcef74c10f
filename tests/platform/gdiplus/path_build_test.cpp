// Paths read back: the points and type bytes each call adds, figures,
// fill modes, clones, bounds, and the wrapper class over them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "common/handle_table.h"
#include "gdiplus/paint/pen_object.h"
#include "platform_fixture.h"

using namespace Gdiplus;

namespace {

constexpr BYTE S = PathPointTypeStart, L = PathPointTypeLine, B = PathPointTypeBezier, C = PathPointTypeCloseSubpath;
// Control distance of a quarter turn of the unit circle: 4/3 tan(pi/8).
constexpr double kKappa = 0.5522847498307936;

struct Readback {
  std::vector<PointF> points;
  std::vector<BYTE> types;
};

Readback read(GpPath* p) {
  Readback r;
  INT n = -1;
  EXPECT_EQ(GdipGetPointCount(p, &n), Ok);
  if (n <= 0) return r;
  r.points.resize(size_t(n));
  r.types.resize(size_t(n));
  EXPECT_EQ(GdipGetPathPoints(p, r.points.data(), n), Ok);
  EXPECT_EQ(GdipGetPathTypes(p, r.types.data(), n), Ok);
  return r;
}

void expectPoints(const Readback& r, const std::vector<PointF>& want, double tol = 1e-3) {
  ASSERT_EQ(r.points.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(r.points[i].X, want[i].X, tol) << "point " << i;
    EXPECT_NEAR(r.points[i].Y, want[i].Y, tol) << "point " << i;
  }
}

// Every curve of the path, at a few parameters, lies on the ellipse
// centred at (cx, cy) with radii rx, ry: a cubic of at most a quarter turn
// deviates from the true ellipse by less than 3e-4 of its radius.
void expectCurvesOnEllipse(const Readback& r, double cx, double cy, double rx, double ry) {
  for (size_t i = 1; i + 2 < r.points.size(); ++i) {
    if ((r.types[i] & PathPointTypePathTypeMask) != B) continue;
    const PointF &p0 = r.points[i - 1], &p1 = r.points[i], &p2 = r.points[i + 1], &p3 = r.points[i + 2];
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      double s = 1 - t, a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
      double x = a * p0.X + b * p1.X + c * p2.X + d * p3.X, y = a * p0.Y + b * p1.Y + c * p2.Y + d * p3.Y;
      double e = std::hypot((x - cx) / rx, (y - cy) / ry);
      EXPECT_NEAR(e, 1.0, 5e-4) << "curve at point " << i << ", t " << t;
    }
    i += 2;
  }
}

class PathBuildTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path_), Ok);
  }
  void TearDown() override {
    GdipDeletePath(path_);
    PlatformTest::TearDown();
  }
  GpPath* path_ = nullptr;
};

TEST_F(PathBuildTest, LinesContinueTheFigureWithoutRepeatingTheJoin) {
  ASSERT_EQ(GdipAddPathLine(path_, 0, 0, 10, 0), Ok);
  // Starts where the figure ends: the shared point is not repeated.
  ASSERT_EQ(GdipAddPathLine(path_, 10, 0, 10, 10), Ok);
  PointF more[] = {{20, 10}, {20, 20}};
  ASSERT_EQ(GdipAddPathLine2(path_, more, 2), Ok);
  Readback r = read(path_);
  expectPoints(r, {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}}, 0);
  EXPECT_EQ(r.types, (std::vector<BYTE>{S, L, L, L, L}));
}

TEST_F(PathBuildTest, PolygonAndRectangleAreClosedFiguresOfTheirOwn) {
  ASSERT_EQ(GdipAddPathLine(path_, 0, 0, 1, 1), Ok);
  PointF tri[] = {{0, 0}, {4, 0}, {0, 3}};
  ASSERT_EQ(GdipAddPathPolygon(path_, tri, 3), Ok);
  ASSERT_EQ(GdipAddPathRectangle(path_, 1, 2, 3, 4), Ok);
  ASSERT_EQ(GdipAddPathLine(path_, 9, 9, 8, 8), Ok);
  Readback r = read(path_);
  expectPoints(r, {{0, 0}, {1, 1}, {0, 0}, {4, 0}, {0, 3}, {1, 2}, {4, 2}, {4, 6}, {1, 6}, {9, 9}, {8, 8}}, 0);
  EXPECT_EQ(r.types, (std::vector<BYTE>{S, L, S, L, L | C, S, L, L, L | C, S, L}));
}

TEST_F(PathBuildTest, EllipseIsFourQuarterCurvesFromAngleZero) {
  ASSERT_EQ(GdipAddPathEllipse(path_, 0, 0, 100, 50), Ok);
  Readback r = read(path_);
  const float kx = float(50 * kKappa), ky = float(25 * kKappa);
  expectPoints(r, {{100, 25},
                   {100, 25 + ky},
                   {50 + kx, 50},
                   {50, 50},
                   {50 - kx, 50},
                   {0, 25 + ky},
                   {0, 25},
                   {0, 25 - ky},
                   {50 - kx, 0},
                   {50, 0},
                   {50 + kx, 0},
                   {100, 25 - ky},
                   {100, 25}});
  std::vector<BYTE> want(13, B);
  want[0] = S;
  want[12] = B | C;
  EXPECT_EQ(r.types, want);
  expectCurvesOnEllipse(r, 50, 25, 50, 25);
}

// Arcs on the ellipse in {0, 0, 200, 100}: centre (100, 50), radii 100 and
// 50. Angles are those of the end points (their rays from the centre).
TEST_F(PathBuildTest, ArcsFollowTheEndPointAngles) {
  struct Case {
    REAL start, sweep;
    size_t count;
    PointF first, last;
  };
  // The point whose ray is at 45 degrees: x = y on the ellipse.
  const float d = float(std::sqrt(2000.0));
  const Case cases[] = {
      {0, 90, 4, {200, 50}, {100, 100}},
      {0, 270, 10, {200, 50}, {100, 0}},
      {0, -90, 4, {200, 50}, {100, 0}},
      {45, 90, 4, {100 + d, 50 + d}, {100 - d, 50 + d}},
      // A 90-degree sweep across the long axis spans more than a quarter
      // turn of the parameter, so it takes two curves.
      {-10, 90, 7, {0, 0}, {0, 0}},
      {450, 90, 4, {100, 100}, {0, 50}},
      {0, 360, 13, {200, 50}, {200, 50}},
      {30, 1000, 13, {0, 0}, {0, 0}},  // clamped to a full turn
      {90, 0, 1, {100, 100}, {100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << " sweep " << c.sweep);
    ASSERT_EQ(GdipResetPath(path_), Ok);
    ASSERT_EQ(GdipAddPathArc(path_, 0, 0, 200, 100, c.start, c.sweep), Ok);
    Readback r = read(path_);
    ASSERT_EQ(r.points.size(), c.count);
    EXPECT_EQ(r.types[0], S);
    for (size_t i = 1; i < r.types.size(); ++i) EXPECT_EQ(r.types[i], B) << i;
    if (c.first.X != 0 || c.first.Y != 0) {
      EXPECT_NEAR(r.points.front().X, c.first.X, 1e-3);
      EXPECT_NEAR(r.points.front().Y, c.first.Y, 1e-3);
      EXPECT_NEAR(r.points.back().X, c.last.X, 1e-3);
      EXPECT_NEAR(r.points.back().Y, c.last.Y, 1e-3);
    }
    for (size_t i = 0; i < r.points.size(); i += 3) {
      EXPECT_NEAR(std::hypot((r.points[i].X - 100) / 100, (r.points[i].Y - 50) / 50), 1.0, 1e-5) << i;
    }
    expectCurvesOnEllipse(r, 100, 50, 100, 50);
  }
}

// A box of zero width or height: the arc runs along the line the ellipse
// collapses to, point for point as the ellipse of that box (which starts at
// angle 0 and turns a quarter per curve), from the start angle's point
// cx + rx cos(a), cy + ry sin(a) to the end angle's.
TEST_F(PathBuildTest, ArcsOfAFlatBoxFollowItsEllipse) {
  const struct {
    RectF box;
    REAL start, sweep;
    int firstQuarter, quarters;  // the ellipse's curves it repeats; 0 quarters: not on quarter angles
  } cases[] = {
      {{5, 5, 0, 10}, 180, 90, 2, 1}, {{35, 5, 0, 10}, 270, 90, 3, 1}, {{35, 15, 0, 10}, 0, 90, 0, 1},
      {{5, 15, 0, 10}, 90, 90, 1, 1}, {{0, 0, 40, 0}, 0, 180, 0, 2},   {{0, 0, 0, 40}, 90, 270, 1, 3},
      {{2, 3, 0, 8}, 0, 360, 0, 4},   {{2, 3, 8, 0}, 180, -90, 0, 0},  {{2, 3, 0, 8}, 200, 50, 0, 0},
      {{2, 3, 0, -8}, 30, 100, 0, 0}, {{4, 4, 0, 0}, 10, 300, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "box " << c.box.X << "," << c.box.Y << " " << c.box.Width << "x" << c.box.Height
                                    << " start " << c.start << " sweep " << c.sweep);
    ASSERT_EQ(GdipResetPath(path_), Ok);
    ASSERT_EQ(GdipAddPathArc(path_, c.box.X, c.box.Y, c.box.Width, c.box.Height, c.start, c.sweep), Ok);
    const Readback arc = read(path_);
    ASSERT_GE(arc.points.size(), 4u);
    const double rx = std::fabs(c.box.Width) / 2, ry = std::fabs(c.box.Height) / 2;
    const double cx = std::fmin(c.box.X, c.box.X + c.box.Width) + rx,
                 cy = std::fmin(c.box.Y, c.box.Y + c.box.Height) + ry;
    const double a0 = c.start * M_PI / 180, a1 = (c.start + c.sweep) * M_PI / 180;
    EXPECT_NEAR(arc.points.front().X, cx + rx * std::cos(a0), 1e-4);
    EXPECT_NEAR(arc.points.front().Y, cy + ry * std::sin(a0), 1e-4);
    EXPECT_NEAR(arc.points.back().X, cx + rx * std::cos(a1), 1e-4);
    EXPECT_NEAR(arc.points.back().Y, cy + ry * std::sin(a1), 1e-4);
    // Every point, control points included, lies on the box's line, and
    // the curves' end points inside the box.
    for (size_t i = 0; i < arc.points.size(); ++i) {
      const PointF& p = arc.points[i];
      if (rx == 0) {
        EXPECT_EQ(p.X, float(cx)) << "point " << i;
      }
      if (ry == 0) {
        EXPECT_EQ(p.Y, float(cy)) << "point " << i;
      }
      if (i % 3 != 0) continue;
      EXPECT_LE(std::fabs(p.X - cx), rx + 1e-4) << "point " << i;
      EXPECT_LE(std::fabs(p.Y - cy), ry + 1e-4) << "point " << i;
    }
    if (c.quarters == 0) continue;
    GpPath* ellipse = nullptr;
    ASSERT_EQ(GdipCreatePath(FillModeAlternate, &ellipse), Ok);
    ASSERT_EQ(GdipAddPathEllipse(ellipse, c.box.X, c.box.Y, c.box.Width, c.box.Height), Ok);
    const Readback whole = read(ellipse);
    GdipDeletePath(ellipse);
    ASSERT_EQ(arc.points.size(), size_t(1 + 3 * c.quarters));
    for (size_t i = 0; i < arc.points.size(); ++i) {
      const PointF& e = whole.points[(3 * size_t(c.firstQuarter) + i) % 12];
      EXPECT_NEAR(arc.points[i].X, e.X, 1e-4) << "point " << i;
      EXPECT_NEAR(arc.points[i].Y, e.Y, 1e-4) << "point " << i;
    }
  }
}

// A pie of a flat box starts at the centre, which is the arc's point at
// angle 0 (so no line joins them), and runs along the line to the bottom.
TEST_F(PathBuildTest, PieOfAFlatBoxRunsAlongItsLine) {
  ASSERT_EQ(GdipAddPathPie(path_, 10, 0, 0, 20, 0, 90), Ok);
  Readback r = read(path_);
  const float k = float(10 * kKappa);
  expectPoints(r, {{10, 10}, {10, 10 + k}, {10, 20}, {10, 20}});
  EXPECT_EQ(r.types, (std::vector<BYTE>{S, B, B, B | C}));
}

TEST_F(PathBuildTest, ArcJoinsTheFigureWithALine) {
  ASSERT_EQ(GdipAddPathLine(path_, 0, 50, 50, 50), Ok);
  ASSERT_EQ(GdipAddPathArc(path_, 0, 0, 100, 100, 0, 90), Ok);
  Readback r = read(path_);
  ASSERT_EQ(r.points.size(), 6u);
  EXPECT_EQ(r.types, (std::vector<BYTE>{S, L, L, B, B, B}));
  EXPECT_EQ(r.points[2].X, 100);
  EXPECT_EQ(r.points[2].Y, 50);
}

TEST_F(PathBuildTest, PieStartsAtTheCentreAndIsClosed) {
  ASSERT_EQ(GdipAddPathPie(path_, 0, 0, 100, 100, 0, 90), Ok);
  Readback r = read(path_);
  const float k = float(50 * kKappa);
  expectPoints(r, {{50, 50}, {100, 50}, {100, 50 + k}, {50 + k, 100}, {50, 100}});
  EXPECT_EQ(r.types, (std::vector<BYTE>{S, L, B, B, B | C}));
  // The next figure is a new one.
  ASSERT_EQ(GdipAddPathLine(path_, 50, 100, 0, 0), Ok);
  EXPECT_EQ(read(path_).types[5], S);
}

TEST_F(PathBuildTest, CloseAndStartFigureMarkTheTypeBytes) {
  EXPECT_EQ(GdipClosePathFigure(path_), Ok);  // nothing to close yet
  EXPECT_EQ(read(path_).points.size(), 0u);
  ASSERT_EQ(GdipAddPathLine(path_, 0, 0, 1, 0), Ok);
  ASSERT_EQ(GdipClosePathFigure(path_), Ok);
  ASSERT_EQ(GdipClosePathFigure(path_), Ok);  // already closed: no change
  ASSERT_EQ(GdipAddPathLine(path_, 1, 0, 2, 0), Ok);
  ASSERT_EQ(GdipStartPathFigure(path_), Ok);
  // After a start the shared point is a new figure's start, not a join.
  ASSERT_EQ(GdipAddPathLine(path_, 2, 0, 3, 0), Ok);
  ASSERT_EQ(GdipAddPathBezier(path_, 3, 0, 4, 1, 5, 1, 6, 0), Ok);
  Readback r = read(path_);
  expectPoints(r, {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 0}}, 0);
  EXPECT_EQ(r.types, (std::vector<BYTE>{S, L | C, S, L, S, L, B, B, B}));
}

// The integer calls convert and add exactly what the float calls add.
TEST_F(PathBuildTest, IntegerCallsMatchFloatCalls) {
  const Point ip[] = {{1, 2}, {7, 3}, {5, 9}, {2, 8}};
  const PointF fp[] = {{1, 2}, {7, 3}, {5, 9}, {2, 8}};
  using Build = std::function<GpStatus(GpPath*)>;
  const std::pair<Build, Build> pairs[] = {
      {[&](GpPath* p) { return GdipAddPathLineI(p, 1, 2, 3, 4); },
       [&](GpPath* p) { return GdipAddPathLine(p, 1, 2, 3, 4); }},
      {[&](GpPath* p) { return GdipAddPathLine2I(p, ip, 4); }, [&](GpPath* p) { return GdipAddPathLine2(p, fp, 4); }},
      {[&](GpPath* p) { return GdipAddPathPolygonI(p, ip, 4); },
       [&](GpPath* p) { return GdipAddPathPolygon(p, fp, 4); }},
      {[&](GpPath* p) { return GdipAddPathBeziersI(p, ip, 4); },
       [&](GpPath* p) { return GdipAddPathBeziers(p, fp, 4); }},
      {[&](GpPath* p) { return GdipAddPathBezierI(p, 1, 2, 7, 3, 5, 9, 2, 8); },
       [&](GpPath* p) { return GdipAddPathBezier(p, 1, 2, 7, 3, 5, 9, 2, 8); }},
      {[&](GpPath* p) { return GdipAddPathRectangleI(p, 1, 2, 30, 40); },
       [&](GpPath* p) { return GdipAddPathRectangle(p, 1, 2, 30, 40); }},
      {[&](GpPath* p) { return GdipAddPathEllipseI(p, 1, 2, 30, 40); },
       [&](GpPath* p) { return GdipAddPathEllipse(p, 1, 2, 30, 40); }},
      {[&](GpPath* p) { return GdipAddPathArcI(p, 1, 2, 30, 40, 20, 200); },
       [&](GpPath* p) { return GdipAddPathArc(p, 1, 2, 30, 40, 20, 200); }},
      {[&](GpPath* p) { return GdipAddPathPieI(p, 1, 2, 30, 40, -20, -100); },
       [&](GpPath* p) { return GdipAddPathPie(p, 1, 2, 30, 40, -20, -100); }},
  };
  for (size_t i = 0; i < std::size(pairs); ++i) {
    SCOPED_TRACE(testing::Message() << "pair " << i);
    GpPath* q = nullptr;
    ASSERT_EQ(GdipCreatePath(FillModeAlternate, &q), Ok);
    ASSERT_EQ(GdipResetPath(path_), Ok);
    ASSERT_EQ(pairs[i].first(path_), Ok);
    ASSERT_EQ(pairs[i].second(q), Ok);
    Readback a = read(path_), b = read(q);
    ASSERT_FALSE(a.points.empty());
    expectPoints(a, b.points, 0);
    EXPECT_EQ(a.types, b.types);
    GdipDeletePath(q);
  }
}

TEST_F(PathBuildTest, FillModeIsKeptAndResetToAlternate) {
  GpPath* p = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeWinding, &p), Ok);
  GpFillMode mode = FillModeAlternate;
  ASSERT_EQ(GdipGetPathFillMode(p, &mode), Ok);
  EXPECT_EQ(mode, FillModeWinding);
  EXPECT_EQ(GdipSetPathFillMode(p, GpFillMode(2)), InvalidParameter);
  GdipGetPathFillMode(p, &mode);
  EXPECT_EQ(mode, FillModeWinding);
  ASSERT_EQ(GdipAddPathLine(p, 0, 0, 1, 1), Ok);
  ASSERT_EQ(GdipResetPath(p), Ok);
  GdipGetPathFillMode(p, &mode);
  EXPECT_EQ(mode, FillModeAlternate);
  EXPECT_TRUE(read(p).points.empty());
  // After a reset the next point starts a figure again.
  ASSERT_EQ(GdipAddPathLine(p, 5, 5, 6, 6), Ok);
  EXPECT_EQ(read(p).types, (std::vector<BYTE>{S, L}));
  ASSERT_EQ(GdipSetPathFillMode(p, FillModeWinding), Ok);
  GdipGetPathFillMode(p, &mode);
  EXPECT_EQ(mode, FillModeWinding);
  GdipDeletePath(p);
}

TEST_F(PathBuildTest, CloneIsIndependent) {
  ASSERT_EQ(GdipSetPathFillMode(path_, FillModeWinding), Ok);
  ASSERT_EQ(GdipAddPathLine(path_, 0, 0, 5, 0), Ok);
  GpPath* clone = nullptr;
  ASSERT_EQ(GdipClonePath(path_, &clone), Ok);
  ASSERT_NE(clone, path_);
  // The clone continues the same open figure.
  ASSERT_EQ(GdipAddPathLine(clone, 5, 0, 5, 5), Ok);
  ASSERT_EQ(GdipAddPathRectangle(path_, 0, 0, 1, 1), Ok);
  ASSERT_EQ(GdipResetPath(path_), Ok);
  Readback r = read(clone);
  expectPoints(r, {{0, 0}, {5, 0}, {5, 5}}, 0);
  EXPECT_EQ(r.types, (std::vector<BYTE>{S, L, L}));
  GpFillMode mode = FillModeAlternate;
  GdipGetPathFillMode(clone, &mode);
  EXPECT_EQ(mode, FillModeWinding);
  EXPECT_EQ(GdipDeletePath(clone), Ok);
}

class PathBoundsTest : public PathBuildTest {
 protected:
  RectF bounds(GpMatrix* m, GpPen* pen) {
    RectF r(-1, -1, -1, -1);
    EXPECT_EQ(GdipGetPathWorldBounds(path_, &r, m, pen), Ok);
    return r;
  }
  static void expectRect(const RectF& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.X, x, 1e-4);
    EXPECT_NEAR(r.Y, y, 1e-4);
    EXPECT_NEAR(r.Width, w, 1e-4);
    EXPECT_NEAR(r.Height, h, 1e-4);
  }
};

TEST_F(PathBoundsTest, BoundsOfTheTransformedPoints) {
  expectRect(bounds(nullptr, nullptr), 0, 0, 0, 0);  // empty path
  ASSERT_EQ(GdipAddPathEllipse(path_, 10, 20, 30, 40), Ok);
  expectRect(bounds(nullptr, nullptr), 10, 20, 30, 40);
  GpMatrix* m = nullptr;
  ASSERT_EQ(GdipCreateMatrix2(2, 0, 0, 3, 5, 7, &m), Ok);
  expectRect(bounds(m, nullptr), 25, 67, 60, 120);
  // A quarter turn: (x, y) -> (-y, x).
  ASSERT_EQ(GdipSetMatrixElements(m, 0, 1, -1, 0, 0, 0), Ok);
  expectRect(bounds(m, nullptr), -60, 10, 40, 30);
  // The pen widens by half its width, scaled with the matrix.
  auto pen = std::make_unique<qv::PenObject>(0xFF000000u, 4.0f, UnitWorld);
  GpPen* h = reinterpret_cast<GpPen*>(qv::handles::add(std::move(pen)));
  ASSERT_NE(h, nullptr);
  expectRect(bounds(nullptr, h), 8, 18, 34, 44);
  ASSERT_EQ(GdipSetMatrixElements(m, 2, 0, 0, 2, 0, 0), Ok);
  expectRect(bounds(m, h), 16, 36, 68, 88);
  qv::handles::take(reinterpret_cast<qv::Handle>(h));
  GdipDeleteMatrix(m);
}

TEST_F(PathBoundsTest, BoundsBeyondSinglePrecisionAreAnOverflow) {
  ASSERT_EQ(GdipAddPathLine(path_, -3e38f, 0, 3e38f, 1), Ok);
  RectF r;
  EXPECT_EQ(GdipGetPathWorldBounds(path_, &r, nullptr, nullptr), ValueOverflow);
}

// The wrapper class: its calls reach the flat API and a failure stays in
// the record until read.
TEST_F(PathBuildTest, WrapperRecordsAndClones) {
  std::unique_ptr<GraphicsPath> p(new GraphicsPath(FillModeWinding));
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->GetLastStatus(), Ok);
  EXPECT_EQ(p->GetFillMode(), FillModeWinding);
  EXPECT_EQ(p->AddRectangle(Rect(1, 2, 3, 4)), Ok);
  EXPECT_EQ(p->AddArc(RectF(0, 0, 10, 10), 0, 90), Ok);
  EXPECT_EQ(p->AddLines(static_cast<const PointF*>(nullptr), 2), InvalidParameter);
  // Starts at the arc's end: one point joins the figure.
  EXPECT_EQ(p->AddLine(PointF(5, 10), PointF(20, 5)), Ok);
  EXPECT_EQ(p->GetLastStatus(), InvalidParameter);
  EXPECT_EQ(p->GetLastStatus(), Ok);
  EXPECT_EQ(p->GetPointCount(), 4 + 4 + 1);
  BYTE types[9];
  ASSERT_EQ(p->GetPathTypes(types, 9), Ok);
  EXPECT_EQ(types[4], S);
  EXPECT_EQ(types[8], L);
  RectF r;
  ASSERT_EQ(p->GetBounds(&r), Ok);
  EXPECT_EQ(r.X, 1);
  EXPECT_EQ(r.GetRight(), 20);
  std::unique_ptr<GraphicsPath> c(p->Clone());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(p->Reset(), Ok);
  EXPECT_EQ(p->GetPointCount(), 0);
  EXPECT_EQ(c->GetPointCount(), 9);
  EXPECT_EQ(c->GetFillMode(), FillModeWinding);
}

}  // namespace
