// Compositing of the raster module: the rounding of the byte arithmetic,
// source over and source copy on each 32-bit format, and span sources.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "gdiplus/paint/brush_object.h"
#include "gdiplus/raster/compositing.h"
#include "raster_canvas.h"

using namespace qv::raster;
using Gdiplus::Ok;
using rastertest::Canvas;

namespace {

class RasterCompositeTest : public rastertest::RasterTest {};

uint32_t byteOf(uint32_t p, int i) { return (p >> (8 * i)) & 0xFF; }

TEST(RasterCompositeMath, ProductsOfBytesRoundToNearest) {
  for (uint32_t t = 0; t <= 65535; ++t) ASSERT_EQ(div255(t), uint32_t(std::lround(t / 255.0))) << t;
  for (uint32_t a = 0; a <= 255; ++a)
    for (uint32_t v = 0; v <= 255; ++v) {
      // Four different bytes, so that carries between them would show.
      uint32_t p = (v << 24) | ((255 - v) << 16) | (((v * 7) & 0xFF) << 8) | ((v * 13 + 5) & 0xFF);
      uint32_t m = mulPixel(p, a);
      for (int i = 0; i < 4; ++i) ASSERT_EQ(byteOf(m, i), uint32_t(std::lround(byteOf(p, i) * a / 255.0))) << a;
    }
  std::mt19937 rng(3);
  for (int k = 0; k < 200000; ++k) {
    uint32_t d = rng(), s = rng(), c = rng() & 0xFF;
    uint32_t l = lerpPixel(d, s, c);
    for (int i = 0; i < 4; ++i)
      ASSERT_EQ(byteOf(l, i), uint32_t(std::lround((byteOf(d, i) * (255 - c) + byteOf(s, i) * c) / 255.0)));
  }
}

// One pixel, fully or half covered by an anti-aliased rectangle, per
// format and mode. Expected values are worked out in the comments.
TEST_F(RasterCompositeTest, SourceOverBlendsAndSourceCopyWritesAlpha) {
  using Gdiplus::CompositingModeSourceCopy;
  using Gdiplus::CompositingModeSourceOver;
  struct Case {
    const char* what;
    Gdiplus::PixelFormat format;
    Gdiplus::CompositingMode mode;
    uint32_t dst, color;
    bool half;
    uint32_t expect;
  } cases[] = {
      {"pargb over opaque", PixelFormat32bppPARGB, CompositingModeSourceOver, 0xFF0000FF, 0xFFFF0000, false,
       0xFFFF0000},
      // s = 80 80 00 00 premultiplied; blue keeps 255 * 127 / 255 = 127.
      {"pargb over half red", PixelFormat32bppPARGB, CompositingModeSourceOver, 0xFF0000FF, 0x80FF0000, false,
       0xFF80007F},
      // s' = s * 128 / 255 = 40 40 00 00; blue keeps 255 * 191 / 255.
      {"pargb over, half covered", PixelFormat32bppPARGB, CompositingModeSourceOver, 0xFF0000FF, 0x80FF0000, true,
       0xFF4000BF},
      {"pargb copy", PixelFormat32bppPARGB, CompositingModeSourceCopy, 0xFF0000FF, 0x80FF0000, false, 0x80800000},
      // (d * 127 + s * 128) / 255: alpha (255 * 127 + 128 * 128) / 255 = 191.25, red 64.25, blue 127.
      {"pargb copy, half covered", PixelFormat32bppPARGB, CompositingModeSourceCopy, 0xFF0000FF, 0x80FF0000, true,
       0xBF40007F},
      {"pargb copy of transparency", PixelFormat32bppPARGB, CompositingModeSourceCopy, 0xFF0000FF, 0x00FF0000, false,
       0x00000000},
      {"argb over onto transparency keeps the colour", PixelFormat32bppARGB, CompositingModeSourceOver, 0x00000000,
       0x80FF0000, false, 0x80FF0000},
      {"argb over of a faint colour", PixelFormat32bppARGB, CompositingModeSourceOver, 0x00000000, 0x03123456, false,
       0x03123456},
      {"argb over opaque blue", PixelFormat32bppARGB, CompositingModeSourceOver, 0xFF0000FF, 0x80FF0000, false,
       0xFF80007F},
      // Premultiplied: red 128, blue 128 * 127 / 255 = 63.75, alpha 128 + 128 * 127 / 255 = 191.75;
      // divided back: red 170.0, blue 84.7, alpha 191.75 (192).
      {"argb over half blue", PixelFormat32bppARGB, CompositingModeSourceOver, 0x800000FF, 0x80FF0000, false,
       0xC0AA0055},
      {"argb copy", PixelFormat32bppARGB, CompositingModeSourceCopy, 0xFF0000FF, 0x80FF0000, false, 0x80FF0000},
      {"argb copy of a faint colour", PixelFormat32bppARGB, CompositingModeSourceCopy, 0xFF0000FF, 0x03123456, false,
       0x03123456},
      // The source's alpha under half coverage is 128 * 128 / 255 = 64; the target keeps 127 / 255 of its
      // 255: alpha 64 + 127 = 191, red 255 * 64 / 191 = 85.4, blue 255 * 127 / 191 = 169.6 (as
      // 48705ths: (16320 * 255) / 48705 and (255 * 32385) / 48705 round to 85 and 170).
      {"argb copy, half covered", PixelFormat32bppARGB, CompositingModeSourceCopy, 0xFF0000FF, 0x80FF0000, true,
       0xBF5500AA},
      {"rgb over", PixelFormat32bppRGB, CompositingModeSourceOver, 0xFF0000FF, 0x80FF0000, false, 0xFF80007F},
      {"rgb over takes the target as opaque", PixelFormat32bppRGB, CompositingModeSourceOver, 0x000000FF, 0x80FF0000,
       false, 0xFF80007F},
      // What the colour shows over black, stored opaque.
      {"rgb copy", PixelFormat32bppRGB, CompositingModeSourceCopy, 0xFF0000FF, 0x80FF0000, false, 0xFF800000},
      {"rgb copy, half covered", PixelFormat32bppRGB, CompositingModeSourceCopy, 0xFF0000FF, 0x80FF0000, true,
       0xFF40007F},
  };
  for (const Case& k : cases) {
    Canvas& c = canvas(3, 1, k.format, k.dst);
    c.mode = k.mode;
    // Pixel 1 spans [0.5, 1.5): the rectangle covers it whole or its left half.
    ASSERT_EQ(fillDeviceRect({0.5, -0.5, k.half ? 1.0 : 1.5, 0.5}, true, Paint::solid(k.color), c.target()), Ok);
    char want[16], got[16];
    std::snprintf(want, sizeof want, "%08X", k.expect);
    std::snprintf(got, sizeof got, "%08X", c.at(1, 0));
    EXPECT_STREQ(got, want) << k.what;
    EXPECT_EQ(c.at(0, 0), k.dst) << k.what << ": neighbours untouched";
    EXPECT_EQ(c.at(2, 0), k.dst) << k.what << ": neighbours untouched";
  }
}

// A colour drawn onto a straight-alpha target at full coverage reads back
// as itself, whatever its alpha, in both modes.
TEST_F(RasterCompositeTest, StraightTargetsKeepTheColourExactly) {
  std::mt19937 rng(11);
  for (int i = 0; i < 500; ++i) {
    uint32_t color = rng() | 0x01000000u;
    for (auto mode : {Gdiplus::CompositingModeSourceOver, Gdiplus::CompositingModeSourceCopy}) {
      Canvas& c = canvas(1, 1, PixelFormat32bppARGB, mode == Gdiplus::CompositingModeSourceCopy ? rng() : 0);
      c.mode = mode;
      ASSERT_EQ(fillDeviceRect({-0.5, -0.5, 0.5, 0.5}, false, Paint::solid(color), c.target()), Ok);
      ASSERT_EQ(c.at(0, 0), color) << std::hex << color;
    }
  }
}

// Colours that change along x, premultiplied.
class Ramp : public qv::SpanSource {
 public:
  bool solidColor(uint32_t*) const override { return false; }
  void spanAt(int x, int y, int len, uint32_t* out) const override {
    for (int i = 0; i < len; ++i) out[i] = colorAt(x + i, y);
  }
  static uint32_t colorAt(int x, int y) { return 0xFF000000u | (uint32_t(x * 8) << 16) | uint32_t(y * 8); }
};

TEST_F(RasterCompositeTest, SpanSourcesPaintTheirColoursUnderTheCoverage) {
  Ramp ramp;
  Canvas& c = canvas(16, 16, PixelFormat32bppPARGB, 0xFFFFFFFFu);
  c.clip = qv::DeviceRegion::fromRect(0, 0, 8, 16);
  c.clip.combine(qv::DeviceRegion::fromRect(10, 4, 4, 4), Gdiplus::CombineModeUnion);
  ASSERT_EQ(fillContours(rastertest::shape({{{1.5, 1.5}, {13.5, 1.5}, {13.5, 13.5}, {1.5, 13.5}}}), FillRule::Winding,
                         false, Paint::spans(&ramp), c.target()),
            Ok);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      bool painted = x >= 2 && x <= 13 && y >= 2 && y <= 13 && c.clip.contains(x, y);
      EXPECT_EQ(c.at(x, y), painted ? Ramp::colorAt(x, y) : 0xFFFFFFFFu) << x << ", " << y;
    }
  // Half coverage of an opaque source colour over white: halfway.
  Canvas& h = canvas(4, 1, PixelFormat32bppPARGB, 0xFFFFFFFFu);
  ASSERT_EQ(fillDeviceRect({1.0, -0.5, 1.5, 0.5}, true, Paint::spans(&ramp), h.target()), Ok);
  EXPECT_EQ(h.at(1, 0), lerpPixel(0xFFFFFFFFu, Ramp::colorAt(1, 0), 128));
}

}  // namespace
