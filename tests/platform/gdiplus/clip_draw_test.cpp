// Every drawing call honours the clip, aliased and anti-aliased: the same
// drawing on an unclipped and a clipped 32 x 32 white surface gives the
// same pixels inside the clip, to the last bit (the clip cuts coverage at
// pixel boundaries and never moves it), and leaves every pixel outside
// untouched. The clip is two rectangles with a triangle xor-ed across them.
#include <functional>
#include <string>
#include <vector>

#include "draw_test_fixture.h"
#include "region_test_support.h"

using namespace Gdiplus;
using regiontest::Mask;

namespace {

// Runs each drawing call on two surfaces, g_ from the base fixture and the clipped c_, and
// compares them pixel by pixel. A Drawing pairs a name with a lambda that takes whichever of the
// brush, pen and path it needs, and cases() crosses the table with both smoothing settings. SetUp
// builds the clip, the test body draws the same thing on both surfaces, and the clip read back as
// a mask decides what each pixel should hold.
struct Drawing {
  const char* name;
  std::function<GpStatus(GpGraphics*, GpBrush*, GpPen*, GpPath*)> draw;
};

struct Case {
  Drawing drawing;
  bool antialias;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter in
// failure messages.
void PrintTo(const Case& c, std::ostream* os) { *os << c.drawing.name << (c.antialias ? " anti-aliased" : " aliased"); }

class ClipDraw : public DrawTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    clipped_.fill(0xFFFFFFFFu);
    ASSERT_EQ(GdipCreateFromHDC(clipped_.dc(), &c_), Ok);
    // Replace comes first because a new surface has an unlimited clip, and a union with that would
    // stay unlimited.
    ASSERT_EQ(GdipSetClipRectI(c_, 3, 3, 12, 20, CombineModeReplace), Ok);
    ASSERT_EQ(GdipSetClipRectI(c_, 18, 6, 10, 10, CombineModeUnion), Ok);
    GpPath* tri = path();
    const PointF pts[] = {PointF(0.5f, 28.5f), PointF(30.2f, 20.7f), PointF(12.3f, 1.4f)};
    ASSERT_EQ(GdipAddPathPolygon(tri, pts, 3), Ok);
    // Xor cuts the triangle out where it overlaps the rectangles and adds it where it does not,
    // giving the clip slanted edges and gaps.
    ASSERT_EQ(GdipSetClipPath(c_, tri, CombineModeXor), Ok);
    if (GetParam().antialias) {
      antialias();
      // Both surfaces need the same smoothing mode, or their edge pixels would differ for reasons
      // unrelated to the clip.
      ASSERT_EQ(GdipSetSmoothingMode(c_, SmoothingModeAntiAlias), Ok);
    }
  }
  void TearDown() override {
    // The graphics object goes before clipped_, whose DC it draws on; that member is destroyed
    // only after TearDown.
    GdipDeleteGraphics(c_);
    if (HasFailure()) ADD_FAILURE() << "clipped picture: " << clipped_.dump(qvtest::currentTestName() + "_clipped");
    DrawTest::TearDown();
  }

  qvtest::DibCanvas clipped_{kSize, kSize};
  GpGraphics* c_ = nullptr;
};

TEST_P(ClipDraw, InsideMatchesUnclippedOutsideUntouched) {
  const Drawing& d = GetParam().drawing;
  GpBrush* b = brush(0xC0204080u);
  GpPen* p = pen(3.0f, 0xE0802010u);
  GpPath* shape = path(FillModeWinding);
  ASSERT_EQ(GdipAddPathEllipse(shape, 1.3f, 2.6f, 29.1f, 26.2f), Ok);
  // A lone line encloses no area, so it adds nothing to a fill and shows only when the path is
  // stroked.
  ASSERT_EQ(GdipAddPathLine(shape, 2, 30, 30, 1.5f), Ok);
  ASSERT_EQ(d.draw(g_, b, p, shape), Ok);
  ASSERT_EQ(d.draw(c_, b, p, shape), Ok);
  Mask clip = regiontest::maskOfClip(c_, 0, 0, kSize, kSize);
  int inside = 0, outside = 0, wrong = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const uint32_t full = canvas_.at(x, y), got = clipped_.at(x, y);
      const bool drawn = (full & 0xFFFFFF) != kWhite;
      const uint32_t want = clip.at(x, y) ? full : 0xFFFFFFFFu;
      (clip.at(x, y) ? inside : outside) += drawn;
      // Only the 24 colour bits are compared; the top byte is ignored.
      if ((got & 0xFFFFFF) != (want & 0xFFFFFF)) {
        // Only the first eight bad pixels are reported one by one, but all are counted, so a
        // broken clip cannot flood the log with up to 1024 messages.
        if (wrong < 8)
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") " << std::hex << got << " want " << want
                        << (clip.at(x, y) ? " inside" : " outside");
        ++wrong;
      }
    }
  EXPECT_EQ(wrong, 0);
  // The drawing reaches both sides of the clip, so both checks mean something.
  EXPECT_GT(inside, 10);
  EXPECT_GT(outside, 10);
}

// Many coordinates are fractional, so edges fall inside pixels and anti-aliasing yields partial
// coverage, where even a slight shift caused by the clip would show.
const Drawing kDrawings[] = {
    {"FillRectangle",
     [](GpGraphics* g, GpBrush* b, GpPen*, GpPath*) { return GdipFillRectangle(g, b, 1.5f, 2.25f, 27.3f, 24.6f); }},
    {"FillRectangles",
     [](GpGraphics* g, GpBrush* b, GpPen*, GpPath*) {
       // The rectangles leave a gap from x 12.7 to 14.7, so one call has to clip two separate
       // shapes.
       const RectF r[] = {RectF(0.5f, 0.5f, 12.2f, 31), RectF(14.7f, 4.1f, 16, 20.3f)};
       return GdipFillRectangles(g, b, r, 2);
     }},
    {"FillPolygon",
     [](GpGraphics* g, GpBrush* b, GpPen*, GpPath*) {
       // The second and fourth edges cross, which makes this a self-intersecting outline.
       const PointF pts[] = {PointF(1, 1), PointF(31, 4.5f), PointF(4.2f, 30.3f), PointF(27.7f, 27.1f)};
       return GdipFillPolygon(g, b, pts, 4, FillModeAlternate);
     }},
    {"FillEllipse",
     [](GpGraphics* g, GpBrush* b, GpPen*, GpPath*) { return GdipFillEllipse(g, b, 0.7f, 1.9f, 30, 27.4f); }},
    {"FillPie", [](GpGraphics* g, GpBrush* b, GpPen*, GpPath*) { return GdipFillPie(g, b, -4, -2, 38, 36, 10, 290); }},
    {"FillPath", [](GpGraphics* g, GpBrush* b, GpPen*, GpPath* p) { return GdipFillPath(g, b, p); }},
    {"DrawLine",
     [](GpGraphics* g, GpBrush*, GpPen* p, GpPath*) { return GdipDrawLine(g, p, 0.3f, 2.7f, 31.2f, 29.9f); }},
    {"DrawRectangle",
     [](GpGraphics* g, GpBrush*, GpPen* p, GpPath*) { return GdipDrawRectangle(g, p, 2.5f, 4.5f, 26, 20); }},
    {"DrawEllipse",
     [](GpGraphics* g, GpBrush*, GpPen* p, GpPath*) { return GdipDrawEllipse(g, p, 1.2f, 1.2f, 29, 29); }},
    {"DrawArc", [](GpGraphics* g, GpBrush*, GpPen* p, GpPath*) { return GdipDrawArc(g, p, 2, 3, 28, 26, 200, 250); }},
    {"DrawPath", [](GpGraphics* g, GpBrush*, GpPen* p, GpPath* path) { return GdipDrawPath(g, p, path); }},
    {"Clear", [](GpGraphics* g, GpBrush*, GpPen*, GpPath*) { return GdipGraphicsClear(g, 0xFF336699u); }},
};

std::vector<Case> cases() {
  std::vector<Case> v;
  for (const Drawing& d : kDrawings)
    for (bool aa : {false, true}) v.push_back({d, aa});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Calls, ClipDraw, ::testing::ValuesIn(cases()), [](const ::testing::TestParamInfo<Case>& i) {
  // Test names may hold only letters, digits and underscores, so a drawing's name must keep to
  // those and be unique in the table.
  return std::string(i.param.drawing.name) + (i.param.antialias ? "_AntiAliased" : "_Aliased");
});

}  // namespace
