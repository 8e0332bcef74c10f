// Bitmaps made from fuzzed sizes, strides, formats and caller memory, then
// locked, written, unlocked and probed pixel by pixel. Caller memory is
// exactly as large as its stride and height say, so any access outside it
// is caught. A lock that succeeds lies inside the bitmap and lends memory
// that can be read and written whole.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_platform.h"

namespace {

using namespace Gdiplus;

// Larger valid bitmaps only cost time and memory; sizes the platform must
// refuse (past its pixel limit, overflowing) still come.
constexpr int64_t kLargestBitmapPixels = int64_t(1) << 16;
constexpr int64_t kPlatformPixelLimit = int64_t(1) << 28;
constexpr int kMaxSteps = 24;

const PixelFormat kFormats[] = {PixelFormat32bppARGB,
                                PixelFormat32bppPARGB,
                                PixelFormat32bppRGB,
                                PixelFormat24bppRGB,
                                PixelFormat8bppIndexed,
                                PixelFormat64bppARGB,
                                0,
                                PixelFormat(-1)};

INT side(qvfuzz::Input& in) {
  static const INT special[] = {0, -1, 1, 2, 3, 7, 64, 1023, 1 << 14, 1 << 16, INT32_MAX, INT32_MIN};
  return in.chance(40) ? in.pick(special) : in.range(-2, 70);
}

INT coordinate(qvfuzz::Input& in) {
  static const INT special[] = {0, -1, 1, INT32_MAX, INT32_MIN, INT32_MAX - 1, 1 << 16};
  return in.chance(20) ? in.pick(special) : in.range(-3, 72);
}

bool worthMaking(INT w, INT h) {
  if (w <= 0 || h <= 0) return true;
  const int64_t pixels = int64_t(w) * h;
  return pixels <= kLargestBitmapPixels || pixels > kPlatformPixelLimit;
}

// Touches every byte of a locked area: read, then written if the lock allows.
void touch(const BitmapData& d, UINT flags, uint8_t value) {
  for (UINT y = 0; y < d.Height; ++y) {
    auto* row = static_cast<volatile uint8_t*>(d.Scan0) + ptrdiff_t(y) * d.Stride;
    for (UINT x = 0; x < d.Width * 4; ++x) {
      const uint8_t old = row[x];
      if (flags & ImageLockModeWrite) row[x] = uint8_t(old ^ value);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::startPlatformOnce();
  qvfuzz::Input in(data, size);
  const INT width = side(in), height = side(in);
  const PixelFormat format = in.pick(kFormats);
  if (!worthMaking(width, height)) return 0;

  // Caller memory of |stride| x height bytes, or none.
  std::vector<uint8_t> memory;
  BYTE* scan0 = nullptr;
  INT stride = 0;
  if (in.chance(50) && width > 0 && height > 0 && int64_t(width) * height <= kLargestBitmapPixels) {
    static const INT extra[] = {0, 0, 4, 8, -4, 1, 2, 3};
    stride = (width * 4 + in.pick(extra)) * (in.chance(25) ? -1 : 1);
    if (in.chance(5)) stride = in.i32();
    const int64_t rowBytes = std::llabs(int64_t(stride));
    if (rowBytes * height <= kLargestBitmapPixels * 8) {
      memory.assign(size_t(rowBytes * height), 0x5A);
      if (!memory.empty()) scan0 = stride >= 0 ? memory.data() : memory.data() + size_t(rowBytes * (height - 1));
    }
  } else {
    stride = in.chance(90) && width > 0 && width < (1 << 28) ? width * 4 : in.i32();
  }

  GpBitmap* bitmap = nullptr;
  const GpStatus made = GdipCreateBitmapFromScan0(width, height, stride, format, scan0, &bitmap);
  if (made != Ok) {
    QVFUZZ_CHECK(made == InvalidParameter || made == OutOfMemory);
    return 0;
  }
  QVFUZZ_CHECK(bitmap != nullptr && width > 0 && height > 0);
  UINT w = 0, h = 0;
  QVFUZZ_CHECK(GdipGetImageWidth(bitmap, &w) == Ok && GdipGetImageHeight(bitmap, &h) == Ok);
  QVFUZZ_CHECK(w == UINT(width) && h == UINT(height));

  for (int step = 0; step < kMaxSteps && !in.empty(); ++step) {
    switch (in.range(0, 3)) {
      case 0: {  // lock, touch, unlock
        Rect rect(coordinate(in), coordinate(in), coordinate(in), coordinate(in));
        const bool noRect = in.chance(5);
        if (noRect || in.chance(15)) rect = Rect(0, 0, width, height);
        const UINT flags = in.chance(90) ? UINT(in.range(1, 7)) : in.u32();
        const PixelFormat lockFormat = in.pick(kFormats);
        BitmapData locked{};
        std::vector<uint8_t> own;
        if (flags & ImageLockModeUserInputBuf) {
          // The caller's buffer holds exactly |stride| x rows bytes; a
          // negative stride starts at its last row. Strides that are too
          // short or not a multiple of four must be refused.
          const bool sane =
              rect.Width > 0 && rect.Height > 0 && int64_t(rect.Width) * rect.Height <= kLargestBitmapPixels;
          const INT rowBytes = sane ? rect.Width * 4 : 4;
          const INT rows = sane ? rect.Height : 1;
          static const INT extra[] = {0, 0, 4, 8, -4, 1, 2, -1};
          const INT stride = (rowBytes + in.pick(extra)) * (in.chance(20) ? -1 : 1);
          const size_t rowSpan = size_t(stride < 0 ? -int64_t(stride) : stride);
          own.assign(rowSpan * size_t(rows), 0);
          locked.Scan0 = in.chance(95) ? (stride < 0 ? own.data() + rowSpan * size_t(rows - 1) : own.data()) : nullptr;
          locked.Stride = stride;
        }
        const GpStatus s = GdipBitmapLockBits(bitmap, noRect ? nullptr : &rect, flags, lockFormat, &locked);
        if (s != Ok) {
          QVFUZZ_CHECK(s == InvalidParameter || s == OutOfMemory);
          break;
        }
        QVFUZZ_CHECK(locked.Width >= 1 && locked.Height >= 1 && locked.Width <= w && locked.Height <= h);
        QVFUZZ_CHECK(locked.PixelFormat == lockFormat);
        // A second lock while the first is out is refused.
        BitmapData second{};
        QVFUZZ_CHECK(GdipBitmapLockBits(bitmap, nullptr, ImageLockModeRead, PixelFormat32bppARGB, &second) ==
                     WrongState);
        touch(locked, flags, in.u8());
        QVFUZZ_CHECK(GdipBitmapUnlockBits(bitmap, &locked) == Ok);
        QVFUZZ_CHECK(GdipBitmapUnlockBits(bitmap, &locked) == WrongState);
        break;
      }
      case 1: {  // a straight colour reads back as it was set
        const INT x = coordinate(in), y = coordinate(in);
        const ARGB color = in.u32();
        const GpStatus set = GdipBitmapSetPixel(bitmap, x, y, color);
        const bool inside = x >= 0 && y >= 0 && x < width && y < height;
        QVFUZZ_CHECK((set == Ok) == inside);
        ARGB back = 0;
        QVFUZZ_CHECK((GdipBitmapGetPixel(bitmap, x, y, &back) == Ok) == inside);
        if (inside && format == PixelFormat32bppARGB) QVFUZZ_CHECK(back == color);
        if (inside && format == PixelFormat32bppRGB) QVFUZZ_CHECK(back == (color | 0xFF000000u));
        break;
      }
      case 2: {  // the in-place lock of the bitmap's own format shows the pixel GetPixel gives
        if (format != PixelFormat32bppARGB) break;
        const INT x = in.range(0, width - 1), y = in.range(0, height - 1);
        const Rect one(x, y, 1, 1);
        BitmapData locked{};
        QVFUZZ_CHECK(GdipBitmapLockBits(bitmap, &one, ImageLockModeRead, format, &locked) == Ok);
        uint32_t seen;
        std::memcpy(&seen, locked.Scan0, sizeof seen);
        QVFUZZ_CHECK(GdipBitmapUnlockBits(bitmap, &locked) == Ok);
        ARGB got = 0;
        QVFUZZ_CHECK(GdipBitmapGetPixel(bitmap, x, y, &got) == Ok && got == seen);
        break;
      }
      default: {  // a stray unlock is refused
        BitmapData stray{};
        QVFUZZ_CHECK(GdipBitmapUnlockBits(bitmap, &stray) == WrongState);
        break;
      }
    }
  }
  QVFUZZ_CHECK(GdipDisposeImage(bitmap) == Ok);
  return 0;
}
