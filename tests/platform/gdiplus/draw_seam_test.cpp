// What the drawing calls hand to the device: the shape built (points,
// figures, fill mode), the pen as it was set and its width in world units,
// the rectangles, and the device's answer passed back. A recording device stands in for the raster
// one, so these hold whatever the rasteriser does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "common/handle_table.h"
#include "gdiplus/device/graphics_object.h"
#include "gdiplus/device/pen_width.h"
#include "gdiplus/geometry/path_data.h"
#include "gdiplus/paint/brush_object.h"
#include "gdiplus/paint/pen_object.h"
#include "platform_fixture.h"

using namespace Gdiplus;

namespace {

// Runs the flat drawing calls, and the Graphics wrapper over them, against a device that draws
// nothing and writes down what it was given. Each call goes through a graphics handle to
// RecordingDevice, which fills one shared Recorded and returns a status chosen when it was built.
// The tests then read that record: it holds the latest shape, so it has to be read or copied
// before the next call. The fixture owns the record and the default pen and brush, and further
// surfaces made within a test write to the same record.
struct Recorded {
  enum What { None, Fill, Stroke, Rects } what = None;
  int calls = 0;
  qv::PathData path;
  std::vector<RectF> rects;
  const qv::BrushObject* brush = nullptr;
  const qv::PenObject* pen = nullptr;  // valid during the call only
  // Minus one means never written, here and in the fields below. Zero would not do, since
  // UnitWorld, LineCapFlat and LineJoinMiter are all 0 and a pen of width 0 is one of the cases.
  float penWidth = -1;
  float worldWidth = -1;  // the pen's width in world units on the surface
  Unit penUnit = Unit(-1);
  LineCap startCap = LineCap(-1);
  LineJoin join = LineJoin(-1);
  float miter = -1;
};

// Paths, rectangles and pen settings are copied during the callback, so tests need not rely on the
// arguments afterwards. The record is not owned and must outlive the device. A clear returns the
// answer but leaves the record alone, so calls counts shapes only.
class RecordingDevice : public qv::Device {
 public:
  RecordingDevice(Recorded* r, Status answer) : r_(r), answer_(answer) {}

 private:
  Status onClear(ARGB, const qv::GraphicsSettings&) override { return answer_; }
  Status onFillPath(const qv::PathData& p, const qv::BrushObject& b, const qv::DrawContext&) override {
    note(Recorded::Fill);
    r_->path = p;
    r_->brush = &b;
    return answer_;
  }
  Status onStrokePath(const qv::PathData& p, const qv::PenObject& pen, const qv::DrawContext& ctx) override {
    note(Recorded::Stroke);
    r_->path = p;
    r_->pen = &pen;
    // The pen's settings are copied now because the stored address may not be read through once
    // the call returns; it serves for comparison only.
    r_->penWidth = pen.width;
    r_->worldWidth = qv::penWidthInWorld(pen, ctx);
    r_->penUnit = pen.unit;
    r_->startCap = pen.startCap;
    r_->join = pen.lineJoin;
    r_->miter = pen.miterLimit;
    return answer_;
  }
  Status onFillRects(const RectF* rects, int count, const qv::BrushObject& b, const qv::DrawContext&) override {
    note(Recorded::Rects);
    r_->rects.assign(rects, rects + count);
    r_->brush = &b;
    return answer_;
  }
  // Sets only the kind and the count. Fields filled by another kind of call keep their old values,
  // so check what before reading path or rects.
  void note(Recorded::What w) {
    r_->what = w;
    ++r_->calls;
  }
  Recorded* r_;
  Status answer_;
};

class DrawSeamTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    g_ = surface(96, Ok);
    ASSERT_EQ(GdipCreatePen1(0xFF000000u, 2, UnitWorld, &pen_), Ok);
    GpSolidFill* b = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(0xFF000000u, &b), Ok);
    brush_ = b;
  }
  void TearDown() override {
    for (GpGraphics* g : surfaces_) GdipDeleteGraphics(g);
    GdipDeletePen(pen_);
    GdipDeleteBrush(brush_);
    PlatformTest::TearDown();
  }
  // Builds a graphics object over a new recorder and moves it into the handle table; the table's
  // handle, cast to GpGraphics, is what the flat calls accept. The surface is listed for TearDown
  // to delete.
  GpGraphics* surface(float dpi, Status answer) {
    auto device = std::make_unique<RecordingDevice>(&rec_, answer);
    auto obj = std::make_unique<qv::GraphicsObject>(std::move(device), dpi, dpi, nullptr);
    auto* g = reinterpret_cast<GpGraphics*>(qv::handles::add(std::move(obj)));
    surfaces_.push_back(g);
    return g;
  }
  const qv::BrushObject* brushObject() const { return qv::lookup<qv::BrushObject>(brush_); }

  Recorded rec_;
  GpGraphics* g_ = nullptr;
  GpPen* pen_ = nullptr;
  GpBrush* brush_ = nullptr;
  std::vector<GpGraphics*> surfaces_;
};

// A closing point carries both bits: kLine is 1 and kClose is 0x80, so the last type byte is 0x81.
// The tests cast the result back because the bitwise or yields an int.
constexpr uint8_t kStart = PathPointTypeStart, kLine = PathPointTypeLine, kClose = PathPointTypeCloseSubpath;

// Closing is a flag on the last point, not a repeat of the first, so four points arrive as four,
// with types 0, 1, 1, 0x81. Both fill modes are run so that a fixed one could not pass.
TEST_F(DrawSeamTest, PolygonIsOneClosedFigureWithItsFillMode) {
  const Point pts[] = {Point(1, 2), Point(30, 4), Point(9, 20), Point(3, 11)};
  for (FillMode mode : {FillModeAlternate, FillModeWinding}) {
    ASSERT_EQ(GdipFillPolygonI(g_, brush_, pts, 4, mode), Ok);
    ASSERT_EQ(rec_.what, Recorded::Fill);
    EXPECT_EQ(rec_.brush, brushObject());
    EXPECT_EQ(rec_.path.fillMode, mode);
    ASSERT_EQ(rec_.path.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(rec_.path.points[i].X, float(pts[i].X));
      EXPECT_EQ(rec_.path.points[i].Y, float(pts[i].Y));
    }
    EXPECT_EQ(rec_.path.types, (std::vector<uint8_t>{kStart, kLine, kLine, uint8_t(kLine | kClose)}));
  }
}

// Open means the last type byte has no close bit. The count of 2 at the end shows that each of the
// two calls reached the device once, not once per segment.
TEST_F(DrawSeamTest, LinesAreOneOpenFigure) {
  const PointF pts[] = {PointF(1.5f, 2), PointF(30, 4.25f), PointF(9, 20)};
  ASSERT_EQ(GdipDrawLines(g_, pen_, pts, 3), Ok);
  ASSERT_EQ(rec_.what, Recorded::Stroke);
  EXPECT_EQ(rec_.pen, qv::lookup<qv::PenObject>(pen_)) << "a world-unit pen goes as it is";
  EXPECT_EQ(rec_.path.types, (std::vector<uint8_t>{kStart, kLine, kLine}));
  EXPECT_EQ(rec_.path.points[1].Y, 4.25f);

  ASSERT_EQ(GdipDrawLineI(g_, pen_, 3, 4, 5, 6), Ok);
  EXPECT_EQ(rec_.path.types, (std::vector<uint8_t>{kStart, kLine}));
  EXPECT_EQ(rec_.path.points[0].X, 3.0f);
  EXPECT_EQ(rec_.path.points[1].Y, 6.0f);
  EXPECT_EQ(rec_.calls, 2);
}

TEST_F(DrawSeamTest, RectanglesGoToTheRectangleFill) {
  ASSERT_EQ(GdipFillRectangleI(g_, brush_, -3, 4, 10, 20), Ok);
  ASSERT_EQ(rec_.what, Recorded::Rects);
  ASSERT_EQ(rec_.rects.size(), 1u);
  EXPECT_EQ(rec_.rects[0].X, -3.0f);
  EXPECT_EQ(rec_.rects[0].Height, 20.0f);

  // The middle rectangle has no width, yet three are expected: a batch goes over whole, whereas a
  // lone empty rectangle is dropped before the device.
  const Rect many[] = {Rect(0, 0, 4, 4), Rect(5, 5, 0, 3), Rect(8, 8, 2, 2)};
  ASSERT_EQ(GdipFillRectanglesI(g_, brush_, many, 3), Ok);
  ASSERT_EQ(rec_.rects.size(), 3u);
  EXPECT_EQ(rec_.rects[2].X, 8.0f);
  EXPECT_EQ(rec_.rects[2].Width, 2.0f);

  // An outline is a closed rectangle path, not a fill.
  ASSERT_EQ(GdipDrawRectangleI(g_, pen_, 2, 3, 4, 5), Ok);
  ASSERT_EQ(rec_.what, Recorded::Stroke);
  EXPECT_EQ(rec_.path.types, (std::vector<uint8_t>{kStart, kLine, kLine, uint8_t(kLine | kClose)}));
  EXPECT_EQ(rec_.path.points[2].X, 6.0f);
  EXPECT_EQ(rec_.path.points[2].Y, 8.0f);
}

// A zero or negative width or height makes the call return Ok without asking the device. The count
// is the proof, since this surface would answer Ok anyway.
TEST_F(DrawSeamTest, EmptyShapesNeverReachTheDevice) {
  EXPECT_EQ(GdipFillRectangle(g_, brush_, 0, 0, 0, 5), Ok);
  EXPECT_EQ(GdipFillRectangleI(g_, brush_, 0, 0, 5, -5), Ok);
  EXPECT_EQ(GdipFillEllipse(g_, brush_, 0, 0, -1, 5), Ok);
  EXPECT_EQ(GdipFillPieI(g_, brush_, 0, 0, 5, 0, 0, 90), Ok);
  EXPECT_EQ(GdipDrawEllipseI(g_, pen_, 0, 0, 0, 5), Ok);
  EXPECT_EQ(GdipDrawArc(g_, pen_, 0, 0, 5, -5, 0, 90), Ok);
  EXPECT_EQ(GdipDrawPieI(g_, pen_, 0, 0, -5, 5, 0, 90), Ok);
  EXPECT_EQ(GdipDrawRectangleI(g_, pen_, 0, 0, -1, 5), Ok);
  EXPECT_EQ(rec_.calls, 0);
}

// The device gets the pen as it was set, so that a recording can write its
// unit; widths in real units keep their device size: converted to world
// units at the surface's resolution and through the transform's scale.
TEST_F(DrawSeamTest, PensArriveAsSetWithTheirWorldWidths) {
  // worldWidth is the pen's device width divided by the scale. Three points at 96 dpi are 3 / 72 *
  // 96 = 4 pixels, and a scale of 4 makes that 1; at 192 dpi it is 8 / 4 = 2. Two millimetres at
  // 254 dpi are 20 pixels, and 20 / 10 = 2. Pixel widths skip the resolution, so 5 / 0.5 = 10.
  // Width 0 stays 0, with no minimum applied at this point.
  struct Case {
    float dpi, width;
    Unit unit;
    float scale, worldWidth;
  } cases[] = {
      {96, 3, UnitPoint, 4, 1.0f},        {192, 3, UnitPoint, 4, 2.0f},  {96, 1, UnitInch, 2, 48.0f},
      {96, 5, UnitPixel, 0.5f, 10.0f},    {96, 5, UnitDisplay, 1, 5.0f}, {300, 6, UnitDocument, 3, 2.0f},
      {254, 2, UnitMillimeter, 10, 2.0f}, {96, 0, UnitPoint, 4, 0.0f},
  };
  for (const Case& c : cases) {
    // Resolution is fixed when a surface is built, so each case needs its own.
    GpGraphics* g = surface(c.dpi, Ok);
    ASSERT_EQ(GdipScaleWorldTransform(g, c.scale, c.scale, MatrixOrderPrepend), Ok);
    GpPen* p = nullptr;
    ASSERT_EQ(GdipCreatePen1(0xFF000000u, c.width, c.unit, &p), Ok);
    GdipSetPenLineCap197819(p, LineCapRound, LineCapRound, DashCapFlat);
    GdipSetPenLineJoin(p, LineJoinBevel);
    GdipSetPenMiterLimit(p, 3);
    ASSERT_EQ(GdipDrawLineI(g, p, 0, 0, 5, 5), Ok);
    EXPECT_FLOAT_EQ(rec_.worldWidth, c.worldWidth) << c.width << " in unit " << c.unit << " at " << c.dpi;
    EXPECT_EQ(rec_.penWidth, c.width);
    EXPECT_EQ(rec_.penUnit, c.unit);
    // The rest of the pen travels with it.
    EXPECT_EQ(rec_.startCap, LineCapRound);
    EXPECT_EQ(rec_.join, LineJoinBevel);
    EXPECT_EQ(rec_.miter, 3.0f);
    // The pen itself is left as it was.
    REAL w = 0;
    GdipGetPenWidth(p, &w);
    EXPECT_EQ(w, c.width);
    GdipDeletePen(p);
  }
}

TEST_F(DrawSeamTest, TheDevicesAnswerIsTheCallsAnswer) {
  // The shapes drawn here are not empty, since an empty one would return Ok without reaching the
  // device and its answer.
  GpGraphics* g = surface(96, OutOfMemory);
  const PointF tri[] = {PointF(0, 0), PointF(5, 0), PointF(0, 5)};
  EXPECT_EQ(GdipFillPolygon(g, brush_, tri, 3, FillModeAlternate), OutOfMemory);
  EXPECT_EQ(GdipDrawLines(g, pen_, tri, 3), OutOfMemory);
  EXPECT_EQ(GdipFillRectangle(g, brush_, 0, 0, 2, 2), OutOfMemory);
}

// Angles are reduced before building: a huge start is taken modulo a turn
// and a sweep beyond a turn is one turn.
TEST_F(DrawSeamTest, ArcAnglesAreBounded) {
  ASSERT_EQ(GdipDrawArc(g_, pen_, 0, 0, 20, 10, 45, 360), Ok);
  qv::PathData turn = rec_.path;
  // 45 + 360 * 1000 = 360045 is held exactly by a float, so reducing it leaves exactly 45 and the
  // points can be compared for equality. The sweep of 1e30 is cut to 360.
  ASSERT_EQ(GdipDrawArc(g_, pen_, 0, 0, 20, 10, 45 + 360 * 1000, 1e30f), Ok);
  EXPECT_EQ(rec_.path.types, turn.types);
  ASSERT_EQ(rec_.path.size(), turn.size());
  for (size_t i = 0; i < turn.size(); ++i) {
    EXPECT_EQ(rec_.path.points[i].X, turn.points[i].X) << i;
    EXPECT_EQ(rec_.path.points[i].Y, turn.points[i].Y) << i;
  }
  ASSERT_EQ(GdipFillPie(g_, brush_, 0, 0, 20, 10, 0, -1e30f), Ok);
  EXPECT_EQ(rec_.what, Recorded::Fill);
  EXPECT_EQ(rec_.path.types.back() & kClose, kClose);
}

// Every overload of the wrapper's drawing methods reaches its flat call.
TEST_F(DrawSeamTest, GraphicsWrapperOverloadsReachTheDevice) {
  GpGraphics* native = surface(96, Ok);
  surfaces_.pop_back();  // the record deletes it
  Graphics gr(native, Ok);
  Pen pen(Color(255, 0, 0, 0), 1.0f);
  SolidBrush brush(Color(255, 0, 0, 0));
  // The wrapper starts around no path, and the flat call then fills in its nativePath. The one
  // rectangle added gives the 4 points expected of the path cases.
  GraphicsPath path(nullptr, Ok);
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path.nativePath), Ok);
  GdipAddPathRectangleI(path.nativePath, 1, 1, 4, 4);
  const PointF fp[] = {PointF(0, 0), PointF(5, 0), PointF(0, 5)};
  const Point ip[] = {Point(0, 0), Point(5, 0), Point(0, 5)};
  const RectF fr[] = {RectF(0, 0, 2, 2), RectF(3, 3, 2, 2)};
  const Rect ir[] = {Rect(0, 0, 2, 2), Rect(3, 3, 2, 2)};
  const RectF box(1, 1, 8, 6);
  const Rect ibox(1, 1, 8, 6);
  struct Case {
    const char* what;
    std::function<Status()> run;
    Recorded::What kind;
    // Curves count their Bezier points: an ellipse is a start and four curves of 3, so 13; a
    // quarter arc is 1 + 3 = 4; a quarter pie adds the centre, so 5. Rectangle outlines and
    // polygons do not repeat the first point.
    size_t size;  // points, or rectangles
  } cases[] = {
      {"FillRectangle RectF", [&] { return gr.FillRectangle(&brush, box); }, Recorded::Rects, 1},
      {"FillRectangle REAL", [&] { return gr.FillRectangle(&brush, 1.0f, 1.0f, 8.0f, 6.0f); }, Recorded::Rects, 1},
      {"FillRectangle Rect", [&] { return gr.FillRectangle(&brush, ibox); }, Recorded::Rects, 1},
      {"FillRectangle INT", [&] { return gr.FillRectangle(&brush, 1, 1, 8, 6); }, Recorded::Rects, 1},
      {"FillRectangles RectF", [&] { return gr.FillRectangles(&brush, fr, 2); }, Recorded::Rects, 2},
      {"FillRectangles Rect", [&] { return gr.FillRectangles(&brush, ir, 2); }, Recorded::Rects, 2},
      {"FillPolygon PointF", [&] { return gr.FillPolygon(&brush, fp, 3); }, Recorded::Fill, 3},
      {"FillPolygon Point", [&] { return gr.FillPolygon(&brush, ip, 3, FillModeWinding); }, Recorded::Fill, 3},
      {"FillEllipse RectF", [&] { return gr.FillEllipse(&brush, box); }, Recorded::Fill, 13},
      {"FillEllipse INT", [&] { return gr.FillEllipse(&brush, 1, 1, 8, 6); }, Recorded::Fill, 13},
      {"FillPie Rect", [&] { return gr.FillPie(&brush, ibox, 0.0f, 90.0f); }, Recorded::Fill, 5},
      {"FillPie REAL", [&] { return gr.FillPie(&brush, 1.0f, 1.0f, 8.0f, 6.0f, 0.0f, 90.0f); }, Recorded::Fill, 5},
      {"FillPath", [&] { return gr.FillPath(&brush, &path); }, Recorded::Fill, 4},
      {"DrawLine REAL", [&] { return gr.DrawLine(&pen, 0.0f, 0.0f, 5.0f, 5.0f); }, Recorded::Stroke, 2},
      {"DrawLine Point", [&] { return gr.DrawLine(&pen, ip[0], ip[1]); }, Recorded::Stroke, 2},
      {"DrawLine PointF", [&] { return gr.DrawLine(&pen, fp[0], fp[1]); }, Recorded::Stroke, 2},
      {"DrawLines Point", [&] { return gr.DrawLines(&pen, ip, 3); }, Recorded::Stroke, 3},
      {"DrawRectangle RectF", [&] { return gr.DrawRectangle(&pen, box); }, Recorded::Stroke, 4},
      {"DrawRectangle INT", [&] { return gr.DrawRectangle(&pen, 1, 1, 8, 6); }, Recorded::Stroke, 4},
      {"DrawEllipse Rect", [&] { return gr.DrawEllipse(&pen, ibox); }, Recorded::Stroke, 13},
      {"DrawArc RectF", [&] { return gr.DrawArc(&pen, box, 0.0f, 90.0f); }, Recorded::Stroke, 4},
      {"DrawArc INT", [&] { return gr.DrawArc(&pen, 1, 1, 8, 6, 0.0f, 90.0f); }, Recorded::Stroke, 4},
      {"DrawPie Rect", [&] { return gr.DrawPie(&pen, ibox, 0.0f, 90.0f); }, Recorded::Stroke, 5},
      {"DrawPie REAL", [&] { return gr.DrawPie(&pen, 1.0f, 1.0f, 8.0f, 6.0f, 0.0f, 90.0f); }, Recorded::Stroke, 5},
      {"DrawPath", [&] { return gr.DrawPath(&pen, &path); }, Recorded::Stroke, 4},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that a count of 1 means this call alone and a path left by an
    // earlier one cannot pass for its result.
    rec_ = Recorded();
    EXPECT_EQ(c.run(), Ok) << c.what;
    EXPECT_EQ(rec_.calls, 1) << c.what;
    EXPECT_EQ(rec_.what, c.kind) << c.what;
    EXPECT_EQ(c.kind == Recorded::Rects ? rec_.rects.size() : rec_.path.size(), c.size) << c.what;
  }
  // A missing pen or brush is the caller's fault, kept in the record.
  EXPECT_EQ(gr.DrawLine(static_cast<Pen*>(nullptr), 0, 0, 1, 1), InvalidParameter);
  EXPECT_EQ(gr.FillPath(&brush, nullptr), InvalidParameter);
  EXPECT_EQ(gr.GetLastStatus(), InvalidParameter);
}

// The device must see as many points as the path itself reports, for a fill and for a stroke.
// Winding is a non-zero value, so a mode left at zero would show.
TEST_F(DrawSeamTest, PathsGoAsTheyAre) {
  GpPath* path = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeWinding, &path), Ok);
  GdipAddPathLine(path, 0, 0, 10, 0);
  GdipAddPathEllipse(path, 2, 2, 6, 6);
  ASSERT_EQ(GdipFillPath(g_, brush_, path), Ok);
  ASSERT_EQ(rec_.what, Recorded::Fill);
  EXPECT_EQ(rec_.path.fillMode, FillModeWinding);
  INT n = 0;
  GdipGetPointCount(path, &n);
  EXPECT_EQ(rec_.path.size(), size_t(n));
  ASSERT_EQ(GdipDrawPath(g_, pen_, path), Ok);
  EXPECT_EQ(rec_.what, Recorded::Stroke);
  EXPECT_EQ(rec_.path.size(), size_t(n));
  GdipDeletePath(path);
}

}  // namespace
