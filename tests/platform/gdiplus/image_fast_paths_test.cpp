// Draws that go row by row to the raster loops (unscaled at whole pixels,
// nearest-neighbour scaling) under no clip or one rectangle, against the
// same draws under a clip of several rectangles, which go through pixman
// as a whole: the same words for random translucent and opaque sources,
// with and without an opacity matrix, over random target words.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "image_test_support.h"

namespace {

class ImageFastPathTest : public ImageTest {
 protected:
  static constexpr int kW = 48;

  // The target's words after draw(g) on a copy of back, once with no clip
  // and once clipped to all of the target but its last pixel (two
  // rectangles); that pixel is then taken from the first.
  void bothWays(const std::vector<uint32_t>& back, const std::function<void(GpGraphics*)>& draw,
                std::vector<uint32_t> out[2]) {
    for (int way = 0; way < 2; ++way) {
      out[way] = back;
      GpBitmap* t = nullptr;
      ASSERT_EQ(GdipCreateBitmapFromScan0(kW, kW, kW * 4, PixelFormat32bppPARGB,
                                          reinterpret_cast<BYTE*>(out[way].data()), &t),
                Gdiplus::Ok);
      GpGraphics* g = nullptr;
      ASSERT_EQ(GdipGetImageGraphicsContext(t, &g), Gdiplus::Ok);
      if (way == 1) {
        ASSERT_EQ(GdipSetClipRectI(g, 0, 0, kW, kW - 1, Gdiplus::CombineModeReplace), Gdiplus::Ok);
        ASSERT_EQ(GdipSetClipRectI(g, 0, kW - 1, kW - 1, 1, Gdiplus::CombineModeUnion), Gdiplus::Ok);
      }
      draw(g);
      GdipDeleteGraphics(g);
      GdipDisposeImage(t);
    }
    out[0].back() = out[1].back();
  }

  GpImageAttributes* randomOpacity(std::mt19937& rng) {
    if (rng() % 2) return nullptr;
    GpImageAttributes* a = attributes();
    Gdiplus::ColorMatrix m = identity();
    m.m[3][3] = float(1 + rng() % 255) / 255.0f;
    EXPECT_EQ(GdipSetImageAttributesColorMatrix(a, Gdiplus::ColorAdjustTypeDefault, TRUE, &m, nullptr,
                                                Gdiplus::ColorMatrixFlagsDefault),
              Gdiplus::Ok);
    return a;
  }

  GpBitmap* randomSource(std::mt19937& rng, int w, int h, bool opaque) {
    std::vector<uint32_t> px(size_t(w) * h);
    for (uint32_t& p : px) p = opaque ? (rng() | 0xFF000000u) : rng();
    return bitmap(w, h, px);
  }

  static std::vector<uint32_t> randomWords(std::mt19937& rng) {
    std::vector<uint32_t> v(size_t(kW) * kW);
    for (uint32_t& p : v) p = rng();
    return v;
  }
};

TEST_F(ImageFastPathTest, WholePixelDrawsEqualTheGeneralTransfer) {
  const uint32_t seed = 41;
  std::mt19937 rng(seed);
  for (int round = 0; round < 24; ++round) {
    const bool opaque = round % 3 == 0;
    GpBitmap* src = randomSource(rng, 8, 8, opaque);
    GpImageAttributes* a = randomOpacity(rng);
    const std::vector<uint32_t> back = randomWords(rng);
    const int x = int(rng() % 44) - 2, y = int(rng() % 44) - 2;
    std::vector<uint32_t> words[2];
    bothWays(
        back,
        [&](GpGraphics* g) {
          EXPECT_EQ(GdipDrawImageRectRectI(g, src, x, y, 8, 8, 0, 0, 8, 8, Gdiplus::UnitPixel, a, nullptr, nullptr),
                    Gdiplus::Ok);
        },
        words);
    EXPECT_EQ(words[0], words[1]) << "seed " << seed << " round " << round << (opaque ? " opaque" : " translucent")
                                  << (a ? " with opacity" : "");
    EXPECT_NE(words[0], back) << "round " << round << ": nothing drawn";
  }
}

// Scales up and down, flips, fractional places and source rectangles.
TEST_F(ImageFastPathTest, NearestScalingEqualsTheGeneralTransfer) {
  const uint32_t seed = 43;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> place(-6.0f, 40.0f), size(2.0f, 50.0f), part(0.0f, 4.0f);
  for (int round = 0; round < 40; ++round) {
    const bool opaque = round % 3 == 0;
    GpBitmap* src = randomSource(rng, 13, 9, opaque);
    GpImageAttributes* a = randomOpacity(rng);
    const std::vector<uint32_t> back = randomWords(rng);
    const float x = place(rng), y = place(rng);
    const float w = size(rng) * (round % 5 == 4 ? -1.0f : 1.0f), h = size(rng) * (round % 7 == 6 ? -1.0f : 1.0f);
    const float sx = part(rng), sy = part(rng), sw = 13 - sx - part(rng) / 2, sh = 9 - sy;
    std::vector<uint32_t> words[2];
    bothWays(
        back,
        [&](GpGraphics* g) {
          ASSERT_EQ(GdipSetInterpolationMode(g, Gdiplus::InterpolationModeNearestNeighbor), Gdiplus::Ok);
          EXPECT_EQ(GdipDrawImageRectRect(g, src, x, y, w, h, sx, sy, sw, sh, Gdiplus::UnitPixel, a, nullptr, nullptr),
                    Gdiplus::Ok);
        },
        words);
    EXPECT_EQ(words[0], words[1]) << "seed " << seed << " round " << round << (opaque ? " opaque" : " translucent")
                                  << (a ? " with opacity" : "") << " at " << x << ", " << y << " size " << w << " x "
                                  << h;
  }
}

}  // namespace
