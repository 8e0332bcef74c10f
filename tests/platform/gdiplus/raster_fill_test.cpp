// Fills of the raster module: where aliased and anti-aliased coverage
// lands, fill rules, the rectangle fast path, the clip, unsafe coordinates
// and shapes too complex for one pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "gdiplus/raster/fill_internal.h"
#include "raster_canvas.h"

using namespace qv::raster;
using Gdiplus::Ok;
using rastertest::Canvas;
using rastertest::Pt;
using rastertest::shape;

namespace {

class RasterFillTest : public rastertest::RasterTest {};

constexpr uint32_t kBlack = 0xFF000000u;

std::vector<Pt> randomPolygon(std::mt19937& rng, int n, double lo, double hi, bool grid) {
  std::uniform_real_distribution<double> d(lo, hi);
  std::vector<Pt> p;
  for (int i = 0; i < n; ++i) {
    Pt q{d(rng), d(rng)};
    // On a half-pixel grid many edges run through pixel centres.
    if (grid) q = {std::round(q.x * 2) / 2, std::round(q.y * 2) / 2};
    p.push_back(q);
  }
  return p;
}

// Brute-force oracle of the aliased rule: a pixel centre is inside when the
// crossings of its row at or left of it say so, an edge taking the rows
// whose centre line lies in [top, bottom).
bool centreInside(const std::vector<Pt>& poly, double px, double py, FillRule rule) {
  int winding = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    Pt a = poly[i], b = poly[(i + 1) % poly.size()];
    if (a.y == b.y) continue;
    int dir = a.y < b.y ? 1 : -1;
    if (a.y > b.y) std::swap(a, b);
    if (!(a.y <= py && py < b.y)) continue;
    double x = a.x + (py - a.y) * ((b.x - a.x) / (b.y - a.y));
    if (x <= px) winding += dir;
  }
  return rule == FillRule::Winding ? winding != 0 : (winding & 1) != 0;
}

TEST_F(RasterFillTest, AliasedIntegerRectangleSetsExactlyItsPixels) {
  Canvas& c = canvas(16, 16);
  ASSERT_EQ(fillContours(shape({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}), FillRule::Alternate, false, rastertest::black(),
                         c.target()),
            Ok);
  EXPECT_EQ(c.count(kBlack), 100);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(c.at(x, y) == kBlack, x < 10 && y < 10) << x << ", " << y;

  Canvas& r = canvas(16, 16);
  ASSERT_EQ(fillDeviceRect({0, 0, 10, 10}, false, rastertest::black(), r.target()), Ok);
  EXPECT_EQ(r.pixels(), c.pixels());
}

TEST_F(RasterFillTest, AliasedFillMatchesThePixelCentreOracle) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    bool grid = seed % 2 == 0;
    std::vector<Pt> poly = randomPolygon(rng, 3 + int(seed % 9), -4, 28, grid);
    for (FillRule rule : {FillRule::Alternate, FillRule::Winding}) {
      Canvas& c = canvas(24, 24);
      ASSERT_EQ(fillContours(shape({poly}), rule, false, rastertest::black(), c.target()), Ok);
      int bad = 0;
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) bad += (c.at(x, y) == kBlack) != centreInside(poly, x, y, rule);
      EXPECT_EQ(bad, 0) << "seed " << seed << (rule == FillRule::Winding ? " winding" : " alternate");
      if (bad == 0) c.fill(0);  // keep only failing pictures worth dumping
    }
  }
}

// A convex polygon cut in two by a chord: the halves paint every pixel of
// the whole exactly once.
TEST_F(RasterFillTest, ShapesSharingAnEdgeNeverBothPaintAPixel) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> d(0, 1);
    const int n = 6;
    std::vector<Pt> ring;
    double cx = 12 + 4 * d(rng), cy = 12 + 4 * d(rng), r = 6 + 6 * d(rng);
    for (int i = 0; i < n; ++i) {
      double a = (i + 0.8 * d(rng)) * 2 * M_PI / n;
      Pt p{cx + r * std::cos(a), cy + r * std::sin(a)};
      if (seed % 3 == 0) p = {std::round(p.x), std::round(p.y)};  // edges through pixel centres
      ring.push_back(p);
    }
    std::vector<Pt> left(ring.begin(), ring.begin() + 4), right(ring.begin() + 3, ring.end());
    right.push_back(ring[0]);
    Canvas& whole = canvas(32, 32);
    Canvas& a = canvas(32, 32);
    Canvas& b = canvas(32, 32);
    ASSERT_EQ(fillContours(shape({ring}), FillRule::Alternate, false, rastertest::black(), whole.target()), Ok);
    ASSERT_EQ(fillContours(shape({left}), FillRule::Alternate, false, rastertest::black(), a.target()), Ok);
    ASSERT_EQ(fillContours(shape({right}), FillRule::Alternate, false, rastertest::black(), b.target()), Ok);
    int twice = 0, wrong = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        bool inA = a.at(x, y) == kBlack, inB = b.at(x, y) == kBlack;
        twice += inA && inB;
        wrong += (inA || inB) != (whole.at(x, y) == kBlack);
      }
    EXPECT_EQ(twice, 0) << "seed " << seed;
    EXPECT_EQ(wrong, 0) << "seed " << seed;
  }
}

// Pixel (i, j) is the square centred on (i, j): an integer rectangle's edges
// run through pixel centres and cover half of each edge pixel.
TEST_F(RasterFillTest, AntialiasedRectangleHalfCoversItsEdgePixels) {
  Canvas& c = canvas(16, 16);
  ASSERT_EQ(fillContours(shape({{{2, 2}, {10, 2}, {10, 10}, {2, 10}}}), FillRule::Winding, true, rastertest::black(),
                         c.target()),
            Ok);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      int edges = (x == 2 || x == 10) + (y == 2 || y == 10);
      bool inside = x >= 2 && x <= 10 && y >= 2 && y <= 10;
      uint32_t expect = !inside ? 0 : edges == 0 ? 0xFF000000u : edges == 1 ? 0x80000000u : 0x40000000u;
      EXPECT_EQ(c.at(x, y), expect) << x << ", " << y;
    }
}

// Area of the convex polygon inside pixel (i, j), by clipping it to the
// pixel's square (Sutherland-Hodgman) and the shoelace formula.
double areaInPixel(std::vector<Pt> poly, int i, int j) {
  auto clip = [&](auto inside, auto cross) {
    std::vector<Pt> out;
    for (size_t k = 0; k < poly.size(); ++k) {
      Pt a = poly[k], b = poly[(k + 1) % poly.size()];
      if (inside(a)) out.push_back(a);
      if (inside(a) != inside(b)) out.push_back(cross(a, b));
    }
    poly = out;
  };
  double x0 = i - 0.5, x1 = i + 0.5, y0 = j - 0.5, y1 = j + 0.5;
  auto atX = [](double x) { return [x](Pt a, Pt b) { return Pt{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; }; };
  auto atY = [](double y) { return [y](Pt a, Pt b) { return Pt{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; }; };
  clip([&](Pt p) { return p.x >= x0; }, atX(x0));
  clip([&](Pt p) { return p.x <= x1; }, atX(x1));
  clip([&](Pt p) { return p.y >= y0; }, atY(y0));
  clip([&](Pt p) { return p.y <= y1; }, atY(y1));
  double a = 0;
  for (size_t k = 0; k < poly.size(); ++k) {
    Pt p = poly[k], q = poly[(k + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return std::fabs(a) / 2;
}

TEST_F(RasterFillTest, AntialiasedCoverageIsTheAreaOfEachPixelInside) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> d(0, 1);
    std::vector<Pt> poly;
    double cx = 8 + 4 * d(rng), cy = 8 + 4 * d(rng), r = 3 + 5 * d(rng);
    for (int i = 0; i < 7; ++i) {
      double a = (i + 0.7 * d(rng)) * 2 * M_PI / 7;
      poly.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    Canvas& c = canvas(20, 20);
    ASSERT_EQ(fillContours(shape({poly}), FillRule::Alternate, true, rastertest::black(), c.target()), Ok);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        double expect = std::min(255.0, areaInPixel(poly, x, y) * 256);
        // Vertices are placed at 1/256 of a pixel: each edge through a
        // pixel moves its area by at most sqrt(2) / 512, about 0.7 of a
        // level; two edges and the rounding of the level make 2.
        EXPECT_NEAR(double(c.at(x, y) >> 24), expect, 2.0) << "seed " << seed << " at " << x << ", " << y;
      }
  }
}

// A five-pointed star drawn in one stroke: its pentagon winds twice, so it
// is a hole under the alternate rule and filled under the winding rule.
TEST_F(RasterFillTest, StarPentagonFollowsTheFillRule) {
  std::vector<Pt> star;
  for (int i = 0; i < 5; ++i) {
    double a = -M_PI / 2 + i * 4 * M_PI / 5;
    star.push_back({16 + 14 * std::cos(a), 16.3 + 14 * std::sin(a)});
  }
  for (bool aa : {false, true})
    for (FillRule rule : {FillRule::Alternate, FillRule::Winding}) {
      Canvas& c = canvas(32, 32);
      ASSERT_EQ(fillContours(shape({star}), rule, aa, rastertest::black(), c.target()), Ok);
      EXPECT_EQ(c.at(16, 17), rule == FillRule::Winding ? kBlack : 0u) << "centre, aa " << aa;
      EXPECT_EQ(c.at(16, 6), kBlack) << "top point, aa " << aa;
      EXPECT_EQ(c.at(8, 14), kBlack) << "left point, aa " << aa;
    }
}

// The rectangle fast path paints what the general fill of its corners
// paints: fractional corners, corners off the target, slivers, a banded
// clip, a one-box clip, whole-pixel and half-pixel corners, a translucent
// colour over a background, every format.
TEST_F(RasterFillTest, RectangleFastPathEqualsTheGeneralFill) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> d(-6, 30), small(0, 1.5);
  qv::DeviceRegion lShape = qv::DeviceRegion::fromRect(2, 2, 20, 8);
  lShape.combine(qv::DeviceRegion::fromRect(2, 10, 8, 14), Gdiplus::CombineModeUnion);
  const Gdiplus::PixelFormat formats[] = {PixelFormat32bppPARGB, PixelFormat32bppARGB, PixelFormat32bppRGB};
  const qv::DeviceRegion box = qv::DeviceRegion::fromRect(3, 1, 17, 19);
  for (int i = 0; i < 240; ++i) {
    double x0 = d(rng), y0 = d(rng);
    double x1 = i % 4 == 0 ? x0 + small(rng) : d(rng), y1 = i % 5 == 0 ? y0 + small(rng) : d(rng);
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    if (i % 8 >= 6) {
      // Corners on whole pixels (i % 8 == 6) or pixel centres (7).
      const double shift = i % 8 == 7 ? 0.5 : 0.0;
      x0 = std::round(x0) + shift, y0 = std::round(y0) + shift, x1 = std::round(x1) + shift,
      y1 = std::round(y1) + shift;
    }
    bool aa = i % 2 == 0;
    Gdiplus::PixelFormat format = formats[i % 3];
    Canvas& fast = canvas(24, 24, format, 0x80336699u);
    Canvas& general = canvas(24, 24, format, 0x80336699u);
    if (i % 3 == 1) fast.clip = general.clip = lShape;
    if (i % 11 == 5) fast.clip = general.clip = box;
    if (i % 7 == 3) fast.mode = general.mode = Gdiplus::CompositingModeSourceCopy;
    Paint paint = Paint::solid(0xB0C04020u);
    ASSERT_EQ(fillDeviceRect({x0, y0, x1, y1}, aa, paint, fast.target()), Ok);
    ASSERT_EQ(
        fillContours(shape({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}), FillRule::Winding, aa, paint, general.target()),
        Ok);
    EXPECT_EQ(fast.pixels(), general.pixels())
        << "case " << i << " aa " << aa << " {" << x0 << ", " << y0 << ", " << x1 << ", " << y1 << "}";
  }
}

// The clip cuts coverage at pixel boundaries: inside it a pixel is what
// the unclipped fill gives it, outside it is untouched.
TEST_F(RasterFillTest, ClipCutsAntialiasedCoverage) {
  std::vector<Pt> blob;
  for (int i = 0; i < 24; ++i) {
    double a = i * 2 * M_PI / 24;
    blob.push_back({12.2 + 9.7 * std::cos(a), 11.8 + 9.7 * std::sin(a)});
  }
  Canvas& free = canvas(24, 24, PixelFormat32bppPARGB, 0xFF204060u);
  ASSERT_EQ(fillContours(shape({blob}), FillRule::Winding, true, Paint::solid(0xC0FF8000u), free.target()), Ok);
  qv::DeviceRegion single = qv::DeviceRegion::fromRect(3, 5, 12, 9);
  qv::DeviceRegion banded = qv::DeviceRegion::fromRect(0, 0, 6, 24);
  banded.combine(qv::DeviceRegion::fromRect(10, 4, 4, 4), Gdiplus::CombineModeUnion);
  banded.combine(qv::DeviceRegion::fromRect(16, 2, 3, 20), Gdiplus::CombineModeUnion);
  for (const qv::DeviceRegion* clip : {&single, &banded}) {
    Canvas& c = canvas(24, 24, PixelFormat32bppPARGB, 0xFF204060u);
    c.clip = *clip;
    ASSERT_EQ(fillContours(shape({blob}), FillRule::Winding, true, Paint::solid(0xC0FF8000u), c.target()), Ok);
    int inside = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        bool in = clip->contains(x, y);
        inside += in && free.at(x, y) != 0xFF204060u;
        EXPECT_EQ(c.at(x, y), in ? free.at(x, y) : 0xFF204060u) << x << ", " << y;
      }
    EXPECT_GT(inside, 10) << "the clip lets some of the shape through";
  }
  // An empty clip draws nothing.
  Canvas& none = canvas(24, 24);
  none.clip = qv::DeviceRegion::empty();
  ASSERT_EQ(fillContours(shape({blob}), FillRule::Winding, true, rastertest::black(), none.target()), Ok);
  EXPECT_EQ(none.count(0), 24 * 24);
}

TEST_F(RasterFillTest, NonFiniteCoordinatesAreRefusedAndHugeOnesClipped) {
  const double nan = std::nan(""), inf = INFINITY;
  struct Case {
    const char* what;
    std::vector<Pt> poly;
    Gdiplus::Status status;
    int painted;  // pixels of the 16 x 16 target
  } cases[] = {
      {"NaN", {{0, 0}, {nan, 4}, {4, 4}}, Gdiplus::InvalidParameter, 0},
      {"infinity", {{0, 0}, {inf, 4}, {4, 4}}, Gdiplus::InvalidParameter, 0},
      {"beyond double products", {{0, 0}, {1e200, 4}, {4, 4}}, Gdiplus::ValueOverflow, 0},
      {"triangle around the target", {{-1e50, -1e50}, {3e50, -1e50}, {-1e50, 3e50}}, Ok, 256},
      {"square of the int extremes",
       {{-2147483648.0, -2147483648.0},
        {2147483647.0, -2147483648.0},
        {2147483647.0, 2147483647.0},
        {-2147483648.0, 2147483647.0}},
       Ok,
       256},
      {"band far to the left", {{-1e30, 2}, {-1e29, 2}, {-1e29, 6}, {-1e30, 6}}, Ok, 0},
      {"line through the target from afar", {{-1e20, 7.5}, {1e20, 7.5}, {1e20, 8.5}, {-1e20, 8.5}}, Ok, 16},
  };
  for (const Case& k : cases)
    for (bool aa : {false, true}) {
      Canvas& c = canvas(16, 16);
      EXPECT_EQ(fillContours(shape({k.poly}), FillRule::Winding, aa, rastertest::black(), c.target()), k.status)
          << k.what << " aa " << aa;
      EXPECT_EQ(c.count(kBlack), k.painted) << k.what << " aa " << aa;
      EXPECT_EQ(c.countNot(kBlack), 256 - k.painted) << k.what << " aa " << aa << ": no partial coverage";
    }
  Canvas& r = canvas(16, 16);
  EXPECT_EQ(fillDeviceRect({nan, 0, 4, 4}, true, rastertest::black(), r.target()), Gdiplus::InvalidParameter);
  EXPECT_EQ(fillDeviceRect({0, 0, 1e300, 4}, false, rastertest::black(), r.target()), Gdiplus::ValueOverflow);
  EXPECT_EQ(r.count(0), 256);
  for (bool aa : {false, true}) {
    ASSERT_EQ(fillDeviceRect({-1e90, -1e90, 1e90, 1e90}, aa, rastertest::black(), r.target()), Ok);
    EXPECT_EQ(r.count(kBlack), 256);
  }
}

// A sawtooth between the left and right ends of a 64-pixel-wide target,
// from above its top to below row `height`: every edge crosses most
// columns, leaving about 60 / (height + 2) cells in each row it crosses.
qv::Contours sawtooth(int edges, double height) {
  std::vector<Pt> z;
  for (int i = 0; i < edges; ++i) {
    double shift = 0.01 * (i % 97);
    z.push_back(i % 2 ? Pt{62 - shift, height + 1} : Pt{2 + shift, -1});
  }
  return shape({z});
}

// A grid of small diamonds, one in every 2 x 2 block of pixels.
qv::Contours diamonds(int w, int h) {
  qv::Contours c;
  for (int j = 0; j < h / 2; ++j)
    for (int i = 0; i < w / 2; ++i) {
      double x = 2 * i + 1.1, y = 2 * j + 0.9, r = 0.93;
      uint32_t begin = uint32_t(c.points.size());
      c.points.insert(c.points.end(), {{x - r, y}, {x, y - r}, {x + r, y}, {x, y + r}});
      c.figures.push_back({begin, begin + 4, true});
    }
  return c;
}

TEST_F(RasterFillTest, ShapesBeyondTheCellLimitAreCutIntoBandsOrRefused) {
  // About 16000 cells: four times what one pass of a two-block rasterizer
  // holds, so the shape is swept in bands.
  qv::Contours grid = diamonds(128, 64);
  Canvas& whole = canvas(128, 64);
  Canvas& banded = canvas(128, 64);
  ASSERT_EQ(fillContours(grid, FillRule::Winding, true, rastertest::black(), whole.target()), Ok);
  FillOptions twoBlocks;
  twoBlocks.cellBlockLimit = 2;
  ASSERT_EQ(fillWith(grid, FillRule::Winding, true, rastertest::black(), banded.target(), twoBlocks), Ok);
  // A band clips the edges at its borders, and AGG derives an edge's cells
  // from its clipped ends: crossings move by up to 1/256 of a pixel on the
  // edges cut by a border, a level or two of coverage.
  int changed = 0, far = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x) {
      int d = std::abs(int(banded.at(x, y) >> 24) - int(whole.at(x, y) >> 24));
      changed += d != 0;
      far += d > 2;
    }
  EXPECT_EQ(far, 0);
  EXPECT_LT(changed, 128 * 64 / 10);
  EXPECT_GT(whole.countNot(0), 128 * 64 / 2);

  // A single row of more cells than one pass holds is refused.
  Canvas& refused = canvas(64, 1);
  EXPECT_EQ(fillWith(sawtooth(1000, 1), FillRule::Alternate, true, rastertest::black(), refused.target(), twoBlocks),
            Gdiplus::OutOfMemory);
  EXPECT_EQ(refused.count(0), 64) << "nothing drawn";
}

// After a shape filled the rasterizer to its limit, AGG would refuse every
// cell of a reused one; later shapes must still be drawn whole.
TEST_F(RasterFillTest, ReachingTheCellLimitDoesNotSpoilLaterFills) {
  Canvas& big = canvas(64, 1);
  EXPECT_EQ(fillContours(sawtooth(100000, 1), FillRule::Alternate, true, rastertest::black(), big.target()),
            Gdiplus::OutOfMemory);
  Canvas& c = canvas(16, 16);
  ASSERT_EQ(fillContours(shape({{{2, 2}, {10, 2}, {10, 10}, {2, 10}}}), FillRule::Winding, true, rastertest::black(),
                         c.target()),
            Ok);
  EXPECT_EQ(c.count(kBlack), 49);
}

// Edges longer than 16384 pixels across are counted once (this AGG's cells
// would count them twice, which the alternate rule turns into a hole).
TEST_F(RasterFillTest, VeryLongEdgesCoverOnce) {
  Canvas& c = canvas(40000, 3);
  // A band inside row 1 ([0.5, 1.5)) between two edges almost 40000 pixels
  // long: from 0.75 to 1.25 at its left end, 0.8 to 1.2 at its right.
  const std::vector<Pt> band = {{10, 0.75}, {39990, 0.8}, {39990, 1.2}, {10, 1.25}};
  for (FillRule rule : {FillRule::Alternate, FillRule::Winding}) {
    c.fill(0);
    ASSERT_EQ(fillContours(shape({band}), rule, true, rastertest::black(), c.target()), Ok);
    for (int x : {100, 20000, 39900}) {
      double height = 0.5 - 0.1 * (x - 10) / 39980.0;
      EXPECT_NEAR(double(c.at(x, 1) >> 24), height * 256, 1.0)
          << "x " << x << (rule == FillRule::Winding ? " winding" : " alternate");
    }
    EXPECT_EQ(c.count(0), 2 * 40000 + 10 + 9) << "rows 0 and 2 and the pixels past the ends stay empty";
    c.fill(0);  // nothing worth dumping
  }
}

// Anti-aliased fills reach pixels below 2^22 in each direction.
TEST_F(RasterFillTest, AntialiasedFillsBeyondTheirExtentAnswerValueOverflow) {
  const int wide = kMaxAntialiasedExtent + 8;
  Canvas& c = canvas(wide, 1);
  double far = kMaxAntialiasedExtent + 2;
  EXPECT_EQ(fillContours(shape({{{far, -1}, {far + 3, -1}, {far + 3, 2}, {far, 2}}}), FillRule::Winding, true,
                         rastertest::black(), c.target()),
            Gdiplus::ValueOverflow);
  EXPECT_EQ(fillContours(shape({{{far, -1}, {far + 3, -1}, {far + 3, 2}, {far, 2}}}), FillRule::Winding, false,
                         rastertest::black(), c.target()),
            Ok);
  EXPECT_EQ(c.at(int(far) + 1, 0), kBlack);
  EXPECT_EQ(fillContours(shape({{{4, -1}, {7, -1}, {7, 2}, {4, 2}}}), FillRule::Winding, true, rastertest::black(),
                         c.target()),
            Ok);
  EXPECT_EQ(c.at(5, 0), kBlack);
}

}  // namespace
