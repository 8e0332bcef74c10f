// The .bmp reader behind QVAddBitmapResourceFromFile: the input is the file.
// It lives in a memory file, so no disk is touched. A file the reader takes
// must give a bitmap of the header's size whose every pixel can be read.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "fuzz_input.h"
#include "fuzz_platform.h"
#include "gdiplus.h"
#include "windows.h"

namespace {

int32_t le32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static HINSTANCE module = QVCreateResourceModule();
  static const int fd = memfd_create("bmp", MFD_CLOEXEC);
  QVFUZZ_CHECK(module && fd >= 0);
  QVFUZZ_CHECK(ftruncate(fd, 0) == 0);
  for (size_t done = 0; done < size;) {
    const ssize_t n = pwrite(fd, data + done, size - done, off_t(done));
    QVFUZZ_CHECK(n > 0);
    done += size_t(n);
  }
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);

  if (!QVAddBitmapResourceFromFile(module, "picture", path)) return 0;
  QVFUZZ_CHECK(size >= 26);
  HBITMAP bitmap = LoadBitmapA(module, "PICTURE");
  QVFUZZ_CHECK(bitmap != nullptr);
  BITMAP info{};
  QVFUZZ_CHECK(GetObjectA(bitmap, sizeof info, &info) == int(sizeof info));
  const int32_t width = le32(data + 18), height = le32(data + 22);
  QVFUZZ_CHECK(info.bmWidth == width);
  QVFUZZ_CHECK(info.bmHeight == (height < 0 ? -height : height));
  QVFUZZ_CHECK(info.bmBitsPixel == 32 && info.bmWidthBytes >= info.bmWidth * 4);
  // Every pixel must be memory the bitmap owns: read them all through the
  // platform, which copies the resource's pixels.
  qvfuzz::startPlatformOnce();
  GpBitmap* image = nullptr;
  QVFUZZ_CHECK(GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &image) == Gdiplus::Ok);
  Gdiplus::BitmapData locked{};
  const Gdiplus::Rect all(0, 0, info.bmWidth, info.bmHeight);
  QVFUZZ_CHECK(GdipBitmapLockBits(image, &all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &locked) ==
               Gdiplus::Ok);
  uint32_t sum = 0;
  for (UINT y = 0; y < locked.Height; ++y) {
    const auto* row = static_cast<const volatile uint8_t*>(locked.Scan0) + ptrdiff_t(y) * locked.Stride;
    for (UINT x = 0; x < locked.Width * 4; ++x) sum += row[x];
  }
  (void)sum;
  QVFUZZ_CHECK(GdipBitmapUnlockBits(image, &locked) == Gdiplus::Ok);
  QVFUZZ_CHECK(GdipDisposeImage(image) == Gdiplus::Ok);
  QVFUZZ_CHECK(DeleteObject(bitmap));
  return 0;
}
