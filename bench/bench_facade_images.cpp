// The facade's bitmap and layer operations on seeded workloads:
//   - 5,000 recoloured 16 x 16 symbols (black ink on a white background,
//     the ink recoloured, the background keyed out, full opacity) drawn at
//     random positions onto a 1024 x 1024 layer made by CreateLayer, through
//     DrawBitmap and through the flat calls DrawBitmap makes for such a draw
//     (a fresh image attribute set, its remap table and wrap mode, the
//     draw, the disposal), so that the facade's own cost shows. A third
//     way reuses one attribute set per colour, to show what building the
//     set for every draw costs;
//   - the same symbols on a surface whose clip is empty, where nothing is
//     drawn and the difference is the facade's cost per call;
//   - a 1024 x 768 layer scrolled by (-40, 25) through ScrollLayer, with and
//     without the clear flag. The layer's picture is restored before every
//     scroll, outside the timed part, so every scroll moves the same pixels.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "facade/qvgdiplus_impl.h"

namespace {

using Gdiplus::Rect;
using qvbench::Dice;

constexpr int kSurface = 1024;
constexpr int kSymbol = 16;
constexpr int kSymbolDraws = 5000;
constexpr int kScrollWidth = 1024;
constexpr int kScrollHeight = 768;
constexpr int kScrollDx = -40;
constexpr int kScrollDy = 25;
constexpr uint32_t kSeed = 20240611;
constexpr QVColor kWhite = 0xFFFFFFFFu;
constexpr QVColor kBlack = 0xFF000000u;

// Map symbols as the host keeps them: black ink on a white background.
enum SymbolShape { kDisc, kSquare, kTriangle, kCross, kShapeCount };

bool inked(SymbolShape shape, int x, int y) {
  const int cx = 2 * x - (kSymbol - 1), cy = 2 * y - (kSymbol - 1);  // doubled, centred
  switch (shape) {
    case kDisc:
      return cx * cx + cy * cy <= 13 * 13;
    case kSquare:
      return x >= 2 && x < kSymbol - 2 && y >= 2 && y < kSymbol - 2;
    case kTriangle:
      return y >= 2 && y < kSymbol - 1 && 2 * std::abs(cx) <= 2 * y;
    default:
      return std::abs(cx) <= 3 || std::abs(cy) <= 3;
  }
}

Gdiplus::Bitmap* makeSymbol(SymbolShape shape) {
  auto* bitmap = new Gdiplus::Bitmap(kSymbol, kSymbol, PixelFormat32bppARGB);
  if (!bitmap || bitmap->lastResult != Gdiplus::Ok) return bitmap;
  for (int y = 0; y < kSymbol; ++y)
    for (int x = 0; x < kSymbol; ++x)
      GdipBitmapSetPixel(bitmap->nativeBitmap(), x, y, inked(shape, x, y) ? kBlack : kWhite);
  return bitmap;
}

struct SymbolDraw {
  int shape;
  int colour;  // index into kInks
  Rect dst;
};

constexpr QVColor kInks[] = {0xFFCC2020u, 0xFF2060C0u, 0xFF208040u, 0xFFE0A000u, 0xFF703090u};
constexpr int kInkCount = int(sizeof(kInks) / sizeof(kInks[0]));

const std::vector<SymbolDraw>& symbolDraws() {
  static const std::vector<SymbolDraw> draws = [] {
    std::vector<SymbolDraw> made;
    Dice dice(kSeed);
    for (int i = 0; i < kSymbolDraws; ++i) {
      SymbolDraw d;
      d.shape = dice.between(0, kShapeCount - 1);
      d.colour = dice.between(0, kInkCount - 1);
      d.dst = Rect(dice.between(0, kSurface - kSymbol), dice.between(0, kSurface - kSymbol), kSymbol, kSymbol);
      made.push_back(d);
    }
    return made;
  }();
  return draws;
}

// The flat calls of DrawBitmap with recolouring on, the white background
// keyed out and opacity 255: no colour matrix and no compositing switch.
GpStatus flatSymbol(GpGraphics* g, GpImage* image, const Rect& dst, const Rect& src, QVColor ink) {
  GpImageAttributes* attributes = nullptr;
  GdipCreateImageAttributes(&attributes);
  const Gdiplus::ColorMap table[2] = {{kBlack, ink}, {kWhite, kWhite & 0x00FFFFFFu}};
  GdipSetImageAttributesRemapTable(attributes, Gdiplus::ColorAdjustTypeBitmap, TRUE, 2, table);
  GdipSetImageAttributesWrapMode(attributes, Gdiplus::WrapModeTileFlipXY, kBlack, FALSE);
  const GpStatus status = GdipDrawImageRectRectI(g, image, dst.X, dst.Y, dst.Width, dst.Height, src.X, src.Y, src.Width,
                                                 src.Height, Gdiplus::UnitPixel, attributes, nullptr, nullptr);
  GdipDisposeImageAttributes(attributes);
  return status;
}

// A facade (which starts the platform), the symbols, a 1024 x 1024 layer, a
// second surface on the layer's bitmap with an empty clip, and one attribute
// set per ink for the reused-attributes way.
class SymbolScene {
 public:
  SymbolScene() {
    for (int s = 0; s < kShapeCount; ++s) symbols[s] = makeSymbol(SymbolShape(s));
    facade.CreateLayer(kSurface, kSurface, 1, &layer, &graphics);
    if (layer && layer->lastResult == Gdiplus::Ok) clipped = qvbench::surfaceWithEmptyClip(layer);
    for (int c = 0; c < kInkCount; ++c) {
      GdipCreateImageAttributes(&reused[c]);
      const Gdiplus::ColorMap table[2] = {{kBlack, kInks[c]}, {kWhite, kWhite & 0x00FFFFFFu}};
      GdipSetImageAttributesRemapTable(reused[c], Gdiplus::ColorAdjustTypeBitmap, TRUE, 2, table);
      GdipSetImageAttributesWrapMode(reused[c], Gdiplus::WrapModeTileFlipXY, kBlack, FALSE);
    }
  }
  ~SymbolScene() {
    for (GpImageAttributes* a : reused) GdipDisposeImageAttributes(a);
    facade.DeleteGraphics(&clipped);
    facade.DeleteLayer(&layer, &graphics);
    for (Gdiplus::Bitmap* s : symbols) delete s;
  }

  // Whether everything was made and one facade draw recolours and keys as
  // expected: ink where the disc is, nothing where the background was.
  bool usable() {
    for (Gdiplus::Bitmap* s : symbols)
      if (!s || s->lastResult != Gdiplus::Ok) return false;
    if (!graphics || !clipped || graphics->lastResult != Gdiplus::Ok || clipped->lastResult != Gdiplus::Ok)
      return false;
    for (GpImageAttributes* a : reused)
      if (!a) return false;
    GdipGraphicsClear(graphics->nativeGraphics, 0);
    const Rect dst(0, 0, kSymbol, kSymbol), src(0, 0, kSymbol, kSymbol);
    if (!facade.DrawBitmap(symbols[kDisc], &dst, &src, 1, &kInks[0], 1, &kWhite, graphics, 255)) return false;
    Gdiplus::ARGB centre = 0, corner = 1;
    GdipBitmapGetPixel(layer->nativeBitmap(), kSymbol / 2, kSymbol / 2, &centre);
    GdipBitmapGetPixel(layer->nativeBitmap(), 0, 0, &corner);
    return centre == kInks[0] && (corner >> 24) == 0;
  }

  QVGdiPlusImpl facade;
  Gdiplus::Bitmap* symbols[kShapeCount] = {};
  Gdiplus::Bitmap* layer = nullptr;
  Gdiplus::Graphics* graphics = nullptr;
  Gdiplus::Graphics* clipped = nullptr;  // the layer's bitmap, empty clip
  GpImageAttributes* reused[kInkCount] = {};
};

SymbolScene& symbolScene() {
  static SymbolScene s;
  return s;
}

// Draws the workload both ways per iteration, chunk by chunk in alternating
// order (qvbench::timeBothWays). Counters: milliseconds per 5,000 symbols
// each way, microseconds per symbol, and the excess of the second way over
// the first in per cent.
template <class First, class Second>
void compare(benchmark::State& state, const char* firstName, const char* secondName, First first, Second second) {
  SymbolScene& s = symbolScene();
  if (!s.usable()) {
    state.SkipWithError("the facade cannot draw recoloured symbols on the layer");
    return;
  }
  const int items = int(symbolDraws().size());
  const qvbench::PairedTimes times = qvbench::timeBothWays(state, items, 250, [&](bool firstNow, int begin, int end) {
    return firstNow ? first(s, begin, end) : second(s, begin, end);
  });
  state.counters[std::string(firstName) + "_ms"] = times.firstMs;
  state.counters[std::string(secondName) + "_ms"] = times.secondMs;
  state.counters[std::string(firstName) + "_us_per_symbol"] = 1000.0 * times.firstMs / items;
  state.counters[std::string(secondName) + "_us_per_symbol"] = 1000.0 * times.secondMs / items;
  state.counters[std::string(secondName) + "_excess_%"] = qvbench::excessPercent(times.secondMs, times.firstMs);
}

const Rect kWholeSymbol(0, 0, kSymbol, kSymbol);

int flatSymbols(Gdiplus::Graphics* surface, SymbolScene& s, int begin, int end) {
  const auto& draws = symbolDraws();
  return qvbench::countFailures(begin, end, [&](int i) {
    const SymbolDraw& d = draws[i];
    return flatSymbol(surface->nativeGraphics, s.symbols[d.shape]->nativeImage, d.dst, kWholeSymbol, kInks[d.colour]) !=
           Gdiplus::Ok;
  });
}

int facadeSymbols(Gdiplus::Graphics* surface, SymbolScene& s, int begin, int end) {
  const auto& draws = symbolDraws();
  return qvbench::countFailures(begin, end, [&](int i) {
    const SymbolDraw& d = draws[i];
    return !s.facade.DrawBitmap(s.symbols[d.shape], &d.dst, &kWholeSymbol, 1, &kInks[d.colour], 1, &kWhite, surface,
                                255);
  });
}

int reusedSymbols(Gdiplus::Graphics* surface, SymbolScene& s, int begin, int end) {
  const auto& draws = symbolDraws();
  return qvbench::countFailures(begin, end, [&](int i) {
    const SymbolDraw& d = draws[i];
    return GdipDrawImageRectRectI(surface->nativeGraphics, s.symbols[d.shape]->nativeImage, d.dst.X, d.dst.Y, kSymbol,
                                  kSymbol, 0, 0, kSymbol, kSymbol, Gdiplus::UnitPixel, s.reused[d.colour], nullptr,
                                  nullptr) != Gdiplus::Ok;
  });
}

void BM_Symbols(benchmark::State& state) {
  compare(
      state, "flat", "facade", [](SymbolScene& s, int b, int e) { return flatSymbols(s.graphics, s, b, e); },
      [](SymbolScene& s, int b, int e) { return facadeSymbols(s.graphics, s, b, e); });
}

// What a fresh attribute set per draw costs: the flat calls as the facade
// makes them against one prepared set per ink.
void BM_SymbolsAttributeSetup(benchmark::State& state) {
  compare(
      state, "reused", "flat", [](SymbolScene& s, int b, int e) { return reusedSymbols(s.graphics, s, b, e); },
      [](SymbolScene& s, int b, int e) { return flatSymbols(s.graphics, s, b, e); });
}

// The facade's own cost: the same calls on the empty clip, nothing drawn.
void BM_OverheadSymbols(benchmark::State& state) {
  compare(
      state, "flat", "facade", [](SymbolScene& s, int b, int e) { return flatSymbols(s.clipped, s, b, e); },
      [](SymbolScene& s, int b, int e) { return facadeSymbols(s.clipped, s, b, e); });
}

// ---- Layer scrolling ----------------------------------------------------------

// A 1024 x 768 layer, its picture (translucent and opaque rectangles on a
// transparent ground, kept in a second bitmap to restore it from) and a
// clip surface with the default, unlimited clip.
class ScrollScene {
 public:
  ScrollScene() {
    facade.CreateLayer(kScrollWidth, kScrollHeight, 1, &layer, &graphics);
    picture = new Gdiplus::Bitmap(kScrollWidth, kScrollHeight, PixelFormat32bppPARGB);
    clipBitmap = new Gdiplus::Bitmap(kScrollWidth, kScrollHeight, PixelFormat32bppPARGB);
    if (clipBitmap && clipBitmap->lastResult == Gdiplus::Ok) clipSource = Gdiplus::Graphics::FromImage(clipBitmap);
    if (picture && picture->lastResult == Gdiplus::Ok) paintPicture();
  }
  ~ScrollScene() {
    facade.DeleteGraphics(&clipSource);
    delete clipBitmap;
    delete picture;
    facade.DeleteLayer(&layer, &graphics);
  }

  // Puts the picture back on the layer (by copy, transparent parts included).
  bool restore() {
    GpGraphics* g = graphics->nativeGraphics;
    GdipSetCompositingMode(g, Gdiplus::CompositingModeSourceCopy);
    const GpStatus drawn = GdipDrawImageI(g, picture->nativeImage, 0, 0);
    GdipSetCompositingMode(g, Gdiplus::CompositingModeSourceOver);
    return drawn == Gdiplus::Ok;
  }

  // Whether everything was made and one clearing scroll moves the picture:
  // a pixel of the layer then shows the picture's pixel 40 to the right and
  // 25 up. (Without the clear flag the moved picture is blended over the old
  // one, so its translucent pixels would differ.)
  bool usable() {
    if (!layer || !graphics || !picture || !clipSource || !painted_) return false;
    if (!restore() || !facade.ScrollLayer(clipSource, &layer, &graphics, 0, kScrollDx, kScrollDy, 1)) return false;
    Gdiplus::ARGB moved = 0, original = 1;
    bool anyInk = false;
    for (int y = kScrollDy; y < kScrollHeight; y += 37)
      for (int x = 0; x < kScrollWidth + kScrollDx; x += 41) {
        GdipBitmapGetPixel(layer->nativeBitmap(), x, y, &moved);
        GdipBitmapGetPixel(picture->nativeBitmap(), x - kScrollDx, y - kScrollDy, &original);
        if (moved != original) return false;
        anyInk = anyInk || (moved >> 24) != 0;
      }
    return anyInk;
  }

  QVGdiPlusImpl facade;
  Gdiplus::Bitmap* layer = nullptr;
  Gdiplus::Graphics* graphics = nullptr;
  Gdiplus::Bitmap* picture = nullptr;
  Gdiplus::Bitmap* clipBitmap = nullptr;
  Gdiplus::Graphics* clipSource = nullptr;

 private:
  void paintPicture() {
    Gdiplus::Graphics* g = Gdiplus::Graphics::FromImage(picture);
    if (!g || g->lastResult != Gdiplus::Ok) {
      delete g;
      return;
    }
    Dice dice(kSeed + 1);
    bool ok = GdipGraphicsClear(g->nativeGraphics, 0) == Gdiplus::Ok;
    for (int i = 0; i < 400 && ok; ++i) {
      const uint32_t alpha = dice.between(0, 1) ? 0xFFu : uint32_t(dice.between(64, 224));
      const uint32_t rgb = uint32_t(dice.between(0, 0xFFFFFF));
      GpSolidFill* brush = nullptr;
      ok = GdipCreateSolidFill((alpha << 24) | rgb, &brush) == Gdiplus::Ok;
      const int w = dice.between(20, 200), h = dice.between(20, 200);
      if (ok)
        ok = GdipFillRectangleI(g->nativeGraphics, brush, dice.between(-w / 2, kScrollWidth - w / 2),
                                dice.between(-h / 2, kScrollHeight - h / 2), w, h) == Gdiplus::Ok;
      GdipDeleteBrush(brush);
    }
    delete g;
    painted_ = ok;
  }
  bool painted_ = false;
};

ScrollScene& scrollScene() {
  static ScrollScene s;
  return s;
}

// One scroll per iteration, clear flag range(0); only the scroll is timed.
void BM_ScrollLayer(benchmark::State& state) {
  ScrollScene& s = scrollScene();
  if (!s.usable()) {
    state.SkipWithError("the layer does not scroll");
    return;
  }
  const BYTE clear = state.range(0) ? 1 : 0;
  using Clock = std::chrono::steady_clock;
  int failures = 0;
  for (auto _ : state) {
    failures += !s.restore();
    const Clock::time_point t0 = Clock::now();
    failures += !s.facade.ScrollLayer(s.clipSource, &s.layer, &s.graphics, 0, kScrollDx, kScrollDy, clear);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
  if (failures) state.SkipWithError("scrolling failed");
  state.SetItemsProcessed(int64_t(state.iterations()));
}

BENCHMARK(BM_Symbols)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SymbolsAttributeSetup)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverheadSymbols)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollLayer)->Arg(0)->Arg(1)->ArgName("clear")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
