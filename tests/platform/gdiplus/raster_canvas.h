// White-box helpers for the raster module's tests: a small pixel target in
// one of the drawable formats, contour builders, and a fixture that writes
// the pictures of a failing test as PNG files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/pixels.h"
#include "gdiplus/geometry/flatten.h"
#include "gdiplus/raster/raster.h"
#include "gdiplus/region/device_region.h"
#include "png_write.h"
#include "support/pixels.h"

namespace rastertest {

class Canvas {
 public:
  Canvas(int w, int h, Gdiplus::PixelFormat format = PixelFormat32bppPARGB, uint32_t fill = 0) : format(format) {
    view.store = qv::PixelStore::allocate(size_t(w) * h * 4);
    view.scan0 = view.store->data();
    view.stride = w * 4;
    view.width = w;
    view.height = h;
    this->fill(fill);
  }
  uint32_t at(int x, int y) const { return view.row(y)[x]; }
  void fill(uint32_t v) {
    for (int y = 0; y < view.height; ++y)
      for (int x = 0; x < view.width; ++x) view.row(y)[x] = v;
  }
  int count(uint32_t v) const {
    int n = 0;
    for (int y = 0; y < view.height; ++y)
      for (int x = 0; x < view.width; ++x) n += at(x, y) == v;
    return n;
  }
  int countNot(uint32_t v) const { return view.width * view.height - count(v); }
  std::vector<uint32_t> pixels() const {
    std::vector<uint32_t> p;
    for (int y = 0; y < view.height; ++y)
      for (int x = 0; x < view.width; ++x) p.push_back(at(x, y));
    return p;
  }
  qv::raster::Target target() const { return {view, format, clip, mode}; }
  // Alpha shown over white (coverage reads dark), as a PNG.
  std::string dump(const std::string& name) const {
    std::vector<uint32_t> px;
    for (int y = 0; y < view.height; ++y)
      for (int x = 0; x < view.width; ++x) {
        uint32_t a = at(x, y) >> 24, g = 255 - a;
        px.push_back(0xFF000000u | (g << 16) | (g << 8) | g);
      }
    std::string path = qvtest::outputDir() + "/" + name + ".png";
    qvpng::writePng(path, px.data(), view.width, view.height, view.width * 4);
    return path;
  }

  qv::PixelView view;
  Gdiplus::PixelFormat format;
  qv::DeviceRegion clip;  // infinite
  Gdiplus::CompositingMode mode = Gdiplus::CompositingModeSourceOver;
};

struct Pt {
  double x, y;
};

// Closed figures of device points.
inline qv::Contours shape(std::initializer_list<std::vector<Pt>> figures) {
  qv::Contours c;
  for (const auto& f : figures) {
    uint32_t begin = uint32_t(c.points.size());
    for (const Pt& p : f) c.points.push_back({p.x, p.y});
    c.figures.push_back({begin, uint32_t(c.points.size()), true});
  }
  return c;
}

// A fixture whose canvases are written as PNG files when a test fails.
class RasterTest : public ::testing::Test {
 protected:
  Canvas& canvas(int w, int h, Gdiplus::PixelFormat format = PixelFormat32bppPARGB, uint32_t fill = 0) {
    canvases_.push_back(std::make_unique<Canvas>(w, h, format, fill));
    return *canvases_.back();
  }
  void TearDown() override {
    if (!HasFailure()) return;
    for (size_t i = 0; i < canvases_.size(); ++i)
      ADD_FAILURE() << "picture: " << canvases_[i]->dump(qvtest::currentTestName() + "_" + std::to_string(i));
  }

 private:
  std::vector<std::unique_ptr<Canvas>> canvases_;
};

inline qv::raster::Paint black() { return qv::raster::Paint::solid(0xFF000000u); }

}  // namespace rastertest
