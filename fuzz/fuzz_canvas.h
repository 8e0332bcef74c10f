// DIB sections for the call-sequence fuzzers: a small one selected into a
// memory DC is the surface they draw on.
#pragma once

#include <cstring>

#include "windows.h"

namespace qvfuzz {

// A 32-bit DIB section of its own; the caller deletes it.
inline HBITMAP makeDib(int width, int height, bool bottomUp, HDC dc = nullptr) {
  BITMAPINFO bmi;
  std::memset(&bmi, 0, sizeof bmi);
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = width;
  bmi.bmiHeader.biHeight = bottomUp ? height : -height;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  return CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
}

class Canvas {
 public:
  Canvas(int width, int height, bool bottomUp) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = makeDib(width, height, bottomUp, dc_);
    if (dc_ && bitmap_) old_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    if (dc_ && old_) SelectObject(dc_, old_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace qvfuzz
