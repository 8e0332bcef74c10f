// Code written against the published GDI+ C++ headers builds unchanged and
// draws: the fragment paints shapes, text and an image through the wrapper
// classes and the flat functions, between its own start-up and shut-down.
#include <gtest/gtest.h>

#include <cstdint>

#include "exports/porting_fragment.h"
#include "support/dib.h"

namespace {

TEST(PortedCode, DrawsBetweenItsOwnStartupAndShutdown) {
  const int width = 160, height = 140;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP dib = qvtest::createDibSection(width, height, 32, false, &bits);
  ASSERT_NE(dib, nullptr);
  HGDIOBJ old = SelectObject(dc, dib);

  PortedResults results;
  EXPECT_EQ(PaintLikeAPortedProgram(dc, &results), 0);
  EXPECT_EQ(results.text, Gdiplus::Ok);
  EXPECT_EQ(results.image, Gdiplus::Ok);
  EXPECT_EQ(results.flatPoints, 2);

  const uint32_t* px = static_cast<const uint32_t*>(bits);
  auto rgb = [&](int x, int y) { return px[y * width + x] & 0xFFFFFFu; };
  EXPECT_EQ(rgb(150, 5), 0xFFFFFFu);    // cleared
  EXPECT_EQ(rgb(30, 25), 0xFF0000u);    // filled rectangle
  EXPECT_EQ(rgb(90, 20), 0x0000FFu);    // middle of the 4-pixel line
  EXPECT_EQ(rgb(30, 80), 0x008000u);    // centre of the hatched ellipse
  EXPECT_EQ(rgb(108, 108), 0xFFFF00u);  // the scaled 8 x 8 tile
  int dark = 0;
  for (int y = 60; y < 84; ++y)
    for (int x = 60; x < 110; ++x) dark += (rgb(x, y) & 0xFF) < 0x40 ? 1 : 0;
  EXPECT_GT(dark, 20) << "no text was drawn";

  // The fragment's shut-down stopped the platform.
  GpPath* path = nullptr;
  EXPECT_EQ(GdipCreatePath(Gdiplus::FillModeAlternate, &path), Gdiplus::GdiplusNotInitialized);

  SelectObject(dc, old);
  DeleteObject(dib);
  DeleteDC(dc);
}

}  // namespace
