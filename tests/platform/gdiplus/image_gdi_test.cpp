// Bitmaps from GDI bitmap handles (pixels copied, made opaque, either DIB
// orientation) and copies of bitmaps (areas, formats, whole images).
#include <gtest/gtest.h>

#include <cstring>

#include "image_test_support.h"
#include "support/dib.h"

using namespace Gdiplus;

namespace {

class ImageGdiTest : public ImageTest {
 protected:
  // A w x h DIB section of the given depth; pixel(x, y) (y from the top)
  // gives each 32-bit pixel, written in the DIB's own row order.
  HBITMAP dib(int w, int h, int bits, bool bottomUp, uint32_t (*pixel)(int, int)) {
    void* mem = nullptr;
    HBITMAP hbm = qvtest::createDibSection(w, h, bits, bottomUp, &mem);
    EXPECT_NE(hbm, nullptr);
    if (!hbm) return nullptr;
    const int stride = ((w * bits + 31) / 32) * 4;
    for (int y = 0; y < h; ++y) {
      uint8_t* row = static_cast<uint8_t*>(mem) + size_t(bottomUp ? h - 1 - y : y) * stride;
      for (int x = 0; x < w; ++x) {
        uint32_t p = pixel(x, y);
        if (bits == 32)
          std::memcpy(row + x * 4, &p, 4);
        else
          std::memcpy(row + x * 3, &p, 3);  // B, G, R
      }
    }
    bits_ = static_cast<uint8_t*>(mem);
    return hbm;
  }
  static uint32_t pattern(int x, int y) {
    return uint32_t(x * 40) << 16 | uint32_t(y * 40) << 8 | uint32_t(x ^ y) | (x == 1 ? 0x80000000u : 0);
  }
  uint32_t pixelOf(GpBitmap* b, int x, int y) {
    ARGB c = 0;
    EXPECT_EQ(GdipBitmapGetPixel(b, x, y, &c), Ok);
    return c;
  }
  uint8_t* bits_ = nullptr;
};

// The pixels of 32- and 24-bit DIBs of either orientation arrive top row
// first with alpha 255, whatever the alpha byte held (0 here, and 0x80 in
// column 1).
TEST_F(ImageGdiTest, FromHbitmapCopiesPixelsOpaque) {
  struct Case {
    int bits;
    bool bottomUp;
  } cases[] = {{32, false}, {32, true}, {24, false}, {24, true}};
  for (const Case& c : cases) {
    HBITMAP hbm = dib(5, 3, c.bits, c.bottomUp, pattern);
    GpBitmap* b = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromHBITMAP(hbm, nullptr, &b), Ok);
    UINT w = 0, h = 0;
    PixelFormat f = 0;
    EXPECT_EQ(GdipGetImageWidth(b, &w), Ok);
    EXPECT_EQ(GdipGetImageHeight(b, &h), Ok);
    EXPECT_EQ(GdipGetImagePixelFormat(b, &f), Ok);
    EXPECT_EQ(w, 5u);
    EXPECT_EQ(h, 3u);
    EXPECT_EQ(f, PixelFormat32bppRGB);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(pixelOf(b, x, y), (pattern(x, y) & 0xFFFFFFu) | 0xFF000000u)
            << c.bits << " bits, bottom-up " << c.bottomUp << " at " << x << "," << y;
    // A copy: later changes to the DIB do not reach the bitmap, and the
    // handle stays the caller's.
    std::memset(bits_, 0xAB, 3);
    EXPECT_EQ(pixelOf(b, 0, c.bottomUp ? 2 : 0), 0xFF000000u | (pattern(0, c.bottomUp ? 2 : 0) & 0xFFFFFFu));
    EXPECT_EQ(GdipDisposeImage(b), Ok);
    EXPECT_TRUE(DeleteObject(hbm));
  }
}

// A DIB selected into a DC is still copied (the DC drawing on it is not
// disturbed), and the copy draws like any bitmap.
TEST_F(ImageGdiTest, FromHbitmapOfASelectedDib) {
  qvtest::DibCanvas canvas(4, 4, true);
  canvas.fill(0x00336699u);
  GpBitmap* b = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromHBITMAP(canvas.bitmap(), nullptr, &b), Ok);
  EXPECT_EQ(pixelOf(b, 3, 3), 0xFF336699u);
  ASSERT_EQ(GdipDrawImageRectRectI(g_, b, 0, 0, 4, 4, 0, 0, 4, 4, UnitPixel, nullptr, nullptr, nullptr), Ok);
  EXPECT_EQ(at(0, 0), 0xFF336699u);
  EXPECT_EQ(canvas.at(0, 0), 0x00336699u);
  EXPECT_EQ(GdipDisposeImage(b), Ok);
}

TEST_F(ImageGdiTest, FromHbitmapArgumentRules) {
  GpBitmap* b = reinterpret_cast<GpBitmap*>(1);
  EXPECT_EQ(GdipCreateBitmapFromHBITMAP(nullptr, nullptr, &b), InvalidParameter);
  EXPECT_EQ(b, nullptr);
  HBITMAP hbm = dib(2, 2, 32, false, pattern);
  EXPECT_EQ(GdipCreateBitmapFromHBITMAP(hbm, nullptr, nullptr), InvalidParameter);
  ASSERT_TRUE(DeleteObject(hbm));
  EXPECT_EQ(GdipCreateBitmapFromHBITMAP(hbm, nullptr, &b), InvalidParameter);  // deleted handle
  // A handle of another kind.
  HRGN rgn = CreateRectRgn(0, 0, 2, 2);
  EXPECT_EQ(GdipCreateBitmapFromHBITMAP(reinterpret_cast<HBITMAP>(rgn), nullptr, &b), InvalidParameter);
  DeleteObject(rgn);
  // The wrapper keeps the failure in its status.
  Bitmap* wrapped = Bitmap::FromHBITMAP(nullptr, nullptr);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_EQ(wrapped->GetLastStatus(), InvalidParameter);
  delete wrapped;
}

TEST_F(ImageGdiTest, CloneAreaAndImage) {
  GpBitmap* src = numbered(6, 5);
  ASSERT_EQ(GdipBitmapSetResolution(src, 120, 60), Ok);
  GpBitmap* area = nullptr;
  ASSERT_EQ(GdipCloneBitmapAreaI(2, 1, 3, 4, PixelFormat32bppPARGB, src, &area), Ok);
  PixelFormat f = 0;
  EXPECT_EQ(GdipGetImagePixelFormat(area, &f), Ok);
  EXPECT_EQ(f, PixelFormat32bppPARGB);
  REAL dpi = 0;
  EXPECT_EQ(GdipGetImageHorizontalResolution(area, &dpi), Ok);
  EXPECT_EQ(dpi, 120.0f);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(pixelOf(area, x, y), numberedColor(2 + x, 1 + y));
  EXPECT_EQ(GdipDisposeImage(area), Ok);

  struct Bad {
    INT x, y, w, h;
    PixelFormat f;
  } bad[] = {{-1, 0, 2, 2, PixelFormat32bppARGB},  {0, 0, 7, 1, PixelFormat32bppARGB},
             {5, 4, 2, 1, PixelFormat32bppARGB},   {0, 0, 0, 1, PixelFormat32bppARGB},
             {0, 0, 2, 2, PixelFormat8bppIndexed}, {0x7FFFFFFF, 0, 2, 2, PixelFormat32bppARGB}};
  for (const Bad& c : bad) {
    area = nullptr;
    EXPECT_EQ(GdipCloneBitmapAreaI(c.x, c.y, c.w, c.h, c.f, src, &area), InvalidParameter) << c.x << "," << c.y;
    EXPECT_EQ(area, nullptr);
  }
  // DontCare keeps the source's format.
  ASSERT_EQ(GdipCloneBitmapAreaI(0, 0, 1, 1, PixelFormatDontCare, src, &area), Ok);
  EXPECT_EQ(GdipGetImagePixelFormat(area, &f), Ok);
  EXPECT_EQ(f, PixelFormat32bppARGB);
  EXPECT_EQ(GdipDisposeImage(area), Ok);

  GpImage* copy = nullptr;
  ASSERT_EQ(GdipCloneImage(src, &copy), Ok);
  ASSERT_EQ(GdipBitmapSetPixel(src, 0, 0, 0xFF000000u), Ok);  // the copy is independent
  EXPECT_EQ(pixelOf(static_cast<GpBitmap*>(copy), 0, 0), numberedColor(0, 0));
  EXPECT_EQ(pixelOf(static_cast<GpBitmap*>(copy), 5, 4), numberedColor(5, 4));
  EXPECT_EQ(GdipDisposeImage(copy), Ok);
  EXPECT_EQ(GdipCloneImage(nullptr, &copy), InvalidParameter);
  EXPECT_EQ(GdipCloneImage(src, nullptr), InvalidParameter);
}

}  // namespace
