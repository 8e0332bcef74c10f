// Many hosts at once in one process: worker threads each make a facade and
// a cache through the exported functions, draw shapes, haloed text, bitmaps
// and a layer, check their pictures and destroy everything, while other
// threads start and stop the platform by making and destroying facades.
// Under ThreadSanitizer this is the check that nothing shared is raced. The
// static libraries are linked for the platform's start-up state and object
// count; the facade and cache are reached only through the exported functions.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "exports/qvgdiplus.h"
#include "gdiplus/core/test_switches.h"
#include "support/pixels.h"

namespace {

using Gdiplus::Bitmap;
using Gdiplus::Brush;
using Gdiplus::Font;
using Gdiplus::Graphics;
using Gdiplus::Pen;
using Gdiplus::Point;
using Gdiplus::Rect;

constexpr QVColor kRed = 0xFFFF0000u;
constexpr QVColor kGreen = 0xFF00FF00u;
constexpr QVColor kBlue = 0xFF0000FFu;
constexpr QVColor kBlack = 0xFF000000u;
constexpr QVColor kYellow = 0xFFFFFF00u;
constexpr uint32_t kWhite = 0xFFFFFFu;

uint32_t rgb(uint32_t v) { return v & 0xFFFFFFu; }

BOOL platformRunning() {
  BOOL running = TRUE;
  QVGdipGetStartupState(&running, nullptr, nullptr, nullptr);
  return running;
}

// Failures are collected as text, since gtest assertions are not made from
// the workers.
class Log {
 public:
  void add(const std::string& what) {
    if (count_.fetch_add(1) < kKept) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_ += what + "\n";
    }
  }
  int count() const { return count_.load(); }
  std::string text() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

 private:
  static constexpr int kKept = 20;
  std::atomic<int> count_{0};
  std::mutex mutex_;
  std::string lines_;
};

// One host's round: everything made, drawn, checked and destroyed.
void drawRound(int worker, int round, HINSTANCE module, Log& log) {
  const std::string where = "worker " + std::to_string(worker) + " round " + std::to_string(round) + ": ";
  auto expect = [&](bool ok, const char* what) {
    if (!ok) log.add(where + what);
  };

  QVGdiPlus* facade = CreateGdiPlus();
  if (!facade) return log.add(where + "no facade");
  QVGdiPlusCache* cache = CreateGdiPlusCache(facade, 2, 2, 2, 2, 2, 2);
  expect(cache != nullptr, "no cache");

  qvtest::DibCanvas canvas(64, 48);
  canvas.fill(0xFFFFFFFFu);
  Graphics* graphics = nullptr;
  expect(facade->CreateGraphics(canvas.dc(), &graphics, nullptr), "CreateGraphics");

  if (cache && graphics) {
    Brush* red = cache->GetSolidBrush(&kRed);
    Pen* blue = cache->GetPen(&kBlue, 2, 1);
    const Rect box(2, 2, 10, 10);
    expect(facade->FillRect(&box, graphics, red), "FillRect");
    const Rect oval(14, 2, 12, 8);
    expect(facade->DrawEllipse(&oval, graphics, blue), "DrawEllipse");
    const Point tri[] = {{2, 40}, {12, 46}, {2, 46}};
    expect(facade->FillPolygon(tri, 3, graphics, cache->GetSolidBrush(&kBlue)), "FillPolygon");

    // Haloed text, at an angle that differs per worker.
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = -14;
    lf.lfWeight = 700;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    Font* font = cache->GetFont(&lf, graphics);
    Brush* black = cache->GetSolidBrush(&kBlack);
    expect(font != nullptr, "GetFont");
    expect(facade->DrawText(30, 14, "Storm", -1, worker * 150, graphics, font, black, 1, 2, kYellow, 0, 0, 0, 0, 0, 0,
                            0, 0),
           "DrawText");

    // A bitmap from a handle, drawn 1:1.
    qvtest::DibCanvas source(8, 8);
    source.fill(kGreen);
    Bitmap* bitmap = facade->CreateBitmapFromHandle(source.bitmap(), nullptr, 0);
    const Rect dst(40, 36, 8, 8), src(0, 0, 8, 8);
    expect(bitmap && facade->DrawBitmap(bitmap, &dst, &src, 0, nullptr, 0, nullptr, graphics, 255), "DrawBitmap");
    delete bitmap;
    // A resource bitmap through the cache, drawn beside it.
    Bitmap* marker = cache->GetBitmap(module, "MARKER");
    const Rect markerDst(52, 36, 8, 8);
    expect(marker && facade->DrawBitmap(marker, &markerDst, &src, 0, nullptr, 0, nullptr, graphics, 255),
           "DrawBitmap of the cached resource");

    // A layer: a red square drawn off-screen, then composed onto the canvas.
    Bitmap* layerImage = nullptr;
    Graphics* layer = nullptr;
    const Rect whole(0, 0, 64, 48);
    expect(facade->CreateLayerForRect(&whole, 1, &layerImage, &layer), "CreateLayerForRect");
    const Rect square(20, 30, 6, 6);
    expect(facade->FillRect(&square, layer, cache->GetSolidBrush(&kRed)), "FillRect on the layer");
    expect(facade->DrawImageScaled(layerImage, graphics, 255, 0, 0, &whole, &whole), "DrawImageScaled");
    facade->DeleteLayer(&layerImage, &layer);
    facade->Flush(graphics);

    expect(rgb(canvas.at(6, 6)) == rgb(kRed), "the filled rectangle is not red");
    expect(rgb(canvas.at(4, 44)) == rgb(kBlue), "the polygon is not blue");
    expect(rgb(canvas.at(43, 39)) == rgb(kGreen), "the bitmap is not green");
    expect(rgb(canvas.at(56, 40)) != kWhite, "the cached resource bitmap is missing");
    expect(rgb(canvas.at(22, 32)) == rgb(kRed), "the layer's square is not red");
    int ink = 0, halo = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 26; x < 64; ++x) {
        ink += rgb(canvas.at(x, y)) == 0;
        halo += rgb(canvas.at(x, y)) == rgb(kYellow);
      }
    expect(ink > 10 && halo > 10, "the haloed text is missing");
  }

  facade->DeleteGraphics(&graphics);
  DestroyGdiPlusCache(cache);
  DestroyGdiPlus(facade);
}

TEST(ThreadStorm, FacadesCachesAndDrawingsOnManyThreadsWhileThePlatformStartsAndStops) {
  ASSERT_FALSE(platformRunning()) << "a facade of another test is still alive";
  HINSTANCE module = QVCreateResourceModule();
  ASSERT_NE(module, nullptr);
  {
    qvtest::DibCanvas marker(8, 8);
    marker.fill(kBlue);
    ASSERT_TRUE(QVAddBitmapResource(module, "MARKER", marker.bitmap()));
  }
  const UINT before = QVGdipLiveObjectCount();

  constexpr int kWorkers = 6;
  constexpr int kRounds = 25;
  constexpr int kChurners = 2;
  Log log;
  std::atomic<int> working{kWorkers};
  std::atomic<int> churns{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < kWorkers; ++w)
    threads.emplace_back([&, w] {
      for (int r = 0; r < kRounds; ++r) drawRound(w, r, module, log);
      working.fetch_sub(1);
    });
  for (int c = 0; c < kChurners; ++c)
    threads.emplace_back([&] {
      // Until the workers are done, and at least a few times, so that the
      // count crosses 0 <-> 1 while others draw.
      for (int n = 0; working.load() > 0 || n < 20; ++n) {
        QVGdiPlus* facade = CreateGdiPlus();
        if (!facade) log.add("churn: no facade");
        DestroyGdiPlus(facade);
        churns.fetch_add(1);
        std::this_thread::yield();
      }
    });
  for (std::thread& t : threads) t.join();

  EXPECT_EQ(log.count(), 0) << log.text();
  EXPECT_GE(churns.load(), 2 * 20);
  EXPECT_FALSE(platformRunning());
  EXPECT_EQ(QVGdipLiveObjectCount(), before);
  EXPECT_TRUE(QVDestroyResourceModule(module));
}

}  // namespace
