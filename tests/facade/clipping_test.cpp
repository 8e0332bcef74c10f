// The facade's clipping, region and path operations on a 32 x 32 white
// canvas: what they answer and hand out, which surface or path keeps a
// failure, the handles they read back pixel for pixel (GetRegionData), and
// the scratch path made through the interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "facade/facade_fixture.h"
#include "gdiplus/core/test_switches.h"
#include "support/regions.h"

using Gdiplus::Graphics;
using Gdiplus::GraphicsPath;
using Gdiplus::Ok;
using Gdiplus::Point;
using Gdiplus::Rect;

namespace {

// Both colours are opaque, so a fully covered pixel ends up exactly kInk and an untouched one
// exactly kPaper. A partly covered pixel would equal neither, which is why the helpers compare for
// equality.
constexpr uint32_t kPaper = 0xFFFFFFFFu;
constexpr QVColor kInk = 0xFF102030u;

using qvtest::rectsOf;

// Which of the 32 x 32 pixels an HRGN holds.
std::vector<bool> pixelsOf(HRGN h) {
  // One flag per pixel, row by row: pixel (3, 5) sits at 5 * 32 + 3 = 163. Every mask in these
  // tests uses this layout, so two of them compare with a plain ==.
  std::vector<bool> m(32 * 32, false);
  // RECT's right and bottom are exclusive. The bounds are cut to 0..32 because a region may reach
  // past the canvas, and an uncut x would write into a neighbouring row or outside the vector.
  for (const RECT& r : rectsOf(h))
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, 32); ++y)
      for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, 32); ++x) m[size_t(y) * 32 + x] = true;
  return m;
}

class Clipping : public qvfacadetest::SurfaceTest {
 protected:
  // The base SetUp goes first, since the canvas is filled right after it. If the brush cannot be
  // made, the fatal assertion keeps the test body from running, but TearDown still runs and then
  // hands DeleteBrush a null brush, which it accepts.
  void SetUp() override {
    SurfaceTest::SetUp();
    canvas.fill(kPaper);
    facade.CreateSolidBrush(&kInk, &brush);
    ASSERT_NE(brush, nullptr);
  }
  // The brush is given back while the base fixture is still up, in the reverse order of SetUp.
  void TearDown() override {
    facade.DeleteBrush(&brush);
    SurfaceTest::TearDown();
  }
  // Fills the whole canvas through the surface: what shows is the clip.
  void paintAll() {
    // Spans -5 to 45 on both axes, so the canvas border lies well inside the fill and no border
    // pixel is partly covered. This holds only under an identity transform; ClipThenTransform
    // brings its own, larger rectangle.
    const Rect all(-5, -5, 50, 50);
    ASSERT_TRUE(facade.FillRect(&all, graphics, brush));
  }
  int inked() const { return canvas.count(kInk); }
  std::vector<bool> inkedPixels() const {
    std::vector<bool> m(32 * 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) m[size_t(y) * 32 + x] = canvas.at(x, y) == kInk;
    return m;
  }
  // Takes edges, not a size, with right and bottom exclusive: Rect(3, 5, 10, 7) corresponds to
  // rectPixels(3, 5, 13, 12).
  static std::vector<bool> rectPixels(int l, int t, int r, int b) {
    std::vector<bool> m(32 * 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) m[size_t(y) * 32 + x] = x >= l && x < r && y >= t && y < b;
    return m;
  }

  Gdiplus::Brush* brush = nullptr;
};

TEST_F(Clipping, CreatePathNeedsASurfaceAndUsesTheAlternateRule) {
  EXPECT_EQ(facade.CreatePath(nullptr), nullptr);
  GraphicsPath* path = facade.CreatePath(graphics);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->GetLastStatus(), Ok);
  // Starts as the other fill mode, so the alternate answer below can only have come from the call.
  GpFillMode mode = Gdiplus::FillModeWinding;
  ASSERT_EQ(GdipGetPathFillMode(path->nativePath, &mode), Ok);
  EXPECT_EQ(mode, Gdiplus::FillModeAlternate);
  EXPECT_TRUE(facade.DeletePath(&path));
  EXPECT_EQ(path, nullptr);
}

TEST_F(Clipping, CreatePathWhoseRecordCannotBeHadIsNull) {
  // The failing allocation is armed for the one CreatePath call and switched off before anything
  // else allocates. An unchanged live count then shows that the failed attempt left no half-made
  // object.
  const UINT live = QVGdipLiveObjectCount();
  QVGdipFailNthAllocation(1);
  GraphicsPath* path = facade.CreatePath(graphics);
  QVGdipFailNthAllocation(0);
  EXPECT_EQ(path, nullptr);
  EXPECT_EQ(QVGdipLiveObjectCount(), live);
}

TEST_F(Clipping, AddPathPolygonKeepsFailuresInThePath) {
  const Point pts[] = {{1, 1}, {10, 1}, {5, 9}};
  EXPECT_FALSE(facade.AddPathPolygon(pts, 3, nullptr));
  GraphicsPath* path = facade.CreatePath(graphics);
  ASSERT_NE(path, nullptr);
  EXPECT_TRUE(facade.AddPathPolygon(pts, 3, path));
  EXPECT_EQ(path->GetLastStatus(), Ok);
  EXPECT_FALSE(facade.AddPathPolygon(pts, 2, path)) << "a polygon needs three points";
  EXPECT_FALSE(facade.AddPathPolygon(nullptr, 3, path));
  EXPECT_EQ(path->GetLastStatus(), Gdiplus::InvalidParameter);
  EXPECT_EQ(graphics->GetLastStatus(), Ok) << "the surface keeps nothing of the path's failures";
  // Three points are those of the first triangle: neither the two-point call nor the null one
  // added anything before failing.
  INT count = 0;
  ASSERT_EQ(GdipGetPointCount(path->nativePath, &count), Ok);
  EXPECT_EQ(count, 3);
  facade.DeletePath(&path);
}

// Two squares overlapping in {8, 8}-{12, 12}: under the alternate rule the
// overlap is outside the region.
TEST_F(Clipping, PathRegionOfTwoPolygonsUsesTheAlternateRule) {
  GraphicsPath* path = facade.CreatePath(graphics);
  ASSERT_NE(path, nullptr);
  const Point a[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
  const Point b[] = {{8, 8}, {20, 8}, {20, 20}, {8, 20}};
  ASSERT_TRUE(facade.AddPathPolygon(a, 4, path));
  ASSERT_TRUE(facade.AddPathPolygon(b, 4, path));
  HRGN region = nullptr;
  ASSERT_TRUE(facade.GetPathRegion(graphics, path, &region));
  ASSERT_NE(region, nullptr);
  std::vector<bool> want(32 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Under the alternate rule a pixel belongs to the region when an odd number of the squares
      // hold it, which for two squares is inA != inB. Pixel (10, 10) is in both and drops out, (3,
      // 3) is only in the first and (19, 19) only in the second.
      const bool inA = x >= 2 && x < 12 && y >= 2 && y < 12, inB = x >= 8 && x < 20 && y >= 8 && y < 20;
      want[size_t(y) * 32 + x] = inA != inB;
    }
  EXPECT_EQ(pixelsOf(region), want);
  EXPECT_FALSE(PtInRegion(region, 10, 10));
  EXPECT_TRUE(PtInRegion(region, 3, 3));
  EXPECT_TRUE(PtInRegion(region, 19, 19));
  EXPECT_TRUE(DeleteObject(region)) << "the handle is the caller's";

  // The region is in the surface's device pixels.
  ASSERT_EQ(graphics->TranslateTransform(5, 0), Ok);
  // The same path, asked for again after the move by 5, has its first square at x 7..17 instead of
  // 2..12. So (7, 3) is now inside and (3, 3) outside. The earlier handle was deleted above, so
  // overwriting the variable loses nothing.
  ASSERT_TRUE(facade.GetPathRegion(graphics, path, &region));
  EXPECT_TRUE(PtInRegion(region, 7, 3));
  EXPECT_FALSE(PtInRegion(region, 3, 3));
  DeleteObject(region);
  facade.DeletePath(&path);
}

TEST_F(Clipping, PathRegionNeedsAPath) {
  // A made-up handle value, used only to see whether the call writes to the slot. It must never
  // reach a GDI function.
  HRGN region = reinterpret_cast<HRGN>(uintptr_t(0x1234));
  const UINT live = QVGdipLiveObjectCount();
  EXPECT_FALSE(facade.GetPathRegion(graphics, nullptr, &region));
  EXPECT_EQ(region, reinterpret_cast<HRGN>(uintptr_t(0x1234)));
  EXPECT_EQ(QVGdipLiveObjectCount(), live) << "nothing made, nothing left behind";
}

// A path whose native creation failed still answers true; the region's
// failure leaves a null handle.
TEST_F(Clipping, PathRegionOfABrokenPathGivesNoHandle) {
  GraphicsPath broken(nullptr, Ok);
  HRGN region = reinterpret_cast<HRGN>(uintptr_t(0x1234));
  const UINT live = QVGdipLiveObjectCount();
  // Unlike a null path, which answers false and leaves the slot alone, this path object exists, so
  // the call answers true and overwrites the slot with null. A caller has to check the handle as
  // well as the answer.
  EXPECT_TRUE(facade.GetPathRegion(graphics, &broken, &region));
  EXPECT_EQ(region, nullptr);
  EXPECT_EQ(QVGdipLiveObjectCount(), live);
  broken.nativePath = nullptr;
}

TEST_F(Clipping, GetClipRegionOfAnUnclippedSurface) {
  HRGN region = reinterpret_cast<HRGN>(uintptr_t(0x1234));
  // These tests pin three answers: 1 when the clip lets something through, 0 when it is empty, -1
  // without a surface. A null handle together with 1 therefore means "no limit", not a failure.
  EXPECT_EQ(facade.GetClipRegion(graphics, &region), 1);
  EXPECT_EQ(region, nullptr) << "an unlimited clip has no handle";
}

TEST_F(Clipping, GetClipRegionOfARectangleClipIsThatRectangle) {
  const Rect r(3, 5, 10, 7);
  facade.SetClipRect(graphics, &r, nullptr, 0);
  EXPECT_EQ(graphics->GetLastStatus(), Ok);
  HRGN region = nullptr;
  ASSERT_EQ(facade.GetClipRegion(graphics, &region), 1);
  ASSERT_NE(region, nullptr);
  std::vector<RECT> rects = rectsOf(region);
  // Fatal on purpose, as rects[0] is read next. Rect holds a position and a size while RECT holds
  // edges, hence right = 3 + 10 = 13 and bottom = 5 + 7 = 12.
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].left, 3);
  EXPECT_EQ(rects[0].top, 5);
  EXPECT_EQ(rects[0].right, 13);
  EXPECT_EQ(rects[0].bottom, 12);
  EXPECT_TRUE(DeleteObject(region));
  paintAll();
  EXPECT_EQ(inkedPixels(), rectPixels(3, 5, 13, 12));
}

TEST_F(Clipping, GetClipRegionOnANullSurfaceLeavesTheHandle) {
  HRGN region = reinterpret_cast<HRGN>(uintptr_t(0x1234));
  EXPECT_EQ(facade.GetClipRegion(nullptr, &region), -1);
  EXPECT_EQ(region, reinterpret_cast<HRGN>(uintptr_t(0x1234)));
}

// A rectangle and a region that do not meet leave nothing visible.
TEST_F(Clipping, RectangleAndDisjointRegionLeaveAnEmptyClip) {
  const Rect r(0, 0, 10, 10);
  HRGN apart = CreateRectRgn(15, 15, 25, 25);
  facade.SetClipRect(graphics, &r, apart, 12345);
  EXPECT_EQ(graphics->GetLastStatus(), Ok);
  HRGN region = nullptr;
  EXPECT_EQ(facade.GetClipRegion(graphics, &region), 0);
  // An empty clip does come with a real handle, which the caller must delete. That sets it apart
  // from the unlimited clip, whose handle is null.
  ASSERT_NE(region, nullptr);
  RECT box;
  EXPECT_EQ(GetRgnBox(region, &box), NULLREGION);
  EXPECT_TRUE(DeleteObject(region));
  paintAll();
  EXPECT_EQ(inked(), 0);
  // The host's region is only read.
  EXPECT_TRUE(PtInRegion(apart, 20, 20));
  EXPECT_TRUE(DeleteObject(apart));
}

TEST_F(Clipping, SetClipRectIntersectsWithTheRegion) {
  const Rect r(0, 0, 16, 16);
  // The overlap runs from x = max(0, 8) = 8 to min(16, 30) = 16 and from y = 4 to 12.
  HRGN region = CreateRectRgn(8, 4, 30, 12);
  facade.SetClipRect(graphics, &r, region, 0);
  // Deleted before painting, so the clip has to work without the host's handle.
  DeleteObject(region);
  paintAll();
  EXPECT_EQ(inkedPixels(), rectPixels(8, 4, 16, 12));
  // A second call replaces the clip.
  canvas.fill(kPaper);
  // Lies wholly outside the first clip: if the second call intersected instead of replacing,
  // nothing would be painted.
  const Rect other(20, 20, 4, 4);
  facade.SetClipRect(graphics, &other, nullptr, 0);
  paintAll();
  EXPECT_EQ(inkedPixels(), rectPixels(20, 20, 24, 24));
}

TEST_F(Clipping, SetClipRegionReplacesAndNullRemoves) {
  EXPECT_FALSE(facade.SetClipRegion(nullptr, nullptr));
  HRGN region = CreateRectRgn(2, 2, 6, 6);
  HRGN second = CreateRectRgn(20, 10, 30, 14);
  // Two separate rectangles of 16 and 40 pixels, so a clip reduced to the bounding box would not
  // pass. The first region serves as both source and destination, which CombineRgn allows.
  ASSERT_NE(CombineRgn(region, region, second, RGN_OR), ERROR);
  // An earlier clip that meets the region only in the 2 x 2 square at (2, 2). Intersecting with it
  // would leave 4 pixels instead of 56, so the mask below proves replacement.
  const Rect r(0, 0, 4, 4);
  facade.SetClipRect(graphics, &r, nullptr, 0);
  ASSERT_TRUE(facade.SetClipRegion(graphics, region));
  paintAll();
  std::vector<bool> want = pixelsOf(region);
  EXPECT_EQ(inkedPixels(), want);
  HRGN back = nullptr;
  ASSERT_EQ(facade.GetClipRegion(graphics, &back), 1);
  EXPECT_TRUE(EqualRgn(back, region)) << "read back pixel for pixel";
  DeleteObject(back);
  EXPECT_TRUE(PtInRegion(region, 3, 3)) << "the host's region is only read";

  ASSERT_TRUE(facade.SetClipRegion(graphics, nullptr));
  // Back to paper first, otherwise ink from the previous fill would count towards the 1024 pixels.
  canvas.fill(kPaper);
  paintAll();
  EXPECT_EQ(inked(), 32 * 32) << "a null handle removes the clip";
  DeleteObject(region);
  DeleteObject(second);
}

TEST_F(Clipping, SetClipRegionWithADeadHandleFails) {
  // The variable keeps its non-null value after DeleteObject, so this takes the path of a bad
  // region and not that of a null handle, which would remove the clip and succeed.
  HRGN dead = CreateRectRgn(0, 0, 4, 4);
  DeleteObject(dead);
  const UINT live = QVGdipLiveObjectCount();
  EXPECT_FALSE(facade.SetClipRegion(graphics, dead));
  EXPECT_EQ(graphics->GetLastStatus(), Gdiplus::InvalidParameter);
  EXPECT_EQ(QVGdipLiveObjectCount(), live) << "the temporary region is gone";
  paintAll();
  EXPECT_EQ(inked(), 32 * 32) << "the clip is as it was";
}

TEST_F(Clipping, ResetClipRemovesTheClip) {
  facade.ResetClip(nullptr);  // nothing to do
  const Rect r(0, 0, 4, 4);
  facade.SetClipRect(graphics, &r, nullptr, 0);
  facade.ResetClip(graphics);
  EXPECT_EQ(graphics->GetLastStatus(), Ok);
  paintAll();
  EXPECT_EQ(inked(), 32 * 32);
}

// Anti-aliased fills are cut at the clip's pixel boundaries too.
TEST_F(Clipping, DrawingOutsideTheClipLeavesPixelsUntouched) {
  for (bool aa : {false, true}) {
    canvas.fill(kPaper);
    ASSERT_EQ(facade.SetAntiAlias(graphics, aa ? 1 : 0), Ok);
    // This setting belongs to the facade and takes no surface, while SetAntiAlias works on the
    // given one. Both are switched together so that each pass is wholly aliased or wholly
    // anti-aliased.
    facade.SetFillAntiAlias(aa ? 1 : 0);
    const Rect clip(6, 6, 12, 12);
    facade.SetClipRect(graphics, &clip, nullptr, 0);
    // Centre (14.5, 14), radii 13.5 and 11. The clip corner farthest out, (6, 6), gives
    // (8.5/13.5)² + (8/11)² = about 0.93, below 1, so the ellipse alone already covers the clip.
    const Rect ellipse(1, 3, 27, 22);
    ASSERT_TRUE(facade.FillEllipse(&ellipse, graphics, brush));
    const Point pts[] = {{0, 0}, {31, 9}, {9, 31}};
    ASSERT_TRUE(facade.FillPolygon(pts, 3, graphics, brush));
    int outside = 0, inside = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // Counts anything that is not paper, so even a faint blended edge pixel outside the clip
        // fails the test. Inside, all 12 * 12 = 144 pixels must have changed.
        const bool in = x >= 6 && x < 18 && y >= 6 && y < 18;
        (in ? inside : outside) += canvas.at(x, y) != kPaper;
      }
    EXPECT_EQ(outside, 0) << (aa ? "anti-aliased" : "aliased") << " " << canvas.dump(aa ? "clip_aa" : "clip_aliased");
    EXPECT_EQ(inside, 144) << "the shapes cover the whole clip";
  }
}

// The clip is fixed in device pixels when set; a later world transform
// moves the drawing, not the clip.
TEST_F(Clipping, ClipThenTransform) {
  const Rect clip(4, 4, 8, 8);
  facade.SetClipRect(graphics, &clip, nullptr, 0);
  ASSERT_EQ(graphics->TranslateTransform(10, 10), Ok);
  ASSERT_EQ(graphics->RotateTransform(20), Ok);
  HRGN region = nullptr;
  ASSERT_EQ(facade.GetClipRegion(graphics, &region), 1);
  std::vector<RECT> rects = rectsOf(region);
  // A clip that had turned with the world would be slanted and break into many rectangles, so a
  // single one already shows that it stayed put.
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].left, 4);
  EXPECT_EQ(rects[0].top, 4);
  EXPECT_EQ(rects[0].right, 12);
  EXPECT_EQ(rects[0].bottom, 12);
  DeleteObject(region);
  // Reaches at least 40 pixels from its centre in every direction, whatever the rotation, so after
  // the move it still covers the whole clip and only the clip limits the ink.
  const Rect big(-40, -40, 80, 80);
  ASSERT_TRUE(facade.FillRect(&big, graphics, brush));
  EXPECT_EQ(inkedPixels(), rectPixels(4, 4, 12, 12));
}

TEST_F(Clipping, CreateGraphicsWithARegionReadsItBack) {
  HRGN region = CreateRectRgn(1, 2, 9, 7);
  HRGN second = CreateRectRgn(12, 12, 30, 31);
  ASSERT_NE(CombineRgn(region, region, second, RGN_OR), ERROR);
  Graphics* g = nullptr;
  // A second surface on the fixture's own device context, clipped from the start. It is separate
  // from `graphics`, so the test must delete it itself.
  ASSERT_TRUE(facade.CreateGraphics(canvas.dc(), &g, region));
  HRGN back = nullptr;
  EXPECT_EQ(facade.GetClipRegion(g, &back), 1);
  EXPECT_TRUE(EqualRgn(back, region));
  DeleteObject(back);
  facade.DeleteGraphics(&g);
  DeleteObject(region);
  DeleteObject(second);
}

// Counts the inner calls of GetScratchPath, and can hand out a path of its
// own from CreatePath.
class CountingFacade : public QVGdiPlusImpl {
 public:
  // Counts first, so that failed and substituted calls are included. A set substitute is returned
  // on every call and the surface is then ignored.
  GraphicsPath* CreatePath(Graphics* g) override {
    ++createPathCalls;
    if (substitute) return substitute;
    return QVGdiPlusImpl::CreatePath(g);
  }
  int createPathCalls = 0;
  GraphicsPath* substitute = nullptr;
};

TEST(ScratchPath, MadeOnceThroughTheInterface) {
  CountingFacade facade;
  qvtest::DibCanvas canvas(8, 8);
  Graphics* g = nullptr;
  ASSERT_TRUE(facade.CreateGraphics(canvas.dc(), &g, nullptr));
  EXPECT_EQ(facade.GetScratchPath(nullptr), nullptr) << "no surface: no path yet";
  // The failed attempt is not remembered: the next request calls CreatePath again, which brings
  // the count to 2, and only a path that was really made stops further calls.
  EXPECT_EQ(facade.createPathCalls, 1);
  GraphicsPath* first = facade.GetScratchPath(g);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(facade.createPathCalls, 2);
  EXPECT_EQ(facade.GetScratchPath(g), first);
  EXPECT_EQ(facade.GetScratchPath(nullptr), first) << "once made, the surface is not looked at";
  EXPECT_EQ(facade.createPathCalls, 2);
  // Whatever it holds by then, the same path is handed out.
  const Point pts[] = {{0, 0}, {4, 0}, {0, 4}};
  ASSERT_TRUE(facade.AddPathPolygon(pts, 3, first));
  EXPECT_EQ(facade.GetScratchPath(g), first);
  // The surface goes first and the facade, declared at the top, last. The scratch path it keeps
  // thus outlives the surface it was made from.
  facade.DeleteGraphics(&g);
}

TEST(ScratchPath, AnOverriddenCreatePathIsUsed) {
  CountingFacade facade;
  qvtest::DibCanvas canvas(8, 8);
  Graphics* g = nullptr;
  ASSERT_TRUE(facade.CreateGraphics(canvas.dc(), &g, nullptr));
  // Must come from new, because the facade deletes the path it adopts; a local object would be
  // destroyed twice. For the same reason the test never deletes `own`.
  facade.substitute = new GraphicsPath(Gdiplus::FillModeWinding);
  GraphicsPath* own = facade.substitute;
  EXPECT_EQ(facade.GetScratchPath(g), own);
  EXPECT_EQ(facade.createPathCalls, 1);
  facade.DeleteGraphics(&g);
  // The facade owns its scratch path and releases it when destroyed.
}

}  // namespace
