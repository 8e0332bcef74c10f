#include "png_write.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace qvpng {

bool writePng(const std::string& path, const uint32_t* pixels, int width, int height, int strideBytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(width) * 4);
  for (int y = 0; y < height; ++y) {
    const uint32_t* src = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                            size_t(y) * strideBytes);
    for (int x = 0; x < width; ++x) {
      uint32_t p = src[x];
      row[x * 4 + 0] = uint8_t(p >> 16);
      row[x * 4 + 1] = uint8_t(p >> 8);
      row[x * 4 + 2] = uint8_t(p);
      row[x * 4 + 3] = uint8_t(p >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return true;
}

}  // namespace qvpng
