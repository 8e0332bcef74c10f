// The clip of a surface through the flat API: every way to set it with
// every combine mode against a per-pixel oracle, device-space keeping
// across transform changes, reading it back, bounds, translation, saved
// states and argument checks. The surface is 32 x 32; a fill of the whole
// surface shows the clip.
#include <cmath>
#include <string>
#include <vector>

#include "draw_test_fixture.h"
#include "region_test_support.h"

using namespace Gdiplus;
using regiontest::expectRect;
using regiontest::kInfMin;
using regiontest::kInfSize;
using regiontest::Mask;

namespace {

class ClipTest : public DrawTest {
 protected:
  void TearDown() override {
    for (GpRegion* r : regions_) GdipDeleteRegion(r);
    if (other_) GdipDeleteGraphics(other_);
    DrawTest::TearDown();
  }
  // Paints the whole surface (in device space whatever the transform).
  void paintAll() {
    GpMatrix* saved = nullptr;
    ASSERT_EQ(GdipCreateMatrix(&saved), Ok);
    ASSERT_EQ(GdipGetWorldTransform(g_, saved), Ok);
    ASSERT_EQ(GdipResetWorldTransform(g_), Ok);
    ASSERT_EQ(GdipFillRectangleI(g_, brush(), -10, -10, 60, 60), Ok);
    ASSERT_EQ(GdipSetWorldTransform(g_, saved), Ok);
    GdipDeleteMatrix(saved);
  }
  Mask painted() const {
    return Mask::of(0, 0, kSize, kSize, [&](int x, int y) { return lit(x, y); });
  }
  Mask clipMask() { return regiontest::maskOfClip(g_, -8, -8, 48, 48); }
  static Mask window(const std::function<bool(int, int)>& f) { return Mask::of(-8, -8, 48, 48, f); }
  static Mask canvasPart(const Mask& m) {
    return Mask::of(0, 0, kSize, kSize, [&](int x, int y) { return m.at(x, y); });
  }
  GpRegion* keep(GpRegion* r) {
    regions_.push_back(r);
    return r;
  }
  GpGraphics* otherSurface() {
    if (!other_) {
      EXPECT_EQ(GdipCreateFromHDC(canvas_.dc(), &other_), Ok);
    }
    return other_;
  }
  BOOL clipEmpty() {
    BOOL b = 2;
    EXPECT_EQ(GdipIsClipEmpty(g_, &b), Ok);
    return b;
  }

 private:
  std::vector<GpRegion*> regions_;
  GpGraphics* other_ = nullptr;
};

TEST_F(ClipTest, NewSurfaceIsUnclipped) {
  EXPECT_FALSE(clipEmpty());
  RectF b;
  ASSERT_EQ(GdipGetClipBounds(g_, &b), Ok);
  expectRect(b, float(kInfMin), float(kInfMin), float(kInfSize), float(kInfSize));
  GpRegion* r = nullptr;
  ASSERT_EQ(GdipCreateRegion(&r), Ok);
  keep(r);
  ASSERT_EQ(GdipSetEmpty(r), Ok);
  ASSERT_EQ(GdipGetClip(g_, r), Ok);
  BOOL inf = FALSE;
  ASSERT_EQ(GdipIsInfiniteRegion(r, g_, &inf), Ok);
  EXPECT_TRUE(inf);
  paintAll();
  EXPECT_EQ(litCount(), kSize * kSize);
}

// The clip starts as {2, 2, 10, 8} (or infinite); the second operand
// covers {6, 4, 10, 10}, given six ways.
TEST_F(ClipTest, EveryWayAndModeMatchesThePixelOracle) {
  auto inA = [](int x, int y) { return x >= 2 && x < 12 && y >= 2 && y < 10; };
  auto inB = [](int x, int y) { return x >= 6 && x < 16 && y >= 4 && y < 14; };
  GpPath* bp = path();
  ASSERT_EQ(GdipAddPathRectangleI(bp, 6, 4, 10, 10), Ok);
  GpRegion* br = nullptr;
  const Rect rb(6, 4, 10, 10);
  ASSERT_EQ(GdipCreateRegionRectI(&rb, &br), Ok);
  keep(br);
  HRGN bh = CreateRectRgn(6, 4, 16, 14);
  GpGraphics* src = otherSurface();
  ASSERT_EQ(GdipSetClipRectI(src, 6, 4, 10, 10, CombineModeReplace), Ok);
  const char* ways[] = {"rectI", "rect", "path", "region", "hrgn", "graphics"};
  for (bool startInfinite : {false, true})
    for (CombineMode mode : regiontest::kAllModes)
      for (int way = 0; way < 6; ++way) {
        ASSERT_EQ(GdipResetClip(g_), Ok);
        if (!startInfinite) {
          ASSERT_EQ(GdipSetClipRectI(g_, 2, 2, 10, 8, CombineModeReplace), Ok);
        }
        GpStatus s = way == 0   ? GdipSetClipRectI(g_, 6, 4, 10, 10, mode)
                     : way == 1 ? GdipSetClipRect(g_, 6, 4, 10, 10, mode)
                     : way == 2 ? GdipSetClipPath(g_, bp, mode)
                     : way == 3 ? GdipSetClipRegion(g_, br, mode)
                     : way == 4 ? GdipSetClipHrgn(g_, bh, mode)
                                : GdipSetClipGraphics(g_, src, mode);
        ASSERT_EQ(s, Ok) << ways[way] << " mode " << mode;
        Mask want =
            window([&](int x, int y) { return regiontest::combined(mode, startInfinite || inA(x, y), inB(x, y)); });
        Mask got = clipMask();
        EXPECT_EQ(got, want) << ways[way] << " mode " << mode << " from " << (startInfinite ? "infinite" : "rect")
                             << ": " << regiontest::diff(got, want);
        clear();
        paintAll();
        EXPECT_EQ(painted(), canvasPart(want)) << ways[way] << " mode " << mode;
        EXPECT_EQ(clipEmpty(), want.count() == 0);
      }
  DeleteObject(bh);
}

// A clip is fixed in device pixels when it is set: a later change of the
// world transform moves neither it nor what reads back as it.
TEST_F(ClipTest, ClipStaysPutWhenTheTransformChanges) {
  ASSERT_EQ(GdipTranslateWorldTransform(g_, 5, 5, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipSetClipRectI(g_, 0, 0, 10, 10, CombineModeReplace), Ok);
  Mask device = window([](int x, int y) { return x >= 5 && x < 15 && y >= 5 && y < 15; });
  EXPECT_EQ(clipMask(), device);
  ASSERT_EQ(GdipRotateWorldTransform(g_, 30, MatrixOrderAppend), Ok);
  ASSERT_EQ(GdipScaleWorldTransform(g_, 1.7f, 0.8f, MatrixOrderPrepend), Ok);
  EXPECT_EQ(clipMask(), device) << "read back under the new transform";
  paintAll();
  EXPECT_EQ(painted(), canvasPart(device));
  // A world-space drawing under the new transform is cut by the same pixels.
  clear();
  ASSERT_EQ(GdipFillRectangle(g_, brush(), -100, -100, 200, 200), Ok);
  EXPECT_EQ(painted(), canvasPart(device));
}

TEST_F(ClipTest, WorldClipsUseTheTransformAtTheTimeOfTheCall) {
  ASSERT_EQ(GdipScaleWorldTransform(g_, 2, 2, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipSetClipRect(g_, 1, 1, 3, 3, CombineModeReplace), Ok);
  EXPECT_EQ(clipMask(), window([](int x, int y) { return x >= 2 && x < 8 && y >= 2 && y < 8; }));
  RectF b;
  ASSERT_EQ(GdipGetClipBounds(g_, &b), Ok);
  expectRect(b, 1, 1, 3, 3);
  Rect bi;
  ASSERT_EQ(GdipGetClipBoundsI(g_, &bi), Ok);
  EXPECT_TRUE(bi.Equals(Rect(1, 1, 3, 3)));
  // A GDI region is device pixels: the transform does not touch it.
  HRGN h = CreateRectRgn(20, 20, 24, 26);
  ASSERT_EQ(GdipSetClipHrgn(g_, h, CombineModeUnion), Ok);
  DeleteObject(h);
  EXPECT_EQ(clipMask(), window([](int x, int y) {
              return (x >= 2 && x < 8 && y >= 2 && y < 8) || (x >= 20 && x < 24 && y >= 20 && y < 26);
            }));
}

// Read back and set again on the same surface, a clip comes back pixel for
// pixel, even under a rotation.
TEST_F(ClipTest, GetClipThenSetClipIsExact) {
  ASSERT_EQ(GdipRotateWorldTransform(g_, 33, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipTranslateWorldTransform(g_, 9.3f, -2.6f, MatrixOrderAppend), Ok);
  const PointF star[] = {PointF(16, 1), PointF(25, 29), PointF(1, 11), PointF(31, 11), PointF(7, 29)};
  GpPath* p = path(FillModeAlternate);
  ASSERT_EQ(GdipAddPathPolygon(p, star, 5), Ok);
  ASSERT_EQ(GdipSetClipPath(g_, p, CombineModeReplace), Ok);
  Mask before = clipMask();
  ASSERT_GT(before.count(), 50);
  GpRegion* r = nullptr;
  ASSERT_EQ(GdipCreateRegion(&r), Ok);
  keep(r);
  ASSERT_EQ(GdipGetClip(g_, r), Ok);
  ASSERT_EQ(GdipResetClip(g_), Ok);
  ASSERT_EQ(GdipSetClipRegion(g_, r, CombineModeReplace), Ok);
  EXPECT_EQ(clipMask(), before);
  // Exactly the path's region, too.
  GpRegion* pr = nullptr;
  ASSERT_EQ(GdipCreateRegionPath(p, &pr), Ok);
  keep(pr);
  EXPECT_EQ(regiontest::maskOfRegion(pr, g_, -8, -8, 48, 48), before);
}

TEST_F(ClipTest, GetClipUnderATranslationIsWorldCoordinates) {
  ASSERT_EQ(GdipSetClipRectI(g_, 4, 6, 10, 3, CombineModeReplace), Ok);
  ASSERT_EQ(GdipTranslateWorldTransform(g_, 2, 1, MatrixOrderPrepend), Ok);
  GpRegion* r = nullptr;
  ASSERT_EQ(GdipCreateRegion(&r), Ok);
  keep(r);
  ASSERT_EQ(GdipGetClip(g_, r), Ok);
  RectF b;
  ASSERT_EQ(GdipGetRegionBounds(r, g_, &b), Ok);
  expectRect(b, 2, 5, 10, 3);
  // Without a surface the region is read in its own world coordinates.
  Mask shifted = regiontest::maskOfRegion(r, nullptr, -8, -8, 48, 48);
  EXPECT_EQ(shifted, window([](int x, int y) { return x >= 2 && x < 12 && y >= 5 && y < 8; }));
}

// Read without a surface, the clip is its device pixels mapped back into
// world space and scan converted again; edges that land on pixel centres
// follow the top-left rule.
TEST_F(ClipTest, GetClipReadUnderAnotherTransform) {
  HRGN h = CreateRectRgn(8, 8, 20, 18);
  ASSERT_EQ(GdipSetClipHrgn(g_, h, CombineModeReplace), Ok);
  DeleteObject(h);
  GpRegion* r = nullptr;
  ASSERT_EQ(GdipCreateRegion(&r), Ok);
  keep(r);
  // Scale 2: device [8, 20) x [8, 18) is world [4, 10) x [4, 9).
  ASSERT_EQ(GdipScaleWorldTransform(g_, 2, 2, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipGetClip(g_, r), Ok);
  EXPECT_EQ(regiontest::maskOfRegion(r, nullptr, -8, -8, 48, 48),
            window([](int x, int y) { return x >= 4 && x < 10 && y >= 4 && y < 9; }));
  // A quarter turn and a shift: device (x, y) = (31 - wy, wx), so the
  // world shape is [8, 18) x (11, 23], whose pixels by centre are x 8..17
  // and y 11..22.
  ASSERT_EQ(GdipResetWorldTransform(g_), Ok);
  ASSERT_EQ(GdipRotateWorldTransform(g_, 90, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipTranslateWorldTransform(g_, 31, 0, MatrixOrderAppend), Ok);
  ASSERT_EQ(GdipGetClip(g_, r), Ok);
  EXPECT_EQ(regiontest::maskOfRegion(r, nullptr, -8, -8, 48, 48),
            window([](int x, int y) { return x >= 8 && x < 18 && y >= 11 && y < 23; }));
  // Under the transform it was read with, it is the clip exactly.
  EXPECT_EQ(regiontest::maskOfRegion(r, g_, -8, -8, 48, 48),
            window([](int x, int y) { return x >= 8 && x < 20 && y >= 8 && y < 18; }));
}

// A clip read under a rotation, then read back after the device was
// panned by whole pixels, is the same pixels moved, exactly (the rotation
// and its inverse cancel to within rounding).
TEST_F(ClipTest, ReadBackAfterPanningMovesThePixels) {
  GpPath* p = path();
  ASSERT_EQ(GdipAddPathEllipse(p, 3.3f, -9.1f, 17.2f, 13.9f), Ok);
  GpRegion* r = nullptr;
  ASSERT_EQ(GdipCreateRegion(&r), Ok);
  keep(r);
  for (float angle : {33.0f, 17.0f, 71.5f, 123.0f, 200.0f, 301.7f}) {
    ASSERT_EQ(GdipResetWorldTransform(g_), Ok);
    ASSERT_EQ(GdipRotateWorldTransform(g_, angle, MatrixOrderPrepend), Ok);
    ASSERT_EQ(GdipTranslateWorldTransform(g_, 16, 16, MatrixOrderAppend), Ok);
    ASSERT_EQ(GdipSetClipPath(g_, p, CombineModeReplace), Ok);
    Mask before = clipMask();
    ASSERT_GT(before.count(), 100);
    ASSERT_EQ(GdipGetClip(g_, r), Ok);
    ASSERT_EQ(GdipTranslateWorldTransform(g_, 3, -2, MatrixOrderAppend), Ok);
    Mask moved = regiontest::maskOfRegion(r, g_, -8, -8, 48, 48);
    Mask want = window([&](int x, int y) {
      const int sx = x - 3, sy = y + 2;
      return sx >= -8 && sx < 40 && sy >= -8 && sy < 40 && before.at(sx, sy);
    });
    EXPECT_EQ(moved, want) << "angle " << angle << ": " << regiontest::diff(moved, want);
  }
}

TEST_F(ClipTest, TranslateClipMovesItInWorldUnits) {
  ASSERT_EQ(GdipSetClipRectI(g_, 0, 0, 10, 10, CombineModeReplace), Ok);
  ASSERT_EQ(GdipTranslateClipI(g_, 3, 2), Ok);
  EXPECT_EQ(clipMask(), window([](int x, int y) { return x >= 3 && x < 13 && y >= 2 && y < 12; }));
  // Under a scale of 2, half a world unit is one pixel.
  ASSERT_EQ(GdipScaleWorldTransform(g_, 2, 2, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipTranslateClip(g_, 0.5f, -1), Ok);
  EXPECT_EQ(clipMask(), window([](int x, int y) { return x >= 4 && x < 14 && y >= 0 && y < 10; }));
  // A move by a part of a pixel keeps the pixels whose centres stay inside:
  // [4.25, 14.25) holds centres 5..14.
  ASSERT_EQ(GdipTranslateClip(g_, 0.125f, 0), Ok);
  EXPECT_EQ(clipMask(), window([](int x, int y) { return x >= 5 && x < 15 && y >= 0 && y < 10; }));
  // An unlimited clip stays so.
  ASSERT_EQ(GdipResetClip(g_), Ok);
  ASSERT_EQ(GdipTranslateClip(g_, 7, 7), Ok);
  paintAll();
  EXPECT_EQ(litCount(), kSize * kSize);
}

TEST_F(ClipTest, SavedStatesBringTheClipBack) {
  ASSERT_EQ(GdipSetClipRectI(g_, 0, 0, 16, 16, CombineModeReplace), Ok);
  GraphicsState outer = 0, inner = 0;
  ASSERT_EQ(GdipSaveGraphics(g_, &outer), Ok);
  ASSERT_EQ(GdipSetClipRectI(g_, 8, 8, 16, 16, CombineModeIntersect), Ok);
  ASSERT_EQ(GdipSaveGraphics(g_, &inner), Ok);
  ASSERT_EQ(GdipSetClipRectI(g_, 30, 30, 1, 1, CombineModeIntersect), Ok);
  EXPECT_TRUE(clipEmpty());
  ASSERT_EQ(GdipRestoreGraphics(g_, inner), Ok);
  paintAll();
  EXPECT_EQ(painted(), Mask::of(0, 0, kSize, kSize, [](int x, int y) { return x >= 8 && x < 16 && y >= 8 && y < 16; }));
  ASSERT_EQ(GdipRestoreGraphics(g_, outer), Ok);
  clear();
  paintAll();
  EXPECT_EQ(painted(), Mask::of(0, 0, kSize, kSize, [](int x, int y) { return x < 16 && y < 16; }));
}

TEST_F(ClipTest, DisjointIntersectionLeavesAnEmptyClip) {
  ASSERT_EQ(GdipSetClipRectI(g_, 0, 0, 8, 8, CombineModeReplace), Ok);
  ASSERT_EQ(GdipSetClipRectI(g_, 10, 10, 8, 8, CombineModeIntersect), Ok);
  EXPECT_TRUE(clipEmpty());
  RectF b(1, 1, 1, 1);
  ASSERT_EQ(GdipGetClipBounds(g_, &b), Ok);
  expectRect(b, 0, 0, 0, 0);
  paintAll();
  ASSERT_EQ(GdipGraphicsClear(g_, 0xFF00FF00u), Ok);
  EXPECT_EQ(litCount(), 0);
}

TEST_F(ClipTest, ArgumentChecks) {
  GpRegion* dead = nullptr;
  ASSERT_EQ(GdipCreateRegion(&dead), Ok);
  ASSERT_EQ(GdipDeleteRegion(dead), Ok);
  GpRegion* r = nullptr;
  ASSERT_EQ(GdipCreateRegion(&r), Ok);
  keep(r);
  GpPath* p = path();
  HRGN bogus = reinterpret_cast<HRGN>(uintptr_t(0x12345670));
  RectF bf;
  Rect bi;
  ASSERT_EQ(GdipSetClipRectI(g_, 1, 1, 5, 5, CombineModeReplace), Ok);
  Mask before = clipMask();
  struct Case {
    const char* what;
    GpStatus status;
  } cases[] = {
      {"rect mode 6", GdipSetClipRect(g_, 0, 0, 1, 1, CombineMode(6))},
      {"rectI mode -1", GdipSetClipRectI(g_, 0, 0, 1, 1, CombineMode(-1))},
      {"rect nan", GdipSetClipRect(g_, std::nanf(""), 0, 1, 1, CombineModeUnion)},
      {"rect inf", GdipSetClipRect(g_, 0, 0, INFINITY, 1, CombineModeUnion)},
      {"region null", GdipSetClipRegion(g_, nullptr, CombineModeUnion)},
      {"region dead", GdipSetClipRegion(g_, dead, CombineModeUnion)},
      {"path null", GdipSetClipPath(g_, nullptr, CombineModeUnion)},
      {"path of wrong kind", GdipSetClipPath(g_, reinterpret_cast<GpPath*>(r), CombineModeUnion)},
      {"hrgn bogus", GdipSetClipHrgn(g_, bogus, CombineModeUnion)},
      {"hrgn null", GdipSetClipHrgn(g_, nullptr, CombineModeUnion)},
      {"graphics null source", GdipSetClipGraphics(g_, nullptr, CombineModeUnion)},
      {"graphics mode 9", GdipSetClipGraphics(g_, g_, CombineMode(9))},
      {"translate nan", GdipTranslateClip(g_, std::nanf(""), 0)},
      {"get clip null", GdipGetClip(g_, nullptr)},
      {"get clip dead", GdipGetClip(g_, dead)},
      {"bounds null", GdipGetClipBounds(g_, nullptr)},
      {"boundsI null", GdipGetClipBoundsI(g_, nullptr)},
      {"null surface rect", GdipSetClipRectI(nullptr, 0, 0, 1, 1, CombineModeReplace)},
      {"null surface path", GdipSetClipPath(nullptr, p, CombineModeReplace)},
      {"null surface translate", GdipTranslateClipI(nullptr, 1, 1)},
      {"null surface get", GdipGetClip(nullptr, r)},
      {"null surface bounds", GdipGetClipBounds(nullptr, &bf)},
      {"null surface boundsI", GdipGetClipBoundsI(nullptr, &bi)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.status, InvalidParameter) << c.what;
  EXPECT_EQ(clipMask(), before) << "refused calls leave the clip as it was";
}

// While the surface's DC is lent out, clip calls answer ObjectBusy, and a
// lent surface cannot serve as a clip source.
TEST_F(ClipTest, LentSurfacesAreBusy) {
  GpGraphics* src = otherSurface();
  HDC dc = nullptr;
  ASSERT_EQ(GdipGetDC(src, &dc), Ok);
  EXPECT_EQ(GdipSetClipGraphics(g_, src, CombineModeReplace), ObjectBusy);
  EXPECT_EQ(GdipSetClipRectI(src, 0, 0, 1, 1, CombineModeReplace), ObjectBusy);
  GpRegion* r = nullptr;
  ASSERT_EQ(GdipCreateRegion(&r), Ok);
  keep(r);
  HRGN h = nullptr;
  EXPECT_EQ(GdipGetRegionHRgn(r, src, &h), ObjectBusy);
  ASSERT_EQ(GdipReleaseDC(src, dc), Ok);
}

}  // namespace
