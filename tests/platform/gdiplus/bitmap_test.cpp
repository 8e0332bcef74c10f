// Bitmaps from Scan0: argument rules, pixel formats and LockBits.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform_fixture.h"

using namespace Gdiplus;

namespace {

// Exercises the flat GDI+ bitmap calls, checking status codes together with the words that end up
// in memory. Where a test passes its own buffer as scan0, it sets a pixel through the API and
// reads the stored word straight from the array; the lock test gets a similar view through
// BitmapData. A bitmap lives from its creation call to GdipDisposeImage, and the last test shows
// that its handle is refused after that.
class BitmapTest : public PlatformTest {};

TEST_F(BitmapTest, CreationRules) {
  // 16 rows of 16 four-byte pixels, the 64-byte rows that the caller-memory cases lay over this
  // buffer.
  std::vector<uint32_t> mem(16 * 16);
  BYTE* p = reinterpret_cast<BYTE*>(mem.data());
  // The two huge cases fail for different reasons: 0x40000000 pixels of four bytes make a row of
  // 2^32 bytes, too big for 32 bits, while a row of 65536 pixels is only 262144 bytes and it is
  // the total of 2^34 that is refused.
  struct Case {
    INT w, h, stride;
    PixelFormat format;
    BYTE* scan0;
    Status expected;
  } cases[] = {
      {16, 16, 0, PixelFormat32bppARGB, nullptr, Ok},           // platform memory, stride ignored
      {16, 16, 12345, PixelFormat32bppPARGB, nullptr, Ok},      // stride ignored without memory
      {16, 16, 64, PixelFormat32bppRGB, p, Ok},                 // caller memory
      {8, 16, 64, PixelFormat32bppARGB, p, Ok},                 // wider stride than the row
      {16, 16, -64, PixelFormat32bppARGB, p + 64 * 15, Ok},     // bottom-up walk
      {16, 16, 62, PixelFormat32bppARGB, p, InvalidParameter},  // not a multiple of four
      {16, 16, 60, PixelFormat32bppARGB, p, InvalidParameter},  // narrower than a row
      {16, 16, 0, PixelFormat32bppARGB, p, InvalidParameter},   // no stride for caller memory
      {0, 16, 0, PixelFormat32bppARGB, nullptr, InvalidParameter},
      {16, -1, 0, PixelFormat32bppARGB, nullptr, InvalidParameter},
      {16, 16, 0, PixelFormat8bppIndexed, nullptr, InvalidParameter},
      {16, 16, 0, 0x12345, nullptr, InvalidParameter},
      {0x40000000, 2, 0, PixelFormat32bppARGB, nullptr, InvalidParameter},  // row bytes overflow
      {65536, 65536, 0, PixelFormat32bppARGB, nullptr, OutOfMemory},        // over the size limit
  };
  for (const Case& c : cases) {
    GpBitmap* b = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromScan0(c.w, c.h, c.stride, c.format, c.scan0, &b), c.expected)
        << c.w << "x" << c.h << " stride " << c.stride;
    if (b) {
      UINT w = 0, h = 0;
      PixelFormat f = 0;
      EXPECT_EQ(GdipGetImageWidth(b, &w), Ok);
      EXPECT_EQ(GdipGetImageHeight(b, &h), Ok);
      EXPECT_EQ(GdipGetImagePixelFormat(b, &f), Ok);
      EXPECT_EQ(INT(w), c.w);
      EXPECT_EQ(INT(h), c.h);
      EXPECT_EQ(f, c.format);
      EXPECT_EQ(GdipDisposeImage(b), Ok);
    } else {
      // Without a handle the case must be one that expects failure, so an Ok that delivers no
      // bitmap is caught too.
      EXPECT_EQ(c.expected == Ok, false);
    }
  }
  EXPECT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat32bppARGB, nullptr, nullptr), InvalidParameter);
}

TEST_F(BitmapTest, PixelsAreStoredInTheirFormat) {
  // Half-transparent red, read back through each format.
  const ARGB color = 0x80FF0000;
  // Red 0xFF at alpha 0x80 premultiplies to 255 * 128 / 255 = 128, hence 0x80800000, and dividing
  // by alpha on reading restores 0xFF. The RGB format keeps no alpha, so the pixel comes back
  // opaque.
  struct Case {
    PixelFormat format;
    uint32_t stored;
    ARGB readBack;
  } cases[] = {
      {PixelFormat32bppARGB, 0x80FF0000, 0x80FF0000},
      {PixelFormat32bppPARGB, 0x80800000, 0x80FF0000},
      {PixelFormat32bppRGB, 0xFFFF0000, 0xFFFF0000},
  };
  for (const Case& c : cases) {
    uint32_t mem[4] = {0, 0, 0, 0};
    GpBitmap* b = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(2, 2, 8, c.format, reinterpret_cast<BYTE*>(mem), &b), Ok);
    ASSERT_EQ(GdipBitmapSetPixel(b, 1, 1, color), Ok);
    // With two pixels to a row, (1, 1) is word 1 * 2 + 1 = 3.
    EXPECT_EQ(mem[3], c.stored) << std::hex << c.format;
    ARGB got = 0;
    ASSERT_EQ(GdipBitmapGetPixel(b, 1, 1, &got), Ok);
    EXPECT_EQ(got, c.readBack) << std::hex << c.format;
    EXPECT_EQ(GdipBitmapGetPixel(b, 2, 0, &got), InvalidParameter);
    EXPECT_EQ(GdipBitmapSetPixel(b, -1, 0, color), InvalidParameter);
    GdipDisposeImage(b);
  }
}

TEST_F(BitmapTest, NegativeStrideAddressesRowsUpwards) {
  uint32_t mem[6] = {};
  GpBitmap* b = nullptr;
  // scan0 at the last row in memory: the bitmap's top row is memory row 2.
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 3, -8, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(mem + 4), &b), Ok);
  // Row y starts at mem[4 - 2 * y], so (0, 0) is mem[4] and (1, 2) is mem[0 + 1].
  GdipBitmapSetPixel(b, 0, 0, 0xFF0000FF);
  GdipBitmapSetPixel(b, 1, 2, 0xFF00FF00);
  EXPECT_EQ(mem[4], 0xFF0000FFu);
  EXPECT_EQ(mem[1], 0xFF00FF00u);
  GdipDisposeImage(b);
}

TEST_F(BitmapTest, LockBitsInPlaceConvertedAndExclusive) {
  GpBitmap* b = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat32bppPARGB, nullptr, &b), Ok);
  GdipBitmapSetPixel(b, 2, 1, 0x80FF0000);

  // Same format: the caller sees the stored (premultiplied) pixels in place.
  BitmapData d{};
  Rect r(1, 1, 2, 2);
  ASSERT_EQ(GdipBitmapLockBits(b, &r, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppPARGB, &d), Ok);
  EXPECT_EQ(d.Width, 2u);
  EXPECT_EQ(d.Height, 2u);
  // Scan0 points at the corner of the locked rectangle, pixel (1, 1), so word 1 is pixel (2, 1),
  // the one set above.
  EXPECT_EQ(static_cast<uint32_t*>(d.Scan0)[1], 0x80800000u);
  BitmapData again{};
  // While one lock is held, a second lock and pixel access are both refused, even for reading.
  EXPECT_EQ(GdipBitmapLockBits(b, nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &again), WrongState);
  ARGB px;
  EXPECT_EQ(GdipBitmapGetPixel(b, 0, 0, &px), WrongState);
  // Word 0 is pixel (1, 1). At full alpha the premultiplied and straight values are equal, so it
  // reads back unchanged.
  static_cast<uint32_t*>(d.Scan0)[0] = 0xFF112233;
  ASSERT_EQ(GdipBitmapUnlockBits(b, &d), Ok);
  ASSERT_EQ(GdipBitmapGetPixel(b, 1, 1, &px), Ok);
  EXPECT_EQ(px, 0xFF112233u);
  EXPECT_EQ(GdipBitmapUnlockBits(b, &d), WrongState);

  // Another format: a converted copy, written back on unlock.
  ASSERT_EQ(GdipBitmapLockBits(b, nullptr, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &d), Ok);
  uint32_t* rows = static_cast<uint32_t*>(d.Scan0);
  // Stride counts bytes, so it is divided by four to step through 32-bit words; row 1, column 2 is
  // the half-transparent red pixel again.
  EXPECT_EQ(rows[1 * (d.Stride / 4) + 2], 0x80FF0000u) << "straight alpha in the copy";
  // White at alpha 0x40 is stored premultiplied as 0x40404040 and divides back to exactly 0xFF per
  // channel, so the round trip loses nothing.
  rows[3 * (d.Stride / 4) + 3] = 0x40FFFFFF;
  ASSERT_EQ(GdipBitmapUnlockBits(b, &d), Ok);
  ASSERT_EQ(GdipBitmapGetPixel(b, 3, 3, &px), Ok);
  EXPECT_EQ(px, 0x40FFFFFFu);

  // Rectangles outside the bitmap and unknown flags are refused.
  Rect outside(3, 3, 2, 2);
  // From 3 with size 2 the rectangle reaches index 4, one past the last, so a partial overlap is
  // refused rather than cut down.
  EXPECT_EQ(GdipBitmapLockBits(b, &outside, ImageLockModeRead, PixelFormat32bppARGB, &d), InvalidParameter);
  EXPECT_EQ(GdipBitmapLockBits(b, nullptr, 0x100, PixelFormat32bppARGB, &d), InvalidParameter);
  EXPECT_EQ(GdipBitmapLockBits(b, nullptr, ImageLockModeRead, PixelFormat24bppRGB, &d), InvalidParameter);
  GdipDisposeImage(b);
}

TEST_F(BitmapTest, ResolutionAndDeadHandles) {
  GpBitmap* b = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat32bppARGB, nullptr, &b), Ok);
  REAL dpi = 0;
  ASSERT_EQ(GdipGetImageHorizontalResolution(b, &dpi), Ok);
  EXPECT_EQ(dpi, 96.0f);
  EXPECT_EQ(GdipBitmapSetResolution(b, 120, 144), Ok);
  GdipGetImageVerticalResolution(b, &dpi);
  EXPECT_EQ(dpi, 144.0f);
  EXPECT_EQ(GdipBitmapSetResolution(b, 0, 96), InvalidParameter);
  // NaN makes every ordered comparison false, so a plain test for dpi <= 0 would not catch it.
  EXPECT_EQ(GdipBitmapSetResolution(b, 96, std::numeric_limits<float>::quiet_NaN()), InvalidParameter);
  ImageType t;
  EXPECT_EQ(GdipGetImageType(b, &t), Ok);
  EXPECT_EQ(t, ImageTypeBitmap);
  ASSERT_EQ(GdipDisposeImage(b), Ok);
  UINT w;
  EXPECT_EQ(GdipGetImageWidth(b, &w), InvalidParameter);
  EXPECT_EQ(GdipDisposeImage(b), InvalidParameter);
  GpMatrix* m = nullptr;
  GdipCreateMatrix(&m);
  EXPECT_EQ(GdipDisposeImage(reinterpret_cast<GpImage*>(m)), InvalidParameter) << "a matrix is no image";
  // Ok here shows that the refused dispose left the matrix alive.
  EXPECT_EQ(GdipDeleteMatrix(m), Ok);
}

}  // namespace
