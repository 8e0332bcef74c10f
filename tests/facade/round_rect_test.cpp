// Rounded rectangles: the path of four corner arcs (read back point by
// point), the fill and the outline drawn from it, the fill anti-alias flag
// applying to the fill alone, and a path record that cannot be allocated.
#include <gtest/gtest.h>

#include <vector>

#include "facade/shape_geometry.h"
#include "facade/shape_test_support.h"
#include "gdiplus/core/test_switches.h"

using Gdiplus::Ok;
using Gdiplus::PointF;
using Gdiplus::Rect;
using qvshapetest::kInk;
using qvshapetest::lit;
using qvshapetest::partial;

namespace {

using RoundRect = qvshapetest::ShapeFixture<QVGdiPlusImpl>;

struct PathContents {
  std::vector<PointF> points;
  std::vector<BYTE> types;
};

PathContents contentsOf(GpPath* path) {
  PathContents c;
  INT n = 0;
  EXPECT_EQ(GdipGetPointCount(path, &n), Ok);
  if (n <= 0) return c;
  c.points.resize(size_t(n));
  c.types.resize(size_t(n));
  EXPECT_EQ(GdipGetPathPoints(path, c.points.data(), n), Ok);
  EXPECT_EQ(GdipGetPathTypes(path, c.types.data(), n), Ok);
  return c;
}

struct Box {
  float x, y, w, h;
};

// A closed figure of quarter arcs in the given boxes, in the order top
// right, bottom right, bottom left, top left.
GpPath* figureOfArcs(const Box (&boxes)[4]) {
  const float starts[4] = {270, 0, 90, 180};
  GpPath* path = nullptr;
  EXPECT_EQ(GdipCreatePath(Gdiplus::FillModeAlternate, &path), Ok);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(GdipAddPathArc(path, boxes[i].x, boxes[i].y, boxes[i].w, boxes[i].h, starts[i], 90), Ok);
  EXPECT_EQ(GdipClosePathFigure(path), Ok);
  return path;
}

void expectSamePath(GpPath* actual, GpPath* expected, const char* name) {
  const PathContents a = contentsOf(actual), e = contentsOf(expected);
  ASSERT_EQ(a.points.size(), e.points.size()) << name;
  for (size_t i = 0; i < a.points.size(); ++i) {
    EXPECT_EQ(a.points[i].X, e.points[i].X) << name << " point " << i;
    EXPECT_EQ(a.points[i].Y, e.points[i].Y) << name << " point " << i;
    EXPECT_EQ(a.types[i], e.types[i]) << name << " type " << i;
  }
}

TEST(RoundRectFigure, FourCornerArcsInTheirBoxes) {
  QVGdiPlusImpl facade;  // keeps the platform running
  const struct {
    const char* name;
    Rect rect;
    int cornerWidth, cornerHeight;
    Box boxes[4];
  } cases[] = {
      {"corners 20 x 10",
       Rect(0, 0, 100, 50),
       20,
       10,
       {{80, 0, 20, 10}, {80, 40, 20, 10}, {0, 40, 20, 10}, {0, 0, 20, 10}}},
      // Corners larger than the rectangle are cut down to it: the ellipse.
      {"corners too large",
       Rect(0, 0, 100, 50),
       200,
       100,
       {{0, 0, 100, 50}, {0, 0, 100, 50}, {0, 0, 100, 50}, {0, 0, 100, 50}}},
      {"odd corners", Rect(10, 20, 30, 40), 7, 9, {{33, 20, 7, 9}, {33, 51, 7, 9}, {10, 51, 7, 9}, {10, 20, 7, 9}}},
  };
  for (const auto& c : cases) {
    Gdiplus::GraphicsPath path;
    ASSERT_EQ(path.lastResult, Ok);
    EXPECT_TRUE(qvfacade::AddRoundRectFigure(path, c.rect, c.cornerWidth, c.cornerHeight)) << c.name;
    EXPECT_EQ(path.GetLastStatus(), Ok) << c.name;
    GpPath* expected = figureOfArcs(c.boxes);
    expectSamePath(path.nativePath, expected, c.name);
    GdipDeletePath(expected);
  }
}

// One figure, closed: only the first point starts a figure and the last one
// closes it; the figure begins at the top of the top right corner.
TEST(RoundRectFigure, IsOneClosedFigure) {
  QVGdiPlusImpl facade;
  Gdiplus::GraphicsPath path;
  ASSERT_EQ(path.lastResult, Ok);
  ASSERT_TRUE(qvfacade::AddRoundRectFigure(path, Rect(0, 0, 100, 50), 20, 10));
  const PathContents c = contentsOf(path.nativePath);
  ASSERT_GE(c.points.size(), 13u);
  EXPECT_EQ(c.types.front(), Gdiplus::PathPointTypeStart);
  for (size_t i = 1; i < c.types.size(); ++i) EXPECT_NE(c.types[i] & Gdiplus::PathPointTypePathTypeMask, 0) << i;
  EXPECT_NE(c.types.back() & Gdiplus::PathPointTypeCloseSubpath, 0);
  EXPECT_FLOAT_EQ(c.points.front().X, 90);
  EXPECT_FLOAT_EQ(c.points.front().Y, 0);
}

// The reference rounded rectangle {4, 4, 24, 20} with corners 8 x 6.
GpPath* referencePath() { return figureOfArcs({{20, 4, 8, 6}, {20, 18, 8, 6}, {4, 18, 8, 6}, {4, 4, 8, 6}}); }

const Rect kRect(4, 4, 24, 20);

TEST_F(RoundRect, BrushOnlyFillsAndPenOnlyOutlines) {
  smoothBoth(Gdiplus::SmoothingModeAntiAlias);
  GpPath* path = referencePath();

  EXPECT_TRUE(facade.DrawRoundRect(&kRect, 8, 6, graphics, brush, nullptr));
  ASSERT_EQ(GdipFillPath(refNative(), brush->nativeBrush, path), Ok);
  EXPECT_TRUE(samePictures("round-rect-fill"));
  EXPECT_EQ(canvas.at(16, 14), kInk);

  canvas.fill(qvshapetest::kPaper);
  reference.fill(qvshapetest::kPaper);
  EXPECT_TRUE(facade.DrawRoundRect(&kRect, 8, 6, graphics, nullptr, pen));
  ASSERT_EQ(GdipDrawPath(refNative(), pen->nativePen, path), Ok);
  EXPECT_TRUE(samePictures("round-rect-outline"));
  EXPECT_EQ(canvas.at(16, 14), qvshapetest::kPaper);
  EXPECT_GT(lit(canvas), 0);

  GdipDeletePath(path);
  EXPECT_EQ(graphics->GetLastStatus(), Ok);
}

// With the flag false the fill is aliased and the outline over it keeps the
// surface's anti-aliasing; the switch is on again afterwards.
TEST_F(RoundRect, FlagOffAppliesToTheFillAlone) {
  facade.SetFillAntiAlias(0);
  ASSERT_EQ(facade.SetAntiAlias(graphics, 1), Ok);
  const QVColor grey = 0xFF808080u;  // an outline of another colour than the fill
  Gdiplus::Pen* outline = nullptr;
  EXPECT_EQ(facade.CreatePen(&grey, 2, 1, &outline), Ok);
  ASSERT_NE(outline, nullptr);
  GpPath* path = referencePath();

  EXPECT_TRUE(facade.DrawRoundRect(&kRect, 8, 6, graphics, brush, outline));
  EXPECT_EQ(refGraphics->SetSmoothingMode(Gdiplus::SmoothingModeNone), Ok);
  EXPECT_EQ(GdipFillPath(refNative(), brush->nativeBrush, path), Ok);
  EXPECT_EQ(refGraphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias), Ok);
  EXPECT_EQ(GdipDrawPath(refNative(), outline->nativePen, path), Ok);
  EXPECT_TRUE(samePictures("round-rect-flag-off"));
  EXPECT_EQ(facade.GetAntiAlias(graphics), 1);

  facade.DeletePen(&outline);
  GdipDeletePath(path);
}

// Corners as large as the rectangle or larger round it into its ellipse.
TEST_F(RoundRect, OversizeCornersGiveTheInscribedEllipse) {
  const Rect r(2, 3, 26, 20);
  EXPECT_TRUE(facade.DrawRoundRect(&r, 400, 21, graphics, brush, nullptr));
  ASSERT_EQ(GdipFillEllipseI(refNative(), brush->nativeBrush, 2, 3, 26, 20), Ok);
  EXPECT_TRUE(samePictures("round-rect-ellipse"));
  EXPECT_EQ(partial(canvas), 0);
}

// Corners of size 0 leave the plain rectangle.
TEST_F(RoundRect, NoCornersGiveThePlainRectangle) {
  EXPECT_TRUE(facade.DrawRoundRect(&kRect, 0, 0, graphics, brush, nullptr));
  ASSERT_EQ(GdipFillRectangleI(refNative(), brush->nativeBrush, 4, 4, 24, 20), Ok);
  EXPECT_TRUE(samePictures("round-rect-no-corners"));
  EXPECT_EQ(canvas.count(kInk), 24 * 20);
}

// A corner size of 0 on one axis gives corner boxes of zero width (or
// height), whose arcs run along the rectangle's sides: the fill is the whole
// rectangle {5, 5, 30, 20}, 600 pixels, as the plain rectangle fills.
TEST(RoundRectZeroCorner, FillsTheWholeRectangle) {
  QVGdiPlusImpl facade;
  const struct { int cornerWidth, cornerHeight; } cases[] = {{0, 10}, {10, 0}, {0, 0}, {0, 400}, {400, 0}};
  const Rect r(5, 5, 30, 20);
  const QVColor black = qvshapetest::kInk;
  Gdiplus::Brush* brush = nullptr;
  facade.CreateSolidBrush(&black, &brush);
  ASSERT_NE(brush, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "corners " << c.cornerWidth << " x " << c.cornerHeight);
    qvtest::DibCanvas canvas(40, 30), reference(40, 30);
    canvas.fill(qvshapetest::kPaper);
    reference.fill(qvshapetest::kPaper);
    Gdiplus::Graphics* graphics = nullptr;
    Gdiplus::Graphics* refGraphics = nullptr;
    ASSERT_TRUE(facade.CreateGraphics(canvas.dc(), &graphics, nullptr));
    ASSERT_TRUE(facade.CreateGraphics(reference.dc(), &refGraphics, nullptr));
    EXPECT_TRUE(facade.DrawRoundRect(&r, c.cornerWidth, c.cornerHeight, graphics, brush, nullptr));
    ASSERT_EQ(GdipFillRectangleI(refGraphics->nativeGraphics, brush->nativeBrush, 5, 5, 30, 20), Ok);
    EXPECT_EQ(canvas.count(kInk), 600);
    int differing = 0;
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x) differing += canvas.at(x, y) != reference.at(x, y);
    EXPECT_EQ(differing, 0) << "see " << canvas.dump("round-rect-zero-corner");
    facade.DeleteGraphics(&refGraphics);
    facade.DeleteGraphics(&graphics);
  }
  facade.DeleteBrush(&brush);
}

TEST_F(RoundRect, UnallocatablePathRecordDrawsNothing) {
  QVGdipFailNthAllocation(1);
  const bool drawn = facade.DrawRoundRect(&kRect, 8, 6, graphics, brush, pen);
  QVGdipFailNthAllocation(0);
  EXPECT_FALSE(drawn);
  EXPECT_EQ(lit(canvas), 0);
  EXPECT_EQ(graphics->GetLastStatus(), Ok);
}

}  // namespace
