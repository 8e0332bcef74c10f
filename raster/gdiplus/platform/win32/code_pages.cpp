// MultiByteToWideChar for the ANSI code page (Windows-1252, as on Western
// European Windows) and UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "windows.h"

namespace {

constexpr UINT kWindows1252 = 1252;

// Bytes 0x80-0x9F; the five bytes the code page leaves unassigned map to the
// C1 control of the same value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

// Collects UTF-16 units: counts them all, stores what fits.
class Output {
 public:
  Output(char16_t* out, size_t capacity) : out_(out), capacity_(capacity) {}
  void put(char16_t u) {
    if (out_ && count_ < capacity_) out_[count_] = u;
    ++count_;
  }
  void putCodePoint(uint32_t cp) {
    if (cp < 0x10000) {
      put(char16_t(cp));
    } else {
      cp -= 0x10000;
      put(char16_t(0xD800 + (cp >> 10)));
      put(char16_t(0xDC00 + (cp & 0x3FF)));
    }
  }
  size_t count() const { return count_; }
  bool overflowed() const { return out_ && count_ > capacity_; }

 private:
  char16_t* out_;
  size_t capacity_;
  size_t count_ = 0;
};

void decodeCp1252(const uint8_t* s, size_t n, Output& out) {
  for (size_t i = 0; i < n && !out.overflowed(); ++i) {
    const uint8_t b = s[i];
    out.put(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
  }
}

// Well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF). An
// ill-formed sequence becomes one U+FFFD per maximal valid prefix, as
// Unicode recommends; false when that happens and strict is set.
bool decodeUtf8(const uint8_t* s, size_t n, bool strict, Output& out) {
  size_t i = 0;
  while (i < n && !out.overflowed()) {
    const uint8_t b0 = s[i];
    if (b0 < 0x80) {
      out.put(b0);
      ++i;
      continue;
    }
    int more;
    uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    uint32_t cp;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      more = 1, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      more = 2, cp = b0 & 0x0F;
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      more = 3, cp = b0 & 0x07;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    } else {
      if (strict) return false;
      out.put(0xFFFD);
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < more; ++k, ++j) {
      const uint8_t lower = k == 0 ? lo : 0x80, upper = k == 0 ? hi : 0xBF;
      if (j >= n || s[j] < lower || s[j] > upper) {
        ok = false;
        break;
      }
      cp = cp << 6 | (s[j] & 0x3F);
    }
    if (!ok) {
      if (strict) return false;
      out.put(0xFFFD);
    } else {
      out.putCodePoint(cp);
    }
    i = j;
  }
  return true;
}

int fail(DWORD error) {
  SetLastError(error);
  return 0;
}

}  // namespace

extern "C" {

int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar) {
  const bool ansi = CodePage == CP_ACP || CodePage == kWindows1252;
  if (!ansi && CodePage != CP_UTF8) return fail(ERROR_INVALID_PARAMETER);
  // UTF-8 takes no composition flag.
  const DWORD allowed = ansi ? (MB_PRECOMPOSED | MB_ERR_INVALID_CHARS) : MB_ERR_INVALID_CHARS;
  if (dwFlags & ~allowed) return fail(ERROR_INVALID_FLAGS);
  if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (cchWideChar > 0 && !lpWideCharStr) ||
      (cchWideChar > 0 && static_cast<const void*>(lpMultiByteStr) == static_cast<const void*>(lpWideCharStr))) {
    return fail(ERROR_INVALID_PARAMETER);
  }
  // -1: the whole string and its terminating NUL.
  const size_t n = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : size_t(cbMultiByte);
  Output out(cchWideChar > 0 ? lpWideCharStr : nullptr, size_t(cchWideChar));
  const auto* bytes = reinterpret_cast<const uint8_t*>(lpMultiByteStr);
  if (ansi) {
    decodeCp1252(bytes, n, out);
  } else if (!decodeUtf8(bytes, n, (dwFlags & MB_ERR_INVALID_CHARS) != 0, out)) {
    return fail(ERROR_NO_UNICODE_TRANSLATION);
  }
  if (out.overflowed()) return fail(ERROR_INSUFFICIENT_BUFFER);
  if (out.count() > size_t(INT32_MAX)) return fail(ERROR_INVALID_PARAMETER);
  return int(out.count());
}

}  // extern "C"
