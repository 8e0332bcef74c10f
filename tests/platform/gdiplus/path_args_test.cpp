// Argument rules of the path calls: bad handles, counts, numbers and
// out-pointers are refused and leave the path as it was; calls while the
// platform is stopped are refused before anything else.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "gdiplus/core/test_switches.h"
#include "platform_fixture.h"

using namespace Gdiplus;

namespace {

// Checks which status the flat path calls return for bad input, and that a refused call leaves the
// path as it was. One table of calls with good arguments is run on live and bad handles, so a
// refusal there can come from the handle alone. A second table holds bad arguments for a good path
// and gives each case a path of its own. Further tests cover the point and type readers, the
// bounds call and creation. The last one needs the platform stopped, so it does without the
// fixture the others use.
const REAL kNaN = std::numeric_limits<REAL>::quiet_NaN();
const REAL kInf = std::numeric_limits<REAL>::infinity();

// The path is a parameter of run rather than part of the entry, so the same entry can be tried on
// a live path and on bad handles.
struct Call {
  const char* name;
  std::function<GpStatus(GpPath*)> run;  // valid arguments apart from the path
};

// Every path call, with arguments that succeed on a live path.
std::vector<Call> everyCall() {
  // Static, so the captureless lambdas below can name the arrays and still use them after this
  // function has returned. Four points make one Bezier curve (a start plus three); the line
  // entries read the first two and the polygon entries the first three.
  static const PointF fp[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  static const Point ip[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // The entries run in turn on one shared live path, so an entry must leave that path alive and
  // must succeed whatever the earlier ones added to it.
  return {
      {"ClonePath",
       [](GpPath* p) {
         GpPath* c = nullptr;
         GpStatus s = GdipClonePath(p, &c);
         // Frees the clone here, since just the status leaves the lambda.
         if (s == Ok) GdipDeletePath(c);
         return s;
       }},
      {"ResetPath", [](GpPath* p) { return GdipResetPath(p); }},
      {"SetPathFillMode", [](GpPath* p) { return GdipSetPathFillMode(p, FillModeWinding); }},
      {"GetPathFillMode",
       [](GpPath* p) {
         // Not initialised because the value is dropped; the status is what the table compares.
         GpFillMode m;
         return GdipGetPathFillMode(p, &m);
       }},
      {"AddPathLine", [](GpPath* p) { return GdipAddPathLine(p, 0, 0, 1, 1); }},
      {"AddPathLineI", [](GpPath* p) { return GdipAddPathLineI(p, 0, 0, 1, 1); }},
      {"AddPathLine2", [](GpPath* p) { return GdipAddPathLine2(p, fp, 2); }},
      {"AddPathLine2I", [](GpPath* p) { return GdipAddPathLine2I(p, ip, 2); }},
      {"AddPathBezier", [](GpPath* p) { return GdipAddPathBezier(p, 0, 0, 1, 0, 1, 1, 0, 1); }},
      {"AddPathBezierI", [](GpPath* p) { return GdipAddPathBezierI(p, 0, 0, 1, 0, 1, 1, 0, 1); }},
      {"AddPathBeziers", [](GpPath* p) { return GdipAddPathBeziers(p, fp, 4); }},
      {"AddPathBeziersI", [](GpPath* p) { return GdipAddPathBeziersI(p, ip, 4); }},
      {"AddPathPolygon", [](GpPath* p) { return GdipAddPathPolygon(p, fp, 3); }},
      {"AddPathPolygonI", [](GpPath* p) { return GdipAddPathPolygonI(p, ip, 3); }},
      {"AddPathRectangle", [](GpPath* p) { return GdipAddPathRectangle(p, 0, 0, 1, 1); }},
      {"AddPathRectangleI", [](GpPath* p) { return GdipAddPathRectangleI(p, 0, 0, 1, 1); }},
      {"AddPathEllipse", [](GpPath* p) { return GdipAddPathEllipse(p, 0, 0, 1, 1); }},
      {"AddPathEllipseI", [](GpPath* p) { return GdipAddPathEllipseI(p, 0, 0, 1, 1); }},
      {"AddPathArc", [](GpPath* p) { return GdipAddPathArc(p, 0, 0, 1, 1, 0, 90); }},
      {"AddPathArcI", [](GpPath* p) { return GdipAddPathArcI(p, 0, 0, 1, 1, 0, 90); }},
      {"AddPathPie", [](GpPath* p) { return GdipAddPathPie(p, 0, 0, 1, 1, 0, 90); }},
      {"AddPathPieI", [](GpPath* p) { return GdipAddPathPieI(p, 0, 0, 1, 1, 0, 90); }},
      {"StartPathFigure", [](GpPath* p) { return GdipStartPathFigure(p); }},
      {"ClosePathFigure", [](GpPath* p) { return GdipClosePathFigure(p); }},
      {"GetPointCount",
       [](GpPath* p) {
         INT n;
         return GdipGetPointCount(p, &n);
       }},
      {"GetPathWorldBounds",
       [](GpPath* p) {
         RectF r;
         return GdipGetPathWorldBounds(p, &r, nullptr, nullptr);
       }},
      {"DeletePath",
       [](GpPath* p) {
         // Deletes a clone so that the table keeps its live path.
         GpPath* c = nullptr;
         GpStatus s = GdipClonePath(p, &c);
         // On a bad handle the clone fails, so the handle itself goes to GdipDeletePath and its
         // refusal is the result. On a live path the clone is deleted and p stays usable for the
         // next round.
         return s == Ok ? GdipDeletePath(c) : GdipDeletePath(p);
       }},
  };
}

class PathArgsTest : public PlatformTest {};

TEST_F(PathArgsTest, BadHandlesAreRefused) {
  // The variable keeps its old value after the delete, which makes it a stale handle rather than a
  // null one.
  GpPath* dead = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &dead), Ok);
  ASSERT_EQ(GdipDeletePath(dead), Ok);
  GpMatrix* matrix = nullptr;
  ASSERT_EQ(GdipCreateMatrix(&matrix), Ok);
  GpPath* live = nullptr;
  // Created after the other path was deleted, so the test also relies on the new handle differing
  // from the stale one; if they were equal, the calls on dead would succeed.
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &live), Ok);
  // Three ways to be wrong: null, already deleted, and alive but of another type.
  GpPath* const bad[] = {nullptr, dead, reinterpret_cast<GpPath*>(matrix)};
  for (const Call& c : everyCall()) {
    // Run first on the live path to show that the arguments are good; the InvalidParameter answers
    // below then come from the handle.
    EXPECT_EQ(c.run(live), Ok) << c.name << " on a live path";
    for (GpPath* h : bad) EXPECT_EQ(c.run(h), InvalidParameter) << c.name << " on handle " << h;
  }
  // The matrix survived being offered as a path.
  BOOL identity = FALSE;
  // Ok means the handle still names a matrix, so the DeletePath entry did not free it. The value
  // of identity is not checked.
  EXPECT_EQ(GdipIsMatrixIdentity(matrix, &identity), Ok);
  GdipDeleteMatrix(matrix);
  GdipDeletePath(live);
}

TEST_F(PathArgsTest, BadArgumentsAreRefusedAndChangeNothing) {
  // Five points, so the Beziers case with count 5 stays inside the array and is refused for its
  // form: a count must be 1 + 3k, such as 4 or 7.
  const PointF fp[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 2}};
  const Point ip[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 2}};
  const PointF nanPts[] = {{0, 0}, {kNaN, 1}, {1, 1}, {0, 1}};
  // The bad value is the last coordinate of the last point, so a check that stops early would miss
  // it. Four points are a good count for lines, polygons and Beziers alike, which leaves the
  // number as the sole reason to refuse.
  const PointF infPts[] = {{0, 0}, {1, 0}, {1, 1}, {0, -kInf}};
  struct Case {
    const char* name;
    std::function<GpStatus(GpPath*)> run;
    GpStatus want;
  };
  // In the corner cases each number is finite but the sum is not: 3e38 + 3e38 = 6e38, above the
  // float limit of about 3.403e38. The arc's box ends at 3.39e38, which fits; its centre is
  // 3.195e38 and its radius 1.95e37, and the control points of a curve from -45 to 45 degrees lie
  // about 1.098 radii out, near 3.409e38.
  const Case cases[] = {
      {"lines count 0", [&](GpPath* p) { return GdipAddPathLine2(p, fp, 0); }, InvalidParameter},
      {"lines count -1", [&](GpPath* p) { return GdipAddPathLine2(p, fp, -1); }, InvalidParameter},
      {"linesI count -1", [&](GpPath* p) { return GdipAddPathLine2I(p, ip, -1); }, InvalidParameter},
      {"lines null points", [&](GpPath* p) { return GdipAddPathLine2(p, nullptr, 2); }, InvalidParameter},
      {"linesI null points", [&](GpPath* p) { return GdipAddPathLine2I(p, nullptr, 2); }, InvalidParameter},
      {"lines NaN", [&](GpPath* p) { return GdipAddPathLine2(p, nanPts, 4); }, InvalidParameter},
      {"lines infinity", [&](GpPath* p) { return GdipAddPathLine2(p, infPts, 4); }, InvalidParameter},
      {"line NaN", [&](GpPath* p) { return GdipAddPathLine(p, 0, kNaN, 1, 1); }, InvalidParameter},
      {"line infinity", [&](GpPath* p) { return GdipAddPathLine(p, 0, 0, kInf, 1); }, InvalidParameter},
      // Counts larger than a path holds are refused before the array is read.
      {"lines huge count", [&](GpPath* p) { return GdipAddPathLine2(p, fp, INT_MAX); }, OutOfMemory},
      {"linesI huge count", [&](GpPath* p) { return GdipAddPathLine2I(p, ip, INT_MAX); }, OutOfMemory},
      {"polygon huge count", [&](GpPath* p) { return GdipAddPathPolygon(p, fp, INT_MAX - 1); }, OutOfMemory},
      {"polygon 2 points", [&](GpPath* p) { return GdipAddPathPolygon(p, fp, 2); }, InvalidParameter},
      {"polygonI 2 points", [&](GpPath* p) { return GdipAddPathPolygonI(p, ip, 2); }, InvalidParameter},
      {"polygon NaN", [&](GpPath* p) { return GdipAddPathPolygon(p, nanPts, 4); }, InvalidParameter},
      {"beziers 3 points", [&](GpPath* p) { return GdipAddPathBeziers(p, fp, 3); }, InvalidParameter},
      {"beziers 5 points", [&](GpPath* p) { return GdipAddPathBeziers(p, fp, 5); }, InvalidParameter},
      {"beziersI 2 points", [&](GpPath* p) { return GdipAddPathBeziersI(p, ip, 2); }, InvalidParameter},
      {"beziers 0 points", [&](GpPath* p) { return GdipAddPathBeziers(p, fp, 0); }, InvalidParameter},
      {"beziers infinity", [&](GpPath* p) { return GdipAddPathBeziers(p, infPts, 4); }, InvalidParameter},
      {"bezier NaN", [&](GpPath* p) { return GdipAddPathBezier(p, 0, 0, 1, 1, kNaN, 2, 3, 3); }, InvalidParameter},
      {"rectangle NaN", [&](GpPath* p) { return GdipAddPathRectangle(p, 0, 0, kNaN, 1); }, InvalidParameter},
      {"rectangle corner overflows", [&](GpPath* p) { return GdipAddPathRectangle(p, 3e38f, 0, 3e38f, 1); },
       InvalidParameter},
      {"ellipse infinity", [&](GpPath* p) { return GdipAddPathEllipse(p, -kInf, 0, 1, 1); }, InvalidParameter},
      {"ellipse corner overflows", [&](GpPath* p) { return GdipAddPathEllipse(p, 0, -3e38f, 1, -3e38f); },
       InvalidParameter},
      // The box fits, but a curve's control points would pass the float range.
      {"arc control points overflow", [&](GpPath* p) { return GdipAddPathArc(p, 3e38f, 0, 3.9e37f, 3.9e37f, -45, 90); },
       InvalidParameter},
      {"arc NaN start", [&](GpPath* p) { return GdipAddPathArc(p, 0, 0, 1, 1, kNaN, 90); }, InvalidParameter},
      {"arc infinite sweep", [&](GpPath* p) { return GdipAddPathArc(p, 0, 0, 1, 1, 0, kInf); }, InvalidParameter},
      {"arcI NaN sweep", [&](GpPath* p) { return GdipAddPathArcI(p, 0, 0, 1, 1, 0, kNaN); }, InvalidParameter},
      {"pie NaN height", [&](GpPath* p) { return GdipAddPathPie(p, 0, 0, 1, kNaN, 0, 90); }, InvalidParameter},
      {"pieI infinite start", [&](GpPath* p) { return GdipAddPathPieI(p, 0, 0, 1, 1, -kInf, 90); }, InvalidParameter},
      {"fill mode 2", [&](GpPath* p) { return GdipSetPathFillMode(p, GpFillMode(2)); }, InvalidParameter},
      {"fill mode -1", [&](GpPath* p) { return GdipSetPathFillMode(p, GpFillMode(-1)); }, InvalidParameter},
      {"get fill mode null", [&](GpPath* p) { return GdipGetPathFillMode(p, nullptr); }, InvalidParameter},
      {"get count null", [&](GpPath* p) { return GdipGetPointCount(p, nullptr); }, InvalidParameter},
      {"clone null out", [&](GpPath* p) { return GdipClonePath(p, nullptr); }, InvalidParameter},
      {"bounds null out", [&](GpPath* p) { return GdipGetPathWorldBounds(p, nullptr, nullptr, nullptr); },
       InvalidParameter},
      {"points of an empty path",
       [&](GpPath* p) {
         PointF out[1];
         // The count 0 equals the path's point count and the buffer is not null, yet the call is
         // still refused.
         return GdipGetPathPoints(p, out, 0);
       },
       InvalidParameter},
  };
  for (const Case& c : cases) {
    GpPath* p = nullptr;
    // A new path per case, so the expected point count is 0 and one case cannot affect the next.
    ASSERT_EQ(GdipCreatePath(FillModeWinding, &p), Ok);
    EXPECT_EQ(c.run(p), c.want) << c.name;
    INT n = -1;
    // Like the -1 in n, this differs from the expected value, so a getter that writes nothing
    // fails the checks below.
    GpFillMode mode = FillModeAlternate;
    GdipGetPointCount(p, &n);
    GdipGetPathFillMode(p, &mode);
    EXPECT_EQ(n, 0) << c.name << " changed the path";
    EXPECT_EQ(mode, FillModeWinding) << c.name << " changed the fill mode";
    GdipDeletePath(p);
  }
}

TEST_F(PathArgsTest, ReadersNeedExactlyThePointCount) {
  GpPath* p = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &p), Ok);
  ASSERT_EQ(GdipAddPathRectangle(p, 0, 0, 2, 2), Ok);
  // Room for six, so even the refused count of 5 would fit; the refusal is about the mismatch with
  // the path's 4 points, not the buffer size.
  PointF pts[6];
  BYTE types[6];
  for (INT count : {-1, 0, 3, 5}) {
    EXPECT_EQ(GdipGetPathPoints(p, pts, count), InvalidParameter) << count;
    EXPECT_EQ(GdipGetPathTypes(p, types, count), InvalidParameter) << count;
  }
  // The count is right here, which leaves the null buffer as the reason.
  EXPECT_EQ(GdipGetPathPoints(p, nullptr, 4), InvalidParameter);
  EXPECT_EQ(GdipGetPathTypes(p, nullptr, 4), InvalidParameter);
  EXPECT_EQ(GdipGetPathPoints(p, pts, 4), Ok);
  EXPECT_EQ(GdipGetPathTypes(p, types, 4), Ok);
  // Point 2 is the corner opposite the origin, 0 + 2. The last point carries the close flag on top
  // of its line type, as the rectangle is a closed figure.
  EXPECT_EQ(pts[2].X, 2);
  EXPECT_EQ(types[3], PathPointTypeLine | PathPointTypeCloseSubpath);
  GdipDeletePath(p);
}

TEST_F(PathArgsTest, BoundsRefuseBadMatrixAndPen) {
  GpPath* p = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &p), Ok);
  GpMatrix* dead = nullptr;
  ASSERT_EQ(GdipCreateMatrix(&dead), Ok);
  GdipDeleteMatrix(dead);
  GpMatrix* live = nullptr;
  ASSERT_EQ(GdipCreateMatrix(&live), Ok);
  RectF r;
  EXPECT_EQ(GdipGetPathWorldBounds(p, &r, dead, nullptr), InvalidParameter);
  // A matrix is not a pen, nor a path a matrix.
  EXPECT_EQ(GdipGetPathWorldBounds(p, &r, nullptr, reinterpret_cast<GpPen*>(live)), InvalidParameter);
  EXPECT_EQ(GdipGetPathWorldBounds(p, &r, reinterpret_cast<GpMatrix*>(p), nullptr), InvalidParameter);
  // The same matrix passes in its proper place, so its refusal as a pen was about the type. An
  // empty path is enough for bounds to succeed.
  EXPECT_EQ(GdipGetPathWorldBounds(p, &r, live, nullptr), Ok);
  GdipDeleteMatrix(live);
  GdipDeletePath(p);
}

TEST_F(PathArgsTest, CreateChecksItsArguments) {
  EXPECT_EQ(GdipCreatePath(FillModeAlternate, nullptr), InvalidParameter);
  GpPath* p = nullptr;
  EXPECT_EQ(GdipCreatePath(GpFillMode(5), &p), InvalidParameter);
  // A refused creation hands out no handle.
  EXPECT_EQ(p, nullptr);
}

TEST(PathStopped, CallsWhileStoppedAnswerNotInitialized) {
  // Starts as TRUE so that a query that writes nothing stops the test at the assertion below.
  BOOL running = TRUE;
  QVGdipGetStartupState(&running, nullptr, nullptr, nullptr);
  // The answers below mean something just while the platform is stopped, so the test ends here if
  // it is running.
  ASSERT_FALSE(running);
  GpPath* p = nullptr;
  EXPECT_EQ(GdipCreatePath(FillModeAlternate, &p), GdiplusNotInitialized);
  EXPECT_EQ(p, nullptr);
  // Checked before the handle: even a null path gets the same answer.
  EXPECT_EQ(GdipAddPathLine(nullptr, 0, 0, 1, 1), GdiplusNotInitialized);
  // A good out-pointer, so the null path is the one bad argument and would give InvalidParameter
  // if it were looked at first.
  INT n = 0;
  EXPECT_EQ(GdipGetPointCount(nullptr, &n), GdiplusNotInitialized);
}

}  // namespace
