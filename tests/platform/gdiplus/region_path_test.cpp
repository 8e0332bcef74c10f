// Regions of paths and rotated rectangles against the aliased fill of the
// same shape on a 32 x 32 white surface: the region holds exactly the
// pixels the fill paints, for seeded random polygons under both fill
// modes, with and without a world transform, and for curved paths.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "draw_test_fixture.h"
#include "region_test_support.h"

using namespace Gdiplus;
using regiontest::Mask;

namespace {

struct Transform {
  const char* name;
  float rotate, scale, dx, dy;
};

void PrintTo(const Transform& t, std::ostream* os) { *os << t.name; }

class RegionOfPath : public DrawTest, public ::testing::WithParamInterface<Transform> {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    const Transform& t = GetParam();
    ASSERT_EQ(GdipTranslateWorldTransform(g_, t.dx, t.dy, MatrixOrderPrepend), Ok);
    ASSERT_EQ(GdipRotateWorldTransform(g_, t.rotate, MatrixOrderPrepend), Ok);
    ASSERT_EQ(GdipScaleWorldTransform(g_, t.scale, t.scale, MatrixOrderPrepend), Ok);
  }
  Mask drawn() const {
    return Mask::of(0, 0, kSize, kSize, [&](int x, int y) { return lit(x, y); });
  }
  // The region of the path on this surface, over the canvas.
  Mask regionOf(GpPath* p) {
    GpRegion* r = nullptr;
    EXPECT_EQ(GdipCreateRegionPath(p, &r), Ok);
    Mask m = regiontest::maskOfRegion(r, g_, 0, 0, kSize, kSize);
    GdipDeleteRegion(r);
    return m;
  }
  // The region must not reach outside the canvas either when the shape
  // does not: counted over a larger window.
  int regionPixels(GpPath* p) {
    GpRegion* r = nullptr;
    EXPECT_EQ(GdipCreateRegionPath(p, &r), Ok);
    int n = regiontest::maskOfRegion(r, g_, -64, -64, 160, 160).count();
    GdipDeleteRegion(r);
    return n;
  }
};

TEST_P(RegionOfPath, RandomPolygonsEqualTheirAliasedFill) {
  GpBrush* black = brush();
  // Points spread over the canvas and a little beyond, in world units that
  // the transform maps back over the canvas.
  for (uint32_t seed = 1; seed <= 120; ++seed) {
    std::mt19937 rng(seed);
    const int n = 3 + int(rng() % 10);
    std::vector<PointF> pts = regiontest::randomPolygon(rng, n, -3, 35);
    for (GpFillMode mode : {FillModeAlternate, FillModeWinding}) {
      clear();
      GpPath* p = path(mode);
      ASSERT_EQ(GdipAddPathPolygon(p, pts.data(), n), Ok);
      ASSERT_EQ(GdipFillPath(g_, black, p), Ok);
      Mask want = drawn();
      Mask got = regionOf(p);
      ASSERT_EQ(got, want) << "seed " << seed << " mode " << mode << ": " << regiontest::diff(got, want);
    }
  }
}

// A rectangle region under the transform (rotated: through the scan
// converter) holds the pixels an aliased FillRectangle paints.
TEST_P(RegionOfPath, RectangleRegionEqualsItsAliasedFill) {
  GpBrush* black = brush();
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    std::mt19937 rng(seed);
    const float x = regiontest::uniform(rng, -2, 20), y = regiontest::uniform(rng, -2, 20);
    const float w = regiontest::uniform(rng, 0.3f, 16), h = regiontest::uniform(rng, 0.3f, 16);
    clear();
    ASSERT_EQ(GdipFillRectangle(g_, black, x, y, w, h), Ok);
    GpRegion* r = nullptr;
    const RectF rc(x, y, w, h);
    ASSERT_EQ(GdipCreateRegionRect(&rc, &r), Ok);
    Mask got = regiontest::maskOfRegion(r, g_, 0, 0, kSize, kSize);
    GdipDeleteRegion(r);
    Mask want = drawn();
    ASSERT_EQ(got, want) << "seed " << seed << ": " << regiontest::diff(got, want);
  }
}

// Curves are flattened as the fill flattens them.
TEST_P(RegionOfPath, CurvedPathsEqualTheirAliasedFill) {
  GpBrush* black = brush();
  GpPath* p = path(FillModeAlternate);
  ASSERT_EQ(GdipAddPathEllipse(p, 2.3f, 3.1f, 20.5f, 13.7f), Ok);
  ASSERT_EQ(GdipAddPathPie(p, 8, 6, 22, 22, 30, 240), Ok);
  ASSERT_EQ(GdipAddPathBezier(p, 0, 30, 10, -10, 20, 50, 31, 2), Ok);
  ASSERT_EQ(GdipFillPath(g_, black, p), Ok);
  Mask want = drawn();
  Mask got = regionOf(p);
  EXPECT_EQ(got, want) << regiontest::diff(got, want);
  EXPECT_GT(want.count(), 100);
}

TEST_P(RegionOfPath, ShapeInsideTheCanvasStaysInside) {
  GpPath* p = path(FillModeWinding);
  // Inside the canvas under every transform of the table.
  const PointF pts[] = {PointF(6, 6), PointF(14, 8), PointF(9, 14)};
  ASSERT_EQ(GdipAddPathPolygon(p, pts, 3), Ok);
  GpBrush* black = brush();
  ASSERT_EQ(GdipFillPath(g_, black, p), Ok);
  EXPECT_EQ(regionPixels(p), litCount());
}

const Transform kTransforms[] = {
    {"identity", 0, 1, 0, 0},
    {"rotated", 23, 1.25f, 16, -4},
    {"quarter_turn", 90, 1, 31, 0},
    {"shrunk", -10, 0.6f, 4, 8},
};

INSTANTIATE_TEST_SUITE_P(Transforms, RegionOfPath, ::testing::ValuesIn(kTransforms),
                         [](const ::testing::TestParamInfo<Transform>& i) { return std::string(i.param.name); });

}  // namespace
