#include "gdiplus/metafile/png_encode.h"

#include <png.h>

#include <cstring>

#include "gdiplus/image/pixel_format.h"
#include "gdiplus/metafile/dib.h"

namespace qv::emf {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bool ok = true;
  try {
    out->insert(out->end(), data, data + n);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  // No C++ exception may cross libpng's frames; its own error path unwinds.
  if (!ok) png_error(png, "out of memory");
}

void noFlush(png_structp) {}

// Row conversion outside the setjmp frame: straight R G B A bytes.
void rgbaRow(const ImageView& image, int32_t y, uint8_t* row) {
  const uint8_t* src = image.pixels + size_t(y) * size_t(image.stride);
  for (int32_t x = 0; x < image.width; ++x) {
    uint32_t px;
    std::memcpy(&px, src + size_t(x) * 4, 4);
    if (image.premultiplied) px = unpremultiply(px);
    row[4 * x + 0] = uint8_t(px >> 16);
    row[4 * x + 1] = uint8_t(px >> 8);
    row[4 * x + 2] = uint8_t(px);
    row[4 * x + 3] = uint8_t(px >> 24);
  }
}

}  // namespace

bool encodePng(const ImageView& image, std::vector<uint8_t>* out) {
  if (!validImage(image)) return false;
  const size_t start = out->size();
  std::vector<uint8_t> row(size_t(image.width) * 4);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  // Only plain data lives across the jump; the vectors were made above.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out->resize(start);
    return false;
  }
  png_set_write_fn(png, out, appendBytes, noFlush);
  // Maps are mostly flat colour: fast compression loses little here.
  png_set_compression_level(png, 1);
  // No per-row filter search: flat colour compresses well unfiltered, and
  // trying every filter on every row cost more than the deflate itself.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < image.height; ++y) {
    rgbaRow(image, y, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace qv::emf
