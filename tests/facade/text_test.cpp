// DrawText: the null rules, the inner calls through the interface, the
// choice between direct and outline drawing (and that both light the same
// pixels), lengths, rotation about the measured box's corner, the shadow
// offsets, the box, the halo, and the surface's settings put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "facade/text_run.h"
#include "facade/text_support.h"
#include "facade/text_test_support.h"
#include "gdiplus/core/test_switches.h"

using Gdiplus::Graphics;
using Gdiplus::Ok;
using Gdiplus::REAL;
using qvtexttest::Bounds;
using qvtexttest::kClear;
using qvtexttest::kInk;
using qvtexttest::kPaper;
using qvtexttest::litBounds;
using qvtexttest::Log;
using qvtexttest::shiftedBy;

namespace {

struct Elements {
  REAL m[6];
  bool operator==(const Elements& o) const { return std::equal(m, m + 6, o.m); }
};

Elements worldTransform(Graphics* g) {
  Elements e{{0, 0, 0, 0, 0, 0}};
  Gdiplus::Matrix matrix;
  EXPECT_EQ(g->GetTransform(&matrix), Ok);
  EXPECT_EQ(matrix.GetElements(e.m), Ok);
  return e;
}

class DrawText : public qvtexttest::TextTest {
 protected:
  // Text with effects; the glyphs themselves in `glyphs`.
  bool drawWith(Graphics* g, Gdiplus::Brush* glyphs, const qvfacade::TextEffects& fx, int angle = 0, int x = 4,
                int y = 30, int boxExtraWidth = 0, const char* text = "Quarvel") {
    return facade.DrawText(x, y, text, -1, angle, g, font, glyphs, fx.halo, fx.haloWidth, fx.haloColor, fx.shadow,
                           fx.shadowDx, fx.shadowDy, fx.shadowColor, fx.box, fx.boxGrow, fx.boxColor, boxExtraWidth);
  }
  static qvfacade::TextEffects invisibleBox() {
    qvfacade::TextEffects fx;
    fx.box = true;
    fx.boxColor = kClear;
    return fx;
  }
  // Distance from the baseline up to the layout origin, as the font's
  // metrics give it.
  REAL ascent() const {
    REAL height = 0;
    UINT16 spacing = 0, cellAscent = 0;
    GpFontFamily* family = nullptr;
    EXPECT_EQ(GdipGetFamily(font->nativeFont, &family), Ok);
    EXPECT_EQ(GdipGetFontHeight(font->nativeFont, graphics->nativeGraphics, &height), Ok);
    EXPECT_EQ(GdipGetLineSpacing(family, 0, &spacing), Ok);
    EXPECT_EQ(GdipGetCellAscent(family, 0, &cellAscent), Ok);
    GdipDeleteFontFamily(family);
    return static_cast<REAL>(static_cast<double>(height) / spacing * cellAscent - 0.5);
  }
};

TEST(AnsiToWide, ConvertsExactlyLengthBytesOrUpToTheNulAndEndsWithANul) {
  struct Case {
    const char* text;
    int length;
    std::u16string units;  // the buffer's content, its last NUL included
  } cases[] = {
      {"abc", -1, std::u16string(u"abc", 4)},
      {"abcdef", 3, std::u16string(u"abc", 4)},
      {"abc", 0, std::u16string(1, u'\0')},
      {"ab\0cd", 5, std::u16string(u"ab\0cd", 6)},
      {"ab\0cd", -1, std::u16string(u"ab", 3)},
      // Any negative length reads up to the NUL.
      {"abc", -2, std::u16string(u"abc", 4)},
      {"abc", -7, std::u16string(u"abc", 4)},
      {"ab\0cd", -7, std::u16string(u"ab", 3)},
      // The ANSI code page is Windows-1252: the euro sign, quotes and dashes
      // live in 0x80 to 0x9F.
      {"\x80\x91\x96\xFC", -1, std::u16string(u"\u20AC\u2018\u2013\u00FC", 5)},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<WCHAR[]> wide = qvfacade::AnsiToWide(c.text, c.length);
    ASSERT_NE(wide, nullptr) << c.text;
    EXPECT_EQ(std::u16string(wide.get(), c.units.size()), c.units) << c.text << " length " << c.length;
  }
  EXPECT_EQ(qvfacade::AnsiToWide(nullptr, 3), nullptr);
}

TEST_F(DrawText, WithoutFontOrSurfaceAnswersTrueAndTouchesNothing) {
  EXPECT_TRUE(
      facade.DrawText(4, 30, "Quarvel", -1, 900, graphics, nullptr, ink, 1, 2, kInk, 1, 3, 3, kInk, 1, 0, kInk, 0));
  EXPECT_TRUE(facade.DrawText(4, 30, "Quarvel", -1, 900, nullptr, font, ink, 1, 2, kInk, 1, 3, 3, kInk, 1, 0, kInk, 0));
  EXPECT_EQ(facade.log, Log{});
  EXPECT_EQ(facade.scratchPath(), nullptr);
  EXPECT_EQ(facade.savedTransform(), nullptr);
  EXPECT_EQ(qvtexttest::lit(canvas), 0);
}

TEST_F(DrawText, WithoutBrushOrTextAnswersFalseAndDrawsNothing) {
  // Outline drawing would read the brush's native handle: refused instead.
  EXPECT_FALSE(
      facade.DrawText(4, 30, "Quarvel", -1, 0, graphics, font, nullptr, 1, 2, kInk, 1, 3, 3, kInk, 1, 0, kInk, 0));
  EXPECT_FALSE(draw(graphics, nullptr, 3));
  EXPECT_EQ(qvtexttest::lit(canvas), 0);
  EXPECT_EQ(worldTransform(graphics), (Elements{{1, 0, 0, 1, 0, 0}}));
}

TEST_F(DrawText, DirectModeAsksOnlyForTheTextSwitch) {
  EXPECT_TRUE(draw(graphics, "Quarvel"));
  EXPECT_EQ(facade.log, Log{"GetTextAntiAlias"});
  EXPECT_EQ(facade.scratchPath(), nullptr);
  EXPECT_GT(qvtexttest::lit(canvas), 0);
}

TEST_F(DrawText, PathModeSmoothsAsTextWouldAndPutsTheSwitchBackThroughTheInterface) {
  EXPECT_TRUE(drawWith(graphics, ink, invisibleBox()));
  EXPECT_EQ(facade.log, (Log{"GetTextAntiAlias", "GetAntiAlias", "GetTextAntiAlias", "SetAntiAlias 1", "GetScratchPath",
                             "CreatePath", "SetAntiAlias 0"}));
  Gdiplus::GraphicsPath* scratch = facade.scratchPath();
  ASSERT_NE(scratch, nullptr);
  EXPECT_GT(scratch->GetPointCount(), 0);  // it keeps the last outline
  EXPECT_EQ(scratch->GetFillMode(), Gdiplus::FillModeWinding);
  // The scratch path is made once.
  facade.log.clear();
  EXPECT_TRUE(drawWith(graphics, ink, invisibleBox()));
  EXPECT_EQ(std::count(facade.log.begin(), facade.log.end(), "CreatePath"), 0);
  EXPECT_EQ(facade.scratchPath(), scratch);
}

TEST_F(DrawText, WithoutAScratchPathDrawsNoGlyphsAnswersFalseAndRestoresSmoothing) {
  facade.noScratchPath = true;
  ASSERT_EQ(graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias), Ok);
  qvfacade::TextEffects fx;
  fx.shadow = true;
  fx.shadowColor = kInk;
  EXPECT_FALSE(drawWith(graphics, ink, fx, 300));
  EXPECT_EQ(facade.log.back(), "SetAntiAlias 1");
  EXPECT_EQ(graphics->GetSmoothingMode(), Gdiplus::SmoothingModeAntiAlias);
  EXPECT_EQ(worldTransform(graphics), (Elements{{1, 0, 0, 1, 0, 0}}));
  EXPECT_EQ(qvtexttest::lit(canvas), 0);
}

TEST_F(DrawText, AntiAliasedTextOnASourceCopySurfaceIsOutlinedSmoothly) {
  ASSERT_EQ(graphics->SetCompositingMode(Gdiplus::CompositingModeSourceCopy), Ok);
  for (Gdiplus::SmoothingMode before : {Gdiplus::SmoothingModeNone, Gdiplus::SmoothingModeAntiAlias}) {
    ASSERT_EQ(graphics->SetSmoothingMode(before), Ok);
    facade.log.clear();
    EXPECT_TRUE(draw(graphics, "Quarvel"));
    const Log& log = facade.log;
    ASSERT_EQ(log.size(), before == Gdiplus::SmoothingModeNone ? 7u : 6u) << before;
    EXPECT_EQ(log[3], "SetAntiAlias 1");
    EXPECT_EQ(log[4], "GetScratchPath");
    EXPECT_EQ(log.back(), before == Gdiplus::SmoothingModeNone ? "SetAntiAlias 0" : "SetAntiAlias 1");
    EXPECT_EQ(graphics->GetSmoothingMode(), before);
  }
  // Smoothed edges: pixels that are neither paper nor ink.
  EXPECT_GT(qvtexttest::lit(canvas) - canvas.count(kInk), 0);
}

TEST_F(DrawText, TheSurfacesTextSwitchIsAskedThroughTheInterface) {
  // The surface's own hint is off; the derived facade answers on.
  ASSERT_EQ(graphics->SetTextRenderingHint(Gdiplus::TextRenderingHintSystemDefault), Ok);
  ASSERT_EQ(graphics->SetCompositingMode(Gdiplus::CompositingModeSourceCopy), Ok);
  facade.textAntiAliasAnswer = 1;
  EXPECT_TRUE(draw(graphics, "Quarvel"));
  EXPECT_NE(std::find(facade.log.begin(), facade.log.end(), "GetScratchPath"), facade.log.end());
  EXPECT_NE(std::find(facade.log.begin(), facade.log.end(), "SetAntiAlias 1"), facade.log.end());
}

TEST_F(DrawText, UnsmoothedTextWithoutEffectsIsDirectOnAnySurface) {
  ASSERT_EQ(graphics->SetTextRenderingHint(Gdiplus::TextRenderingHintSystemDefault), Ok);
  for (Gdiplus::CompositingMode mode : {Gdiplus::CompositingModeSourceOver, Gdiplus::CompositingModeSourceCopy}) {
    ASSERT_EQ(graphics->SetCompositingMode(mode), Ok);
    facade.log.clear();
    EXPECT_TRUE(draw(graphics, "Quarvel"));
    EXPECT_EQ(facade.log, Log{"GetTextAntiAlias"}) << mode;
  }
}

TEST_F(DrawText, DirectAndOutlineDrawingLightTheSamePixels) {
  qvtest::DibCanvas outlined(kWidth, kHeight);
  outlined.fill(kPaper);
  Graphics* other = surfaceOn(outlined);
  ASSERT_TRUE(draw(graphics, "Quarvel 8g"));
  ASSERT_TRUE(drawWith(other, ink, invisibleBox(), 0, 4, 30, 0, "Quarvel 8g"));
  ASSERT_GT(qvtexttest::lit(canvas), 100);
  // The same outline at the same place, both smoothed: the same picture,
  // edge pixels included.
  EXPECT_TRUE(shiftedBy(canvas, outlined, 0, 0, "text-direct-outline"));
}

TEST_F(DrawText, LengthCountsBytesAndANulEndsTheText) {
  struct Case {
    const char* text;
    int length;
    const char* same;  // drawn with length -1
  } cases[] = {{"Abc", -1, "Abc"},   {"AbcDEF", 3, "Abc"},
               {"Ab\0cd", 5, "Ab"},  {"Ab\0cd", -1, "Ab"},
               {"Abc", -2, "Abc"},   {"Abc", -7, "Abc"},
               {"Ab\0cd", -7, "Ab"}, {"Abc", -2147483647 - 1, "Abc"}};  // every negative length is -1
  for (const Case& c : cases) {
    qvtest::DibCanvas a(kWidth, kHeight), b(kWidth, kHeight);
    a.fill(kPaper);
    b.fill(kPaper);
    EXPECT_TRUE(draw(surfaceOn(a), c.text, c.length));
    EXPECT_TRUE(draw(surfaceOn(b), c.same));
    EXPECT_TRUE(shiftedBy(b, a, 0, 0, std::string("text-length-") + c.same)) << c.length;
    EXPECT_GT(qvtexttest::lit(a), 0);
  }
  // Nothing to draw is no failure.
  EXPECT_TRUE(draw(graphics, "Quarvel", 0));
  EXPECT_EQ(qvtexttest::lit(canvas), 0);
}

TEST_F(DrawText, AngleZeroLeavesTheTransformAloneAndMakesNoMatrix) {
  ASSERT_EQ(graphics->TranslateTransform(2.5f, 1.0f), Ok);
  const Elements before = worldTransform(graphics);
  EXPECT_TRUE(draw(graphics, "Quarvel"));
  EXPECT_TRUE(drawWith(graphics, ink, invisibleBox()));
  EXPECT_EQ(facade.savedTransform(), nullptr);
  EXPECT_EQ(worldTransform(graphics), before);
}

TEST_F(DrawText, Angle900ReadsUpwardsTurnedAboutTheMeasuredBoxsCorner) {
  // Upright text needs a tall canvas; the corner is the layout origin
  // (x, y - ascent), where typographic measuring puts the box.
  qvtest::DibCanvas flat(96, 96), upright(96, 96);
  flat.fill(kPaper);
  upright.fill(kPaper);
  const int x = 30, y = 80;
  ASSERT_TRUE(draw(surfaceOn(flat), "Lyn", -1, 0, x, y));
  Graphics* turned = surfaceOn(upright);
  ASSERT_TRUE(draw(turned, "Lyn", -1, 900, x, y));
  ASSERT_NE(facade.savedTransform(), nullptr);
  EXPECT_EQ(worldTransform(turned), (Elements{{1, 0, 0, 1, 0, 0}}));

  const REAL cx = static_cast<REAL>(x), cy = static_cast<REAL>(y) - ascent();
  const Bounds f = litBounds(flat), u = litBounds(upright);
  // A quarter turn counter-clockwise about (cx, cy): (px, py) goes to
  // (cx + py - cy, cy - (px - cx)). One pixel of slack for edge coverage.
  const Bounds want{int(cx + (f.top - cy)), int(cy - (f.right - cx)), int(cx + (f.bottom - cy)),
                    int(cy - (f.left - cx))};
  EXPECT_NEAR(u.left, want.left, 1) << u << " want " << want;
  EXPECT_NEAR(u.right, want.right, 1) << u << " want " << want;
  EXPECT_NEAR(u.top, want.top, 1) << u << " want " << want;
  EXPECT_NEAR(u.bottom, want.bottom, 1) << u << " want " << want;
  if (::testing::Test::HasFailure()) ADD_FAILURE() << flat.dump("text-flat") << " " << upright.dump("text-upright");
}

TEST_F(DrawText, ShadowOffsetsAreOneLessThanAskedAndAtLeastOne) {
  EXPECT_EQ(qvfacade::ShadowOffset(0), 1);
  EXPECT_EQ(qvfacade::ShadowOffset(1), 1);
  EXPECT_EQ(qvfacade::ShadowOffset(2), 1);
  EXPECT_EQ(qvfacade::ShadowOffset(3), 2);
  EXPECT_EQ(qvfacade::ShadowOffset(10), 9);
  EXPECT_EQ(qvfacade::ShadowOffset(-4), 1);
  EXPECT_EQ(qvfacade::ShadowOffset(INT32_MIN), 1);
  EXPECT_EQ(qvfacade::ShadowOffset(INT32_MAX), INT32_MAX - 1);
}

TEST_F(DrawText, TheShadowLiesRightAndDownOnThePageWhateverTheRotation) {
  // Only the shadow is painted (the glyphs are clear): each picture is the
  // one of offset (1, 1) moved by the applied offset less 1.
  struct Case {
    int dx, dy, moveX, moveY;
  } cases[] = {{1, 1, 0, 0}, {2, 2, 0, 0}, {-5, -7, 0, 0}, {3, 3, 1, 1}, {4, 2, 2, 0}, {2, 5, 0, 3}};
  for (int angle : {0, 900}) {
    const int x = 20, y = angle ? 80 : 30;
    qvtest::DibCanvas base(96, 96);
    base.fill(kPaper);
    qvfacade::TextEffects fx;
    fx.shadow = true;
    fx.shadowColor = kInk;
    ASSERT_TRUE(drawWith(surfaceOn(base), clear, fx, angle, x, y, 0, "Lyn"));
    ASSERT_GT(qvtexttest::lit(base), 0);
    for (const Case& c : cases) {
      qvtest::DibCanvas moved(96, 96);
      moved.fill(kPaper);
      fx.shadowDx = c.dx;
      fx.shadowDy = c.dy;
      ASSERT_TRUE(drawWith(surfaceOn(moved), clear, fx, angle, x, y, 0, "Lyn"));
      EXPECT_TRUE(shiftedBy(base, moved, c.moveX, c.moveY, "text-shadow"))
          << "angle " << angle << " offset " << c.dx << ", " << c.dy;
    }
  }
}

TEST_F(DrawText, TheBoxStartsAUnitAboveAndLeftOfTheOriginAndGrowsRightAndDown) {
  // Unsmoothed text, so the box is filled aliased; only the box is painted.
  struct Case {
    int grow, extra, moreRight, moreDown;
  } cases[] = {{0, 0, 0, 0}, {4, 0, 4, 4}, {0, 5, 5, 0}, {4, 5, 9, 4}};
  const int x = 10, y = 30;
  Bounds base;
  for (const Case& c : cases) {
    qvtest::DibCanvas boxed(kWidth, kHeight);
    boxed.fill(kPaper);
    Graphics* g = surfaceOn(boxed);
    ASSERT_EQ(g->SetTextRenderingHint(Gdiplus::TextRenderingHintSystemDefault), Ok);
    qvfacade::TextEffects fx;
    fx.box = true;
    fx.boxGrow = c.grow;
    fx.boxColor = kInk;
    ASSERT_TRUE(drawWith(g, clear, fx, 0, x, y, c.extra));
    const Bounds b = litBounds(boxed);
    // A solid rectangle of ink.
    EXPECT_EQ(boxed.count(kInk), (b.right - b.left + 1) * (b.bottom - b.top + 1)) << boxed.dump("text-box");
    EXPECT_EQ(b.left, x - 1);
    if (c.grow == 0 && c.extra == 0) {
      base = b;
      // The layout origin lies one ascent (less half a unit) above the
      // baseline; the box's top edge one unit above that.
      const REAL top = static_cast<REAL>(y) - ascent() - 1.0f;
      EXPECT_NEAR(b.top, top, 1.0);
      continue;
    }
    EXPECT_EQ(b.top, base.top);
    EXPECT_EQ(b.right, base.right + c.moreRight) << c.grow << " " << c.extra;
    EXPECT_EQ(b.bottom, base.bottom + c.moreDown) << c.grow << " " << c.extra;
  }
  // The box holds the glyphs.
  ASSERT_TRUE(draw(graphics, "Quarvel", -1, 0, x, y));
  const Bounds glyphs = litBounds(canvas);
  EXPECT_GE(glyphs.left, base.left);
  EXPECT_GE(glyphs.top, base.top);
  EXPECT_LE(glyphs.right, base.right) << canvas.dump("text-box-glyphs");
  EXPECT_LE(glyphs.bottom, base.bottom);
}

TEST_F(DrawText, AHaloOfWidthTwoReachesTwoAndAHalfUnitsBeyondTheOutline) {
  // Unsmoothed, only the halo painted. The reference strokes the outline
  // that the call left on the scratch path with a round-joined 5-unit pen:
  // a widened path filled covers what the stroke does.
  ASSERT_EQ(graphics->SetTextRenderingHint(Gdiplus::TextRenderingHintSystemDefault), Ok);
  qvfacade::TextEffects fx;
  fx.halo = true;
  fx.haloWidth = 2;
  fx.haloColor = kInk;
  ASSERT_TRUE(drawWith(graphics, clear, fx, 0, 10, 30));
  Gdiplus::GraphicsPath* outline = facade.scratchPath();
  ASSERT_NE(outline, nullptr);

  qvtest::DibCanvas stroked(kWidth, kHeight), filled(kWidth, kHeight);
  stroked.fill(kPaper);
  filled.fill(kPaper);
  Graphics* s = surfaceOn(stroked);
  Graphics* f = surfaceOn(filled);
  Gdiplus::Pen pen(Gdiplus::Color(kInk), 5.0f);
  ASSERT_EQ(pen.SetLineJoin(Gdiplus::LineJoinRound), Ok);
  ASSERT_EQ(s->DrawPath(&pen, outline), Ok);
  ASSERT_EQ(f->FillPath(ink, outline), Ok);
  EXPECT_TRUE(shiftedBy(stroked, canvas, 0, 0, "text-halo"));

  // Beyond the glyphs' own pixels by 2.5 units: 2 or 3 pixel centres.
  const Bounds halo = litBounds(canvas), glyphs = litBounds(filled);
  for (int grown :
       {glyphs.left - halo.left, glyphs.top - halo.top, halo.right - glyphs.right, halo.bottom - glyphs.bottom}) {
    EXPECT_GE(grown, 2) << halo << " around " << glyphs;
    EXPECT_LE(grown, 3) << halo << " around " << glyphs;
  }
}

TEST_F(DrawText, PaintsBoxShadowHaloThenGlyphs) {
  // Each layer over the one before: the glyph colour wins where all meet,
  // the halo over the shadow, the box beneath everything.
  constexpr QVColor red = 0xFFFF0000u, green = 0xFF00FF00u, blue = 0xFF0000FFu;
  ASSERT_EQ(graphics->SetTextRenderingHint(Gdiplus::TextRenderingHintSystemDefault), Ok);
  qvfacade::TextEffects fx;
  fx.box = true;
  fx.boxColor = blue;
  fx.shadow = true;
  fx.shadowDx = fx.shadowDy = 3;
  fx.shadowColor = green;
  fx.halo = true;
  fx.haloWidth = 1;
  fx.haloColor = red;
  ASSERT_TRUE(drawWith(graphics, ink, fx, 0, 10, 30));
  EXPECT_GT(canvas.count(kInk), 20);
  EXPECT_GT(canvas.count(red), 20);
  EXPECT_GT(canvas.count(green), 0);
  EXPECT_GT(canvas.count(blue), 20);
  // The box's corner is not covered by any other layer.
  EXPECT_EQ(canvas.at(litBounds(canvas).left, litBounds(canvas).top), blue) << canvas.dump("text-layers");
}

TEST_F(DrawText, AFailedEffectLeavesTheGlyphsAndTheResultAlone) {
  // The halo's records are the third, fourth and fifth made once the
  // scratch path exists (after the format copy and the family): its pen,
  // its path copy, its brush. Any of them missing drops the halo only.
  constexpr QVColor red = 0xFFFF0000u;
  ASSERT_EQ(graphics->SetTextRenderingHint(Gdiplus::TextRenderingHintSystemDefault), Ok);
  ASSERT_TRUE(drawWith(graphics, clear, invisibleBox()));  // makes the scratch path
  qvfacade::TextEffects fx;
  fx.halo = true;
  fx.haloWidth = 2;
  fx.haloColor = red;
  for (int failing : {3, 4, 5}) {
    canvas.fill(kPaper);
    const UINT live = QVGdipLiveObjectCount();
    QVGdipFailNthAllocation(failing);
    const bool painted = drawWith(graphics, ink, fx, 0, 10, 30);
    QVGdipFailNthAllocation(0);
    EXPECT_TRUE(painted) << failing;
    EXPECT_EQ(canvas.count(red), 0) << failing;
    EXPECT_GT(canvas.count(kInk), 20) << failing;
    EXPECT_EQ(QVGdipLiveObjectCount(), live) << failing;
  }
  // Nothing failing: the halo is there.
  canvas.fill(kPaper);
  ASSERT_TRUE(drawWith(graphics, ink, fx, 0, 10, 30));
  EXPECT_GT(canvas.count(red), 20);
}

TEST_F(DrawText, PutsTheWorldTransformAndSmoothingBackAfterEveryCall) {
  struct Case {
    const char* name;
    int angle;
    bool shadow, halo, box, sourceCopy;
  } cases[] = {
      {"plain", 0, false, false, false, false},      {"rotated", 300, false, false, false, false},
      {"shadow", 0, true, false, false, false},      {"rotated shadow", 900, true, false, false, false},
      {"halo", 0, false, true, false, false},        {"rotated box", -450, false, false, true, false},
      {"source copy", 0, false, false, false, true},
  };
  Gdiplus::Matrix start(1.0f, 0.0f, 0.0f, 1.0f, 3.0f, -2.0f);
  ASSERT_EQ(graphics->SetTransform(&start), Ok);
  const Elements before = worldTransform(graphics);
  for (const Case& c : cases) {
    for (Gdiplus::SmoothingMode mode : {Gdiplus::SmoothingModeNone, Gdiplus::SmoothingModeAntiAlias}) {
      ASSERT_EQ(graphics->SetSmoothingMode(mode), Ok);
      ASSERT_EQ(graphics->SetCompositingMode(c.sourceCopy ? Gdiplus::CompositingModeSourceCopy
                                                          : Gdiplus::CompositingModeSourceOver),
                Ok);
      qvfacade::TextEffects fx;
      fx.shadow = c.shadow;
      fx.shadowDx = fx.shadowDy = 4;
      fx.halo = c.halo;
      fx.haloWidth = 2;
      fx.box = c.box;
      EXPECT_TRUE(drawWith(graphics, ink, fx, c.angle)) << c.name;
      EXPECT_EQ(worldTransform(graphics), before) << c.name;
      EXPECT_EQ(graphics->GetSmoothingMode(), mode) << c.name;
    }
  }
  EXPECT_EQ(graphics->GetLastStatus(), Ok);
}

TEST_F(DrawText, OutliningLeavesAnUnknownSmoothingModeSwitchedOff) {
  // The switch is put back, not the mode: only anti-alias and none exist.
  ASSERT_EQ(graphics->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality), Ok);
  EXPECT_TRUE(draw(graphics, "Quarvel"));
  EXPECT_EQ(graphics->GetSmoothingMode(), Gdiplus::SmoothingModeHighQuality);  // direct: untouched
  EXPECT_TRUE(drawWith(graphics, ink, invisibleBox()));
  EXPECT_EQ(graphics->GetSmoothingMode(), Gdiplus::SmoothingModeNone);
}

}  // namespace
