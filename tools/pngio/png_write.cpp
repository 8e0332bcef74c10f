/*
 * Converts rows of packed 32-bit pixels to RGBA bytes and streams them through libpng into a file
 * it opens itself. libpng reports its errors by jumping back to the setjmp branch, which frees the
 * libpng structs, closes the file and returns false. A failure can leave a partly written file
 * behind, so the caller has to remove it.
 */
#include "png_write.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace qvpng {

bool writePng(const std::string& path, const uint32_t* pixels, int width, int height, int strideBytes, int dpi,
              std::string* error) {
  auto fail = [error](const char* reason) {
    if (error) *error = reason;
    return false;
  };
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return fail(std::strerror(errno));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    const int saved = errno;
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return fail(saved ? std::strerror(saved) : "PNG encoding failed");
  }
  // Cleared so that an errno found in the error branch was set after this point; if it is still 0,
  // the generic text is reported.
  errno = 0;
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (dpi > 0) {
    // Dots per metre, rounded to nearest: 96 / 0.0254 + 0.5 = 3780.03, stored as 3780.
    const png_uint_32 perMetre = png_uint_32(dpi / 0.0254 + 0.5);
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  }
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(width) * 4);
  for (int y = 0; y < height; ++y) {
    const uint32_t* src =
        reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + size_t(y) * strideBytes);
    for (int x = 0; x < width; ++x) {
      uint32_t p = src[x];
      // 0x80112233 becomes the bytes 11 22 33 80. Alpha must come in straight, as PNG colours are
      // not premultiplied.
      row[x * 4 + 0] = uint8_t(p >> 16);
      row[x * 4 + 1] = uint8_t(p >> 8);
      row[x * 4 + 2] = uint8_t(p);
      row[x * 4 + 3] = uint8_t(p >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes reach the disk only here: a full disk shows at close.
  if (std::fflush(f) != 0 || std::ferror(f)) {
    const int saved = errno;
    std::fclose(f);
    return fail(std::strerror(saved));
  }
  if (std::fclose(f) != 0) return fail(std::strerror(errno));
  return true;
}

}  // namespace qvpng
