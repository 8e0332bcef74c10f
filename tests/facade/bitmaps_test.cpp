// Bitmaps drawn with recolouring, a transparent background and opacity;
// bitmap handles converted for one draw or for keeps; the inner calls of the
// corner and handle variants.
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
using qvimagetest::canvasPixels;
using qvimagetest::samePicture;

namespace {

constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlue = 0xFF0000FFu;

// A two-coloured symbol, 8 x 8: a black 4 x 4 square in the middle of a
// white background.
uint32_t symbol(int x, int y) { return (x >= 2 && x < 6 && y >= 2 && y < 6) ? kBlack : kWhite; }

class DrawBitmapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas.fill(kGrey);
    ASSERT_TRUE(facade.CreateGraphics(canvas.dc(), &graphics, nullptr));
  }
  void TearDown() override { facade.DeleteGraphics(&graphics); }

  QVGdiPlusImpl facade;
  qvtest::DibCanvas canvas{16, 16};
  Graphics* graphics = nullptr;
};

// The symbol's handle drawn 1:1 at (4, 4) on grey, for each combination of
// the two flags. The background key is opaque white, as a converted handle
// holds it.
struct FlagCase {
  const char* name;
  BYTE recolour, transparent;
  uint32_t figure, background;  // what the square and its surround become
};

TEST_F(DrawBitmapTest, RecolourAndTransparentFlagsPickTheRemapTable) {
  const FlagCase cases[] = {
      {"plain", 0, 0, kBlack, kWhite},
      {"recolour", 1, 0, kBlue, kWhite},
      {"keyed", 0, 1, kBlack, kGrey},
      {"recolour_keyed", 1, 1, kBlue, kGrey},
  };
  HBITMAP handle = qvimagetest::makeHandle(8, 8, symbol);
  ASSERT_NE(handle, nullptr);
  const QVColor fore = kBlue, back = kWhite;
  const Rect dst(4, 4, 8, 8), src(0, 0, 8, 8);
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.name);
    canvas.fill(kGrey);
    EXPECT_TRUE(facade.DrawBitmapHandle(handle, &dst, &src, c.recolour, &fore, c.transparent, &back, graphics, 255));
    EXPECT_TRUE(samePicture(std::string("flags_") + c.name, 16, 16, canvasPixels(canvas), [&](int x, int y) {
      if (x < 4 || y < 4 || x >= 12 || y >= 12) return kGrey;
      return symbol(x - 4, y - 4) == kBlack ? c.figure : c.background;
    }));
  }
  // The handle was only read: it still converts.
  Bitmap* again = facade.CreateBitmapFromHandle(handle, nullptr, 0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetLastStatus(), Ok);
  delete again;
  DeleteObject(handle);
  EXPECT_EQ(graphics->GetLastStatus(), Ok);
}

// A converted handle's pixels are opaque: a background key whose alpha is not
// 255 matches none of them, and the white stays.
TEST_F(DrawBitmapTest, BackgroundKeyWithOtherAlphaMatchesNothing) {
  HBITMAP handle = qvimagetest::makeHandle(8, 8, symbol);
  const Rect dst(0, 0, 8, 8), src(0, 0, 8, 8);
  for (QVColor back : {0x00FFFFFFu, 0x80FFFFFFu, 0xFEFFFFFFu}) {
    canvas.fill(kGrey);
    EXPECT_TRUE(facade.DrawBitmapHandle(handle, &dst, &src, 0, nullptr, 1, &back, graphics, 255));
    EXPECT_EQ(canvas.at(0, 0), kWhite) << std::hex << back;
    EXPECT_EQ(canvas.at(3, 3), kBlack);
  }
  DeleteObject(handle);
}

// The alpha that a pixel ends with, drawn 1:1 source-over onto a
// transparent bitmap: opaque red, and red at alpha 128. Below 255 the alpha
// is scaled by opacity / 255; at 255 and above no matrix is set, so alpha
// 128 stays 128 at 300 (a matrix of 300/255 would make it 150). Opacity 0 and
// negative scales leave nothing.
struct OpacityCase {
  short opacity;
  uint32_t fromOpaque, fromHalf;
};

TEST(DrawBitmapOpacity, OpacityScalesAlphaBelow255Only) {
  const OpacityCase cases[] = {
      {255, 0xFFFF0000u, 0x80FF0000u},
      {300, 0xFFFF0000u, 0x80FF0000u},
      {32767, 0xFFFF0000u, 0x80FF0000u},
      {254, 0xFEFF0000u, 0x7FFF0000u},
      {128, 0x80FF0000u, 0x40FF0000u},
      {0, 0u, 0u},
      {-1, 0u, 0u},
      {-255, 0u, 0u},
  };
  QVGdiPlusImpl facade;
  Bitmap* source = qvimagetest::makeBitmap(2, 1, [](int x, int) { return x == 0 ? 0xFFFF0000u : 0x80FF0000u; });
  ASSERT_EQ(source->GetLastStatus(), Ok);
  const Rect dst(0, 0, 2, 1), src(0, 0, 2, 1);
  for (const OpacityCase& c : cases) {
    SCOPED_TRACE(c.opacity);
    Bitmap target(2, 1, PixelFormat32bppARGB);
    Graphics* surface = Graphics::FromImage(&target);
    ASSERT_EQ(surface->GetLastStatus(), Ok);
    EXPECT_TRUE(facade.DrawBitmap(source, &dst, &src, 0, nullptr, 0, nullptr, surface, c.opacity));
    EXPECT_EQ(surface->GetLastStatus(), Ok);
    delete surface;
    EXPECT_EQ(qvimagetest::pixelOf(&target, 0, 0), c.fromOpaque);
    EXPECT_EQ(qvimagetest::pixelOf(&target, 1, 0), c.fromHalf);
  }
  delete source;
}

// Keyed background on a source-copy layer (opaque grey before the draw).
// At 255 the mode is left alone: the keyed pixels are written as transparent
// pixels. At 128 the draw blends source-over (the keyed pixels leave the grey,
// the figure mixes half black into it) and the mode is source-copy again
// afterwards.
TEST(DrawBitmapCompositing, KeyedBackgroundOnASourceCopySurface) {
  QVGdiPlusImpl facade;
  Bitmap* source = qvimagetest::makeBitmap(8, 8, symbol);
  const QVColor back = kWhite;
  const Rect dst(0, 0, 8, 8), src(0, 0, 8, 8);
  struct Case {
    short opacity;
    uint32_t figure, background;
  } cases[] = {{255, kBlack, 0u}, {128, 0xFF404040u, kGrey}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opacity);
    Bitmap* layer = nullptr;
    Graphics* surface = nullptr;
    ASSERT_TRUE(facade.CreateLayer(8, 8, 0, &layer, &surface));
    ASSERT_EQ(GdipGraphicsClear(surface->nativeGraphics, kGrey), Ok);
    EXPECT_TRUE(facade.DrawBitmap(source, &dst, &src, 0, nullptr, 1, &back, surface, c.opacity));
    EXPECT_EQ(surface->GetCompositingMode(), Gdiplus::CompositingModeSourceCopy);
    EXPECT_EQ(surface->GetLastStatus(), Ok);
    EXPECT_TRUE(samePicture("keyed_source_copy_" + std::to_string(c.opacity), 8, 8, bitmapPixels(layer),
                            [&](int x, int y) { return symbol(x, y) == kBlack ? c.figure : c.background; }));
    facade.DeleteLayer(&layer, &surface);
  }
  delete source;
}

// A failed draw followed by a successful putting back of the mode answers
// true; the draw's failure is in the surface's last status.
TEST(DrawBitmapCompositing, ResultFollowsTheRestorationNotTheDraw) {
  QVGdiPlusImpl facade;
  Bitmap* layer = nullptr;
  Graphics* surface = nullptr;
  ASSERT_TRUE(facade.CreateLayer(8, 8, 0, &layer, &surface));
  Bitmap* unconverted = facade.CreateBitmapFromHandle(nullptr, nullptr, 0);  // no platform image
  ASSERT_NE(unconverted, nullptr);
  const QVColor back = kWhite;
  const Rect r(0, 0, 8, 8);
  EXPECT_TRUE(facade.DrawBitmap(unconverted, &r, &r, 0, nullptr, 1, &back, surface, 128));
  EXPECT_NE(surface->GetLastStatus(), Ok);
  EXPECT_EQ(surface->GetCompositingMode(), Gdiplus::CompositingModeSourceCopy);
  // Without a mode to put back the draw decides.
  EXPECT_FALSE(facade.DrawBitmap(unconverted, &r, &r, 0, nullptr, 1, &back, surface, 255));
  EXPECT_NE(surface->GetLastStatus(), Ok);
  delete unconverted;
  facade.DeleteLayer(&layer, &surface);
}

// A 4 x 4 image drawn at twice its size through the corner variant. With
// bilinear sampling (the surface's default) a single-coloured image covers
// its 8 x 8 destination in its own colour to the very edge: no dark or
// transparent fringe. With nearest-neighbour every pixel doubles, the first
// row and column included.
TEST_F(DrawBitmapTest, DoubledImageHasNoFringe) {
  const Point at(4, 4), origin(0, 0);
  Bitmap* plain = qvimagetest::makeBitmap(4, 4, [](int, int) { return 0xFF20A040u; });
  EXPECT_TRUE(facade.DrawBitmapAt(plain, &at, 8, 8, &origin, 4, 4, 0, nullptr, 0, nullptr, graphics, 255));
  EXPECT_TRUE(samePicture("doubled_plain", 16, 16, canvasPixels(canvas),
                          [](int x, int y) { return (x >= 4 && x < 12 && y >= 4 && y < 12) ? 0xFF20A040u : kGrey; }));
  delete plain;

  auto checker = [](int x, int y) { return ((x + y) & 1) ? kBlue : kWhite; };
  Bitmap* board = qvimagetest::makeBitmap(4, 4, checker);
  ASSERT_EQ(facade.SetInterpolationQuality(graphics, 0), Ok);  // nearest-neighbour
  canvas.fill(kGrey);
  EXPECT_TRUE(facade.DrawBitmapAt(board, &at, 8, 8, &origin, 4, 4, 0, nullptr, 0, nullptr, graphics, 255));
  EXPECT_TRUE(samePicture("doubled_checker", 16, 16, canvasPixels(canvas), [&](int x, int y) {
    return (x >= 4 && x < 12 && y >= 4 && y < 12) ? checker((x - 4) / 2, (y - 4) / 2) : kGrey;
  }));
  delete board;
}

TEST_F(DrawBitmapTest, MissingImageOrSurfaceDrawsNothing) {
  Bitmap* image = qvimagetest::makeBitmap(4, 4, symbol);
  const Rect r(0, 0, 4, 4);
  const Point p(0, 0);
  EXPECT_FALSE(facade.DrawBitmap(nullptr, &r, &r, 0, nullptr, 0, nullptr, graphics, 255));
  EXPECT_FALSE(facade.DrawBitmap(image, &r, &r, 0, nullptr, 0, nullptr, nullptr, 255));
  EXPECT_FALSE(facade.DrawBitmapAt(nullptr, &p, 4, 4, &p, 4, 4, 0, nullptr, 0, nullptr, graphics, 255));
  EXPECT_FALSE(facade.DrawBitmapAt(image, &p, 4, 4, &p, 4, 4, 0, nullptr, 0, nullptr, nullptr, 255));
  EXPECT_EQ(graphics->GetLastStatus(), Ok);
  // Missing rectangles or colours that a flag needs are refused.
  EXPECT_FALSE(facade.DrawBitmap(image, nullptr, &r, 0, nullptr, 0, nullptr, graphics, 255));
  EXPECT_EQ(graphics->GetLastStatus(), Gdiplus::InvalidParameter);
  EXPECT_FALSE(facade.DrawBitmap(image, &r, &r, 1, nullptr, 0, nullptr, graphics, 255));
  EXPECT_EQ(graphics->GetLastStatus(), Gdiplus::InvalidParameter);
  EXPECT_EQ(canvas.count(kGrey), 16 * 16);
  delete image;
}

// A handle that cannot be converted: the draw fails into the surface's last
// status.
TEST_F(DrawBitmapTest, UnconvertibleHandleFailsTheDraw) {
  const Rect r(0, 0, 4, 4);
  const Point p(0, 0);
  EXPECT_FALSE(facade.DrawBitmapHandle(nullptr, &r, &r, 0, nullptr, 0, nullptr, graphics, 255));
  EXPECT_NE(graphics->GetLastStatus(), Ok);
  EXPECT_FALSE(facade.DrawBitmapHandleAt(nullptr, &p, 4, 4, &p, 4, 4, 0, nullptr, 0, nullptr, graphics, 255));
  EXPECT_NE(graphics->GetLastStatus(), Ok);
  EXPECT_EQ(canvas.count(kGrey), 16 * 16);
}

TEST_F(DrawBitmapTest, CopyImageRectCopiesTheSameRectangle) {
  auto pattern = [](int x, int y) { return 0xFF000000u | uint32_t(x * 16) << 16 | uint32_t(y * 16); };
  Bitmap* image = qvimagetest::makeBitmap(16, 16, pattern);
  const Rect r(3, 5, 6, 4);
  EXPECT_TRUE(facade.CopyImageRect(image, graphics, &r));
  EXPECT_TRUE(samePicture("copy_image_rect", 16, 16, canvasPixels(canvas),
                          [&](int x, int y) { return (x >= 3 && x < 9 && y >= 5 && y < 9) ? pattern(x, y) : kGrey; }));
  EXPECT_FALSE(facade.CopyImageRect(image, nullptr, &r));
  EXPECT_EQ(graphics->GetLastStatus(), Ok);
  EXPECT_FALSE(facade.CopyImageRect(nullptr, graphics, &r));  // the platform refuses no image
  EXPECT_EQ(graphics->GetLastStatus(), Gdiplus::InvalidParameter);
  delete image;
}

// CreateBitmapFromHandle: the out flag reads false after every call; the
// handle goes exactly when asked, even when no bitmap is made.
TEST(CreateBitmapFromHandle, ConvertsAndDeletesTheHandleOnRequest) {
  QVGdiPlusImpl facade;
  for (BYTE deleteHandle : {0, 1}) {
    SCOPED_TRACE(int(deleteHandle));
    HBITMAP handle = qvimagetest::makeHandle(8, 8, symbol);
    BYTE flag = 0xAA;
    Bitmap* bitmap = facade.CreateBitmapFromHandle(handle, &flag, deleteHandle);
    EXPECT_EQ(flag, 0);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetLastStatus(), Ok);
    EXPECT_EQ(bitmap->GetWidth(), 8u);
    // The copy has full alpha: black is 0xFF000000, the background opaque.
    EXPECT_EQ(qvimagetest::pixelOf(bitmap, 3, 3), kBlack);
    EXPECT_EQ(qvimagetest::pixelOf(bitmap, 0, 0), kWhite);
    BITMAP info;
    EXPECT_EQ(GetObjectA(handle, sizeof info, &info) != 0, deleteHandle == 0);
    delete bitmap;
    if (!deleteHandle) DeleteObject(handle);
  }
}

TEST(CreateBitmapFromHandle, FailuresStillClearTheFlagAndDeleteTheHandle) {
  QVGdiPlusImpl facade;
  BYTE flag = 1;
  // No handle: a bitmap with no platform image, the failure in its status.
  Bitmap* failed = facade.CreateBitmapFromHandle(nullptr, &flag, 1);
  EXPECT_EQ(flag, 0);
  ASSERT_NE(failed, nullptr);
  EXPECT_NE(failed->GetLastStatus(), Ok);
  delete failed;

  // No record: null, and the handle is gone all the same.
  HBITMAP handle = qvimagetest::makeHandle(4, 4, symbol);
  flag = 1;
  QVGdipFailNthAllocation(1);
  EXPECT_EQ(facade.CreateBitmapFromHandle(handle, &flag, 1), nullptr);
  QVGdipFailNthAllocation(0);
  EXPECT_EQ(flag, 0);
  BITMAP info;
  EXPECT_EQ(GetObjectA(handle, sizeof info, &info), 0);
}

// The corner and handle variants reach DrawBitmap and DrawBitmapAt through
// the interface, with the rectangles built from corners and sizes and the
// other arguments unchanged; the inner answer is the outer one.
class LoggingFacade : public QVGdiPlusImpl {
 public:
  struct Call {
    std::string op;
    Bitmap* image;
    Rect dst, src;
    BYTE recolour, transparent;
    const QVColor *fore, *back;
    Graphics* graphics;
    short opacity;
  };
  bool DrawBitmap(Bitmap* image, const Rect* dst, const Rect* src, BYTE recolour, const QVColor* fore, BYTE transparent,
                  const QVColor* back, Graphics* g, short opacity) override {
    calls.push_back({"DrawBitmap", image, *dst, *src, recolour, transparent, fore, back, g, opacity});
    if (image) converted = qvimagetest::pixelOf(image, 3, 3);
    return answer;
  }
  bool DrawBitmapAt(Bitmap* image, const Point* dc, int dw, int dh, const Point* sc, int sw, int sh, BYTE recolour,
                    const QVColor* fore, BYTE transparent, const QVColor* back, Graphics* g, short opacity) override {
    calls.push_back({"DrawBitmapAt", image, Rect(dc->X, dc->Y, dw, dh), Rect(sc->X, sc->Y, sw, sh), recolour,
                     transparent, fore, back, g, opacity});
    if (image) converted = qvimagetest::pixelOf(image, 3, 3);
    return answer;
  }
  std::vector<Call> calls;
  bool answer = false;
  uint32_t converted = 0;
};

TEST(BitmapInnerCalls, VariantsCallThroughTheInterface) {
  LoggingFacade facade;
  qvtest::DibCanvas canvas(8, 8);
  Graphics* graphics = nullptr;
  ASSERT_TRUE(facade.CreateGraphics(canvas.dc(), &graphics, nullptr));
  HBITMAP handle = qvimagetest::makeHandle(8, 8, symbol);
  Bitmap* image = qvimagetest::makeBitmap(4, 4, symbol);
  const QVColor fore = kBlue, back = kWhite;
  const Rect dst(1, 2, 3, 4), src(5, 6, 7, 8);
  const Point dc(1, 2), sc(5, 6);

  facade.answer = true;
  EXPECT_TRUE(facade.QVGdiPlusImpl::DrawBitmapAt(image, &dc, 3, 4, &sc, 7, 8, 1, &fore, 1, &back, graphics, 77));
  facade.answer = false;
  EXPECT_FALSE(facade.QVGdiPlusImpl::DrawBitmapHandle(handle, &dst, &src, 1, &fore, 0, &back, graphics, 12));
  EXPECT_FALSE(
      facade.QVGdiPlusImpl::DrawBitmapHandleAt(handle, &dc, 3, 4, &sc, 7, 8, 0, &fore, 1, &back, graphics, -3));
  ASSERT_EQ(facade.calls.size(), 3u);
  const auto& at = facade.calls[0];
  EXPECT_EQ(at.op, "DrawBitmap");
  EXPECT_EQ(at.image, image);
  EXPECT_TRUE(at.dst.Equals(dst));
  EXPECT_TRUE(at.src.Equals(src));
  EXPECT_EQ(at.recolour, 1);
  EXPECT_EQ(at.transparent, 1);
  EXPECT_EQ(at.fore, &fore);
  EXPECT_EQ(at.back, &back);
  EXPECT_EQ(at.graphics, graphics);
  EXPECT_EQ(at.opacity, 77);
  // The handle variants hand over a temporary bitmap of the handle's pixels.
  for (size_t i : {size_t(1), size_t(2)}) {
    const auto& c = facade.calls[i];
    EXPECT_EQ(c.op, i == 1 ? "DrawBitmap" : "DrawBitmapAt");
    EXPECT_NE(c.image, nullptr);
    EXPECT_TRUE(c.dst.Equals(dst));
    EXPECT_TRUE(c.src.Equals(src));
    EXPECT_EQ(c.graphics, graphics);
    EXPECT_EQ(c.opacity, i == 1 ? 12 : -3);
  }
  EXPECT_EQ(facade.converted, kBlack);
  delete image;
  DeleteObject(handle);
  facade.DeleteGraphics(&graphics);
}

}  // namespace
