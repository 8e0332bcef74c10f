// Test helper for region tests: the rectangles of an HRGN read through
// GetRegionData, independently of the region code that made them.
#pragma once

#include <cstring>
#include <vector>

#include "windows.h"

namespace qvtest {

// The rectangles of an HRGN, as GetRegionData lays them out; none when the
// data cannot be read.
inline std::vector<RECT> rectsOf(HRGN h) {
  DWORD need = GetRegionData(h, 0, nullptr);
  std::vector<unsigned char> buf(need);
  if (need < sizeof(RGNDATAHEADER) || GetRegionData(h, need, reinterpret_cast<RGNDATA*>(buf.data())) != need) return {};
  RGNDATAHEADER hdr;
  std::memcpy(&hdr, buf.data(), sizeof hdr);
  std::vector<RECT> out(hdr.nCount);
  if (hdr.nCount) std::memcpy(out.data(), buf.data() + sizeof hdr, hdr.nCount * sizeof(RECT));
  return out;
}

}  // namespace qvtest
