// The work region queries do, counted in rows scan-converted: a point test
// or an emptiness test costs the same at every size of the shape, a union
// of many shapes is one sweep, answers are kept until the region or the
// transform changes. Shapes up to 2^24 pixels across answer without running
// out of memory, and every query that works in a window agrees with the
// region's full pixels.
#include <cmath>
#include <random>
#include <vector>

#include "gdiplus/raster/aliased_boxes.h"
#include "platform_fixture.h"
#include "region_test_support.h"
#include "support/pixels.h"

using namespace Gdiplus;
using regiontest::kInfMin;
using regiontest::kInfSize;
using regiontest::Mask;

namespace {

class RegionBudgetTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ASSERT_EQ(GdipCreateFromHDC(canvas_.dc(), &g_), Ok);
  }
  void TearDown() override {
    for (GpRegion* r : regions_) GdipDeleteRegion(r);
    for (GpPath* p : paths_) GdipDeletePath(p);
    GdipDeleteGraphics(g_);
    PlatformTest::TearDown();
  }
  GpRegion* keep(GpRegion* r) {
    regions_.push_back(r);
    return r;
  }
  GpPath* keep(GpPath* p) {
    paths_.push_back(p);
    return p;
  }
  GpPath* ellipsePath(double x, double y, double w, double h) {
    GpPath* p = nullptr;
    EXPECT_EQ(GdipCreatePath(FillModeAlternate, &p), Ok);
    EXPECT_EQ(GdipAddPathEllipse(p, REAL(x), REAL(y), REAL(w), REAL(h)), Ok);
    return keep(p);
  }
  GpRegion* regionOf(GpPath* p) {
    GpRegion* r = nullptr;
    EXPECT_EQ(GdipCreateRegionPath(p, &r), Ok);
    return keep(r);
  }
  // A circle of radius r around the origin.
  GpRegion* circle(double r) { return regionOf(ellipsePath(-r, -r, 2 * r, 2 * r)); }
  GpRegion* clone(GpRegion* r) {
    GpRegion* c = nullptr;
    EXPECT_EQ(GdipCloneRegion(r, &c), Ok);
    return keep(c);
  }

  qvtest::DibCanvas canvas_{32, 32};
  GpGraphics* g_ = nullptr;

 private:
  std::vector<GpRegion*> regions_;
  std::vector<GpPath*> paths_;
};

// Rows scan-converted while f runs.
template <class F>
uint64_t rowsOf(F&& f) {
  const uint64_t before = qv::raster::aliasedBoxRows();
  f();
  return qv::raster::aliasedBoxRows() - before;
}

// The pixel bounds of a circle of radius r around the origin (r a power of
// two, so the curve's ends fall on pixel centres): the top row's span has
// no width, the bottom and right edges hold no centre.
Rect circleBounds(int r) { return Rect(-r, -r + 1, 2 * r, 2 * r - 1); }

TEST_F(RegionBudgetTest, PointAndEmptinessTestsCostTheSameAtEverySize) {
  uint64_t emptinessRows = 0;
  for (int log2 : {8, 12, 16, 20, 22}) {
    const double r = std::ldexp(1.0, log2 - 1);
    SCOPED_TRACE("circle 2^" + std::to_string(log2) + " across");
    GpRegion* region = circle(r);
    BOOL b = 2;
    EXPECT_EQ(rowsOf([&] { EXPECT_EQ(GdipIsVisibleRegionPoint(region, 0.5f, -3.25f, g_, &b), Ok); }), 1u);
    EXPECT_TRUE(b);
    EXPECT_EQ(rowsOf([&] { EXPECT_EQ(GdipIsVisibleRegionPoint(region, REAL(r), 0, g_, &b), Ok); }), 1u);
    EXPECT_FALSE(b);
    const uint64_t rows = rowsOf([&] { EXPECT_EQ(GdipIsEmptyRegion(region, g_, &b), Ok); });
    EXPECT_FALSE(b);
    if (emptinessRows == 0) emptinessRows = rows;
    EXPECT_EQ(rows, emptinessRows);
    EXPECT_LE(rows, 8u);
  }
}

TEST_F(RegionBudgetTest, BoundsCostFarFewerRowsThanTheShapeHas) {
  for (int log2 : {10, 16, 22}) {
    const int r = 1 << (log2 - 1);
    SCOPED_TRACE("circle 2^" + std::to_string(log2) + " across");
    GpRegion* region = circle(r);
    Rect bounds;
    const uint64_t rows = rowsOf([&] { EXPECT_EQ(GdipGetRegionBoundsI(region, g_, &bounds), Ok); });
    EXPECT_TRUE(bounds.Equals(circleBounds(r)))
        << bounds.X << ", " << bounds.Y << ", " << bounds.Width << ", " << bounds.Height;
    // The rows near the four extremes, where the curve is within a few
    // pixels of them, which grow as the root of the size: a 2^22 circle
    // has 4 million rows.
    EXPECT_LT(rows, uint64_t(24 * std::sqrt(double(r)) + 64));
  }
}

TEST_F(RegionBudgetTest, AUnionOfManyShapesIsOneSweep) {
  // Circles of radius 100, 10 px apart: the union is 411 rows tall at 32.
  for (int n : {1, 8, 32}) {
    SCOPED_TRACE(std::to_string(n) + " circles");
    GpRegion* u = regionOf(ellipsePath(-100, -100, 200, 200));
    for (int i = 1; i < n; ++i)
      ASSERT_EQ(GdipCombineRegionPath(u, ellipsePath(-100 + 3 * i, -100 + 10 * i, 200, 200), CombineModeUnion), Ok);
    BOOL b = 2;
    EXPECT_EQ(rowsOf([&] { EXPECT_EQ(GdipIsVisibleRegionPoint(u, 0, 0, g_, &b), Ok); }), 1u);
    EXPECT_TRUE(b);
    HRGN h = nullptr;
    const uint64_t rows = rowsOf([&] { EXPECT_EQ(GdipGetRegionHRgn(u, g_, &h), Ok); });
    ASSERT_NE(h, nullptr);
    // One pass over the rows of the union, not one per circle.
    EXPECT_LE(rows, uint64_t(200 + 10 * (n - 1) + 2));
    // The pixels are those of the circles one by one.
    std::vector<Mask> each;
    for (int i = 0; i < n; ++i) {
      GpRegion* one = regionOf(ellipsePath(-100 + 3 * i, -100 + 10 * i, 200, 200));
      each.push_back(regiontest::maskOfRegion(one, g_, -110, -110, 320, 530));
    }
    const Mask got = regiontest::maskOfHrgn(h, -110, -110, 320, 530);
    const Mask expected = Mask::of(-110, -110, 320, 530, [&](int x, int y) {
      for (const Mask& m : each)
        if (m.at(x, y)) return true;
      return false;
    });
    EXPECT_EQ(got, expected) << regiontest::diff(got, expected);
    DeleteObject(h);
  }
}

// Unions of 1, 8 and 32 ellipses 2^20 pixels across, each 3,000 px right
// and 2,000 px down from the one before: a point test is one row and an
// emptiness test a few, whatever their number; the bounds a small part of
// the union's rows.
TEST_F(RegionBudgetTest, QueriesOfLargeUnionsCostFewRows) {
  constexpr int r = 1 << 19;
  auto unionOf = [&](int n) {
    GpRegion* u = circle(r);
    for (int i = 1; i < n; ++i)
      EXPECT_EQ(GdipCombineRegionPath(u, ellipsePath(-r + 3000 * i, -r + 2000 * i, 2 * r, 2 * r), CombineModeUnion),
                Ok);
    return u;
  };
  for (int n : {1, 8, 32}) {
    SCOPED_TRACE(std::to_string(n) + " ellipses");
    BOOL b = 2;
    GpRegion* u = unionOf(n);
    EXPECT_LE(rowsOf([&] { EXPECT_EQ(GdipIsEmptyRegion(u, g_, &b), Ok); }), 8u);
    EXPECT_FALSE(b);
    u = unionOf(n);
    const int lastRight = r + 3000 * (n - 1) - 2;
    EXPECT_EQ(rowsOf([&] { EXPECT_EQ(GdipIsVisibleRegionPointI(u, lastRight, 2000 * (n - 1), g_, &b), Ok); }), 1u);
    EXPECT_TRUE(b);
    u = unionOf(n);
    Rect bounds;
    const uint64_t rows = rowsOf([&] { EXPECT_EQ(GdipGetRegionBoundsI(u, g_, &bounds), Ok); });
    EXPECT_TRUE(bounds.Equals(Rect(-r, -r + 1, 2 * r + 3000 * (n - 1), 2 * r - 1 + 2000 * (n - 1))))
        << bounds.X << ", " << bounds.Y << ", " << bounds.Width << ", " << bounds.Height;
    // The side sweeps pass the rows where the other ellipses carry their
    // winding into the window, a few thousand per ellipse: far below the
    // million rows of the union.
    EXPECT_LT(rows, uint64_t(24 * std::sqrt(double(r)) + 4000 * n));
    EXPECT_LT(rows, uint64_t(2 * r / 8));
  }
}

// The bounds of a union are searched on the operands that reach farthest
// on each side only: unions of 8 and 32 large ellipses cost what two of
// them do. An operand whose geometry reaches farther than its pixels (a
// needle between pixel centres, an empty sliver) is searched and passed,
// and the next one searched too while its geometry may reach farther.
TEST_F(RegionBudgetTest, UnionBoundsComeFromTheOperandsThatReachFarthest) {
  constexpr int r = 1 << 19;
  uint64_t oneRows = 0;
  for (int n : {1, 8, 32}) {
    SCOPED_TRACE(std::to_string(n) + " ellipses");
    GpRegion* u = circle(r);
    for (int i = 1; i < n; ++i)
      ASSERT_EQ(GdipCombineRegionPath(u, ellipsePath(-r + 3000 * i, -r + 2000 * i, 2 * r, 2 * r), CombineModeUnion),
                Ok);
    Rect bounds;
    const uint64_t rows = rowsOf([&] { EXPECT_EQ(GdipGetRegionBoundsI(u, g_, &bounds), Ok); });
    EXPECT_TRUE(bounds.Equals(Rect(-r, -r + 1, 2 * r + 3000 * (n - 1), 2 * r - 1 + 2000 * (n - 1))));
    if (n == 1) oneRows = rows;
    EXPECT_LE(rows, 2 * oneRows);
  }
  // Away from the origin, so that no empty box passes for a side.
  auto polygon = [&](std::vector<PointF> pts) {
    for (PointF& q : pts) q = PointF(q.X + 1000, q.Y + 700);
    GpPath* p = nullptr;
    EXPECT_EQ(GdipCreatePath(FillModeAlternate, &p), Ok);
    keep(p);
    EXPECT_EQ(GdipAddPathPolygon(p, pts.data(), int(pts.size())), Ok);
    return p;
  };
  // Needles reaching out on every side, their tips between pixel centres.
  GpPath* shapes[] = {
      polygon({{0, 0}, {20, 0}, {20, 20}, {0, 20}}),
      polygon({{0, 9.6f}, {-300, 10.2f}, {0, 10.4f}}),
      polygon({{9.6f, 20}, {10.2f, 400}, {10.4f, 20}}),
      polygon({{30.2f, -50}, {30.4f, -50}, {30.3f, 60}}),         // no pixel centre at all
      polygon({{-250, 30}, {-240, 30}, {-240, 33}, {-250, 33}}),  // beyond the needle's pixels
      ellipsePath(1005, 659.5, 7, 90),
  };
  GpRegion* u = regionOf(shapes[0]);
  for (size_t i = 1; i < sizeof shapes / sizeof shapes[0]; ++i) {
    ASSERT_EQ(GdipCombineRegionPath(u, shapes[i], CombineModeUnion), Ok);
    RectF searched, full;
    ASSERT_EQ(GdipGetRegionBounds(clone(u), g_, &searched), Ok);
    GpRegion* all = clone(u);
    HRGN h = nullptr;
    ASSERT_EQ(GdipGetRegionHRgn(all, g_, &h), Ok);
    DeleteObject(h);
    ASSERT_EQ(GdipGetRegionBounds(all, g_, &full), Ok);  // from the pixels kept
    regiontest::expectRect(searched, full.X, full.Y, full.Width, full.Height);
  }
}

TEST_F(RegionBudgetTest, AnswersAreKeptUntilTheRegionOrTransformChanges) {
  GpRegion* r = circle(1 << 12);
  HRGN h = nullptr;
  ASSERT_EQ(GdipGetRegionHRgn(r, g_, &h), Ok);
  DeleteObject(h);
  // Everything else is read from the pixels kept.
  BOOL b = 2;
  Rect bounds;
  EXPECT_EQ(rowsOf([&] {
              EXPECT_EQ(GdipGetRegionHRgn(r, g_, &h), Ok);
              EXPECT_EQ(GdipIsEmptyRegion(r, g_, &b), Ok);
              EXPECT_EQ(GdipGetRegionBoundsI(r, g_, &bounds), Ok);
              EXPECT_EQ(GdipSetClipRegion(g_, r, CombineModeReplace), Ok);
            }),
            0u);
  DeleteObject(h);
  EXPECT_TRUE(bounds.Equals(circleBounds(1 << 12)));
  // A moved region answers for where it is now.
  ASSERT_EQ(GdipTranslateRegionI(r, 10000, 0), Ok);
  EXPECT_EQ(GdipIsVisibleRegionPointI(r, -4000, 0, g_, &b), Ok);
  EXPECT_FALSE(b);
  EXPECT_EQ(GdipGetRegionBoundsI(r, g_, &bounds), Ok);
  EXPECT_TRUE(bounds.Equals(Rect(10000 - 4096, -4095, 8192, 8191)));
  // So does a region on a surface with another transform.
  ASSERT_EQ(GdipScaleWorldTransform(g_, 0.5f, 0.5f, MatrixOrderPrepend), Ok);
  EXPECT_EQ(GdipIsVisibleRegionPointI(r, 10000 + 4090, 0, g_, &b), Ok);
  EXPECT_TRUE(b);
  EXPECT_EQ(GdipIsVisibleRegionPointI(r, 10000 - 4100, 0, g_, &b), Ok);
  EXPECT_FALSE(b);
  // And a region combined again.
  ASSERT_EQ(GdipResetWorldTransform(g_), Ok);
  ASSERT_EQ(GdipCombineRegionRegion(r, r, CombineModeXor), Ok);
  EXPECT_EQ(GdipIsEmptyRegion(r, g_, &b), Ok);
  EXPECT_TRUE(b);
  GdipResetClip(g_);
}

// Circles 2^21 to 2^24 pixels across keep their true size: the largest
// reaches past the infinite square on every side (its corners are 2^22 *
// sqrt(2) from the centre), is not the infinite region and reads back its
// own bounds.
TEST_F(RegionBudgetTest, ShapesUpTo2To24PixelsAcrossAnswer) {
  for (int log2 : {21, 22, 23, 24}) {
    SCOPED_TRACE("circle 2^" + std::to_string(log2) + " across");
    const int r = 1 << (log2 - 1);
    GpRegion* region = circle(r);
    BOOL b = 2;
    EXPECT_EQ(GdipIsEmptyRegion(clone(region), g_, &b), Ok);
    EXPECT_FALSE(b);
    EXPECT_EQ(GdipIsInfiniteRegion(clone(region), g_, &b), Ok);
    EXPECT_FALSE(b);
    EXPECT_EQ(GdipIsVisibleRegionPointI(clone(region), 1000, -2000, g_, &b), Ok);
    EXPECT_TRUE(b);
    EXPECT_EQ(GdipIsVisibleRegionPointI(clone(region), r - 2, 0, g_, &b), Ok);
    EXPECT_TRUE(b);
    EXPECT_EQ(GdipIsVisibleRegionPointI(clone(region), r + 2, 0, g_, &b), Ok);
    EXPECT_FALSE(b);
    Rect bounds;
    EXPECT_EQ(GdipGetRegionBoundsI(clone(region), g_, &bounds), Ok);
    EXPECT_TRUE(bounds.Equals(circleBounds(r)))
        << bounds.X << ", " << bounds.Y << ", " << bounds.Width << ", " << bounds.Height;
    if (log2 == 21) {
      // The handle of every pixel: a million rows, whose box is the bounds.
      HRGN h = nullptr;
      ASSERT_EQ(GdipGetRegionHRgn(region, g_, &h), Ok);
      ASSERT_NE(h, nullptr);
      RECT box{};
      ASSERT_NE(GetRgnBox(h, &box), 0);
      EXPECT_TRUE(Rect(box.left, box.top, box.right - box.left, box.bottom - box.top).Equals(circleBounds(r)));
      DeleteObject(h);
    }
  }
  // A rectangle that covers the square and more is no more infinite than
  // the circle; the square itself is.
  struct Square {
    RectF world;
    Rect pixels;
    bool infinite;
  };
  const Square squares[] = {
      {RectF(-12e6f, -12e6f, 24e6f, 24e6f), Rect(-12000000, -12000000, 24000000, 24000000), false},
      {RectF(kInfMin - 0.5f, kInfMin - 0.5f, kInfSize, kInfSize), Rect(kInfMin, kInfMin, kInfSize, kInfSize), true}};
  for (const Square& c : squares) {
    GpRegion* region = nullptr;
    ASSERT_EQ(GdipCreateRegionRect(&c.world, &region), Ok);
    keep(region);
    BOOL b = 2;
    EXPECT_EQ(GdipIsInfiniteRegion(region, g_, &b), Ok);
    EXPECT_EQ(bool(b), c.infinite);
    Rect bounds;
    EXPECT_EQ(GdipGetRegionBoundsI(region, g_, &bounds), Ok);
    EXPECT_TRUE(bounds.Equals(c.pixels)) << bounds.X << ", " << bounds.Y << ", " << bounds.Width << ", "
                                         << bounds.Height;
  }
}

// Device space reaches beyond the infinite square (which is only what the
// infinite region stands for): a shape wholly outside it keeps its pixels,
// the same as it has at the origin, moved.
TEST_F(RegionBudgetTest, AShapeOutsideTheSquareKeepsItsPixels) {
  constexpr int kAt = 5000000;  // beyond 2^22
  GpRegion* outside = regionOf(ellipsePath(kAt - 512, kAt - 512, 1024, 1024));
  // A polygon whose corners a float holds exactly there too (floats are
  // half a unit apart at 5e6).
  const PointF corners[] = {{0.5f, -300.5f},  {212.5f, -150}, {290, 40.5f},
                            {-20.5f, 260.5f}, {-250.5f, 30},  {-100, -120.5f}};
  auto polygonAt = [&](float at) {
    std::vector<PointF> pts;
    for (const PointF& c : corners) pts.push_back(PointF(c.X + at, c.Y + at));
    GpPath* p = nullptr;
    EXPECT_EQ(GdipCreatePath(FillModeAlternate, &p), Ok);
    keep(p);
    EXPECT_EQ(GdipAddPathPolygon(p, pts.data(), int(pts.size())), Ok);
    return regionOf(p);
  };
  BOOL b = 2;
  EXPECT_EQ(GdipIsEmptyRegion(outside, g_, &b), Ok);
  EXPECT_FALSE(b);
  EXPECT_EQ(GdipIsInfiniteRegion(outside, g_, &b), Ok);
  EXPECT_FALSE(b);
  EXPECT_EQ(GdipIsVisibleRegionPointI(outside, kAt, kAt + 500, g_, &b), Ok);
  EXPECT_TRUE(b);
  EXPECT_EQ(GdipIsVisibleRegionPointI(outside, kAt + 500, kAt + 500, g_, &b), Ok);
  EXPECT_FALSE(b);
  EXPECT_EQ(GdipIsVisibleRegionPointI(outside, 0, 0, g_, &b), Ok);
  EXPECT_FALSE(b);
  Rect bounds;
  EXPECT_EQ(GdipGetRegionBoundsI(outside, g_, &bounds), Ok);
  Rect expected = circleBounds(512);
  expected.X += kAt;
  expected.Y += kAt;
  EXPECT_TRUE(bounds.Equals(expected)) << bounds.X << ", " << bounds.Y << ", " << bounds.Width << ", " << bounds.Height;
  // The polygon's handle holds its rectangles at home, moved.
  HRGN h = nullptr, at0 = nullptr;
  ASSERT_EQ(GdipGetRegionHRgn(polygonAt(kAt), g_, &h), Ok);
  ASSERT_EQ(GdipGetRegionHRgn(polygonAt(0), g_, &at0), Ok);
  ASSERT_NE(h, nullptr);
  ASSERT_NE(at0, nullptr);
  const std::vector<RECT> far = qvtest::rectsOf(h), near = qvtest::rectsOf(at0);
  DeleteObject(h);
  DeleteObject(at0);
  ASSERT_FALSE(near.empty());
  ASSERT_EQ(far.size(), near.size());
  for (size_t i = 0; i < far.size(); ++i) {
    const RECT& a = far[i];
    const RECT& e = near[i];
    EXPECT_TRUE(a.left - kAt == e.left && a.top - kAt == e.top && a.right - kAt == e.right &&
                a.bottom - kAt == e.bottom)
        << "rectangle " << i;
  }

  // Combined with the infinite region it leaves it infinite, taken from it
  // leaves it too: nothing of the square changed.
  for (CombineMode mode : {CombineModeUnion, CombineModeExclude}) {
    GpRegion* all = nullptr;
    ASSERT_EQ(GdipCreateRegion(&all), Ok);
    keep(all);
    ASSERT_EQ(GdipCombineRegionRegion(all, outside, mode), Ok);
    EXPECT_EQ(GdipIsInfiniteRegion(all, g_, &b), Ok);
    EXPECT_TRUE(b) << mode;
  }

  // A circle across the square's right edge keeps both halves.
  GpRegion* across = regionOf(ellipsePath(-kInfMin - 512.0, -512, 1024, 1024));
  EXPECT_EQ(GdipGetRegionBoundsI(across, g_, &bounds), Ok);
  EXPECT_TRUE(bounds.Equals(Rect(-kInfMin - 512, -511, 1024, 1023)))
      << bounds.X << ", " << bounds.Y << ", " << bounds.Width << ", " << bounds.Height;
}

// Random combinations of polygons (both fill modes, some with only
// vertical and horizontal edges), rectangles and GDI regions, under
// transforms that keep rectangles aligned and ones that turn them: every
// pixel's point test, the bounds, emptiness and infiniteness found by
// windows agree with the full pixels of the region.
TEST_F(RegionBudgetTest, WindowedQueriesAgreeWithTheFullPixels) {
  struct Transform {
    const char* name;
    REAL m[6];
  };
  const Transform transforms[] = {{"identity", {1, 0, 0, 1, 0, 0}},
                                  {"scale", {1.5f, 0, 0, 0.75f, 3.25f, -2.5f}},
                                  {"rotation", {0.8660254f, 0.5f, -0.5f, 0.8660254f, 12, -6}}};
  std::mt19937 rng(20261225);
  auto uniform = [&](float lo, float hi) { return regiontest::uniform(rng, lo, hi); };
  for (const Transform& t : transforms) {
    GpMatrix* m = nullptr;
    ASSERT_EQ(GdipCreateMatrix2(t.m[0], t.m[1], t.m[2], t.m[3], t.m[4], t.m[5], &m), Ok);
    ASSERT_EQ(GdipSetWorldTransform(g_, m), Ok);
    GdipDeleteMatrix(m);
    // Device to world, for the pixel centres.
    const double det = double(t.m[0]) * t.m[3] - double(t.m[1]) * t.m[2];
    auto toWorld = [&](double x, double y, double* wx, double* wy) {
      x -= t.m[4];
      y -= t.m[5];
      *wx = (x * t.m[3] - y * t.m[2]) / det;
      *wy = (y * t.m[0] - x * t.m[1]) / det;
    };
    for (int trial = 0; trial < 12; ++trial) {
      SCOPED_TRACE(std::string(t.name) + " trial " + std::to_string(trial));
      auto operand = [&](GpRegion** out) {
        const int kind = int(rng() % 4);
        if (kind == 3) {
          const int x = int(uniform(-10, 30)), y = int(uniform(-10, 30));
          HRGN h = CreateRectRgn(x, y, x + int(uniform(1, 20)), y + int(uniform(1, 20)));
          ASSERT_EQ(GdipCreateRegionHrgn(h, out), Ok);
          DeleteObject(h);
        } else if (kind == 2) {
          const RectF rc(uniform(-10, 30), uniform(-10, 30), uniform(0.5f, 25), uniform(0.5f, 25));
          ASSERT_EQ(GdipCreateRegionRect(&rc, out), Ok);
        } else {
          GpPath* p = nullptr;
          ASSERT_EQ(GdipCreatePath(rng() % 2 ? FillModeWinding : FillModeAlternate, &p), Ok);
          keep(p);
          std::vector<PointF> pts = regiontest::randomPolygon(rng, 3 + int(rng() % 6), -10, 45);
          if (kind == 1)  // a staircase: vertical and horizontal edges only
            for (size_t i = 1; i < pts.size(); i += 2) pts[i].X = pts[i - 1].X, pts[i].Y = pts[(i + 1) % pts.size()].Y;
          ASSERT_EQ(GdipAddPathPolygon(p, pts.data(), int(pts.size())), Ok);
          ASSERT_EQ(GdipCreateRegionPath(p, out), Ok);
        }
        keep(*out);
      };
      GpRegion* r = nullptr;
      operand(&r);
      for (int step = 0; step < 5; ++step) {
        GpRegion* o = nullptr;
        operand(&o);
        const CombineMode mode = rng() % 3 ? CombineModeUnion : regiontest::kAllModes[rng() % 6];
        ASSERT_EQ(GdipCombineRegionRegion(r, o, mode), Ok);
      }
      // The queries on fresh copies first, so that none reads the pixels
      // the handle below leaves on the region.
      GpRegion* points = clone(r);
      BOOL empty = 2, infinite = 2;
      ASSERT_EQ(GdipIsEmptyRegion(clone(r), g_, &empty), Ok);
      ASSERT_EQ(GdipIsInfiniteRegion(clone(r), g_, &infinite), Ok);
      RectF searched;
      ASSERT_EQ(GdipGetRegionBounds(clone(r), g_, &searched), Ok);
      const Mask byPoints = Mask::of(-8, -8, 48, 48, [&](int x, int y) {
        double wx, wy;
        toWorld(x, y, &wx, &wy);
        BOOL in = 2;
        EXPECT_EQ(GdipIsVisibleRegionPoint(points, REAL(wx), REAL(wy), g_, &in), Ok);
        return in == TRUE;
      });
      HRGN h = nullptr;
      ASSERT_EQ(GdipGetRegionHRgn(r, g_, &h), Ok);
      const Mask full =
          h ? regiontest::maskOfHrgn(h, -8, -8, 48, 48) : Mask::of(-8, -8, 48, 48, [](int, int) { return true; });
      EXPECT_EQ(byPoints, full) << regiontest::diff(byPoints, full);
      EXPECT_EQ(bool(infinite), h == nullptr);
      EXPECT_EQ(bool(empty), h != nullptr && qvtest::rectsOf(h).empty());
      // Bounds from the full pixels the region now keeps.
      RectF fromPixels;
      ASSERT_EQ(GdipGetRegionBounds(r, g_, &fromPixels), Ok);
      regiontest::expectRect(searched, fromPixels.X, fromPixels.Y, fromPixels.Width, fromPixels.Height);
      if (h) DeleteObject(h);
    }
  }
}

}  // namespace
