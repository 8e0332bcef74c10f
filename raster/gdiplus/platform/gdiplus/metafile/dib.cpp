/*
 * Turns a top-down 32-bit image view into the two parts of a packed DIB. validImage is the gate:
 * the two writers index pixels and cast sizes without checking again, so it has to pass first.
 * writeBitmapInfo then appends the header and writeDibBits the rows, both sized from width times
 * height times 4.
 */
#include "gdiplus/metafile/dib.h"

#include <cstring>

#include "gdiplus/image/pixel_format.h"

namespace qv::emf {

namespace {
// Keeps a single record far inside the 32-bit size fields.
constexpr size_t kMaxImageBytes = size_t(1) << 30;
}  // namespace

bool validImage(const ImageView& image) {
  if (!image.pixels || image.width <= 0 || image.height <= 0) return false;
  if (image.stride < 0 || size_t(image.stride) < size_t(image.width) * 4) return false;
  // Compares pixels with a quarter of the byte limit: at most 2^28 pixels, which is 1 GiB of pixel
  // data.
  return size_t(image.width) * size_t(image.height) <= kMaxImageBytes / 4;
}

void writeBitmapInfo(ByteWriter& w, const ImageView& image) {
  w.u32(40);
  w.i32(image.width);
  w.i32(image.height);  // positive: bottom-up rows
  w.u16(1);
  w.u16(32);
  w.u32(0);  // BI_RGB
  w.u32(uint32_t(dibBitsSize(image)));
  w.i32(3780);  // 96 dpi in pixels per metre
  w.i32(3780);
  w.u32(0);
  w.u32(0);
}

void writeDibBits(ByteWriter& w, const ImageView& image, DibAlpha alpha) {
  size_t rowBytes = size_t(image.width) * 4;
  size_t at = w.size();
  w.zeros(rowBytes * size_t(image.height));
  // Taken only after zeros has grown the buffer, since growing may move it and leave an earlier
  // pointer dangling.
  uint8_t* out = w.bytes().data() + at;
  for (int32_t y = image.height - 1; y >= 0; --y) {
    const uint8_t* row = image.pixels + size_t(y) * size_t(image.stride);
    for (int32_t x = 0; x < image.width; ++x) {
      uint32_t px;
      std::memcpy(&px, row + size_t(x) * 4, 4);
      if (alpha == DibAlpha::Premultiplied && !image.premultiplied) px = premultiply(px);
      if (alpha == DibAlpha::Straight && image.premultiplied) px = unpremultiply(px);
      std::memcpy(out, &px, 4);
      out += 4;
    }
  }
}

}  // namespace qv::emf
