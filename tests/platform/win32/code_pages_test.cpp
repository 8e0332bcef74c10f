// MultiByteToWideChar: the Windows-1252 table, the length rules and UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows.h"

namespace {

struct Call {
  int result;
  DWORD error;
  std::u16string out;
};

// Converts with a buffer of cch units (prefilled with 0xBEEF) and reports
// the result, the last error and the whole buffer.
Call convert(UINT cp, DWORD flags, const char* s, int cb, int cch) {
  std::u16string buf(size_t(cch > 0 ? cch : 0), char16_t(0xBEEF));
  SetLastError(0);
  Call c;
  c.result = MultiByteToWideChar(cp, flags, s, cb, cch > 0 ? &buf[0] : nullptr, cch);
  c.error = GetLastError();
  c.out = buf;
  return c;
}

char16_t one1252(unsigned byte) {
  const char in = char(byte);
  char16_t out = 0xBEEF;
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, &in, 1, &out, 1), 1) << byte;
  return out;
}

TEST(CodePages, Windows1252HighControlBlock) {
  // Bytes 0x80-0x9F; the five unassigned ones become the C1 control of the
  // same value.
  const char16_t expected[32] = {
      u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
      u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
      u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
      u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
  };
  for (unsigned b = 0x80; b < 0xA0; ++b) EXPECT_EQ(one1252(b), expected[b - 0x80]) << std::hex << b;
}

TEST(CodePages, Windows1252IsLatin1OutsideThatBlock) {
  for (unsigned b = 0; b < 0x100; ++b) {
    if (b >= 0x80 && b < 0xA0) continue;
    EXPECT_EQ(one1252(b), char16_t(b)) << std::hex << b;
  }
  // Code page 1252 named outright is the same table.
  const char euro = char(0x80);
  char16_t out = 0;
  EXPECT_EQ(MultiByteToWideChar(1252, 0, &euro, 1, &out, 1), 1);
  EXPECT_EQ(out, u'\u20AC');
}

TEST(CodePages, LengthRules) {
  // -1: through the NUL, which is counted and written.
  Call c = convert(CP_ACP, 0, "abc", -1, 5);
  EXPECT_EQ(c.result, 4);
  EXPECT_EQ(c.out, (std::u16string{u'a', u'b', u'c', 0, char16_t(0xBEEF)}));

  // A byte count converts exactly that many bytes, NULs included, and adds
  // no terminator of its own.
  c = convert(CP_ACP, 0, "abc", 3, 4);
  EXPECT_EQ(c.result, 3);
  EXPECT_EQ(c.out, (std::u16string{u'a', u'b', u'c', char16_t(0xBEEF)}));
  c = convert(CP_ACP, 0, "a\0b", 3, 3);
  EXPECT_EQ(c.result, 3);
  EXPECT_EQ(c.out, (std::u16string{u'a', 0, u'b'}));
  c = convert(CP_ACP, 0, "ab\0cd", -1, 8);
  EXPECT_EQ(c.result, 3);  // -1 stops at the first NUL

  // cchWideChar 0 measures, whatever the output pointer.
  EXPECT_EQ(convert(CP_ACP, 0, "hello", -1, 0).result, 6);
  EXPECT_EQ(convert(CP_ACP, 0, "hello", 2, 0).result, 2);
  char16_t untouched = 0xBEEF;
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "hi", -1, &untouched, 0), 3);
  EXPECT_EQ(untouched, char16_t(0xBEEF));
  EXPECT_EQ(convert(CP_ACP, 0, "", -1, 0).result, 1);

  // Exactly enough room, then one unit too few.
  EXPECT_EQ(convert(CP_ACP, 0, "hello", -1, 6).result, 6);
  c = convert(CP_ACP, 0, "hello", -1, 5);
  EXPECT_EQ(c.result, 0);
  EXPECT_EQ(c.error, DWORD(ERROR_INSUFFICIENT_BUFFER));
}

TEST(CodePages, InvalidArguments) {
  struct Case {
    const char* what;
    UINT cp;
    DWORD flags;
    const char* s;
    int cb, cch;
    DWORD error;
  } cases[] = {
      {"zero bytes", CP_ACP, 0, "abc", 0, 8, ERROR_INVALID_PARAMETER},
      {"null input", CP_ACP, 0, nullptr, -1, 8, ERROR_INVALID_PARAMETER},
      {"null input measured", CP_ACP, 0, nullptr, 3, 0, ERROR_INVALID_PARAMETER},
      {"byte count below -1", CP_ACP, 0, "abc", -2, 8, ERROR_INVALID_PARAMETER},
      {"negative output size", CP_ACP, 0, "abc", -1, -1, ERROR_INVALID_PARAMETER},
      {"unknown code page", 437, 0, "abc", -1, 8, ERROR_INVALID_PARAMETER},
      {"unknown code page 2", 932, 0, "abc", -1, 8, ERROR_INVALID_PARAMETER},
      {"composite flag", CP_ACP, 0x2, "abc", -1, 8, ERROR_INVALID_FLAGS},
      {"glyph flag", CP_ACP, 0x4, "abc", -1, 8, ERROR_INVALID_FLAGS},
      {"high flag", CP_ACP, 0x80000000u, "abc", -1, 8, ERROR_INVALID_FLAGS},
      {"precomposed with UTF-8", CP_UTF8, MB_PRECOMPOSED, "abc", -1, 8, ERROR_INVALID_FLAGS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Call r = convert(c.cp, c.flags, c.s, c.cb, c.cch);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.error, c.error);
  }
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 4), 0);  // room claimed, no buffer
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // The flags a caller may give.
  EXPECT_EQ(convert(CP_ACP, MB_PRECOMPOSED, "abc", -1, 4).result, 4);
  EXPECT_EQ(convert(CP_ACP, MB_ERR_INVALID_CHARS, "\x81", 1, 1).out, std::u16string(1, char16_t(0x81)));
}

TEST(CodePages, Utf8) {
  struct Case {
    const char* what;
    std::string in;
    std::u16string out;
  } cases[] = {
      {"ascii", "Az", u"Az"},
      {"two bytes", "\xC3\xA9", u"\u00E9"},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
      {"four bytes become a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"lone continuation", "a\x80z", u"a\uFFFDz"},
      {"cut sequence is one replacement", "\xE2\x82z", u"\uFFFDz"},
      {"cut at the end", "\xF0\x9F\x98", u"\uFFFD"},
      {"overlong", "\xC0\x80", u"\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid lead", "\xFF", u"\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int n = int(c.in.size());
    EXPECT_EQ(convert(CP_UTF8, 0, c.in.data(), n, 0).result, int(c.out.size()));
    Call r = convert(CP_UTF8, 0, c.in.data(), n, int(c.out.size()));
    EXPECT_EQ(r.result, int(c.out.size()));
    EXPECT_EQ(r.out, c.out);
    if (c.out.find(u'\uFFFD') != std::u16string::npos) {
      Call strict = convert(CP_UTF8, MB_ERR_INVALID_CHARS, c.in.data(), n, 8);
      EXPECT_EQ(strict.result, 0);
      EXPECT_EQ(strict.error, DWORD(ERROR_NO_UNICODE_TRANSLATION));
    }
  }
  // Half a surrogate pair does not fit in one unit.
  Call r = convert(CP_UTF8, 0, "\xF0\x9F\x98\x80", 4, 1);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.error, DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(convert(CP_UTF8, MB_ERR_INVALID_CHARS, "\xC3\xA9", -1, 2).result, 2);
}

}  // namespace
