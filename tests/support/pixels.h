// Test helpers for pixel tests: a DC over a 32-bit DIB section, and a PNG
// dump of the actual picture when a pixel test fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "windows.h"

namespace qvtest {

// A memory DC with a 32-bit DIB section selected (top-down unless asked).
// Pixels are 0xAARRGGBB words, B G R A in memory.
class DibCanvas {
 public:
  DibCanvas(int width, int height, bool bottomUp = false);
  ~DibCanvas();
  DibCanvas(const DibCanvas&) = delete;
  DibCanvas& operator=(const DibCanvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The pixel at (x, y) as the host sees it, y counted from the top.
  uint32_t at(int x, int y) const;
  void fill(uint32_t argb);
  // The whole picture, top row first, as the host sees it.
  std::vector<uint32_t> pixels() const;
  // Number of pixels equal to argb (ignoring the alpha byte when asked).
  int count(uint32_t argb, bool ignoreAlpha = false) const;
  // Writes the picture as <QV_TEST_OUTPUT or .>/<name>.png; answers the path.
  std::string dump(const std::string& name) const;

 private:
  int width_, height_;
  bool bottomUp_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint8_t* bits_ = nullptr;
};

// The directory failing pixel tests write into.
std::string outputDir();

// "Suite_Test" of the running test (slashes made underscores): the name
// its pictures are dumped under.
std::string currentTestName();

}  // namespace qvtest
