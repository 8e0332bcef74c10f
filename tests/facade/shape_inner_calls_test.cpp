// The shape, arc and brush operations reach their inner operations through
// the interface: a derived facade that logs and can change GetAntiAlias,
// SetAntiAlias, VectorAngle and CreateSolidBrush sees every inner call, and
// its answers change what the outer operation does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "facade/shape_test_support.h"

using Gdiplus::Brush;
using Gdiplus::Graphics;
using Gdiplus::Ok;
using Gdiplus::Point;
using Gdiplus::Rect;
using Gdiplus::Status;
using qvshapetest::kPaper;
using qvshapetest::lit;

namespace {

// Overrides four facade operations so that each records its call and then, unless a prepared angle
// is waiting, runs the base version. The tests send tables of drawing lambdas through the
// QVGdiPlus interface and compare the records with the calls an operation should make. Two fields,
// antiAliasAnswer and angleAnswers, replace answers to show that the outer operation really uses
// them. The records pile up over the life of the facade, including calls made while the fixture
// sets up, so a test clears them just before the call it examines.
class LoggingFacade : public QVGdiPlusImpl {
 public:
  int GetAntiAlias(Graphics* g) override {
    log.push_back("GetAntiAlias");
    // The base version runs even when its answer is replaced, and the qualified name keeps the
    // call from coming back to this override.
    const int answer = QVGdiPlusImpl::GetAntiAlias(g);
    return antiAliasAnswer >= 0 ? antiAliasAnswer : answer;
  }
  Status SetAntiAlias(Graphics* g, int on) override {
    log.push_back("SetAntiAlias " + std::to_string(on));
    return QVGdiPlusImpl::SetAntiAlias(g, on);
  }
  double VectorAngle(double y, double x) override {
    // Kept apart from log, so the pie and arc entries can be held to the same anti-alias log as
    // the other shapes. Pairs are stored in argument order, y first.
    vectors.emplace_back(y, x);
    // Prepared answers are used up from the front, one per call; once they run out, the base
    // version answers again.
    if (!angleAnswers.empty()) {
      const double a = angleAnswers.front();
      angleAnswers.erase(angleAnswers.begin());
      return a;
    }
    return QVGdiPlusImpl::VectorAngle(y, x);
  }
  void CreateSolidBrush(const QVColor* color, Brush** brush) override {
    log.push_back("CreateSolidBrush");
    // A null colour is recorded as 0, so it looks the same as transparent black in this list.
    colors.push_back(color ? *color : 0);
    QVGdiPlusImpl::CreateSolidBrush(color, brush);
  }

  std::vector<std::string> log;
  int antiAliasAnswer = -1;  // -1: the real answer
  std::vector<std::pair<double, double>> vectors;
  std::vector<double> angleAnswers;  // answered first, then the real ones
  std::vector<QVColor> colors;
};

using InnerShapeCalls = qvshapetest::ShapeFixture<LoggingFacade>;
using Log = std::vector<std::string>;
using Draw = std::function<bool(QVGdiPlus&, Graphics*, Gdiplus::Pen*, Brush*)>;

// The centre is (4 + 10, 5 + 8) = (14, 13). The pie and arc entries below pass (30, 13), straight
// to the right of it, and (14, 0), straight above. Both lie outside the box, since the points only
// give directions.
const Rect kBox(4, 5, 20, 16);
const Point kTriangle[] = {{4, 4}, {26, 8}, {10, 27}};

// Every entry has the same signature, so one loop can run them all; a lambda ignores the pen or
// brush it has no use for. An operation that fills belongs here, even if it also outlines.
const std::vector<std::pair<const char*, Draw>> kFills = {
    {"FillPolygon",
     [](QVGdiPlus& f, Graphics* g, Gdiplus::Pen*, Brush* b) { return f.FillPolygon(kTriangle, 3, g, b); }},
    {"FillRect", [](QVGdiPlus& f, Graphics* g, Gdiplus::Pen*, Brush* b) { return f.FillRect(&kBox, g, b); }},
    {"FillEllipse", [](QVGdiPlus& f, Graphics* g, Gdiplus::Pen*, Brush* b) { return f.FillEllipse(&kBox, g, b); }},
    {"FillPie",
     [](QVGdiPlus& f, Graphics* g, Gdiplus::Pen*, Brush* b) { return f.FillPie(&kBox, 30, 13, 14, 0, g, b); }},
    {"DrawRoundRect filled",
     [](QVGdiPlus& f, Graphics* g, Gdiplus::Pen*, Brush* b) { return f.DrawRoundRect(&kBox, 6, 6, g, b, nullptr); }},
    {"DrawRoundRect filled and outlined",
     [](QVGdiPlus& f, Graphics* g, Gdiplus::Pen* p, Brush* b) { return f.DrawRoundRect(&kBox, 6, 6, g, b, p); }},
};

// Operations that use only the pen. They must make no logged call at all, whatever the fill flag
// says.
const std::vector<std::pair<const char*, Draw>> kOutlinesAndLines = {
    {"DrawRect", [](QVGdiPlus& f, Graphics* g, Gdiplus::Pen* p, Brush*) { return f.DrawRect(&kBox, g, p); }},
    {"DrawEllipse", [](QVGdiPlus& f, Graphics* g, Gdiplus::Pen* p, Brush*) { return f.DrawEllipse(&kBox, g, p); }},
    {"DrawPie",
     [](QVGdiPlus& f, Graphics* g, Gdiplus::Pen* p, Brush*) { return f.DrawPie(&kBox, 30, 13, 14, 0, g, p); }},
    {"DrawArc",
     [](QVGdiPlus& f, Graphics* g, Gdiplus::Pen* p, Brush*) { return f.DrawArc(&kBox, 30, 13, 14, 0, g, p); }},
    {"DrawRoundRect outlined",
     [](QVGdiPlus& f, Graphics* g, Gdiplus::Pen* p, Brush*) { return f.DrawRoundRect(&kBox, 6, 6, g, nullptr, p); }},
    {"DrawPolyline",
     [](QVGdiPlus& f, Graphics* g, Gdiplus::Pen* p, Brush*) { return f.DrawPolyline(kTriangle, 3, g, p, 1); }},
    {"DrawLine", [](QVGdiPlus& f, Graphics* g, Gdiplus::Pen* p, Brush*) { return f.DrawLine(1, 2, 30, 29, g, p); }},
    {"DrawLinePoints",
     [](QVGdiPlus& f, Graphics* g, Gdiplus::Pen* p, Brush*) {
       const Point a(1, 2), b(30, 29);
       return f.DrawLinePoints(&a, &b, g, p);
     }},
};

TEST_F(InnerShapeCalls, FlagOffFillsSwitchThroughTheInterface) {
  facade.SetFillAntiAlias(0);
  for (const auto& fill : kFills) {
    for (int on : {0, 1}) {
      // The qualified call skips the override, so preparing the surface adds nothing to the log.
      ASSERT_EQ(facade.QVGdiPlusImpl::SetAntiAlias(graphics, on), Ok);
      facade.log.clear();
      EXPECT_TRUE(fill.second(facade, graphics, pen, brush)) << fill.first;
      // The old setting is read before it is changed, then put back. With on = 0 the log ends in
      // two "SetAntiAlias 0" entries: the fill switches even when the surface is already aliased.
      EXPECT_EQ(facade.log, (Log{"GetAntiAlias", "SetAntiAlias 0", "SetAntiAlias " + std::to_string(on)}))
          << fill.first;
    }
  }
}

// What the derived GetAntiAlias answers is what the fill puts back.
TEST_F(InnerShapeCalls, TheFillPutsBackTheDerivedAnswer) {
  facade.SetFillAntiAlias(0);
  facade.antiAliasAnswer = 1;
  for (const auto& fill : kFills) {
    // The surface is really aliased, so the true answer would be 0. Ending up anti-aliased can
    // only come from the replaced answer 1.
    ASSERT_EQ(graphics->SetSmoothingMode(Gdiplus::SmoothingModeNone), Ok);
    fill.second(facade, graphics, pen, brush);
    EXPECT_EQ(graphics->GetSmoothingMode(), Gdiplus::SmoothingModeAntiAlias) << fill.first;
  }
}

TEST_F(InnerShapeCalls, FlagOnFillsAndAllOutlinesLeaveTheSwitchAlone) {
  for (const auto& fill : kFills) {
    facade.log.clear();
    EXPECT_TRUE(fill.second(facade, graphics, pen, brush)) << fill.first;
    // Empty means that the fill does not even ask for the current setting while the flag is on.
    EXPECT_EQ(facade.log, Log{}) << fill.first;
  }
  facade.SetFillAntiAlias(0);  // outlines and lines never look at the flag
  for (const auto& op : kOutlinesAndLines) {
    facade.log.clear();
    EXPECT_TRUE(op.second(facade, graphics, pen, brush)) << op.first;
    EXPECT_EQ(facade.log, Log{}) << op.first;
  }
}

// Each arc operation asks VectorAngle twice, for the start and then the end
// point, with each component scaled by the other axis's radius.
TEST_F(InnerShapeCalls, ArcsAskVectorAngleForBothPoints) {
  const Rect wide(2, 8, 28, 14);  // cx = 16, cy = 15, rx = 14, ry = 7
  // The pairs are (-98, 98) and (-98, -98). Multiplying y by rx and x by ry gives the same
  // direction as dividing each by its own radius, which turns the ellipse into a circle. As rx and
  // ry differ, swapped radii would show: the first pair would be (-49, 196).
  const std::vector<std::pair<double, double>> expected = {{14.0 * (8 - 15), 7.0 * (30 - 16)},
                                                           {14.0 * (8 - 15), 7.0 * (2 - 16)}};
  const std::vector<std::pair<const char*, std::function<bool()>>> arcs = {
      {"DrawArc", [&] { return facade.DrawArc(&wide, 30, 8, 2, 8, graphics, pen); }},
      {"DrawPie", [&] { return facade.DrawPie(&wide, 30, 8, 2, 8, graphics, pen); }},
      {"FillPie", [&] { return facade.FillPie(&wide, 30, 8, 2, 8, graphics, brush); }},
  };
  for (const auto& arc : arcs) {
    facade.vectors.clear();
    EXPECT_TRUE(arc.second()) << arc.first;
    EXPECT_EQ(facade.vectors, expected) << arc.first;
  }
}

// A derived VectorAngle's answers make the arc: answering 0 for the start
// point and 90 for the end point gives the platform start 90, sweep 270.
TEST_F(InnerShapeCalls, DerivedVectorAngleDecidesTheArc) {
  const Rect r(2, 2, 28, 28);
  // Consumed in call order, so 0 goes to the start point and 90 to the end point. The platform arc
  // begins at the end point's angle and runs on to the start point's: 0 - 90 + 360 = 270.
  facade.angleAnswers = {0, 90};
  EXPECT_TRUE(facade.FillPie(&r, 16, 2, 30, 16, graphics, brush));  // really 270 and 0
  ASSERT_EQ(GdipFillPieI(refNative(), brush->nativeBrush, 2, 2, 28, 28, 90, 270), Ok);
  // Without this check two blank canvases would also count as the same picture.
  EXPECT_GT(lit(canvas), 0);
  EXPECT_TRUE(samePictures("derived-vector-angle"));
}

TEST_F(InnerShapeCalls, SolidBrushFromBytesGoesThroughCreateSolidBrush) {
  facade.log.clear();  // the fixture made its brush
  facade.colors.clear();
  Brush* made = nullptr;
  facade.CreateSolidBrushArgb(0x80, 0xFF, 0x00, 0x10, &made);
  EXPECT_EQ(facade.log, Log{"CreateSolidBrush"});
  // The bytes are already packed when the override sees them: 0x80, 0xFF, 0x00, 0x10 become
  // 0x80FF0010.
  EXPECT_EQ(facade.colors, std::vector<QVColor>{0x80FF0010u});
  ASSERT_NE(made, nullptr);
  facade.DeleteBrush(&made);
}

}  // namespace
