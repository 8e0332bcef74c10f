// Platform regions through the flat API: the infinite and empty states,
// rectangles, GDI regions, the six combine modes against a per-pixel
// oracle, translation, bounds, points, handles, argument checks and the
// bounds on the work a region may ask for.
#include <cmath>
#include <random>
#include <vector>

#include "platform_fixture.h"
#include "region_test_support.h"
#include "support/pixels.h"

using namespace Gdiplus;
using regiontest::expectRect;
using regiontest::kInfMin;
using regiontest::kInfSize;
using regiontest::Mask;

namespace {

// Each test gets a 32 by 32 canvas with a graphics on it, and helpers that create regions and
// paths and record them, so a test can stop at a failed ASSERT and TearDown still deletes them.
// The isEmpty, isInfinite and bounds helpers ask through g_, so a transform set on g_ affects
// their answers, while mask and visible use a graphics only when given one. Expected pixels are
// mostly written as a predicate per pixel and compared as masks over one shared window.
class RegionTest : public PlatformTest {
 protected:
  // Base set-up goes first and base tear-down last, so everything made here is created and deleted
  // between the two.
  void SetUp() override {
    PlatformTest::SetUp();
    ASSERT_EQ(GdipCreateFromHDC(canvas_.dc(), &g_), Ok);
  }
  void TearDown() override {
    // Whatever was passed to keep is deleted here, so a test must not delete such a region itself.
    for (GpRegion* r : regions_) GdipDeleteRegion(r);
    for (GpPath* p : paths_) GdipDeletePath(p);
    GdipDeleteGraphics(g_);
    PlatformTest::TearDown();
  }
  GpRegion* keep(GpRegion* r) {
    regions_.push_back(r);
    return r;
  }
  GpRegion* infinite() {
    GpRegion* r = nullptr;
    EXPECT_EQ(GdipCreateRegion(&r), Ok);
    return keep(r);
  }
  GpRegion* rect(float x, float y, float w, float h) {
    GpRegion* r = nullptr;
    const RectF rc(x, y, w, h);
    EXPECT_EQ(GdipCreateRegionRect(&rc, &r), Ok);
    return keep(r);
  }
  // A new region starts infinite, so the empty one is made by emptying it.
  GpRegion* empty() {
    GpRegion* r = infinite();
    EXPECT_EQ(GdipSetEmpty(r), Ok);
    return r;
  }
  // The fixture keeps the path until TearDown, so a test can pass the result straight into another
  // call.
  GpPath* polygonPath(std::initializer_list<PointF> pts, GpFillMode mode = FillModeAlternate) {
    GpPath* p = nullptr;
    EXPECT_EQ(GdipCreatePath(mode, &p), Ok);
    std::vector<PointF> v(pts);
    EXPECT_EQ(GdipAddPathPolygon(p, v.data(), int(v.size())), Ok);
    paths_.push_back(p);
    return p;
  }
  // The window runs from -8 to 39 on both axes, 8 pixels past the canvas on each side, so pixels
  // that stray off the canvas still show up as a difference. Anything farther out goes unseen.
  Mask mask(GpRegion* r, GpGraphics* g = nullptr) { return regiontest::maskOfRegion(r, g, -8, -8, 48, 48); }
  static Mask maskOf(const std::function<bool(int, int)>& f) { return Mask::of(-8, -8, 48, 48, f); }
  BOOL isEmpty(GpRegion* r) {
    // 2 is neither TRUE nor FALSE, so an answer that was never written cannot pass for FALSE.
    BOOL b = 2;
    EXPECT_EQ(GdipIsEmptyRegion(r, g_, &b), Ok);
    return b;
  }
  BOOL isInfinite(GpRegion* r) {
    BOOL b = 2;
    EXPECT_EQ(GdipIsInfiniteRegion(r, g_, &b), Ok);
    return b;
  }
  BOOL visible(GpRegion* r, float x, float y, GpGraphics* g = nullptr) {
    BOOL b = 2;
    EXPECT_EQ(GdipIsVisibleRegionPoint(r, x, y, g, &b), Ok);
    return b;
  }
  RectF bounds(GpRegion* r) {
    // Starts away from all zeros, which are the bounds of an empty region, so a call that writes
    // nothing is not taken for that answer.
    RectF b(-1, -1, -1, -1);
    EXPECT_EQ(GdipGetRegionBounds(r, g_, &b), Ok);
    return b;
  }

  // g_ draws on this canvas's DC, so TearDown deletes g_ while the canvas, a member of the
  // fixture, still exists.
  qvtest::DibCanvas canvas_{32, 32};
  GpGraphics* g_ = nullptr;

 private:
  std::vector<GpRegion*> regions_;
  std::vector<GpPath*> paths_;
};

TEST_F(RegionTest, NewRegionIsInfiniteAndHasNoHandle) {
  GpRegion* r = infinite();
  EXPECT_TRUE(isInfinite(r));
  EXPECT_FALSE(isEmpty(r));
  expectRect(bounds(r), float(kInfMin), float(kInfMin), float(kInfSize), float(kInfSize));
  Rect bi;
  ASSERT_EQ(GdipGetRegionBoundsI(r, g_, &bi), Ok);
  EXPECT_TRUE(bi.Equals(Rect(kInfMin, kInfMin, kInfSize, kInfSize)));
  // Starts as a non-null marker, so finding null afterwards proves that the call wrote it.
  HRGN h = reinterpret_cast<HRGN>(uintptr_t(1));
  ASSERT_EQ(GdipGetRegionHRgn(r, g_, &h), Ok);
  EXPECT_EQ(h, nullptr) << "an infinite region has no GDI form";
  // Millions of pixels from the canvas, but still within the infinite square, whose edges are at
  // 2^22 = 4194304.
  EXPECT_TRUE(visible(r, -3e6f, 3e6f));
}

// Empty and infinite are told apart by the handle: an infinite region gives null, an empty one
// gives a real GDI region without pixels, which the caller has to delete.
TEST_F(RegionTest, EmptyRegionGivesAnEmptyHandle) {
  GpRegion* r = empty();
  EXPECT_TRUE(isEmpty(r));
  EXPECT_FALSE(isInfinite(r));
  expectRect(bounds(r), 0, 0, 0, 0);
  EXPECT_FALSE(visible(r, 0, 0));
  HRGN h = nullptr;
  ASSERT_EQ(GdipGetRegionHRgn(r, g_, &h), Ok);
  ASSERT_NE(h, nullptr);
  RECT box{1, 1, 1, 1};
  EXPECT_EQ(GetRgnBox(h, &box), NULLREGION);
  EXPECT_TRUE(DeleteObject(h)) << "the handle is the caller's to delete";

  // The same object can go back from empty to infinite.
  ASSERT_EQ(GdipSetInfinite(r), Ok);
  EXPECT_TRUE(isInfinite(r));
}

// Integer rectangles keep their pixels exactly: {2, 3, 5, 4} is pixels
// 2..6 x 3..6, one GDI rectangle {2, 3, 7, 7}.
TEST_F(RegionTest, RectangleRegionHoldsExactlyItsPixels) {
  GpRegion* r = rect(2, 3, 5, 4);
  HRGN h = nullptr;
  ASSERT_EQ(GdipGetRegionHRgn(r, g_, &h), Ok);
  std::vector<RECT> rects = regiontest::rectsOf(h);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].left, 2);
  EXPECT_EQ(rects[0].top, 3);
  EXPECT_EQ(rects[0].right, 7);
  EXPECT_EQ(rects[0].bottom, 7);
  DeleteObject(h);
  expectRect(bounds(r), 2, 3, 5, 4);
  // The first and last pixels are in. The right and bottom edges, 2 + 5 = 7 and 3 + 4 = 7, are
  // not.
  EXPECT_TRUE(visible(r, 2, 3));
  EXPECT_TRUE(visible(r, 6, 6));
  EXPECT_FALSE(visible(r, 7, 3));
  EXPECT_FALSE(visible(r, 6, 7));
  BOOL b = FALSE;
  ASSERT_EQ(GdipIsVisibleRegionPointI(r, 6, 6, nullptr, &b), Ok);
  EXPECT_TRUE(b);

  // The integer constructor must give the same pixels as the float one.
  GpRegion* ri = nullptr;
  const Rect rc(2, 3, 5, 4);
  ASSERT_EQ(GdipCreateRegionRectI(&rc, &ri), Ok);
  keep(ri);
  EXPECT_EQ(mask(ri), mask(r));
}

// A fractional rectangle holds the pixels whose centres it holds: the same
// pixels an aliased fill of it paints.
TEST_F(RegionTest, FractionalRectangleMatchesItsAliasedFill) {
  GpSolidFill* black = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFF000000u, &black), Ok);
  // Pixel centres lie at whole coordinates, and a centre on the right or bottom edge is out. The
  // first case spans x 1.5 to 4.5 and y 0.25 to 2.25, so it holds pixels 2..4 x 1..2. The second
  // ends at y 5 and the third spans x 10.2 to 10.4, so neither holds a centre and both masks are
  // empty. The last holds 4..10 x 4..11.
  const RectF cases[] = {RectF(1.5f, 0.25f, 3, 2), RectF(-0.5f, 4.5f, 10.5f, 0.5f), RectF(10.2f, 10.7f, 0.2f, 5),
                         RectF(3.49f, 3.51f, 7.02f, 7.98f)};
  for (const RectF& rc : cases) {
    // Back to white for each case, or pixels painted by the case before would count as drawn.
    canvas_.fill(0xFFFFFFFFu);
    ASSERT_EQ(GdipFillRectangle(g_, black, rc.X, rc.Y, rc.Width, rc.Height), Ok);
    // Only the colour bits are compared; the top byte is ignored.
    Mask drawn = maskOf([&](int x, int y) { return (canvas_.at(x, y) & 0xFFFFFF) == 0; });
    Mask got = mask(rect(rc.X, rc.Y, rc.Width, rc.Height), g_);
    EXPECT_EQ(got, drawn) << rc.X << "," << rc.Y << " " << rc.Width << "x" << rc.Height << ": "
                          << regiontest::diff(got, drawn);
  }
  GdipDeleteBrush(black);
}

TEST_F(RegionTest, RectanglesWithoutAreaAreEmpty) {
  // Zero and negative sizes are accepted when the region is created. A negative size is not turned
  // round into a positive one: {0, 0, -3, -3} holds nothing.
  for (const RectF& rc : {RectF(1, 1, 0, 5), RectF(1, 1, 5, -2), RectF(0, 0, -3, -3)}) {
    GpRegion* r = rect(rc.X, rc.Y, rc.Width, rc.Height);
    EXPECT_TRUE(isEmpty(r));
  }
}

// The six modes, each operand kind, against a per-pixel oracle: this =
// {2, 2, 10, 8}, the operand covers {6, 4, 10, 10} (as a rectangle, an
// integer rectangle, a path, a region and a GDI region).
TEST_F(RegionTest, CombineModesMatchThePixelOracle) {
  // The rectangles share 6..11 x 4..9, 36 pixels of 80 and 100. Replace then leaves 100 pixels,
  // intersect 36, union 144, xor 108, exclude 44 and complement 64. All six differ, so one mode
  // mistaken for another cannot pass.
  auto inA = [](int x, int y) { return x >= 2 && x < 12 && y >= 2 && y < 10; };
  auto inB = [](int x, int y) { return x >= 6 && x < 16 && y >= 4 && y < 14; };
  const RectF bf(6, 4, 10, 10);
  const Rect bi(6, 4, 10, 10);
  GpPath* bp = polygonPath({PointF(6, 4), PointF(16, 4), PointF(16, 14), PointF(6, 14)});
  GpRegion* br = rect(6, 4, 10, 10);
  // GDI takes edges rather than sizes: 6 + 10 = 16 and 4 + 10 = 14, both exclusive.
  HRGN bh = CreateRectRgn(6, 4, 16, 14);
  GpRegion* bfromH = nullptr;
  ASSERT_EQ(GdipCreateRegionHrgn(bh, &bfromH), Ok);
  keep(bfromH);
  const char* kinds[] = {"rect", "rectI", "path", "region", "hrgn"};
  for (CombineMode mode : regiontest::kAllModes) {
    Mask expected = maskOf([&](int x, int y) { return regiontest::combined(mode, inA(x, y), inB(x, y)); });
    for (int kind = 0; kind < 5; ++kind) {
      // Built anew for each case, because combining changes the region in place.
      GpRegion* a = rect(2, 2, 10, 8);
      GpStatus s = kind == 0   ? GdipCombineRegionRect(a, &bf, mode)
                   : kind == 1 ? GdipCombineRegionRectI(a, &bi, mode)
                   : kind == 2 ? GdipCombineRegionPath(a, bp, mode)
                   : kind == 3 ? GdipCombineRegionRegion(a, br, mode)
                               : GdipCombineRegionRegion(a, bfromH, mode);
      ASSERT_EQ(s, Ok) << "mode " << mode << " " << kinds[kind];
      Mask got = mask(a);
      EXPECT_EQ(got, expected) << "mode " << mode << " " << kinds[kind] << ": " << regiontest::diff(got, expected);
    }
  }
  DeleteObject(bh);
}

// Combinations with the infinite and the empty region, on either side.
TEST_F(RegionTest, CombineModesWithInfiniteAndEmptyOperands) {
  auto inR = [](int x, int y) { return x >= 4 && x < 20 && y >= 4 && y < 20; };
  enum Operand { Infinite, Empty, Rectangle };
  // The oracle for one operand: infinite holds every pixel, empty none, and the rectangle its own
  // 16 by 16.
  auto has = [&](Operand o, int x, int y) { return o == Infinite || (o == Rectangle && inR(x, y)); };
  // Makes a new region on each call, since the left operand is overwritten by the combination.
  auto make = [&](Operand o) { return o == Infinite ? infinite() : o == Empty ? empty() : rect(4, 4, 16, 16); };
  for (CombineMode mode : regiontest::kAllModes)
    for (Operand a : {Infinite, Empty, Rectangle})
      for (Operand b : {Infinite, Empty, Rectangle}) {
        GpRegion* r = make(a);
        ASSERT_EQ(GdipCombineRegionRegion(r, make(b), mode), Ok);
        Mask expected = maskOf([&](int x, int y) { return regiontest::combined(mode, has(a, x, y), has(b, x, y)); });
        Mask got = mask(r);
        EXPECT_EQ(got, expected) << "mode " << mode << " a " << a << " b " << b << ": "
                                 << regiontest::diff(got, expected);
        // Results that cover everything read back as infinite.
        const bool all = expected.count() == 48 * 48;
        // A full window is enough to expect an infinite result: the rectangle lies wholly inside
        // the window, so the pixels around it already show what the result holds everywhere
        // outside.
        if (all) {
          EXPECT_TRUE(isInfinite(r)) << "mode " << mode << " a " << a << " b " << b;
        }
        // Emptiness is checked both ways, so a result with pixels must not report itself empty
        // either.
        EXPECT_EQ(isEmpty(r), expected.count() == 0) << "mode " << mode << " a " << a << " b " << b;
      }
}

// Target and operand are the same object, so each pixel is in both or in neither. Replace,
// intersect and union therefore keep the shape, and xor, exclude and complement clear it.
TEST_F(RegionTest, CombiningWithItself) {
  struct Case {
    CombineMode mode;
    bool stays;  // false: empty afterwards
  } cases[] = {{CombineModeReplace, true}, {CombineModeIntersect, true}, {CombineModeUnion, true},
               {CombineModeXor, false},    {CombineModeExclude, false},  {CombineModeComplement, false}};
  for (const Case& c : cases) {
    GpRegion* r = rect(3, 3, 5, 5);
    Mask before = mask(r);
    ASSERT_EQ(GdipCombineRegionRegion(r, r, c.mode), Ok);
    if (c.stays) {
      EXPECT_EQ(mask(r), before) << "mode " << c.mode;
    } else {
      EXPECT_TRUE(isEmpty(r)) << "mode " << c.mode;
    }
  }
}

// A region built one rectangle at a time from a thousand pieces (a long
// chain of combinations) evaluates to their union.
TEST_F(RegionTest, LongChainsOfCombinations) {
  // The fixed seed gives the same sequence of pixels and modes on every run.
  std::mt19937 rng(7);
  GpRegion* r = empty();
  Mask expected = maskOf([](int, int) { return false; });
  for (int i = 0; i < 1000; ++i) {
    int x = int(rng() % 32), y = int(rng() % 32);
    const Rect one(x, y, 1, 1);
    // Every seventh step is an xor, which clears the pixel if an earlier step had set it. The
    // result therefore depends on the order of the steps and is not a plain union of the pieces.
    CombineMode mode = i % 7 == 6 ? CombineModeXor : CombineModeUnion;
    ASSERT_EQ(GdipCombineRegionRectI(r, &one, mode), Ok);
    // Updating this one pixel is enough because union and xor leave everything outside the operand
    // alone. Intersect or replace would have to touch the whole mask.
    expected.set(x, y, regiontest::combined(mode, expected.at(x, y), true));
  }
  Mask got = mask(r);
  EXPECT_EQ(got, expected) << regiontest::diff(got, expected);
}

// A region doubled onto itself again and again would cost exponential
// work: past the bound the combination is refused and the region stays as
// it was and usable.
TEST_F(RegionTest, WorkBoundsRefuseRunawayDescriptions) {
  GpRegion* r = rect(1, 1, 4, 4);
  const Rect other(10, 10, 2, 2);
  ASSERT_EQ(GdipCombineRegionRectI(r, &other, CombineModeUnion), Ok);
  GpStatus s = Ok;
  int accepted = 0;
  // The cap ends the loop even if nothing is ever refused; 40 accepted doublings would mean a
  // description 2^40 times the first.
  while (s == Ok && accepted < 40) {
    // Both modes leave a region combined with itself unchanged, so the expected pixels are the
    // same however many rounds are accepted.
    s = GdipCombineRegionRegion(r, r, accepted % 2 ? CombineModeUnion : CombineModeIntersect);
    if (s == Ok) ++accepted;
  }
  EXPECT_EQ(s, OutOfMemory);
  EXPECT_LT(accepted, 40);
  Mask expected = maskOf(
      [](int x, int y) { return (x >= 1 && x < 5 && y >= 1 && y < 5) || (x >= 10 && x < 12 && y >= 10 && y < 12); });
  // Reading the mask after the refusal shows that the failed call left the region intact and that
  // it can still be evaluated.
  EXPECT_EQ(mask(r), expected);
}

// The clone is compared with the mask taken before the cut. The last check makes sure the cut did
// change the original, without which the first comparison would prove nothing.
TEST_F(RegionTest, CloneIsIndependent) {
  GpRegion* r = rect(0, 0, 8, 8);
  GpRegion* c = nullptr;
  ASSERT_EQ(GdipCloneRegion(r, &c), Ok);
  keep(c);
  Mask before = mask(r);
  const Rect cut(0, 0, 4, 4);
  ASSERT_EQ(GdipCombineRegionRectI(r, &cut, CombineModeExclude), Ok);
  EXPECT_EQ(mask(c), before);
  EXPECT_NE(mask(r), before);
}

TEST_F(RegionTest, TranslationMovesEveryPart) {
  GpRegion* r = rect(2, 2, 4, 4);
  const Rect second(10, 3, 2, 6);
  ASSERT_EQ(GdipCombineRegionRectI(r, &second, CombineModeUnion), Ok);
  // The first rectangle goes from 2..5 x 2..5 to 5..8 x 1..4, the second from 10..11 x 3..8 to
  // 13..14 x 2..7.
  ASSERT_EQ(GdipTranslateRegionI(r, 3, -1), Ok);
  Mask expected = maskOf(
      [](int x, int y) { return (x >= 5 && x < 9 && y >= 1 && y < 5) || (x >= 13 && x < 15 && y >= 2 && y < 8); });
  EXPECT_EQ(mask(r), expected);
  // A half-pixel move of a triangle is the region of the moved triangle.
  GpRegion* tri = nullptr;
  ASSERT_EQ(GdipCreateRegionPath(polygonPath({PointF(1, 1), PointF(20, 4), PointF(6, 18)}), &tri), Ok);
  keep(tri);
  // Half and quarter steps are exact in a float, so the moved corners equal those of the triangle
  // built in place below. Shifting finished pixels could not give this result; the geometry itself
  // has to move.
  ASSERT_EQ(GdipTranslateRegion(tri, 0.5f, 0.25f), Ok);
  GpRegion* moved = nullptr;
  ASSERT_EQ(
      GdipCreateRegionPath(polygonPath({PointF(1.5f, 1.25f), PointF(20.5f, 4.25f), PointF(6.5f, 18.25f)}), &moved), Ok);
  keep(moved);
  EXPECT_EQ(mask(tri), mask(moved));
  // The infinite region stays infinite.
  GpRegion* inf = infinite();
  ASSERT_EQ(GdipTranslateRegion(inf, 1e6f, -1e6f), Ok);
  EXPECT_TRUE(isInfinite(inf));
}

// A GDI region's rectangles are world coordinates of the region: read back
// without a surface they are the same rectangles; a surface's transform
// moves them.
TEST_F(RegionTest, GdiRegionRoundTrip) {
  HRGN h = CreateRectRgn(1, 1, 6, 9);
  HRGN h2 = CreateRectRgn(4, 12, 20, 15);
  // GDI allows the destination to be one of the sources, so h becomes the union of both
  // rectangles.
  ASSERT_NE(CombineRgn(h, h, h2, RGN_OR), ERROR);
  GpRegion* r = nullptr;
  ASSERT_EQ(GdipCreateRegionHrgn(h, &r), Ok);
  keep(r);
  HRGN back = nullptr;
  // With no graphics, no transform applies and the rectangles come back as they went in.
  ASSERT_EQ(GdipGetRegionHRgn(r, nullptr, &back), Ok);
  EXPECT_TRUE(EqualRgn(back, h));
  DeleteObject(back);

  ASSERT_EQ(GdipTranslateWorldTransform(g_, 3, 4, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipGetRegionHRgn(r, g_, &back), Ok);
  // Moves h itself to serve as the expected result. COMPLEXREGION is the answer because h consists
  // of two separate rectangles.
  ASSERT_EQ(OffsetRgn(h, 3, 4), COMPLEXREGION);
  EXPECT_TRUE(EqualRgn(back, h));
  DeleteObject(back);
  DeleteObject(h);
  DeleteObject(h2);
}

// Shapes keep their pixels beyond the infinite square; only what lies past
// ±2^24 device pixels is cut.
TEST_F(RegionTest, HugeCoordinatesAreCutOnlyFarBeyondTheInfiniteSquare) {
  constexpr float kReach = 16777216.0f;  // 2^24
  // Cut to 2^24 on each side, the rectangle covers far more than the infinite square, yet it does
  // not count as infinite.
  GpRegion* all = rect(-1e30f, -1e30f, 2e30f, 2e30f);
  EXPECT_FALSE(isInfinite(all));
  expectRect(bounds(all), -kReach, -kReach, 2 * kReach, 2 * kReach);
  GpRegion* wide = rect(-5e6f, 0, 1e7f, 10);
  expectRect(bounds(wide), -5e6f, 0, 1e7f, 10);
  // 4194304 is 2^22, where the infinite square ends. The rectangle goes on to its own last pixel,
  // 4999999, and its right edge at 5000000 is out.
  EXPECT_TRUE(visible(wide, 4194304, 5));
  EXPECT_TRUE(visible(wide, 4999999, 5));
  EXPECT_FALSE(visible(wide, 5000000, 5));
  // The far edges, 3e38 + 1e38, are beyond the largest float. Creation still succeeds, and the
  // region is empty because all of it lies past the limit.
  GpRegion* far = rect(3e38f, 3e38f, 1e38f, 1e38f);
  EXPECT_TRUE(isEmpty(far));
  // GDI regions reach farther; they are cut to the same limit, on a region
  // and on a clip.
  HRGN huge = CreateRectRgn(-2000000000, 0, 2000000000, 20);
  GpRegion* fromGdi = nullptr;
  ASSERT_EQ(GdipCreateRegionHrgn(huge, &fromGdi), Ok);
  keep(fromGdi);
  expectRect(bounds(fromGdi), -kReach, 0, 2 * kReach, 20);
  ASSERT_EQ(GdipSetClipHrgn(g_, huge, CombineModeReplace), Ok);
  RectF clip;
  ASSERT_EQ(GdipGetClipBounds(g_, &clip), Ok);
  expectRect(clip, -kReach, 0, 2 * kReach, 20);
  DeleteObject(huge);
}

TEST_F(RegionTest, BoundsAreWorldCoordinatesOfThePixels) {
  GpRegion* r = rect(2, 3, 5, 4);
  ASSERT_EQ(GdipTranslateWorldTransform(g_, 10, 20, MatrixOrderPrepend), Ok);
  // The pixels are at 12..16 x 23..26 on the device; the bounds are carried back through the
  // transform and so match the rectangle as created.
  expectRect(bounds(r), 2, 3, 5, 4);
  Rect bi;
  ASSERT_EQ(GdipGetRegionBoundsI(r, g_, &bi), Ok);
  EXPECT_TRUE(bi.Equals(Rect(2, 3, 5, 4)));
  // Under a scale the pixels are those of the scaled rectangle.
  ASSERT_EQ(GdipResetWorldTransform(g_), Ok);
  ASSERT_EQ(GdipScaleWorldTransform(g_, 2, 2, MatrixOrderPrepend), Ok);
  // The scaled rectangle is {4, 6, 10, 8} on the device, and halving it gives the original back.
  expectRect(bounds(r), 2, 3, 5, 4);
  // Device pixels 4..13 x 6..13; device x 13.4 falls in pixel 13, 13.6 in
  // pixel 14.
  EXPECT_TRUE(visible(r, 6.7f, 6.7f, g_));
  EXPECT_FALSE(visible(r, 6.8f, 6.7f, g_));
}

TEST_F(RegionTest, ArgumentChecks) {
  GpRegion* r = infinite();
  // Deleted on purpose to act as a stale handle. It is not passed to keep, because TearDown would
  // delete it a second time.
  GpRegion* dead = nullptr;
  ASSERT_EQ(GdipCreateRegion(&dead), Ok);
  ASSERT_EQ(GdipDeleteRegion(dead), Ok);
  GpPath* path = polygonPath({PointF(0, 0), PointF(4, 0), PointF(0, 4)});
  const RectF nan(0, 0, std::nanf(""), 1);
  const RectF ok(0, 0, 1, 1);
  const Rect okI(0, 0, 1, 1);
  BOOL b;
  RectF bf;
  Rect bi;
  HRGN h;
  HRGN bogus = reinterpret_cast<HRGN>(uintptr_t(0x12345670));
  // Shared by the creation calls below; it must still be null at the end, which shows that no
  // refused call wrote a result.
  GpRegion* out = nullptr;
  // The calls run in order while the array is being filled, and the loop afterwards only compares
  // their statuses. Bounds, emptiness and infiniteness are refused without a graphics. A point
  // test accepts a null graphics, so its two entries are refused for the NaN and for the missing
  // result.
  struct Case {
    const char* what;
    GpStatus status;
  } cases[] = {
      {"create null", GdipCreateRegion(nullptr)},
      {"rect null", GdipCreateRegionRect(nullptr, &out)},
      {"rect nan", GdipCreateRegionRect(&nan, &out)},
      {"rect out null", GdipCreateRegionRect(&ok, nullptr)},
      {"rectI null", GdipCreateRegionRectI(nullptr, &out)},
      {"path null", GdipCreateRegionPath(nullptr, &out)},
      {"path of wrong kind", GdipCreateRegionPath(reinterpret_cast<GpPath*>(r), &out)},
      {"hrgn null", GdipCreateRegionHrgn(nullptr, &out)},
      {"hrgn bogus", GdipCreateRegionHrgn(bogus, &out)},
      {"clone dead", GdipCloneRegion(dead, &out)},
      {"clone out null", GdipCloneRegion(r, nullptr)},
      {"set infinite dead", GdipSetInfinite(dead)},
      {"set empty null", GdipSetEmpty(nullptr)},
      {"combine mode 6", GdipCombineRegionRect(r, &ok, CombineMode(6))},
      {"combine mode -1", GdipCombineRegionRectI(r, &okI, CombineMode(-1))},
      {"combine nan", GdipCombineRegionRect(r, &nan, CombineModeUnion)},
      {"combine null rect", GdipCombineRegionRect(r, nullptr, CombineModeUnion)},
      {"combine null path", GdipCombineRegionPath(r, nullptr, CombineModeUnion)},
      {"combine dead region", GdipCombineRegionRegion(r, dead, CombineModeUnion)},
      {"combine into dead", GdipCombineRegionPath(dead, path, CombineModeUnion)},
      {"translate nan", GdipTranslateRegion(r, std::nanf(""), 0)},
      {"translate inf", GdipTranslateRegion(r, 0, INFINITY)},
      {"bounds no graphics", GdipGetRegionBounds(r, nullptr, &bf)},
      {"bounds null", GdipGetRegionBounds(r, g_, nullptr)},
      {"boundsI null", GdipGetRegionBoundsI(r, g_, nullptr)},
      {"boundsI no graphics", GdipGetRegionBoundsI(r, nullptr, &bi)},
      {"hrgn out null", GdipGetRegionHRgn(r, g_, nullptr)},
      {"hrgn dead graphics", GdipGetRegionHRgn(r, reinterpret_cast<GpGraphics*>(r), &h)},
      {"empty no graphics", GdipIsEmptyRegion(r, nullptr, &b)},
      {"empty null", GdipIsEmptyRegion(r, g_, nullptr)},
      {"infinite no graphics", GdipIsInfiniteRegion(r, nullptr, &b)},
      {"visible nan", GdipIsVisibleRegionPoint(r, std::nanf(""), 0, nullptr, &b)},
      {"visible null", GdipIsVisibleRegionPointI(r, 0, 0, nullptr, nullptr)},
      {"delete dead", GdipDeleteRegion(dead)},
      {"delete path as region", GdipDeleteRegion(reinterpret_cast<GpRegion*>(path))},
  };
  for (const Case& c : cases) EXPECT_EQ(c.status, InvalidParameter) << c.what;
  EXPECT_EQ(out, nullptr);
  EXPECT_TRUE(isInfinite(r)) << "refused calls leave the region as it was";
}

TEST_F(RegionTest, CallsWhileStoppedAreRefused) {
  GpRegion* r = infinite();
  // r was created before the shutdown and is a valid region, so the refusal of GdipSetEmpty comes
  // from the stopped library and not from its argument.
  GdiplusShutdown(token_);
  GpRegion* out = nullptr;
  EXPECT_EQ(GdipCreateRegion(&out), GdiplusNotInitialized);
  EXPECT_EQ(GdipSetEmpty(r), GdiplusNotInitialized);
  GdiplusStartupInput input;
  // Started again, with the new token stored in token_, so that TearDown deletes the region and
  // the graphics with the library running.
  ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
}

}  // namespace
