// HDC stand-ins: selection rules, what DeleteObject refuses, device caps and
// resolution, DCs over platform memory.
#include <gtest/gtest.h>

#include "common/handle_table.h"
#include "support/dib.h"
#include "win32/win32_internal.h"
#include "windows.h"

namespace {

// Checks how device contexts, bitmaps and the shared handle table behave together. The tests make
// DCs with CreateCompatibleDC or createDcOver, move bitmaps in and out with SelectObject, and read
// the outcome back mostly through GetDeviceCaps, since HORZRES and VERTRES follow the selected
// bitmap. Clean-up order matters: a bitmap still selected into a live DC can't be deleted, so the
// tests first select the original back or delete the DC. Some tests also compare liveCount before
// and after, which exposes a leaked handle.
HBITMAP newDib(int w, int h) {
  void* bits = nullptr;
  return qvtest::createDibSection(w, h, 32, false, &bits);
}

// Handles that were never handed out: unaligned, out of range, and an
// in-range index whose slot was never used.
const uintptr_t kGarbage[] = {1, 0x12345670, ~uintptr_t(0), uintptr_t(0xDEADBEEF) << 4};

TEST(Dc, NewMemoryDcHoldsAOneByOneMonochromeBitmap) {
  const size_t before = qv::handles::liveCount();
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(qv::handles::liveCount(), before + 2);  // the DC and its bitmap
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 1);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 1);
  EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  // 9 and 89 lie between the Windows indexes HORZRES (8) and VERTRES (10), and LOGPIXELSX (88) and
  // LOGPIXELSY (90), so a near miss must not be rounded to a known one.
  for (int unknown : {0, 1, 9, 89, 1000, -1}) EXPECT_EQ(GetDeviceCaps(dc, unknown), 0) << unknown;
  qv::PixelView view;
  EXPECT_FALSE(qv::win32::dcPixels(dc, &view));  // not 32-bit
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(qv::handles::liveCount(), before);
  // The handle is stale from here on: a second delete fails, and the resolution reads 0 instead of
  // 96.
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 0);
}

TEST(Dc, SelectObjectSwapsBitmapsAndReturnsThePreviousOne) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP a = newDib(8, 4), b = newDib(3, 5);
  ASSERT_TRUE(dc && a && b);

  // The returned handle is the DC's own 1 x 1 bitmap. It is kept so that it can be put back before
  // a and b are deleted.
  HGDIOBJ original = SelectObject(dc, a);
  ASSERT_NE(original, nullptr);
  BITMAP bm;
  ASSERT_EQ(GetObjectA(original, sizeof bm, &bm), int(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 8);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 4);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);

  // Reselecting the bitmap a DC already holds is not a refusal, although another DC asking for the
  // same bitmap would get null.
  EXPECT_EQ(SelectObject(dc, a), a);  // already there
  EXPECT_EQ(SelectObject(dc, b), a);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 3);
  // Putting the original back releases b; a was released by the previous swap. Without this,
  // DeleteObject(b) below would fail.
  EXPECT_EQ(SelectObject(dc, original), b);

  EXPECT_TRUE(DeleteObject(a));
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(Dc, SelectObjectRefusals) {
  HDC dc = CreateCompatibleDC(nullptr), other = CreateCompatibleDC(nullptr);
  HBITMAP bmp = newDib(4, 4);
  HRGN rgn = CreateRectRgn(0, 0, 2, 2);
  HINSTANCE module = QVCreateResourceModule();
  ASSERT_TRUE(dc && other && bmp && rgn && module);
  HGDIOBJ original = SelectObject(dc, bmp);
  ASSERT_NE(original, nullptr);

  // A bitmap can be selected into one DC at a time.
  EXPECT_EQ(SelectObject(other, bmp), nullptr);  // selected into dc already
  EXPECT_EQ(SelectObject(other, rgn), nullptr);
  EXPECT_EQ(SelectObject(other, module), nullptr);
  EXPECT_EQ(SelectObject(other, dc), nullptr);
  EXPECT_EQ(SelectObject(other, nullptr), nullptr);
  EXPECT_EQ(SelectObject(nullptr, bmp), nullptr);
  // A live handle of the wrong kind in the DC position is refused just like a garbage one.
  EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(bmp), bmp), nullptr);
  for (uintptr_t g : kGarbage) {
    EXPECT_EQ(SelectObject(other, reinterpret_cast<HGDIOBJ>(g)), nullptr) << g;
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(g), bmp), nullptr) << g;
  }
  // Nothing changed by the refusals.
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4);
  EXPECT_EQ(GetDeviceCaps(other, HORZRES), 1);

  EXPECT_EQ(SelectObject(dc, original), bmp);
  EXPECT_NE(SelectObject(other, bmp), nullptr);  // free to move now
  // bmp is still selected into other, so this DC has to go before DeleteObject(bmp) can succeed.
  EXPECT_TRUE(DeleteDC(other));
  EXPECT_TRUE(DeleteObject(bmp));
  EXPECT_TRUE(DeleteObject(rgn));
  EXPECT_TRUE(QVDestroyResourceModule(module));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(Dc, DeleteObjectRules) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = newDib(4, 4);
  HINSTANCE module = QVCreateResourceModule();
  ASSERT_TRUE(dc && bmp && module);
  HGDIOBJ original = SelectObject(dc, bmp);

  EXPECT_FALSE(DeleteObject(bmp));  // selected
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4);
  // DCs and modules are live handles too, but they have their own destroy calls, which still
  // succeed at the end of this test.
  EXPECT_FALSE(DeleteObject(dc));
  EXPECT_FALSE(DeleteObject(module));
  EXPECT_FALSE(DeleteObject(nullptr));
  for (uintptr_t g : kGarbage) EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(g))) << g;

  SelectObject(dc, original);
  EXPECT_TRUE(DeleteObject(bmp));
  EXPECT_FALSE(DeleteObject(bmp));  // stale
  // Selecting the stale handle leaves dc with its 1 x 1 bitmap, as the width of 1 below shows.
  EXPECT_EQ(SelectObject(dc, bmp), nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1);

  EXPECT_TRUE(QVDestroyResourceModule(module));
  EXPECT_FALSE(QVDestroyResourceModule(module));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(Dc, DeleteDcUnselectsTheHostBitmapAndFreesItsOwn) {
  const size_t before = qv::handles::liveCount();
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = newDib(4, 4);
  ASSERT_NE(SelectObject(dc, bmp), nullptr);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(qv::handles::liveCount(), before + 1);  // the host's bitmap alone
  HDC next = CreateCompatibleDC(nullptr);
  EXPECT_NE(SelectObject(next, bmp), nullptr);  // no longer held by the old DC
  EXPECT_TRUE(DeleteDC(next));
  EXPECT_TRUE(DeleteObject(bmp));
  EXPECT_EQ(qv::handles::liveCount(), before);
}

TEST(Dc, DefaultBitmapHandedToAnotherDcOutlivesItsFirstDc) {
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HBITMAP bmp = newDib(2, 2);
  HGDIOBJ aDefault = SelectObject(a, bmp);
  // a's default bitmap now sits in b, while a holds bmp and b's own default is held by no DC.
  HGDIOBJ bDefault = SelectObject(b, aDefault);
  ASSERT_TRUE(aDefault && bDefault);
  EXPECT_TRUE(DeleteDC(a));
  // Still selected into b, so it was not freed with a.
  EXPECT_EQ(GetDeviceCaps(b, HORZRES), 1);
  EXPECT_EQ(SelectObject(b, bDefault), aDefault);
  // With a gone and b holding its own default again, this bitmap is left to the caller to delete.
  EXPECT_TRUE(DeleteObject(aDefault));
  EXPECT_TRUE(DeleteObject(bmp));
  EXPECT_TRUE(DeleteDC(b));
}

TEST(Dc, ResolutionDefaultsTo96AndCanBeSet) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  float x = 0, y = 0;
  ASSERT_TRUE(qv::win32::dcResolution(dc, &x, &y));
  EXPECT_EQ(x, 96.0f);
  EXPECT_EQ(y, 96.0f);

  EXPECT_TRUE(QVSetDCResolution(dc, 120, 144));
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 120);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 144);
  ASSERT_TRUE(qv::win32::dcResolution(dc, &x, &y));
  EXPECT_EQ(x, 120.0f);
  EXPECT_EQ(y, 144.0f);

  // A DC made compatible with it shares its resolution.
  HDC compatible = CreateCompatibleDC(dc);
  ASSERT_NE(compatible, nullptr);
  EXPECT_EQ(GetDeviceCaps(compatible, LOGPIXELSY), 144);
  EXPECT_TRUE(DeleteDC(compatible));

  // Each pair spoils one axis and keeps the other valid, so checking a single axis would let some
  // through. 1 << 30 stands for a positive value that is too large.
  for (auto bad : {std::pair<int, int>{0, 96}, {96, 0}, {-120, 120}, {120, 1 << 30}}) {
    EXPECT_FALSE(QVSetDCResolution(dc, bad.first, bad.second));
  }
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 120);  // refusals change nothing
  EXPECT_FALSE(QVSetDCResolution(nullptr, 120, 120));
  EXPECT_FALSE(qv::win32::dcResolution(nullptr, &x, &y));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(QVSetDCResolution(dc, 120, 120));
  EXPECT_EQ(CreateCompatibleDC(dc), nullptr);  // stale source
}

TEST(Dc, DcOverPlatformMemory) {
  for (bool negativeStride : {false, true}) {
    SCOPED_TRACE(negativeStride ? "negative stride" : "positive stride");
    auto store = qv::PixelStore::allocate(6 * 4 * 3);
    ASSERT_NE(store, nullptr);
    // 5 pixels wide, rows of 6 words.
    qv::PixelView view{store, store->data(), 24, 5, 3};
    // Row 0 is now the last one in memory: 48 = 2 * 24, and two steps of -24 lead back to byte 0.
    if (negativeStride) view = qv::PixelView{store, store->data() + 48, -24, 5, 3};
    HDC dc = qv::win32::createDcOver(view, 120.0f, 120.0f);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 5);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 3);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 120);
    qv::PixelView got;
    ASSERT_TRUE(qv::win32::dcPixels(dc, &got));
    EXPECT_EQ(got.scan0, view.scan0);
    EXPECT_EQ(got.stride, view.stride);
    EXPECT_EQ(got.store, store);

    // The bitmap it was made with can be selected out and reports the memory.
    HBITMAP host = newDib(2, 2);
    HGDIOBJ inner = SelectObject(dc, host);
    ASSERT_NE(inner, nullptr);
    BITMAP bm;
    ASSERT_EQ(GetObjectA(inner, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_EQ(bm.bmWidthBytes, 24);
    // bmBits is the lowest address in both passes. With the negative stride that is the last row,
    // not scan0, and bmWidthBytes stays positive.
    EXPECT_EQ(bm.bmBits, store->data());
    // The inner bitmap must be back in the DC before DeleteDC, or the reference count checked
    // below would not drop.
    EXPECT_EQ(SelectObject(dc, inner), host);
    EXPECT_TRUE(DeleteObject(host));
    const long held = store.use_count();
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(store.use_count(), held - 1);  // the DC's bitmap let go of the memory
  }
  auto store = qv::PixelStore::allocate(64);
  EXPECT_EQ(qv::win32::createDcOver(qv::PixelView{}, 96, 96), nullptr);
  EXPECT_EQ(qv::win32::createDcOver(qv::PixelView{store, store->data(), 8, 4, 2}, 96, 96), nullptr);  // stride < width
  // A stride of 16 is enough for 4 pixels of 4 bytes, so the zero resolution is what gets this
  // refused.
  EXPECT_EQ(qv::win32::createDcOver(qv::PixelView{store, store->data(), 16, 4, 2}, 0, 96), nullptr);
}

}  // namespace
