// Plain shapes: the answers for missing surfaces and paint by kind, failed
// platform calls, one platform call per operation with the caller's
// geometry unchanged (checked against the flat call drawn on a second
// canvas), the alternate fill rule, open polylines, and the fill anti-alias
// flag around every fill.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "facade/shape_test_support.h"

using Gdiplus::Brush;
using Gdiplus::Graphics;
using Gdiplus::Ok;
using Gdiplus::Pen;
using Gdiplus::Point;
using Gdiplus::Rect;
using qvshapetest::kInk;
using qvshapetest::kPaper;
using qvshapetest::lit;
using qvshapetest::partial;

namespace {

using Shapes = qvshapetest::ShapeFixture<QVGdiPlusImpl>;
using Draw = std::function<bool(QVGdiPlus&, Graphics*, Pen*, Brush*)>;

enum class Kind { Fill, Outline, Line };

struct Operation {
  const char* name;
  Kind kind;
  Draw draw;
};

const Rect kBox(4, 5, 20, 16);
const Point kTriangle[] = {{4, 4}, {26, 8}, {10, 27}};

// Every drawing operation, with geometry that draws something.
std::vector<Operation> allOperations() {
  return {
      {"FillPolygon", Kind::Fill,
       [](QVGdiPlus& f, Graphics* g, Pen*, Brush* b) { return f.FillPolygon(kTriangle, 3, g, b); }},
      {"FillRect", Kind::Fill, [](QVGdiPlus& f, Graphics* g, Pen*, Brush* b) { return f.FillRect(&kBox, g, b); }},
      {"FillEllipse", Kind::Fill, [](QVGdiPlus& f, Graphics* g, Pen*, Brush* b) { return f.FillEllipse(&kBox, g, b); }},
      {"FillPie", Kind::Fill,
       [](QVGdiPlus& f, Graphics* g, Pen*, Brush* b) { return f.FillPie(&kBox, 30, 13, 14, 0, g, b); }},
      {"DrawRect", Kind::Outline, [](QVGdiPlus& f, Graphics* g, Pen* p, Brush*) { return f.DrawRect(&kBox, g, p); }},
      {"DrawEllipse", Kind::Outline,
       [](QVGdiPlus& f, Graphics* g, Pen* p, Brush*) { return f.DrawEllipse(&kBox, g, p); }},
      {"DrawPie", Kind::Outline,
       [](QVGdiPlus& f, Graphics* g, Pen* p, Brush*) { return f.DrawPie(&kBox, 30, 13, 14, 0, g, p); }},
      {"DrawArc", Kind::Outline,
       [](QVGdiPlus& f, Graphics* g, Pen* p, Brush*) { return f.DrawArc(&kBox, 30, 13, 14, 0, g, p); }},
      {"DrawPolyline", Kind::Line,
       [](QVGdiPlus& f, Graphics* g, Pen* p, Brush*) { return f.DrawPolyline(kTriangle, 3, g, p, 0); }},
      {"DrawLine", Kind::Line,
       [](QVGdiPlus& f, Graphics* g, Pen* p, Brush*) { return f.DrawLine(2, 3, 28, 20, g, p); }},
      {"DrawLinePoints", Kind::Line,
       [](QVGdiPlus& f, Graphics* g, Pen* p, Brush*) {
         const Point from(2, 3), to(28, 20);
         return f.DrawLinePoints(&from, &to, g, p);
       }},
  };
}

// A missing surface, pen or brush draws nothing and records nothing; fills
// and outlines answer false, lines true.
TEST_F(Shapes, MissingSurfaceOrPaintAnswersByKind) {
  for (const Operation& op : allOperations()) {
    const bool expected = op.kind == Kind::Line;
    EXPECT_EQ(op.draw(facade, graphics, nullptr, nullptr), expected) << op.name << " without paint";
    EXPECT_EQ(op.draw(facade, nullptr, pen, brush), expected) << op.name << " without a surface";
    EXPECT_EQ(graphics->GetLastStatus(), Ok) << op.name;
  }
  const Rect box(2, 2, 20, 20);
  EXPECT_FALSE(facade.DrawRoundRect(&box, 6, 6, graphics, nullptr, nullptr));
  EXPECT_FALSE(facade.DrawRoundRect(&box, 6, 6, nullptr, brush, pen));
  EXPECT_EQ(graphics->GetLastStatus(), Ok);
  EXPECT_EQ(lit(canvas), 0);
}

// Paint whose native object is gone: the platform refuses, every kind
// answers false and the surface keeps the refusal.
TEST_F(Shapes, FailedPlatformCallsAnswerFalseAndRecordTheStatus) {
  Pen deadPen(nullptr, Ok);
  Gdiplus::SolidBrush deadBrush(static_cast<GpBrush*>(nullptr));
  for (const Operation& op : allOperations()) {
    EXPECT_FALSE(op.draw(facade, graphics, &deadPen, &deadBrush)) << op.name;
    EXPECT_EQ(graphics->GetLastStatus(), Gdiplus::InvalidParameter) << op.name;
  }
  const Rect box(2, 2, 20, 20);
  EXPECT_FALSE(facade.DrawRoundRect(&box, 6, 6, graphics, &deadBrush, nullptr));
  EXPECT_EQ(graphics->GetLastStatus(), Gdiplus::InvalidParameter);
  EXPECT_FALSE(facade.DrawRoundRect(&box, 6, 6, graphics, nullptr, &deadPen));
  EXPECT_EQ(graphics->GetLastStatus(), Gdiplus::InvalidParameter);
  EXPECT_EQ(lit(canvas), 0);
}

// Bad geometry: a point list the platform refuses, and missing rectangles or
// points, which the facade refuses the same way instead of reading them.
TEST_F(Shapes, BadGeometryIsRefusedIntoTheSurfacesStatus) {
  const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
      {"FillPolygon count -1", [&] { return facade.FillPolygon(kTriangle, -1, graphics, brush); }},
      {"FillPolygon no points", [&] { return facade.FillPolygon(nullptr, 3, graphics, brush); }},
      {"DrawPolyline count -1", [&] { return facade.DrawPolyline(kTriangle, -1, graphics, pen, 0); }},
      {"FillRect no rect", [&] { return facade.FillRect(nullptr, graphics, brush); }},
      {"DrawRect no rect", [&] { return facade.DrawRect(nullptr, graphics, pen); }},
      {"FillEllipse no rect", [&] { return facade.FillEllipse(nullptr, graphics, brush); }},
      {"DrawEllipse no rect", [&] { return facade.DrawEllipse(nullptr, graphics, pen); }},
      {"DrawRoundRect no rect", [&] { return facade.DrawRoundRect(nullptr, 4, 4, graphics, brush, pen); }},
      {"DrawLinePoints no points", [&] { return facade.DrawLinePoints(nullptr, nullptr, graphics, pen); }},
      {"FillPie no rect", [&] { return facade.FillPie(nullptr, 1, 2, 3, 4, graphics, brush); }},
      {"DrawPie no rect", [&] { return facade.DrawPie(nullptr, 1, 2, 3, 4, graphics, pen); }},
      {"DrawArc no rect", [&] { return facade.DrawArc(nullptr, 1, 2, 3, 4, graphics, pen); }},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.second()) << c.first;
    EXPECT_EQ(graphics->GetLastStatus(), Gdiplus::InvalidParameter) << c.first;
  }
  EXPECT_EQ(lit(canvas), 0);
}

// Each operation is the one flat call on the caller's geometry, unchanged:
// the facade's picture equals the flat call's, anti-aliased so that any
// shift of half a pixel shows.
TEST_F(Shapes, EachOperationIsItsFlatCallOnTheSameGeometry) {
  smoothBoth(Gdiplus::SmoothingModeAntiAlias);
  GpBrush* nb = brush->nativeBrush;
  GpPen* np = pen->nativePen;
  const Point line[] = {{3, 3}, {28, 6}, {8, 14}, {26, 28}};
  const Point from(2, 30), to(29, 1);
  const struct {
    const char* name;
    std::function<bool()> facadeDraw;
    std::function<GpStatus()> flatDraw;
  } cases[] = {
      {"FillPolygon", [&] { return facade.FillPolygon(kTriangle, 3, graphics, brush); },
       [&] { return GdipFillPolygonI(refNative(), nb, kTriangle, 3, Gdiplus::FillModeAlternate); }},
      {"FillRect", [&] { return facade.FillRect(&kBox, graphics, brush); },
       [&] { return GdipFillRectangleI(refNative(), nb, 4, 5, 20, 16); }},
      {"FillEllipse", [&] { return facade.FillEllipse(&kBox, graphics, brush); },
       [&] { return GdipFillEllipseI(refNative(), nb, 4, 5, 20, 16); }},
      {"DrawRect", [&] { return facade.DrawRect(&kBox, graphics, pen); },
       [&] { return GdipDrawRectangleI(refNative(), np, 4, 5, 20, 16); }},
      {"DrawEllipse", [&] { return facade.DrawEllipse(&kBox, graphics, pen); },
       [&] { return GdipDrawEllipseI(refNative(), np, 4, 5, 20, 16); }},
      {"DrawPolyline", [&] { return facade.DrawPolyline(line, 4, graphics, pen, 0); },
       [&] { return GdipDrawLinesI(refNative(), np, line, 4); }},
      {"DrawLine", [&] { return facade.DrawLine(2, 30, 29, 1, graphics, pen); },
       [&] { return GdipDrawLineI(refNative(), np, 2, 30, 29, 1); }},
      {"DrawLinePoints", [&] { return facade.DrawLinePoints(&from, &to, graphics, pen); },
       [&] { return GdipDrawLineI(refNative(), np, 2, 30, 29, 1); }},
  };
  for (const auto& c : cases) {
    canvas.fill(kPaper);
    reference.fill(kPaper);
    EXPECT_TRUE(c.facadeDraw()) << c.name;
    ASSERT_EQ(c.flatDraw(), Ok) << c.name;
    EXPECT_GT(lit(canvas), 0) << c.name;
    EXPECT_TRUE(samePictures(std::string("flat-call-") + c.name)) << c.name;
  }
  EXPECT_EQ(graphics->GetLastStatus(), Ok);
}

// Aliased, integer corners: exactly the pixels 2..11 x 3..7.
TEST_F(Shapes, AliasedFillRectSetsExactlyItsPixels) {
  const Rect r(2, 3, 10, 5);
  ASSERT_TRUE(facade.FillRect(&r, graphics, brush));
  EXPECT_EQ(canvas.count(kInk), 50) << canvas.dump("fill-rect");
  EXPECT_EQ(canvas.at(2, 3), kInk);
  EXPECT_EQ(canvas.at(11, 7), kInk);
  EXPECT_EQ(canvas.at(12, 7), kPaper);
  EXPECT_EQ(canvas.at(11, 8), kPaper);
}

// A five-pointed star drawn in one stroke: its five points are filled, the
// pentagon in the middle, which the outline goes round twice, is not.
TEST_F(Shapes, StarLeavesItsPentagonEmpty) {
  Point star[5];
  const double kPi = 3.141592653589793;
  for (int i = 0; i < 5; ++i) {
    const double a = -kPi / 2 + (2 * i % 5) * 2 * kPi / 5;  // every second vertex of a pentagon
    star[i] = Point(int(std::lround(16 + 15 * std::cos(a))), int(std::lround(16 + 15 * std::sin(a))));
  }
  ASSERT_TRUE(facade.FillPolygon(star, 5, graphics, brush));
  // The inner pentagon's inscribed circle has radius 15 cos 72 ~ 4.6.
  for (int y = 13; y <= 19; ++y)
    for (int x = 13; x <= 19; ++x)
      if ((x - 16) * (x - 16) + (y - 16) * (y - 16) <= 9) {
        EXPECT_EQ(canvas.at(x, y), kPaper) << x << "," << y;
      }
  // Inside each point, two thirds of the way out.
  for (int i = 0; i < 5; ++i) {
    const double a = -kPi / 2 + i * 2 * kPi / 5;
    const int x = int(std::lround(16 + 10 * std::cos(a))), y = int(std::lround(16 + 10 * std::sin(a)));
    EXPECT_EQ(canvas.at(x, y), kInk) << "point " << i << " at " << x << "," << y;
  }
  if (HasFailure()) canvas.dump("star");
}

// Three points make two segments and no closing one, whatever the flag.
TEST_F(Shapes, PolylineStaysOpenWhateverItsFlag) {
  const Point corner[] = {{4, 4}, {26, 4}, {26, 26}};
  for (BYTE flag : {BYTE(0), BYTE(1), BYTE(0xFF)}) {
    canvas.fill(kPaper);
    ASSERT_TRUE(facade.DrawPolyline(corner, 3, graphics, pen, flag)) << int(flag);
    EXPECT_EQ(canvas.at(15, 4), kInk) << int(flag);
    EXPECT_EQ(canvas.at(26, 15), kInk) << int(flag);
    EXPECT_EQ(canvas.at(15, 15), kPaper) << int(flag) << ": closed";  // on the diagonal back
    EXPECT_EQ(canvas.at(20, 20), kPaper) << int(flag);
  }
}

// ---- The fill anti-alias flag around every fill ---------------------------

struct FillCase {
  const char* name;
  std::function<bool(QVGdiPlus&, Graphics*, Brush*)> facadeFill;
  // The same fill through the flat calls.
  std::function<GpStatus(GpGraphics*, GpBrush*)> flatFill;
};

// A rounded rectangle {4, 4, 24, 20} with corners 8 x 6, built by hand.
GpPath* roundRectPath() {
  GpPath* path = nullptr;
  GdipCreatePath(Gdiplus::FillModeAlternate, &path);
  GdipAddPathArc(path, 20, 4, 8, 6, 270, 90);
  GdipAddPathArc(path, 20, 18, 8, 6, 0, 90);
  GdipAddPathArc(path, 4, 18, 8, 6, 90, 90);
  GdipAddPathArc(path, 4, 4, 8, 6, 180, 90);
  GdipClosePathFigure(path);
  return path;
}

std::vector<FillCase> fillCases() {
  return {
      {"FillPolygon", [](QVGdiPlus& f, Graphics* g, Brush* b) { return f.FillPolygon(kTriangle, 3, g, b); },
       [](GpGraphics* g, GpBrush* b) { return GdipFillPolygonI(g, b, kTriangle, 3, Gdiplus::FillModeAlternate); }},
      {"FillRect", [](QVGdiPlus& f, Graphics* g, Brush* b) { return f.FillRect(&kBox, g, b); },
       // At integer corners its edge pixels are half covered when anti-aliased.
       [](GpGraphics* g, GpBrush* b) { return GdipFillRectangleI(g, b, 4, 5, 20, 16); }},
      {"FillEllipse", [](QVGdiPlus& f, Graphics* g, Brush* b) { return f.FillEllipse(&kBox, g, b); },
       [](GpGraphics* g, GpBrush* b) { return GdipFillEllipseI(g, b, 4, 5, 20, 16); }},
      {"FillPie",
       [](QVGdiPlus& f, Graphics* g, Brush* b) {
         const Rect r(4, 4, 24, 24);
         return f.FillPie(&r, 28, 16, 16, 4, g, b);  // the upper right quarter
       },
       [](GpGraphics* g, GpBrush* b) { return GdipFillPieI(g, b, 4, 4, 24, 24, 270, 90); }},
      {"DrawRoundRect",
       [](QVGdiPlus& f, Graphics* g, Brush* b) {
         const Rect r(4, 4, 24, 20);
         return f.DrawRoundRect(&r, 8, 6, g, b, nullptr);
       },
       [](GpGraphics* g, GpBrush* b) {
         GpPath* path = roundRectPath();
         const GpStatus s = GdipFillPath(g, b, path);
         GdipDeletePath(path);
         return s;
       }},
  };
}

TEST_F(Shapes, FillsFollowTheSurfacesSwitchWhileTheFlagIsOn) {
  ASSERT_TRUE(facade.GetFillAntiAlias());
  smoothBoth(Gdiplus::SmoothingModeAntiAlias);
  for (const FillCase& c : fillCases()) {
    canvas.fill(kPaper);
    reference.fill(kPaper);
    EXPECT_TRUE(c.facadeFill(facade, graphics, brush)) << c.name;
    ASSERT_EQ(c.flatFill(refNative(), brush->nativeBrush), Ok) << c.name;
    EXPECT_GT(partial(canvas), 0) << c.name << " is not anti-aliased";
    EXPECT_TRUE(samePictures(std::string("flag-on-") + c.name)) << c.name;
    EXPECT_EQ(graphics->GetSmoothingMode(), Gdiplus::SmoothingModeAntiAlias) << c.name;
  }
}

// With the flag false a fill on an anti-aliased surface is drawn aliased,
// and the surface's switch is on again afterwards.
TEST_F(Shapes, FlagOffFillsAliasedAndPutsTheSwitchBack) {
  facade.SetFillAntiAlias(0);
  ASSERT_EQ(refGraphics->SetSmoothingMode(Gdiplus::SmoothingModeNone), Ok);
  for (const FillCase& c : fillCases()) {
    canvas.fill(kPaper);
    reference.fill(kPaper);
    ASSERT_EQ(facade.SetAntiAlias(graphics, 1), Ok);
    EXPECT_TRUE(c.facadeFill(facade, graphics, brush)) << c.name;
    ASSERT_EQ(c.flatFill(refNative(), brush->nativeBrush), Ok) << c.name;
    EXPECT_GT(lit(canvas), 0) << c.name;
    EXPECT_EQ(partial(canvas), 0) << c.name << " is anti-aliased";
    EXPECT_TRUE(samePictures(std::string("flag-off-") + c.name)) << c.name;
    EXPECT_EQ(facade.GetAntiAlias(graphics), 1) << c.name;
  }
  EXPECT_EQ(graphics->GetLastStatus(), Ok);
}

// The fill puts back a switch, not a mode: a surface in the platform's
// default smoothing mode is left in SmoothingModeNone.
TEST_F(Shapes, FlagOffFillLeavesADefaultModeAtNone) {
  facade.SetFillAntiAlias(0);
  for (const FillCase& c : fillCases()) {
    ASSERT_EQ(graphics->SetSmoothingMode(Gdiplus::SmoothingModeDefault), Ok);
    c.facadeFill(facade, graphics, brush);
    EXPECT_EQ(graphics->GetSmoothingMode(), Gdiplus::SmoothingModeNone) << c.name;
  }
}

}  // namespace
