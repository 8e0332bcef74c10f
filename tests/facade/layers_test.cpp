// Off-screen layers (creation, the host's coordinates on them, scrolling
// under another surface's clip) and cached bitmaps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "facade/facade_fixture.h"
#include "facade/image_test_support.h"
#include "gdiplus/core/test_switches.h"

using Gdiplus::Bitmap;
using Gdiplus::Graphics;
using Gdiplus::Ok;
using Gdiplus::Point;
using Gdiplus::Rect;
using qvimagetest::bitmapPixels;
using qvimagetest::samePicture;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;

TEST(CreateLayer, RectangleCornerBecomesTheBitmapsOrigin) {
  QVGdiPlusImpl facade;
  Bitmap* image = nullptr;
  Graphics* surface = nullptr;
  const Rect rect(100, 50, 300, 200);
  ASSERT_TRUE(facade.CreateLayerForRect(&rect, 1, &image, &surface));
  ASSERT_NE(image, nullptr);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(image->GetWidth(), 300u);
  EXPECT_EQ(image->GetHeight(), 200u);
  EXPECT_EQ(image->GetPixelFormat(), PixelFormat32bppPARGB);
  EXPECT_EQ(surface->GetPageUnit(), Gdiplus::UnitPixel);
  EXPECT_EQ(surface->GetPageScale(), 1.0f);
  EXPECT_EQ(surface->GetInterpolationMode(), Gdiplus::InterpolationModeNearestNeighbor);

  // Single pixels at the host's (100, 50) and (399, 249): the layer's corners.
  Gdiplus::SolidBrush red{Gdiplus::Color(kRed)};
  ASSERT_EQ(surface->FillRectangle(&red, 100, 50, 1, 1), Ok);
  ASSERT_EQ(surface->FillRectangle(&red, 399, 249, 1, 1), Ok);
  EXPECT_TRUE(samePicture("layer_for_rect", 300, 200, bitmapPixels(image), [](int x, int y) {
    return ((x == 0 && y == 0) || (x == 299 && y == 199)) ? kRed : 0u;  // the rest starts transparent
  }));
  EXPECT_EQ(surface->GetLastStatus(), Ok);
  EXPECT_TRUE(facade.DeleteLayer(&image, &surface));
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(surface, nullptr);
}

// The blend flag picks the compositing mode: translucent blue drawn over
// opaque red blends with it (source-over) or replaces it, alpha included
// (source-copy).
TEST(CreateLayer, BlendFlagPicksTheCompositingMode) {
  QVGdiPlusImpl facade;
  struct Case {
    BYTE blend;
    Gdiplus::CompositingMode mode;
    uint32_t result;
  } cases[] = {{1, Gdiplus::CompositingModeSourceOver, 0xFF7F0080u},
               {0, Gdiplus::CompositingModeSourceCopy, 0x800000FFu},
               {2, Gdiplus::CompositingModeSourceOver, 0xFF7F0080u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.blend));
    Bitmap* image = nullptr;
    Graphics* surface = nullptr;
    ASSERT_TRUE(facade.CreateLayer(4, 4, c.blend, &image, &surface));
    EXPECT_EQ(surface->GetCompositingMode(), c.mode);
    ASSERT_EQ(GdipGraphicsClear(surface->nativeGraphics, kRed), Ok);
    Gdiplus::SolidBrush blue{Gdiplus::Color(0x800000FFu)};
    ASSERT_EQ(surface->FillRectangle(&blue, 0, 0, 4, 4), Ok);
    // A tolerance of one in each channel: premultiplied rounding.
    const uint32_t got = qvimagetest::pixelOf(image, 1, 1);
    for (int shift = 0; shift < 32; shift += 8) {
      const int a = int(got >> shift & 0xFF), e = int(c.result >> shift & 0xFF);
      EXPECT_NEAR(a, e, 1) << std::hex << got;
    }
    facade.DeleteLayer(&image, &surface);
  }
}

// Width 0: the platform refuses the bitmap; the failed bitmap is in the
// image variable, the surface variable keeps what the host put there, and
// DeleteLayer releases what there is.
TEST(CreateLayer, ZeroWidthLeavesAFailedBitmapForDeleteLayer) {
  QVGdiPlusImpl facade;
  const UINT baseline = QVGdipLiveObjectCount();
  Bitmap* image = nullptr;
  Graphics* surface = nullptr;
  EXPECT_FALSE(facade.CreateLayer(0, 10, 1, &image, &surface));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->nativeImage, nullptr);
  EXPECT_EQ(surface, nullptr);
  EXPECT_TRUE(facade.DeleteLayer(&image, &surface));
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(QVGdipLiveObjectCount(), baseline);
  // Two empty variables: nothing to do, still true.
  EXPECT_TRUE(facade.DeleteLayer(&image, &surface));

  // Without a record the variable holds null.
  QVGdipFailNthAllocation(1);
  EXPECT_FALSE(facade.CreateLayer(4, 4, 1, &image, &surface));
  QVGdipFailNthAllocation(0);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(surface, nullptr);
}

// A layer 100 x 20 whose every pixel has its own opaque colour, scrolled
// under a clip surface on a DIB canvas. The oracle: a pixel inside the clip
// whose origin (x - dX, y - dY) is inside the layer shows that origin's old
// colour; other pixels keep theirs, or are transparent with the clear flag.
uint32_t cell(int x, int y) { return 0xFF000000u | uint32_t(x) << 8 | uint32_t(y); }

enum class Clip { None, Rect, Empty };

struct ScrollCase {
  const char* name;
  int dx, dy;
  BYTE clear;
  Clip clip;
};

class ScrollLayerTest : public ::testing::Test {
 protected:
  static constexpr int kW = 100, kH = 20;
  void SetUp() override {
    ASSERT_TRUE(facade.CreateLayer(kW, kH, 1, &image, &surface));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) ASSERT_EQ(image->SetPixel(x, y, Gdiplus::Color(cell(x, y))), Ok);
    ASSERT_TRUE(facade.CreateGraphics(canvas.dc(), &clipSurface, nullptr));
  }
  void TearDown() override {
    facade.DeleteLayer(&image, &surface);
    facade.DeleteGraphics(&clipSurface);
  }

  QVGdiPlusImpl facade;
  Bitmap* image = nullptr;
  Graphics* surface = nullptr;
  qvtest::DibCanvas canvas{kW, kH};
  Graphics* clipSurface = nullptr;
};

// The clip rectangle of the clipped cases.
const Rect kClip(20, 5, 30, 10);

TEST_F(ScrollLayerTest, MovesTheContentUnderTheClip) {
  const ScrollCase cases[] = {
      {"right", 10, 0, 0, Clip::None},         {"right_clear", 10, 0, 1, Clip::None},
      {"left", -10, 0, 0, Clip::None},         {"left_clear", -10, 0, 1, Clip::None},
      {"down_left", -3, 4, 0, Clip::None},     {"up_right_clear", 7, -6, 1, Clip::None},
      {"still_clear", 0, 0, 1, Clip::None},    {"clipped", 10, 2, 0, Clip::Rect},
      {"clipped_clear", 10, 2, 1, Clip::Rect}, {"empty_clip_is_no_clip", -10, 0, 0, Clip::Empty},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh layer and clip for every case.
    TearDown();
    SetUp();
    if (c.clip == Clip::Rect) {
      ASSERT_EQ(clipSurface->SetClip(kClip), Ok);
    }
    if (c.clip == Clip::Empty) {
      ASSERT_EQ(clipSurface->SetClip(Rect(0, 0, 0, 0)), Ok);
    }
    Bitmap* oldImage = image;
    EXPECT_TRUE(facade.ScrollLayer(clipSurface, &image, &surface, 0, c.dx, c.dy, c.clear));
    EXPECT_EQ(image != oldImage, c.clear != 0);
    auto inClip = [&](int x, int y) {
      return c.clip != Clip::Rect ||
             (x >= kClip.X && x < kClip.X + kClip.Width && y >= kClip.Y && y < kClip.Y + kClip.Height);
    };
    EXPECT_TRUE(samePicture(std::string("scroll_") + c.name, kW, kH, bitmapPixels(image), [&](int x, int y) {
      const int ox = x - c.dx, oy = y - c.dy;
      if (inClip(x, y) && ox >= 0 && ox < kW && oy >= 0 && oy < kH) return cell(ox, oy);
      return c.clear ? 0u : cell(x, y);
    }));
  }
}

// The clip may come from no surface, another surface or the layer's own
// surface, with or without the clear flag. The layer's own surface is
// replaced by the clear flag, so its clip must be read before that; either
// way the moved copy shows only inside kClip. No clip surface: false, and
// the layer is left as it was.
TEST_F(ScrollLayerTest, ClipFromNoneAnotherOrTheLayersOwnSurface) {
  enum class From { None, Another, Own };
  const struct {
    const char* name;
    From from;
    BYTE clear;
  } cases[] = {{"none", From::None, 0},       {"none_clear", From::None, 1},
               {"another", From::Another, 0}, {"another_clear", From::Another, 1},
               {"own", From::Own, 0},         {"own_clear", From::Own, 1}};
  const int dx = 10, dy = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Graphics* from = nullptr;
    if (c.from == From::Another) from = clipSurface;
    if (c.from == From::Own) from = surface;
    if (from) {
      ASSERT_EQ(from->SetClip(kClip), Ok);
    }
    Bitmap* oldImage = image;
    Graphics* oldSurface = surface;
    const bool moved = facade.ScrollLayer(from, &image, &surface, 0, dx, dy, c.clear);
    if (c.from == From::None) {
      EXPECT_FALSE(moved);
      EXPECT_EQ(image, oldImage);
      EXPECT_EQ(surface, oldSurface);
      EXPECT_TRUE(samePicture(std::string("scroll_from_") + c.name, kW, kH, bitmapPixels(image), cell));
      continue;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(image != oldImage, c.clear != 0);
    EXPECT_EQ(surface != oldSurface, c.clear != 0);
    EXPECT_TRUE(samePicture(std::string("scroll_from_") + c.name, kW, kH, bitmapPixels(image), [&](int x, int y) {
      const bool inClip = x >= kClip.X && x < kClip.X + kClip.Width && y >= kClip.Y && y < kClip.Y + kClip.Height;
      if (inClip) return cell(x - dx, y - dy);  // every origin in kClip is inside the layer
      return c.clear ? 0u : cell(x, y);
    }));
  }
}

// Without the clear flag the moved copy is blended over the old content: a
// translucent pixel lets the old colour show through.
TEST_F(ScrollLayerTest, CopyBlendsOverTheOldContent) {
  ASSERT_EQ(image->SetPixel(0, 0, Gdiplus::Color(0x00000000u)), Ok);  // moves onto (10, 0)
  EXPECT_TRUE(facade.ScrollLayer(clipSurface, &image, &surface, 0, 10, 0, 0));
  EXPECT_EQ(qvimagetest::pixelOf(image, 10, 0), cell(10, 0));
  EXPECT_EQ(qvimagetest::pixelOf(image, 11, 0), cell(1, 0));
}

// A scroll by the whole width or height, either way, answers false and
// changes nothing, even with the clear flag.
TEST_F(ScrollLayerTest, ScrollByTheWholeLayerChangesNothing) {
  const int offsets[][2] = {{100, 0}, {-100, 0}, {0, 20}, {0, -20}, {-2147483647 - 1, 0}, {0, 2147483647}};
  for (const auto& o : offsets) {
    Bitmap* oldImage = image;
    Graphics* oldSurface = surface;
    EXPECT_FALSE(facade.ScrollLayer(clipSurface, &image, &surface, 0, o[0], o[1], 1));
    EXPECT_EQ(image, oldImage);
    EXPECT_EQ(surface, oldSurface);
  }
  EXPECT_TRUE(samePicture("scroll_refused", kW, kH, bitmapPixels(image), cell));
}

TEST_F(ScrollLayerTest, MissingArgumentsAnswerFalse) {
  Bitmap* noImage = nullptr;
  Graphics* noSurface = nullptr;
  EXPECT_FALSE(facade.ScrollLayer(nullptr, &image, &surface, 0, 1, 0, 1));
  EXPECT_FALSE(facade.ScrollLayer(clipSurface, &noImage, &surface, 0, 1, 0, 1));
  EXPECT_FALSE(facade.ScrollLayer(clipSurface, &image, &noSurface, 0, 1, 0, 1));
  EXPECT_EQ(noImage, nullptr);
  EXPECT_EQ(noSurface, nullptr);
  EXPECT_TRUE(samePicture("scroll_missing", kW, kH, bitmapPixels(image), cell));
}

// With the clear flag the layer is a new pair: a transparent bitmap of the
// same size and format, and a plain surface without the layer set-up (made
// for a rectangle at (5, 5), its translation is gone).
TEST_F(ScrollLayerTest, ClearFlagReplacesThePairWithoutTheSetUp) {
  facade.DeleteLayer(&image, &surface);
  const Rect rect(5, 5, 10, 10);
  ASSERT_TRUE(facade.CreateLayerForRect(&rect, 0, &image, &surface));
  Graphics* oldSurface = surface;
  EXPECT_TRUE(facade.ScrollLayer(clipSurface, &image, &surface, 0, 0, 0, 1));
  EXPECT_NE(surface, oldSurface);
  EXPECT_EQ(image->GetWidth(), 10u);
  EXPECT_EQ(image->GetPixelFormat(), PixelFormat32bppPARGB);
  EXPECT_EQ(surface->GetCompositingMode(), Gdiplus::CompositingModeSourceOver);
  EXPECT_NE(surface->GetInterpolationMode(), Gdiplus::InterpolationModeNearestNeighbor);
  Gdiplus::SolidBrush red{Gdiplus::Color(kRed)};
  ASSERT_EQ(surface->FillRectangle(&red, 0, 0, 1, 1), Ok);
  EXPECT_EQ(qvimagetest::pixelOf(image, 0, 0), kRed);  // no translation any more
}

// A scroll that cannot make its copy, or cannot make the cleared
// replacement, answers false and leaves the layer whole: same objects, same
// picture, nothing leaked.
TEST_F(ScrollLayerTest, FailedCopyOrReplacementLeavesTheLayerUntouched) {
  const UINT baseline = QVGdipLiveObjectCount();
  // Allocation 1 is the copy's record, 2 the replacement bitmap's, 3 the
  // replacement surface's.
  for (int failing : {1, 2, 3}) {
    SCOPED_TRACE(failing);
    Bitmap* oldImage = image;
    Graphics* oldSurface = surface;
    QVGdipFailNthAllocation(failing);
    EXPECT_FALSE(facade.ScrollLayer(clipSurface, &image, &surface, 0, 10, 0, 1));
    QVGdipFailNthAllocation(0);
    EXPECT_EQ(image, oldImage);
    EXPECT_EQ(surface, oldSurface);
    EXPECT_NE(image->GetLastStatus(), Ok);
    EXPECT_EQ(QVGdipLiveObjectCount(), baseline);
    EXPECT_TRUE(samePicture("scroll_failed_" + std::to_string(failing), kW, kH, bitmapPixels(image), cell));
  }
}

// ScrollLayer draws its copy through the interface's DrawBitmapAt, onto a
// temporary surface; CreateLayer goes through CreateLayerForRect.
class LoggingFacade : public QVGdiPlusImpl {
 public:
  bool DrawBitmapAt(Bitmap* image, const Point* dc, int dw, int dh, const Point* sc, int sw, int sh, BYTE recolour,
                    const QVColor* fore, BYTE transparent, const QVColor* back, Graphics* g, short opacity) override {
    log.push_back(std::to_string(dc->X) + "," + std::to_string(dc->Y) + " " + std::to_string(dw) + "x" +
                  std::to_string(dh) + " from " + std::to_string(sc->X) + "," + std::to_string(sc->Y) + " " +
                  std::to_string(sw) + "x" + std::to_string(sh) + " flags " + std::to_string(recolour) +
                  std::to_string(transparent) + " opacity " + std::to_string(opacity));
    colours = {*fore, *back};
    drewOn = g;
    copyWidth = image ? image->GetWidth() : 0;
    return answer;
  }
  bool CreateLayerForRect(const Rect* rect, BYTE blend, Bitmap** image, Graphics** graphics) override {
    log.push_back("CreateLayerForRect " + std::to_string(rect->X) + "," + std::to_string(rect->Y) + " " +
                  std::to_string(rect->Width) + "x" + std::to_string(rect->Height) + " blend " + std::to_string(blend));
    return QVGdiPlusImpl::CreateLayerForRect(rect, blend, image, graphics) && answer;
  }
  std::vector<std::string> log;
  std::vector<QVColor> colours;
  Graphics* drewOn = nullptr;
  UINT copyWidth = 0;
  bool answer = true;
};

TEST(LayerInnerCalls, ThroughTheInterface) {
  LoggingFacade facade;
  Bitmap* image = nullptr;
  Graphics* surface = nullptr;
  ASSERT_TRUE(facade.CreateLayer(40, 30, 0, &image, &surface));
  qvtest::DibCanvas canvas(8, 8);
  Graphics* clip = nullptr;
  ASSERT_TRUE(facade.CreateGraphics(canvas.dc(), &clip, nullptr));
  facade.answer = false;
  EXPECT_FALSE(facade.ScrollLayer(clip, &image, &surface, 12345, -4, 6, 0));
  EXPECT_EQ(facade.log, (std::vector<std::string>{"CreateLayerForRect 0,0 40x30 blend 0",
                                                  "0,6 36x24 from 0,0 36x24 flags 00 opacity 255"}));
  EXPECT_EQ(facade.colours, (std::vector<QVColor>{0xFF000000u, 0xFF000000u}));
  EXPECT_NE(facade.drewOn, nullptr);
  EXPECT_NE(facade.drewOn, surface);  // a temporary surface, gone by now
  EXPECT_EQ(facade.copyWidth, 36u);
  facade.DeleteLayer(&image, &surface);
  facade.DeleteGraphics(&clip);

  // CreateLayer answers what CreateLayerForRect answers.
  facade.log.clear();
  EXPECT_FALSE(facade.QVGdiPlusImpl::CreateLayer(4, 5, 1, &image, &surface));
  EXPECT_EQ(facade.log, std::vector<std::string>{"CreateLayerForRect 0,0 4x5 blend 1"});
  facade.DeleteLayer(&image, &surface);
}

// Cached bitmaps: drawn unscaled at integer positions; a copy that outlives
// its source and does not see later changes to it.
class CachedBitmapTest : public qvfacadetest::SurfaceTest {};

TEST_F(CachedBitmapTest, CopyDrawsUnscaledAndSurvivesItsSource) {
  auto pattern = [](int x, int y) { return 0xFF000000u | uint32_t(x * 40) << 16 | uint32_t(y * 40); };
  Bitmap* source = qvimagetest::makeBitmap(6, 5, pattern);
  Gdiplus::CachedBitmap* cached = nullptr;
  ASSERT_TRUE(facade.CreateCachedBitmap(source, graphics, &cached));
  ASSERT_NE(cached, nullptr);
  ASSERT_EQ(source->SetPixel(0, 0, Gdiplus::Color(kRed)), Ok);  // not in the copy
  delete source;
  canvas.fill(0xFFFFFFFFu);
  EXPECT_TRUE(facade.DrawCachedBitmap(cached, graphics, 7, 9));
  EXPECT_TRUE(samePicture("cached_bitmap", 32, 32, qvimagetest::canvasPixels(canvas), [&](int x, int y) {
    return (x >= 7 && x < 13 && y >= 9 && y < 14) ? pattern(x - 7, y - 9) : 0xFFFFFFFFu;
  }));
  EXPECT_TRUE(facade.DeleteCachedBitmap(&cached));
  EXPECT_EQ(cached, nullptr);
  EXPECT_FALSE(facade.DeleteCachedBitmap(&cached));
}

TEST_F(CachedBitmapTest, MissingOrFailedInputs) {
  Bitmap* source = qvimagetest::makeBitmap(2, 2, [](int, int) { return kRed; });
  auto* sentinel = reinterpret_cast<Gdiplus::CachedBitmap*>(0x1234);
  Gdiplus::CachedBitmap* cached = sentinel;
  EXPECT_FALSE(facade.CreateCachedBitmap(nullptr, graphics, &cached));
  EXPECT_FALSE(facade.CreateCachedBitmap(source, nullptr, &cached));
  EXPECT_EQ(cached, sentinel);  // not touched
  EXPECT_FALSE(facade.DrawCachedBitmap(nullptr, graphics, 0, 0));

  // A bitmap without a platform image: the failed object stays in the
  // variable for DeleteCachedBitmap, its status already read.
  Bitmap* unconverted = facade.CreateBitmapFromHandle(nullptr, nullptr, 0);
  EXPECT_FALSE(facade.CreateCachedBitmap(unconverted, graphics, &cached));
  ASSERT_NE(cached, nullptr);
  EXPECT_NE(cached, sentinel);
  EXPECT_EQ(cached->GetLastStatus(), Ok);
  EXPECT_FALSE(facade.DrawCachedBitmap(cached, graphics, 0, 0));
  EXPECT_NE(graphics->GetLastStatus(), Ok);
  EXPECT_TRUE(facade.DeleteCachedBitmap(&cached));

  // No record: null in the variable.
  QVGdipFailNthAllocation(1);
  cached = sentinel;
  EXPECT_FALSE(facade.CreateCachedBitmap(source, graphics, &cached));
  QVGdipFailNthAllocation(0);
  EXPECT_EQ(cached, nullptr);
  delete unconverted;
  delete source;
}

}  // namespace
