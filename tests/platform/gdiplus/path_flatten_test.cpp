// Flattening: figures and their closed flags, accuracy against a finely
// sampled oracle of the same curves in the target space, and bounded work
// on extreme input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/handle_table.h"
#include "gdiplus/geometry/flatten.h"
#include "gdiplus/geometry/path_object.h"
#include "platform_fixture.h"

using namespace Gdiplus;
using qv::PointD;

namespace {

class PathFlattenTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path_), Ok);
  }
  void TearDown() override {
    GdipDeletePath(path_);
    PlatformTest::TearDown();
  }
  const qv::PathData& data() const { return qv::lookup<qv::PathObject>(path_)->data; }
  GpPath* path_ = nullptr;
};

double distanceToSegment(PointD p, PointD a, PointD b) {
  double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::fmax(0, std::fmin(1, t));
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double distanceToPolyline(PointD p, const std::vector<PointD>& line) {
  double best = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i + 1 < line.size(); ++i) best = std::fmin(best, distanceToSegment(p, line[i], line[i + 1]));
  return best;
}

// The path's curves in the target space, sampled far more finely than any
// tolerance here needs (2000 steps per quarter-turn cubic).
std::vector<PointD> oracle(const qv::PathData& d, const qv::Matrix2D& m) {
  std::vector<PointD> out;
  auto map = [&](const PointF& p) {
    PointD r;
    m.apply(p.X, p.Y, &r.x, &r.y);
    return r;
  };
  out.push_back(map(d.points[0]));
  for (size_t i = 1; i + 2 < d.size(); i += 3) {
    PointD p0 = map(d.points[i - 1]), p1 = map(d.points[i]), p2 = map(d.points[i + 1]), p3 = map(d.points[i + 2]);
    for (int k = 1; k <= 2000; ++k) {
      double t = k / 2000.0, s = 1 - t;
      double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, e = t * t * t;
      out.push_back({a * p0.x + b * p1.x + c * p2.x + e * p3.x, a * p0.y + b * p1.y + c * p2.y + e * p3.y});
    }
  }
  return out;
}

TEST_F(PathFlattenTest, FiguresKeepTheirPointsAndClosedFlags) {
  PointF open[] = {{0, 0}, {10, 0}, {10, 10}};
  ASSERT_EQ(GdipAddPathLine2(path_, open, 3), Ok);
  ASSERT_EQ(GdipAddPathRectangle(path_, 20, 20, 5, 5), Ok);
  ASSERT_EQ(GdipAddPathLine(path_, 1, 1, 2, 2), Ok);
  ASSERT_EQ(GdipClosePathFigure(path_), Ok);
  qv::Contours c;
  qv::flattenPath(data(), qv::Matrix2D::translation(0.5, -1), qv::kFlatness, &c);
  ASSERT_EQ(c.figures.size(), 3u);
  EXPECT_EQ(c.figures[0].begin, 0u);
  EXPECT_EQ(c.figures[0].end, 3u);
  EXPECT_FALSE(c.figures[0].closed);
  EXPECT_EQ(c.figures[1].begin, 3u);
  EXPECT_EQ(c.figures[1].end, 7u);
  EXPECT_TRUE(c.figures[1].closed);
  EXPECT_EQ(c.figures[2].begin, 7u);
  EXPECT_EQ(c.figures[2].end, 9u);
  EXPECT_TRUE(c.figures[2].closed);
  const double want[][2] = {{0.5, -1},  {10.5, -1}, {10.5, 9}, {20.5, 19}, {25.5, 19},
                            {25.5, 24}, {20.5, 24}, {1.5, 0},  {2.5, 1}};
  ASSERT_EQ(c.points.size(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(c.points[i].x, want[i][0]) << i;
    EXPECT_EQ(c.points[i].y, want[i][1]) << i;
  }
}

// An ellipse under scale, rotation and translation: every flattened segment
// stays within the tolerance of the curves, and the curves within the
// tolerance of the polyline (nothing is cut short).
TEST_F(PathFlattenTest, EllipseUnderTransformStaysWithinTolerance) {
  ASSERT_EQ(GdipAddPathEllipse(path_, -40, -20, 80, 40), Ok);
  const qv::Matrix2D m =
      qv::Matrix2D::scaling(3, 1.5).then(qv::Matrix2D::rotation(30)).then(qv::Matrix2D::translation(100, 80));
  const std::vector<PointD> truth = oracle(data(), m);
  for (double tol : {0.25, 0.05}) {
    SCOPED_TRACE(testing::Message() << "tolerance " << tol);
    qv::Contours c;
    qv::flattenPath(data(), m, tol, &c);
    ASSERT_EQ(c.figures.size(), 1u);
    EXPECT_TRUE(c.figures[0].closed);
    ASSERT_EQ(c.figures[0].end, c.points.size());
    // Far fewer points than the oracle: the count follows the tolerance.
    EXPECT_LT(c.points.size(), tol == 0.25 ? 200u : 400u);
    double worst = 0;
    for (size_t i = 0; i + 1 < c.points.size(); ++i) {
      for (int k = 0; k <= 8; ++k) {
        double t = k / 8.0;
        PointD p{c.points[i].x + t * (c.points[i + 1].x - c.points[i].x),
                 c.points[i].y + t * (c.points[i + 1].y - c.points[i].y)};
        worst = std::fmax(worst, distanceToPolyline(p, truth));
      }
    }
    EXPECT_LT(worst, tol);
    double uncovered = 0;
    for (const PointD& p : truth) uncovered = std::fmax(uncovered, distanceToPolyline(p, c.points));
    EXPECT_LT(uncovered, tol);
  }
}

// A curve whose points all share an x (or a y) flattens onto that line
// exactly: a fill of it along a pixel edge must not cover the pixel centres
// on the edge. The lengths make the weighted sums round in the last bit.
TEST_F(PathFlattenTest, CurvesAlongALineStayExactlyOnIt) {
  const struct {
    PointF p[4];
    bool vertical;
  } cases[] = {{{{35, 5}, {35, 7.23857641f}, {35, 10}, {35, 20}}, true},
               {{{35, 20}, {35, 22.7614231f}, {35, 25}, {35, 25}}, true},
               {{{0.1f, 3}, {0.1f, 1e6f}, {0.1f, -7}, {0.1f, 12.5f}}, true},
               {{{30, 25}, {32.761425f, 25}, {35, 25}, {35, 25}}, false},
               {{{-3, 1.7f}, {9, 1.7f}, {40000, 1.7f}, {1, 1.7f}}, false}};
  for (const auto& c : cases) {
    ASSERT_EQ(GdipResetPath(path_), Ok);
    ASSERT_EQ(GdipAddPathBeziers(path_, c.p, 4), Ok);
    qv::Contours out;
    qv::flattenPath(data(), qv::Matrix2D(), 0.01, &out);
    ASSERT_GT(out.points.size(), 4u);
    for (const PointD& q : out.points) {
      if (c.vertical) {
        EXPECT_EQ(q.x, double(c.p[0].X));
      } else {
        EXPECT_EQ(q.y, double(c.p[0].Y));
      }
    }
  }
}

// Curves too large for any surface, or that overflow under the matrix, cost
// a bounded number of points and no undefined conversions.
TEST_F(PathFlattenTest, ExtremeCurvesAreBounded) {
  ASSERT_EQ(GdipAddPathEllipse(path_, 0, 0, 1e15f, 1e15f), Ok);
  qv::Contours c;
  qv::flattenPath(data(), qv::Matrix2D(), qv::kFlatness, &c);
  EXPECT_GT(c.points.size(), 1000u);
  EXPECT_LE(c.points.size(), 4u * 8192u + 1u);
  c.clear();
  qv::flattenPath(data(), qv::Matrix2D::scaling(1e300, 1e300), qv::kFlatness, &c);
  EXPECT_EQ(c.points.size(), 5u);  // start and the end of each curve
  c.clear();
  qv::flattenPath(data(), qv::Matrix2D(), std::nan(""), &c);  // default tolerance
  EXPECT_GT(c.points.size(), 1000u);
}

}  // namespace
