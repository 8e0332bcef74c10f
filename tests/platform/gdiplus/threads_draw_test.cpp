// Surfaces drawn on several threads at once, each on its own bitmap with its
// own objects, give the pixels one thread gives; handles deleted on one
// thread, or passed as the wrong kind, are refused on every thread while
// the others make and delete objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "gdiplus.h"
#include "platform_fixture.h"
#include "png_write.h"
#include "support/pixels.h"

using namespace Gdiplus;

namespace {

constexpr int kWidth = 96, kHeight = 64;
constexpr int kThreads = 8;
constexpr int kRounds = 4;

// What one drawing of the scene found wrong, besides its pixels.
struct Faults {
  int failedCalls = 0;
  int staleAccepted = 0;  // calls given a deleted or wrong-kind handle that were not refused
};

// The scene of a round, on a transparent 96 x 64 premultiplied bitmap: a
// translucent star, a label drawn as text, a label filled over its outline
// widened by a 3 px round pen (a halo), and a row of 8 x 8 icons. The text
// moves by a round-dependent fraction of a pixel, so each round asks the
// caches for glyph coverage at phases no earlier round made.
std::vector<uint32_t> drawScene(int round, Faults& faults) {
  auto check = [&](GpStatus s) { faults.failedCalls += s != Ok; };
  auto refused = [&](GpStatus s) { faults.staleAccepted += s != InvalidParameter; };
  std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, 0u);
  GpBitmap* bitmap = nullptr;
  GpGraphics* g = nullptr;
  check(GdipCreateBitmapFromScan0(kWidth, kHeight, kWidth * 4, PixelFormat32bppPARGB,
                                  reinterpret_cast<BYTE*>(pixels.data()), &bitmap));
  check(GdipGetImageGraphicsContext(bitmap, &g));
  check(GdipSetSmoothingMode(g, SmoothingModeAntiAlias));
  check(GdipSetTextRenderingHint(g, TextRenderingHintAntiAlias));

  GpSolidFill* ink = nullptr;
  GpSolidFill* shade = nullptr;
  check(GdipCreateSolidFill(0xFF102040u, &ink));
  check(GdipCreateSolidFill(0x80C04010u, &shade));
  const GpPoint star[] = {{4, 30},  {20, 26}, {30, 4},  {36, 26}, {56, 30},
                          {38, 38}, {44, 60}, {30, 44}, {14, 60}, {20, 38}};
  check(GdipFillPolygonI(g, shade, star, 10, FillModeAlternate));

  GpFontFamily* family = nullptr;
  GpFont* font = nullptr;
  GpStringFormat* format = nullptr;
  check(GdipGetGenericFontFamilySansSerif(&family));
  check(GdipCreateFont(family, 13.25f, FontStyleRegular, UnitPixel, &font));
  check(GdipCreateStringFormat(0, 0, &format));
  const float shift = 0.37f * float(round);
  const std::u16string word = u"Quay Wharf";
  const auto* text = reinterpret_cast<const WCHAR*>(word.c_str());
  const RectF at(2.f + shift, 1.f + shift / 2, 0, 0);
  check(GdipDrawString(g, text, INT(word.size()), font, &at, format, ink));

  GpPath* glyphs = nullptr;
  GpPath* halo = nullptr;
  GpPen* pen = nullptr;
  const RectF below(3.f + shift, 30.f, 0, 0);
  check(GdipCreatePath(FillModeAlternate, &glyphs));
  check(GdipAddPathString(glyphs, text, INT(word.size()), family, FontStyleBold, 15.5f, &below, format));
  check(GdipClonePath(glyphs, &halo));
  check(GdipCreatePen1(0xFFFFFFFFu, 3.f, UnitWorld, &pen));
  check(GdipSetPenLineJoin(pen, LineJoinRound));
  check(GdipWidenPath(halo, pen, nullptr, 0.25f));
  check(GdipSetPathFillMode(halo, FillModeWinding));
  check(GdipFillPath(g, shade, halo));
  check(GdipFillPath(g, ink, glyphs));
  check(GdipDeletePath(halo));
  // The deleted path, and a brush passed as a path, are not paths.
  refused(GdipFillPath(g, ink, halo));
  refused(GdipDeletePath(halo));
  refused(GdipFillPath(g, ink, reinterpret_cast<GpPath*>(shade)));
  check(GdipDeletePath(glyphs));

  uint32_t icon[64];
  for (int i = 0; i < 64; ++i) icon[i] = (i / 8 + i % 8) % 3 ? 0xFF20A040u : 0x00000000u;
  GpBitmap* iconBitmap = nullptr;
  check(GdipCreateBitmapFromScan0(8, 8, 32, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(icon), &iconBitmap));
  for (int i = 0; i < 8; ++i)
    check(
        GdipDrawImageRectRectI(g, iconBitmap, 4 + 11 * i, 52, 8, 8, 0, 0, 8, 8, UnitPixel, nullptr, nullptr, nullptr));
  check(GdipDisposeImage(iconBitmap));
  refused(GdipDisposeImage(iconBitmap));

  check(GdipDeletePen(pen));
  check(GdipDeleteStringFormat(format));
  check(GdipDeleteFont(font));
  check(GdipDeleteFontFamily(family));
  check(GdipDeleteBrush(shade));
  check(GdipDeleteBrush(ink));
  check(GdipDeleteGraphics(g));
  check(GdipDisposeImage(bitmap));
  return pixels;
}

class ThreadsDrawTest : public PlatformTest {
 protected:
  // The generic family lives as long as the platform: made before the leak
  // baseline.
  void SetUp() override {
    PlatformTest::SetUp();
    GpFontFamily* f = nullptr;
    ASSERT_EQ(GdipGetGenericFontFamilySansSerif(&f), Ok);
    liveAtStart_ = QVGdipLiveObjectCount();
  }
};

TEST_F(ThreadsDrawTest, EveryThreadDrawsThePixelsOneThreadDraws) {
  // The threads draw first, so that they meet in the caches while the
  // coverage of each round is still being made.
  std::vector<std::vector<std::vector<uint32_t>>> drawn(kThreads);
  std::vector<Faults> faults(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRounds; ++r) drawn[size_t(t)].push_back(drawScene(r, faults[size_t(t)]));
    });
  for (std::thread& t : threads) t.join();

  for (int r = 0; r < kRounds; ++r) {
    Faults alone;
    const std::vector<uint32_t> expected = drawScene(r, alone);
    ASSERT_EQ(alone.failedCalls, 0) << "round " << r;
    int painted = 0;
    for (uint32_t p : expected) painted += p != 0;
    ASSERT_GT(painted, kWidth * kHeight / 5) << "the scene draws something";
    for (int t = 0; t < kThreads; ++t) {
      const auto& mine = drawn[size_t(t)][size_t(r)];
      if (mine == expected) continue;
      const std::string png = qvtest::outputDir() + "/" + qvtest::currentTestName() + "_thread" + std::to_string(t) +
                              "_round" + std::to_string(r) + ".png";
      qvpng::writePng(png, mine.data(), kWidth, kHeight, kWidth * 4);
      ADD_FAILURE() << "thread " << t << ", round " << r << " differs from one thread's picture: " << png;
    }
  }
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(faults[size_t(t)].failedCalls, 0) << "thread " << t;
    EXPECT_EQ(faults[size_t(t)].staleAccepted, 0) << "thread " << t;
  }
}

}  // namespace
