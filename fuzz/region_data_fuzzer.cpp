// HRGN from RGNDATA: ExtCreateRegion of hostile data, then GetRegionData /
// ExtCreateRegion round trips, offsets and CombineRgn identities. A region
// that comes back must be the union of the input's non-empty rectangles,
// written out as canonical bands.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "windows.h"

namespace {

struct Owned {
  HRGN h;
  explicit Owned(HRGN r) : h(r) {}
  ~Owned() {
    if (h) QVFUZZ_CHECK(DeleteObject(h));
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
};

std::vector<uint8_t> regionData(HRGN r) {
  const DWORD need = GetRegionData(r, 0, nullptr);
  QVFUZZ_CHECK(need >= sizeof(RGNDATAHEADER));
  std::vector<uint8_t> out(need);
  if (need > sizeof(RGNDATAHEADER))
    QVFUZZ_CHECK(GetRegionData(r, need - 1, reinterpret_cast<RGNDATA*>(out.data())) == 0);
  QVFUZZ_CHECK(GetRegionData(r, need, reinterpret_cast<RGNDATA*>(out.data())) == need);
  return out;
}

RECT rectAt(const std::vector<uint8_t>& data, size_t i) {
  RECT rc;
  std::memcpy(&rc, data.data() + sizeof(RGNDATAHEADER) + i * sizeof rc, sizeof rc);
  return rc;
}

// Bands top to bottom, rectangles left to right inside a band, nothing empty,
// everything inside the bound, and the bound tight.
void checkCanonical(HRGN r, const std::vector<uint8_t>& data) {
  RGNDATAHEADER h;
  std::memcpy(&h, data.data(), sizeof h);
  QVFUZZ_CHECK(h.dwSize == sizeof h && h.iType == RDH_RECTANGLES);
  QVFUZZ_CHECK(sizeof h + uint64_t(h.nCount) * sizeof(RECT) == data.size());
  RECT box;
  const int type = GetRgnBox(r, &box);
  QVFUZZ_CHECK(type == (h.nCount == 0 ? NULLREGION : h.nCount == 1 ? SIMPLEREGION : COMPLEXREGION));
  if (h.nCount == 0) return;
  QVFUZZ_CHECK(std::memcmp(&box, &h.rcBound, sizeof box) == 0);
  RECT hull{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (DWORD i = 0; i < h.nCount; ++i) {
    const RECT rc = rectAt(data, i);
    QVFUZZ_CHECK(rc.left < rc.right && rc.top < rc.bottom);
    if (i > 0) {
      const RECT prev = rectAt(data, i - 1);
      const bool sameBand = prev.top == rc.top && prev.bottom == rc.bottom;
      QVFUZZ_CHECK(sameBand ? prev.right < rc.left : prev.bottom <= rc.top);
    }
    QVFUZZ_CHECK(PtInRegion(r, rc.left, rc.top) && PtInRegion(r, rc.right - 1, rc.bottom - 1));
    hull = RECT{std::min(hull.left, rc.left), std::min(hull.top, rc.top), std::max(hull.right, rc.right),
                std::max(hull.bottom, rc.bottom)};
  }
  QVFUZZ_CHECK(std::memcmp(&hull, &box, sizeof box) == 0);
}

HRGN combined(HRGN a, HRGN b, int mode) {
  HRGN out = CreateRectRgn(0, 0, 0, 0);
  QVFUZZ_CHECK(out != nullptr);
  QVFUZZ_CHECK(CombineRgn(out, a, b, mode) != ERROR);
  return out;
}

bool isEmpty(HRGN r) {
  RECT box;
  return GetRgnBox(r, &box) == NULLREGION;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::Input in(data, size);
  const uint8_t mode = in.u8();
  // The rest is the RGNDATA; by choice its header is made well-formed so the
  // fuzzer spends its time on the rectangles.
  std::vector<uint8_t> blob(in.left() > sizeof(RGNDATAHEADER) ? in.left() : sizeof(RGNDATAHEADER), 0);
  in.bytes(blob.data(), in.left());
  const size_t rects = (blob.size() - sizeof(RGNDATAHEADER)) / sizeof(RECT);
  if (mode & 1) {
    RGNDATAHEADER h{};
    std::memcpy(&h, blob.data(), sizeof h);
    h.dwSize = sizeof h;
    h.iType = RDH_RECTANGLES;
    h.nCount = DWORD(rects);
    std::memcpy(blob.data(), &h, sizeof h);
  }
  // The size passed is the buffer's, or a lie that is never larger.
  DWORD count = DWORD(blob.size());
  if (mode & 2) count = DWORD(count - (mode >> 4) % (count + 1));
  Owned region(ExtCreateRegion(nullptr, count, reinterpret_cast<const RGNDATA*>(blob.data())));
  if (!region.h) return 0;

  RGNDATAHEADER h;
  std::memcpy(&h, blob.data(), sizeof h);
  QVFUZZ_CHECK(h.dwSize == sizeof h && h.iType == RDH_RECTANGLES);
  QVFUZZ_CHECK(sizeof h + uint64_t(h.nCount) * sizeof(RECT) <= count);
  // Every non-empty input rectangle is inside.
  for (DWORD i = 0; i < h.nCount; ++i) {
    const RECT rc = rectAt(blob, i);
    if (rc.left < rc.right && rc.top < rc.bottom)
      QVFUZZ_CHECK(PtInRegion(region.h, rc.left, rc.top) && PtInRegion(region.h, rc.right - 1, rc.bottom - 1));
  }
  const std::vector<uint8_t> out = regionData(region.h);
  checkCanonical(region.h, out);
  Owned copy(ExtCreateRegion(nullptr, DWORD(out.size()), reinterpret_cast<const RGNDATA*>(out.data())));
  QVFUZZ_CHECK(copy.h && EqualRgn(copy.h, region.h));

  // A second region from the first input rectangles, then set identities.
  Owned other(CreateRectRgn(0, 0, 0, 0));
  for (DWORD i = 0; i < h.nCount && i < 4; ++i) {
    RECT rc = rectAt(blob, i);
    Owned piece(CreateRectRgn(rc.left / 2, rc.bottom, rc.right, rc.top / 3));
    QVFUZZ_CHECK(piece.h && CombineRgn(other.h, other.h, piece.h, (mode >> 2) & 1 ? RGN_XOR : RGN_OR) != ERROR);
  }
  Owned both(combined(region.h, other.h, RGN_AND));
  Owned either(combined(region.h, other.h, RGN_OR));
  Owned onlyOne(combined(region.h, other.h, RGN_XOR));
  Owned firstOnly(combined(region.h, other.h, RGN_DIFF));
  Owned same(combined(region.h, nullptr, RGN_COPY));
  QVFUZZ_CHECK(EqualRgn(same.h, region.h));
  Owned eitherAndFirst(combined(either.h, region.h, RGN_AND));
  QVFUZZ_CHECK(EqualRgn(eitherAndFirst.h, region.h));
  Owned firstOnlyAndOther(combined(firstOnly.h, other.h, RGN_AND));
  QVFUZZ_CHECK(isEmpty(firstOnlyAndOther.h));
  Owned xorAgain(combined(either.h, both.h, RGN_DIFF));
  QVFUZZ_CHECK(EqualRgn(xorAgain.h, onlyOne.h));
  checkCanonical(onlyOne.h, regionData(onlyOne.h));

  // An offset that succeeds can be undone, and gives the region back.
  const int dx = int(int8_t(mode)) * 977, dy = -int(mode) * 131;
  if (OffsetRgn(copy.h, dx, dy) != ERROR) {
    QVFUZZ_CHECK(OffsetRgn(copy.h, -dx, -dy) != ERROR);
    QVFUZZ_CHECK(EqualRgn(copy.h, region.h));
  }
  return 0;
}
