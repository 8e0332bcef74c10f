// The sample map that qvmap renders, drawn whole through the exported
// functions and the facade into a 1024 x 768 DIB section, as a host paints
// it: every layer, text and images included. The DC and its bitmap are
// made once; each iteration paints the full map over the last one.
#include <benchmark/benchmark.h>

#include "dib_canvas.h"
#include "exports/qvgdiplus.h"
#include "map_scene.h"

namespace {

void BM_SampleMap(benchmark::State& state) {
  QVGdiPlus* facade = CreateGdiPlus();
  qvmap::DibCanvas canvas;
  if (!facade || !canvas.open(qvmap::kMapWidth, qvmap::kMapHeight)) {
    state.SkipWithError("cannot make the facade or the bitmap");
    if (facade) DestroyGdiPlus(facade);
    return;
  }
  int failures = 0;
  for (auto _ : state) {
    failures = qvmap::renderMap(*facade, canvas.dc());
    benchmark::DoNotOptimize(canvas.pixels());
  }
  if (failures != 0) state.SkipWithError("the map did not draw completely");
  DestroyGdiPlus(facade);
}

}  // namespace

BENCHMARK(BM_SampleMap)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
