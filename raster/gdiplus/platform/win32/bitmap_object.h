// The object behind an HBITMAP: a DIB section, a device-dependent bitmap or
// the memory a DC was made over. Private to win32/.
#pragma once

#include <cstdint>
#include <memory>

#include "common/handle_table.h"
#include "common/object.h"
#include "common/pixels.h"
#include "windows.h"

namespace qv::win32 {

class Bitmap : public Object {
 public:
  Bitmap() : Object(Kind::Bitmap) {}
  static bool accepts(Kind k) { return k == Kind::Bitmap; }

  int32_t width = 0;
  int32_t height = 0;
  int bitsPerPixel = 0;  // 1, 24 or 32
  bool isDib = false;    // GetObjectA reports bmBits and a DIBSECTION
  bool bottomUp = false;
  std::shared_ptr<PixelStore> store;
  uint8_t* top = nullptr;      // first byte of the top scan line
  int32_t stride = 0;          // bytes from one scan line to the one below it (negative bottom-up)
  HDC selectedInto = nullptr;  // the DC it is selected into, if any

  int32_t rowBytes() const { return stride < 0 ? -stride : stride; }
  // The scan line at the lowest address (a bottom-up DIB's bottom line).
  uint8_t* lowest() const { return stride < 0 ? top + ptrdiff_t(height - 1) * stride : top; }
  uint8_t* row(int y) const { return top + ptrdiff_t(y) * stride; }
};

// Largest pixel memory one bitmap may have; larger requests are refused
// before any allocation.
constexpr uint64_t kMaxBitmapBytes = uint64_t(1) << 30;

// Bytes per scan line with rows aligned to alignBytes (2 for the initial bits
// of a device-dependent bitmap, 4 for DIBs), or 0 when out of range.
int32_t alignedRowBytes(int32_t width, int bitsPerPixel, int alignBytes);

// A new zeroed top-down bitmap with rows aligned to alignBytes; null when the
// size is out of range or memory runs out. The caller registers it.
std::unique_ptr<Bitmap> newBitmap(int32_t width, int32_t height, int bitsPerPixel, int alignBytes);

// Registers a bitmap and answers its handle (null when the table is full).
HBITMAP addBitmap(std::unique_ptr<Bitmap> bitmap);

// Writes the bitmap as 32-bit words 0xAARRGGBB, top row first, into dst
// (dstStride bytes per row, room for width x height). 32-bit pixels are
// copied as they are; 1-bit (0 black, 1 white) and 24-bit pixels get alpha
// 255.
void copyToBgra32(const Bitmap& bitmap, uint8_t* dst, ptrdiff_t dstStride);

}  // namespace qv::win32
