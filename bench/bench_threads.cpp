// Threads against processes: N threads of one process, each drawing on its
// own bitmap, against N processes of one thread each, doing the same work
// for the same time. Every measurement runs in a fresh process started from
// this program, so both sides start with cold caches; each worker draws one
// unit untimed (warming its caches), waits for a common start time, then
// draws units until a common end time. A side's throughput is the sum of
// its workers' units per second; the table gives threads ÷ processes.
// With --repeat R each side is measured R times, the two sides taking
// turns, and the best of each is kept (other load on the machine only ever
// slows a run down).
//
//   bench_threads [--seconds S] [--max N] [--repeat R] [--workload NAME]
//   bench_threads --worker NAME THREADS START_NS END_NS   (internal)
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "gdiplusflat.h"
#include "peer/peer_inputs.h"

extern char** environ;

namespace {

using Gdiplus::Ok;
using peerbench::Dice;
using peerbench::kSurface;

constexpr uint32_t kSeed = 20240613;

long long nowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

void sleepUntil(long long ns) {
  timespec t{time_t(ns / 1000000000LL), long(ns % 1000000000LL)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {
  }
}

// One worker's own target and the objects its units draw with. Objects are
// the worker's own: platform objects are used by one thread at a time.
struct Worker {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kSurface) * kSurface, 0u);
  GpBitmap* bitmap = nullptr;
  GpGraphics* g = nullptr;
  std::vector<GpSolidFill*> brushes;
  GpFontFamily* family = nullptr;
  GpStringFormat* format = nullptr;
  std::vector<GpFont*> fonts;  // index: size - 9
  GpPen* halo = nullptr;
  std::vector<GpBitmap*> icons;
  std::vector<std::vector<uint32_t>> iconPixels;
  long failed = 0;

  void tally(GpStatus s) { failed += s != Ok; }

  Worker() {
    tally(GdipCreateBitmapFromScan0(kSurface, kSurface, kSurface * 4, PixelFormat32bppPARGB,
                                    reinterpret_cast<BYTE*>(pixels.data()), &bitmap));
    tally(GdipGetImageGraphicsContext(bitmap, &g));
    tally(GdipSetSmoothingMode(g, Gdiplus::SmoothingModeAntiAlias));
    tally(GdipSetTextRenderingHint(g, Gdiplus::TextRenderingHintAntiAlias));
    Dice dice(kSeed + 1);
    for (int i = 0; i < 16; ++i) {
      GpSolidFill* b = nullptr;
      const Gdiplus::ARGB alpha = Gdiplus::ARGB(dice.between(64, 224));
      tally(GdipCreateSolidFill((alpha << 24) | Gdiplus::ARGB(dice.between(0, 0xFFFFFF)), &b));
      brushes.push_back(b);
    }
    tally(GdipGetGenericFontFamilySansSerif(&family));
    tally(GdipCreateStringFormat(0, 0, &format));
    for (int size = 9; size <= 24; ++size) {
      GpFont* f = nullptr;
      tally(GdipCreateFont(family, float(size), Gdiplus::FontStyleRegular, Gdiplus::UnitPixel, &f));
      fonts.push_back(f);
    }
    tally(GdipCreatePen1(0xFFFFFFFFu, 3.f, Gdiplus::UnitWorld, &halo));
    tally(GdipSetPenLineJoin(halo, Gdiplus::LineJoinRound));
    constexpr int kIcon = 16;
    iconPixels.resize(8);
    for (auto& px : iconPixels) {
      const Gdiplus::ARGB fill = 0xFF000000u | Gdiplus::ARGB(dice.between(0, 0xFFFFFF));
      px.assign(kIcon * kIcon, 0u);
      for (int y = 0; y < kIcon; ++y)
        for (int x = 0; x < kIcon; ++x) {
          const int dx = 2 * x - (kIcon - 1), dy = 2 * y - (kIcon - 1), d2 = dx * dx + dy * dy;
          if (d2 <= 15 * 15) px[size_t(y * kIcon + x)] = d2 <= 11 * 11 ? fill : 0xFF000000u;
        }
      GpBitmap* b = nullptr;
      tally(GdipCreateBitmapFromScan0(kIcon, kIcon, kIcon * 4, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(px.data()),
                                      &b));
      icons.push_back(b);
    }
  }
  ~Worker() {
    for (GpBitmap* b : icons) GdipDisposeImage(b);
    GdipDeletePen(halo);
    for (GpFont* f : fonts) GdipDeleteFont(f);
    GdipDeleteStringFormat(format);
    GdipDeleteFontFamily(family);
    for (GpSolidFill* b : brushes) GdipDeleteBrush(b);
    GdipDeleteGraphics(g);
    GdipDisposeImage(bitmap);
  }
  const WCHAR* wide(const peerbench::Label& l) { return reinterpret_cast<const WCHAR*>(l.text.c_str()); }
};

// The inputs of every unit, made once per process and only read while
// drawing.
struct Inputs {
  std::vector<std::vector<GpPoint>> polygons;
  std::vector<peerbench::Label> labels;
  struct Place {
    int icon, x, y;
  };
  std::vector<Place> places;
  Inputs() {
    Dice dice(kSeed);
    for (int i = 0; i < 1000; ++i) polygons.push_back(peerbench::starPolygon(dice));
    labels = peerbench::labels(kSeed + 7, 100);
    Dice at(kSeed + 6);
    for (int i = 0; i < 2000; ++i)
      places.push_back({at.between(0, 7), at.between(0, kSurface - 16), at.between(0, kSurface - 16)});
  }
};

struct Workload {
  const char* name;
  const char* title;
  void (*unit)(Worker&, const Inputs&);
};

void polygons(Worker& w, const Inputs& in) {
  for (size_t i = 0; i < in.polygons.size(); ++i)
    w.tally(GdipFillPolygonI(w.g, w.brushes[i % w.brushes.size()], in.polygons[i].data(), INT(in.polygons[i].size()),
                             Gdiplus::FillModeAlternate));
}

void text(Worker& w, const Inputs& in) {
  for (const peerbench::Label& l : in.labels)
    w.tally(
        GdipDrawString(w.g, w.wide(l), INT(l.text.size()), w.fonts[size_t(l.size - 9)], &l.at, w.format, w.brushes[0]));
}

void haloed(Worker& w, const Inputs& in) {
  for (const peerbench::Label& l : in.labels) {
    GpPath* glyphs = nullptr;
    GpPath* outline = nullptr;
    w.tally(GdipCreatePath(Gdiplus::FillModeAlternate, &glyphs));
    w.tally(GdipAddPathString(glyphs, w.wide(l), INT(l.text.size()), w.family, Gdiplus::FontStyleRegular, float(l.size),
                              &l.at, w.format));
    w.tally(GdipClonePath(glyphs, &outline));
    w.tally(GdipWidenPath(outline, w.halo, nullptr, 0.25f));
    w.tally(GdipSetPathFillMode(outline, Gdiplus::FillModeWinding));
    w.tally(GdipFillPath(w.g, w.brushes[1], outline));
    w.tally(GdipFillPath(w.g, w.brushes[0], glyphs));
    w.tally(GdipDeletePath(outline));
    w.tally(GdipDeletePath(glyphs));
  }
}

void icons(Worker& w, const Inputs& in) {
  for (const Inputs::Place& p : in.places)
    w.tally(GdipDrawImageRectRectI(w.g, w.icons[size_t(p.icon)], p.x, p.y, 16, 16, 0, 0, 16, 16, Gdiplus::UnitPixel,
                                   nullptr, nullptr, nullptr));
}

const Workload kWorkloads[] = {
    {"polygons", "1,000 AA polygons", polygons},
    {"text", "100 labels (GdipDrawString)", text},
    {"haloed", "100 haloed labels", haloed},
    {"icons", "2,000 16x16 icons", icons},
};

const Workload* workloadNamed(const char* name) {
  for (const Workload& w : kWorkloads)
    if (std::strcmp(w.name, name) == 0) return &w;
  return nullptr;
}

// Runs `threads` workers in this process; prints "units/s failed".
int worker(const Workload& work, int threads, long long start, long long end) {
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  if (GdiplusStartup(&token, &input, nullptr) != Ok) return 1;
  const Inputs inputs;
  std::vector<double> rates(size_t(threads), 0.0);
  std::atomic<long> failed{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      Worker w;
      work.unit(w, inputs);  // warms this worker's caches
      sleepUntil(start);
      long units = 0;
      long long last = start;
      while ((last = nowNs()) < end) {
        work.unit(w, inputs);
        ++units;
      }
      last = nowNs();
      rates[size_t(t)] = units / ((last - start) * 1e-9);
      failed += w.failed;
    });
  for (std::thread& t : pool) t.join();
  double total = 0;
  for (double r : rates) total += r;
  std::printf("%.3f %ld\n", total, failed.load());
  GdiplusShutdown(token);
  return 0;
}

// Starts `processes` copies of this program, each running `threads`
// workers, over the same window; the sum of their throughputs, or -1.
double measure(const char* self, const Workload& work, int processes, int threads, double seconds) {
  const long long start = nowNs() + 400000000LL + 50000000LL * processes;
  const long long end = start + (long long)(seconds * 1e9);
  std::vector<pid_t> pids;
  std::vector<FILE*> outs;
  for (int p = 0; p < processes; ++p) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const std::string t = std::to_string(threads), s = std::to_string(start), e = std::to_string(end);
    char* argv[] = {const_cast<char*>(self),
                    const_cast<char*>("--worker"),
                    const_cast<char*>(work.name),
                    const_cast<char*>(t.c_str()),
                    const_cast<char*>(s.c_str()),
                    const_cast<char*>(e.c_str()),
                    nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      close(fds[0]);
      return -1;
    }
    pids.push_back(pid);
    outs.push_back(fdopen(fds[0], "r"));
  }
  double total = 0;
  long failed = 0;
  bool ok = true;
  for (size_t p = 0; p < pids.size(); ++p) {
    double rate = 0;
    long f = 0;
    if (!outs[p] || std::fscanf(outs[p], "%lf %ld", &rate, &f) != 2) ok = false;
    if (outs[p]) fclose(outs[p]);
    int status = 0;
    waitpid(pids[p], &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    total += rate;
    failed += f;
  }
  if (failed) std::fprintf(stderr, "bench_threads: %s: %ld calls failed\n", work.name, failed);
  return ok ? total : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::strcmp(argv[1], "--worker") == 0) {
    const Workload* w = workloadNamed(argv[2]);
    if (!w) return 2;
    return worker(*w, std::atoi(argv[3]), std::atoll(argv[4]), std::atoll(argv[5]));
  }
  double seconds = 1.0;
  int repeat = 1;
  int most = int(std::thread::hardware_concurrency());
  const char* only = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
      seconds = std::atof(argv[++i]);
    else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
      repeat = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--max") == 0 && i + 1 < argc)
      most = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--workload") == 0 && i + 1 < argc)
      only = argv[++i];
    // Other arguments (the benchmark library's, from ./make.sh bench) are ignored.
  }
  if (most < 1) most = 1;
  std::vector<int> counts;
  for (int n = 1; n < most; n *= 2) counts.push_back(n);
  counts.push_back(most);
  char self[4096];
  const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
  if (len <= 0) return 1;
  self[len] = 0;
  std::printf("threads against processes, %.1f s a run, best of %d; units/s summed over workers\n", seconds, repeat);
  std::printf("%-10s %3s %12s %12s %7s %9s\n", "workload", "N", "threads", "processes", "ratio", "speed-up");
  int status = 0;
  for (const Workload& w : kWorkloads) {
    if (only && std::strcmp(only, w.name) != 0) continue;
    double single = 0;
    for (int n : counts) {
      double threads = 0, processes = 0;
      for (int r = 0; r < repeat && threads >= 0 && processes >= 0; ++r) {
        const double t = measure(self, w, 1, n, seconds), p = measure(self, w, n, 1, seconds);
        threads = t < 0 ? -1 : std::max(threads, t);
        processes = p < 0 ? -1 : std::max(processes, p);
      }
      if (threads < 0 || processes < 0) {
        std::printf("%-10s %3d   (a worker failed)\n", w.name, n);
        status = 1;
        continue;
      }
      if (n == 1) single = threads;
      std::printf("%-10s %3d %12.1f %12.1f %7.2f %8.2fx\n", w.name, n, threads, processes, threads / processes,
                  single > 0 ? threads / single : 0.0);
      std::fflush(stdout);
    }
  }
  return status;
}
