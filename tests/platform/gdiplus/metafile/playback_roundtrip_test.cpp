// Recorded then played gives the pixels drawn straight: each drawing call
// of the platform on a 64 x 48 canvas, recorded into a metafile of the
// canvas's size and played onto another canvas of that size.
#include "platform/gdiplus/metafile/playback_test_support.h"

using namespace qvtest;
using Gdiplus::Ok;

namespace {

constexpr int kW = 64, kH = 48;

struct Case {
  const char* name;
  Scene scene;
  // GDI records hold no alpha: a translucent colour is written opaque, so
  // such scenes check the GDI picture for that colour at (x, y) instead.
  bool gdiHasIt = true;
  int probeX = 0, probeY = 0;
  Gdiplus::ARGB opaque = 0;
  // Text drawn straight fills its glyph run from cached coverage masks;
  // the recording holds its outlines, played as a path fill. The device
  // keeps the two equal within the anti-aliasing of edges: edge pixels of
  // the glyphs may differ by this many levels of a channel.
  int plusEdgeLevels = 0;
};

GpPen* pen(Gdiplus::ARGB color, float width, Gdiplus::Unit unit = Gdiplus::UnitPixel) {
  GpPen* p = nullptr;
  EXPECT_EQ(GdipCreatePen1(color, width, unit, &p), Ok);
  return p;
}
GpSolidFill* solid(Gdiplus::ARGB color) {
  GpSolidFill* b = nullptr;
  EXPECT_EQ(GdipCreateSolidFill(color, &b), Ok);
  return b;
}

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"AliasedRectangles",
       [](GpGraphics* g) {
         GpSolidFill* b = solid(0xFF3060A0);
         GdipFillRectangleI(g, b, 5, 6, 30, 20);
         GdipFillRectangle(g, b, 40.25f, 10.5f, 15.5f, 30.25f);
         GdipDeleteBrush(b);
       }},
      {"AntialiasedEllipseAndOutline",
       [](GpGraphics* g) {
         GdipSetSmoothingMode(g, Gdiplus::SmoothingModeAntiAlias);
         GpSolidFill* b = solid(0xFF208040);
         GpPen* p = pen(0xFF102030, 3);
         GdipSetPenLineJoin(p, Gdiplus::LineJoinRound);
         GdipFillEllipse(g, b, 4.5f, 3.25f, 50, 36);
         GdipDrawEllipse(g, p, 4.5f, 3.25f, 50, 36);
         GdipDrawLine(g, p, 0, 47, 63, 2);
         GdipDeletePen(p);
         GdipDeleteBrush(b);
       }},
      {"TranslucentOverOpaque",
       [](GpGraphics* g) {
         GpSolidFill* a = solid(0xFF2040C0);
         GpSolidFill* b = solid(0x80C04020);
         GdipFillRectangleI(g, a, 4, 4, 40, 30);
         GdipSetCompositingQuality(g, Gdiplus::CompositingQualityHighQuality);
         GdipFillEllipseI(g, b, 20, 10, 40, 34);
         GdipDeleteBrush(a);
         GdipDeleteBrush(b);
       },
       false, 40, 27, 0xFFC04020},
      {"PiesArcsAndPolygons",
       [](GpGraphics* g) {
         GpSolidFill* b = solid(0xFFE0A000);
         GpPen* p = pen(0xFF000080, 1);
         GdipFillPie(g, b, 2, 2, 40, 40, 30, 250);
         GdipDrawArc(g, p, 20, 4, 40, 30, -45, 200);
         const GpPointF tri[] = {{40, 40}, {60, 20}, {62, 46}};
         GdipFillPolygon(g, b, tri, 3, Gdiplus::FillModeAlternate);
         GdipDrawLines(g, p, tri, 3);
         GdipDeletePen(p);
         GdipDeleteBrush(b);
       }},
      {"HatchUnderATurnedWorld",
       [](GpGraphics* g) {
         GpHatch* h = nullptr;
         GdipCreateHatchBrush(Gdiplus::HatchStyleDiagonalCross, 0xFF000000, 0xFFFFFF00, &h);
         GdipTranslateWorldTransform(g, 32, 24, Gdiplus::MatrixOrderPrepend);
         GdipRotateWorldTransform(g, 30, Gdiplus::MatrixOrderPrepend);
         GdipFillRectangle(g, h, -20, -12, 40, 24);
         GdipDeleteBrush(h);
       }},
      {"ClipRectangleAndPathUnion",
       [](GpGraphics* g) {
         GpSolidFill* b = solid(0xFF804020);
         GdipSetClipRect(g, 10, 8, 30, 20, Gdiplus::CombineModeReplace);
         GpPath* path = nullptr;
         GdipCreatePath(Gdiplus::FillModeAlternate, &path);
         GdipAddPathEllipseI(path, 30, 20, 30, 26);
         GdipSetClipPath(g, path, Gdiplus::CombineModeUnion);
         GdipFillRectangleI(g, b, 0, 0, kW, kH);
         GdipDeletePath(path);
         GdipDeleteBrush(b);
       }},
      {"SavedStatesAndPageScale",
       [](GpGraphics* g) {
         GpSolidFill* b = solid(0xFF20A0A0);
         Gdiplus::GraphicsState s;
         GdipSaveGraphics(g, &s);
         GdipSetPageScale(g, 2);
         GdipSetClipRect(g, 2, 2, 20, 12, Gdiplus::CombineModeReplace);
         GdipFillRectangleI(g, b, 0, 0, 30, 30);
         GdipRestoreGraphics(g, s);
         GpSolidFill* c = solid(0xFFA02020);
         GdipFillRectangleI(g, c, 40, 30, 20, 15);
         GdipDeleteBrush(b);
         GdipDeleteBrush(c);
       }},
      {"PathWithBeziersAlternate",
       [](GpGraphics* g) {
         GdipSetSmoothingMode(g, Gdiplus::SmoothingModeHighQuality);
         GpPath* path = nullptr;
         GdipCreatePath(Gdiplus::FillModeAlternate, &path);
         GdipAddPathEllipseI(path, 5, 5, 30, 30);
         GdipAddPathEllipseI(path, 15, 15, 30, 30);
         GdipAddPathBezierI(path, 40, 40, 50, 0, 60, 48, 63, 10);
         GpSolidFill* b = solid(0xFF6040C0);
         GpPen* p = pen(0xFF000000, 2);
         GdipFillPath(g, b, path);
         GdipDrawPath(g, p, path);
         GdipDeletePen(p);
         GdipDeleteBrush(b);
         GdipDeletePath(path);
       }},
      {"ImageScaledNearest",
       [](GpGraphics* g) {
         static uint32_t px[16];
         for (int i = 0; i < 16; ++i) px[i] = i % 3 ? 0xFF2080C0u : 0xFFFF0000u;
         GpBitmap* bm = nullptr;
         GdipCreateBitmapFromScan0(4, 4, 16, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(px), &bm);
         GdipSetInterpolationMode(g, Gdiplus::InterpolationModeNearestNeighbor);
         GdipDrawImageRectI(g, bm, 8, 8, 32, 32);
         GdipDisposeImage(bm);
       }},
      {"TextAntialiasedAndTurned",
       [](GpGraphics* g) {
         GpFontFamily* family = nullptr;
         GdipGetGenericFontFamilySansSerif(&family);
         GpFont* font = nullptr;
         GdipCreateFont(family, 14, 0, Gdiplus::UnitPixel, &font);
         GpSolidFill* b = solid(0xFF000000);
         GdipSetTextRenderingHint(g, Gdiplus::TextRenderingHintAntiAlias);
         GpRectF at(2, 2, 0, 0);
         GdipDrawString(g, u"Map 42", 6, font, &at, nullptr, b);
         GdipRotateWorldTransform(g, -20, Gdiplus::MatrixOrderAppend);
         GpRectF low(0, 36, 0, 0);
         GdipDrawString(g, u"Vale", 4, font, &low, nullptr, b);
         GdipDeleteBrush(b);
         GdipDeleteFont(font);
       },
       true, 0, 0, 0, 24},
      {"DashedPen",
       [](GpGraphics* g) {
         GpPen* p = pen(0xFF003000, 3);
         GdipSetPenDashStyle(p, Gdiplus::DashStyleDashDot);
         GdipDrawLine(g, p, 4, 10, 60, 40);
         GdipDeletePen(p);
       }},
      {"ClearThenWidePenWithCaps",
       [](GpGraphics* g) {
         GdipGraphicsClear(g, 0xFFF0F0E0);
         GpPen* p = pen(0xFF003000, 4);
         GdipSetPenStartCap(p, Gdiplus::LineCapRound);
         GdipDrawLine(g, p, 4, 24, 60, 24);
         GdipDeletePen(p);
       }},
  };
  return all;
}

struct RoundTrip : RecordingTest, ::testing::WithParamInterface<std::tuple<size_t, Gdiplus::EmfType>> {};

std::string name(const ::testing::TestParamInfo<RoundTrip::ParamType>& info) {
  static const char* types[] = {"", "", "", "Emf", "EmfPlus", "Dual"};
  return std::string(cases()[std::get<0>(info.param)].name) + types[std::get<1>(info.param)];
}

// EMF+ and dual pictures play their EMF+ records: the pixels drawn straight.
// GDI pictures have no smoothing mode (the surface's, aliased here, draws
// them), round coordinates to 1/16 pixel and hold images as they were
// prepared, so edges move by up to a pixel and lose their anti-aliasing:
// over every 8 x 8 cell the mean of each channel stays within 48 levels
// (a cell with one edge run across it changes by at most 8 of its 64
// pixels, 8 x 255 / 64 = 32, plus the coverage a smoothed edge spreads
// over its neighbours).
TEST_P(RoundTrip, PlayedGivesTheDrawnPixels) {
  const Case& c = cases()[std::get<0>(GetParam())];
  Gdiplus::EmfType type = std::get<1>(GetParam());
  DibCanvas direct(kW, kH), played(kW, kH);
  direct.fill(0xFFFFFFFF);
  played.fill(0xFFFFFFFF);
  drawDirect(direct, c.scene);
  GpMetafile* m = recordScene(ref_.dc(), type, kW, kH, c.scene);
  ASSERT_NE(m, nullptr);
  playOnto(played, m);
  EXPECT_EQ(GdipDisposeImage(m), Ok);
  PixelDiff d = comparePixels(direct, played);
  if (type == Gdiplus::EmfTypeEmfOnly) {
    if (!c.gdiHasIt) {
      EXPECT_EQ(played.at(c.probeX, c.probeY), c.opaque);
      return;
    }
    EXPECT_LE(cellMeanDifference(direct, played), 48);
  } else if (c.plusEdgeLevels) {
    EXPECT_LE(d.largest, c.plusEdgeLevels);
  } else {
    EXPECT_EQ(d.differing, 0) << "largest channel difference " << d.largest;
  }
  if (HasFailure()) {
    direct.dump(currentTestName() + "_direct");
    played.dump(currentTestName() + "_played");
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, RoundTrip,
                         ::testing::Combine(::testing::Range(size_t(0), cases().size()),
                                            ::testing::Values(Gdiplus::EmfTypeEmfOnly, Gdiplus::EmfTypeEmfPlusOnly,
                                                              Gdiplus::EmfTypeEmfPlusDual)),
                         name);

}  // namespace
