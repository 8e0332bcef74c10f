/*
 * Gives pixel tests a memory DC whose pixels they can read back, and names and places the PNG
 * files they write. The bitmap is selected into the DC, so drawing on the DC lands in the memory
 * bits_ points to. Reads go through at(), which hides the row order; pixels(), count() and dump()
 * build on it.
 */
#include "support/pixels.h"

#include <gtest/gtest.h>

#include "png_write.h"
#include "support/dib.h"

#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qvtest {

DibCanvas::DibCanvas(int width, int height, bool bottomUp) : width_(width), height_(height), bottomUp_(bottomUp) {
  dc_ = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  bitmap_ = createDibSection(width, height, 32, bottomUp, &bits, dc_);
  bits_ = static_cast<uint8_t*>(bits);
  if (dc_ && bitmap_) old_ = SelectObject(dc_, bitmap_);
}

DibCanvas::~DibCanvas() {
  // A bitmap cannot be deleted while a DC holds it, so the DC's first bitmap goes back in before
  // DeleteObject.
  if (dc_ && old_) SelectObject(dc_, old_);
  if (bitmap_) DeleteObject(bitmap_);
  if (dc_) DeleteDC(dc_);
}

uint32_t DibCanvas::at(int x, int y) const {
  if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0xDEADBEEFu;
  // Bottom-up memory starts with the lowest row: with height 10, y 0 is row 9.
  int row = bottomUp_ ? height_ - 1 - y : y;
  uint32_t v;
  std::memcpy(&v, bits_ + size_t(row) * width_ * 4 + size_t(x) * 4, 4);
  return v;
}

std::vector<uint32_t> DibCanvas::pixels() const {
  std::vector<uint32_t> v;
  v.reserve(size_t(width_) * height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) v.push_back(at(x, y));
  return v;
}

void DibCanvas::fill(uint32_t argb) {
  if (!bits_) return;
  for (int i = 0; i < width_ * height_; ++i) std::memcpy(bits_ + size_t(i) * 4, &argb, 4);
}

int DibCanvas::count(uint32_t argb, bool ignoreAlpha) const {
  uint32_t mask = ignoreAlpha ? 0x00FFFFFFu : 0xFFFFFFFFu;
  int n = 0;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if ((at(x, y) & mask) == (argb & mask)) ++n;
  return n;
}

std::string DibCanvas::dump(const std::string& name) const {
  std::vector<uint32_t> px(size_t(width_) * height_);
  // Alpha is forced to opaque, since GDI drawing can leave it at 0 and the PNG would then look
  // empty.
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) px[size_t(y) * width_ + x] = at(x, y) | 0xFF000000u;
  std::string path = outputDir() + "/" + name + ".png";
  qvpng::writePng(path, px.data(), width_, height_, width_ * 4);
  return path;
}

std::string currentTestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : std::string("outside_a_test");
  for (char& c : name)
    if (c == '/') c = '_';  // parameterised tests: one file, not a folder
  return name;
}

std::string outputDir() {
  const char* env = std::getenv("QV_TEST_OUTPUT");
  // An empty variable counts as unset. mkdir makes only the last folder of the path, so its
  // parents must exist.
  std::string dir = env && *env ? env : ".";
  ::mkdir(dir.c_str(), 0755);
  return dir;
}

}  // namespace qvtest
