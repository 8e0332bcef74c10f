// DrawImageScaled: a destination rectangle stretches a source onto it, no
// destination draws the whole image moved by the offset; sampling is
// nearest-neighbour for the draw only, and opacity scales alpha either way.
#include <gtest/gtest.h>

#include "facade/facade_fixture.h"
#include "facade/image_test_support.h"

using Gdiplus::Bitmap;
using Gdiplus::Graphics;
using Gdiplus::Ok;
using Gdiplus::Rect;
using qvimagetest::canvasPixels;
using qvimagetest::samePicture;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Every pixel of the image a different opaque colour.
uint32_t coded(int x, int y) { return 0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | 0x40u; }

class DrawImageScaledTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas.fill(kWhite);
    ASSERT_TRUE(facade.CreateGraphics(canvas.dc(), &graphics, nullptr));
    image = qvimagetest::makeBitmap(16, 16, coded);
    ASSERT_EQ(image->GetLastStatus(), Ok);
  }
  void TearDown() override {
    delete image;
    facade.DeleteGraphics(&graphics);
  }

  QVGdiPlusImpl facade;
  qvtest::DibCanvas canvas{24, 24};
  Graphics* graphics = nullptr;
  Bitmap* image = nullptr;
};

// A destination without a source takes the destination's size from the
// image's corner, unscaled; with a source half that size the part doubles.
TEST_F(DrawImageScaledTest, DestinationWithAndWithoutSource) {
  const Rect dst(3, 4, 8, 6);
  EXPECT_TRUE(facade.DrawImageScaled(image, graphics, 255, 99, 99, &dst, nullptr));
  EXPECT_TRUE(samePicture("scaled_no_source", 24, 24, canvasPixels(canvas), [](int x, int y) {
    return (x >= 3 && x < 11 && y >= 4 && y < 10) ? coded(x - 3, y - 4) : kWhite;
  }));

  canvas.fill(kWhite);
  const Rect src(0, 0, 4, 3);
  EXPECT_TRUE(facade.DrawImageScaled(image, graphics, 255, 0, 0, &dst, &src));
  EXPECT_TRUE(samePicture("scaled_doubled", 24, 24, canvasPixels(canvas), [](int x, int y) {
    return (x >= 3 && x < 11 && y >= 4 && y < 10) ? coded((x - 3) / 2, (y - 4) / 2) : kWhite;
  }));
  EXPECT_EQ(graphics->GetLastStatus(), Ok);
}

// No destination: the whole 300 x 200 image at the origin moved by (15, -5);
// its pixel (0, 5) lands at (15, 0) and nothing reaches past the image's own
// rectangle {0, 0, 300, 200}. A source given alongside is ignored. What the
// uncovered strip x < 15 gets is the platform's affair and not checked.
TEST(DrawImageScaledOffset, WholeImageMovedByTheOffset) {
  QVGdiPlusImpl facade;
  qvtest::DibCanvas canvas(320, 220);
  const Rect ignored(7, 7, 3, 3);
  for (const Rect* source : {static_cast<const Rect*>(nullptr), &ignored}) {
    canvas.fill(kWhite);
    Graphics* graphics = nullptr;
    ASSERT_TRUE(facade.CreateGraphics(canvas.dc(), &graphics, nullptr));
    Bitmap* image = qvimagetest::makeBitmap(300, 200, coded);
    EXPECT_TRUE(facade.DrawImageScaled(image, graphics, 255, 15, -5, nullptr, source));
    EXPECT_EQ(canvas.at(15, 0), coded(0, 5));
    EXPECT_TRUE(
        samePicture(source ? "offset_with_source" : "offset", 320, 220, canvasPixels(canvas), [&](int x, int y) {
          if (x >= 300 || y >= 200) return kWhite;  // outside the image's rectangle
          if (x < 15) return canvas.at(x, y);       // the uncovered strip
          if (y >= 195) return canvas.at(x, y);     // likewise, at the bottom
          return coded(x - 15, y + 5);
        }));
    delete image;
    facade.DeleteGraphics(&graphics);
  }
}

// Red at alpha 128 drawn 1:1 onto white: the alpha scale is opacity / 255
// for every opacity, 255 included; 510 doubles alpha 128 to opaque. Opacity 0
// shows nothing and still answers true.
TEST_F(DrawImageScaledTest, OpacityScalesAlphaAndClampsAboveOpaque) {
  struct Case {
    short opacity;
    uint32_t shown;
  } cases[] = {{255, 0xFFFF7F7Fu}, {510, 0xFFFF0000u}, {0, kWhite}, {-100, kWhite}};
  Bitmap* half = qvimagetest::makeBitmap(2, 2, [](int, int) { return 0x80FF0000u; });
  const Rect dst(0, 0, 2, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opacity);
    canvas.fill(kWhite);
    EXPECT_TRUE(facade.DrawImageScaled(half, graphics, c.opacity, 0, 0, &dst, nullptr));
    EXPECT_EQ(canvas.at(0, 0), c.shown);
    EXPECT_EQ(canvas.at(1, 1), c.shown);
  }
  delete half;
}

// The host's bilinear setting survives the call, although the draw sampled
// nearest-neighbour: a 2 x 2 checker stretched to 8 x 8 shows its two colours
// only, in 4 x 4 blocks.
TEST_F(DrawImageScaledTest, InterpolationModeIsPutBack) {
  ASSERT_EQ(facade.SetInterpolationQuality(graphics, 1), Ok);
  auto checker = [](int x, int y) { return ((x + y) & 1) ? 0xFF0000FFu : 0xFFFFFF00u; };
  Bitmap* board = qvimagetest::makeBitmap(2, 2, checker);
  const Rect dst(2, 2, 8, 8), src(0, 0, 2, 2);
  EXPECT_TRUE(facade.DrawImageScaled(board, graphics, 255, 0, 0, &dst, &src));
  EXPECT_EQ(facade.GetInterpolationQuality(graphics), 1);
  EXPECT_EQ(graphics->GetInterpolationMode(), Gdiplus::InterpolationModeBilinear);
  EXPECT_TRUE(samePicture("nearest_for_the_draw", 24, 24, canvasPixels(canvas), [&](int x, int y) {
    return (x >= 2 && x < 10 && y >= 2 && y < 10) ? checker((x - 2) / 4, (y - 2) / 4) : kWhite;
  }));
  delete board;
}

TEST_F(DrawImageScaledTest, MissingSurfaceOrImageAnswersFalse) {
  ASSERT_EQ(facade.SetInterpolationQuality(graphics, 2), Ok);
  EXPECT_FALSE(facade.DrawImageScaled(nullptr, graphics, 255, 0, 0, nullptr, nullptr));
  EXPECT_FALSE(facade.DrawImageScaled(image, nullptr, 255, 0, 0, nullptr, nullptr));
  EXPECT_EQ(graphics->GetLastStatus(), Ok);
  EXPECT_EQ(graphics->GetInterpolationMode(), Gdiplus::InterpolationModeHighQualityBicubic);
  EXPECT_EQ(canvas.count(kWhite), 24 * 24);
}

// A draw that fails is found in the surface's last status; the result
// follows the putting back of the mode, which works.
TEST_F(DrawImageScaledTest, FailedDrawStillAnswersTheRestoration) {
  Bitmap* unconverted = facade.CreateBitmapFromHandle(nullptr, nullptr, 0);
  ASSERT_NE(unconverted, nullptr);
  EXPECT_TRUE(facade.DrawImageScaled(unconverted, graphics, 255, 0, 0, nullptr, nullptr));
  EXPECT_NE(graphics->GetLastStatus(), Ok);
  delete unconverted;
}

}  // namespace
