// Fonts from LOGFONTA descriptions: the em size in points from a pixel
// height and the surface's vertical resolution, the style bits, the fallback
// to the generic sans-serif family for an unknown face, and deletion.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "facade/facade_fixture.h"
#include "facade/text_support.h"
#include "gdiplus/core/test_switches.h"

using Gdiplus::Font;
using Gdiplus::Ok;
using Gdiplus::REAL;

namespace {

// Checks how the facade turns a LOGFONTA into a font. The helpers build descriptions and read
// size, style and family name back from the native font through the flat Gdip functions. Two plain
// tests cover the size and style arithmetic alone; the Fonts tests then go through CreateFont with
// a surface and look at the result, the output variable and the live object count. EmSizeOnSurface
// is tested as the opposite step, from points to the surface's units.
LOGFONTA describe(LONG height, const char* face, LONG weight = FW_NORMAL) {
  LOGFONTA lf;
  std::memset(&lf, 0, sizeof lf);
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

REAL sizeOf(const Font* font) {
  REAL size = 0;
  EXPECT_EQ(GdipGetFontSize(font->nativeFont, &size), Ok);
  return size;
}

INT styleOf(const Font* font) {
  // Zero is a valid style, so -1 keeps a failed read from passing for a regular font.
  INT style = -1;
  EXPECT_EQ(GdipGetFontStyle(font->nativeFont, &style), Ok);
  return style;
}

std::u16string familyNameOf(GpFontFamily* family) {
  WCHAR name[LF_FACESIZE] = {};
  EXPECT_EQ(GdipGetFamilyName(family, name, 0), Ok);
  return std::u16string(name);
}

std::u16string familyNameOf(const Font* font) {
  GpFontFamily* family = nullptr;
  EXPECT_EQ(GdipGetFamily(font->nativeFont, &family), Ok);
  const std::u16string name = familyNameOf(family);
  // GdipGetFamily hands out a family object that the caller must delete; without this, each call
  // would leave one behind.
  GdipDeleteFontFamily(family);
  return name;
}

// The generic family is not deleted here, unlike the one taken from a font above. A test that
// counts live objects must therefore call this before it takes its baseline.
std::u16string genericSansSerifName() {
  GpFontFamily* family = nullptr;
  EXPECT_EQ(GdipGetGenericFontFamilySansSerif(&family), Ok);
  return familyNameOf(family);
}

struct EmCase {
  LONG height;
  int dpi;
  REAL points;
};

// Points are (0.5 - height) * 72 / dpi. Height -12 at 96 dpi gives 12.5 * 0.75 = 9.375, and at 120
// dpi 12.5 * 0.6 = 7.5. Height 0 still gives 0.375, while a positive 12 gives -11.5 * 0.75 =
// -8.625.
const EmCase kEmCases[] = {
    {-12, 96, 9.375f}, {-16, 96, 12.375f}, {-12, 120, 7.5f}, {0, 96, 0.375f}, {12, 96, -8.625f},
};

TEST(FontEmSize, HalfAPixelIsAddedToANegativeHeightBeforeItBecomesPoints) {
  for (const EmCase& c : kEmCases)
    EXPECT_FLOAT_EQ(qvfacade::EmSizeInPoints(c.height, static_cast<REAL>(c.dpi)), c.points)
        << c.height << " px at " << c.dpi << " dpi";
}

TEST(FontStyle, WeightFromSevenHundredIsBoldAndEachFlagAddsItsBit) {
  // Bold is 1, italic 2, underline 4 and strike-out 8, so all four make 15. The weight is compared
  // with its sign, so -700 is not bold, and a flag byte of 0xFF counts as one set flag.
  struct Case {
    LONG weight;
    BYTE italic, underline, strikeOut;
    INT style;
  } cases[] = {
      {FW_NORMAL, 0, 0, 0, 0}, {699, 0, 0, 0, 0},          {700, 0, 0, 0, 1},       {900, 0, 0, 0, 1},
      {-700, 0, 0, 0, 0},      {FW_NORMAL, 1, 0, 0, 2},    {FW_NORMAL, 0, 1, 0, 4}, {FW_NORMAL, 0, 0, 1, 8},
      {FW_BOLD, 1, 1, 1, 15},  {FW_NORMAL, 0xFF, 0, 0, 2},
  };
  for (const Case& c : cases) {
    LOGFONTA lf = describe(-12, "Arial", c.weight);
    lf.lfItalic = c.italic;
    lf.lfUnderline = c.underline;
    lf.lfStrikeOut = c.strikeOut;
    EXPECT_EQ(qvfacade::FontStyleOf(lf), c.style) << "weight " << c.weight;
  }
}

class Fonts : public qvfacadetest::SurfaceTest {
 protected:
  // The derived part deletes its font first, then the base deletes the surface. Tests that already
  // deleted the font or never got one leave null here, which DeleteFont accepts.
  void TearDown() override {
    facade.DeleteFont(&font);
    SurfaceTest::TearDown();
  }
  Font* font = nullptr;
};

TEST_F(Fonts, AreSizedInPointsForTheSurfacesVerticalResolution) {
  for (const EmCase& c : kEmCases) {
    qvtest::DibCanvas dc(8, 8);
    // The resolution is set before CreateGraphics so that the surface is made from a device
    // context that already has it.
    ASSERT_TRUE(QVSetDCResolution(dc.dc(), c.dpi, c.dpi));
    Gdiplus::Graphics* surface = nullptr;
    ASSERT_TRUE(facade.CreateGraphics(dc.dc(), &surface, nullptr));
    const LOGFONTA lf = describe(c.height, "Arial");
    Font* made = facade.CreateFont(&lf, surface, &font);
    ASSERT_NE(made, nullptr) << c.height;
    EXPECT_EQ(made, font);
    // The row with height 12 has a negative size and yields a font without a native object, so
    // there is no size or unit to read; the next test covers it.
    if (c.points > 0) {
      EXPECT_EQ(font->GetLastStatus(), Ok) << c.height;
      Gdiplus::Unit unit = Gdiplus::UnitWorld;
      EXPECT_EQ(GdipGetFontUnit(font->nativeFont, &unit), Ok);
      EXPECT_EQ(unit, Gdiplus::UnitPoint);
      EXPECT_FLOAT_EQ(sizeOf(font), c.points) << c.height << " px at " << c.dpi << " dpi";
    }
    facade.DeleteFont(&font);
    facade.DeleteGraphics(&surface);
  }
}

TEST_F(Fonts, APositiveHeightsNegativeSizeIsPassedOnAndTheFontStillReturned) {
  const LOGFONTA lf = describe(12, "Arial");
  Font* made = facade.CreateFont(&lf, graphics, &font);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made, font);
  // The platform refuses a negative em size; the refusal stays with the font.
  EXPECT_NE(font->GetLastStatus(), Ok);
  // The record exists without a native font, so a non-null return from CreateFont does not prove
  // the font usable; callers have to look at its status.
  EXPECT_EQ(font->nativeFont, nullptr);
}

TEST_F(Fonts, CarryTheStyleOfTheDescription) {
  LOGFONTA lf = describe(-16, "Arial", FW_BOLD);
  lf.lfItalic = lf.lfUnderline = lf.lfStrikeOut = 1;
  ASSERT_NE(facade.CreateFont(&lf, graphics, &font), nullptr);
  EXPECT_EQ(styleOf(font), 15);
  // The same variable receives the next font, so the first one has to be released before
  // CreateFont overwrites the pointer.
  facade.DeleteFont(&font);
  lf = describe(-16, "Arial", 699);
  ASSERT_NE(facade.CreateFont(&lf, graphics, &font), nullptr);
  EXPECT_EQ(styleOf(font), 0);
}

TEST_F(Fonts, AnUnknownFaceGivesTheGenericSansSerifAtTheSameSizeAndStyle) {
  LOGFONTA lf = describe(-16, "No Such Family QV", FW_BOLD);
  lf.lfItalic = 1;
  ASSERT_NE(facade.CreateFont(&lf, graphics, &font), nullptr);
  EXPECT_EQ(font->GetLastStatus(), Ok);
  EXPECT_EQ(familyNameOf(font), genericSansSerifName());
  // The fallback changes only the family: (16 + 0.5) * 72 / 96 = 12.375 points, and bold 1 plus
  // italic 2 gives style 3.
  EXPECT_FLOAT_EQ(sizeOf(font), 12.375f);
  EXPECT_EQ(styleOf(font), 3);
}

TEST_F(Fonts, AFaceNameWithoutItsZeroIsReadNoFurtherThanItsThirtyTwoBytes) {
  LOGFONTA lf = describe(-12, "");
  // The name is the last member of LOGFONTA, so a read that went on looking for a zero would leave
  // the structure.
  std::memset(lf.lfFaceName, 'x', LF_FACESIZE);  // no terminating zero
  ASSERT_NE(facade.CreateFont(&lf, graphics, &font), nullptr);
  EXPECT_EQ(familyNameOf(font), genericSansSerifName());
}

TEST_F(Fonts, AKnownFaceKeepsItsFamily) {
  const LOGFONTA lf = describe(-12, "Arial");
  ASSERT_NE(facade.CreateFont(&lf, graphics, &font), nullptr);
  GpFontFamily* arial = nullptr;
  ASSERT_EQ(GdipCreateFontFamilyFromName(u"Arial", nullptr, &arial), Ok);
  // Compared with the name the platform reports for the family it finds under "Arial", not with
  // the literal itself.
  EXPECT_EQ(familyNameOf(font), familyNameOf(arial));
  GdipDeleteFontFamily(arial);
}

TEST_F(Fonts, MissingArgumentsGiveNoFont) {
  const LOGFONTA lf = describe(-12, "Arial");
  font = reinterpret_cast<Font*>(&font);  // a stale value the operation must clear
  EXPECT_EQ(facade.CreateFont(nullptr, graphics, &font), nullptr);
  EXPECT_EQ(font, nullptr);
  EXPECT_EQ(facade.CreateFont(&lf, nullptr, &font), nullptr);
  EXPECT_EQ(font, nullptr);
  EXPECT_EQ(facade.CreateFont(&lf, graphics, nullptr), nullptr);
}

TEST_F(Fonts, AFailedRecordAllocationGivesNullAndLeavesNothingBehind) {
  const LOGFONTA lf = describe(-12, "Arial");
  const UINT live = QVGdipLiveObjectCount();
  // Makes the next allocation fail; the call with 0 below switches this off again so that later
  // allocations succeed.
  QVGdipFailNthAllocation(1);
  EXPECT_EQ(facade.CreateFont(&lf, graphics, &font), nullptr);
  QVGdipFailNthAllocation(0);
  EXPECT_EQ(font, nullptr);
  EXPECT_EQ(QVGdipLiveObjectCount(), live);
}

TEST_F(Fonts, EmSizeOnASurfaceTurnsPointsIntoWorldUnits) {
  // 12.375 points: pixels at the horizontal resolution, or 100 per 72 on a
  // display page unit.
  struct Case {
    int dpiX;
    Gdiplus::Unit pageUnit;
    REAL em;
  } cases[] = {{96, Gdiplus::UnitPixel, 16.5f},
               {120, Gdiplus::UnitPixel, 20.625f},
               {96, Gdiplus::UnitDisplay, 17.1875f},
               {144, Gdiplus::UnitDisplay, 17.1875f}};
  // Made once on the fixture's surface at 12.375 points; only the surface it is measured against
  // changes in the loop.
  const LOGFONTA lf = describe(-16, "Arial");
  ASSERT_NE(facade.CreateFont(&lf, graphics, &font), nullptr);
  for (const Case& c : cases) {
    qvtest::DibCanvas dc(8, 8);
    // The vertical resolution stays at 96 while the horizontal one varies, so 12.375 * 120 / 72 =
    // 20.625 can only come from the horizontal value. With the display unit, 12.375 * 100 / 72 =
    // 17.1875 at either resolution.
    ASSERT_TRUE(QVSetDCResolution(dc.dc(), c.dpiX, 96));
    Gdiplus::Graphics* surface = nullptr;
    ASSERT_TRUE(facade.CreateGraphics(dc.dc(), &surface, nullptr));
    ASSERT_EQ(surface->SetPageUnit(c.pageUnit), Ok);
    EXPECT_FLOAT_EQ(qvfacade::EmSizeOnSurface(*surface, *font), c.em) << c.dpiX << " dpi, unit " << c.pageUnit;
    EXPECT_EQ(surface->GetLastStatus(), Ok);
    facade.DeleteGraphics(&surface);
  }
  EXPECT_EQ(font->GetLastStatus(), Ok);
}

TEST_F(Fonts, DeleteReleasesTheFontAndClearsThePointer) {
  genericSansSerifName();  // the platform makes its generic family once per start
  const UINT live = QVGdipLiveObjectCount();
  // An unknown face takes the fallback path, so the count also shows that falling back leaves no
  // family object behind.
  const LOGFONTA lf = describe(-12, "No Such Family QV");
  ASSERT_NE(facade.CreateFont(&lf, graphics, &font), nullptr);
  facade.DeleteFont(&font);
  EXPECT_EQ(font, nullptr);
  EXPECT_EQ(QVGdipLiveObjectCount(), live);
  facade.DeleteFont(&font);  // null at the address: nothing happens
  EXPECT_EQ(font, nullptr);
  facade.DeleteFont(nullptr);
}

}  // namespace
