// Argument rules of the drawing calls: handles (null, dead, wrong kind,
// surface busy), counts, fill modes, non-finite numbers, and the shapes
// that draw nothing without being an error.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform_fixture.h"
#include "support/pixels.h"

using namespace Gdiplus;

namespace {

// Checks the status codes of the flat GDI+ fill and draw functions, and that calls which are
// refused or have nothing to draw leave the bitmap white. One shared table of ordinary calls is
// run with bad handles and again while the device context is lent out. Two more tables, local to
// their tests, hold bad arguments and empty shapes. The fixture gives each test a fresh white
// canvas and black tools, and each test ends by checking that no pixel has changed.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One drawing call with ordinary arguments, given its handles.
struct Call {
  // Used only in failure messages, to tell which entry of the table broke.
  std::string name;
  // All entries share this signature so that one loop can drive fills and strokes alike. An entry
  // ignores the handles it has no use for: fills drop the pen, strokes drop the brush, and only
  // the two path calls look at the path.
  std::function<Status(GpGraphics*, GpPen*, GpBrush*, GpPath*)> run;
};

// Builds the table that the handle and busy tests loop over, so a function added here is covered
// by both. The shapes lie inside the 16 x 16 canvas and have area or length, so a call that got
// through by mistake would leave visible pixels.
std::vector<Call> everyCall() {
  // Static storage matters for these four arrays: the lambdas name them without capturing, and
  // they run after this function has returned.
  static const PointF fpts[] = {PointF(1, 1), PointF(9, 2), PointF(5, 8)};
  static const Point ipts[] = {Point(1, 1), Point(9, 2), Point(5, 8)};
  static const RectF frects[] = {RectF(1, 1, 4, 4), RectF(6, 6, 2, 2)};
  static const Rect irects[] = {Rect(1, 1, 4, 4), Rect(6, 6, 2, 2)};
  return {
      {"FillRectangle", [](auto g, auto, auto b, auto) { return GdipFillRectangle(g, b, 1, 1, 5, 5); }},
      {"FillRectangleI", [](auto g, auto, auto b, auto) { return GdipFillRectangleI(g, b, 1, 1, 5, 5); }},
      {"FillRectangles", [](auto g, auto, auto b, auto) { return GdipFillRectangles(g, b, frects, 2); }},
      {"FillRectanglesI", [](auto g, auto, auto b, auto) { return GdipFillRectanglesI(g, b, irects, 2); }},
      {"FillPolygon", [](auto g, auto, auto b, auto) { return GdipFillPolygon(g, b, fpts, 3, FillModeAlternate); }},
      {"FillPolygonI", [](auto g, auto, auto b, auto) { return GdipFillPolygonI(g, b, ipts, 3, FillModeWinding); }},
      {"FillEllipse", [](auto g, auto, auto b, auto) { return GdipFillEllipse(g, b, 1, 1, 6, 6); }},
      {"FillEllipseI", [](auto g, auto, auto b, auto) { return GdipFillEllipseI(g, b, 1, 1, 6, 6); }},
      {"FillPie", [](auto g, auto, auto b, auto) { return GdipFillPie(g, b, 1, 1, 6, 6, 0, 90); }},
      {"FillPieI", [](auto g, auto, auto b, auto) { return GdipFillPieI(g, b, 1, 1, 6, 6, 0, 90); }},
      {"FillPath", [](auto g, auto, auto b, auto p) { return GdipFillPath(g, b, p); }},
      {"DrawLine", [](auto g, auto p, auto, auto) { return GdipDrawLine(g, p, 1, 1, 8, 8); }},
      {"DrawLineI", [](auto g, auto p, auto, auto) { return GdipDrawLineI(g, p, 1, 1, 8, 8); }},
      {"DrawLines", [](auto g, auto p, auto, auto) { return GdipDrawLines(g, p, fpts, 3); }},
      {"DrawLinesI", [](auto g, auto p, auto, auto) { return GdipDrawLinesI(g, p, ipts, 3); }},
      {"DrawRectangle", [](auto g, auto p, auto, auto) { return GdipDrawRectangle(g, p, 1, 1, 5, 5); }},
      {"DrawRectangleI", [](auto g, auto p, auto, auto) { return GdipDrawRectangleI(g, p, 1, 1, 5, 5); }},
      {"DrawEllipse", [](auto g, auto p, auto, auto) { return GdipDrawEllipse(g, p, 1, 1, 6, 6); }},
      {"DrawEllipseI", [](auto g, auto p, auto, auto) { return GdipDrawEllipseI(g, p, 1, 1, 6, 6); }},
      {"DrawArc", [](auto g, auto p, auto, auto) { return GdipDrawArc(g, p, 1, 1, 6, 6, 0, 90); }},
      {"DrawArcI", [](auto g, auto p, auto, auto) { return GdipDrawArcI(g, p, 1, 1, 6, 6, 0, 90); }},
      {"DrawPie", [](auto g, auto p, auto, auto) { return GdipDrawPie(g, p, 1, 1, 6, 6, 0, 90); }},
      {"DrawPieI", [](auto g, auto p, auto, auto) { return GdipDrawPieI(g, p, 1, 1, 6, 6, 0, 90); }},
      {"DrawPath", [](auto g, auto p, auto, auto path) { return GdipDrawPath(g, p, path); }},
  };
}

class DrawArgsTest : public PlatformTest {
 protected:
  // If an assertion fails here, googletest skips the test body but still runs TearDown, which then
  // finds the handles not yet created as null.
  void SetUp() override {
    PlatformTest::SetUp();
    // White is the reference colour for untouched(); the pen and brush below are opaque black, so
    // whatever they paint shows up against it.
    canvas_.fill(0xFFFFFFFFu);
    ASSERT_EQ(GdipCreateFromHDC(canvas_.dc(), &g_), Ok);
    ASSERT_EQ(GdipCreatePen1(0xFF000000u, 1, UnitWorld, &pen_), Ok);
    // The create call writes through a GpSolidFill pointer, which cannot be bound to the GpBrush
    // member directly, hence the local and the conversion to the base type.
    GpSolidFill* b = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(0xFF000000u, &b), Ok);
    brush_ = b;
    ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path_), Ok);
    // Gives the path a figure with area, so that FillPath and DrawPath would really paint if they
    // were let through.
    ASSERT_EQ(GdipAddPathRectangle(path_, 2, 2, 4, 4), Ok);
  }
  // The graphics goes before the canvas whose DC it draws on: canvas_ is a member and is destroyed
  // only after TearDown has finished.
  void TearDown() override {
    GdipDeletePath(path_);
    GdipDeleteBrush(brush_);
    GdipDeletePen(pen_);
    GdipDeleteGraphics(g_);
    PlatformTest::TearDown();
  }
  // True when all 16 * 16 = 256 pixels are still white; a single painted pixel makes the count
  // fall short.
  bool untouched() const { return canvas_.count(0xFFFFFFFFu, true) == canvas_.width() * canvas_.height(); }

  qvtest::DibCanvas canvas_{16, 16};
  GpGraphics* g_ = nullptr;
  GpPen* pen_ = nullptr;
  GpBrush* brush_ = nullptr;
  GpPath* path_ = nullptr;
};

TEST_F(DrawArgsTest, NullDeadAndForeignHandlesAreRefused) {
  // After deletion the pointer keeps its old value, so the "dead" row passes a handle that is not
  // null but no longer names an object.
  GpPen* deadPen = nullptr;
  GdipCreatePen1(0xFF000000u, 1, UnitWorld, &deadPen);
  GdipDeletePen(deadPen);
  GpSolidFill* deadBrush = nullptr;
  GdipCreateSolidFill(0xFF000000u, &deadBrush);
  GdipDeleteBrush(deadBrush);
  // Each row replaces one handle; every call must refuse every row.
  struct Swap {
    // Pen and brush are replaced together because a call uses just one of them; replacing only the
    // pen would leave the fills with valid arguments. The path stays good in all rows, since only
    // two calls take one.
    const char* what;
    GpGraphics* g;
    GpPen* pen;
    GpBrush* brush;
    GpPath* path;
  } rows[] = {
      {"null graphics", nullptr, pen_, brush_, path_},
      {"pen as graphics", reinterpret_cast<GpGraphics*>(pen_), pen_, brush_, path_},
      {"null pen and brush", g_, nullptr, nullptr, path_},
      {"dead pen and brush", g_, deadPen, deadBrush, path_},
      {"swapped pen and brush", g_, reinterpret_cast<GpPen*>(brush_), reinterpret_cast<GpBrush*>(pen_), path_},
  };
  // 24 calls times 5 rows gives 120 combinations, and the message names both the call and the row.
  for (const Call& c : everyCall())
    for (const Swap& r : rows)
      EXPECT_EQ(c.run(r.g, r.pen, r.brush, r.path), InvalidParameter) << c.name << ", " << r.what;
  // Bad paths are tried apart from the table, on the two functions that take a path: a null one
  // for the fill, a pen posing as a path for the stroke.
  EXPECT_EQ(GdipFillPath(g_, brush_, nullptr), InvalidParameter);
  EXPECT_EQ(GdipDrawPath(g_, pen_, reinterpret_cast<GpPath*>(pen_)), InvalidParameter);
  EXPECT_TRUE(untouched());
}

// The handles are all valid here, so the lent DC is the only reason to refuse. The loan lasts from
// GdipGetDC to GdipReleaseDC, and the loop has to stay between them.
TEST_F(DrawArgsTest, EveryCallIsBusyWhileTheDcIsLent) {
  HDC hdc = nullptr;
  ASSERT_EQ(GdipGetDC(g_, &hdc), Ok);
  for (const Call& c : everyCall()) EXPECT_EQ(c.run(g_, pen_, brush_, path_), ObjectBusy) << c.name;
  // Handing the DC back ends the loan before TearDown deletes the graphics.
  EXPECT_EQ(GdipReleaseDC(g_, hdc), Ok);
  EXPECT_TRUE(untouched());
}

// Each case breaks one rule and keeps the other arguments ordinary, so InvalidParameter can be
// traced to that rule.
TEST_F(DrawArgsTest, CountsModesAndNumbersAreChecked) {
  const PointF two[] = {PointF(0, 0), PointF(5, 5)};
  const Point twoI[] = {Point(0, 0), Point(5, 5)};
  const PointF tri[] = {PointF(0, 0), PointF(5, 0), PointF(0, 5)};
  const PointF nanTri[] = {PointF(0, 0), PointF(kNaN, 0), PointF(0, 5)};
  const PointF infPair[] = {PointF(0, 0), PointF(0, kInf)};
  // The first rectangle is good and the second is not. With a count of 2 the whole call must fail,
  // and the final pixel check shows that the good one was not painted first.
  const RectF rects[] = {RectF(0, 0, 2, 2), RectF(0, kNaN, 2, 2)};
  const Rect rectsI[] = {Rect(0, 0, 2, 2)};
  // The largest float is about 3.4e38, so 3e38 passes a finiteness test by itself, while 3e38 +
  // 3e38 = 6e38 becomes infinite. The rectangle case uses it for x and width, the pie case for y
  // and height.
  const float big = 3e38f;  // finite, but x + width is not
  GpGraphics* g = g_;
  GpPen* p = pen_;
  GpBrush* b = brush_;
  struct Case {
    const char* what;
    std::function<Status()> run;
  } cases[] = {
      {"lines: one point", [&] { return GdipDrawLines(g, p, two, 1); }},
      {"lines: no points", [&] { return GdipDrawLines(g, p, two, 0); }},
      {"lines: negative count", [&] { return GdipDrawLinesI(g, p, twoI, -2); }},
      {"lines: null array", [&] { return GdipDrawLinesI(g, p, nullptr, 2); }},
      {"lines: infinite point", [&] { return GdipDrawLines(g, p, infPair, 2); }},
      {"line: NaN end", [&] { return GdipDrawLine(g, p, 0, 0, kNaN, 1); }},
      {"polygon: two points", [&] { return GdipFillPolygon(g, b, tri, 2, FillModeAlternate); }},
      {"polygonI: two points", [&] { return GdipFillPolygonI(g, b, twoI, 2, FillModeAlternate); }},
      {"polygon: negative count", [&] { return GdipFillPolygon(g, b, tri, -3, FillModeAlternate); }},
      {"polygon: null array", [&] { return GdipFillPolygon(g, b, nullptr, 3, FillModeAlternate); }},
      {"polygon: fill mode 2", [&] { return GdipFillPolygon(g, b, tri, 3, FillMode(2)); }},
      {"polygon: fill mode -1", [&] { return GdipFillPolygon(g, b, tri, 3, FillMode(-1)); }},
      {"polygon: NaN point", [&] { return GdipFillPolygon(g, b, nanTri, 3, FillModeWinding); }},
      {"rects: zero count", [&] { return GdipFillRectangles(g, b, rects, 0); }},
      {"rectsI: negative count", [&] { return GdipFillRectanglesI(g, b, rectsI, -1); }},
      {"rects: null array", [&] { return GdipFillRectangles(g, b, nullptr, 1); }},
      {"rects: one NaN among them", [&] { return GdipFillRectangles(g, b, rects, 2); }},
      {"rect: NaN x", [&] { return GdipFillRectangle(g, b, kNaN, 0, 4, 4); }},
      {"rect: infinite width", [&] { return GdipFillRectangle(g, b, 0, 0, kInf, 4); }},
      {"rect: far edge overflows", [&] { return GdipFillRectangle(g, b, big, 0, big, 4); }},
      {"draw rect: NaN height", [&] { return GdipDrawRectangle(g, p, 0, 0, 4, kNaN); }},
      {"ellipse: infinite y", [&] { return GdipFillEllipse(g, b, 0, -kInf, 4, 4); }},
      {"draw ellipse: NaN width", [&] { return GdipDrawEllipse(g, p, 0, 0, kNaN, 4); }},
      {"arc: NaN start", [&] { return GdipDrawArc(g, p, 0, 0, 8, 8, kNaN, 90); }},
      {"arcI: infinite sweep", [&] { return GdipDrawArcI(g, p, 0, 0, 8, 8, 0, kInf); }},
      {"pie: NaN sweep", [&] { return GdipDrawPie(g, p, 0, 0, 8, 8, 0, kNaN); }},
      {"fill pieI: infinite start", [&] { return GdipFillPieI(g, b, 0, 0, 8, 8, -kInf, 90); }},
      {"fill pie: far corner overflows", [&] { return GdipFillPie(g, b, 0, big, 8, big, 0, 90); }},
  };
  // EXPECT rather than ASSERT, so one failing case does not hide those after it. The lambdas
  // capture locals by reference and must run inside this body.
  for (const Case& c : cases) EXPECT_EQ(c.run(), InvalidParameter) << c.what;
  EXPECT_TRUE(untouched());
}

// Negative or empty boxes are nothing to draw, not a fault of the caller.
TEST_F(DrawArgsTest, EmptyShapesDrawNothingAndSucceed) {
  GpGraphics* g = g_;
  GpPen* p = pen_;
  GpBrush* b = brush_;
  // One rectangle of zero width and one of negative height, so neither covers a pixel.
  const Rect empties[] = {Rect(2, 2, 0, 5), Rect(2, 2, 5, -1)};
  struct Case {
    const char* what;
    std::function<Status()> run;
  } cases[] = {
      {"rect: zero width", [&] { return GdipFillRectangle(g, b, 2, 2, 0, 5); }},
      {"rectI: zero height", [&] { return GdipFillRectangleI(g, b, 2, 2, 5, 0); }},
      {"rectI: negative width", [&] { return GdipFillRectangleI(g, b, 8, 2, -5, 5); }},
      {"rect: negative height", [&] { return GdipFillRectangle(g, b, 2, 8, 5, -5); }},
      {"ellipse: zero width", [&] { return GdipFillEllipseI(g, b, 2, 2, 0, 5); }},
      {"pie: negative height", [&] { return GdipFillPie(g, b, 2, 2, 5, -5, 0, 90); }},
      {"draw rect: negative width", [&] { return GdipDrawRectangleI(g, p, 8, 2, -5, 5); }},
      {"draw ellipse: zero height", [&] { return GdipDrawEllipse(g, p, 2, 2, 5, 0); }},
      {"arc: zero width", [&] { return GdipDrawArcI(g, p, 2, 2, 0, 5, 0, 90); }},
      {"draw pie: negative width", [&] { return GdipDrawPieI(g, p, 8, 2, -5, 5, 0, 90); }},
  };
  // The canvas must also show that negative sizes are not flipped: x = 8 with width -5 would turn
  // into the visible span 3 to 8 if the box were normalised.
  for (const Case& c : cases) EXPECT_EQ(c.run(), Ok) << c.what;
  // Checked before the list fill below, so that a stray pixel from the single shapes is reported
  // separately.
  EXPECT_TRUE(untouched());
  // Rectangles without area among others are skipped by the device; a list
  // of nothing but those draws nothing.
  Status s = GdipFillRectanglesI(g, b, empties, 2);
  // Compare the zero count in the previous test, which is an error: a list with entries succeeds
  // even when none of them has area.
  EXPECT_EQ(s, Ok);
  EXPECT_TRUE(untouched());
}

}  // namespace
