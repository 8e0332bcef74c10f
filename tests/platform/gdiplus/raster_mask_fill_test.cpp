// Fills of placed coverage masks (a run of glyphs): a run composited as one
// fill equals its masks filled one at a time where they do not overlap,
// overlaps add up, and the work of a long run turned off the horizontal
// grows with its glyphs, not with its rows times its glyphs.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "gdiplus/raster/coverage_mask.h"
#include "raster_canvas.h"

using namespace qv::raster;
using Gdiplus::Ok;

namespace {

class RasterMaskFillTest : public rastertest::RasterTest {};

// A w x h mask of seeded coverage, its frame starting at (x0, y0).
CoverageMask randomMask(std::mt19937& rng, int32_t x0, int32_t y0, int32_t w, int32_t h) {
  CoverageMask m;
  m.x0 = x0;
  m.y0 = y0;
  m.width = w;
  m.height = h;
  for (int32_t i = 0; i < w * h; ++i) m.alpha.push_back(uint8_t(rng() % 4 == 0 ? 255 : rng() % 256));
  return m;
}

// A diagonal run of n glyph-like masks, each 6 x 8 and 5 px right and 7 px
// down from the last: neighbours overlap in a corner of one column.
struct DiagonalRun {
  std::vector<CoverageMask> masks;
  std::vector<PlacedMask> placed;
  DiagonalRun(int n, unsigned seed) {
    std::mt19937 rng(seed);
    masks.reserve(size_t(n));
    for (int i = 0; i < n; ++i) masks.push_back(randomMask(rng, int32_t(rng() % 2), 0, 6, 8));
    for (int i = 0; i < n; ++i) placed.push_back({&masks[size_t(i)], 2 + 5 * i, 1 + 7 * i});
  }
};

TEST_F(RasterMaskFillTest, ARunIsItsMasksFilledOneAtATimeWhereTheyDoNotOverlap) {
  // Every other mask only: no two overlap.
  DiagonalRun run(12, 3);
  std::vector<PlacedMask> apart;
  for (size_t i = 0; i < run.placed.size(); i += 2) apart.push_back(run.placed[i]);
  // Given out of order: the fill must not depend on it.
  std::swap(apart.front(), apart.back());
  rastertest::Canvas& together = canvas(72, 90);
  rastertest::Canvas& apartCanvas = canvas(72, 90);
  ASSERT_EQ(fillMasks(apart.data(), apart.size(), rastertest::black(), together.target()), Ok);
  for (const PlacedMask& p : apart) ASSERT_EQ(fillMasks(&p, 1, rastertest::black(), apartCanvas.target()), Ok);
  EXPECT_EQ(together.pixels(), apartCanvas.pixels());
  EXPECT_GT(together.count(0xFF000000u), 0);
}

TEST_F(RasterMaskFillTest, OverlappingCoverageAddsUpToFull) {
  CoverageMask a, b;
  a.width = b.width = 3;
  a.height = b.height = 1;
  a.alpha = {100, 200, 0};
  b.alpha = {100, 100, 7};
  const PlacedMask both[] = {{&b, 4, 2}, {&a, 4, 2}};
  rastertest::Canvas& c = canvas(10, 5);
  ASSERT_EQ(fillMasks(both, 2, rastertest::black(), c.target()), Ok);
  // Black over nothing, premultiplied: alpha is the coverage.
  EXPECT_EQ(c.at(4, 2) >> 24, 200u);
  EXPECT_EQ(c.at(5, 2) >> 24, 255u);
  EXPECT_EQ(c.at(6, 2) >> 24, 7u);
  EXPECT_EQ(c.at(3, 2), 0u);
  EXPECT_EQ(c.at(4, 1), 0u);
}

// A run running down the surface: each row holds one or two masks. Its
// masks are visited once a row they lie on (and once more as they leave),
// however long the run.
TEST_F(RasterMaskFillTest, WorkOfARunGrowsWithItsGlyphs) {
  for (int n : {50, 400}) {
    DiagonalRun run(n, 5);
    rastertest::Canvas& c = canvas(8 + 5 * n, 16 + 7 * n);
    const uint64_t before = maskRowVisits();
    ASSERT_EQ(fillMasks(run.placed.data(), run.placed.size(), rastertest::black(), c.target()), Ok);
    const uint64_t visits = maskRowVisits() - before;
    EXPECT_GE(visits, uint64_t(8 * n)) << n;  // every mask row is composited
    EXPECT_LE(visits, uint64_t(9 * n)) << n;
  }
}

}  // namespace
