// A memory DC with a top-down 32-bit DIB section selected: what a host
// paints its map into.
#pragma once

#include <cstdint>

#include "windows.h"

namespace qvmap {

class DibCanvas {
 public:
  DibCanvas() = default;
  ~DibCanvas();
  DibCanvas(const DibCanvas&) = delete;
  DibCanvas& operator=(const DibCanvas&) = delete;

  // Makes the DC and its width x height bitmap; false when either fails.
  bool open(int width, int height);

  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // 0xAARRGGBB words, top row first, width() words per row.
  const uint32_t* pixels() const { return pixels_; }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  uint32_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace qvmap
