// Hatch brushes: making and reading them through the flat API with its
// argument rules, and the pixels they paint: the style's 8 x 8 cell laid in
// device pixels from the rendering origin, whatever the world transform,
// fore and back colours composited as any fill is.
#include <gtest/gtest.h>

#include "draw_test_fixture.h"
#include "gdiplus/paint/hatch_patterns.h"

using namespace Gdiplus;

namespace {

constexpr ARGB kFore = 0xFF000080u;  // navy
constexpr ARGB kBack = 0xFFFFFF00u;  // yellow

class HatchTest : public DrawTest {
 protected:
  GpHatch* hatch(int style, ARGB fore = kFore, ARGB back = kBack) {
    GpHatch* b = nullptr;
    EXPECT_EQ(GdipCreateHatchBrush(GpHatchStyle(style), fore, back, &b), Ok);
    made_.push_back(b);
    return b;
  }
  void TearDown() override {
    for (GpHatch* b : made_) GdipDeleteBrush(b);
    DrawTest::TearDown();
  }
  void fillAll(GpBrush* b) { ASSERT_EQ(GdipFillRectangleI(g_, b, -4, -4, kSize + 8, kSize + 8), Ok); }
  // Pixels that differ from the style's cell laid from (ox, oy).
  int offPattern(int style, int ox, int oy, uint32_t fore = kFore & 0xFFFFFFu, uint32_t back = kBack & 0xFFFFFFu) {
    int bad = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const bool set = (qv::hatchRow(style, int((int64_t(y) - oy) & 7)) >> ((int64_t(x) - ox) & 7)) & 1;
        if (rgb(x, y) != (set ? fore : back)) {
          if (bad < 4) ADD_FAILURE() << "style " << style << " pixel (" << x << ", " << y << ")";
          ++bad;
        }
      }
    return bad;
  }

 private:
  std::vector<GpHatch*> made_;
};

TEST_F(HatchTest, KeepsStyleAndColours) {
  for (int style : {0, 5, 26, 52}) {
    GpHatch* b = hatch(style, 0x12345678u, 0x80FF0000u);
    GpHatchStyle s = GpHatchStyle(-1);
    ARGB fore = 0, back = 0;
    EXPECT_EQ(GdipGetHatchStyle(b, &s), Ok);
    EXPECT_EQ(GdipGetHatchForegroundColor(b, &fore), Ok);
    EXPECT_EQ(GdipGetHatchBackgroundColor(b, &back), Ok);
    EXPECT_EQ(s, style);
    EXPECT_EQ(fore, 0x12345678u);
    EXPECT_EQ(back, 0x80FF0000u);
    GpBrushType type = BrushTypeSolidColor;
    EXPECT_EQ(GdipGetBrushType(b, &type), Ok);
    EXPECT_EQ(type, BrushTypeHatchFill);

    GpBrush* copy = nullptr;
    ASSERT_EQ(GdipCloneBrush(b, &copy), Ok);
    EXPECT_EQ(GdipGetHatchStyle(static_cast<GpHatch*>(copy), &s), Ok);
    EXPECT_EQ(GdipGetHatchForegroundColor(static_cast<GpHatch*>(copy), &fore), Ok);
    EXPECT_EQ(s, style);
    EXPECT_EQ(fore, 0x12345678u);
    EXPECT_EQ(GdipDeleteBrush(copy), Ok);
  }
}

TEST_F(HatchTest, RefusesUnknownStylesDeadHandlesAndOtherKinds) {
  for (int style : {-1, 53, 54, 1000, int(0x80000000u)}) {
    GpHatch* b = reinterpret_cast<GpHatch*>(this);
    EXPECT_EQ(GdipCreateHatchBrush(GpHatchStyle(style), kFore, kBack, &b), InvalidParameter) << style;
    EXPECT_EQ(b, reinterpret_cast<GpHatch*>(this)) << "no handle is handed out";
  }
  EXPECT_EQ(GdipCreateHatchBrush(HatchStyleCross, kFore, kBack, nullptr), InvalidParameter);

  GpHatch* b = nullptr;
  ASSERT_EQ(GdipCreateHatchBrush(HatchStyleCross, kFore, kBack, &b), Ok);
  GpHatchStyle s;
  ARGB c;
  EXPECT_EQ(GdipGetHatchStyle(b, nullptr), InvalidParameter);
  EXPECT_EQ(GdipGetHatchForegroundColor(b, nullptr), InvalidParameter);
  EXPECT_EQ(GdipGetHatchBackgroundColor(b, nullptr), InvalidParameter);
  ASSERT_EQ(GdipDeleteBrush(b), Ok);
  EXPECT_EQ(GdipGetHatchStyle(b, &s), InvalidParameter);
  EXPECT_EQ(GdipGetHatchForegroundColor(b, &c), InvalidParameter);
  EXPECT_EQ(GdipGetHatchBackgroundColor(b, &c), InvalidParameter);

  // A solid brush is not a hatch brush.
  GpHatch* solid = reinterpret_cast<GpHatch*>(brush(0xFF000000u));
  EXPECT_EQ(GdipGetHatchStyle(solid, &s), InvalidParameter);
  EXPECT_EQ(GdipGetHatchForegroundColor(solid, &c), InvalidParameter);
}

// The cells repeat every 8 device pixels from (0, 0): a cross's lines on
// rows and columns 0, 8, 16 and 24, the forward diagonal's from the upper
// left down to the right.
TEST_F(HatchTest, CellsRepeatFromTheOrigin) {
  fillAll(hatch(HatchStyleCross));
  for (int i = 0; i < kSize; ++i) {
    EXPECT_EQ(rgb(i, 8), kFore & 0xFFFFFFu) << i;
    EXPECT_EQ(rgb(16, i), kFore & 0xFFFFFFu) << i;
    EXPECT_EQ(rgb(i, 9), i % 8 == 0 ? kFore & 0xFFFFFFu : kBack & 0xFFFFFFu) << i;
  }
  clear();
  fillAll(hatch(HatchStyleForwardDiagonal));
  EXPECT_EQ(rgb(1, 1), kFore & 0xFFFFFFu);
  EXPECT_EQ(rgb(13, 5), kFore & 0xFFFFFFu);
  EXPECT_EQ(rgb(6, 1), kBack & 0xFFFFFFu);
  // Every style, cell for cell.
  for (int style = 0; style < qv::kHatchStyleCount; ++style) {
    clear();
    fillAll(hatch(style));
    EXPECT_EQ(offPattern(style, 0, 0), 0);
  }
}

TEST_F(HatchTest, RenderingOriginMovesTheCells) {
  const struct { int ox, oy; } origins[] = {{3, 5}, {-1, -1}, {8, 16}, {-13, 29}, {2147483647, -2147483647 - 1}};
  for (const auto& o : origins) {
    ASSERT_EQ(GdipSetRenderingOrigin(g_, o.ox, o.oy), Ok);
    for (int style : {int(HatchStyleCross), int(HatchStyleSphere), int(HatchStyleLargeConfetti)}) {
      clear();
      fillAll(hatch(style));
      EXPECT_EQ(offPattern(style, o.ox, o.oy), 0) << "origin " << o.ox << ", " << o.oy;
    }
  }
  // A cross from (3, 5) has its lines on column 3 and row 5.
  ASSERT_EQ(GdipSetRenderingOrigin(g_, 3, 5), Ok);
  clear();
  fillAll(hatch(HatchStyleCross));
  EXPECT_EQ(rgb(3, 0), kFore & 0xFFFFFFu);
  EXPECT_EQ(rgb(0, 5), kFore & 0xFFFFFFu);
  EXPECT_EQ(rgb(0, 0), kBack & 0xFFFFFFu);
  EXPECT_EQ(rgb(11, 13), kFore & 0xFFFFFFu);
}

// Scaling, turning and moving the world moves the shape, not the cells.
TEST_F(HatchTest, WorldTransformDoesNotTurnTheCells) {
  const int style = HatchStyleDiagonalBrick;
  ASSERT_EQ(GdipScaleWorldTransform(g_, 3.0f, 0.5f, MatrixOrderPrepend), Ok);
  fillAll(hatch(style));
  // The shape now covers x -12 to 108, y -2 to 18 in device pixels.
  int bad = 0;
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < kSize; ++x) {
      const bool set = (qv::hatchRow(style, y & 7) >> (x & 7)) & 1;
      bad += rgb(x, y) != ((set ? kFore : kBack) & 0xFFFFFFu);
    }
  EXPECT_EQ(bad, 0);

  clear();
  ASSERT_EQ(GdipResetWorldTransform(g_), Ok);
  ASSERT_EQ(GdipRotateWorldTransform(g_, 30.0f, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipTranslateWorldTransform(g_, 5.5f, -2.25f, MatrixOrderAppend), Ok);
  ASSERT_EQ(GdipFillRectangleI(g_, hatch(style), -100, -100, 200, 200), Ok);
  EXPECT_EQ(offPattern(style, 0, 0), 0);
}

// Colours are composited as those of a solid fill: a half-transparent fore
// colour over white, an invisible back colour leaving the canvas alone.
TEST_F(HatchTest, ColoursCompositeLikeSolidFills) {
  fillAll(hatch(HatchStyleCross, 0x800000FFu, 0x00FF0000u));
  const uint32_t blended = rgb(0, 0);
  clear();
  ASSERT_EQ(GdipFillRectangleI(g_, brush(0x800000FFu), 0, 0, 1, 1), Ok);
  EXPECT_EQ(blended, rgb(0, 0));
  EXPECT_NE(blended, kWhite);
  clear();
  fillAll(hatch(HatchStyleCross, 0x800000FFu, 0x00FF0000u));
  EXPECT_EQ(rgb(1, 1), kWhite);
  EXPECT_EQ(rgb(8, 3), blended);
}

// Anti-aliased edges take the colour of the cell under them; inside, the
// picture is the aliased one.
TEST_F(HatchTest, AntialiasedFillsKeepTheCells) {
  const int style = HatchStyleWeave;
  fillAll(hatch(style));
  const auto aliased = picture();
  clear();
  antialias();
  fillAll(hatch(style));
  EXPECT_EQ(picture(), aliased);
  clear();
  ASSERT_EQ(GdipFillRectangle(g_, hatch(style, 0xFF000000u, 0xFF000000u), 4.0f, 4.0f, 10.0f, 10.0f), Ok);
  // Pixel 4 is half inside (it spans 3.5 to 4.5): grey; pixel 8 black.
  EXPECT_EQ(rgb(8, 8), 0u);
  EXPECT_NE(rgb(4, 8), 0u);
  EXPECT_NE(rgb(4, 8), kWhite);
}

}  // namespace
