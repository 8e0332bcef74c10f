// Shapes whose rows are crossed by many edges, and long text drawn as
// outlines, through the flat API on a 1024 x 1024 32bppPARGB bitmap:
//   - a star-shaped "land" polygon of N vertices at random radii
//     (GdipFillPolygon), aliased and anti-aliased;
//   - a jittered road of N points across the surface stroked 2 px wide with round joins
//     (GdipDrawLines), aliased, anti-aliased and dashed;
//   - a haloed line of N characters: the glyph outline (GdipAddPathString,
//     12 px sans-serif) widened 3 px (GdipWidenPath) and filled, then the
//     outline filled, and the outline drawn with a 3 px pen (GdipDrawPath),
//     anti-aliased and aliased, and the halo anti-aliased on a line turned
//     40 degrees.
// The cost of one drawing should grow linearly with N (N log N at worst).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

using namespace Gdiplus;

constexpr int kSize = 1024;

struct Platform {
  ULONG_PTR token = 0;
  Platform() {
    GdiplusStartupInput in;
    GdiplusStartup(&token, &in, nullptr);
  }
};

struct Canvas {
  GpBitmap* bitmap = nullptr;
  GpGraphics* graphics = nullptr;
  GpSolidFill* brush = nullptr;
  GpPen* pen = nullptr;
  Canvas() {
    static Platform platform;
    GdipCreateBitmapFromScan0(kSize, kSize, 0, PixelFormat32bppPARGB, nullptr, &bitmap);
    GdipGetImageGraphicsContext(bitmap, &graphics);
    GdipCreateSolidFill(0xC0306090u, &brush);
    GdipCreatePen1(0xC0903020u, 2.0f, UnitPixel, &pen);
    GdipSetPenLineJoin(pen, LineJoinRound);
  }
  bool made() const { return bitmap && graphics && brush && pen; }
  void smooth(bool on) { GdipSetSmoothingMode(graphics, on ? SmoothingModeAntiAlias : SmoothingModeNone); }
};

Canvas& canvas() {
  static Canvas c;
  return c;
}

// Vertices at growing angles around the centre, at random radii from 35%
// to 100% of 480 px: a simple polygon whose middle rows cross thousands of
// edges once N is large.
std::vector<PointF> landPolygon(int n) {
  qvbench::Dice dice(20240613);
  std::vector<PointF> points;
  for (int i = 0; i < n; ++i) {
    const double a = 6.283185307179586 * i / n;
    const double r = 480.0 * dice.between(35, 100) / 100.0;
    points.emplace_back(float(512 + r * std::cos(a)), float(512 + r * std::sin(a)));
  }
  return points;
}

// A road across the surface: n points left to right, jittered up to 4 px
// about the middle row, so the few rows it covers each cross nearly all of
// its edges.
std::vector<PointF> road(int n) {
  qvbench::Dice dice(20240614);
  std::vector<PointF> points;
  for (int i = 0; i < n; ++i)
    points.emplace_back(float(1.0 + 1020.0 * i / n), float(512 + dice.between(-40, 40) / 10.0));
  return points;
}

void fillLand(benchmark::State& state, bool antialias) {
  Canvas& c = canvas();
  if (!c.made()) return state.SkipWithError("no canvas");
  const std::vector<PointF> points = landPolygon(int(state.range(0)));
  c.smooth(antialias);
  for (auto _ : state)
    if (GdipFillPolygon(c.graphics, c.brush, points.data(), INT(points.size()), FillModeAlternate) != Ok)
      return state.SkipWithError("GdipFillPolygon failed");
  state.SetComplexityN(state.range(0));
}

void strokeLines(benchmark::State& state, bool antialias, DashStyle dash = DashStyleSolid) {
  Canvas& c = canvas();
  if (!c.made()) return state.SkipWithError("no canvas");
  const std::vector<PointF> points = road(int(state.range(0)));
  c.smooth(antialias);
  GdipSetPenDashStyle(c.pen, dash);
  for (auto _ : state)
    if (GdipDrawLines(c.graphics, c.pen, points.data(), INT(points.size())) != Ok)
      return state.SkipWithError("GdipDrawLines failed");
  GdipSetPenDashStyle(c.pen, DashStyleSolid);
  state.SetComplexityN(state.range(0));
}

void BM_LandAliased(benchmark::State& state) { fillLand(state, false); }
void BM_LandAntialiased(benchmark::State& state) { fillLand(state, true); }
void BM_PolylineAliased(benchmark::State& state) { strokeLines(state, false); }
void BM_PolylineAntialiased(benchmark::State& state) { strokeLines(state, true); }
void BM_PolylineDashed(benchmark::State& state) { strokeLines(state, true, DashStyleDash); }
BENCHMARK(BM_LandAliased)->Arg(2002)->Arg(20002)->Arg(200002)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LandAntialiased)->Arg(2002)->Arg(20002)->Arg(200002)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolylineAliased)->Arg(2000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolylineAntialiased)->Arg(2000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolylineDashed)->Arg(2000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A line of n letters and spaces as a glyph outline at (4, 40).
struct TextOutline {
  GpFontFamily* family = nullptr;
  GpStringFormat* format = nullptr;
  GpPath* outline = nullptr;
  GpPen* widener = nullptr;
  explicit TextOutline(int n) {
    canvas();  // starts the platform
    const std::u16string name = u"Arial";
    GdipCreateFontFamilyFromName(reinterpret_cast<const WCHAR*>(name.c_str()), nullptr, &family);
    GpStringFormat* generic = nullptr;
    if (GdipStringFormatGetGenericTypographic(&generic) == Ok) GdipCloneStringFormat(generic, &format);
    qvbench::Dice dice(20240615);
    std::u16string text;
    for (int i = 0; i < n; ++i) text.push_back(char16_t(dice.between(0, 4) == 0 ? ' ' : 'a' + dice.between(0, 25)));
    GdipCreatePath(FillModeWinding, &outline);
    const RectF at(4, 40, 0, 0);
    if (family && format && outline)
      GdipAddPathString(outline, reinterpret_cast<const WCHAR*>(text.c_str()), INT(text.size()), family,
                        FontStyleRegular, 12.0f, &at, format);
    GdipCreatePen1(0xFFFFFFFFu, 3.0f, UnitWorld, &widener);
    GdipSetPenLineJoin(widener, LineJoinRound);
  }
  ~TextOutline() {
    GdipDeletePen(widener);
    GdipDeletePath(outline);
    GdipDeleteStringFormat(format);
    GdipDeleteFontFamily(family);
  }
  bool made() const { return family && format && outline && widener; }
};

void textHalo(benchmark::State& state, bool antialias, float turn = 0) {
  Canvas& c = canvas();
  TextOutline t(int(state.range(0)));
  if (!c.made() || !t.made()) return state.SkipWithError("no canvas or outline");
  c.smooth(antialias);
  GdipResetWorldTransform(c.graphics);
  if (turn != 0) GdipRotateWorldTransform(c.graphics, turn, MatrixOrderAppend);
  for (auto _ : state) {
    GpPath* halo = nullptr;
    bool ok = GdipClonePath(t.outline, &halo) == Ok && GdipWidenPath(halo, t.widener, nullptr, 0.25f) == Ok &&
              GdipFillPath(c.graphics, c.brush, halo) == Ok && GdipFillPath(c.graphics, c.brush, t.outline) == Ok;
    GdipDeletePath(halo);
    if (!ok) return state.SkipWithError("halo failed");
  }
  GdipResetWorldTransform(c.graphics);
  state.SetComplexityN(state.range(0));
}

void textStroke(benchmark::State& state, bool antialias) {
  Canvas& c = canvas();
  TextOutline t(int(state.range(0)));
  if (!c.made() || !t.made()) return state.SkipWithError("no canvas or outline");
  c.smooth(antialias);
  for (auto _ : state)
    if (GdipDrawPath(c.graphics, t.widener, t.outline) != Ok) return state.SkipWithError("GdipDrawPath failed");
  state.SetComplexityN(state.range(0));
}

void BM_TextHalo(benchmark::State& state) { textHalo(state, true); }
void BM_TextHaloAliased(benchmark::State& state) { textHalo(state, false); }
// Turned 40 degrees: the run crosses the surface's rows one or two glyphs
// at a time.
void BM_TextHaloTurned(benchmark::State& state) { textHalo(state, true, 40); }
void BM_TextOutlineStroke(benchmark::State& state) { textStroke(state, true); }
void BM_TextOutlineStrokeAliased(benchmark::State& state) { textStroke(state, false); }
BENCHMARK(BM_TextHalo)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextHaloTurned)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextHaloAliased)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextOutlineStroke)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextOutlineStrokeAliased)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
