// Text filled from cached glyph coverage: a text path (and a drawn string)
// is painted from per-glyph masks placed at the nearest eighth of a pixel,
// and a text path widens one cached glyph at a time. Both stay within the
// anti-aliasing of the edges of what filling or widening the same points
// as a plain path gives; a path changed after the text was added is a
// plain path again.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/handle_table.h"
#include "gdiplus/geometry/path_object.h"
#include "gdiplus/raster/widened_outlines.h"
#include "gdiplus/raster_device/outline_masks.h"
#include "text_test_support.h"

using namespace Gdiplus;

namespace {

// A mask lies at most 1/16 pixel from the outline on each axis. An edge
// moved by (dx, dy) changes a pixel's coverage by at most its length inside
// the pixel times the move across it: up to sqrt(2) x sqrt(2) / 16 of the
// pixel for a diagonal edge, 32 levels of 255.
constexpr int kEdgeLevels = 32;

int largestChannelDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (int shift = 0; shift < 32; shift += 8)
      worst = std::max(worst, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
  return worst;
}

int inked(const std::vector<uint32_t>& picture) {
  return int(std::count_if(picture.begin(), picture.end(), [](uint32_t p) { return p != 0xFFFFFFFFu; }));
}

}  // namespace

class TextMasksTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    arial_ = family(u"Arial");
  }

  // A copy of the path that is only points and types: filled and widened
  // as any other path.
  GpPath* plainCopy(GpPath* p) {
    GpPath* copy = nullptr;
    EXPECT_EQ(GdipClonePath(p, &copy), Ok);
    qv::lookup<qv::PathObject>(copy)->data.run.reset();
    plain_.push_back(copy);
    return copy;
  }
  void TearDown() override {
    for (GpPath* p : plain_) GdipDeletePath(p);
    TextTest::TearDown();
  }
  std::vector<uint32_t> filled(GpPath* p, Gdiplus::ARGB color = 0xFF000000u) {
    clear();
    EXPECT_EQ(GdipFillPath(g_, brush(color), p), Ok);
    return picture();
  }
  GpPath* text(const char16_t* s, float em, int style = 0, RectF at = RectF(2.3f, 3.6f, 0, 0)) {
    GpPath* p = path();
    EXPECT_EQ(GdipAddPathString(p, w(s), -1, arial_, style, em, &at, nullptr), Ok);
    return p;
  }

  GpFontFamily* arial_ = nullptr;
  std::vector<GpPath*> plain_;
};

TEST_F(TextMasksTest, TextFromCachedCoverageStaysWithinTheEdgesOfThePathFill) {
  ASSERT_EQ(GdipSetSmoothingMode(g_, SmoothingModeAntiAlias), Ok);
  const struct {
    const char* what;
    const char16_t* text;  // letters of its own, so that its masks are new
    float angle, scale;
    int style;
    bool clipped, copy;
  } cases[] = {
      {"plain", u"Waffle", 0, 1, 0, false, false},
      {"rotated", u"Waffle", 25, 1, 0, false, false},
      {"scaled", u"Waffle", 0, 1.7f, 0, false, false},
      {"bold italic, glyphs overlapping", u"Waffle", 0, 1, FontStyleBold | FontStyleItalic, false, false},
      {"clipped", u"Jumps", 0, 1, 0, true, false},
      {"source copy", u"Query", 0, 1, 0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(GdipResetWorldTransform(g_), Ok);
    ASSERT_EQ(GdipRotateWorldTransform(g_, c.angle, MatrixOrderAppend), Ok);
    ASSERT_EQ(GdipScaleWorldTransform(g_, c.scale, c.scale, MatrixOrderAppend), Ok);
    ASSERT_EQ(GdipResetClip(g_), Ok);
    if (c.clipped) {
      ASSERT_EQ(GdipSetClipRect(g_, 10.5f, 0, 30, 40, CombineModeReplace), Ok);
    }
    ASSERT_EQ(GdipSetCompositingMode(g_, c.copy ? CompositingModeSourceCopy : CompositingModeSourceOver), Ok);
    GpPath* glyphs = text(c.text, 17, c.style);
    const size_t masksBefore = qv::cachedMaskCount();
    // Opaque, so that channels show coverage; translucent where copied.
    const Gdiplus::ARGB color = c.copy ? 0x80203040u : 0xFF203040u;
    const std::vector<uint32_t> cached = filled(glyphs, color);
    EXPECT_GT(qv::cachedMaskCount(), masksBefore) << "drawn from masks";
    const std::vector<uint32_t> exact = filled(plainCopy(glyphs), color);
    EXPECT_GT(inked(exact), 60);
    const int difference = largestChannelDifference(cached, exact);
    EXPECT_LE(difference, kEdgeLevels);
    RecordProperty(c.what, difference);
  }
}

TEST_F(TextMasksTest, DrawnStringIsTheFilledTextPath) {
  GpFont* f = font(arial_, 19);
  const RectF at(1.7f, 2.2f, 0, 0);
  clear();
  ASSERT_EQ(GdipDrawString(g_, w(u"Quay"), -1, f, &at, nullptr, brush()), Ok);
  const std::vector<uint32_t> drawn = picture();
  ASSERT_EQ(GdipSetSmoothingMode(g_, SmoothingModeAntiAlias), Ok);
  GpPath* p = path();
  ASSERT_EQ(GdipAddPathString(p, w(u"Quay"), -1, arial_, 0, 19, &at, nullptr), Ok);
  EXPECT_TRUE(filled(p) == drawn);
  EXPECT_LE(largestChannelDifference(filled(plainCopy(p)), drawn), kEdgeLevels);
}

// Widened glyph by glyph, the outline is the one the whole path widens to,
// but for float rounding where the glyphs' pieces are moved into place.
TEST_F(TextMasksTest, TextPathWidensAsThePlainPath) {
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen1(0xFF000000u, 5, UnitWorld, &pen), Ok);
  ASSERT_EQ(GdipSetPenLineJoin(pen, LineJoinRound), Ok);
  GpPath* glyphs = text(u"Halo", 18);
  GpPath* plain = plainCopy(glyphs);
  const size_t widenedBefore = qv::raster::cachedWidenedCount();
  ASSERT_EQ(GdipWidenPath(glyphs, pen, nullptr, 0.25f), Ok);
  EXPECT_GT(qv::raster::cachedWidenedCount(), widenedBefore) << "widened glyph by glyph";
  ASSERT_EQ(GdipWidenPath(plain, pen, nullptr, 0.25f), Ok);
  GdipDeletePen(pen);

  INT count = 0, plainCount = 0;
  ASSERT_EQ(GdipGetPointCount(glyphs, &count), Ok);
  ASSERT_EQ(GdipGetPointCount(plain, &plainCount), Ok);
  ASSERT_EQ(count, plainCount);
  ASSERT_GT(count, 100);
  std::vector<PointF> points(count), plainPoints(count);
  std::vector<BYTE> types(count), plainTypes(count);
  ASSERT_EQ(GdipGetPathPoints(glyphs, points.data(), count), Ok);
  ASSERT_EQ(GdipGetPathPoints(plain, plainPoints.data(), count), Ok);
  ASSERT_EQ(GdipGetPathTypes(glyphs, types.data(), count), Ok);
  ASSERT_EQ(GdipGetPathTypes(plain, plainTypes.data(), count), Ok);
  EXPECT_TRUE(types == plainTypes);
  double worst = 0;
  for (INT i = 0; i < count; ++i)
    worst = std::max(
        {worst, std::fabs(double(points[i].X) - plainPoints[i].X), std::fabs(double(points[i].Y) - plainPoints[i].Y)});
  EXPECT_LT(worst, 1e-3);
  FillMode mode = FillModeAlternate;
  ASSERT_EQ(GdipGetPathFillMode(glyphs, &mode), Ok);
  EXPECT_EQ(mode, FillModeWinding);

  ASSERT_EQ(GdipSetSmoothingMode(g_, SmoothingModeAntiAlias), Ok);
  EXPECT_LE(largestChannelDifference(filled(glyphs), filled(plainCopy(plain))), kEdgeLevels);
}

// Whatever changes a text path, or asks for what glyph masks cannot give,
// gets the pixels of the plain path exactly.
TEST_F(TextMasksTest, ChangedOrUnsuitedTextPathsFillAsPlainPaths) {
  ASSERT_EQ(GdipSetSmoothingMode(g_, SmoothingModeAntiAlias), Ok);
  {
    SCOPED_TRACE("a point moved, the count kept");
    GpPath* p = text(u"Wave", 20);
    std::vector<PointF>& pts = qv::lookup<qv::PathObject>(p)->data.points;
    for (PointF& pt : pts) pt.X += 0.4f;
    EXPECT_TRUE(filled(p) == filled(plainCopy(p)));
  }
  {
    SCOPED_TRACE("a line added");
    GpPath* p = text(u"Wave", 20);
    ASSERT_EQ(GdipAddPathLine(p, 2, 30, 80, 34), Ok);
    EXPECT_TRUE(filled(p) == filled(plainCopy(p)));
  }
  {
    SCOPED_TRACE("text added to a path that had a figure");
    GpPath* p = path();
    ASSERT_EQ(GdipAddPathLine(p, 2, 30, 80, 34), Ok);
    const RectF at(2.3f, 3.6f, 0, 0);
    ASSERT_EQ(GdipAddPathString(p, w(u"Wave"), -1, arial_, 0, 20, &at, nullptr), Ok);
    EXPECT_TRUE(filled(p) == filled(plainCopy(p)));
  }
  {
    SCOPED_TRACE("glyphs larger than a mask");
    GpPath* p = text(u"W", 420, 0, RectF(-150, -120, 0, 0));
    const std::vector<uint32_t> big = filled(p);
    EXPECT_GT(inked(big), 200);
    EXPECT_TRUE(big == filled(plainCopy(p)));
  }
  {
    SCOPED_TRACE("aliased");
    ASSERT_EQ(GdipSetSmoothingMode(g_, SmoothingModeNone), Ok);
    GpPath* p = text(u"Wave", 20);
    EXPECT_TRUE(filled(p) == filled(plainCopy(p)));
  }
}

// Stroked, a text path is the union of its glyphs' world widenings where
// the pen is at least a pixel wide across, painted from masks; thinner
// pens and aliased strokes give exactly the plain path's pixels.
TEST_F(TextMasksTest, TextPathStrokesAsThePlainPath) {
  const struct {
    const char* what;
    float width, scaleX, scaleY, angle;
    bool antialias, fromMasks;
  } cases[] = {
      {"one pixel", 1, 1, 1, 0, true, true},       {"turned and scaled", 1.5f, 2, 2, 30, true, true},
      {"scaled unevenly", 1, 3, 1, 0, true, true}, {"thinner than a pixel", 0.5f, 1, 1, 0, true, false},
      {"aliased", 2, 1, 1, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(GdipResetWorldTransform(g_), Ok);
    ASSERT_EQ(GdipScaleWorldTransform(g_, c.scaleX, c.scaleY, MatrixOrderAppend), Ok);
    ASSERT_EQ(GdipRotateWorldTransform(g_, c.angle, MatrixOrderAppend), Ok);
    ASSERT_EQ(GdipSetSmoothingMode(g_, c.antialias ? SmoothingModeAntiAlias : SmoothingModeNone), Ok);
    GpPen* pen = nullptr;
    ASSERT_EQ(GdipCreatePen1(0xFF000000u, c.width, UnitWorld, &pen), Ok);
    ASSERT_EQ(GdipSetPenLineJoin(pen, LineJoinRound), Ok);
    // Letters of each case's own, so that its widenings are new.
    const char16_t* letters[] = {u"Shade", u"Turn", u"Wide", u"Thin", u"Jag"};
    GpPath* glyphs = text(letters[&c - cases], 15, 0, RectF(1.6f, 0.3f, 0, 0));
    const size_t widenedBefore = qv::raster::cachedWidenedCount();
    clear();
    ASSERT_EQ(GdipDrawPath(g_, pen, glyphs), Ok);
    const std::vector<uint32_t> stroked = picture();
    EXPECT_EQ(qv::raster::cachedWidenedCount() > widenedBefore, c.fromMasks);
    clear();
    ASSERT_EQ(GdipDrawPath(g_, pen, plainCopy(glyphs)), Ok);
    const std::vector<uint32_t> exact = picture();
    GdipDeletePen(pen);
    EXPECT_GT(inked(exact), 60);
    if (c.fromMasks) {
      const int difference = largestChannelDifference(stroked, exact);
      EXPECT_LE(difference, kEdgeLevels);
      RecordProperty(c.what, difference);
    } else {
      EXPECT_TRUE(stroked == exact);
    }
  }
}
