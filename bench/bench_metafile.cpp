// The sample map recorded as an enhanced metafile, against the same map
// drawn on a 1024 x 768 bitmap, through the exported facade as qvmap does:
//   - MapRecording/<kind>/<memory|file>: each iteration draws the map once
//     on the bitmap and records it once (the order alternating), and
//     reports both times and record_per_raster, their ratio; the target is
//     0.5 or less, and the recording's processor time. File recordings
//     report the file's size in bytes.
//   - MapRecordingPeakMemory/<copies>: a child process records the map
//     drawn `copies` times over into one file and reports its peak resident
//     memory above what it held before the recording; a recording that
//     streams to disk holds the same whatever the number of copies.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "dib_canvas.h"
#include "exports/qvgdiplus.h"
#include "map_metafile.h"
#include "map_scene.h"

namespace fs = std::filesystem;

namespace {

// A folder of the benchmark's own for the recordings, removed at exit.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "qv_bench_emf_XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data())) path_ = name.data();
  }
  ~Scratch() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  std::string file(const char* name) const { return (fs::path(path_) / name).string(); }
  bool ok() const { return !path_.empty(); }

 private:
  std::string path_;
};

const char* kindName(int emfType) {
  switch (emfType) {
    case Gdiplus::EmfTypeEmfOnly:
      return "emf";
    case Gdiplus::EmfTypeEmfPlusOnly:
      return "emfplus";
    default:
      return "dual";
  }
}

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void MapRecording(benchmark::State& state) {
  const int emfType = int(state.range(0));
  const bool toFile = state.range(1) != 0;
  state.SetLabel(std::string(kindName(emfType)) + (toFile ? "/file" : "/memory"));
  Scratch scratch;
  const std::string path = scratch.file("map.emf");
  QVGdiPlus* facade = CreateGdiPlus();
  qvmap::DibCanvas canvas;
  if (!facade || !scratch.ok() || !canvas.open(qvmap::kMapWidth, qvmap::kMapHeight)) {
    state.SkipWithError("no facade, folder or canvas");
    if (facade) DestroyGdiPlus(facade);
    return;
  }
  double recordCpuMs = 0;
  const qvbench::PairedTimes t = qvbench::timeBothWays(state, 1, 1, [&](bool raster, int, int) {
    if (raster) return qvmap::renderMap(*facade, canvas.dc()) == 0 ? 0 : 1;
    const double cpu0 = threadCpuMs();
    const qvmap::RecordAnswer a = qvmap::recordMap(*facade, toFile ? path.c_str() : nullptr, emfType, canvas.dc());
    recordCpuMs += threadCpuMs() - cpu0;
    return a.started && a.failures == 0 && a.status == 0 ? 0 : 1;
  });
  state.counters["raster_ms"] = t.firstMs;
  state.counters["record_ms"] = t.secondMs;
  state.counters["record_per_raster"] = t.firstMs > 0 ? t.secondMs / t.firstMs : 0;
  // What the recording spends on the processor; the rest of record_ms is
  // waiting, for a file mostly on the disk's flush before the rename.
  state.counters["record_cpu_ms"] = recordCpuMs / double(state.iterations());
  if (toFile) {
    std::error_code e;
    state.counters["bytes"] = double(fs::file_size(path, e));
  }
  DestroyGdiPlus(facade);
}
BENCHMARK(MapRecording)
    ->ArgsProduct({{Gdiplus::EmfTypeEmfOnly, Gdiplus::EmfTypeEmfPlusOnly, Gdiplus::EmfTypeEmfPlusDual}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

long residentKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// In a child, so that the peak belongs to this recording alone: the child
// warms up on one raster drawing (fonts, glyphs, images loaded), then
// records; it answers its peak resident memory above that warm state, in
// kilobytes, through its pipe. -1 on failure.
long recordingPeakKb(const std::string& path, int copies) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    close(fds[0]);
    long answer = -1;
    QVGdiPlus* facade = CreateGdiPlus();
    qvmap::DibCanvas canvas;
    if (facade && canvas.open(qvmap::kMapWidth, qvmap::kMapHeight) && qvmap::renderMap(*facade, canvas.dc()) == 0) {
      const long before = residentKb();
      const Gdiplus::Rect frame(0, 0, qvmap::kMapWidth, qvmap::kMapHeight);
      const Gdiplus::Rect picture(0, 0, qvmap::kMapWidth - 1, qvmap::kMapHeight - 1);
      Gdiplus::Graphics* surface = nullptr;
      Gdiplus::Metafile* metafile = nullptr;
      int32_t reserved = 0;
      int failures = 0;
      if (facade->BeginMetafile(path.c_str(), Gdiplus::EmfTypeEmfPlusDual, &frame, &picture, 0, nullptr, canvas.dc(),
                                &surface, &metafile, &reserved)) {
        facade->SetAntiAlias(surface, 1);
        for (int i = 0; i < copies; ++i) failures += qvmap::drawMapLayers(*facade, surface);
      } else {
        failures = 1;
      }
      facade->EndMetafile(&surface, &metafile, &reserved);
      struct rusage usage;
      getrusage(RUSAGE_SELF, &usage);
      if (failures == 0) answer = usage.ru_maxrss - before;
    }
    if (write(fds[1], &answer, sizeof answer) != sizeof answer) answer = -1;
    _exit(0);
  }
  close(fds[1]);
  long answer = -1;
  if (read(fds[0], &answer, sizeof answer) != sizeof answer) answer = -1;
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return answer;
}

void MapRecordingPeakMemory(benchmark::State& state) {
  const int copies = int(state.range(0));
  Scratch scratch;
  const std::string path = scratch.file("maps.emf");
  long peak = -1;
  for (auto _ : state) peak = recordingPeakKb(path, copies);
  if (peak < 0) {
    state.SkipWithError("recording failed");
    return;
  }
  std::error_code e;
  state.counters["peak_kb_above_warm"] = double(peak);
  state.counters["file_bytes"] = double(fs::file_size(path, e));
}
BENCHMARK(MapRecordingPeakMemory)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
