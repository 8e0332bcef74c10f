// The aliased scan converter against a brute-force pixel-centre oracle on
// seeded random shapes (several figures, shared and horizontal edges,
// centres exactly on edges, rows crossed by many edges), and how its work
// grows with the number of edges crossing a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "gdiplus/raster/aliased_rasterizer.h"

using namespace qv::raster;

namespace {

using Figure = std::vector<qv::PointD>;

qv::Contours contoursOf(const std::vector<Figure>& figures) {
  qv::Contours c;
  for (const Figure& f : figures) {
    const uint32_t begin = uint32_t(c.points.size());
    c.points.insert(c.points.end(), f.begin(), f.end());
    c.figures.push_back({begin, uint32_t(c.points.size()), true});
  }
  return c;
}

// Pixels painted, one byte per pixel of box.
std::vector<uint8_t> sweepOf(const std::vector<Figure>& figures, FillRule rule, const PixelBox& box,
                             uint64_t* steps = nullptr) {
  AliasedRasterizer r;
  r.reset(box);
  r.add(contoursOf(figures));
  const int32_t w = box.x1 - box.x0;
  std::vector<uint8_t> painted(size_t(w) * size_t(box.y1 - box.y0), 0);
  r.sweep(rule, [&](int32_t y0, int32_t rows, const Span* spans, size_t n) {
    ASSERT_TRUE(y0 >= box.y0 && rows > 0 && y0 + rows <= box.y1) << y0 << " " << rows;
    for (int32_t y = y0; y < y0 + rows; ++y)
      for (size_t i = 0; i < n; ++i) {
        ASSERT_TRUE(spans[i].x >= box.x0 && spans[i].len > 0 && spans[i].x + spans[i].len <= box.x1);
        for (int32_t x = spans[i].x; x < spans[i].x + spans[i].len; ++x)
          painted[size_t(y - box.y0) * w + (x - box.x0)]++;
      }
  });
  if (steps) *steps = r.crossingSteps();
  return painted;
}

// A pixel centre is inside when the crossings of its row at or left of it
// say so; an edge, taken top end first, crosses the rows whose centre line
// lies in [top, bottom).
bool centreInside(const std::vector<Figure>& figures, double px, double py, FillRule rule) {
  int winding = 0;
  for (const Figure& f : figures)
    for (size_t i = 0; i < f.size(); ++i) {
      qv::PointD a = f[i], b = f[(i + 1) % f.size()];
      if (a.y == b.y) continue;
      const int dir = a.y < b.y ? 1 : -1;
      if (a.y > b.y) std::swap(a, b);
      if (!(a.y <= py && py < b.y)) continue;
      if (a.x + (py - a.y) * ((b.x - a.x) / (b.y - a.y)) <= px) winding += dir;
    }
  return rule == FillRule::Winding ? winding != 0 : (winding & 1) != 0;
}

// Points on a half-pixel grid put many centres exactly on edges and make
// horizontal edges common.
qv::PointD randomPoint(std::mt19937& rng, double lo, double hi, bool grid) {
  std::uniform_real_distribution<double> d(lo, hi);
  qv::PointD p{d(rng), d(rng)};
  if (grid) p = {std::round(p.x * 2) / 2, std::round(p.y * 2) / 2};
  return p;
}

// A tangle: one figure of many random points, so every row is crossed by
// many edges that pass each other from row to row.
std::vector<Figure> tangle(std::mt19937& rng, bool grid) {
  Figure f;
  const int n = 3 + int(rng() % 60);
  for (int i = 0; i < n; ++i) f.push_back(randomPoint(rng, -3, 27, grid));
  return {f};
}

// A few small figures, some overlapping, some wound the other way.
std::vector<Figure> scattered(std::mt19937& rng, bool grid) {
  std::vector<Figure> all;
  const int figures = 2 + int(rng() % 4);
  for (int k = 0; k < figures; ++k) {
    Figure f;
    const int n = 3 + int(rng() % 6);
    for (int i = 0; i < n; ++i) f.push_back(randomPoint(rng, -2, 26, grid));
    all.push_back(f);
  }
  return all;
}

// A grid of cells, each its own figure, cut on random diagonals: every
// inner edge is shared by two figures, and horizontal edges run along
// pixel centre lines.
std::vector<Figure> tiles(std::mt19937& rng, bool grid) {
  std::vector<Figure> all;
  const double cell = grid ? 4 : 3.7;
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i) {
      const qv::PointD a{1 + i * cell, 1 + j * cell}, b{a.x + cell, a.y}, c{a.x + cell, a.y + cell}, d{a.x, a.y + cell};
      if (rng() % 2) {
        all.push_back({a, b, c});
        all.push_back({a, c, d});
      } else {
        all.push_back({a, b, d});
        all.push_back({b, c, d});
      }
    }
  return all;
}

TEST(AliasedScanTest, RandomShapesPaintExactlyTheCentresTheOracleFinds) {
  struct Kind {
    const char* name;
    std::vector<Figure> (*make)(std::mt19937&, bool);
  };
  const Kind kinds[] = {{"tangle", tangle}, {"scattered", scattered}, {"tiles", tiles}};
  // Boxes that hold the shapes, and ones that cut them on every side.
  const PixelBox boxes[] = {{0, 0, 24, 24}, {5, 3, 17, 20}};
  for (const Kind& kind : kinds)
    for (unsigned seed = 1; seed <= 60; ++seed) {
      std::mt19937 rng(seed);
      const std::vector<Figure> figures = kind.make(rng, seed % 2 == 0);
      for (FillRule rule : {FillRule::Alternate, FillRule::Winding})
        for (const PixelBox& box : boxes) {
          const std::vector<uint8_t> painted = sweepOf(figures, rule, box);
          int wrong = 0;
          for (int32_t y = box.y0; y < box.y1; ++y)
            for (int32_t x = box.x0; x < box.x1; ++x) {
              const uint8_t times = painted[size_t(y - box.y0) * (box.x1 - box.x0) + (x - box.x0)];
              wrong += times != (centreInside(figures, x, y, rule) ? 1 : 0);
            }
          EXPECT_EQ(wrong, 0) << kind.name << " seed " << seed
                              << (rule == FillRule::Winding ? " winding" : " alternate") << " box " << box.x0;
        }
    }
}

// The tiles swept one figure at a time paint every pixel of the whole
// exactly once.
TEST(AliasedScanTest, FiguresSharingEdgesTileTheirUnionOnce) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 rng(seed);
    const std::vector<Figure> all = tiles(rng, seed % 2 == 0);
    const PixelBox box{0, 0, 24, 24};
    std::vector<int> times(24 * 24, 0);
    for (const Figure& f : all) {
      const std::vector<uint8_t> one = sweepOf({f}, FillRule::Alternate, box);
      for (size_t i = 0; i < one.size(); ++i) times[i] += one[i];
    }
    const std::vector<uint8_t> whole = sweepOf(all, FillRule::Winding, box);
    int wrong = 0;
    for (size_t i = 0; i < times.size(); ++i) wrong += times[i] != whole[i];
    EXPECT_EQ(wrong, 0) << "seed " << seed;
  }
}

// A star-shaped "land" polygon of n vertices at random radii: a simple
// polygon whose middle rows cross about n / 3 edges.
std::vector<Figure> land(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> radius(35, 100);
  Figure f;
  for (int i = 0; i < n; ++i) {
    const double a = 6.283185307179586 * i / n, r = radius(rng);
    f.push_back({128 + r * std::cos(a), 128 + r * std::sin(a)});
  }
  return {f};
}

// A self-intersecting polygon of n random points: its edges pass each
// other all the time, so rows cannot keep their order.
std::vector<Figure> knot(int n, unsigned seed) {
  std::mt19937 rng(seed);
  Figure f;
  for (int i = 0; i < n; ++i) f.push_back(randomPoint(rng, 28, 228, false));
  return {f};
}

// Row crossings of the figures' edges inside box, in all and in the most
// crossed row: the least work a sweep can do.
struct Crossings {
  uint64_t total = 0;
  uint64_t mostInARow = 0;
};

Crossings crossingsIn(const std::vector<Figure>& figures, const PixelBox& box) {
  std::vector<uint64_t> perRow(size_t(box.y1 - box.y0), 0);
  for (const Figure& f : figures)
    for (size_t i = 0; i < f.size(); ++i) {
      const qv::PointD a = f[i], b = f[(i + 1) % f.size()];
      const double top = std::max(std::ceil(std::min(a.y, b.y)), double(box.y0));
      const double bottom = std::min(std::ceil(std::max(a.y, b.y)), double(box.y1));
      for (double y = top; y < bottom; ++y) perRow[size_t(y - box.y0)]++;
    }
  Crossings c;
  for (uint64_t n : perRow) {
    c.total += n;
    c.mostInARow = std::max(c.mostInARow, n);
  }
  return c;
}

// The work of a sweep, counted in crossings placed and moved, stays within
// five steps per row crossing plus a sort's logarithm: a simple polygon's
// rows keep their order from row to row, and a knot's rows, whose edges
// pass each other everywhere, are sorted. Rows ordered by insertion from
// scratch cost steps in proportion to the crossings per row instead:
// hundreds per crossing at the larger sizes here.
TEST(AliasedScanTest, WorkGrowsWithTheCrossingsNotTheirSquare) {
  struct Case {
    const char* name;
    std::vector<Figure> (*make)(int, unsigned);
    int n;
    bool sorted;  // rows need sorting, not just keeping in order
  };
  const Case cases[] = {
      {"land", land, 1000, false}, {"land", land, 8000, false}, {"knot", knot, 400, true}, {"knot", knot, 3200, true}};
  const PixelBox box{0, 0, 256, 256};
  for (const Case& c : cases) {
    const std::vector<Figure> figures = c.make(c.n, 7);
    uint64_t steps = 0;
    sweepOf(figures, FillRule::Alternate, box, &steps);
    const Crossings crossings = crossingsIn(figures, box);
    ASSERT_GT(crossings.mostInARow, uint64_t(c.n) / 8) << c.name << " " << c.n;  // rows are crossed by many edges
    EXPECT_GE(steps, crossings.total) << c.name << " " << c.n;                   // each crossing is placed
    const double perCrossing = double(steps) / double(crossings.total);
    const double allowed = 5 + (c.sorted ? 2 * std::log2(double(crossings.mostInARow)) : 0);
    EXPECT_LT(perCrossing, allowed) << c.name << " " << c.n;
  }
}

}  // namespace

namespace {

// The painted pixels of the rows in `rows`, read from a sweep of the whole
// box, against the oracle over columns [x0, x1).
int wrongInRows(const std::vector<Figure>& figures, const PixelBox& box, const std::vector<int32_t>& rows, int32_t x0,
                int32_t x1, uint64_t* rowsSwept) {
  AliasedRasterizer r;
  r.reset(box);
  r.add(contoursOf(figures));
  std::vector<std::vector<Span>> found(rows.size());
  r.sweep(FillRule::Alternate, [&](int32_t y, int32_t count, const Span* spans, size_t n) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i] >= y && rows[i] < y + count) found[i].assign(spans, spans + n);
  });
  *rowsSwept = r.rowsSwept();
  int wrong = 0;
  for (size_t i = 0; i < rows.size(); ++i)
    for (int32_t x = x0; x < x1; ++x) {
      bool painted = false;
      for (const Span& s : found[i]) painted = painted || (x >= s.x && x < s.x + s.len);
      wrong += painted != centreInside(figures, x, rows[i], FillRule::Alternate);
    }
  return wrong;
}

}  // namespace

// Nearly vertical edges over very many rows: rows whose crossings stay in
// their pixel columns are swept as one step, so the work follows the
// columns the edges move through, not the rows they span, and the pixels
// stay those of the oracle on every row, including the rows where a
// crossing moves on.
TEST(AliasedScanTest, NearlyVerticalEdgesCostTheColumnsTheyMoveThrough) {
  const double far = 2147483648.0;  // 2^31, far below the box
  const int32_t half = 1 << 24;
  const PixelBox box{-half, -half, half, half};
  struct Case {
    const char* name;
    std::vector<Figure> figures;
    int32_t x0, x1;     // the columns the shape can paint on the rows read
    uint64_t mostRows;  // the sweep's budget
  };
  const Case cases[] = {
      // A polygon a fuzzer made: a sliver running from y = 49 to far below.
      {"sliver", {{{-32768, far}, {49, 49}, {50, 86}, {85, 4}, {50, 24}}}, -300, 100, 4000},
      // A wedge whose sides lean one column over 2^20 rows each way.
      {"wedge", {{{0, 0}, {-16, 16777216}, {16, 16777216}}}, -20, 20, 400},
      // A thin bar leaning one pixel per 4096 rows.
      {"bar", {{{0, 0}, {3, 0}, {4099, 16777215}, {4096, 16777215}}}, -4, 4104, 40000},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> rows = {0, 1, 49, 50, 86, 4095, 4096, 65536, 1 << 20, (1 << 20) + 1, half - 2, half - 1};
    // Rows on either side of where an edge of the bar moves a column.
    for (int32_t k = 1; k < 4; ++k) rows.push_back(k * 4096 * 1000 / 3);
    uint64_t swept = 0;
    EXPECT_EQ(wrongInRows(c.figures, box, rows, c.x0, c.x1, &swept), 0) << c.name;
    EXPECT_LT(swept, c.mostRows) << c.name;
  }
}
