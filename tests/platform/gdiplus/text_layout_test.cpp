// One-line layout: measured boxes from linear advances (no kerning), the
// alignments, and the argument rules of the measuring call.
#include <cmath>
#include <utility>

#include "text_test_support.h"

using namespace Gdiplus;

class TextLayoutTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    // 20.48 pixels to the em: one pixel is exactly 100 design units.
    arial_ = font(family(u"Arial"), 20.48f);
  }
  RectF measure(const char16_t* s, INT length, RectF rect, GpStringFormat* format, INT* fitted = nullptr,
                INT* lines = nullptr) {
    RectF box(-1, -1, -1, -1);
    EXPECT_EQ(GdipMeasureString(g_, w(s), length, arial_, &rect, format, &box, fitted, lines), Ok);
    return box;
  }
  GpFont* arial_ = nullptr;
};

// Arial's advances in design units: H 1479, e 1139, l 455, o 1139, A 1366,
// V 1366, space 569. "AV" would be narrower with kerning.
TEST_F(TextLayoutTest, WidthIsTheSumOfLinearAdvances) {
  GpStringFormat* f = typographic();
  const struct {
    const char16_t* text;
    float width;
  } cases[] = {{u"Hello", 46.67f}, {u"AV", 27.32f}, {u"Hello  ", 46.67f}, {u"l", 4.55f}};
  for (const auto& c : cases) {
    INT fitted = -1, lines = -1;
    RectF box = measure(c.text, -1, RectF(5, 7, 0, 0), f, &fitted, &lines);
    EXPECT_NEAR(box.Width, c.width, 1e-3) << std::char_traits<char16_t>::length(c.text);
    EXPECT_FLOAT_EQ(box.X, 5);
    EXPECT_FLOAT_EQ(box.Y, 7);
    EXPECT_NEAR(box.Height, 23.55f, 1e-4);  // the line spacing
    EXPECT_EQ(fitted, INT(std::char_traits<char16_t>::length(c.text)));
    EXPECT_EQ(lines, 1);
  }
  // Trailing spaces count when the format asks for them.
  ASSERT_EQ(GdipSetStringFormatFlags(f, 0x6004 | StringFormatFlagsMeasureTrailingSpaces), Ok);
  EXPECT_NEAR(measure(u"Hello  ", -1, RectF(0, 0, 0, 0), f).Width, 46.67f + 2 * 5.69f, 1e-3);
  // No format at all measures as the default one does here.
  EXPECT_NEAR(measure(u"Hello", -1, RectF(0, 0, 0, 0), nullptr).Width, 46.67f, 1e-3);
}

TEST_F(TextLayoutTest, AlignmentsMoveTheBox) {
  const float wd = 46.67f, ht = 23.55f;
  const struct {
    StringAlignment along, across;
    RectF rect;
    float x, y;
  } cases[] = {
      {StringAlignmentNear, StringAlignmentNear, RectF(10, 4, 100, 50), 10, 4},
      {StringAlignmentCenter, StringAlignmentNear, RectF(10, 4, 100, 50), 10 + (100 - wd) / 2, 4},
      {StringAlignmentFar, StringAlignmentNear, RectF(10, 4, 100, 50), 110 - wd, 4},
      {StringAlignmentNear, StringAlignmentCenter, RectF(10, 4, 100, 50), 10, 4 + (50 - ht) / 2},
      {StringAlignmentNear, StringAlignmentFar, RectF(10, 4, 100, 50), 10, 54 - ht},
      // A zero-size rectangle places the line about its corner.
      {StringAlignmentCenter, StringAlignmentCenter, RectF(60, 30, 0, 0), 60 - wd / 2, 30 - ht / 2},
      {StringAlignmentFar, StringAlignmentFar, RectF(60, 30, 0, 0), 60 - wd, 30 - ht},
  };
  for (const auto& c : cases) {
    RectF box = measure(u"Hello", -1, c.rect, typographic(c.along, c.across));
    EXPECT_NEAR(box.X, c.x, 1e-3) << c.along << " " << c.across;
    EXPECT_NEAR(box.Y, c.y, 1e-3) << c.along << " " << c.across;
    EXPECT_NEAR(box.Width, wd, 1e-3);
  }
}

TEST_F(TextLayoutTest, LengthsAndNulsBoundTheText) {
  GpStringFormat* f = typographic();
  const struct {
    const char16_t* text;
    INT length;
    INT fitted;
    float width;
  } cases[] = {
      {u"Hello", -1, 5, 46.67f},   {u"Hello", 3, 3, 30.73f},
      {u"Hello", 0, 0, 0},         {u"He\0llo", 6, 2, 26.18f},  // a NUL ends the text whatever the count
      {u"He\0llo", -1, 2, 26.18f}, {u"He\nl", -1, 4, 30.73f},   // one line: a line break takes no room
  };
  for (const auto& c : cases) {
    INT fitted = -1, lines = -1;
    RectF box = measure(c.text, c.length, RectF(0, 0, 0, 0), f, &fitted, &lines);
    EXPECT_EQ(fitted, c.fitted) << c.length;
    EXPECT_EQ(lines, c.fitted ? 1 : 0);
    EXPECT_NEAR(box.Width, c.width, 1e-3) << c.length;
  }
  // A layout of zero height but some width still lays the line out.
  INT fitted = -1, lines = -1;
  measure(u"Hello", -1, RectF(0, 0, 200, 0), f, &fitted, &lines);
  EXPECT_EQ(fitted, 5);
  EXPECT_EQ(lines, 1);
}

TEST_F(TextLayoutTest, BadArgumentsAreRefused) {
  RectF rect(0, 0, 0, 0), box;
  const WCHAR* s = w(u"Hi");
  EXPECT_EQ(GdipMeasureString(nullptr, s, -1, arial_, &rect, nullptr, &box, nullptr, nullptr), InvalidParameter);
  EXPECT_EQ(GdipMeasureString(g_, nullptr, -1, arial_, &rect, nullptr, &box, nullptr, nullptr), InvalidParameter);
  EXPECT_EQ(GdipMeasureString(g_, s, -2, arial_, &rect, nullptr, &box, nullptr, nullptr), InvalidParameter);
  EXPECT_EQ(GdipMeasureString(g_, s, -1, nullptr, &rect, nullptr, &box, nullptr, nullptr), InvalidParameter);
  EXPECT_EQ(GdipMeasureString(g_, s, -1, arial_, nullptr, nullptr, &box, nullptr, nullptr), InvalidParameter);
  EXPECT_EQ(GdipMeasureString(g_, s, -1, arial_, &rect, nullptr, nullptr, nullptr, nullptr), InvalidParameter);
  // A handle of another kind is no format.
  EXPECT_EQ(
      GdipMeasureString(g_, s, -1, arial_, &rect, reinterpret_cast<GpStringFormat*>(arial_), &box, nullptr, nullptr),
      InvalidParameter);
  for (RectF bad : {RectF(NAN, 0, 0, 0), RectF(0, INFINITY, 0, 0), RectF(0, 0, -1, 0), RectF(0, 0, 0, NAN),
                    RectF(3e38f, 0, 3e38f, 0)})
    EXPECT_EQ(GdipMeasureString(g_, s, -1, arial_, &bad, nullptr, &box, nullptr, nullptr), InvalidParameter);
  GpBrush* b = brush();
  RectF nan(NAN, 0, 0, 0);
  EXPECT_EQ(GdipDrawString(g_, s, -1, arial_, &nan, nullptr, b), InvalidParameter);
  EXPECT_EQ(GdipDrawString(g_, s, -1, arial_, &rect, nullptr, nullptr), InvalidParameter);
  EXPECT_EQ(GdipDrawString(g_, s, -5, arial_, &rect, nullptr, b), InvalidParameter);
  GpFontFamily* fam = family(u"Arial");
  GpPath* p = path();
  EXPECT_EQ(GdipAddPathString(p, s, -1, fam, 0, 0, &rect, nullptr), InvalidParameter);
  EXPECT_EQ(GdipAddPathString(p, s, -1, fam, 0, NAN, &rect, nullptr), InvalidParameter);
  EXPECT_EQ(GdipAddPathString(p, s, -1, fam, 16, 10, &rect, nullptr), InvalidParameter);
  EXPECT_EQ(GdipAddPathString(p, s, -1, nullptr, 0, 10, &rect, nullptr), InvalidParameter);
  EXPECT_EQ(GdipAddPathString(p, nullptr, -1, fam, 0, 10, &rect, nullptr), InvalidParameter);
  EXPECT_EQ(GdipAddPathString(nullptr, s, -1, fam, 0, 10, &rect, nullptr), InvalidParameter);
  INT count = -1;
  ASSERT_EQ(GdipGetPointCount(p, &count), Ok);
  EXPECT_EQ(count, 0);  // nothing was added by the refused calls
}

// Bold and italic come from the family's own faces where it has them, and
// are synthesised where it has not (the math family has one face only).
TEST_F(TextLayoutTest, StylesUseTheFamilysFacesOrSynthesiseThem) {
  GpFontFamily* arial = family(u"Arial");
  GpStringFormat* f = typographic();
  RectF at(0, 0, 0, 0), box;
  auto width = [&](GpFontFamily* fam, int style, float em) {
    GpFont* font = nullptr;
    EXPECT_EQ(GdipCreateFont(fam, em, style, UnitPixel, &font), Ok);
    EXPECT_EQ(GdipMeasureString(g_, w(u"l"), -1, font, &at, f, &box, nullptr, nullptr), Ok);
    GdipDeleteFont(font);
    return box.Width;
  };
  // Arial Bold's "l" is 569 units wide, the regular and italic ones 455.
  EXPECT_NEAR(width(arial, FontStyleBold, 20.48f), 5.69f, 1e-4);
  EXPECT_NEAR(width(arial, FontStyleItalic, 20.48f), 4.55f, 1e-4);
  BOOL available = FALSE;
  ASSERT_EQ(GdipIsStyleAvailable(arial, FontStyleBoldItalic | FontStyleStrikeout, &available), Ok);
  EXPECT_TRUE(available);

  GpFontFamily* math = family(u"DejaVu Math TeX Gyre");
  UINT16 em = 0;
  ASSERT_EQ(GdipGetEmHeight(math, 0, &em), Ok);
  // Synthesised bold widens the advance by a 32nd of the em (whole units).
  EXPECT_NEAR(width(math, FontStyleBold, em) - width(math, 0, em), float(em / 32), 1e-2);
  // Synthesised italic keeps the advance and slants the glyph to the right.
  EXPECT_NEAR(width(math, FontStyleItalic, em), width(math, 0, em), 1e-3);
  RectF upright, slanted;
  for (auto [style, bounds] : {std::pair<int, RectF*>{0, &upright}, {FontStyleItalic, &slanted}}) {
    GpPath* p = path();
    ASSERT_EQ(GdipAddPathString(p, w(u"l"), -1, math, style, 100, &at, f), Ok);
    ASSERT_EQ(GdipGetPathWorldBounds(p, bounds, nullptr, nullptr), Ok);
  }
  EXPECT_GT(slanted.Width, upright.Width + 5);
  EXPECT_NEAR(slanted.Height, upright.Height, 0.5);
}
