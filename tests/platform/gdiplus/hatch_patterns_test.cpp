// The table of hatch patterns against the looks their names promise: the
// percentages' shares of fore pixels, lines where the line styles say, the
// upward styles as mirrors of the downward ones, vertical as transposed
// horizontal, and no two styles alike.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gdiplus/paint/hatch_patterns.h"

namespace {

using namespace Gdiplus;

bool bit(int style, int x, int y) { return (qv::hatchRow(style, y) >> x) & 1; }

int foreCount(int style) {
  int n = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) n += bit(style, x, y);
  return n;
}

// The pattern as 64 characters, for messages and comparisons.
std::string art(int style, bool (*at)(int, int, int) = bit) {
  std::string s;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) s += at(style, x, y) ? '#' : '.';
  return s;
}

bool mirrored(int style, int x, int y) { return bit(style, 7 - x, y); }
bool transposed(int style, int x, int y) { return bit(style, y, x); }

TEST(HatchPatterns, ValidStylesAreExactlyZeroTo52) {
  EXPECT_EQ(qv::kHatchStyleCount, 53);
  for (int s : {-1, 53, 54, -53, 1 << 30}) EXPECT_FALSE(qv::isHatchStyle(s)) << s;
  for (int s = 0; s < 53; ++s) EXPECT_TRUE(qv::isHatchStyle(s)) << s;
}

TEST(HatchPatterns, EveryStyleIsItsOwnTwoColourPicture) {
  std::set<std::string> seen;
  for (int s = 0; s < qv::kHatchStyleCount; ++s) {
    const int n = foreCount(s);
    EXPECT_GT(n, 0) << "style " << s << " has no fore pixel";
    EXPECT_LT(n, 64) << "style " << s << " has no back pixel";
    EXPECT_TRUE(seen.insert(art(s)).second) << "style " << s << " repeats an earlier one: " << art(s);
  }
}

TEST(HatchPatterns, PercentStylesHaveThatShareOfForePixels) {
  const struct {
    int style, percent;
  } cases[] = {{HatchStyle05Percent, 5},  {HatchStyle10Percent, 10}, {HatchStyle20Percent, 20},
               {HatchStyle25Percent, 25}, {HatchStyle30Percent, 30}, {HatchStyle40Percent, 40},
               {HatchStyle50Percent, 50}, {HatchStyle60Percent, 60}, {HatchStyle70Percent, 70},
               {HatchStyle75Percent, 75}, {HatchStyle80Percent, 80}, {HatchStyle90Percent, 90}};
  int previous = 0;
  for (const auto& c : cases) {
    const int n = foreCount(c.style);
    // Within two pixels of the named share of 64, and denser than the last.
    EXPECT_NEAR(n, c.percent * 64 / 100.0, 2.0) << "style " << c.style;
    EXPECT_GT(n, previous) << "style " << c.style;
    previous = n;
  }
  // The even shares are exact: 25 %, 50 % (a one-pixel checkerboard), 75 %.
  EXPECT_EQ(foreCount(HatchStyle25Percent), 16);
  EXPECT_EQ(foreCount(HatchStyle75Percent), 48);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(bit(HatchStyle50Percent, x, y), (x + y) % 2 == 0) << x << "," << y;
}

TEST(HatchPatterns, LinesLieWhereTheNamesSay) {
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) {
      EXPECT_EQ(bit(HatchStyleHorizontal, i, j), j == 0);
      EXPECT_EQ(bit(HatchStyleVertical, i, j), i == 0);
      EXPECT_EQ(bit(HatchStyleCross, i, j), i == 0 || j == 0);
      EXPECT_EQ(bit(HatchStyleLightHorizontal, i, j), j % 4 == 0);
      EXPECT_EQ(bit(HatchStyleNarrowHorizontal, i, j), j % 2 == 0);
      EXPECT_EQ(bit(HatchStyleDarkHorizontal, i, j), j % 4 < 2);
      EXPECT_EQ(bit(HatchStyleSmallGrid, i, j), i % 4 == 0 || j % 4 == 0);
      // Forward diagonals run from the upper left to the lower right.
      EXPECT_EQ(bit(HatchStyleForwardDiagonal, i, j), i == j);
      EXPECT_EQ(bit(HatchStyleLightDownwardDiagonal, i, j), (i - j + 8) % 4 == 0);
      EXPECT_EQ(bit(HatchStyleSmallCheckerBoard, i, j), (i / 2 + j / 2) % 2 == 0);
      EXPECT_EQ(bit(HatchStyleLargeCheckerBoard, i, j), (i / 4 + j / 4) % 2 == 0);
    }
}

TEST(HatchPatterns, UpwardStylesMirrorDownwardOnesAndVerticalTransposesHorizontal) {
  const struct {
    int a, b;
    bool (*relation)(int, int, int);
  } pairs[] = {
      {HatchStyleForwardDiagonal, HatchStyleBackwardDiagonal, mirrored},
      {HatchStyleLightDownwardDiagonal, HatchStyleLightUpwardDiagonal, mirrored},
      {HatchStyleDarkDownwardDiagonal, HatchStyleDarkUpwardDiagonal, mirrored},
      {HatchStyleWideDownwardDiagonal, HatchStyleWideUpwardDiagonal, mirrored},
      {HatchStyleDashedDownwardDiagonal, HatchStyleDashedUpwardDiagonal, mirrored},
      {HatchStyleHorizontal, HatchStyleVertical, transposed},
      {HatchStyleLightHorizontal, HatchStyleLightVertical, transposed},
      {HatchStyleNarrowHorizontal, HatchStyleNarrowVertical, transposed},
      {HatchStyleDarkHorizontal, HatchStyleDarkVertical, transposed},
      {HatchStyleDashedHorizontal, HatchStyleDashedVertical, transposed},
  };
  for (const auto& p : pairs) EXPECT_EQ(art(p.a, p.relation), art(p.b)) << "styles " << p.a << " and " << p.b;
  // Dark lines are twice as wide as light ones, wide ones three times as
  // wide as the plain diagonal.
  EXPECT_EQ(foreCount(HatchStyleDarkDownwardDiagonal), 2 * foreCount(HatchStyleLightDownwardDiagonal));
  EXPECT_EQ(foreCount(HatchStyleWideDownwardDiagonal), 3 * foreCount(HatchStyleForwardDiagonal));
}

TEST(HatchPatterns, DenseShadesInvertTheSparseOnes) {
  const struct {
    int dense, sparse;
  } pairs[] = {{HatchStyle70Percent, HatchStyle30Percent},
               {HatchStyle75Percent, HatchStyle25Percent},
               {HatchStyle80Percent, HatchStyle20Percent},
               {HatchStyle90Percent, HatchStyle10Percent}};
  for (const auto& p : pairs)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_NE(bit(p.dense, x, y), bit(p.sparse, x, y)) << "styles " << p.dense << "/" << p.sparse;
}

}  // namespace
