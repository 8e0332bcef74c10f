// Image drawing tests: small source bitmaps made from pixel lists, and a
// 32 x 32 target bitmap (premultiplied unless asked) with a surface on it.
// Every object made through the helpers is released after the test; a
// failing test writes the target as a PNG.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform_fixture.h"
#include "png_write.h"
#include "support/pixels.h"

class ImageTest : public PlatformTest {
 protected:
  static constexpr int kSize = 32;
  static constexpr uint32_t kBack = 0xFFFFFFFFu;  // opaque white

  void SetUp() override {
    PlatformTest::SetUp();
    target_ = newTarget(PixelFormat32bppPARGB);
  }
  void TearDown() override {
    if (HasFailure() && target_) {
      std::vector<uint32_t> px;
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) px.push_back(at(x, y));
      std::string path = qvtest::outputDir() + "/" + qvtest::currentTestName() + ".png";
      if (qvpng::writePng(path, px.data(), kSize, kSize, kSize * 4)) ADD_FAILURE() << "picture: " << path;
    }
    for (GpGraphics* g : graphics_) GdipDeleteGraphics(g);
    for (GpImageAttributes* a : attributes_) GdipDisposeImageAttributes(a);
    for (GpBitmap* b : bitmaps_) GdipDisposeImage(b);
    PlatformTest::TearDown();
  }

  // A bitmap of w x h straight ARGB pixels, stored in format f.
  GpBitmap* bitmap(int w, int h, const std::vector<uint32_t>& argb, Gdiplus::PixelFormat f = PixelFormat32bppARGB) {
    GpBitmap* b = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromScan0(w, h, 0, f, nullptr, &b), Gdiplus::Ok);
    if (!b) return nullptr;
    bitmaps_.push_back(b);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) EXPECT_EQ(GdipBitmapSetPixel(b, x, y, argb[size_t(y) * w + x]), Gdiplus::Ok);
    return b;
  }
  // A bitmap of one colour.
  GpBitmap* solid(int w, int h, uint32_t argb, Gdiplus::PixelFormat f = PixelFormat32bppARGB) {
    return bitmap(w, h, std::vector<uint32_t>(size_t(w) * h, argb), f);
  }
  // A w x h bitmap whose every pixel is distinct and opaque.
  GpBitmap* numbered(int w, int h) {
    std::vector<uint32_t> px;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px.push_back(numberedColor(x, y));
    return bitmap(w, h, px);
  }
  static uint32_t numberedColor(int x, int y) {
    return 0xFF000000u | uint32_t(x * 16 + 8) << 16 | uint32_t(y * 16 + 8) << 8 | 0x5A;
  }

  // A new 32 x 32 target filled with kBack and a surface on it (g_).
  GpBitmap* newTarget(Gdiplus::PixelFormat f, uint32_t fill = kBack) {
    GpBitmap* t = solid(kSize, kSize, fill, f);
    g_ = nullptr;
    EXPECT_EQ(GdipGetImageGraphicsContext(t, &g_), Gdiplus::Ok);
    graphics_.push_back(g_);
    return t;
  }
  GpImageAttributes* attributes() {
    GpImageAttributes* a = nullptr;
    EXPECT_EQ(GdipCreateImageAttributes(&a), Gdiplus::Ok);
    attributes_.push_back(a);
    return a;
  }
  void interpolation(Gdiplus::InterpolationMode m) { ASSERT_EQ(GdipSetInterpolationMode(g_, m), Gdiplus::Ok); }

  // The target's pixel as straight ARGB.
  uint32_t at(int x, int y) const {
    Gdiplus::ARGB c = 0;
    EXPECT_EQ(GdipBitmapGetPixel(target_, x, y, &c), Gdiplus::Ok);
    return c;
  }
  // Pixels of the target that are no longer kBack.
  int changed() const {
    int n = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) n += at(x, y) != kBack;
    return n;
  }

  static Gdiplus::ColorMatrix identity() {
    Gdiplus::ColorMatrix m{};
    for (int i = 0; i < 5; ++i) m.m[i][i] = 1;
    return m;
  }

  GpBitmap* target_ = nullptr;
  GpGraphics* g_ = nullptr;

 private:
  std::vector<GpBitmap*> bitmaps_;
  std::vector<GpGraphics*> graphics_;
  std::vector<GpImageAttributes*> attributes_;
};
