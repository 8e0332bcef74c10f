// UTF-16 names (of files) to the UTF-8 the file system takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qv {

// *out := name, NUL-terminated UTF-16, as UTF-8. False for an unpaired
// surrogate or a name longer than 4096 units; an empty name is true.
template <class Unit>
bool utf8FromUtf16Name(const Unit* name, std::string* out) {
  out->clear();
  for (size_t i = 0; name[i]; ++i) {
    if (i > 4096) return false;
    uint32_t c = uint16_t(name[i]);
    if (c >= 0xD800 && c < 0xDC00) {
      const uint32_t lo = uint16_t(name[i + 1]);
      if (lo < 0xDC00 || lo >= 0xE000) return false;
      c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
      ++i;
    } else if (c >= 0xDC00 && c < 0xE000) {
      return false;
    }
    const int extra = c < 0x80 ? 0 : c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    static const uint8_t lead[] = {0x00, 0xC0, 0xE0, 0xF0};
    out->push_back(char(lead[extra] | (c >> (6 * extra))));
    for (int k = extra - 1; k >= 0; --k) out->push_back(char(0x80 | ((c >> (6 * k)) & 0x3F)));
  }
  return true;
}

}  // namespace qv
