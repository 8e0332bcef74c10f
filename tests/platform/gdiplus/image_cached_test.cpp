// Cached bitmaps: an unscaled copy drawn at integer positions, allowed under
// translations only, independent of the bitmap it was made from.
#include <gtest/gtest.h>

#include "image_test_support.h"

using namespace Gdiplus;

namespace {

// Fixture for the cached bitmap tests. A test makes a copy with cached(), draws it through g_ and
// checks the target with expectImageAt() or single pixel reads, then deletes the copy itself.
class CachedBitmapTest : public ImageTest {
 protected:
  // A failed creation is only recorded, so the caller may get null. The caller owns the result and
  // must pass it to GdipDeleteCachedBitmap.
  GpCachedBitmap* cached(GpBitmap* b) {
    GpCachedBitmap* c = nullptr;
    EXPECT_EQ(GdipCreateCachedBitmap(b, g_, &c), Ok);
    return c;
  }
  // Expects a target that was cleared since the last draw, because the count covers the whole
  // surface.
  void expectImageAt(int x0, int y0, int w, int h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ASSERT_EQ(at(x0 + x, y0 + y), numberedColor(x, y)) << x << "," << y;
    // The loop proves the pixels inside the rectangle; the equal count proves that none outside it
    // were touched.
    EXPECT_EQ(changed(), w * h);
  }
};

TEST_F(CachedBitmapTest, DrawsUnscaledUnderTranslationsOnly) {
  GpCachedBitmap* c = cached(numbered(6, 4));
  ASSERT_EQ(GdipDrawCachedBitmap(g_, c, 3, 7), Ok);
  expectImageAt(3, 7, 6, 4);

  GdipGraphicsClear(g_, kBack);
  // The offset adds to the draw position: 3 + 10 = 13 and 7 - 2 = 5.
  ASSERT_EQ(GdipTranslateWorldTransform(g_, 10, -2, MatrixOrderAppend), Ok);
  ASSERT_EQ(GdipDrawCachedBitmap(g_, c, 3, 7), Ok);
  expectImageAt(13, 5, 6, 4);

  // A scale, a rotation or a page unit that scales: refused, nothing drawn.
  GdipGraphicsClear(g_, kBack);
  ASSERT_EQ(GdipScaleWorldTransform(g_, 2, 2, MatrixOrderAppend), Ok);
  EXPECT_EQ(GdipDrawCachedBitmap(g_, c, 3, 7), WrongState);
  // Clearing the surface leaves the transform alone, so it is reset here to let the rotation be
  // refused on its own account.
  ASSERT_EQ(GdipResetWorldTransform(g_), Ok);
  ASSERT_EQ(GdipRotateWorldTransform(g_, 90, MatrixOrderAppend), Ok);
  EXPECT_EQ(GdipDrawCachedBitmap(g_, c, 3, 7), WrongState);
  ASSERT_EQ(GdipResetWorldTransform(g_), Ok);
  ASSERT_EQ(GdipSetPageUnit(g_, UnitInch), Ok);
  EXPECT_EQ(GdipDrawCachedBitmap(g_, c, 0, 0), WrongState);
  // There was no clear between the three refused draws, so one count covers them all.
  EXPECT_EQ(changed(), 0);
  ASSERT_EQ(GdipSetPageUnit(g_, UnitPixel), Ok);
  // The interpolation mode plays no part.
  interpolation(InterpolationModeHighQualityBicubic);
  ASSERT_EQ(GdipDrawCachedBitmap(g_, c, 0, 0), Ok);
  expectImageAt(0, 0, 6, 4);
  EXPECT_EQ(GdipDeleteCachedBitmap(c), Ok);
}

// The cached copy is made once: later changes to the bitmap, or its
// disposal, do not reach it.
TEST_F(CachedBitmapTest, SurvivesItsSource) {
  GpBitmap* b = nullptr;
  // Created directly rather than with numbered(), whose bitmaps the fixture disposes of, because
  // this test disposes of the source itself.
  ASSERT_EQ(GdipCreateBitmapFromScan0(6, 4, 0, PixelFormat32bppARGB, nullptr, &b), Ok);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_EQ(GdipBitmapSetPixel(b, x, y, numberedColor(x, y)), Ok);
  GpCachedBitmap* c = cached(b);
  ASSERT_EQ(GdipBitmapSetPixel(b, 0, 0, 0xFF000000u), Ok);
  ASSERT_EQ(GdipDisposeImage(b), Ok);
  ASSERT_EQ(GdipDrawCachedBitmap(g_, c, 20, 20), Ok);
  expectImageAt(20, 20, 6, 4);
  EXPECT_EQ(GdipDeleteCachedBitmap(c), Ok);
}

// Translucent pixels blend by the compositing mode; the clip holds.
TEST_F(CachedBitmapTest, TranslucentPixelsBlendAndClipHolds) {
  target_ = newTarget(PixelFormat32bppPARGB, 0xFF0000FFu);
  GpCachedBitmap* c = cached(solid(8, 8, 0x80FF0000u));
  // The clip keeps columns 0 to 3 of the 8 wide image, and is tall enough for the second draw at y
  // = 10.
  ASSERT_EQ(GdipSetClipRectI(g_, 0, 0, 4, 32, CombineModeReplace), Ok);
  ASSERT_EQ(GdipDrawCachedBitmap(g_, c, 0, 0), Ok);
  // Alpha 0x80 leaves 255 - 128 = 127 (0x7F) of the blue, and premultiplied red is 0x80; the
  // alphas add up to 128 + 127 = 255.
  EXPECT_EQ(at(0, 0), 0xFF80007Fu);
  EXPECT_EQ(at(3, 7), 0xFF80007Fu);
  EXPECT_EQ(at(4, 0), 0xFF0000FFu);
  ASSERT_EQ(GdipSetCompositingMode(g_, CompositingModeSourceCopy), Ok);
  ASSERT_EQ(GdipDrawCachedBitmap(g_, c, 0, 10), Ok);
  // SourceCopy replaces the blue along with its alpha, so the pixel stays half transparent.
  EXPECT_EQ(at(0, 10), 0x80FF0000u);
  EXPECT_EQ(at(5, 10), 0xFF0000FFu);
  EXPECT_EQ(GdipDeleteCachedBitmap(c), Ok);
}

TEST_F(CachedBitmapTest, ArgumentRulesAndWrapper) {
  GpBitmap* b = solid(2, 2, 0xFF00FF00u);
  // Starts as a non-null marker, so the null check below shows that a failed creation clears the
  // output.
  GpCachedBitmap* c = reinterpret_cast<GpCachedBitmap*>(1);
  EXPECT_EQ(GdipCreateCachedBitmap(nullptr, g_, &c), InvalidParameter);
  EXPECT_EQ(c, nullptr);
  EXPECT_EQ(GdipCreateCachedBitmap(b, nullptr, &c), InvalidParameter);
  EXPECT_EQ(GdipCreateCachedBitmap(b, g_, nullptr), InvalidParameter);
  EXPECT_EQ(GdipDrawCachedBitmap(g_, nullptr, 0, 0), InvalidParameter);
  // A live object of the wrong kind is refused, not just null.
  EXPECT_EQ(GdipDrawCachedBitmap(g_, reinterpret_cast<GpCachedBitmap*>(b), 0, 0), InvalidParameter);
  EXPECT_EQ(GdipDeleteCachedBitmap(nullptr), InvalidParameter);

  Bitmap bitmap(b);
  Bitmap targetRecord(target_);
  Graphics g(&targetRecord);
  {
    // The inner scope destroys the cached bitmap while the bitmap and graphics it was made from
    // still exist.
    CachedBitmap cb(&bitmap, &g);
    ASSERT_EQ(cb.GetLastStatus(), Ok);
    EXPECT_EQ(g.DrawCachedBitmap(&cb, 30, 30), Ok);
    EXPECT_EQ(at(31, 31), 0xFF00FF00u);
    EXPECT_EQ(g.DrawCachedBitmap(nullptr, 0, 0), InvalidParameter);
    EXPECT_EQ(g.GetLastStatus(), InvalidParameter);
  }
  bitmap.nativeImage = nullptr;  // the fixture disposes of both bitmaps
  targetRecord.nativeImage = nullptr;
}

}  // namespace
