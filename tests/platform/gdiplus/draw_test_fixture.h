// A 32 x 32 white DIB surface for drawing tests, with helpers that make pens
// and brushes and read which pixels were painted. A failing test writes its
// picture as a PNG.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform_fixture.h"
#include "support/pixels.h"

class DrawTest : public PlatformTest {
 protected:
  static constexpr int kSize = 32;
  static constexpr uint32_t kWhite = 0xFFFFFFu;

  void SetUp() override {
    PlatformTest::SetUp();
    canvas_.fill(0xFFFFFFFFu);
    ASSERT_EQ(GdipCreateFromHDC(canvas_.dc(), &g_), Gdiplus::Ok);
  }
  void TearDown() override {
    for (GpPen* p : pens_) GdipDeletePen(p);
    for (GpBrush* b : brushes_) GdipDeleteBrush(b);
    for (GpPath* p : paths_) GdipDeletePath(p);
    GdipDeleteGraphics(g_);
    if (HasFailure()) ADD_FAILURE() << "picture: " << canvas_.dump(qvtest::currentTestName());
    PlatformTest::TearDown();
  }

  GpPen* pen(float width, Gdiplus::ARGB color = 0xFF000000u, GpUnit unit = Gdiplus::UnitWorld) {
    GpPen* p = nullptr;
    EXPECT_EQ(GdipCreatePen1(color, width, unit, &p), Gdiplus::Ok);
    pens_.push_back(p);
    return p;
  }
  GpBrush* brush(Gdiplus::ARGB color = 0xFF000000u) {
    GpSolidFill* b = nullptr;
    EXPECT_EQ(GdipCreateSolidFill(color, &b), Gdiplus::Ok);
    brushes_.push_back(b);
    return b;
  }
  GpPath* path(GpFillMode mode = Gdiplus::FillModeAlternate) {
    GpPath* p = nullptr;
    EXPECT_EQ(GdipCreatePath(mode, &p), Gdiplus::Ok);
    paths_.push_back(p);
    return p;
  }
  void antialias() { ASSERT_EQ(GdipSetSmoothingMode(g_, Gdiplus::SmoothingModeAntiAlias), Gdiplus::Ok); }

  uint32_t rgb(int x, int y) const { return canvas_.at(x, y) & 0xFFFFFFu; }
  bool lit(int x, int y) const { return rgb(x, y) != kWhite; }
  int litCount() const { return kSize * kSize - canvas_.count(kWhite, true); }
  // Pixels painted where expect() says no, or left white where it says
  // yes; pixels it answers -1 for may go either way.
  int mismatches(const std::function<int(int, int)>& expect) const {
    int bad = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        int e = expect(x, y);
        if (e >= 0 && lit(x, y) != (e == 1)) {
          if (bad < 8) ADD_FAILURE() << "pixel (" << x << ", " << y << ") " << (e ? "not painted" : "painted");
          ++bad;
        }
      }
    return bad;
  }
  // The whole picture, to compare two ways of drawing the same thing.
  std::vector<uint32_t> picture() const { return canvas_.pixels(); }
  void clear() { canvas_.fill(0xFFFFFFFFu); }

  qvtest::DibCanvas canvas_{kSize, kSize};
  GpGraphics* g_ = nullptr;

 private:
  std::vector<GpPen*> pens_;
  std::vector<GpBrush*> brushes_;
  std::vector<GpPath*> paths_;
};
