// Drawn text: the outline added to a path and filled gives the pixels that
// drawing the string gives, wherever the text stands; underline and
// strike-out bars; single-bit glyphs when the hint asks for them.
#include <cmath>
#include <memory>
#include <thread>

#include "text_test_support.h"

using namespace Gdiplus;

class TextDrawTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    arial_ = family(u"Arial");
  }
  // The string drawn directly, then its outline filled, on a clean canvas
  // each; both pictures.
  void drawBothWays(const char16_t* text, int style, float em, RectF rect, std::vector<uint32_t>* direct,
                    std::vector<uint32_t>* outline) {
    GpFont* f = font(arial_, em, style);
    GpStringFormat* fmt = typographic();
    clear();
    ASSERT_EQ(GdipDrawString(g_, w(text), -1, f, &rect, fmt, brush()), Ok);
    *direct = picture();
    clear();
    GpPath* p = path();
    ASSERT_EQ(GdipAddPathString(p, w(text), -1, arial_, style, em, &rect, fmt), Ok);
    SmoothingMode m = SmoothingModeNone;
    TextRenderingHint hint = TextRenderingHintSystemDefault;
    GdipGetSmoothingMode(g_, &m);
    GdipGetTextRenderingHint(g_, &hint);
    bool singleBit = hint == TextRenderingHintSingleBitPerPixel || hint == TextRenderingHintSingleBitPerPixelGridFit;
    ASSERT_EQ(GdipSetSmoothingMode(g_, singleBit ? SmoothingModeNone : SmoothingModeAntiAlias), Ok);
    ASSERT_EQ(GdipFillPath(g_, brush(), p), Ok);
    ASSERT_EQ(GdipSetSmoothingMode(g_, m), Ok);
    *outline = picture();
  }
  GpFontFamily* arial_ = nullptr;
};

TEST_F(TextDrawTest, OutlineFilledEqualsTheDrawnString) {
  const struct {
    const char* what;
    float angle;
    RectF rect;
    int style;
  } cases[] = {
      {"at a fractional offset", 0, RectF(3.3f, 2.7f, 0, 0), 0},
      {"rotated", 20, RectF(20, -5, 0, 0), 0},
      {"bold italic underlined", 0, RectF(1, 1, 0, 0), FontStyleBold | FontStyleItalic | FontStyleUnderline},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(GdipResetWorldTransform(g_), Ok);
    ASSERT_EQ(GdipRotateWorldTransform(g_, c.angle, MatrixOrderPrepend), Ok);
    std::vector<uint32_t> direct, outline;
    drawBothWays(u"Wag!", c.style, 22, c.rect, &direct, &outline);
    EXPECT_GT(litCount(), 100);  // the glyphs are there
    int partial = 0;
    for (uint32_t p : direct) partial += ((p & 0xFFFFFFu) != 0xFFFFFFu && (p & 0xFFFFFFu) != 0) ? 1 : 0;
    EXPECT_GT(partial, 20);  // anti-aliased by default, whatever the smoothing mode
    EXPECT_TRUE(direct == outline);
  }
}

TEST_F(TextDrawTest, SingleBitHintDrawsAliasedGlyphs) {
  ASSERT_EQ(GdipSetTextRenderingHint(g_, TextRenderingHintSingleBitPerPixelGridFit), Ok);
  ASSERT_EQ(GdipSetSmoothingMode(g_, SmoothingModeAntiAlias), Ok);
  std::vector<uint32_t> direct, outline;
  drawBothWays(u"Wag!", 0, 22, RectF(2.5f, 3, 0, 0), &direct, &outline);
  int partial = 0;
  for (uint32_t p : direct) partial += ((p & 0xFFFFFFu) != 0xFFFFFFu && (p & 0xFFFFFFu) != 0) ? 1 : 0;
  EXPECT_EQ(partial, 0);
  EXPECT_GT(litCount(), 100);
  EXPECT_TRUE(direct == outline);
  SmoothingMode m = SmoothingModeNone;
  GdipGetSmoothingMode(g_, &m);
  EXPECT_EQ(m, SmoothingModeAntiAlias);  // the surface's own mode is kept
}

TEST_F(TextDrawTest, UnderlineAndStrikeoutAreDrawnAtTheFacesPositions) {
  ASSERT_EQ(GdipSetTextRenderingHint(g_, TextRenderingHintSingleBitPerPixel), Ok);
  // 20.48 pixels to the em: ascent 18.54, so the baseline is at y = 20.54;
  // Liberation Sans puts the underline 2.17 below it (1.5 thick) and the
  // strike-out from 5.30 above it (its top) 1.02 down.
  const RectF at(2, 2, 0, 0);
  const struct {
    int style;
    int row;  // a row that the bar fills and the plain letters mostly leave white
    int plainLit;
  } cases[] = {{FontStyleUnderline, 22, 0}, {FontStyleStrikeout, 16, 20}};
  GpFont* plain = font(arial_, 20.48f);
  clear();
  ASSERT_EQ(GdipDrawString(g_, w(u"ace"), -1, plain, &at, typographic(), brush()), Ok);
  for (const auto& c : cases) EXPECT_LE(litInRow(c.row, 3, 33), c.plainLit) << c.row;
  for (const auto& c : cases) {
    clear();
    ASSERT_EQ(GdipDrawString(g_, w(u"ace"), -1, font(arial_, 20.48f, c.style), &at, typographic(), brush()), Ok);
    // "ace" is 1139 + 1024 + 1139 units: 33 pixels long from x = 2; the bar
    // lights the whole row, where it overlaps the glyphs too.
    EXPECT_EQ(litInRow(c.row, 2, 34), 33) << c.style;
    EXPECT_FALSE(lit(36, c.row));
    EXPECT_FALSE(lit(1, c.row));
  }
}

// Surfaces on several threads resolve families and load glyphs at the same
// time through the per-process caches; every thread gets the same picture.
TEST_F(TextDrawTest, ConcurrentSurfacesShareTheCaches) {
  constexpr int kThreads = 4;
  std::vector<std::unique_ptr<qvtest::DibCanvas>> canvases;
  std::vector<GpGraphics*> surfaces;
  for (int i = 0; i < kThreads; ++i) {
    canvases.push_back(std::make_unique<qvtest::DibCanvas>(kWidth, kHeight));
    canvases.back()->fill(0xFFFFFFFFu);
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(canvases.back()->dc(), &g), Ok);
    surfaces.push_back(g);
  }
  GpBrush* b = brush();
  std::vector<GpStatus> results(kThreads, GenericError);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      GpFontFamily* fam = nullptr;
      GpFont* f = nullptr;
      GpStatus s = GdipCreateFontFamilyFromName(w(u"Courier New"), nullptr, &fam);
      if (s == Ok) s = GdipCreateFont(fam, 17, FontStyleItalic, UnitPixel, &f);
      RectF at(1.5f, 2, 0, 0);
      // Characters no other test uses, so that these glyphs load here.
      if (s == Ok) s = GdipDrawString(surfaces[i], w(u"#%&@{}~"), -1, f, &at, nullptr, b);
      GdipDeleteFont(f);
      GdipDeleteFontFamily(fam);
      results[i] = s;
    });
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(results[i], Ok);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) ASSERT_EQ(canvases[i]->at(x, y), canvases[0]->at(x, y)) << i;
    GdipDeleteGraphics(surfaces[i]);
  }
  EXPECT_LT(canvases[0]->count(0xFFFFFFu, true), kWidth * kHeight - 50);  // something was drawn
}

// The halo of a label: the glyph outline widened by a round-joined pen and
// filled covers every glyph pixel and a band around them.
TEST_F(TextDrawTest, OutlinesWidenWithRoundJoins) {
  GpPath* glyphs = path();
  RectF at(6, 6, 0, 0);
  ASSERT_EQ(GdipAddPathString(glyphs, w(u"Wag"), -1, arial_, 0, 20, &at, nullptr), Ok);
  GpPath* halo = nullptr;
  ASSERT_EQ(GdipClonePath(glyphs, &halo), Ok);
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen1(0xFF000000u, 5, UnitWorld, &pen), Ok);
  ASSERT_EQ(GdipSetPenLineJoin(pen, LineJoinRound), Ok);
  ASSERT_EQ(GdipWidenPath(halo, pen, nullptr, 0.25f), Ok);
  ASSERT_EQ(GdipFillPath(g_, brush(), glyphs), Ok);
  std::vector<uint32_t> inner = picture();
  int innerLit = litCount();
  clear();
  ASSERT_EQ(GdipFillPath(g_, brush(), halo), Ok);
  std::vector<uint32_t> outer = picture();
  for (size_t i = 0; i < inner.size(); ++i)
    if ((inner[i] & 0xFFFFFFu) != 0xFFFFFFu) {
      ASSERT_NE(outer[i] & 0xFFFFFFu, 0xFFFFFFu) << i;
    }
  EXPECT_GT(litCount(), innerLit + 100);
  GdipDeletePath(halo);
  GdipDeletePen(pen);
}
