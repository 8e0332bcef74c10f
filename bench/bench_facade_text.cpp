// The facade's DrawText on a 1024 x 1024 32bppPARGB layer made by
// CreateLayer: 1,000 labels of 12 characters in the font CreateFont makes
// for Arial at lfHeight -12, text anti-aliasing on, drawn
//   - directly (no halo, shadow or box, angle 0),
//   - with a halo 2 px wide (drawn as glyph outlines),
//   - turned by 30 degrees (angle 300),
//   - with a drop shadow (offset 2, 2), and with a background box,
// and the same labels measured with GdipMeasureString, the font's native
// handle and the generic typographic format. Each benchmark first draws
// (or measures) one label and skips with an error when nothing came of it.
// The per_label counter is the time per label; target_us is the budget
// a label of that kind has on a map redraw.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "facade/qvgdiplus_impl.h"

namespace {

using qvbench::Dice;

constexpr int kSize = 1024;
constexpr int kLabels = 1000;
constexpr int kLabelLength = 12;
constexpr uint32_t kSeed = 20240612;
constexpr QVColor kInk = 0xFF202020u;
constexpr QVColor kHaloColour = 0xFFFFFFFFu;
constexpr QVColor kShadowColour = 0x80000000u;
constexpr QVColor kBoxColour = 0xFFF0E8C0u;
constexpr double kDirectTargetUs = 15.0;
constexpr double kHaloTargetUs = 40.0;

// Labels of letters and spaces at seeded baseline points that keep an
// unturned label on the surface.
struct Label {
  std::string text;
  std::u16string wide;
  int x;
  int y;
};

const std::vector<Label>& labels() {
  static const std::vector<Label> made = [] {
    std::vector<Label> all;
    Dice dice(kSeed);
    for (int i = 0; i < kLabels; ++i) {
      Label l;
      for (int k = 0; k < kLabelLength; ++k)
        l.text.push_back(char(dice.between(0, 3) == 0 ? ' ' : 'a' + dice.between(0, 25)));
      l.wide.assign(l.text.begin(), l.text.end());  // ASCII widens one to one
      l.x = dice.between(0, kSize - 100);
      l.y = dice.between(20, kSize - 6);
      all.push_back(l);
    }
    return all;
  }();
  return made;
}

// A facade (which starts the platform), its layer, font and brush, and a
// copy of the generic typographic format for measuring.
class TextScene {
 public:
  TextScene() {
    facade.CreateLayer(kSize, kSize, 1, &layer, &graphics);
    if (!graphics || graphics->GetLastStatus() != Gdiplus::Ok) return;
    facade.SetTextAntiAlias(graphics, 1);
    LOGFONTA description;
    std::memset(&description, 0, sizeof(description));
    description.lfHeight = -12;
    description.lfWeight = 400;
    std::strcpy(description.lfFaceName, "Arial");
    facade.CreateFont(&description, graphics, &font);
    facade.CreateSolidBrush(&kInk, &brush);
    GpStringFormat* generic = nullptr;
    if (GdipStringFormatGetGenericTypographic(&generic) == Gdiplus::Ok) GdipCloneStringFormat(generic, &format);
  }
  ~TextScene() {
    if (format) GdipDeleteStringFormat(format);
    facade.DeleteBrush(&brush);
    facade.DeleteFont(&font);
    facade.DeleteLayer(&layer, &graphics);
  }

  bool made() const {
    return layer && layer->GetLastStatus() == Gdiplus::Ok && graphics && graphics->GetLastStatus() == Gdiplus::Ok &&
           font && font->GetLastStatus() == Gdiplus::Ok && brush && format;
  }

  void clear() { GdipGraphicsClear(graphics->nativeGraphics, 0); }

  // Whether any pixel of the layer has coverage (the layer starts clear).
  bool anyPixelLit() {
    Gdiplus::BitmapData data;
    const Gdiplus::Rect whole(0, 0, kSize, kSize);
    if (GdipBitmapLockBits(layer->nativeBitmap(), &whole, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) !=
        Gdiplus::Ok)
      return false;
    bool lit = false;
    for (UINT y = 0; y < data.Height && !lit; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(data.Scan0) +
                                                              static_cast<std::ptrdiff_t>(y) * data.Stride);
      for (UINT x = 0; x < data.Width && !lit; ++x) lit = (row[x] >> 24) != 0;
    }
    GdipBitmapUnlockBits(layer->nativeBitmap(), &data);
    return lit;
  }

  QVGdiPlusImpl facade;
  Gdiplus::Bitmap* layer = nullptr;
  Gdiplus::Graphics* graphics = nullptr;
  Gdiplus::Font* font = nullptr;
  Gdiplus::Brush* brush = nullptr;
  GpStringFormat* format = nullptr;
};

TextScene& scene() {
  static TextScene s;
  return s;
}

// How a label is drawn.
struct Style {
  int angle;
  BYTE halo;
  int haloWidth;
  BYTE shadow = 0;
  BYTE box = 0;
};

bool drawLabel(TextScene& s, const Label& l, const Style& style) {
  return s.facade.DrawText(l.x, l.y, l.text.c_str(), int(l.text.size()), style.angle, s.graphics, s.font, s.brush,
                           style.halo, style.haloWidth, kHaloColour, style.shadow, 2, 2, kShadowColour, style.box, 2,
                           kBoxColour, 0);
}

bool measureLabel(TextScene& s, const Label& l, Gdiplus::RectF* box) {
  const Gdiplus::RectF layout(float(l.x), float(l.y), 0.f, 0.f);
  return GdipMeasureString(s.graphics->nativeGraphics, reinterpret_cast<const WCHAR*>(l.wide.c_str()), -1,
                           s.font->nativeFont, &layout, s.format, box, nullptr, nullptr) == Gdiplus::Ok;
}

// Seconds per label as a counter (the reporter shows it with its SI prefix,
// e.g. 12.3us).
void reportPerLabel(benchmark::State& state, double targetUs) {
  state.SetItemsProcessed(int64_t(state.iterations()) * kLabels);
  state.counters["per_label"] = benchmark::Counter(double(state.iterations()) * kLabels,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (targetUs > 0) state.counters["target_us"] = targetUs;
}

void drawLabels(benchmark::State& state, const Style& style, double targetUs) {
  TextScene& s = scene();
  if (!s.made()) {
    state.SkipWithError("the facade could not make the layer, font or brush");
    return;
  }
  const std::vector<Label>& all = labels();
  s.clear();
  if (!drawLabel(s, all[0], style) || !s.anyPixelLit()) {
    state.SkipWithError("DrawText drew nothing on the layer");
    return;
  }
  int failures = 0;
  for (auto _ : state) {
    for (const Label& l : all) failures += drawLabel(s, l, style) ? 0 : 1;
  }
  if (failures) {
    state.SkipWithError("DrawText failed while timed");
    return;
  }
  reportPerLabel(state, targetUs);
}

void BM_FacadeTextDirect(benchmark::State& state) { drawLabels(state, Style{0, 0, 0}, kDirectTargetUs); }
BENCHMARK(BM_FacadeTextDirect)->Unit(benchmark::kMillisecond);

void BM_FacadeTextHalo(benchmark::State& state) { drawLabels(state, Style{0, 1, 2}, kHaloTargetUs); }
BENCHMARK(BM_FacadeTextHalo)->Unit(benchmark::kMillisecond);

void BM_FacadeTextRotated(benchmark::State& state) { drawLabels(state, Style{300, 0, 0}, 0); }
BENCHMARK(BM_FacadeTextRotated)->Unit(benchmark::kMillisecond);

void BM_FacadeTextShadow(benchmark::State& state) { drawLabels(state, Style{0, 0, 0, 1, 0}, 0); }
BENCHMARK(BM_FacadeTextShadow)->Unit(benchmark::kMillisecond);

void BM_FacadeTextBox(benchmark::State& state) { drawLabels(state, Style{0, 0, 0, 0, 1}, 0); }
BENCHMARK(BM_FacadeTextBox)->Unit(benchmark::kMillisecond);

void BM_FacadeFontMeasure(benchmark::State& state) {
  TextScene& s = scene();
  if (!s.made()) {
    state.SkipWithError("the facade could not make the layer, font or brush");
    return;
  }
  const std::vector<Label>& all = labels();
  Gdiplus::RectF box(0.f, 0.f, 0.f, 0.f);
  if (!measureLabel(s, all[0], &box) || !(box.Width > 0) || !(box.Height > 0)) {
    state.SkipWithError("GdipMeasureString measured nothing");
    return;
  }
  int failures = 0;
  for (auto _ : state) {
    for (const Label& l : all) failures += measureLabel(s, l, &box) ? 0 : 1;
    benchmark::DoNotOptimize(box);
  }
  if (failures) {
    state.SkipWithError("GdipMeasureString failed while timed");
    return;
  }
  reportPerLabel(state, 0);
}
BENCHMARK(BM_FacadeFontMeasure)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
