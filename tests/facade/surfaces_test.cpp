// Surfaces on the host's device contexts: how they start, how the host's
// region clips them, where their pixels land in the DIB, DC lending, saved
// states and the null rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "facade/facade_fixture.h"
#include "gdiplus/core/test_switches.h"

using Gdiplus::Graphics;
using Gdiplus::Ok;
using qvfacadetest::SurfaceTest;

namespace {

constexpr uint32_t kPaper = 0xFF102030u;
constexpr uint32_t kInk = 0xFF00FF00u;

// The two ways of making a surface on a DC behave alike.
struct Creation {
  const char* name;
  std::function<bool(QVGdiPlus&, HDC, Graphics**, HRGN)> create;
};

const Creation kCreations[] = {
    {"CreateGraphics", [](QVGdiPlus& f, HDC dc, Graphics** g, HRGN r) { return f.CreateGraphics(dc, g, r); }},
    {"CreateGraphicsForDevice",
     [](QVGdiPlus& f, HDC dc, Graphics** g, HRGN r) { return f.CreateGraphicsForDevice(dc, nullptr, g, r); }},
};

class SurfaceCreation : public ::testing::TestWithParam<Creation> {
 protected:
  QVGdiPlusImpl facade;
  qvtest::DibCanvas canvas{32, 32};
};

TEST_P(SurfaceCreation, NewSurfaceIsInPixelUnitsWithSourceOver) {
  Graphics* g = nullptr;
  ASSERT_TRUE(GetParam().create(facade, canvas.dc(), &g, nullptr));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetLastStatus(), Ok);
  EXPECT_EQ(g->GetPageUnit(), Gdiplus::UnitPixel);
  EXPECT_EQ(g->GetCompositingMode(), Gdiplus::CompositingModeSourceOver);
  EXPECT_EQ(facade.GetInterpolationQuality(g), 0);
  EXPECT_EQ(g->GetLastStatus(), Ok);
  EXPECT_TRUE(facade.DeleteGraphics(&g));
  EXPECT_EQ(g, nullptr);
}

// Picture: a 32 x 32 paper-coloured canvas; the region is the union of
// {4, 4}-{12, 10} and {20, 16}-{30, 30}; clearing the surface inks exactly
// those 8 x 6 + 10 x 14 pixels.
TEST_P(SurfaceCreation, RegionClipsTheSurfaceAndStaysTheHosts) {
  canvas.fill(kPaper);
  HRGN region = CreateRectRgn(4, 4, 12, 10);
  HRGN second = CreateRectRgn(20, 16, 30, 30);
  ASSERT_NE(CombineRgn(region, region, second, RGN_OR), ERROR);
  Graphics* g = nullptr;
  ASSERT_TRUE(GetParam().create(facade, canvas.dc(), &g, region));
  EXPECT_EQ(g->Clear(Gdiplus::Color(kInk)), Ok);
  facade.Flush(g);

  const int inside = 8 * 6 + 10 * 14;
  EXPECT_EQ(canvas.count(kInk), inside) << canvas.dump(std::string("clip_") + GetParam().name);
  EXPECT_EQ(canvas.count(kPaper), 32 * 32 - inside);
  EXPECT_EQ(canvas.at(4, 4), kInk);
  EXPECT_EQ(canvas.at(11, 9), kInk);
  EXPECT_EQ(canvas.at(12, 9), kPaper);
  EXPECT_EQ(canvas.at(29, 29), kInk);
  EXPECT_EQ(canvas.at(19, 16), kPaper);

  // The surface neither kept nor deleted the host's region.
  RECT box;
  EXPECT_NE(GetRgnBox(region, &box), ERROR);
  facade.DeleteGraphics(&g);
  EXPECT_TRUE(PtInRegion(region, 5, 5));
  EXPECT_TRUE(DeleteObject(region));
  EXPECT_TRUE(DeleteObject(second));
}

TEST_P(SurfaceCreation, WithoutRegionTheSurfaceIsUnclipped) {
  canvas.fill(kPaper);
  Graphics* g = nullptr;
  ASSERT_TRUE(GetParam().create(facade, canvas.dc(), &g, nullptr));
  EXPECT_EQ(g->Clear(Gdiplus::Color(kInk)), Ok);
  facade.Flush(g);
  EXPECT_EQ(canvas.count(kInk), 32 * 32) << canvas.dump(std::string("unclipped_") + GetParam().name);
  facade.DeleteGraphics(&g);
}

TEST_P(SurfaceCreation, RecordThatCannotBeAllocatedGivesNullAndFalse) {
  const UINT live = QVGdipLiveObjectCount();
  Graphics* g = reinterpret_cast<Graphics*>(&canvas);  // anything but null
  QVGdipFailNthAllocation(1);
  EXPECT_FALSE(GetParam().create(facade, canvas.dc(), &g, nullptr));
  QVGdipFailNthAllocation(0);
  EXPECT_EQ(g, nullptr);
  EXPECT_EQ(QVGdipLiveObjectCount(), live);
}

// A surface whose native creation failed is still handed out; its last
// status holds the failure and later operations on it fail too.
TEST_P(SurfaceCreation, FailedNativeCreationStillHandsOutTheSurface) {
  Graphics* g = nullptr;
  ASSERT_TRUE(GetParam().create(facade, nullptr, &g, nullptr));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->nativeGraphics, nullptr);
  EXPECT_NE(g->GetLastStatus(), Ok);
  EXPECT_NE(facade.SetAntiAlias(g, 1), Ok);
  EXPECT_NE(g->GetLastStatus(), Ok);
  EXPECT_TRUE(facade.DeleteGraphics(&g));
  EXPECT_EQ(g, nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothCreations, SurfaceCreation, ::testing::ValuesIn(kCreations),
                         [](const ::testing::TestParamInfo<Creation>& info) { return std::string(info.param.name); });

// Pixels that a surface writes land where a host reading the DIB expects
// them, whichever way up the DIB is stored. Picture: 16 x 8, only the top
// three rows {0, 0}-{16, 3} inked.
class SurfaceOrientation : public ::testing::TestWithParam<bool> {};

TEST_P(SurfaceOrientation, TopRowsOfTheSurfaceAreTheTopRowsOfTheDib) {
  QVGdiPlusImpl facade;
  qvtest::DibCanvas canvas(16, 8, /*bottomUp=*/GetParam());
  canvas.fill(kPaper);
  HRGN top = CreateRectRgn(0, 0, 16, 3);
  Graphics* g = nullptr;
  ASSERT_TRUE(facade.CreateGraphics(canvas.dc(), &g, top));
  EXPECT_EQ(g->Clear(Gdiplus::Color(kInk)), Ok);
  facade.Flush(g);
  facade.DeleteGraphics(&g);
  DeleteObject(top);

  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(canvas.at(x, y), y < 3 ? kInk : kPaper)
          << "(" << x << ", " << y << ") " << canvas.dump(GetParam() ? "bottom_up" : "top_down");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TopDownAndBottomUp, SurfaceOrientation, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "BottomUp" : "TopDown");
                         });

TEST_F(SurfaceTest, DeleteGraphicsNullsTheCallersPointerAndAcceptsNull) {
  Graphics* none = nullptr;
  EXPECT_TRUE(facade.DeleteGraphics(&none));
  EXPECT_EQ(none, nullptr);

  const UINT live = QVGdipLiveObjectCount();
  Graphics* another = nullptr;
  ASSERT_TRUE(facade.CreateGraphics(canvas.dc(), &another, nullptr));
  EXPECT_EQ(QVGdipLiveObjectCount(), live + 1);
  EXPECT_TRUE(facade.DeleteGraphics(&another));
  EXPECT_EQ(another, nullptr);
  EXPECT_EQ(QVGdipLiveObjectCount(), live);
}

// What each operation of this subject does with a null surface.
TEST(SurfaceNullRules, NullSurfaceAnswersItsFailureAndTouchesNothing) {
  QVGdiPlusImpl facade;
  HDC sentinel = reinterpret_cast<HDC>(&facade);
  HDC held = sentinel;
  facade.Flush(nullptr);
  facade.ReleaseGraphicsDC(nullptr, &held);
  EXPECT_EQ(held, sentinel) << "ReleaseGraphicsDC must not touch the handle";
  EXPECT_FALSE(facade.SetRenderingOrigin(1, 2, nullptr));
  EXPECT_FALSE(facade.RestoreState(nullptr, 1));
  EXPECT_EQ(facade.GetGraphicsDC(nullptr), nullptr);
  EXPECT_EQ(facade.SaveState(nullptr), 0u);
}

TEST_F(SurfaceTest, RenderingOriginIsSetAndReadBack) {
  EXPECT_TRUE(facade.SetRenderingOrigin(3, -4, graphics));
  INT x = 0, y = 0;
  EXPECT_EQ(graphics->GetRenderingOrigin(&x, &y), Ok);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, -4);
}

// While the host holds the surface's DC, the surface is busy: operations
// fail with ObjectBusy and record it, until the DC comes back.
TEST_F(SurfaceTest, LentDcMakesTheSurfaceBusyUntilReleased) {
  HDC dc = facade.GetGraphicsDC(graphics);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(graphics->GetLastStatus(), Ok);

  EXPECT_EQ(facade.SetAntiAlias(graphics, 1), Gdiplus::ObjectBusy);
  EXPECT_EQ(graphics->GetLastStatus(), Gdiplus::ObjectBusy);
  EXPECT_FALSE(facade.SetRenderingOrigin(1, 1, graphics));
  EXPECT_EQ(graphics->GetLastStatus(), Gdiplus::ObjectBusy);
  EXPECT_EQ(facade.GetGraphicsDC(graphics), nullptr);
  EXPECT_EQ(graphics->GetLastStatus(), Gdiplus::ObjectBusy);
  EXPECT_EQ(facade.SaveState(graphics), 0u);
  EXPECT_EQ(graphics->GetLastStatus(), Gdiplus::ObjectBusy);
  // The flush's status is never recorded.
  facade.Flush(graphics);
  EXPECT_EQ(graphics->GetLastStatus(), Ok);

  facade.ReleaseGraphicsDC(graphics, &dc);
  EXPECT_EQ(dc, nullptr);
  EXPECT_EQ(graphics->GetLastStatus(), Ok);
  EXPECT_EQ(facade.SetAntiAlias(graphics, 1), Ok);
  EXPECT_EQ(facade.GetAntiAlias(graphics), 1);
}

TEST_F(SurfaceTest, RefusedReleaseStillNullsTheHandle) {
  HDC notLent = canvas.dc();  // the surface never lent this one
  facade.ReleaseGraphicsDC(graphics, &notLent);
  EXPECT_EQ(notLent, nullptr);
  EXPECT_NE(graphics->GetLastStatus(), Ok);
}

TEST_F(SurfaceTest, RestoreStateBringsBackTheSavedSettings) {
  ASSERT_EQ(facade.SetAntiAlias(graphics, 1), Ok);
  const uint32_t saved = facade.SaveState(graphics);
  EXPECT_EQ(graphics->GetLastStatus(), Ok);
  ASSERT_EQ(facade.SetAntiAlias(graphics, 0), Ok);
  EXPECT_EQ(facade.GetAntiAlias(graphics), 0);
  EXPECT_TRUE(facade.RestoreState(graphics, saved));
  EXPECT_EQ(facade.GetAntiAlias(graphics), 1);
}

// Picture: 32 x 32 paper; a clip added inside a saved state ({0, 0}-{8, 8})
// is gone after the restore, so the second clear inks the whole canvas.
TEST_F(SurfaceTest, RestoreStateDropsAClipSetAfterTheSave) {
  canvas.fill(kPaper);
  const uint32_t saved = facade.SaveState(graphics);
  HRGN corner = CreateRectRgn(0, 0, 8, 8);
  ASSERT_EQ(graphics->SetClip(corner, Gdiplus::CombineModeIntersect), Ok);
  DeleteObject(corner);
  EXPECT_EQ(graphics->Clear(Gdiplus::Color(0xFF0000FFu)), Ok);
  facade.Flush(graphics);
  EXPECT_EQ(canvas.count(0xFF0000FFu), 64) << canvas.dump("save_clip");
  EXPECT_TRUE(facade.RestoreState(graphics, saved));
  EXPECT_EQ(graphics->Clear(Gdiplus::Color(kInk)), Ok);
  facade.Flush(graphics);
  EXPECT_EQ(canvas.count(kInk), 32 * 32) << canvas.dump("restore_clip");
}

}  // namespace
