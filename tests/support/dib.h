// A DIB section of a chosen size and depth, as tests and benchmarks make
// them: top-down unless asked, uncompressed, no palette.
#pragma once

#include <cstring>

#include "windows.h"

namespace qvtest {

// The header of an uncompressed DIB without palette; `height` as the header
// holds it (negative for top-down).
inline BITMAPINFO dibInfo(int width, int height, int bitCount) {
  BITMAPINFO bmi;
  std::memset(&bmi, 0, sizeof bmi);
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = width;
  bmi.bmiHeader.biHeight = height;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = WORD(bitCount);
  bmi.bmiHeader.biCompression = BI_RGB;
  return bmi;
}

// A width x height DIB section of `bitCount` bits per pixel; `*bits` gets its
// pixel memory. The caller deletes it with DeleteObject. `dc` is passed on to
// CreateDIBSection as it is.
inline HBITMAP createDibSection(int width, int height, int bitCount, bool bottomUp, void** bits, HDC dc = nullptr) {
  const BITMAPINFO bmi = dibInfo(width, bottomUp ? height : -height, bitCount);
  return CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace qvtest
