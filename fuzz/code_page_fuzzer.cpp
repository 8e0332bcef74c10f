// MultiByteToWideChar over every code page, flag, length and buffer size the
// input picks. Source and destination buffers are exactly as large as the
// call says, so a read or write past them is caught. The count a sizing call
// gives must be what the conversion writes; one unit less must be refused;
// strict UTF-8 must agree with an independent decoder.
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "windows.h"

namespace {

// Decodes well-formed UTF-8 by value ranges (not by lead-byte tables, as the
// platform does); false for anything ill-formed.
bool referenceUtf8(const uint8_t* s, size_t n, std::vector<char16_t>* out) {
  for (size_t i = 0; i < n;) {
    const uint8_t b = s[i];
    const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + size_t(len) > n) return false;
    uint32_t cp = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
      if ((s[i + size_t(k)] & 0xC0) != 0x80) return false;
      cp = cp << 6 | (s[i + size_t(k)] & 0x3F);
    }
    static const uint32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < lowest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp >= 0x10000) {
      out->push_back(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
      out->push_back(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out->push_back(char16_t(cp));
    }
    i += size_t(len);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::Input in(data, size);
  static const UINT pages[] = {CP_ACP, 1252, CP_UTF8, 1, 1250, 65000, 0xFFFFFFFFu};
  const UINT page = in.chance(95) ? in.pick(pages) : in.u32();
  static const DWORD flagSets[] = {0, MB_PRECOMPOSED, MB_ERR_INVALID_CHARS, MB_PRECOMPOSED | MB_ERR_INVALID_CHARS, 2,
                                   4};
  const DWORD flags = in.chance(95) ? in.pick(flagSets) : in.u32();
  const uint8_t lengthMode = in.u8();
  const int outExtra = in.range(-2, 2);

  // The source: the rest of the input, exactly; NUL-terminated only when the
  // call will say -1.
  std::vector<char> source(in.left());
  in.bytes(source.data(), source.size());
  int length = int(source.size());
  if (lengthMode % 8 == 0) {
    source.push_back('\0');
    length = -1;
  } else if (lengthMode % 8 == 1) {
    static const int odd[] = {0, -2, -7, INT32_MIN};
    length = odd[(lengthMode >> 3) % 4];
  }
  const char* src = source.empty() ? nullptr : source.data();
  const size_t bytes = length == -1 ? std::strlen(source.data()) + 1 : size_t(length > 0 ? length : 0);

  SetLastError(0);
  const int needed = MultiByteToWideChar(page, flags, src, length, nullptr, 0);
  const bool knownPage = page == CP_ACP || page == 1252 || page == CP_UTF8;
  if (!knownPage || length == 0 || length < -1 || !src) {
    QVFUZZ_CHECK(needed == 0);
    return 0;
  }
  if (needed == 0) {
    QVFUZZ_CHECK(GetLastError() != 0);
    return 0;
  }
  QVFUZZ_CHECK(needed > 0 && size_t(needed) <= bytes);
  if (page != CP_UTF8) QVFUZZ_CHECK(size_t(needed) == bytes);

  const int capacity = needed + outExtra;
  if (capacity > 0) {
    std::vector<WCHAR> out{std::vector<WCHAR>(size_t(capacity))};
    SetLastError(0);
    const int wrote = MultiByteToWideChar(page, flags, src, length, out.data(), capacity);
    if (capacity < needed) {
      QVFUZZ_CHECK(wrote == 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    QVFUZZ_CHECK(wrote == needed);
    const auto* s = reinterpret_cast<const uint8_t*>(src);
    if (page != CP_UTF8) {
      for (size_t i = 0; i < bytes; ++i)
        if (s[i] < 0x80 || s[i] >= 0xA0) QVFUZZ_CHECK(out[i] == s[i]);
    } else {
      std::vector<char16_t> expected;
      const bool wellFormed = referenceUtf8(s, bytes, &expected);
      if (flags & MB_ERR_INVALID_CHARS) QVFUZZ_CHECK(wellFormed);
      if (wellFormed)
        QVFUZZ_CHECK(expected.size() == size_t(wrote) &&
                     std::memcmp(expected.data(), out.data(), expected.size() * sizeof(char16_t)) == 0);
    }
  }
  return 0;
}
