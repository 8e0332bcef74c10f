// Dashed pens on a 32 x 32 white surface, aliased: the preset patterns
// scaled by the pen width, custom patterns and offsets, dashes that run on
// through joins and start again at each figure, dash caps against line
// caps, widening, and the pen's dash settings and their argument rules.
#include <cmath>
#include <limits>
#include <vector>

#include "draw_test_fixture.h"

using namespace Gdiplus;

namespace {

using DashTest = DrawTest;

// Whether the pattern (in pixels, dash first) draws at distance s along
// the path.
bool drawnAt(const std::vector<double>& pattern, double s) {
  double period = 0;
  for (double v : pattern) period += v;
  s = std::fmod(s, period);
  if (s < 0) s += period;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (s < pattern[i]) return i % 2 == 0;
    s -= pattern[i];
  }
  return false;
}

// A line along row 10 from x = 0: pixel x is drawn when the pattern draws
// at its centre. Preset patterns are in pen widths.
TEST_F(DashTest, PresetPatternsScaleWithThePenWidth) {
  struct Case {
    DashStyle style;
    float width;
    std::vector<double> pixels;
  } cases[] = {
      {DashStyleDash, 1, {3, 1}},          {DashStyleDot, 1, {1, 1}},
      {DashStyleDashDot, 1, {3, 1, 1, 1}}, {DashStyleDashDotDot, 1, {3, 1, 1, 1, 1, 1}},
      {DashStyleDash, 2, {6, 2}},          {DashStyleDashDot, 2, {6, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    clear();
    GpPen* p = pen(c.width);
    ASSERT_EQ(GdipSetPenDashStyle(p, c.style), Ok);
    ASSERT_EQ(GdipDrawLineI(g_, p, 0, 10, 32, 10), Ok);
    // A width-2 pen covers rows 9 and 10.
    EXPECT_EQ(mismatches([&](int x, int y) {
                const bool row = c.width == 1 ? y == 10 : (y == 9 || y == 10);
                return row && drawnAt(c.pixels, x) ? 1 : 0;
              }),
              0)
        << "style " << c.style << " width " << c.width;
  }
}

TEST_F(DashTest, CustomPatternsAndOffsets) {
  struct Case {
    std::vector<float> pattern;
    float offset;
    std::vector<double> pixels;
    double shift;
  } cases[] = {
      {{5, 2}, 0, {5, 2}, 0},
      {{3, 1}, 1, {3, 1}, 1},
      {{3, 1}, -1, {3, 1}, -1},
      {{2, 1, 4, 3}, 3, {2, 1, 4, 3}, 3},
      // An odd count repeats with drawn and skipped swapped.
      {{3}, 0, {3, 3}, 0},
      {{2, 1, 1}, 0, {2, 1, 1, 2, 1, 1}, 0},
  };
  for (const Case& c : cases) {
    clear();
    GpPen* p = pen(1);
    ASSERT_EQ(GdipSetPenDashArray(p, c.pattern.data(), INT(c.pattern.size())), Ok);
    ASSERT_EQ(GdipSetPenDashOffset(p, c.offset), Ok);
    ASSERT_EQ(GdipDrawLineI(g_, p, 0, 10, 32, 10), Ok);
    EXPECT_EQ(mismatches([&](int x, int y) { return y == 10 && drawnAt(c.pixels, x + c.shift) ? 1 : 0; }), 0)
        << "pattern of " << c.pattern.size() << ", offset " << c.offset;
  }
}

// Along (2, 5) - (10, 5) - (10, 25) the pattern goes on round the corner:
// the walk is 8 px along the row, then down the column.
TEST_F(DashTest, DashesRunOnThroughJoins) {
  GpPen* p = pen(1);
  const float pattern[] = {5, 1};
  ASSERT_EQ(GdipSetPenDashArray(p, pattern, 2), Ok);
  const GpPoint pts[] = {{2, 5}, {10, 5}, {10, 25}};
  ASSERT_EQ(GdipDrawLinesI(g_, p, pts, 3), Ok);
  const std::vector<double> px = {5, 1};
  EXPECT_EQ(mismatches([&](int x, int y) {
              if (x == 10 && y == 5) return -1;  // the corner
              if (y == 5 && x >= 2 && x < 10) return drawnAt(px, x - 2) ? 1 : 0;
              if (x == 10 && y > 5 && y < 25) return drawnAt(px, 8 + (y - 5)) ? 1 : 0;
              return 0;
            }),
            0);
  // The dash over the corner (distance 6 .. 11) is one piece with a join:
  // the outer corner pixel is painted.
  EXPECT_TRUE(lit(10, 5));
}

// Each figure starts the pattern afresh (two open lines give the same
// row twice); a closed figure's last dash runs on into its first.
TEST_F(DashTest, EachFigureStartsThePatternAndClosedFiguresJoinRoundTheirStart) {
  GpPen* p = pen(1);
  ASSERT_EQ(GdipSetPenDashStyle(p, DashStyleDash), Ok);
  GpPath* two = path();
  ASSERT_EQ(GdipAddPathLine(two, 1, 4, 30, 4), Ok);
  ASSERT_EQ(GdipStartPathFigure(two), Ok);
  ASSERT_EQ(GdipAddPathLine(two, 1, 8, 30, 8), Ok);
  ASSERT_EQ(GdipDrawPath(g_, p, two), Ok);
  for (int x = 0; x < kSize; ++x) {
    EXPECT_EQ(lit(x, 8), lit(x, 4)) << x;
    EXPECT_EQ(lit(x, 4), x >= 1 && x < 30 && drawnAt({3, 1}, x - 1)) << x;
  }
  // A 12 x 12 square from (10, 14), clockwise, perimeter 48 = 12 periods
  // of 3 + 1 px, started 2 px in: the last dash (46 .. 48) meets the first
  // (0 .. 1) at the start corner, which a join fills in.
  clear();
  GpPath* square = path();
  ASSERT_EQ(GdipAddPathRectangle(square, 10, 14, 12, 12), Ok);
  GpPen* wide = pen(2);
  const float pattern[] = {1.5f, 0.5f};
  ASSERT_EQ(GdipSetPenDashArray(wide, pattern, 2), Ok);
  ASSERT_EQ(GdipSetPenDashOffset(wide, 1), Ok);
  ASSERT_EQ(GdipDrawPath(g_, wide, square), Ok);
  // Outer corner pixel of the start (9, 13): painted only by the join.
  EXPECT_TRUE(lit(9, 13));
  // Gaps on the top side at distances 1, 5 and 9.
  for (int x = 10; x < 22; ++x) EXPECT_EQ(lit(x, 14), (x - 10) % 4 != 1) << x;
}

// Dash caps shape the dashes' own ends; the path's ends keep the line
// caps. A 4 px pen along row 16 from x = 8, dots of 4 px: the gap from
// 12 to 16 is closed on the centre row by round or triangle dash caps.
TEST_F(DashTest, DashCapsShapeDashEndsAndLineCapsThePathEnds) {
  struct Case {
    DashCap cap;
    bool gapMiddle, gapEdgeRow;
  } cases[] = {{DashCapFlat, false, false}, {DashCapRound, true, false}, {DashCapTriangle, true, false}};
  for (const Case& c : cases) {
    clear();
    GpPen* p = pen(4);
    ASSERT_EQ(GdipSetPenDashStyle(p, DashStyleDot), Ok);
    ASSERT_EQ(GdipSetPenDashCap197819(p, c.cap), Ok);
    ASSERT_EQ(GdipDrawLineI(g_, p, 8, 16, 30, 16), Ok);
    EXPECT_EQ(lit(13, 16), c.gapMiddle) << "cap " << c.cap;
    EXPECT_EQ(lit(13, 14), c.gapEdgeRow) << "cap " << c.cap;
    EXPECT_TRUE(lit(11, 14)) << "cap " << c.cap;
    EXPECT_FALSE(lit(7, 16)) << "flat start cap, cap " << c.cap;
  }
  // A round line cap at the start, flat dash caps.
  clear();
  GpPen* p = pen(4);
  ASSERT_EQ(GdipSetPenDashStyle(p, DashStyleDot), Ok);
  ASSERT_EQ(GdipSetPenLineCap197819(p, LineCapRound, LineCapFlat, DashCapFlat), Ok);
  ASSERT_EQ(GdipDrawLineI(g_, p, 8, 16, 30, 16), Ok);
  EXPECT_TRUE(lit(7, 16));
  EXPECT_FALSE(lit(13, 16));
}

// A dashed pen widens into its dashes: the widened path filled paints
// what the stroke paints.
TEST_F(DashTest, WideningADashedStrokeGivesItsDashes) {
  GpPen* p = pen(3);
  ASSERT_EQ(GdipSetPenDashStyle(p, DashStyleDashDot), Ok);
  ASSERT_EQ(GdipSetPenLineJoin(p, LineJoinRound), Ok);
  const GpPointF pts[] = {{3, 4}, {27, 9}, {6, 27}, {29, 28}};
  GpPath* line = path();
  ASSERT_EQ(GdipAddPathLine2(line, pts, 4), Ok);
  ASSERT_EQ(GdipDrawPath(g_, p, line), Ok);
  const std::vector<uint32_t> stroked = picture();
  const int strokedCount = litCount();
  clear();
  ASSERT_EQ(GdipWidenPath(line, p, nullptr, 0.25f), Ok);
  ASSERT_EQ(GdipFillPath(g_, brush(), line), Ok);
  EXPECT_EQ(picture(), stroked);
  // Fewer pixels than the solid stroke.
  clear();
  ASSERT_EQ(GdipDrawLines(g_, pen(3), pts, 4), Ok);
  EXPECT_LT(strokedCount, litCount());
  EXPECT_GT(strokedCount, litCount() / 2);
}

// A pattern far finer than a pixel (millions of dashes on a short line)
// is drawn as the solid line, not cut up.
TEST_F(DashTest, PatternsFinerThanPixelsDrawSolid) {
  GpPen* p = pen(1);
  const float fine[] = {1e-6f, 1e-6f};
  ASSERT_EQ(GdipSetPenDashArray(p, fine, 2), Ok);
  ASSERT_EQ(GdipDrawLineI(g_, p, 0, 10, 32, 10), Ok);
  EXPECT_EQ(mismatches([](int, int y) { return y == 10 ? 1 : 0; }), 0);
}

TEST_F(DashTest, PenDashSettingsAndArgumentRules) {
  GpPen* p = pen(2);
  DashStyle style = DashStyleCustom;
  INT count = -1;
  ASSERT_EQ(GdipGetPenDashStyle(p, &style), Ok);
  EXPECT_EQ(style, DashStyleSolid);
  ASSERT_EQ(GdipGetPenDashCount(p, &count), Ok);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(GdipSetPenDashStyle(p, DashStyleDashDot), Ok);
  ASSERT_EQ(GdipGetPenDashCount(p, &count), Ok);
  ASSERT_EQ(count, 4);
  float got[4] = {};
  ASSERT_EQ(GdipGetPenDashArray(p, got, 4), Ok);
  EXPECT_EQ(std::vector<float>(got, got + 4), (std::vector<float>{3, 1, 1, 1}));
  const float custom[] = {2, 0.5f, 7};
  ASSERT_EQ(GdipSetPenDashArray(p, custom, 3), Ok);
  ASSERT_EQ(GdipGetPenDashStyle(p, &style), Ok);
  EXPECT_EQ(style, DashStyleCustom);
  ASSERT_EQ(GdipSetPenDashOffset(p, 1.5f), Ok);
  ASSERT_EQ(GdipSetPenDashCap197819(p, DashCapTriangle), Ok);
  // Clones keep every dash setting.
  GpPen* copy = nullptr;
  ASSERT_EQ(GdipClonePen(p, &copy), Ok);
  REAL offset = 0;
  DashCap cap = DashCapFlat;
  ASSERT_EQ(GdipGetPenDashCount(copy, &count), Ok);
  EXPECT_EQ(count, 3);
  ASSERT_EQ(GdipGetPenDashArray(copy, got, 3), Ok);
  EXPECT_EQ(std::vector<float>(got, got + 3), std::vector<float>(custom, custom + 3));
  ASSERT_EQ(GdipGetPenDashOffset(copy, &offset), Ok);
  EXPECT_EQ(offset, 1.5f);
  ASSERT_EQ(GdipGetPenDashCap197819(copy, &cap), Ok);
  EXPECT_EQ(cap, DashCapTriangle);
  GdipDeletePen(copy);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float zero[] = {1, 0}, negative[] = {1, -1}, notANumber[] = {1, nan};
  EXPECT_EQ(GdipSetPenDashArray(p, zero, 2), InvalidParameter);
  EXPECT_EQ(GdipSetPenDashArray(p, negative, 2), InvalidParameter);
  EXPECT_EQ(GdipSetPenDashArray(p, notANumber, 2), InvalidParameter);
  EXPECT_EQ(GdipSetPenDashArray(p, custom, 0), InvalidParameter);
  EXPECT_EQ(GdipSetPenDashArray(p, nullptr, 2), InvalidParameter);
  EXPECT_EQ(GdipSetPenDashArray(nullptr, custom, 2), InvalidParameter);
  EXPECT_EQ(GdipGetPenDashArray(p, got, 4), InvalidParameter);  // more than it has
  EXPECT_EQ(GdipGetPenDashArray(p, nullptr, 3), InvalidParameter);
  EXPECT_EQ(GdipGetPenDashArray(p, got, 0), InvalidParameter);
  EXPECT_EQ(GdipGetPenDashCount(p, nullptr), InvalidParameter);
  EXPECT_EQ(GdipSetPenDashStyle(p, DashStyle(6)), InvalidParameter);
  EXPECT_EQ(GdipSetPenDashStyle(p, DashStyle(-1)), InvalidParameter);
  EXPECT_EQ(GdipSetPenDashOffset(p, nan), InvalidParameter);
  EXPECT_EQ(GdipGetPenDashOffset(p, nullptr), InvalidParameter);
  EXPECT_EQ(GdipGetPenDashStyle(nullptr, &style), InvalidParameter);
  // Refused calls changed nothing.
  ASSERT_EQ(GdipGetPenDashCount(p, &count), Ok);
  EXPECT_EQ(count, 3);
  ASSERT_EQ(GdipGetPenDashStyle(p, &style), Ok);
  EXPECT_EQ(style, DashStyleCustom);
  // Solid again: drawn solid, pattern gone.
  ASSERT_EQ(GdipSetPenDashStyle(p, DashStyleSolid), Ok);
  ASSERT_EQ(GdipGetPenDashCount(p, &count), Ok);
  EXPECT_EQ(count, 0);

  // The wrapper class.
  Pen wrapped(Color(0xFF000000u), 1);
  EXPECT_EQ(wrapped.SetDashStyle(DashStyleDot), Ok);
  EXPECT_EQ(wrapped.GetDashStyle(), DashStyleDot);
  EXPECT_EQ(wrapped.GetDashPatternCount(), 2);
  EXPECT_EQ(wrapped.SetDashPattern(custom, 3), Ok);
  EXPECT_EQ(wrapped.GetDashPatternCount(), 3);
  EXPECT_EQ(wrapped.SetDashOffset(2), Ok);
  EXPECT_EQ(wrapped.GetDashOffset(), 2.0f);
  EXPECT_EQ(wrapped.SetDashPattern(zero, 2), InvalidParameter);
  EXPECT_EQ(wrapped.GetLastStatus(), InvalidParameter);
}

}  // namespace
