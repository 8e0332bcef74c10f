// Drawing images: where they land (unscaled copies, 2x doubling, mirrored
// and rotated placements), filtering, wrap modes at scaled edges, clip,
// compositing and opacity, and the argument rules of the drawing calls.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "image_test_support.h"

using namespace Gdiplus;

namespace {

class ImageDrawTest : public ImageTest {
 protected:
  GpStatus draw(GpImage* image, const Rect& dst, const Rect& src, GpImageAttributes* a = nullptr) {
    return GdipDrawImageRectRectI(g_, image, dst.X, dst.Y, dst.Width, dst.Height, src.X, src.Y, src.Width, src.Height,
                                  UnitPixel, a, nullptr, nullptr);
  }
  GpImageAttributes* wrap(WrapMode mode, ARGB border = 0xFF000000u) {
    GpImageAttributes* a = attributes();
    EXPECT_EQ(GdipSetImageAttributesWrapMode(a, mode, border, FALSE), Ok);
    return a;
  }
};

// Every interpolation mode copies pixels exactly when nothing is scaled.
TEST_F(ImageDrawTest, UnscaledDrawsCopyExactly) {
  GpBitmap* src = numbered(8, 8);
  for (InterpolationMode m : {InterpolationModeDefault, InterpolationModeNearestNeighbor, InterpolationModeBilinear,
                              InterpolationModeBicubic, InterpolationModeHighQualityBicubic}) {
    GdipGraphicsClear(g_, kBack);
    interpolation(m);
    ASSERT_EQ(draw(src, {3, 5, 8, 8}, {0, 0, 8, 8}), Ok);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(at(3 + x, 5 + y), numberedColor(x, y)) << "mode " << m << " at " << x << "," << y;
    EXPECT_EQ(changed(), 64) << "mode " << m;
  }
  // The whole-image forms agree.
  GdipGraphicsClear(g_, kBack);
  ASSERT_EQ(GdipDrawImageI(g_, src, 1, 2), Ok);
  EXPECT_EQ(at(1, 2), numberedColor(0, 0));
  EXPECT_EQ(at(8, 9), numberedColor(7, 7));
  EXPECT_EQ(changed(), 64);
}

TEST_F(ImageDrawTest, DoublingWithNearestRepeatsEveryPixel) {
  GpBitmap* src = numbered(4, 4);
  interpolation(InterpolationModeNearestNeighbor);
  for (Point at0 : {Point(0, 0), Point(5, 3)}) {
    GdipGraphicsClear(g_, kBack);
    ASSERT_EQ(draw(src, {at0.X, at0.Y, 8, 8}, {0, 0, 4, 4}), Ok);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(at(at0.X + x, at0.Y + y), numberedColor(x / 2, y / 2)) << "at " << x << "," << y;
    EXPECT_EQ(changed(), 64);
  }
}

// A negative source width reads the rectangle right to left.
TEST_F(ImageDrawTest, NegativeSourceWidthMirrors) {
  GpBitmap* src = numbered(4, 2);
  ASSERT_EQ(draw(src, {2, 2, 4, 2}, {4, 0, -4, 2}), Ok);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(at(2 + x, 2 + y), numberedColor(3 - x, y));
  EXPECT_EQ(changed(), 8);
}

// A 4 x 4 image, left half red and right half blue, drawn 4x with bilinear
// filtering: the edges that sample past the image read what the wrap mode
// gives there.
TEST_F(ImageDrawTest, ScaledEdgesFollowTheWrapMode) {
  const uint32_t R = 0xFFFF0000u, B = 0xFF0000FFu;
  GpBitmap* src = bitmap(4, 4, {R, R, B, B, R, R, B, B, R, R, B, B, R, R, B, B});
  interpolation(InterpolationModeBilinear);
  struct Case {
    const char* name;
    GpImageAttributes* attrs;
    bool pureEdges;
  } cases[] = {
      {"none (edges clamp)", nullptr, true},
      {"TileFlipXY", wrap(WrapModeTileFlipXY), true},
      {"Tile", wrap(WrapModeTile), false},  // the left edge blends with the blue right column
  };
  for (const Case& c : cases) {
    GdipGraphicsClear(g_, kBack);
    ASSERT_EQ(draw(src, {4, 4, 16, 16}, {0, 0, 4, 4}, c.attrs), Ok);
    EXPECT_EQ(changed(), 256) << c.name;  // exactly the destination
    int pure = 0;
    for (int y = 4; y < 20; ++y) pure += (at(4, y) == R) + (at(19, y) == B);
    EXPECT_EQ(pure == 32, c.pureEdges) << c.name << ": " << pure << " of 32 edge pixels pure";
    // The top and bottom rows keep the image's colours in every mode here,
    // since the image is the same from top to bottom.
    EXPECT_EQ(at(8, 4), R) << c.name;
    EXPECT_EQ(at(8, 19), R) << c.name;
  }
}

// Clamp with a border colour: past the image the border shows, so a draw of
// a source rectangle larger than the image frames it.
TEST_F(ImageDrawTest, ClampShowsTheBorderColour) {
  GpBitmap* src = solid(4, 4, 0xFF00FF00u);
  interpolation(InterpolationModeNearestNeighbor);
  ASSERT_EQ(draw(src, {0, 0, 8, 8}, {-2, -2, 8, 8}, wrap(WrapModeClamp, 0xFFFF0000u)), Ok);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
      ASSERT_EQ(at(x, y), inside ? 0xFF00FF00u : 0xFFFF0000u) << x << "," << y;
    }
  // Without a wrap mode, only the image itself is drawn.
  GdipGraphicsClear(g_, kBack);
  ASSERT_EQ(draw(src, {0, 0, 8, 8}, {-2, -2, 8, 8}), Ok);
  EXPECT_EQ(changed(), 16);
  EXPECT_EQ(at(2, 2), 0xFF00FF00u);
  EXPECT_EQ(at(5, 5), 0xFF00FF00u);
}

// Black | white stretched to 16 x 1: bilinear and bicubic give a ramp
// between the two with the ends kept; nearest gives two halves.
TEST_F(ImageDrawTest, FilteredStretchRamps) {
  GpBitmap* src = bitmap(2, 1, {0xFF000000u, 0xFFFFFFFFu});
  for (InterpolationMode m :
       {InterpolationModeBilinear, InterpolationModeBicubic, InterpolationModeHighQualityBicubic}) {
    GdipGraphicsClear(g_, 0xFF808080u);
    interpolation(m);
    ASSERT_EQ(draw(src, {0, 0, 16, 1}, {0, 0, 2, 1}), Ok);
    EXPECT_EQ(at(0, 0), 0xFF000000u) << "mode " << m;
    EXPECT_EQ(at(15, 0), 0xFFFFFFFFu) << "mode " << m;
    int between = 0;
    uint32_t last = 0;
    for (int x = 0; x < 16; ++x) {
      uint32_t v = at(x, 0) & 0xFF;
      EXPECT_GE(v, last) << "mode " << m << " at " << x;  // never darker to the right
      EXPECT_EQ(at(x, 0), 0xFF000000u | v << 16 | v << 8 | v) << "grey at " << x;
      between += v > 0 && v < 255;
      last = v;
    }
    EXPECT_GE(between, 4) << "mode " << m;
  }
  GdipGraphicsClear(g_, 0xFF808080u);
  interpolation(InterpolationModeNearestNeighbor);
  ASSERT_EQ(draw(src, {0, 0, 16, 1}, {0, 0, 2, 1}), Ok);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(at(x, 0), x < 8 ? 0xFF000000u : 0xFFFFFFFFu);
}

// Alternating black and white columns shrunk 4:1: the high-quality modes
// average them to grey; plain nearest and bilinear pick single columns.
TEST_F(ImageDrawTest, HighQualityModesAverageWhenShrinking) {
  std::vector<uint32_t> stripes;
  for (int x = 0; x < 32; ++x) stripes.push_back(x % 2 ? 0xFFFFFFFFu : 0xFF000000u);
  GpBitmap* src = bitmap(32, 1, stripes);
  auto spread = [&](InterpolationMode m) {
    GdipGraphicsClear(g_, kBack);
    interpolation(m);
    EXPECT_EQ(draw(src, {0, 0, 8, 1}, {0, 0, 32, 1}), Ok);
    int worst = 0;
    for (int x = 1; x < 7; ++x) worst = std::max(worst, std::abs(int(at(x, 0) & 0xFF) - 128));
    return worst;
  };
  EXPECT_LE(spread(InterpolationModeHighQualityBicubic), 16);
  EXPECT_LE(spread(InterpolationModeHighQualityBilinear), 16);
  EXPECT_GE(spread(InterpolationModeNearestNeighbor), 127);  // single columns, pure black or white
}

TEST_F(ImageDrawTest, ClipIsRespected) {
  GpBitmap* src = solid(32, 32, 0xFF00FF00u);
  ASSERT_EQ(GdipSetClipRectI(g_, 4, 6, 8, 5, CombineModeReplace), Ok);
  for (InterpolationMode m : {InterpolationModeNearestNeighbor, InterpolationModeBilinear}) {
    GdipResetClip(g_);
    GdipGraphicsClear(g_, kBack);
    ASSERT_EQ(GdipSetClipRectI(g_, 4, 6, 8, 5, CombineModeReplace), Ok);
    interpolation(m);
    ASSERT_EQ(draw(src, {0, 0, 32, 32}, {0, 0, 16, 16}), Ok);  // scaled
    EXPECT_EQ(changed(), 40) << "mode " << m;
    EXPECT_EQ(at(4, 6), 0xFF00FF00u);
    EXPECT_EQ(at(11, 10), 0xFF00FF00u);
    EXPECT_EQ(at(12, 10), kBack);
    EXPECT_EQ(at(3, 6), kBack);
  }
  // Rotated draws are clipped too.
  GdipGraphicsClear(g_, kBack);
  PointF corners[3] = {PointF(16, 0), PointF(32, 16), PointF(0, 16)};
  ASSERT_EQ(GdipDrawImagePointsRect(g_, src, corners, 3, 0, 0, 32, 32, UnitPixel, nullptr, nullptr, nullptr), Ok);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      if (x < 4 || x >= 12 || y < 6 || y >= 11) {
        ASSERT_EQ(at(x, y), kBack) << x << "," << y;
      }
    }
}

// A half-transparent red pixel over opaque blue, in both compositing
// modes, on the three target formats. Expected values are the exact
// premultiplied arithmetic: red 0x80 over blue 0xFF * (255 - 128) / 255.
TEST_F(ImageDrawTest, SourceOverBlendsSourceCopyReplaces) {
  GpBitmap* src = solid(2, 2, 0x80FF0000u);
  struct Case {
    PixelFormat target;
    CompositingMode mode;
    uint32_t expected;
  } cases[] = {
      {PixelFormat32bppPARGB, CompositingModeSourceOver, 0xFF80007Fu},
      {PixelFormat32bppPARGB, CompositingModeSourceCopy, 0x80FF0000u},
      {PixelFormat32bppARGB, CompositingModeSourceOver, 0xFF80007Fu},
      {PixelFormat32bppARGB, CompositingModeSourceCopy, 0x80FF0000u},
      {PixelFormat32bppRGB, CompositingModeSourceOver, 0xFF80007Fu},
      {PixelFormat32bppRGB, CompositingModeSourceCopy, 0xFF800000u},  // what the copy shows over black
  };
  for (const Case& c : cases) {
    target_ = newTarget(c.target, 0xFF0000FFu);
    ASSERT_EQ(GdipSetCompositingMode(g_, c.mode), Ok);
    ASSERT_EQ(draw(src, {1, 1, 2, 2}, {0, 0, 2, 2}), Ok);
    EXPECT_EQ(at(1, 1), c.expected) << "format " << std::hex << c.target << " mode " << c.mode;
    EXPECT_EQ(at(2, 2), c.expected);
    EXPECT_EQ(at(0, 0), 0xFF0000FFu);
    EXPECT_EQ(at(3, 3), 0xFF0000FFu);
  }
}

// Straight-alpha targets keep the pixels a draw does not reach exactly,
// translucent ones included.
TEST_F(ImageDrawTest, StraightAlphaTargetKeepsUntouchedPixels) {
  target_ = newTarget(PixelFormat32bppARGB, 0x40123456u);
  GpBitmap* src = solid(4, 4, 0xFF00FF00u);
  interpolation(InterpolationModeBilinear);
  ASSERT_EQ(draw(src, {10, 10, 8, 8}, {0, 0, 4, 4}), Ok);
  int kept = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) kept += at(x, y) == 0x40123456u;
  EXPECT_EQ(kept, kSize * kSize - 64);
  EXPECT_EQ(at(10, 10), 0xFF00FF00u);
}

// Opacity through a colour matrix that scales alpha, as callers do it.
TEST_F(ImageDrawTest, ColourMatrixScalesOpacity) {
  GpBitmap* src = solid(2, 2, 0xFFFF0000u);
  ColorMatrix m = identity();
  m.m[3][3] = 0.5f;
  GpImageAttributes* a = attributes();
  ASSERT_EQ(GdipSetImageAttributesColorMatrix(a, ColorAdjustTypeBitmap, TRUE, &m, nullptr, ColorMatrixFlagsDefault),
            Ok);
  target_ = newTarget(PixelFormat32bppPARGB, 0xFF0000FFu);
  ASSERT_EQ(draw(src, {0, 0, 2, 2}, {0, 0, 2, 2}, a), Ok);
  EXPECT_EQ(at(0, 0), 0xFF80007Fu);  // alpha 128 over blue
  ASSERT_EQ(GdipSetCompositingMode(g_, CompositingModeSourceCopy), Ok);
  ASSERT_EQ(draw(src, {4, 4, 2, 2}, {0, 0, 2, 2}, a), Ok);
  EXPECT_EQ(at(4, 4), 0x80FF0000u);
  m.m[3][3] = 0;  // nothing shows
  ASSERT_EQ(GdipSetImageAttributesColorMatrix(a, ColorAdjustTypeBitmap, TRUE, &m, nullptr, ColorMatrixFlagsDefault),
            Ok);
  ASSERT_EQ(GdipSetCompositingMode(g_, CompositingModeSourceOver), Ok);
  ASSERT_EQ(draw(src, {8, 8, 2, 2}, {0, 0, 2, 2}, a), Ok);
  EXPECT_EQ(at(8, 8), 0xFF0000FFu);
}

// A 4 x 4 image with coloured corners turned a quarter clockwise onto an
// 8 x 8 square: top-left to (20, 4), top-right to (20, 12), bottom-left to
// (12, 4).
TEST_F(ImageDrawTest, PointsPlaceRotatedImages) {
  const uint32_t W = 0xFFFFFFFEu, R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu, Y = 0xFFFFFF00u;
  GpBitmap* src = bitmap(4, 4, {R, W, W, G, W, W, W, W, W, W, W, W, B, W, W, Y});
  interpolation(InterpolationModeNearestNeighbor);
  PointF corners[3] = {PointF(20, 4), PointF(20, 12), PointF(12, 4)};
  ASSERT_EQ(GdipDrawImagePointsRect(g_, src, corners, 3, 0, 0, 4, 4, UnitPixel, nullptr, nullptr, nullptr), Ok);
  EXPECT_EQ(at(19, 4), R);
  EXPECT_EQ(at(18, 5), R);
  EXPECT_EQ(at(19, 11), G);
  EXPECT_EQ(at(12, 4), B);
  EXPECT_EQ(at(12, 11), Y);
  EXPECT_EQ(changed(), 64);  // the square and nothing else
  // The integer form lands the same way.
  GdipGraphicsClear(g_, kBack);
  Point icorners[3] = {Point(20, 4), Point(20, 12), Point(12, 4)};
  ASSERT_EQ(GdipDrawImagePointsRectI(g_, src, icorners, 3, 0, 0, 4, 4, UnitPixel, nullptr, nullptr, nullptr), Ok);
  EXPECT_EQ(at(19, 4), R);
  EXPECT_EQ(at(12, 11), Y);
  // A world rotation does what the points do.
  GdipGraphicsClear(g_, kBack);
  ASSERT_EQ(GdipTranslateWorldTransform(g_, 20, 4, MatrixOrderAppend), Ok);
  ASSERT_EQ(GdipRotateWorldTransform(g_, 90, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipDrawImageRectI(g_, src, 0, 0, 8, 8), Ok);
  EXPECT_EQ(at(19, 4), R);
  EXPECT_EQ(at(19, 11), G);
  EXPECT_EQ(at(12, 4), B);
  EXPECT_EQ(at(12, 11), Y);
  EXPECT_EQ(changed(), 64);
}

// Source rectangles in physical units are measured at the image's
// resolution; a whole image drawn at a point has its physical size.
TEST_F(ImageDrawTest, SourceUnitsAndPhysicalSize) {
  GpBitmap* src = numbered(4, 4);
  ASSERT_EQ(GdipBitmapSetResolution(src, 8, 8), Ok);
  interpolation(InterpolationModeNearestNeighbor);
  // Half an inch at 8 dpi is 4 pixels: the whole image, doubled.
  ASSERT_EQ(GdipDrawImageRectRect(g_, src, 0, 0, 8, 8, 0, 0, 0.5f, 0.5f, UnitInch, nullptr, nullptr, nullptr), Ok);
  EXPECT_EQ(at(7, 7), numberedColor(3, 3));
  EXPECT_EQ(at(1, 1), numberedColor(0, 0));
  EXPECT_EQ(changed(), 64);
  // 48 dpi on the 96 dpi surface: twice its pixel size.
  GdipGraphicsClear(g_, kBack);
  ASSERT_EQ(GdipBitmapSetResolution(src, 48, 48), Ok);
  ASSERT_EQ(GdipDrawImage(g_, src, 2, 2), Ok);
  EXPECT_EQ(changed(), 64);
  EXPECT_EQ(at(9, 9), numberedColor(3, 3));
}

BOOL CALLBACK abortAlways(void*) { return TRUE; }

TEST_F(ImageDrawTest, ArgumentRules) {
  GpBitmap* src = solid(4, 4, 0xFF000000u);
  const REAL nan = std::numeric_limits<REAL>::quiet_NaN();
  PointF pts[4] = {PointF(0, 0), PointF(4, 0), PointF(0, 4), PointF(4, 4)};
  GpImageAttributes* dead = nullptr;
  ASSERT_EQ(GdipCreateImageAttributes(&dead), Ok);
  ASSERT_EQ(GdipDisposeImageAttributes(dead), Ok);
  EXPECT_EQ(GdipDrawImageRectI(nullptr, src, 0, 0, 4, 4), InvalidParameter);
  EXPECT_EQ(GdipDrawImageRectI(g_, nullptr, 0, 0, 4, 4), InvalidParameter);
  EXPECT_EQ(GdipDrawImageRectI(g_, reinterpret_cast<GpImage*>(g_), 0, 0, 4, 4), InvalidParameter);
  EXPECT_EQ(GdipDrawImageRect(g_, src, nan, 0, 4, 4), InvalidParameter);
  EXPECT_EQ(GdipDrawImageRect(g_, src, 0, 0, std::numeric_limits<REAL>::infinity(), 4), InvalidParameter);
  EXPECT_EQ(GdipDrawImageRectRect(g_, src, 0, 0, 4, 4, 0, nan, 4, 4, UnitPixel, nullptr, nullptr, nullptr),
            InvalidParameter);
  EXPECT_EQ(GdipDrawImageRectRectI(g_, src, 0, 0, 4, 4, 0, 0, 4, 4, UnitWorld, nullptr, nullptr, nullptr),
            InvalidParameter);
  EXPECT_EQ(GdipDrawImageRectRectI(g_, src, 0, 0, 4, 4, 0, 0, 4, 4, GpUnit(9), nullptr, nullptr, nullptr),
            InvalidParameter);
  EXPECT_EQ(GdipDrawImageRectRectI(g_, src, 0, 0, 4, 4, 0, 0, 4, 4, UnitPixel, dead, nullptr, nullptr),
            InvalidParameter);
  EXPECT_EQ(GdipDrawImagePoints(g_, src, pts, 4), InvalidParameter);
  EXPECT_EQ(GdipDrawImagePoints(g_, src, nullptr, 3), InvalidParameter);
  EXPECT_EQ(GdipDrawImagePointsRect(g_, src, pts, 2, 0, 0, 4, 4, UnitPixel, nullptr, nullptr, nullptr),
            InvalidParameter);
  EXPECT_EQ(changed(), 0);
  // An abort callback that says stop: nothing is drawn.
  EXPECT_EQ(GdipDrawImageRectRectI(g_, src, 0, 0, 4, 4, 0, 0, 4, 4, UnitPixel, nullptr, abortAlways, nullptr), Aborted);
  // A locked bitmap cannot be drawn.
  BitmapData data;
  ASSERT_EQ(GdipBitmapLockBits(src, nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
  EXPECT_EQ(GdipDrawImageRectI(g_, src, 0, 0, 4, 4), WrongState);
  ASSERT_EQ(GdipBitmapUnlockBits(src, &data), Ok);
  // Empty source or destination rectangles draw nothing and succeed.
  EXPECT_EQ(GdipDrawImageRectI(g_, src, 0, 0, 0, 4), Ok);
  EXPECT_EQ(GdipDrawImageRectRectI(g_, src, 0, 0, 4, 4, 0, 0, 4, 0, UnitPixel, nullptr, nullptr, nullptr), Ok);
  // A source rectangle wholly outside the image, without a wrap mode.
  EXPECT_EQ(GdipDrawImageRectRectI(g_, src, 0, 0, 4, 4, 10, 10, 4, 4, UnitPixel, nullptr, nullptr, nullptr), Ok);
  EXPECT_EQ(changed(), 0);
}

TEST_F(ImageDrawTest, WrapperClasses) {
  GpBitmap* native = numbered(4, 4);
  Bitmap* copy = nullptr;
  {
    Bitmap wrapped(native);
    copy = wrapped.Clone(Rect(1, 1, 2, 2), PixelFormat32bppPARGB);
    wrapped.nativeImage = nullptr;  // the fixture disposes of the native bitmap
  }
  ASSERT_NE(copy, nullptr);
  Bitmap targetRecord(target_);
  Graphics g(&targetRecord);
  targetRecord.nativeImage = nullptr;  // the fixture disposes of the target
  ASSERT_EQ(g.GetLastStatus(), Ok);
  ImageAttributes attrs;
  EXPECT_EQ(attrs.SetWrapMode(WrapModeTileFlipXY), Ok);
  EXPECT_EQ(g.DrawImage(copy, Rect(0, 0, 2, 2), 0, 0, 2, 2, UnitPixel, &attrs), Ok);
  EXPECT_EQ(at(0, 0), numberedColor(1, 1));
  EXPECT_EQ(at(1, 1), numberedColor(2, 2));
  EXPECT_EQ(g.DrawImage(copy, 10, 10), Ok);
  EXPECT_EQ(at(11, 10), numberedColor(2, 1));
  EXPECT_EQ(g.DrawImage(static_cast<Image*>(nullptr), 0, 0), InvalidParameter);
  EXPECT_EQ(g.GetLastStatus(), InvalidParameter);
  Image* clone = copy->Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetWidth(), 2u);
  delete clone;
  delete copy;
}

}  // namespace

namespace {

// Extreme placements either draw what lands on the target or report an
// overflow; none may crash or write outside the target.
TEST_F(ImageDrawTest, ExtremeGeometryIsClippedOrRefused) {
  GpBitmap* src = solid(4, 4, 0xFF00FF00u);
  const REAL big = 1e30f, tiny = 1e-30f;
  struct Case {
    REAL dx, dy, dw, dh, sx, sy, sw, sh;
  } cases[] = {
      {0, 0, big, big, 0, 0, 4, 4},   {-big, -big, big, big, 0, 0, 4, 4}, {0, 0, tiny, tiny, 0, 0, 4, 4},
      {0, 0, 32, 32, 0, 0, big, big}, {0, 0, 32, 32, 0, 0, tiny, tiny},   {0, 0, 32, 32, -big, -big, 4, 4},
      {3e9f, 3e9f, 4, 4, 0, 0, 4, 4}, {-3e9f, 0, 6e9f, 32, 0, 0, 4, 4},   {0, 0, -32, -32, 4, 4, -4, -4},
  };
  for (InterpolationMode m : {InterpolationModeNearestNeighbor, InterpolationModeHighQualityBicubic}) {
    interpolation(m);
    for (GpImageAttributes* a : {static_cast<GpImageAttributes*>(nullptr), wrap(WrapModeTile), wrap(WrapModeClamp)})
      for (const Case& c : cases) {
        GpStatus s = GdipDrawImageRectRect(g_, src, c.dx, c.dy, c.dw, c.dh, c.sx, c.sy, c.sw, c.sh, UnitPixel, a,
                                           nullptr, nullptr);
        EXPECT_TRUE(s == Ok || s == ValueOverflow) << s << " for " << c.dx << " " << c.dw << " " << c.sw;
      }
  }
  // Rotated by a little, huge: the parallelogram is cut to the target.
  PointF corners[3] = {PointF(-1e6f, -1e6f), PointF(1e6f, -0.9e6f), PointF(-1.1e6f, 1e6f)};
  GpStatus s = GdipDrawImagePointsRect(g_, src, corners, 3, 0, 0, 4, 4, UnitPixel, nullptr, nullptr, nullptr);
  EXPECT_TRUE(s == Ok || s == ValueOverflow) << s;
}

}  // namespace
