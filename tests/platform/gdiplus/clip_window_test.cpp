// A surface keeps its clip's pixels only where it can show them: setting a
// clip of any size costs rows of the surface, not of the shape. Reading the
// clip back answers for the whole clip all the same: a 32 x 32 surface
// reads back what a 1024 x 1024 surface (which holds every shape here, so
// keeps every pixel) reads back, and both what a region combined the same
// way holds.
#include <cmath>
#include <string>
#include <vector>

#include "gdiplus/raster/aliased_boxes.h"
#include "platform_fixture.h"
#include "region_test_support.h"
#include "support/pixels.h"

using namespace Gdiplus;
using regiontest::Mask;

namespace {

// Rows scan-converted while f runs.
template <class F>
uint64_t rowsOf(F&& f) {
  const uint64_t before = qv::raster::aliasedBoxRows();
  f();
  return qv::raster::aliasedBoxRows() - before;
}

bool sameRects(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].left != b[i].left || a[i].top != b[i].top || a[i].right != b[i].right || a[i].bottom != b[i].bottom)
      return false;
  return true;
}

std::string rectText(const RectF& r) {
  return std::to_string(r.X) + ", " + std::to_string(r.Y) + ", " + std::to_string(r.Width) + ", " +
         std::to_string(r.Height);
}

// One operand of a clip: a shape in world coordinates, or device pixels.
struct Operand {
  enum Kind { Ellipse, Rectangle, Polygon, Region, Hrgn } kind;
  float x, y, w, h;
};

struct Step {
  Operand shape;
  CombineMode mode;
};

class ClipWindowTest : public PlatformTest {
 protected:
  static constexpr int kSmall = 32;

  void SetUp() override {
    PlatformTest::SetUp();
    ASSERT_EQ(GdipCreateFromHDC(small_.dc(), &small), Ok);
    ASSERT_EQ(GdipCreateFromHDC(big_.dc(), &big), Ok);
    // A third surface under a transform of its own, to read regions on.
    ASSERT_EQ(GdipCreateFromHDC(reader_.dc(), &reader), Ok);
    ASSERT_EQ(GdipScaleWorldTransform(reader, 0.5f, 1.25f, MatrixOrderPrepend), Ok);
    ASSERT_EQ(GdipRotateWorldTransform(reader, 10, MatrixOrderAppend), Ok);
    ASSERT_EQ(GdipTranslateWorldTransform(reader, 7.5f, -3, MatrixOrderAppend), Ok);
    GpSolidFill* white = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(0xFFFFFFFFu, &white), Ok);
    white_ = white;
  }
  void TearDown() override {
    for (GpRegion* r : regions_) GdipDeleteRegion(r);
    for (GpPath* p : paths_) GdipDeletePath(p);
    GdipDeleteBrush(white_);
    GdipDeleteGraphics(reader);
    GdipDeleteGraphics(big);
    GdipDeleteGraphics(small);
    PlatformTest::TearDown();
  }

  GpRegion* keep(GpRegion* r) {
    regions_.push_back(r);
    return r;
  }
  GpPath* pathOf(const Operand& o) {
    GpPath* p = nullptr;
    EXPECT_EQ(GdipCreatePath(FillModeAlternate, &p), Ok);
    paths_.push_back(p);
    if (o.kind == Operand::Polygon) {
      // A thin slanted quadrilateral, so that rows hold fractional edges.
      const PointF pts[] = {
          {o.x, o.y}, {o.x + o.w, o.y + o.h * 0.25f}, {o.x + o.w * 0.75f, o.y + o.h}, {o.x + 2.5f, o.y + o.h * 0.5f}};
      EXPECT_EQ(GdipAddPathPolygon(p, pts, 4), Ok);
    } else {
      EXPECT_EQ(GdipAddPathEllipse(p, o.x, o.y, o.w, o.h), Ok);
    }
    return p;
  }
  // A region of the operand (Region: the union of two ellipses in its box).
  GpRegion* regionOf(const Operand& o) {
    GpRegion* r = nullptr;
    switch (o.kind) {
      case Operand::Rectangle: {
        const RectF rc(o.x, o.y, o.w, o.h);
        EXPECT_EQ(GdipCreateRegionRect(&rc, &r), Ok);
        break;
      }
      case Operand::Hrgn: {
        HRGN h = CreateRectRgn(int(o.x), int(o.y), int(o.x + o.w), int(o.y + o.h));
        EXPECT_EQ(GdipCreateRegionHrgn(h, &r), Ok);
        DeleteObject(h);
        break;
      }
      case Operand::Region: {
        EXPECT_EQ(GdipCreateRegionPath(pathOf({Operand::Ellipse, o.x, o.y, o.w * 0.6f, o.h}), &r), Ok);
        EXPECT_EQ(GdipCombineRegionPath(r, pathOf({Operand::Ellipse, o.x + o.w * 0.4f, o.y, o.w * 0.6f, o.h * 0.7f}),
                                        CombineModeUnion),
                  Ok);
        break;
      }
      default:
        EXPECT_EQ(GdipCreateRegionPath(pathOf(o), &r), Ok);
    }
    return keep(r);
  }
  // Sets the step on the surface the way its kind is set.
  void apply(GpGraphics* g, const Step& s) {
    const Operand& o = s.shape;
    switch (o.kind) {
      case Operand::Rectangle:
        ASSERT_EQ(GdipSetClipRect(g, o.x, o.y, o.w, o.h, s.mode), Ok);
        break;
      case Operand::Hrgn: {
        HRGN h = CreateRectRgn(int(o.x), int(o.y), int(o.x + o.w), int(o.y + o.h));
        ASSERT_EQ(GdipSetClipHrgn(g, h, s.mode), Ok);
        DeleteObject(h);
        break;
      }
      case Operand::Region:
        ASSERT_EQ(GdipSetClipRegion(g, regionOf(o), s.mode), Ok);
        break;
      default:
        ASSERT_EQ(GdipSetClipPath(g, pathOf(o), s.mode), Ok);
    }
  }
  // The clip read back through GdipGetClip, as a region.
  GpRegion* clipOf(GpGraphics* g) {
    GpRegion* r = nullptr;
    EXPECT_EQ(GdipCreateRegion(&r), Ok);
    EXPECT_EQ(GdipGetClip(g, r), Ok);
    return keep(r);
  }
  // The rectangles of a region on a surface; `infinite` when it has none to
  // give.
  std::vector<RECT> rectsOn(GpRegion* r, GpGraphics* g, bool* infinite) {
    HRGN h = nullptr;
    EXPECT_EQ(GdipGetRegionHRgn(r, g, &h), Ok);
    *infinite = h == nullptr;
    if (!h) return {};
    std::vector<RECT> rects = qvtest::rectsOf(h);
    DeleteObject(h);
    return rects;
  }
  BOOL clipEmpty(GpGraphics* g) {
    BOOL b = 2;
    EXPECT_EQ(GdipIsClipEmpty(g, &b), Ok);
    return b;
  }
  // What a fill of the small surface sets, through its clip.
  Mask paintedSmall() {
    small_.fill(0xFF000000u);
    EXPECT_EQ(fillSmall(), Ok);
    return Mask::of(0, 0, kSmall, kSmall, [&](int x, int y) { return small_.at(x, y) == 0xFFFFFFFFu; });
  }
  // Fills the small surface in device space, whatever its transform.
  Status fillSmall() {
    GpMatrix* saved = nullptr;
    GdipCreateMatrix(&saved);
    GdipGetWorldTransform(small, saved);
    GdipResetWorldTransform(small);
    Status s = GdipFillRectangleI(small, white_, -4, -4, kSmall + 8, kSmall + 8);
    GdipSetWorldTransform(small, saved);
    GdipDeleteMatrix(saved);
    return s;
  }
  // Expects both surfaces' clips to read back the same in every way.
  // `elsewhere`: also read on a surface under another transform (which
  // maps every pixel: slow for unbounded clips).
  void expectSameClips(const std::string& what, bool elsewhere = true) {
    SCOPED_TRACE(what);
    bool infSmall = false, infBig = false;
    GpRegion* fromSmall = clipOf(small);
    GpRegion* fromBig = clipOf(big);
    const std::vector<RECT> own = rectsOn(fromSmall, small, &infSmall);
    const std::vector<RECT> ownBig = rectsOn(fromBig, big, &infBig);
    EXPECT_EQ(infSmall, infBig);
    EXPECT_TRUE(sameRects(own, ownBig)) << own.size() << " rectangles against " << ownBig.size();
    if (elsewhere) {
      // Read on a surface with another transform: the pixels are mapped.
      const std::vector<RECT> there = rectsOn(clipOf(small), reader, &infSmall);
      const std::vector<RECT> thereBig = rectsOn(clipOf(big), reader, &infBig);
      EXPECT_EQ(infSmall, infBig);
      EXPECT_TRUE(sameRects(there, thereBig)) << there.size() << " rectangles against " << thereBig.size();
    }
    RectF b, bb;
    ASSERT_EQ(GdipGetClipBounds(small, &b), Ok);
    ASSERT_EQ(GdipGetClipBounds(big, &bb), Ok);
    EXPECT_TRUE(b.X == bb.X && b.Y == bb.Y && b.Width == bb.Width && b.Height == bb.Height)
        << rectText(b) << " against " << rectText(bb);
    Rect bi, bbi;
    ASSERT_EQ(GdipGetClipBoundsI(small, &bi), Ok);
    ASSERT_EQ(GdipGetClipBoundsI(big, &bbi), Ok);
    EXPECT_TRUE(bi.Equals(bbi));
    EXPECT_EQ(clipEmpty(small), clipEmpty(big));
    // The small surface paints the clip's pixels it holds.
    const Mask painted = paintedSmall();
    Mask expected(0, 0, kSmall, kSmall);
    if (infBig)
      expected = Mask::of(0, 0, kSmall, kSmall, [](int, int) { return true; });
    else
      for (const RECT& r : ownBig)
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, kSmall); ++y)
          for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, kSmall); ++x) expected.set(x, y, true);
    EXPECT_EQ(painted, expected) << regiontest::diff(painted, expected);
  }

  GpGraphics* small = nullptr;
  GpGraphics* big = nullptr;
  GpGraphics* reader = nullptr;

 private:
  qvtest::DibCanvas small_{kSmall, kSmall};
  qvtest::DibCanvas big_{1024, 1024};
  qvtest::DibCanvas reader_{16, 16};
  GpBrush* white_ = nullptr;
  std::vector<GpRegion*> regions_;
  std::vector<GpPath*> paths_;
};

// Shapes inside the small surface, larger than it, beside it and far from
// it, combined every way, under three transforms; all inside the big
// surface, which therefore keeps every pixel of its clip.
TEST_F(ClipWindowTest, ASmallSurfaceReadsBackTheWholeClip) {
  const Operand fits{Operand::Ellipse, 4, 6, 20, 18};
  const Operand large{Operand::Ellipse, 10, 5, 600, 400};
  const Operand beside{Operand::Ellipse, 200, 300, 100, 80};
  const Operand far{Operand::Ellipse, 600, 20, 50, 40};
  const Operand slanted{Operand::Polygon, 20, 20, 480, 60};
  const Operand band{Operand::Rectangle, 8.5f, 40.25f, 300, 10};
  const Operand twoEllipses{Operand::Region, 150, 100, 300, 200};
  const Operand gdi{Operand::Hrgn, 100, 0, 300, 20};
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool translated;  // the clip is moved at the end
    bool bounded;     // the clip lies inside the big surface
  };
  const Case cases[] = {
      {"fits", {{fits, CombineModeReplace}}, false, true},
      {"large", {{large, CombineModeReplace}}, false, true},
      {"beside only", {{beside, CombineModeReplace}}, false, true},
      {"large and beside", {{large, CombineModeReplace}, {beside, CombineModeIntersect}}, false, true},
      {"large without fits", {{large, CombineModeReplace}, {fits, CombineModeExclude}}, false, true},
      {"beside or fits", {{beside, CombineModeReplace}, {fits, CombineModeUnion}}, false, true},
      {"large xor slanted", {{large, CombineModeReplace}, {slanted, CombineModeXor}}, false, true},
      {"gdi, large beyond it", {{gdi, CombineModeReplace}, {large, CombineModeComplement}}, false, true},
      {"nothing in common", {{beside, CombineModeReplace}, {far, CombineModeIntersect}}, false, true},
      {"band and region", {{band, CombineModeReplace}, {twoEllipses, CombineModeUnion}}, false, true},
      {"region less gdi", {{twoEllipses, CombineModeIntersect}, {gdi, CombineModeExclude}}, false, true},
      {"unbounded less large", {{large, CombineModeExclude}}, false, false},
      {"large, moved", {{large, CombineModeReplace}, {slanted, CombineModeUnion}}, true, true},
  };
  struct Transform {
    const char* name;
    REAL m[6];
  };
  const Transform transforms[] = {{"identity", {1, 0, 0, 1, 0, 0}},
                                  {"scale", {1.5f, 0, 0, 0.75f, 3.25f, 2.5f}},
                                  {"rotation", {0.9396926f, 0.3420201f, -0.3420201f, 0.9396926f, 300, 0.5f}}};
  for (const Transform& t : transforms) {
    GpMatrix* m = nullptr;
    ASSERT_EQ(GdipCreateMatrix2(t.m[0], t.m[1], t.m[2], t.m[3], t.m[4], t.m[5], &m), Ok);
    for (const Case& c : cases) {
      const std::string what = std::string(t.name) + ", " + c.name;
      for (GpGraphics* g : {small, big}) {
        ASSERT_EQ(GdipResetClip(g), Ok);
        ASSERT_EQ(GdipSetWorldTransform(g, m), Ok);
        for (const Step& s : c.steps) apply(g, s);
        if (c.translated) {
          ASSERT_EQ(GdipTranslateClip(g, 5.5f, -3), Ok);
        }
      }
      expectSameClips(what, c.bounded);
      if (c.translated) continue;
      // GDI pixels are device pixels; a region of them under the transform
      // is not what the clip took.
      bool gdi = false;
      for (const Step& s : c.steps) gdi = gdi || s.shape.kind == Operand::Hrgn;
      if (gdi && std::string(t.name) != "identity") continue;
      // And the big surface's clip is what a region combined alike holds.
      GpRegion* region = nullptr;
      ASSERT_EQ(GdipCreateRegion(&region), Ok);
      keep(region);
      for (const Step& s : c.steps) ASSERT_EQ(GdipCombineRegionRegion(region, regionOf(s.shape), s.mode), Ok);
      bool infClip = false, infRegion = false;
      const std::vector<RECT> clip = rectsOn(clipOf(big), big, &infClip);
      const std::vector<RECT> combined = rectsOn(region, big, &infRegion);
      EXPECT_EQ(infClip, infRegion) << what;
      EXPECT_TRUE(sameRects(clip, combined)) << what << ": " << clip.size() << " against " << combined.size();
    }
    GdipDeleteMatrix(m);
  }
  // A clip wholly outside the small surface is not empty there.
  ASSERT_EQ(GdipResetWorldTransform(small), Ok);
  apply(small, {beside, CombineModeReplace});
  EXPECT_FALSE(clipEmpty(small));
  apply(small, {far, CombineModeIntersect});
  EXPECT_TRUE(clipEmpty(small));
}

// The clip of another surface, saved states and a translated clip carry
// the pixels beyond the small surface too.
TEST_F(ClipWindowTest, CopiedSavedAndMovedClipsKeepWhatLiesBeyondTheWindow) {
  const Operand large{Operand::Ellipse, 10, 5, 600, 400};
  const Operand beside{Operand::Ellipse, 200, 300, 100, 80};
  apply(small, {large, CombineModeReplace});
  apply(small, {beside, CombineModeXor});
  apply(big, {large, CombineModeReplace});
  apply(big, {beside, CombineModeXor});
  bool inf = false;
  const std::vector<RECT> direct = rectsOn(clipOf(big), big, &inf);
  ASSERT_FALSE(direct.empty());
  // The big surface takes the small one's clip: every pixel of it.
  ASSERT_EQ(GdipResetClip(big), Ok);
  ASSERT_EQ(GdipSetClipGraphics(big, small, CombineModeReplace), Ok);
  EXPECT_TRUE(sameRects(rectsOn(clipOf(big), big, &inf), direct));
  expectSameClips("copied");

  // A saved clip comes back with what lies beyond the window.
  GraphicsState state = 0, bigState = 0;
  ASSERT_EQ(GdipSaveGraphics(small, &state), Ok);
  ASSERT_EQ(GdipSaveGraphics(big, &bigState), Ok);
  apply(small, {beside, CombineModeReplace});
  apply(big, {beside, CombineModeReplace});
  expectSameClips("replaced");
  ASSERT_EQ(GdipRestoreGraphics(small, state), Ok);
  ASSERT_EQ(GdipRestoreGraphics(big, bigState), Ok);
  expectSameClips("restored");

  // Moving brings pixels from beyond the window into it.
  ASSERT_EQ(GdipTranslateClipI(small, -200, -300), Ok);
  ASSERT_EQ(GdipTranslateClipI(big, -200, -300), Ok);
  expectSameClips("moved");
  EXPECT_GT(paintedSmall().count(), 0);
}

// Setting a clip costs the rows of the surface, whatever the shape's size;
// reading the clip back costs what the same question of a region costs.
TEST_F(ClipWindowTest, SettingAClipCostsTheRowsOfTheSurface) {
  for (int log2 : {6, 12, 18, 22}) {
    SCOPED_TRACE("circle 2^" + std::to_string(log2) + " across");
    const float r = std::ldexp(1.0f, log2 - 1);
    const Operand circle{Operand::Ellipse, 16 - r, 16 - r, 2 * r, 2 * r};
    const Operand far{Operand::Ellipse, 40 - r, -r, 2 * r, 2 * r};
    GpPath* p = pathOf(circle);
    GpPath* q = pathOf(far);
    ASSERT_EQ(GdipResetClip(small), Ok);
    EXPECT_LE(rowsOf([&] { ASSERT_EQ(GdipSetClipPath(small, p, CombineModeReplace), Ok); }), uint64_t(kSmall));
    EXPECT_LE(rowsOf([&] { ASSERT_EQ(GdipSetClipPath(small, q, CombineModeIntersect), Ok); }), uint64_t(kSmall));
    GpRegion* region = regionOf(circle);
    EXPECT_LE(rowsOf([&] { ASSERT_EQ(GdipSetClipRegion(small, region, CombineModeUnion), Ok); }), uint64_t(kSmall));
    // The pixels drawn are those of the region, point by point.
    GpRegion* expected = regionOf(circle);
    ASSERT_EQ(GdipCombineRegionPath(expected, q, CombineModeIntersect), Ok);
    ASSERT_EQ(GdipCombineRegionRegion(expected, region, CombineModeUnion), Ok);
    const Mask painted = paintedSmall();
    const Mask byPoints = Mask::of(0, 0, kSmall, kSmall, [&](int x, int y) {
      BOOL in = 2;
      EXPECT_EQ(GdipIsVisibleRegionPointI(expected, x, y, small, &in), Ok);
      return in == TRUE;
    });
    EXPECT_EQ(painted, byPoints) << regiontest::diff(painted, byPoints);
    // Bounds of the clip cost no more than those of the region.
    Rect clipBounds, regionBounds;
    const uint64_t clipRows = rowsOf([&] { ASSERT_EQ(GdipGetClipBoundsI(small, &clipBounds), Ok); });
    const uint64_t regionRows = rowsOf([&] { ASSERT_EQ(GdipGetRegionBoundsI(expected, small, &regionBounds), Ok); });
    EXPECT_TRUE(clipBounds.Equals(regionBounds))
        << clipBounds.X << ", " << clipBounds.Y << ", " << clipBounds.Width << ", " << clipBounds.Height;
    EXPECT_LE(clipRows, regionRows + 2 * kSmall);
  }
  // Pixels given under one transform and set under a turned one: only
  // those that can land on the surface (and a margin) are mapped.
  HRGN wide = CreateRectRgn(-100000, -100000, 100000, 100000);
  GpRegion* gdi = nullptr;
  ASSERT_EQ(GdipCreateRegionHrgn(wide, &gdi), Ok);
  keep(gdi);
  DeleteObject(wide);
  ASSERT_EQ(GdipRotateWorldTransform(small, 30, MatrixOrderPrepend), Ok);
  EXPECT_LE(rowsOf([&] { ASSERT_EQ(GdipSetClipRegion(small, gdi, CombineModeReplace), Ok); }), uint64_t(4 * kSmall));
  EXPECT_EQ(paintedSmall().count(), kSmall * kSmall);
  ASSERT_EQ(GdipResetWorldTransform(small), Ok);

  // A clip of 32 ellipses 2^20 across, united, beside the surface: setting
  // it is one sweep of the surface's rows; that it is not empty costs a few.
  GpRegion* u = nullptr;
  constexpr float kR = float(1 << 19);
  for (int i = 0; i < 32; ++i) {
    const Operand e{Operand::Ellipse, -kR + 3000.0f * i + 2 * kR + 100, -kR + 2000.0f * i, 2 * kR, 2 * kR};
    if (i == 0)
      u = regionOf(e);
    else
      ASSERT_EQ(GdipCombineRegionPath(u, pathOf(e), CombineModeUnion), Ok);
  }
  EXPECT_LE(rowsOf([&] { ASSERT_EQ(GdipSetClipRegion(small, u, CombineModeReplace), Ok); }), uint64_t(kSmall));
  EXPECT_EQ(paintedSmall().count(), 0);
  BOOL empty = 2;
  EXPECT_LE(rowsOf([&] { empty = clipEmpty(small); }), 16u);
  EXPECT_FALSE(empty);
}

}  // namespace
