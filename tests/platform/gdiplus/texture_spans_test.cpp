// Spans of an unscaled texture walk the tile row: against the sampling
// rule itself (device x at tile position x - tx, in cell floor(x - tx),
// wrapped by the mode) for every wrap mode, fractional and negative
// offsets, spans crossing several repeats, and offsets a hair from a cell
// edge, where the walk must give way to the per-pixel positions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "gdiplus/paint/texture_brush.h"
#include "gdiplus/raster_device/texture_spans.h"

namespace {

using qv::Matrix2D;

// The tile pixel (or transparency) the rule gives for cell c of n along x.
int wrapped(int64_t c, int n, Gdiplus::WrapMode mode) {
  const bool flip = mode == Gdiplus::WrapModeTileFlipX || mode == Gdiplus::WrapModeTileFlipXY;
  if (mode == Gdiplus::WrapModeClamp) return c >= 0 && c < n ? int(c) : -1;
  const int64_t period = flip ? 2 * n : n;
  const int64_t m = ((c % period) + period) % period;
  return int(m < n ? m : 2 * n - 1 - m);
}

TEST(TextureSpans, UnscaledSpansFollowTheSamplingRule) {
  auto tile = std::make_shared<qv::TextureTile>();
  tile->width = 5;
  tile->height = 3;
  for (int i = 0; i < 15; ++i) tile->pargb.push_back(0xFF000000u | uint32_t(i + 1));
  const Gdiplus::WrapMode modes[] = {Gdiplus::WrapModeTile, Gdiplus::WrapModeTileFlipX, Gdiplus::WrapModeTileFlipY,
                                     Gdiplus::WrapModeTileFlipXY, Gdiplus::WrapModeClamp};
  const uint32_t seed = 5;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> offset(-40, 40);
  for (int round = 0; round < 400; ++round) {
    const Gdiplus::WrapMode mode = modes[round % 5];
    double tx = offset(rng);
    if (round % 4 == 1) tx = std::round(tx);          // on a cell edge
    if (round % 8 == 3) tx = std::round(tx) - 1e-12;  // a hair before one
    if (round % 8 == 7) tx = std::round(tx) + 0.5;    // half way
    const double ty = -0.25;                          // y = 0 falls in tile row 0 under every mode
    qv::TextureBrushObject brush(tile, mode);
    qv::TextureSpanSource source(brush, Matrix2D::translation(tx, ty));
    const int x = int(rng() % 60) - 30, len = 1 + int(rng() % 30);
    std::vector<uint32_t> got(static_cast<size_t>(len));
    source.spanAt(x, 0, len, got.data());
    for (int i = 0; i < len; ++i) {
      const int64_t cell = int64_t(std::floor(double(x + i) - tx + 1e-9));
      const int k = wrapped(cell, 5, mode);
      const uint32_t expect = k < 0 ? 0u : tile->pargb[size_t(k)];
      ASSERT_EQ(got[size_t(i)], expect) << "seed " << seed << " round " << round << " mode " << mode << " tx " << tx
                                        << " x " << x + i;
    }
  }
}

}  // namespace
