// HBITMAP stand-ins: DIB section memory as the host sees it and as the
// platform sees it, device-dependent bitmaps, GetObjectA.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/handle_table.h"
#include "support/dib.h"
#include "win32/win32_internal.h"
#include "windows.h"

namespace {

using qvtest::dibInfo;

// The offset counts bytes from the base, and the four bytes from there must lie inside the block.
// Copying them out with memcpy reads a pixel at any alignment, without treating byte memory as
// uint32_t.
uint32_t wordAt(const void* base, size_t offset) {
  uint32_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(base) + offset, 4);
  return v;
}

// A pixel written through the platform's view at (x, y), y from the top,
// must land where a host reading its DIB memory expects it.
TEST(Bitmaps, DibSectionRowsAsTheHostAndThePlatformSeeThem) {
  // With four rows, y = 1 from the top is row 2 from the bottom, so a mix-up of the two orders
  // moves the pixel to another row and shows.
  const int w = 5, h = 4, x = 2, y = 1;
  for (bool bottomUp : {false, true}) {
    SCOPED_TRACE(bottomUp ? "bottom-up" : "top-down");
    // The sign of the height chooses the row order: positive puts the bottom row first in memory,
    // negative the top row.
    BITMAPINFO bmi = dibInfo(w, bottomUp ? h : -h, 32);
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bmp, nullptr);
    ASSERT_NE(bits, nullptr);
    for (int i = 0; i < w * h * 4; ++i) ASSERT_EQ(static_cast<uint8_t*>(bits)[i], 0) << "memory starts zeroed";

    HDC dc = CreateCompatibleDC(nullptr);
    // The DC's former bitmap is kept so that it can go back before the cleanup.
    HGDIOBJ old = SelectObject(dc, bmp);
    ASSERT_NE(old, nullptr);
    qv::PixelView view;
    ASSERT_TRUE(qv::win32::dcPixels(dc, &view));
    EXPECT_EQ(view.width, w);
    EXPECT_EQ(view.height, h);
    // A negative stride lets row(0) be the top row in both orders: for bottom-up memory the view
    // starts at the last row stored and steps back 20 bytes a row.
    EXPECT_EQ(view.stride, bottomUp ? -w * 4 : w * 4);
    view.row(y)[x] = 0x11223344u;

    // Worked through: bottom-up gives host row 4 - 1 - 1 = 2 and byte 2 * 20 + 2 * 4 = 48;
    // top-down gives host row 1 and byte 28.
    const int hostRow = bottomUp ? h - 1 - y : y;
    EXPECT_EQ(wordAt(bits, size_t(hostRow) * w * 4 + x * 4), 0x11223344u);
    const uint8_t* b = static_cast<const uint8_t*>(bits) + size_t(hostRow) * w * 4 + x * 4;
    EXPECT_EQ(b[0], 0x44);  // B G R A in memory
    EXPECT_EQ(b[3], 0x11);

    // The view of the bitmap itself agrees with the DC's.
    qv::win32::BitmapInfo info;
    ASSERT_TRUE(qv::win32::bitmapPixels(bmp, &info));
    EXPECT_TRUE(info.isDib);
    EXPECT_EQ(info.bitsPerPixel, 32);
    EXPECT_EQ(info.view.scan0, view.scan0);
    EXPECT_EQ(info.view.stride, view.stride);

    // Win32 does not delete a bitmap still selected into a DC, so the old one is put back first.
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(bmp));
    EXPECT_TRUE(DeleteDC(dc));
  }
}

// A row takes width * bits / 8 bytes, rounded up to a multiple of 4: 5 pixels of 24 bits need 15
// and get 16, 1 pixel needs 3 and gets 4, while 4 pixels fill 12 exactly.
TEST(Bitmaps, DibRowsAreDwordAligned) {
  struct Case {
    int width, bits, stride;
  } cases[] = {{5, 24, 16}, {1, 24, 4}, {4, 24, 12}, {3, 32, 12}};
  for (const Case& c : cases) {
    // The trace packs both inputs into one number: 524 is width 5 at 24 bits.
    SCOPED_TRACE(c.width * 100 + c.bits);
    BITMAPINFO bmi = dibInfo(c.width, 3, c.bits);
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bmp, nullptr);
    DIBSECTION ds;
    ASSERT_EQ(GetObjectA(bmp, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidthBytes, c.stride);
    // The image size counts the padding too: three rows of 16 bytes are 48, not 45.
    EXPECT_EQ(ds.dsBmih.biSizeImage, DWORD(c.stride * 3));
    EXPECT_TRUE(DeleteObject(bmp));
  }
}

// The view shares ownership of the pixel memory through its store, so deleting the handle ends the
// lookup by handle but not the memory.
TEST(Bitmaps, PlatformViewKeepsMemoryAfterTheHandleIsDeleted) {
  BITMAPINFO bmi = dibInfo(4, 4, 32);
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  qv::win32::BitmapInfo info;
  ASSERT_TRUE(qv::win32::bitmapPixels(bmp, &info));
  ASSERT_TRUE(DeleteObject(bmp));
  // A second BitmapInfo takes the failing lookup, so info and the reference it holds stay
  // untouched.
  qv::win32::BitmapInfo stale;
  EXPECT_FALSE(qv::win32::bitmapPixels(bmp, &stale));
  // Still writable: ASan reports a write into freed memory here.
  info.view.row(3)[3] = 0xFF00FF00u;
  EXPECT_EQ(info.view.row(3)[3], 0xFF00FF00u);
  // One owner is left, this view: the deleted bitmap has let go of its share.
  EXPECT_EQ(info.view.store.use_count(), 1);
}

TEST(Bitmaps, CreateDibSectionRejectsBadHeaders) {
  struct Case {
    const char* what;
    void (*change)(BITMAPINFO&);
  } cases[] = {
      {"core header size", [](BITMAPINFO& b) { b.bmiHeader.biSize = 12; }},
      {"odd header size", [](BITMAPINFO& b) { b.bmiHeader.biSize = 41; }},
      {"zero width", [](BITMAPINFO& b) { b.bmiHeader.biWidth = 0; }},
      {"negative width", [](BITMAPINFO& b) { b.bmiHeader.biWidth = -4; }},
      {"zero height", [](BITMAPINFO& b) { b.bmiHeader.biHeight = 0; }},
      {"most negative height", [](BITMAPINFO& b) { b.bmiHeader.biHeight = INT32_MIN; }},
      {"two planes", [](BITMAPINFO& b) { b.bmiHeader.biPlanes = 2; }},
      {"8 bits", [](BITMAPINFO& b) { b.bmiHeader.biBitCount = 8; }},
      {"16 bits", [](BITMAPINFO& b) { b.bmiHeader.biBitCount = 16; }},
      {"0 bits", [](BITMAPINFO& b) { b.bmiHeader.biBitCount = 0; }},
      {"bitfields", [](BITMAPINFO& b) { b.bmiHeader.biCompression = BI_BITFIELDS; }},
      {"run-length", [](BITMAPINFO& b) { b.bmiHeader.biCompression = 1; }},
      {"byte count past the limit",
       [](BITMAPINFO& b) {
         // At 4 bytes a pixel this asks for 40,000,000,000 bytes, more than 32 bits can count.
         b.bmiHeader.biWidth = 100000;
         b.bmiHeader.biHeight = 100000;
       }},
      {"row bytes overflow", [](BITMAPINFO& b) { b.bmiHeader.biWidth = INT32_MAX; }},
      {"rows overflow",
       [](BITMAPINFO& b) {
         // A row here is 262144 bytes, which is fine alone; the product with 2147483647 rows is
         // what must be refused. Unlike INT32_MIN, this height can be negated, so the refusal has
         // to come from the size.
         b.bmiHeader.biWidth = 65536;
         b.bmiHeader.biHeight = -INT32_MAX;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh header that is valid as it stands, so the refusal can be put
    // down to the one change made to it.
    BITMAPINFO bmi = dibInfo(4, 4, 32);
    c.change(bmi);
    // A non-null start value shows that a failed call itself writes null to the caller's pointer.
    void* bits = reinterpret_cast<void*>(uintptr_t(1));
    EXPECT_EQ(CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
  }
  BITMAPINFO bmi = dibInfo(4, 4, 32);
  void* bits = nullptr;
  EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  // The header is good again here, so the usage value is at fault: 2 is neither DIB_RGB_COLORS nor
  // DIB_PAL_COLORS.
  EXPECT_EQ(CreateDIBSection(nullptr, &bmi, 2, &bits, nullptr, 0), nullptr);
  int section = 0;
  EXPECT_EQ(CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, &section, 0), nullptr);
  // A null ppvBits is allowed.
  HBITMAP ok = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, nullptr, nullptr, 0);
  EXPECT_NE(ok, nullptr);
  EXPECT_TRUE(DeleteObject(ok));
}

TEST(Bitmaps, MonochromeBitmapReadsItsWordAlignedInitialBits) {
  // 10 x 2, two bytes a row: row 0 has pixels 0 and 9 set, row 1 all ten.
  const uint8_t initial[4] = {0x80, 0x40, 0xFF, 0xC0};
  // The leftmost pixel is the highest bit of a byte: 0x80 sets pixel 0, and 0x40 in the second
  // byte sets pixel 8 + 1 = 9. Ten bits round up to a 16-bit word, hence two bytes a row.
  HBITMAP bmp = CreateBitmap(10, 2, 1, 1, initial);
  ASSERT_NE(bmp, nullptr);
  BITMAP bm;
  ASSERT_EQ(GetObjectA(bmp, sizeof bm, &bm), int(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 10);
  EXPECT_EQ(bm.bmHeight, 2);
  EXPECT_EQ(bm.bmWidthBytes, 2);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(bm.bmPlanes, 1);
  EXPECT_EQ(bm.bmBits, nullptr);  // only DIB sections show their memory

  qv::win32::BitmapInfo info;
  ASSERT_TRUE(qv::win32::bitmapPixels(bmp, &info));
  EXPECT_EQ(info.bitsPerPixel, 1);
  EXPECT_FALSE(info.isDib);
  // One-bit pixels have no direct 32-bit view; their colours are had through copyBitmapPixels,
  // which converts them.
  EXPECT_FALSE(info.view.valid());

  std::vector<uint32_t> px(20);
  // The null store means that the view owns nothing: px holds the memory and must outlive it. The
  // stride is 10 pixels * 4 bytes.
  qv::PixelView dst{nullptr, reinterpret_cast<uint8_t*>(px.data()), 40, 10, 2};
  ASSERT_TRUE(qv::win32::copyBitmapPixels(bmp, dst));
  for (int x = 0; x < 10; ++x) {
    // Set bits come out white and clear bits black, both with full alpha.
    EXPECT_EQ(px[x], x == 0 || x == 9 ? 0xFFFFFFFFu : 0xFF000000u) << x;
    EXPECT_EQ(px[10 + x], 0xFFFFFFFFu) << x;
  }
  // One column short of the bitmap: the copy wants equal sizes and does not crop.
  qv::PixelView wrongSize{nullptr, reinterpret_cast<uint8_t*>(px.data()), 40, 9, 2};
  EXPECT_FALSE(qv::win32::copyBitmapPixels(bmp, wrongSize));
  EXPECT_TRUE(DeleteObject(bmp));
}

TEST(Bitmaps, ThirtyTwoBitBitmapKeepsItsInitialPixels) {
  const uint32_t initial[6] = {1, 2, 3, 4, 5, 0xFF123456u};
  HBITMAP bmp = CreateBitmap(3, 2, 1, 32, initial);
  ASSERT_NE(bmp, nullptr);
  qv::win32::BitmapInfo info;
  ASSERT_TRUE(qv::win32::bitmapPixels(bmp, &info));
  ASSERT_TRUE(info.view.valid());
  EXPECT_EQ(info.view.stride, 12);
  // The small values have zero alpha and must come back unchanged, with no alpha filled in. Rows
  // run from the top: row(1)[2] is initial[1 * 3 + 2].
  EXPECT_EQ(info.view.row(0)[1], 2u);
  EXPECT_EQ(info.view.row(1)[2], 0xFF123456u);
  BITMAP bm;
  ASSERT_EQ(GetObjectA(bmp, sizeof bm, &bm), int(sizeof bm));
  EXPECT_EQ(bm.bmWidthBytes, 12);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_TRUE(DeleteObject(bmp));

  // Without initial bits the memory is zeroed.
  HBITMAP blank = CreateBitmap(2, 2, 1, 32, nullptr);
  ASSERT_TRUE(qv::win32::bitmapPixels(blank, &info));
  EXPECT_EQ(info.view.row(1)[1], 0u);
  EXPECT_TRUE(DeleteObject(blank));
}

TEST(Bitmaps, TwentyFourBitPixelsConvertWithFullAlpha) {
  BITMAPINFO bmi = dibInfo(2, 2, 24);  // bottom-up
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bmp, nullptr);
  uint8_t* b = static_cast<uint8_t*>(bits);
  // The first row in memory is the bottom one, and its second pixel starts at byte 3. It lands in
  // px[1 * 2 + 1] with the bytes turned into 0xFF302010.
  b[3] = 0x10, b[4] = 0x20, b[5] = 0x30;  // bottom row, second pixel: B G R
  std::vector<uint32_t> px(4);
  ASSERT_TRUE(qv::win32::copyBitmapPixels(bmp, qv::PixelView{nullptr, reinterpret_cast<uint8_t*>(px.data()), 8, 2, 2}));
  EXPECT_EQ(px[3], 0xFF302010u);
  EXPECT_EQ(px[0], 0xFF000000u);
  qv::win32::BitmapInfo info;
  ASSERT_TRUE(qv::win32::bitmapPixels(bmp, &info));
  EXPECT_EQ(info.bitsPerPixel, 24);
  EXPECT_FALSE(info.view.valid());
  EXPECT_TRUE(DeleteObject(bmp));
}

TEST(Bitmaps, CreateBitmapSizesAndRejections) {
  // A zero size gives a 1 x 1 monochrome bitmap, as Win32.
  HBITMAP tiny = CreateBitmap(0, 7, 1, 32, nullptr);
  ASSERT_NE(tiny, nullptr);
  BITMAP bm;
  ASSERT_EQ(GetObjectA(tiny, sizeof bm, &bm), int(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_TRUE(DeleteObject(tiny));

  EXPECT_EQ(CreateBitmap(-1, 4, 1, 32, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(4, -1, 1, 32, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(4, 4, 2, 32, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(INT32_MAX, 1, 1, 32, nullptr), nullptr);
}

TEST(Bitmaps, GetObjectSizesAndFailures) {
  BITMAPINFO bmi = dibInfo(6, -3, 32);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HBITMAP ddb = CreateBitmap(6, 3, 1, 32, nullptr);
  ASSERT_NE(dib, nullptr);
  ASSERT_NE(ddb, nullptr);

  // A null buffer asks for the size needed, which differs by kind: DIBSECTION for a DIB section,
  // BITMAP for the other.
  EXPECT_EQ(GetObjectA(dib, 0, nullptr), int(sizeof(DIBSECTION)));
  EXPECT_EQ(GetObjectA(ddb, 0, nullptr), int(sizeof(BITMAP)));

  DIBSECTION ds;
  // The filler makes fields left unwritten show up, above all dshSection, which is expected to be
  // null.
  std::memset(&ds, 0xCC, sizeof ds);
  ASSERT_EQ(GetObjectA(dib, sizeof ds, &ds), int(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmBits, bits);
  EXPECT_EQ(ds.dsBm.bmWidth, 6);
  // The BITMAP part gives the height without its sign, while biHeight below keeps the -3 that
  // marks top-down rows.
  EXPECT_EQ(ds.dsBm.bmHeight, 3);
  EXPECT_EQ(ds.dsBmih.biSize, sizeof(BITMAPINFOHEADER));
  EXPECT_EQ(ds.dsBmih.biWidth, 6);
  EXPECT_EQ(ds.dsBmih.biHeight, -3);
  EXPECT_EQ(ds.dsBmih.biBitCount, 32);
  EXPECT_EQ(ds.dsBmih.biCompression, DWORD(BI_RGB));
  EXPECT_EQ(ds.dshSection, nullptr);

  // Asked for a BITMAP only, a DIB section answers a BITMAP.
  BITMAP bm;
  ASSERT_EQ(GetObjectA(dib, sizeof bm, &bm), int(sizeof bm));
  EXPECT_EQ(bm.bmBits, bits);
  // A DDB never answers a DIBSECTION.
  EXPECT_EQ(GetObjectA(ddb, sizeof ds, &ds), int(sizeof(BITMAP)));

  // A buffer one byte short of a BITMAP gets 0, not a partial answer.
  EXPECT_EQ(GetObjectA(dib, sizeof bm - 1, &bm), 0);
  EXPECT_EQ(GetObjectA(dib, -1, &bm), 0);
  EXPECT_EQ(GetObjectA(nullptr, sizeof bm, &bm), 0);
  EXPECT_EQ(GetObjectA(reinterpret_cast<HANDLE>(uintptr_t(0x7770)), sizeof bm, &bm), 0);
  // A live handle of another kind: the lookup must check the kind as well as whether the handle
  // exists.
  HRGN rgn = CreateRectRgn(0, 0, 1, 1);
  EXPECT_EQ(GetObjectA(rgn, sizeof bm, &bm), 0);
  EXPECT_TRUE(DeleteObject(rgn));

  EXPECT_TRUE(DeleteObject(dib));
  EXPECT_TRUE(DeleteObject(ddb));
  EXPECT_EQ(GetObjectA(dib, sizeof bm, &bm), 0);  // stale
}

}  // namespace
