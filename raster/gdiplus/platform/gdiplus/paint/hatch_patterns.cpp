// The hatch patterns, drawn: '#' is a fore-colour pixel, '.' a back-colour
// one, eight rows of eight per style, in style order. Each is drawn from the
// style's name and look. The percentage styles have about that share of
// fore pixels: 5 to 30 % are ordered-dither dot patterns, 70 to 90 % their
// inverses, 40 and 60 % a checkerboard with plus-shaped holes and with plus
// signs. Lines are one aliased pixel wide unless the name says otherwise.
#include "gdiplus/paint/hatch_patterns.h"

namespace qv {

namespace {

constexpr const char* kArt[kHatchStyleCount] = {
    // 0 HatchStyleHorizontal: widely spaced horizontal lines
    "########"
    "........"
    "........"
    "........"
    "........"
    "........"
    "........"
    "........",
    // 1 HatchStyleVertical: widely spaced vertical lines
    "#......."
    "#......."
    "#......."
    "#......."
    "#......."
    "#......."
    "#......."
    "#.......",
    // 2 HatchStyleForwardDiagonal: diagonals from upper-left to lower-right
    "#......."
    ".#......"
    "..#....."
    "...#...."
    "....#..."
    ".....#.."
    "......#."
    ".......#",
    // 3 HatchStyleBackwardDiagonal: diagonals from upper-right to lower-left
    ".......#"
    "......#."
    ".....#.."
    "....#..."
    "...#...."
    "..#....."
    ".#......"
    "#.......",
    // 4 HatchStyleCross: horizontal + vertical grid
    "########"
    "#......."
    "#......."
    "#......."
    "#......."
    "#......."
    "#......."
    "#.......",
    // 5 HatchStyleDiagonalCross: both diagonals crossing at 90 degrees
    "#......#"
    ".#....#."
    "..#..#.."
    "...##..."
    "...##..."
    "..#..#.."
    ".#....#."
    "#......#",
    // 6 HatchStyle05Percent: sparse dots, foreground:background 5:100
    "#...#..."
    "........"
    "........"
    "........"
    "....#..."
    "........"
    "........"
    "........",
    // 7 HatchStyle10Percent: evenly spaced dots, 10:100
    "#...#..."
    "........"
    "..#....."
    "........"
    "#...#..."
    "........"
    "......#."
    "........",
    // 8 HatchStyle20Percent: denser dots, 20:100
    "#.#.#.#."
    "........"
    "#.#...#."
    "........"
    "#.#.#.#."
    "........"
    "..#...#."
    "........",
    // 9 HatchStyle25Percent: very dense dots, 25:100
    "#.#.#.#."
    "........"
    "#.#.#.#."
    "........"
    "#.#.#.#."
    "........"
    "#.#.#.#."
    "........",
    // 10 HatchStyle30Percent: dense diagonal dot grid, 30:100
    "#.#.#.#."
    ".#...#.."
    "#.#.#.#."
    "........"
    "#.#.#.#."
    ".....#.."
    "#.#.#.#."
    "........",
    // 11 HatchStyle40Percent: tiny checkerboard with plus-shaped holes, 40:100
    "....#.#."
    "...#.#.#"
    "#.#.#.#."
    ".#.#...#"
    "#.#....."
    ".#.#...#"
    "#.#.#.#."
    "...#.#.#",
    // 12 HatchStyle50Percent: single-pixel checkerboard, 50:100
    "#.#.#.#."
    ".#.#.#.#"
    "#.#.#.#."
    ".#.#.#.#"
    "#.#.#.#."
    ".#.#.#.#"
    "#.#.#.#."
    ".#.#.#.#",
    // 13 HatchStyle60Percent: diagonal grid of plus signs, 60:100
    "###.#.##"
    "##.#.#.#"
    "#.#.#.#."
    ".#.###.#"
    "#.#####."
    ".#.###.#"
    "#.#.#.#."
    "##.#.#.#",
    // 14 HatchStyle70Percent: dense diagonal dot grid, the inverse of 30 %, 70:100
    ".#.#.#.#"
    "#.###.##"
    ".#.#.#.#"
    "########"
    ".#.#.#.#"
    "#####.##"
    ".#.#.#.#"
    "########",
    // 15 HatchStyle75Percent: wide diagonal grid, 75:100
    ".#.#.#.#"
    "########"
    ".#.#.#.#"
    "########"
    ".#.#.#.#"
    "########"
    ".#.#.#.#"
    "########",
    // 16 HatchStyle80Percent: wider diagonal grid, 80:100
    ".#.#.#.#"
    "########"
    ".#.###.#"
    "########"
    ".#.#.#.#"
    "########"
    "##.###.#"
    "########",
    // 17 HatchStyle90Percent: widest diagonal grid, 90:100
    ".###.###"
    "########"
    "##.#####"
    "########"
    ".###.###"
    "########"
    "######.#"
    "########",
    // 18 HatchStyleLightDownwardDiagonal: like ForwardDiagonal, lines 50 % closer
    "#...#..."
    ".#...#.."
    "..#...#."
    "...#...#"
    "#...#..."
    ".#...#.."
    "..#...#."
    "...#...#",
    // 19 HatchStyleLightUpwardDiagonal: like BackwardDiagonal, 50 % closer
    "...#...#"
    "..#...#."
    ".#...#.."
    "#...#..."
    "...#...#"
    "..#...#."
    ".#...#.."
    "#...#...",
    // 20 HatchStyleDarkDownwardDiagonal: ForwardDiagonal direction, 50 % closer, double width
    "##..##.."
    ".##..##."
    "..##..##"
    "#..##..#"
    "##..##.."
    ".##..##."
    "..##..##"
    "#..##..#",
    // 21 HatchStyleDarkUpwardDiagonal: BackwardDiagonal direction, 50 % closer, double width
    "..##..##"
    ".##..##."
    "##..##.."
    "#..##..#"
    "..##..##"
    ".##..##."
    "##..##.."
    "#..##..#",
    // 22 HatchStyleWideDownwardDiagonal: ForwardDiagonal spacing, triple width
    "###....."
    ".###...."
    "..###..."
    "...###.."
    "....###."
    ".....###"
    "#.....##"
    "##.....#",
    // 23 HatchStyleWideUpwardDiagonal: BackwardDiagonal spacing, triple width
    ".....###"
    "....###."
    "...###.."
    "..###..."
    ".###...."
    "###....."
    "##.....#"
    "#.....##",
    // 24 HatchStyleLightVertical: vertical lines 50 % closer than Vertical
    "#...#..."
    "#...#..."
    "#...#..."
    "#...#..."
    "#...#..."
    "#...#..."
    "#...#..."
    "#...#...",
    // 25 HatchStyleLightHorizontal: horizontal lines 50 % closer than Horizontal
    "########"
    "........"
    "........"
    "........"
    "########"
    "........"
    "........"
    "........",
    // 26 HatchStyleNarrowVertical: vertical lines 75 % closer than Vertical
    "#.#.#.#."
    "#.#.#.#."
    "#.#.#.#."
    "#.#.#.#."
    "#.#.#.#."
    "#.#.#.#."
    "#.#.#.#."
    "#.#.#.#.",
    // 27 HatchStyleNarrowHorizontal: horizontal lines 75 % closer than Horizontal
    "########"
    "........"
    "########"
    "........"
    "########"
    "........"
    "########"
    "........",
    // 28 HatchStyleDarkVertical: vertical, 50 % closer, double width
    "##..##.."
    "##..##.."
    "##..##.."
    "##..##.."
    "##..##.."
    "##..##.."
    "##..##.."
    "##..##..",
    // 29 HatchStyleDarkHorizontal: horizontal, 50 % closer, double width
    "########"
    "########"
    "........"
    "........"
    "########"
    "########"
    "........"
    "........",
    // 30 HatchStyleDashedDownwardDiagonal: horizontal rows of short dashes running down to the right
    "........"
    "........"
    "........"
    "........"
    "#...#..."
    ".#...#.."
    "..#...#."
    "...#...#",
    // 31 HatchStyleDashedUpwardDiagonal: horizontal rows of short dashes running up to the right
    "........"
    "........"
    "........"
    "........"
    "...#...#"
    "..#...#."
    ".#...#.."
    "#...#...",
    // 32 HatchStyleDashedHorizontal: dashed horizontal lines
    "####...."
    "........"
    "........"
    "........"
    "....####"
    "........"
    "........"
    "........",
    // 33 HatchStyleDashedVertical: dashed vertical lines
    "#......."
    "#......."
    "#......."
    "#......."
    "....#..."
    "....#..."
    "....#..."
    "....#...",
    // 34 HatchStyleSmallConfetti: small scattered confetti dots
    "#......."
    "....#..."
    ".#......"
    "......#."
    "..#....."
    ".......#"
    "...#...."
    ".....#..",
    // 35 HatchStyleLargeConfetti: larger confetti pieces, irregular but repeating
    "##......"
    "##...##."
    ".....##."
    "..##...."
    "..##...."
    "#......#"
    "#...##.#"
    "....##..",
    // 36 HatchStyleZigZag: horizontal zig-zag lines
    "#......#"
    ".#....#."
    "..#..#.."
    "...##..."
    "........"
    "........"
    "........"
    "........",
    // 37 HatchStyleWave: horizontal rows of tilde-like waves
    "........"
    "........"
    "........"
    ".##....."
    "#..##..#"
    ".....##."
    "........"
    "........",
    // 38 HatchStyleDiagonalBrick: brick wall laid along the backward diagonal
    ".......#"
    "......#."
    ".....#.."
    "....#..."
    "...#...."
    "..#.#..."
    ".#...#.."
    "#.....#.",
    // 39 HatchStyleHorizontalBrick: brick wall with horizontal courses
    "########"
    "#......."
    "#......."
    "#......."
    "########"
    "....#..."
    "....#..."
    "....#...",
    // 40 HatchStyleWeave: woven-cloth look
    "#####.#."
    "....#.#."
    "#####.#."
    "....#.#."
    "#.#.####"
    "#.#....."
    "#.#.####"
    "#.#.....",
    // 41 HatchStylePlaid: plaid cloth
    "#.#.#.#."
    ".#.#.#.#"
    "#.#.#.#."
    ".#.#.#.#"
    "####...."
    "####...."
    "####...."
    "####....",
    // 42 HatchStyleDivot: rows of divot marks, alternating > and <
    "..#....."
    "...#...."
    "..#....."
    "........"
    ".......#"
    "......#."
    ".......#"
    "........",
    // 43 HatchStyleDottedGrid: dotted horizontal + vertical grid
    "#.#.#.#."
    "........"
    "#......."
    "........"
    "#......."
    "........"
    "#......."
    "........",
    // 44 HatchStyleDottedDiamond: dotted diagonal grid
    "#......."
    "........"
    "..#...#."
    "........"
    "....#..."
    "........"
    "..#...#."
    "........",
    // 45 HatchStyleShingle: shingles laid along the forward diagonal
    "##......"
    "..#....."
    "...#...."
    "....#..."
    ".....#.."
    "......#."
    ".......#"
    "........",
    // 46 HatchStyleTrellis: trellis of thick slanted lines
    "##......"
    "###....#"
    "..##..##"
    "...####."
    "....##.."
    "...####."
    "..##..##"
    "###....#",
    // 47 HatchStyleSphere: checkerboard of little spheres
    ".##....."
    "#.##...."
    "####...."
    ".##....."
    ".....##."
    "....#.##"
    "....####"
    ".....##.",
    // 48 HatchStyleSmallGrid: Cross with lines 50 % closer
    "########"
    "#...#..."
    "#...#..."
    "#...#..."
    "########"
    "#...#..."
    "#...#..."
    "#...#...",
    // 49 HatchStyleSmallCheckerBoard: checkerboard
    "##..##.."
    "##..##.."
    "..##..##"
    "..##..##"
    "##..##.."
    "##..##.."
    "..##..##"
    "..##..##",
    // 50 HatchStyleLargeCheckerBoard: checkerboard with squares twice as large
    "####...."
    "####...."
    "####...."
    "####...."
    "....####"
    "....####"
    "....####"
    "....####",
    // 51 HatchStyleOutlinedDiamond: diagonal cross grid
    "#......."
    ".#.....#"
    "..#...#."
    "...#.#.."
    "....#..."
    "...#.#.."
    "..#...#."
    ".#.....#",
    // 52 HatchStyleSolidDiamond: checkerboard turned 45 degrees
    "........"
    "....#..."
    "...###.."
    "..#####."
    ".#######"
    "..#####."
    "...###.."
    "....#...",
};

struct Patterns {
  uint8_t rows[kHatchStyleCount][8] = {};
  bool wellFormed = true;
};

// The drawings as bits, at compile time; any other character than '#' or
// '.', or a drawing of the wrong length, fails the build below.
constexpr Patterns parse() {
  Patterns p;
  for (int s = 0; s < kHatchStyleCount; ++s) {
    const char* a = kArt[s];
    int n = 0;
    for (; a[n] != '\0' && n < 64; ++n) {
      char c = a[n];
      if (c == '#')
        p.rows[s][n / 8] = uint8_t(p.rows[s][n / 8] | (1u << (n % 8)));
      else if (c != '.')
        p.wellFormed = false;
    }
    if (a[n] != '\0') p.wellFormed = false;
    if (n != 64) p.wellFormed = false;
  }
  return p;
}

constexpr Patterns kPatterns = parse();
static_assert(kPatterns.wellFormed, "every hatch drawing is 8 rows of 8 '#' or '.'");

}  // namespace

uint8_t hatchRow(int style, int row) { return kPatterns.rows[style][row & 7]; }

}  // namespace qv
