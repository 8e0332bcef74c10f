// Pictures inside metafiles turned into 32-bit pixels: PNG payloads of
// EMF+ bitmaps, raw EMF+ pixel rows, and the device-independent bitmaps of
// GDI image records. Every size is checked against the bytes given and a
// pixel limit before anything is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gdiplus/metafile/emf_reader.h"

namespace qv::emf {

// Pictures with more pixels than this are refused.
constexpr int64_t kMaxDecodedPixels = int64_t(1) << 24;
// A PNG cannot inflate to much more than a thousand times its size: one
// that claims more pixels than that is refused before anything is made.
constexpr int64_t kMaxPngPixelsPerByte = 1100;

// Rows top-down, 0xAARRGGBB words; straight alpha unless premultiplied.
struct DecodedImage {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;
  bool premultiplied = false;
};

// A PNG file's pixels; false when it is not one or is too large.
bool decodePng(const uint8_t* data, size_t n, DecodedImage* out);

// An EMF+ bitmap body (after the image object's version and type).
Status decodePlusBitmap(Cursor c, DecodedImage* out);

// A DIB: the BITMAPINFO at `info` and the bits at `bits` (either may be
// longer than needed). 1, 4, 8, 16, 24 and 32 bits per pixel, BI_RGB and
// BI_BITFIELDS, and BI_PNG. 32-bit DIBs keep their fourth byte as alpha
// unless it is zero throughout (then they are opaque); with alphaFromBits
// it is alpha whatever it holds.
Status decodeDib(Cursor info, Cursor bits, bool alphaFromBits, DecodedImage* out);

}  // namespace qv::emf
