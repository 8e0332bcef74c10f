// Image attributes: argument rules, the order remap-then-matrix, clamping,
// the grey flags, colour keys, and the fall-back of every category to
// Default. Colour
// results are checked exactly on applyColorAdjust and, where the draw adds
// nothing of its own (opaque pixels, source copy), through DrawImage.
#include "gdiplus/image/image_attributes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/handle_table.h"
#include "image_test_support.h"

using namespace Gdiplus;

namespace {

class ImageAttributesTest : public ImageTest {
 protected:
  const qv::ImageAttributesObject& native(GpImageAttributes* a) { return *qv::lookup<qv::ImageAttributesObject>(a); }
  uint32_t adjusted(GpImageAttributes* a, ColorAdjustType type, uint32_t argb) {
    qv::applyColorAdjust(native(a).effective(type), &argb, 1);
    return argb;
  }
  // Red and blue exchanged.
  static ColorMatrix swapRedBlue() {
    ColorMatrix m{};
    m.m[0][2] = m.m[2][0] = m.m[1][1] = m.m[3][3] = m.m[4][4] = 1;
    return m;
  }
  // Colour channels inverted: c' = 1 - c.
  static ColorMatrix invert() {
    ColorMatrix m = identity();
    for (int c = 0; c < 3; ++c) {
      m.m[c][c] = -1;
      m.m[4][c] = 1;
    }
    return m;
  }
};

TEST_F(ImageAttributesTest, ArgumentRules) {
  GpImageAttributes* a = attributes();
  ColorMap map{0xFF000000u, 0xFFFF0000u};
  ColorMatrix m = identity();
  ColorMatrix nan = identity();
  nan.m[2][1] = std::numeric_limits<REAL>::quiet_NaN();
  EXPECT_EQ(GdipCreateImageAttributes(nullptr), InvalidParameter);
  EXPECT_EQ(GdipSetImageAttributesRemapTable(nullptr, ColorAdjustTypeBitmap, TRUE, 1, &map), InvalidParameter);
  EXPECT_EQ(GdipSetImageAttributesRemapTable(a, ColorAdjustTypeAny, TRUE, 1, &map), InvalidParameter);
  EXPECT_EQ(GdipSetImageAttributesRemapTable(a, ColorAdjustTypeCount, TRUE, 1, &map), InvalidParameter);
  EXPECT_EQ(GdipSetImageAttributesRemapTable(a, ColorAdjustTypeBitmap, TRUE, 0, &map), InvalidParameter);
  EXPECT_EQ(GdipSetImageAttributesRemapTable(a, ColorAdjustTypeBitmap, TRUE, 1, nullptr), InvalidParameter);
  EXPECT_EQ(GdipSetImageAttributesRemapTable(a, ColorAdjustTypeBitmap, TRUE, 1u << 20, &map), InvalidParameter);
  EXPECT_EQ(GdipSetImageAttributesRemapTable(a, ColorAdjustTypeBitmap, FALSE, 0, nullptr), Ok);
  EXPECT_EQ(
      GdipSetImageAttributesColorMatrix(a, ColorAdjustTypeBitmap, TRUE, nullptr, nullptr, ColorMatrixFlagsDefault),
      InvalidParameter);
  EXPECT_EQ(GdipSetImageAttributesColorMatrix(a, ColorAdjustTypeBitmap, TRUE, &nan, nullptr, ColorMatrixFlagsDefault),
            InvalidParameter);
  EXPECT_EQ(GdipSetImageAttributesColorMatrix(a, ColorAdjustTypeBitmap, TRUE, &m, nullptr, ColorMatrixFlagsAltGray),
            InvalidParameter);
  EXPECT_EQ(GdipSetImageAttributesColorMatrix(a, ColorAdjustTypeBitmap, TRUE, &m, &m, ColorMatrixFlags(3)),
            InvalidParameter);
  EXPECT_EQ(GdipSetImageAttributesColorMatrix(a, ColorAdjustType(-1), TRUE, &m, nullptr, ColorMatrixFlagsDefault),
            InvalidParameter);
  EXPECT_EQ(
      GdipSetImageAttributesColorMatrix(a, ColorAdjustTypeBitmap, FALSE, nullptr, nullptr, ColorMatrixFlagsDefault),
      Ok);
  EXPECT_EQ(GdipSetImageAttributesWrapMode(a, WrapMode(5), 0, FALSE), InvalidParameter);
  EXPECT_EQ(GdipSetImageAttributesWrapMode(a, WrapModeTileFlipXY, 0xFF000000u, FALSE), Ok);
  EXPECT_EQ(GdipResetImageAttributes(a, ColorAdjustTypeAny), InvalidParameter);
  GpImageAttributes* copy = nullptr;
  EXPECT_EQ(GdipCloneImageAttributes(nullptr, &copy), InvalidParameter);
  EXPECT_EQ(GdipCloneImageAttributes(a, nullptr), InvalidParameter);
  // A handle of another kind is not a set of attributes.
  GpBitmap* b = solid(1, 1, 0xFF000000u);
  EXPECT_EQ(GdipSetImageAttributesWrapMode(reinterpret_cast<GpImageAttributes*>(b), WrapModeTile, 0, FALSE),
            InvalidParameter);
}

TEST_F(ImageAttributesTest, RemapComesBeforeTheMatrix) {
  GpImageAttributes* a = attributes();
  ColorMap map{0xFF000000u, 0xFFFF0000u};  // black -> red
  ColorMatrix m = swapRedBlue();
  ASSERT_EQ(GdipSetImageAttributesRemapTable(a, ColorAdjustTypeBitmap, TRUE, 1, &map), Ok);
  ASSERT_EQ(GdipSetImageAttributesColorMatrix(a, ColorAdjustTypeBitmap, TRUE, &m, nullptr, ColorMatrixFlagsDefault),
            Ok);
  // Black is remapped to red, which the matrix then turns blue; the other
  // order would leave it red.
  EXPECT_EQ(adjusted(a, ColorAdjustTypeBitmap, 0xFF000000u), 0xFF0000FFu);
  // Remap compares whole colours, alpha included.
  EXPECT_EQ(adjusted(a, ColorAdjustTypeBitmap, 0xFE000000u), 0xFE000000u);
  EXPECT_EQ(adjusted(a, ColorAdjustTypeBitmap, 0xFF112233u), 0xFF332211u);

  // The same through a draw: a 2 x 1 image, black and green, copied 1:1.
  GpBitmap* src = bitmap(2, 1, {0xFF000000u, 0xFF00FF00u});
  ASSERT_EQ(GdipDrawImageRectRectI(g_, src, 3, 4, 2, 1, 0, 0, 2, 1, UnitPixel, a, nullptr, nullptr), Ok);
  EXPECT_EQ(at(3, 4), 0xFF0000FFu);
  EXPECT_EQ(at(4, 4), 0xFF00FF00u);
  EXPECT_EQ(changed(), 2);
}

TEST_F(ImageAttributesTest, LongRemapTablesKeepTheFirstOfEqualEntries) {
  GpImageAttributes* a = attributes();
  std::vector<ColorMap> map;
  for (uint32_t i = 0; i < 40; ++i) map.push_back({0xFF000000u | (39 - i), 0xFF100000u | i});
  map.push_back({0xFF000005u, 0xFFFFFFFFu});  // shadowed by the earlier entry for 5
  ASSERT_EQ(GdipSetImageAttributesRemapTable(a, ColorAdjustTypeDefault, TRUE, UINT(map.size()), map.data()), Ok);
  for (uint32_t c = 0; c < 40; ++c)
    EXPECT_EQ(adjusted(a, ColorAdjustTypeBitmap, 0xFF000000u | c), 0xFF100000u | (39 - c));
  EXPECT_EQ(adjusted(a, ColorAdjustTypeBitmap, 0xFF000040u), 0xFF000040u);
}

TEST_F(ImageAttributesTest, MatrixResultsAreRoundedAndClamped) {
  GpImageAttributes* a = attributes();
  ColorMatrix m = identity();
  m.m[0][0] = 2;       // red doubled
  m.m[4][1] = -0.25f;  // green lowered by a quarter of the range
  m.m[3][3] = 0.5f;    // alpha halved
  m.m[2][0] = 0.25f;   // a cross term: a quarter of blue added to red
  ASSERT_EQ(GdipSetImageAttributesColorMatrix(a, ColorAdjustTypeDefault, TRUE, &m, nullptr, ColorMatrixFlagsDefault),
            Ok);
  // red 0x40 * 2 + 0xFF / 4 = 128 + 63.75 -> 192; green 0x90 - 63.75 =
  // 80.25 -> 80; alpha 255 / 2 = 127.5 -> 128.
  EXPECT_EQ(adjusted(a, ColorAdjustTypeBitmap, 0xFF4090FFu), 0x80C050FFu);
  // Beyond the range: red 255, green 0.
  EXPECT_EQ(adjusted(a, ColorAdjustTypeBitmap, 0xFFC04000u), 0x80FF0000u);
}

TEST_F(ImageAttributesTest, GreyFlags) {
  ColorMatrix m = invert();
  ColorMatrix grey{};  // every grey becomes opaque 0x33 grey
  grey.m[4][0] = grey.m[4][1] = grey.m[4][2] = 0.2f;
  grey.m[3][3] = 1;
  grey.m[4][4] = 1;
  struct Case {
    ColorMatrixFlags flags;
    uint32_t grey, colour;  // what 0xFF808080 and 0xFF204060 become
  } cases[] = {
      {ColorMatrixFlagsDefault, 0xFF7F7F7Fu, 0xFFDFBF9Fu},
      {ColorMatrixFlagsSkipGrays, 0xFF808080u, 0xFFDFBF9Fu},
      {ColorMatrixFlagsAltGray, 0xFF333333u, 0xFFDFBF9Fu},
  };
  for (const Case& c : cases) {
    GpImageAttributes* a = attributes();
    ASSERT_EQ(GdipSetImageAttributesColorMatrix(a, ColorAdjustTypeBitmap, TRUE, &m, &grey, c.flags), Ok);
    EXPECT_EQ(adjusted(a, ColorAdjustTypeBitmap, 0xFF808080u), c.grey) << "flags " << c.flags;
    EXPECT_EQ(adjusted(a, ColorAdjustTypeBitmap, 0xFF204060u), c.colour) << "flags " << c.flags;
  }
}

TEST_F(ImageAttributesTest, CategoriesFallBackToDefaultUntilSet) {
  GpImageAttributes* a = attributes();
  ColorMap toRed{0xFF000000u, 0xFFFF0000u};
  ColorMatrix m = swapRedBlue();
  ASSERT_EQ(GdipSetImageAttributesRemapTable(a, ColorAdjustTypeDefault, TRUE, 1, &toRed), Ok);
  ASSERT_EQ(GdipSetImageAttributesColorMatrix(a, ColorAdjustTypeBrush, TRUE, &m, nullptr, ColorMatrixFlagsDefault), Ok);
  // Bitmap, Pen and Text have nothing of their own: Default's remap.
  for (ColorAdjustType t : {ColorAdjustTypeDefault, ColorAdjustTypeBitmap, ColorAdjustTypePen, ColorAdjustTypeText})
    EXPECT_EQ(adjusted(a, t, 0xFF000000u), 0xFFFF0000u) << "type " << t;
  // Brush has its own matrix and none of Default's remap.
  EXPECT_EQ(adjusted(a, ColorAdjustTypeBrush, 0xFF000000u), 0xFF000000u);
  EXPECT_EQ(adjusted(a, ColorAdjustTypeBrush, 0xFF0000FFu), 0xFFFF0000u);
  // Reset returns Brush to Default's settings.
  ASSERT_EQ(GdipResetImageAttributes(a, ColorAdjustTypeBrush), Ok);
  EXPECT_EQ(adjusted(a, ColorAdjustTypeBrush, 0xFF000000u), 0xFFFF0000u);
  // Clearing a category's matrix is a setting of its own: Bitmap then has
  // no adjustment at all, while Default keeps its remap.
  ASSERT_EQ(
      GdipSetImageAttributesColorMatrix(a, ColorAdjustTypeBitmap, FALSE, nullptr, nullptr, ColorMatrixFlagsDefault),
      Ok);
  EXPECT_EQ(adjusted(a, ColorAdjustTypeBitmap, 0xFF000000u), 0xFF000000u);
  EXPECT_EQ(adjusted(a, ColorAdjustTypeDefault, 0xFF000000u), 0xFFFF0000u);

  // Drawing reads the Bitmap category: here, nothing.
  GpBitmap* black = solid(1, 1, 0xFF000000u);
  ASSERT_EQ(GdipDrawImageRectRectI(g_, black, 0, 0, 1, 1, 0, 0, 1, 1, UnitPixel, a, nullptr, nullptr), Ok);
  EXPECT_EQ(at(0, 0), 0xFF000000u);
  ASSERT_EQ(GdipResetImageAttributes(a, ColorAdjustTypeBitmap), Ok);
  ASSERT_EQ(GdipDrawImageRectRectI(g_, black, 1, 0, 1, 1, 0, 0, 1, 1, UnitPixel, a, nullptr, nullptr), Ok);
  EXPECT_EQ(at(1, 0), 0xFFFF0000u);
}

TEST_F(ImageAttributesTest, CloneIsIndependent) {
  GpImageAttributes* a = attributes();
  ColorMap toRed{0xFF000000u, 0xFFFF0000u};
  ASSERT_EQ(GdipSetImageAttributesRemapTable(a, ColorAdjustTypePen, TRUE, 1, &toRed), Ok);
  ASSERT_EQ(GdipSetImageAttributesWrapMode(a, WrapModeTileFlipY, 0x12345678u, FALSE), Ok);
  GpImageAttributes* copy = nullptr;
  ASSERT_EQ(GdipCloneImageAttributes(a, &copy), Ok);
  ASSERT_EQ(GdipResetImageAttributes(a, ColorAdjustTypePen), Ok);
  EXPECT_EQ(adjusted(copy, ColorAdjustTypePen, 0xFF000000u), 0xFFFF0000u);
  EXPECT_EQ(adjusted(a, ColorAdjustTypePen, 0xFF000000u), 0xFF000000u);
  EXPECT_EQ(native(copy).wrapMode, WrapModeTileFlipY);
  EXPECT_EQ(native(copy).borderColor, 0x12345678u);
  EXPECT_EQ(GdipDisposeImageAttributes(copy), Ok);
}

// A key range makes every pixel whose red, green and blue each lie in it
// transparent, whatever its alpha; bounds are inclusive.
TEST_F(ImageAttributesTest, ColorKeysMakeTheirRangeTransparent) {
  GpImageAttributes* a = attributes();
  ASSERT_EQ(GdipSetImageAttributesColorKeys(a, ColorAdjustTypeBitmap, TRUE, 0xFF200010u, 0xFF4000FFu), Ok);
  struct Case {
    uint32_t in, out;
  } cases[] = {
      {0xFF200010u, 0},            // the low bound
      {0xFF4000FFu, 0},            // the high bound
      {0x80300080u, 0},            // alpha is not compared
      {0xFF1F0080u, 0xFF1F0080u},  // red below
      {0xFF410080u, 0xFF410080u},  // red above
      {0xFF300180u, 0xFF300180u},  // green above
      {0xFF30000Fu, 0xFF30000Fu},  // blue below
  };
  for (const Case& c : cases) EXPECT_EQ(adjusted(a, ColorAdjustTypeBitmap, c.in), c.out) << std::hex << c.in;
  // Other categories fall back to Default, which has no key.
  EXPECT_EQ(adjusted(a, ColorAdjustTypeBrush, 0xFF300080u), 0xFF300080u);
  // Cleared, the key keys nothing; the category stays set (no fall-back).
  ASSERT_EQ(GdipSetImageAttributesColorKeys(a, ColorAdjustTypeDefault, TRUE, 0xFF300080u, 0xFF300080u), Ok);
  ASSERT_EQ(GdipSetImageAttributesColorKeys(a, ColorAdjustTypeBitmap, FALSE, 0, 0), Ok);
  EXPECT_EQ(adjusted(a, ColorAdjustTypeBitmap, 0xFF300080u), 0xFF300080u);
  EXPECT_EQ(adjusted(a, ColorAdjustTypePen, 0xFF300080u), 0u);
  EXPECT_EQ(GdipSetImageAttributesColorKeys(nullptr, ColorAdjustTypeBitmap, TRUE, 0, 0), InvalidParameter);
  EXPECT_EQ(GdipSetImageAttributesColorKeys(a, ColorAdjustTypeAny, TRUE, 0, 0), InvalidParameter);
  EXPECT_EQ(GdipSetImageAttributesColorKeys(a, ColorAdjustType(-1), TRUE, 0, 0), InvalidParameter);
}

// The key is tested on the colour as stored, and a keyed pixel stays
// transparent whatever the remap table and the matrix would make of it;
// drawn, keyed pixels leave the target as it was.
TEST_F(ImageAttributesTest, ColorKeysTestTheStoredColourAndDrawNothing) {
  GpImageAttributes* a = attributes();
  ColorMap magentaToGreen{0xFFFF00FFu, 0xFF00FF00u};
  ColorMap redToMagenta{0xFFFF0000u, 0xFFFF00FFu};
  const ColorMap both[] = {magentaToGreen, redToMagenta};
  ColorMatrix opaque = identity();
  opaque.m[4][3] = 1;  // alpha raised to full
  ASSERT_EQ(GdipSetImageAttributesRemapTable(a, ColorAdjustTypeBitmap, TRUE, 2, both), Ok);
  ASSERT_EQ(
      GdipSetImageAttributesColorMatrix(a, ColorAdjustTypeBitmap, TRUE, &opaque, nullptr, ColorMatrixFlagsDefault), Ok);
  ASSERT_EQ(GdipSetImageAttributesColorKeys(a, ColorAdjustTypeBitmap, TRUE, 0xFFF000F0u, 0xFFFF00FFu), Ok);
  EXPECT_EQ(adjusted(a, ColorAdjustTypeBitmap, 0xFFFF00FFu), 0u);
  EXPECT_EQ(adjusted(a, ColorAdjustTypeBitmap, 0xFFFF0000u), 0xFFFF00FFu);

  // A 4 x 1 icon: magenta, red, a near magenta inside the range, blue;
  // drawn 1:1 and scaled 2x nearest.
  GpBitmap* icon = bitmap(4, 1, {0xFFFF00FFu, 0xFFFF0000u, 0xFFF800F8u, 0xFF0000FFu});
  ASSERT_EQ(GdipDrawImageRectRectI(g_, icon, 2, 3, 4, 1, 0, 0, 4, 1, UnitPixel, a, nullptr, nullptr), Ok);
  EXPECT_EQ(at(2, 3), kBack);
  EXPECT_EQ(at(3, 3), 0xFFFF00FFu);
  EXPECT_EQ(at(4, 3), kBack);
  EXPECT_EQ(at(5, 3), 0xFF0000FFu);
  EXPECT_EQ(changed(), 2);
  ASSERT_EQ(GdipSetInterpolationMode(g_, InterpolationModeNearestNeighbor), Ok);
  ASSERT_EQ(GdipDrawImageRectRectI(g_, icon, 0, 10, 8, 2, 0, 0, 4, 1, UnitPixel, a, nullptr, nullptr), Ok);
  for (int y = 10; y < 12; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint32_t want = x / 2 == 1 ? 0xFFFF00FFu : x / 2 == 3 ? 0xFF0000FFu : kBack;
      EXPECT_EQ(at(x, y), want) << x << ", " << y;
    }
  // The wrapper's pair of calls.
  ImageAttributes attrs;
  EXPECT_EQ(attrs.SetColorKey(Color(0xFF000000u), Color(0xFF101010u), ColorAdjustTypeBitmap), Ok);
  EXPECT_EQ(adjusted(attrs.nativeImageAttr, ColorAdjustTypeBitmap, 0xFF080808u), 0u);
  EXPECT_EQ(attrs.ClearColorKey(ColorAdjustTypeBitmap), Ok);
  EXPECT_EQ(adjusted(attrs.nativeImageAttr, ColorAdjustTypeBitmap, 0xFF080808u), 0xFF080808u);
}

// Texture brushes made with attributes take the key too (through the
// Default category, which Brush falls back to).
TEST_F(ImageAttributesTest, ColorKeysApplyToTextureTiles) {
  GpImageAttributes* a = attributes();
  ASSERT_EQ(GdipSetImageAttributesColorKeys(a, ColorAdjustTypeDefault, TRUE, 0xFFFF00FFu, 0xFFFF00FFu), Ok);
  GpBitmap* tile = bitmap(2, 1, {0xFFFF00FFu, 0xFF00FF00u});
  GpTexture* brush = nullptr;
  ASSERT_EQ(GdipCreateTextureIAI(tile, a, 0, 0, 2, 1, &brush), Ok);
  ASSERT_EQ(GdipFillRectangleI(g_, brush, 0, 0, 8, 1), Ok);
  GdipDeleteBrush(brush);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(at(x, 0), x % 2 ? 0xFF00FF00u : kBack) << x;
}

TEST_F(ImageAttributesTest, WrapperClass) {
  ImageAttributes attrs;
  ASSERT_EQ(attrs.GetLastStatus(), Ok);
  ColorMatrix m = swapRedBlue();
  EXPECT_EQ(attrs.SetColorMatrix(&m, ColorMatrixFlagsDefault, ColorAdjustTypeBitmap), Ok);
  EXPECT_EQ(adjusted(attrs.nativeImageAttr, ColorAdjustTypeBitmap, 0xFF0000FFu), 0xFFFF0000u);
  EXPECT_EQ(attrs.ClearColorMatrix(ColorAdjustTypeBitmap), Ok);
  EXPECT_EQ(adjusted(attrs.nativeImageAttr, ColorAdjustTypeBitmap, 0xFF0000FFu), 0xFF0000FFu);
  EXPECT_EQ(attrs.SetColorMatrix(nullptr), InvalidParameter);
  EXPECT_EQ(attrs.GetLastStatus(), InvalidParameter);
  EXPECT_EQ(attrs.GetLastStatus(), Ok);
  ImageAttributes* copy = attrs.Clone();
  ASSERT_NE(copy, nullptr);
  delete copy;
}

}  // namespace
