// The sample map played from its EMF+ recording onto a 1024 x 768 bitmap,
// against drawing it directly through the facade as qvmap does. Each
// iteration draws the map once and plays the recording once (the order
// alternating) and reports both times and play_per_draw, their ratio; the
// target is 1.2 or less.
//
// The recording is qvmap's: made here when qvmap can record the map
// (map_metafile.h), otherwise read from the file QV_BENCH_MAP_EMF names
// (qvmap -o map.png --emf map.emf --emf-type emfplus).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dib_canvas.h"
#include "exports/qvgdiplus.h"
#include "gdiplus.h"
#include "map_scene.h"
#if __has_include("map_metafile.h")
#include "map_metafile.h"
#define QV_BENCH_CAN_RECORD 1
#endif

namespace {

std::vector<uint8_t> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The map's EMF+ recording, or empty with *why set.
std::vector<uint8_t> mapRecording(QVGdiPlus& facade, HDC reference, std::string* why) {
#ifdef QV_BENCH_CAN_RECORD
  char name[] = "/tmp/qv_bench_play_XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) return *why = "no temporary file", std::vector<uint8_t>();
  close(fd);
  qvmap::RecordAnswer a = qvmap::recordMap(facade, name, Gdiplus::EmfTypeEmfPlusOnly, reference);
  std::vector<uint8_t> bytes = readAll(name);
  std::remove(name);
  if (!a.started || a.failures) *why = "the map did not record";
  return bytes;
#else
  (void)facade;
  (void)reference;
  const char* path = std::getenv("QV_BENCH_MAP_EMF");
  if (!path) return *why = "set QV_BENCH_MAP_EMF to qvmap's EMF+ recording of the map", std::vector<uint8_t>();
  std::vector<uint8_t> bytes = readAll(path);
  if (bytes.empty()) *why = std::string("cannot read ") + path;
  return bytes;
#endif
}

void BM_MapPlayedAgainstDrawn(benchmark::State& state) {
  QVGdiPlus* facade = CreateGdiPlus();
  qvmap::DibCanvas direct, played;
  if (!facade || !direct.open(qvmap::kMapWidth, qvmap::kMapHeight) ||
      !played.open(qvmap::kMapWidth, qvmap::kMapHeight)) {
    state.SkipWithError("cannot make the facade or the bitmaps");
    if (facade) DestroyGdiPlus(facade);
    return;
  }
  std::string why;
  std::vector<uint8_t> bytes = mapRecording(*facade, direct.dc(), &why);
  GpMetafile* m = nullptr;
  HENHMETAFILE h = bytes.empty() ? nullptr : SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
  if (!h || GdipCreateMetafileFromEmf(h, TRUE, &m) != Gdiplus::Ok) {
    state.SkipWithError(why.empty() ? "the recording is not a metafile" : why.c_str());
    DestroyGdiPlus(facade);
    return;
  }
  GpGraphics* g = nullptr;
  GdipCreateFromHDC(played.dc(), &g);
  using Clock = std::chrono::steady_clock;
  double drawMs = 0, playMs = 0;
  int failures = 0;
  bool playFirst = false;
  for (auto _ : state) {
    const double playedBefore = playMs;
    auto drawOnce = [&] {
      auto t0 = Clock::now();
      failures += qvmap::renderMap(*facade, direct.dc());
      drawMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    };
    auto playOnce = [&] {
      auto t0 = Clock::now();
      failures += GdipDrawImageRectI(g, m, 0, 0, qvmap::kMapWidth, qvmap::kMapHeight) != Gdiplus::Ok;
      playMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    };
    if (playFirst) {
      playOnce();
      drawOnce();
    } else {
      drawOnce();
      playOnce();
    }
    playFirst = !playFirst;
    state.SetIterationTime((playMs - playedBefore) / 1e3);  // the reported time is the play's
    benchmark::DoNotOptimize(played.pixels());
  }
  const double n = double(state.iterations());
  state.counters["draw_ms"] = drawMs / n;
  state.counters["play_ms"] = playMs / n;
  state.counters["play_per_draw"] = drawMs > 0 ? playMs / drawMs : 0;
  state.counters["bytes"] = double(bytes.size());
  if (failures) state.SkipWithError("a draw or a play failed");
  GdipDeleteGraphics(g);
  GdipDisposeImage(m);
  DestroyGdiPlus(facade);
}

}  // namespace

BENCHMARK(BM_MapPlayedAgainstDrawn)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
