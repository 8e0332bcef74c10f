// Shared pieces of the image, layer and cached-bitmap tests: bitmaps and
// bitmap handles filled from a pixel rule, a surface on a bitmap, and a
// picture comparison that writes the actual picture as PNG when it fails.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "facade/qvgdiplus_impl.h"
#include "png_write.h"
#include "support/dib.h"
#include "support/pixels.h"

namespace qvimagetest {

using PixelRule = std::function<uint32_t(int x, int y)>;

// A bitmap record whose pixels follow `rule` (straight ARGB).
inline Gdiplus::Bitmap* makeBitmap(int width, int height, const PixelRule& rule,
                                   Gdiplus::PixelFormat format = PixelFormat32bppARGB) {
  auto* bitmap = new Gdiplus::Bitmap(width, height, format);
  if (!bitmap || bitmap->lastResult != Gdiplus::Ok) return bitmap;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap->SetPixel(x, y, Gdiplus::Color(rule(x, y)));
  return bitmap;
}

// A top-down 32-bit DIB section whose pixels follow `rule`; the caller
// deletes it with DeleteObject.
inline HBITMAP makeHandle(int width, int height, const PixelRule& rule) {
  void* bits = nullptr;
  HBITMAP handle = qvtest::createDibSection(width, height, 32, false, &bits);
  if (!handle || !bits) return handle;
  auto* words = static_cast<uint32_t*>(bits);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) words[size_t(y) * width + x] = rule(x, y);
  return handle;
}

// The pixel of a bitmap as straight ARGB; 0xDEADBEEF when it cannot be read.
inline uint32_t pixelOf(Gdiplus::Bitmap* bitmap, int x, int y) {
  ARGB argb = 0;
  if (GdipBitmapGetPixel(bitmap->nativeBitmap(), x, y, &argb) != Gdiplus::Ok) return 0xDEADBEEFu;
  return argb;
}

inline std::string dumpPicture(const std::string& name, int width, int height, const PixelRule& actual) {
  std::vector<uint32_t> px(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) px[size_t(y) * width + x] = actual(x, y);
  const std::string path = qvtest::outputDir() + "/" + name + ".png";
  qvpng::writePng(path, px.data(), width, height, width * 4);
  return path;
}

// Whether every pixel of the actual picture equals the expected one; the
// actual picture is written as <name>.png when they differ.
inline ::testing::AssertionResult samePicture(const std::string& name, int width, int height, const PixelRule& actual,
                                              const PixelRule& expected) {
  int differing = 0;
  std::string first;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t a = actual(x, y), e = expected(x, y);
      if (a == e) continue;
      if (differing++ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "first at (%d, %d): 0x%08X, expected 0x%08X", x, y, a, e);
        first = text;
      }
    }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ, " << first << "; see "
                                       << dumpPicture(name, width, height, actual);
}

inline PixelRule canvasPixels(const qvtest::DibCanvas& canvas) {
  return [&canvas](int x, int y) { return canvas.at(x, y); };
}

inline PixelRule bitmapPixels(Gdiplus::Bitmap* bitmap) {
  return [bitmap](int x, int y) { return pixelOf(bitmap, x, y); };
}

}  // namespace qvimagetest
