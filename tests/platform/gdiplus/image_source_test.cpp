// The pixels a device draws of an image source: a bitmap's area with its
// attributes applied and premultiplied, or an area of pixels prepared
// already (a cached bitmap's), taken as they are.
#include <gtest/gtest.h>

#include <vector>

#include "common/handle_table.h"
#include "common/pixels.h"
#include "gdiplus/device/image_source.h"
#include "gdiplus/image/bitmap_object.h"
#include "gdiplus/image/image_attributes.h"
#include "image_test_support.h"

using namespace Gdiplus;

class ImageSourceTest : public ImageTest {};

TEST_F(ImageSourceTest, BitmapAreaWithAttributesIsPremultiplied) {
  GpBitmap* b = bitmap(3, 2, {0xFF102030u, 0x80FF0000u, 0xFF0000FFu, 0x00FFFFFFu, 0xFF00FF00u, 0x40000080u});
  GpImageAttributes* halfAlpha = attributes();
  ColorMatrix m = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0.5f, 0}, {0, 0, 0, 0, 1}}};
  ASSERT_EQ(
      GdipSetImageAttributesColorMatrix(halfAlpha, ColorAdjustTypeDefault, TRUE, &m, nullptr, ColorMatrixFlagsDefault),
      Ok);
  qv::ImageSource plain{qv::lookup<qv::BitmapObject>(b), nullptr};
  std::vector<uint32_t> got;
  qv::preparedPixels(plain, Rect(1, 0, 2, 2), &got);
  // Straight 0x80FF0000 premultiplied is 0x80800000; transparent is 0.
  EXPECT_EQ(got, (std::vector<uint32_t>{0x80800000u, 0xFF0000FFu, 0xFF00FF00u, 0x40000020u}));

  qv::ImageSource faded{qv::lookup<qv::BitmapObject>(b), qv::lookup<qv::ImageAttributesObject>(halfAlpha)};
  qv::preparedPixels(faded, Rect(0, 0, 1, 1), &got);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0] >> 24, 0x80u) << "alpha halved before premultiplying";
  EXPECT_EQ(got[0], 0x80081018u);
}

TEST_F(ImageSourceTest, PreparedPixelsAreCopiedByArea) {
  std::vector<uint32_t> words = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 4 x 3
  qv::PixelView view;
  view.scan0 = reinterpret_cast<uint8_t*>(words.data());
  view.stride = 16;
  view.width = 4;
  view.height = 3;
  qv::ImageSource src;
  src.prepared = &view;
  std::vector<uint32_t> got;
  qv::preparedPixels(src, Rect(1, 1, 2, 2), &got);
  EXPECT_EQ(got, (std::vector<uint32_t>{6, 7, 10, 11}));
}
