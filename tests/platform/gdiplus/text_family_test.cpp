// Families, fonts and formats: resolution through the installed fonts,
// design metrics, heights, the generic families and formats.
#include <cmath>
#include <cstring>
#include <string>

#include "text_test_support.h"

using namespace Gdiplus;

namespace {

// Reads the family name as UTF-16 text. The buffer starts zeroed, so a call that writes nothing
// yields an empty string. The check is an EXPECT because ASSERT needs a function that returns
// void.
std::u16string nameOf(GpFontFamily* f) {
  WCHAR name[LF_FACESIZE] = {};
  EXPECT_EQ(GdipGetFamilyName(f, name, 0), Ok);
  return std::u16string(reinterpret_cast<const char16_t*>(name));
}

}  // namespace

using TextFamilyTest = TextTest;

TEST_F(TextFamilyTest, ArialMetricsAreThePublishedOnes) {
  GpFontFamily* arial = family(u"Arial");
  UINT16 em = 0, ascent = 0, descent = 0, spacing = 0;
  // Underline and strike-out are bars added to the same face, so they must leave the design
  // metrics as they are for style 0.
  for (INT style : {0, FontStyleUnderline | FontStyleStrikeout}) {
    ASSERT_EQ(GdipGetEmHeight(arial, style, &em), Ok);
    ASSERT_EQ(GdipGetCellAscent(arial, style, &ascent), Ok);
    ASSERT_EQ(GdipGetCellDescent(arial, style, &descent), Ok);
    ASSERT_EQ(GdipGetLineSpacing(arial, style, &spacing), Ok);
    EXPECT_EQ(em, 2048);
    EXPECT_EQ(ascent, 1854);
    EXPECT_EQ(descent, 434);
    // The gap here is 2355 - (1854 + 434) = 67 design units.
    EXPECT_EQ(spacing, 2355);  // the line gap makes it more than 1854 + 434
  }
  REAL h = 0;
  ASSERT_EQ(GdipGetFontHeight(font(arial, 16), g_, &h), Ok);
  // The height is the line spacing scaled to the em: 16 * 2355 / 2048 = 18.3984375.
  EXPECT_FLOAT_EQ(h, 18.398438f);
  // 12 points at 96 dpi are the same 16 pixels.
  ASSERT_EQ(GdipGetFontHeight(font(arial, 12, 0, UnitPoint), g_, &h), Ok);
  EXPECT_FLOAT_EQ(h, 18.398438f);
  ASSERT_EQ(GdipGetFontHeightGivenDPI(font(arial, 12, 0, UnitPoint), 192, &h), Ok);
  // At 192 dpi, 12 points are 32 pixels, so the height doubles to 36.796875. The resolution comes
  // from the argument here, not from a surface.
  EXPECT_FLOAT_EQ(h, 2 * 18.398438f);
  // On a surface measured in points, the 16-pixel font is 13.8 points high.
  ASSERT_EQ(GdipSetPageUnit(g_, UnitPoint), Ok);
  ASSERT_EQ(GdipGetFontHeight(font(arial, 16), g_, &h), Ok);
  EXPECT_FLOAT_EQ(h, 18.398438f * 72 / 96);
}

TEST_F(TextFamilyTest, NamesResolveToTheirMetricCompatibleFaces) {
  const struct {
    const char16_t* asked;
    const char16_t* installed;
  } cases[] = {
      {u"Arial", u"Liberation Sans"},
      {u"arial", u"Liberation Sans"},
      {u"Times New Roman", u"Liberation Serif"},
      {u"Courier New", u"Liberation Mono"},
      {u"Liberation Sans", u"Liberation Sans"},
      {u"DejaVu Sans", u"DejaVu Sans"},
  };
  for (const auto& c : cases) {
    // Narrows each UTF-16 unit to a char for the trace text, which works because the names in the
    // table are plain ASCII.
    SCOPED_TRACE(std::string(c.asked, c.asked + std::char_traits<char16_t>::length(c.asked)));
    GpFontFamily* f = family(c.asked);
    ASSERT_NE(f, nullptr);
    // The family reports the installed face it resolved to, not the name that was asked for;
    // "arial" also shows that case does not matter.
    EXPECT_EQ(nameOf(f), c.installed);
  }
  // The last name begins with one that does resolve, so a match on a prefix alone would be caught
  // here.
  for (const char16_t* unknown : {u"no such font", u"", u"Arial Narrowest Imaginary"}) {
    GpFontFamily* f = nullptr;
    EXPECT_EQ(GdipCreateFontFamilyFromName(w(unknown), nullptr, &f), FontFamilyNotFound);
    EXPECT_EQ(f, nullptr);
  }
  // This makes 305 characters, far over LF_FACESIZE. Cutting the name short or trimming its blanks
  // would find Arial, so the expected failure shows that neither happens.
  std::u16string longName = u"Arial" + std::u16string(300, u' ');
  GpFontFamily* f = nullptr;
  EXPECT_EQ(GdipCreateFontFamilyFromName(w(longName.c_str()), nullptr, &f), FontFamilyNotFound);
  EXPECT_EQ(GdipCreateFontFamilyFromName(nullptr, nullptr, &f), InvalidParameter);
  EXPECT_EQ(GdipCreateFontFamilyFromName(w(u"Arial"), nullptr, nullptr), InvalidParameter);
}

TEST_F(TextFamilyTest, GenericFamiliesAndFormatsSurviveDeletion) {
  using Getter = GpStatus(WINGDIPAPI*)(GpFontFamily**);
  for (Getter get : {Getter(GdipGetGenericFontFamilySansSerif), Getter(GdipGetGenericFontFamilySerif),
                     Getter(GdipGetGenericFontFamilyMonospace)}) {
    GpFontFamily* a = nullptr;
    GpFontFamily* b = nullptr;
    ASSERT_EQ(get(&a), Ok);
    ASSERT_EQ(get(&b), Ok);
    EXPECT_EQ(a, b);  // one per process
    // Deleting a shared family reports Ok but has no effect. The handle is used again right after,
    // which would fail if the object had gone.
    EXPECT_EQ(GdipDeleteFontFamily(a), Ok);
    UINT16 em = 0;
    EXPECT_EQ(GdipGetEmHeight(a, 0, &em), Ok);  // still alive
    EXPECT_GT(em, 0);
  }
  // Three families were fetched in the loop but only two are added, as the sans-serif one is not
  // new to the count.
  liveAtStart_ += 2;  // serif and monospace were made here, live until shutdown
  GpFontFamily* sans = nullptr;
  ASSERT_EQ(GdipGetGenericFontFamilySansSerif(&sans), Ok);
  EXPECT_EQ(nameOf(sans), u"DejaVu Sans");

  GpStringFormat* t = nullptr;
  ASSERT_EQ(GdipStringFormatGetGenericTypographic(&t), Ok);
  EXPECT_EQ(GdipDeleteStringFormat(t), Ok);
  INT flags = 0;
  // Reads the flags after the deletion call on purpose: the shared format must outlive it just as
  // the families do.
  ASSERT_EQ(GdipGetStringFormatFlags(t, &flags), Ok);
  EXPECT_EQ(flags, 0x6004);
  // Shared: it cannot be changed, only cloned.
  EXPECT_EQ(GdipSetStringFormatAlign(t, StringAlignmentCenter), InvalidParameter);
  GpStringFormat* d = nullptr;
  ASSERT_EQ(GdipStringFormatGetGenericDefault(&d), Ok);
  ASSERT_EQ(GdipGetStringFormatFlags(d, &flags), Ok);
  EXPECT_EQ(flags, 0);

  // An ordinary family is deleted, and then dead.
  GpFontFamily* f = nullptr;
  ASSERT_EQ(GdipCreateFontFamilyFromName(w(u"Arial"), nullptr, &f), Ok);
  EXPECT_EQ(GdipDeleteFontFamily(f), Ok);
  // The second deletion is refused because the first one really ended this handle, unlike those of
  // the generic families.
  EXPECT_EQ(GdipDeleteFontFamily(f), InvalidParameter);
}

TEST_F(TextFamilyTest, FontsKeepTheirSizeUnitStyleAndFamily) {
  GpFontFamily* times = family(u"Times New Roman");
  GpFont* f = font(times, 10.5f, FontStyleBold | FontStyleUnderline, UnitPoint);
  REAL size = 0;
  Unit unit = UnitWorld;
  INT style = 0;
  ASSERT_EQ(GdipGetFontSize(f, &size), Ok);
  ASSERT_EQ(GdipGetFontUnit(f, &unit), Ok);
  ASSERT_EQ(GdipGetFontStyle(f, &style), Ok);
  // Exact comparison is fine, since 10.5 has an exact float value and the font keeps its size in
  // its own unit, with no conversion to pixels.
  EXPECT_EQ(size, 10.5f);
  EXPECT_EQ(unit, UnitPoint);
  EXPECT_EQ(style, FontStyleBold | FontStyleUnderline);
  GpFontFamily* fam = nullptr;
  ASSERT_EQ(GdipGetFamily(f, &fam), Ok);
  EXPECT_EQ(nameOf(fam), u"Liberation Serif");
  // The family obtained from the font is a handle that the caller deletes, separate from the
  // fixture's own.
  EXPECT_EQ(GdipDeleteFontFamily(fam), Ok);
  GpFont* c = nullptr;
  ASSERT_EQ(GdipCloneFont(f, &c), Ok);
  ASSERT_EQ(GdipGetFontSize(c, &size), Ok);
  EXPECT_EQ(size, 10.5f);
  EXPECT_EQ(GdipDeleteFont(c), Ok);

  GpFont* bad = nullptr;
  // Each row breaks one rule and keeps the other values valid. NAN needs its own row because
  // comparisons such as em <= 0 are false for it. Style 16 is the first value above the four style
  // bits (1 + 2 + 4 + 8 = 15), and unit 7 lies just past UnitMillimeter.
  const struct {
    float em;
    int style;
    int unit;
  } refused[] = {{0, 0, UnitPixel},   {-1, 0, UnitPixel},  {NAN, 0, UnitPixel},  {INFINITY, 0, UnitPixel},
                 {10, 16, UnitPixel}, {10, -1, UnitPixel}, {10, 0, UnitDisplay}, {10, 0, 7}};
  for (const auto& r : refused) EXPECT_EQ(GdipCreateFont(times, r.em, r.style, Unit(r.unit), &bad), InvalidParameter);
  EXPECT_EQ(GdipCreateFont(nullptr, 10, 0, UnitPixel, &bad), InvalidParameter);
  // One variable serves for all the refused calls, so this shows that none of them stored a
  // handle.
  EXPECT_EQ(bad, nullptr);
}

TEST_F(TextFamilyTest, FontsFromLogfontsAreInWorldUnits) {
  LOGFONTA lf;
  std::memset(&lf, 0, sizeof lf);
  // A negative height gives the em size itself, so -16 becomes a size of 16.
  lf.lfHeight = -16;
  lf.lfWeight = FW_BOLD;
  lf.lfItalic = lf.lfUnderline = lf.lfStrikeOut = 1;
  std::strcpy(lf.lfFaceName, "Arial");
  GpFont* f = nullptr;
  ASSERT_EQ(GdipCreateFontFromLogfontA(canvas_.dc(), &lf, &f), Ok);
  REAL size = 0;
  Unit unit = UnitPixel;
  INT style = 0;
  GdipGetFontSize(f, &size);
  GdipGetFontUnit(f, &unit);
  GdipGetFontStyle(f, &style);
  EXPECT_EQ(size, 16.0f);
  EXPECT_EQ(unit, UnitWorld);
  // Bold 1, italic 2, underline 4 and strike-out 8 add up to 15; bold comes from the weight, the
  // others from their own fields.
  EXPECT_EQ(style, 15);
  EXPECT_EQ(GdipDeleteFont(f), Ok);
  // A positive height is the cell (ascent + descent): 2288 units of 2048.
  lf.lfHeight = 2288 / 16;
  ASSERT_EQ(GdipCreateFontFromLogfontA(canvas_.dc(), &lf, &f), Ok);
  GdipGetFontSize(f, &size);
  // The cell height is 2288 / 16 = 143 without a remainder, and 143 * 2048 / 2288 gives an em of
  // exactly 128.
  EXPECT_FLOAT_EQ(size, 128.0f);
  EXPECT_EQ(GdipDeleteFont(f), Ok);
  // An unknown face still gives a font; a full 32-byte name without a NUL
  // is read no further than its field.
  std::memset(lf.lfFaceName, 'x', sizeof lf.lfFaceName);
  ASSERT_EQ(GdipCreateFontFromLogfontA(canvas_.dc(), &lf, &f), Ok);
  EXPECT_EQ(GdipDeleteFont(f), Ok);
  EXPECT_EQ(GdipCreateFontFromLogfontA(canvas_.dc(), nullptr, &f), InvalidParameter);
  EXPECT_EQ(GdipCreateFontFromLogfontA(nullptr, &lf, &f), InvalidParameter);
}

// The wrapper records over the text calls, as the facade uses them.
TEST_F(TextFamilyTest, WrappersFallBackAndMeasure) {
  {
    // An unknown name gives a font of the generic sans-serif family.
    Font unknown(w(u"no such font"), 12, FontStyleItalic, UnitPoint);
    EXPECT_EQ(unknown.GetLastStatus(), Ok);
    // Starts as a wrapper without a native family, for GetFamily to fill.
    FontFamily fam(nullptr, Ok);
    ASSERT_EQ(unknown.GetFamily(&fam), Ok);
    WCHAR name[LF_FACESIZE] = {};
    ASSERT_EQ(fam.GetFamilyName(name), Ok);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(name)), u"DejaVu Sans");
    EXPECT_EQ(unknown.GetStyle(), FontStyleItalic);
    EXPECT_EQ(unknown.GetUnit(), UnitPoint);

    FontFamily arial(w(u"Arial"));
    ASSERT_EQ(arial.GetLastStatus(), Ok);
    EXPECT_EQ(arial.GetLineSpacing(FontStyleRegular), 2355);
    EXPECT_EQ(arial.GetCellAscent(FontStyleBold), 1854);
    Font f(&arial, 16, FontStyleRegular, UnitPixel);
    Graphics graphics(canvas_.dc());
    EXPECT_FLOAT_EQ(f.GetHeight(&graphics), 18.398438f);
    // The shared typographic format refuses changes, so the alignment is set on a clone, which
    // this test owns and deletes below.
    StringFormat* format = StringFormat::GenericTypographic()->Clone();
    ASSERT_NE(format, nullptr);
    ASSERT_EQ(format->SetAlignment(StringAlignmentFar), Ok);
    EXPECT_EQ(format->GetAlignment(), StringAlignmentFar);
    EXPECT_EQ(format->GetFormatFlags(), 0x6004);
    RectF box;
    ASSERT_EQ(graphics.MeasureString(w(u"l"), -1, &f, PointF(10, 0), format, &box), Ok);
    // With far alignment the text ends at the given point instead of starting there. The letter is
    // 455 units wide, 16 * 455 / 2048 = 3.55 pixels, so the box begins near 10 - 3.55 = 6.45.
    EXPECT_NEAR(box.X, 10 - 16 * 455 / 2048.0, 1e-4);
    GraphicsPath path;
    ASSERT_EQ(path.AddString(w(u"l"), -1, &arial, 0, 16, PointF(0, 0), format), Ok);
    INT count = 0;
    ASSERT_EQ(GdipGetPointCount(path.nativePath, &count), Ok);
    // The letter is a plain upright bar, so its outline has at least four corners.
    EXPECT_GE(count, 4);
    delete format;
    // The generic family's record survives its wrapper's deletion call.
    const FontFamily* sans = FontFamily::GenericSansSerif();
    ASSERT_NE(sans, nullptr);
    { FontFamily doomed(sans->nativeFamily, Ok); }
    // The temporary wrapper above has already run its destructor on the same native family, so a
    // correct em height here shows that the shared family is still alive.
    EXPECT_EQ(sans->GetEmHeight(0), 2048);
  }
}
