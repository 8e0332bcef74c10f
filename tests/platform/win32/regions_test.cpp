// HRGN stand-ins: combinations and their result codes, boxes, offsets and the
// RGNDATA layout.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/handle_table.h"
#include "support/regions.h"
#include "win32/win32_internal.h"
#include "windows.h"

namespace {

// Owns an HRGN for the length of a test.
struct Rgn {
  // Takes over a handle made elsewhere. A null handle is accepted and skipped by the destructor,
  // so a test can assert on h afterwards.
  explicit Rgn(HRGN h) : h(h) {}
  Rgn(int l, int t, int r, int b) : h(CreateRectRgn(l, t, r, b)) {}
  ~Rgn() {
    if (h) DeleteObject(h);
  }
  // Two owners of one handle would both delete it, so copying is ruled out.
  Rgn(const Rgn&) = delete;
  Rgn& operator=(const Rgn&) = delete;
  // Lends the handle to the API calls and keeps ownership; passing an Rgn to DeleteObject would
  // leave the destructor with a stale handle.
  operator HRGN() const { return h; }
  HRGN h;
};

using qvtest::rectsOf;

// Compares the four edges as they stand, without normalising: a rectangle with swapped corners
// doesn't equal its ordered form.
bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A non-null handle that was not handed out, for the paths a plain null check would let through.
HRGN bogusRegion() { return reinterpret_cast<HRGN>(uintptr_t(0x12345670)); }

TEST(Regions, CreateRectRgnNormalisesCornersAndTreatsFlatRectsAsEmpty) {
  Rgn swapped(10, 20, 0, 5);
  RECT box;
  ASSERT_EQ(GetRgnBox(swapped, &box), SIMPLEREGION);
  EXPECT_TRUE(sameRect(box, RECT{0, 5, 10, 20}));

  for (const RECT& r : {RECT{3, 3, 3, 9}, RECT{0, 4, 8, 4}, RECT{5, 5, 5, 5}}) {
    Rgn flat(CreateRectRgnIndirect(&r));
    ASSERT_NE(flat.h, nullptr);
    // Prefilled with ones, so the zeros expected below prove that GetRgnBox writes the box even
    // for an empty region.
    box = RECT{1, 1, 1, 1};
    EXPECT_EQ(GetRgnBox(flat, &box), NULLREGION);
    EXPECT_TRUE(sameRect(box, RECT{0, 0, 0, 0}));
  }
  EXPECT_EQ(CreateRectRgnIndirect(nullptr), nullptr);
}

TEST(Regions, RightAndBottomEdgesAreOutside) {
  Rgn r(0, 0, 10, 10);
  EXPECT_TRUE(PtInRegion(r, 0, 0));
  EXPECT_TRUE(PtInRegion(r, 9, 9));
  EXPECT_FALSE(PtInRegion(r, 10, 5));
  EXPECT_FALSE(PtInRegion(r, 5, 10));
  EXPECT_FALSE(PtInRegion(r, -1, 0));
}

// Every mode on pairs of rectangles: the result code and the rectangles of
// the result, compared as a region.
struct CombineCase {
  const char* what;
  RECT a, b;
  int mode;
  int result;
  std::vector<RECT> expected;
};

TEST(Regions, CombineRgnTable) {
  const std::vector<CombineCase> cases = {
      {"and overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_AND, SIMPLEREGION, {{5, 5, 10, 10}}},
      {"and disjoint", {0, 0, 10, 10}, {20, 0, 30, 10}, RGN_AND, NULLREGION, {}},
      {"and touching edges", {0, 0, 10, 10}, {10, 0, 20, 10}, RGN_AND, NULLREGION, {}},
      {"or side by side merges", {0, 0, 10, 10}, {10, 0, 20, 10}, RGN_OR, SIMPLEREGION, {{0, 0, 20, 10}}},
      {"or overlapping",
       {0, 0, 10, 10},
       {5, 5, 15, 15},
       RGN_OR,
       COMPLEXREGION,
       {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}}},
      {"or with empty", {0, 0, 10, 10}, {4, 4, 4, 4}, RGN_OR, SIMPLEREGION, {{0, 0, 10, 10}}},
      {"xor overlapping",
       {0, 0, 10, 10},
       {5, 5, 15, 15},
       RGN_XOR,
       COMPLEXREGION,
       {{0, 0, 10, 5}, {0, 5, 5, 10}, {10, 5, 15, 10}, {5, 10, 15, 15}}},
      {"xor identical", {0, 0, 10, 10}, {0, 0, 10, 10}, RGN_XOR, NULLREGION, {}},
      {"xor disjoint", {0, 0, 10, 10}, {20, 0, 30, 10}, RGN_XOR, COMPLEXREGION, {{0, 0, 10, 10}, {20, 0, 30, 10}}},
      {"diff corner", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_DIFF, COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 5, 10}}},
      {"diff covered", {2, 2, 8, 8}, {0, 0, 10, 10}, RGN_DIFF, NULLREGION, {}},
      {"diff hole",
       {0, 0, 9, 9},
       {3, 3, 6, 6},
       RGN_DIFF,
       COMPLEXREGION,
       {{0, 0, 9, 3}, {0, 3, 3, 6}, {6, 3, 9, 6}, {0, 6, 9, 9}}},
      {"copy ignores src2", {1, 2, 3, 4}, {50, 50, 60, 60}, RGN_COPY, SIMPLEREGION, {{1, 2, 3, 4}}},
  };
  for (const CombineCase& c : cases) {
    SCOPED_TRACE(c.what);
    // dst starts as a 1 x 1 region that matches none of the expected results, so a combine that
    // left it alone would be noticed.
    Rgn a(CreateRectRgnIndirect(&c.a)), b(CreateRectRgnIndirect(&c.b)), dst(0, 0, 1, 1);
    EXPECT_EQ(CombineRgn(dst, a, b, c.mode), c.result);
    // The rectangles are compared in order: bands from top to bottom, and left to right within a
    // band. In "or overlapping" the rows split at 5 and 10, which gives three bands of one
    // rectangle each.
    std::vector<RECT> got = rectsOf(dst);
    // Stops here on a mismatch, because the loop below indexes expected by the size of got.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(sameRect(got[i], c.expected[i])) << "rect " << i;
  }
}

TEST(Regions, CombineRgnIntoOneOfItsSources) {
  // dst == src1, dst == src2 and all three the same handle.
  Rgn a(0, 0, 10, 10), b(5, 0, 15, 10);
  // The two rectangles overlap in x 5 to 10 and cover the same rows, so the union is the single
  // box 0 to 15.
  EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), SIMPLEREGION);
  RECT box;
  GetRgnBox(a, &box);
  EXPECT_TRUE(sameRect(box, RECT{0, 0, 15, 10}));

  // a is now x 0 to 15 and b is x 5 to 15, so a minus b leaves x 0 to 5. Clearing the destination
  // before reading the sources would lose b.
  EXPECT_EQ(CombineRgn(b, a, b, RGN_DIFF), SIMPLEREGION);  // dst is src2
  GetRgnBox(b, &box);
  EXPECT_TRUE(sameRect(box, RECT{0, 0, 5, 10}));
  EXPECT_EQ(CombineRgn(b, b, a, RGN_DIFF), NULLREGION);  // b now lies inside a

  Rgn c(0, 0, 4, 4);
  EXPECT_EQ(CombineRgn(c, c, c, RGN_AND), SIMPLEREGION);
  // c still holds its square after the AND above; XOR with itself then removes everything.
  EXPECT_EQ(CombineRgn(c, c, c, RGN_XOR), NULLREGION);
}

TEST(Regions, CombineRgnRejectsBadHandlesAndModesAndKeepsTheDestination) {
  Rgn a(0, 0, 10, 10), dst(1, 1, 2, 2);
  HRGN gone = CreateRectRgn(0, 0, 3, 3);
  ASSERT_TRUE(DeleteObject(gone));
  // The Windows modes run from RGN_AND (1) to RGN_COPY (5), so 0 and 6 are the nearest values
  // outside.
  for (int mode : {0, 6, -1, 100}) EXPECT_EQ(CombineRgn(dst, a, a, mode), ERROR) << mode;
  EXPECT_EQ(CombineRgn(dst, a, nullptr, RGN_OR), ERROR);
  EXPECT_EQ(CombineRgn(dst, a, gone, RGN_AND), ERROR);
  EXPECT_EQ(CombineRgn(dst, bogusRegion(), a, RGN_OR), ERROR);
  EXPECT_EQ(CombineRgn(nullptr, a, a, RGN_OR), ERROR);
  EXPECT_EQ(CombineRgn(gone, a, a, RGN_OR), ERROR);
  RECT box;
  // dst is still its original square after calls that failed for a bad mode, a bad source or a bad
  // destination.
  EXPECT_EQ(GetRgnBox(dst, &box), SIMPLEREGION);
  EXPECT_TRUE(sameRect(box, RECT{1, 1, 2, 2}));
  // RGN_COPY does not look at the second source.
  EXPECT_EQ(CombineRgn(dst, a, bogusRegion(), RGN_COPY), SIMPLEREGION);
}

TEST(Regions, HandleKindsAreNotInterchangeable) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  Rgn a(0, 0, 10, 10);
  // This handle is live but of another kind, so a check that the handle exists is not enough to
  // reject it.
  HRGN asRegion = reinterpret_cast<HRGN>(dc);
  RECT box;
  EXPECT_EQ(GetRgnBox(asRegion, &box), ERROR);
  EXPECT_EQ(CombineRgn(asRegion, a, a, RGN_OR), ERROR);
  EXPECT_EQ(OffsetRgn(asRegion, 1, 1), ERROR);
  EXPECT_EQ(qv::win32::regionOf(asRegion), nullptr);
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(Regions, GetRgnBoxTypesAndFailures) {
  Rgn a(0, 0, 10, 10), b(20, 20, 30, 30), u(0, 0, 1, 1);
  ASSERT_EQ(CombineRgn(u, a, b, RGN_OR), COMPLEXREGION);
  RECT box;
  EXPECT_EQ(GetRgnBox(u, &box), COMPLEXREGION);
  // The box spans both squares and the gap between them.
  EXPECT_TRUE(sameRect(box, RECT{0, 0, 30, 30}));
  EXPECT_EQ(GetRgnBox(u, nullptr), ERROR);
  EXPECT_EQ(GetRgnBox(nullptr, &box), ERROR);
  EXPECT_EQ(GetRgnBox(bogusRegion(), &box), ERROR);
}

TEST(Regions, EqualRgnComparesShapesAndAnswersErrorForBadHandles) {
  // b is a with its corners swapped, c is one row taller, and e1 and e2 are flat rectangles at
  // different places.
  Rgn a(0, 0, 10, 10), b(10, 0, 0, 10), c(0, 0, 10, 11), e1(3, 3, 3, 3), e2(7, 1, 7, 9);
  EXPECT_TRUE(EqualRgn(a, b));
  EXPECT_FALSE(EqualRgn(a, c));
  EXPECT_TRUE(EqualRgn(e1, e2));  // all empty regions are equal
  // The Windows headers define ERROR as 0, the same value as FALSE, so the result alone doesn't
  // tell a bad handle from unequal regions.
  EXPECT_EQ(EqualRgn(a, nullptr), ERROR);
  EXPECT_EQ(EqualRgn(bogusRegion(), a), ERROR);
}

TEST(Regions, OffsetRgnMovesAndRefusesOverflow) {
  Rgn r(0, 0, 10, 10);
  EXPECT_EQ(OffsetRgn(r, 5, -3), SIMPLEREGION);
  RECT box;
  GetRgnBox(r, &box);
  EXPECT_TRUE(sameRect(box, RECT{5, -3, 15, 7}));

  // The right edge already sits on the largest coordinate, so moving by 1 overflows, while moving
  // 10 left and 10 back is allowed.
  Rgn edge(INT32_MAX - 10, 0, INT32_MAX, 10);
  EXPECT_EQ(OffsetRgn(edge, 1, 0), ERROR);
  EXPECT_EQ(OffsetRgn(edge, -10, 0), SIMPLEREGION);
  EXPECT_EQ(OffsetRgn(edge, 10, 0), SIMPLEREGION);
  // The top lands exactly on INT32_MIN and the bottom on INT32_MIN + 10, which still fits. One
  // more row up, as in the next call, does not.
  EXPECT_EQ(OffsetRgn(edge, 0, INT32_MIN), SIMPLEREGION);
  EXPECT_EQ(OffsetRgn(edge, 0, -1), ERROR);
  GetRgnBox(edge, &box);
  EXPECT_TRUE(sameRect(box, RECT{INT32_MAX - 10, INT32_MIN, INT32_MAX, INT32_MIN + 10}));  // failures left it alone

  Rgn empty(0, 0, 0, 0);
  // An empty region has no edges to overflow, so even the largest offset is accepted.
  EXPECT_EQ(OffsetRgn(empty, INT32_MAX, INT32_MAX), NULLREGION);
  EXPECT_EQ(OffsetRgn(nullptr, 1, 1), ERROR);
}

// An L: a 10 x 10 block with a 20 x 10 foot under it, and a separate square
// to the right of the block, so that one band holds two rectangles.
//   rows 0-9:   x 0-9 and x 30-39
//   rows 10-19: x 0-19
TEST(Regions, GetRegionDataLayoutOfAnLShape) {
  Rgn top(0, 0, 10, 10), foot(0, 10, 20, 20), side(30, 0, 40, 10), l(0, 0, 1, 1);
  ASSERT_EQ(CombineRgn(l, foot, top, RGN_OR), COMPLEXREGION);
  // Here the destination is also the second source: l already holds the L shape and gains the
  // separate square.
  ASSERT_EQ(CombineRgn(l, side, l, RGN_OR), COMPLEXREGION);

  // A null buffer asks for the size: a 32-byte header plus 16 bytes for each of three rectangles,
  // 80 in all.
  const DWORD need = GetRegionData(l, 0, nullptr);
  EXPECT_EQ(need, 32u + 3 * 16u);
  // The 8 extra bytes are a guard zone: buf[80], the first byte past the data, must still be 0xCC
  // at the end.
  std::vector<unsigned char> buf(need + 8, 0xCC);
  EXPECT_EQ(GetRegionData(l, need - 1, reinterpret_cast<RGNDATA*>(buf.data())), 0u);
  EXPECT_EQ(buf[0], 0xCC);  // nothing written into a short buffer
  // With a larger buffer the call returns the size it was given, 88, and not the 80 bytes the data
  // takes.
  EXPECT_EQ(GetRegionData(l, need + 8, reinterpret_cast<RGNDATA*>(buf.data())), need + 8);

  // memcpy reads the fields at raw byte offsets, so the check doesn't lean on the struct
  // declarations or on alignment.
  auto dword = [&](size_t off) {
    uint32_t v;
    std::memcpy(&v, buf.data() + off, 4);
    return v;
  };
  auto rect = [&](size_t off) {
    RECT r;
    std::memcpy(&r, buf.data() + off, sizeof r);
    return r;
  };
  EXPECT_EQ(dword(0), 32u);             // dwSize
  EXPECT_EQ(dword(4), RDH_RECTANGLES);  // iType
  EXPECT_EQ(dword(8), 3u);              // nCount
  EXPECT_EQ(dword(12), 48u);            // nRgnSize
  // The bounding box starts at byte 16 of the header; its right edge comes from the separate
  // square and its bottom from the foot.
  EXPECT_TRUE(sameRect(rect(16), RECT{0, 0, 40, 20}));
  // Top band left to right, then the foot.
  EXPECT_TRUE(sameRect(rect(32), RECT{0, 0, 10, 10}));
  EXPECT_TRUE(sameRect(rect(48), RECT{30, 0, 40, 10}));
  EXPECT_TRUE(sameRect(rect(64), RECT{0, 10, 20, 20}));
  EXPECT_EQ(buf[80], 0xCC);

  EXPECT_EQ(GetRegionData(nullptr, need, reinterpret_cast<RGNDATA*>(buf.data())), 0u);
  EXPECT_EQ(GetRegionData(bogusRegion(), 0, nullptr), 0u);
}

TEST(Regions, GetRegionDataOfAnEmptyRegion) {
  Rgn e(0, 0, 0, 0);
  // An empty region still has a header, so its size is 32. A result of 0 is kept for failure.
  ASSERT_EQ(GetRegionData(e, 0, nullptr), 32u);
  RGNDATA data;
  std::memset(&data, 0xCC, sizeof data);
  ASSERT_EQ(GetRegionData(e, 32, &data), 32u);
  EXPECT_EQ(data.rdh.nCount, 0u);
  EXPECT_EQ(data.rdh.nRgnSize, 0u);
  EXPECT_TRUE(sameRect(data.rdh.rcBound, RECT{0, 0, 0, 0}));
}

TEST(Regions, ExtCreateRegionRoundTripsGetRegionData) {
  Rgn a(0, 0, 10, 10), b(5, 5, 15, 15), x(0, 0, 1, 1);
  // This XOR yields four rectangles, so the round trip covers a band that holds two of them.
  ASSERT_EQ(CombineRgn(x, a, b, RGN_XOR), COMPLEXREGION);
  DWORD need = GetRegionData(x, 0, nullptr);
  std::vector<unsigned char> buf(need);
  ASSERT_EQ(GetRegionData(x, need, reinterpret_cast<RGNDATA*>(buf.data())), need);
  Rgn copy(ExtCreateRegion(nullptr, need, reinterpret_cast<const RGNDATA*>(buf.data())));
  ASSERT_NE(copy.h, nullptr);
  EXPECT_TRUE(EqualRgn(copy, x));
}

TEST(Regions, ExtCreateRegionValidatesItsInput) {
  // Header plus two rectangles, one of them inverted (skipped).
  struct {
    RGNDATAHEADER rdh;
    // The rectangles follow the 32-byte header directly, as in RGNDATA, which makes the whole
    // struct 64 bytes.
    RECT r[2];
  } d;
  // Restores valid input before a field is spoiled, so that a refusal has one cause.
  auto reset = [&] {
    d.rdh = RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, 2, 32, RECT{0, 0, 10, 10}};
    d.r[0] = RECT{0, 0, 10, 10};
    d.r[1] = RECT{50, 50, 40, 60};
  };
  // p views d itself, so later changes to d are seen through it without taking the address again.
  const auto* p = reinterpret_cast<const RGNDATA*>(&d);
  reset();
  {
    Rgn ok(ExtCreateRegion(nullptr, sizeof d, p));
    ASSERT_NE(ok.h, nullptr);
    RECT box;
    // The second rectangle has left 50 and right 40. Had it been kept or normalised, the region
    // would be complex and its box larger.
    EXPECT_EQ(GetRgnBox(ok, &box), SIMPLEREGION);
    EXPECT_TRUE(sameRect(box, RECT{0, 0, 10, 10}));
  }
  EXPECT_EQ(ExtCreateRegion(nullptr, sizeof d - 1, p), nullptr);  // rects past the buffer
  EXPECT_EQ(ExtCreateRegion(nullptr, 16, p), nullptr);            // shorter than the header
  EXPECT_EQ(ExtCreateRegion(nullptr, sizeof d, nullptr), nullptr);
  EXPECT_EQ(ExtCreateRegion(&d, sizeof d, p), nullptr);  // transforms are not supported
  // In 32 bits, 0xFFFFFFFF * 16 + 32 wraps to 16, which would seem to fit in the 64 bytes given.
  d.rdh.nCount = 0xFFFFFFFFu;                            // count whose byte size overflows
  EXPECT_EQ(ExtCreateRegion(nullptr, sizeof d, p), nullptr);
  reset();
  d.rdh.dwSize = 40;
  EXPECT_EQ(ExtCreateRegion(nullptr, sizeof d, p), nullptr);
  reset();
  d.rdh.iType = 2;
  EXPECT_EQ(ExtCreateRegion(nullptr, sizeof d, p), nullptr);
}

TEST(Regions, InternalRegionAccess) {
  Rgn r(2, 3, 4, 5);
  // p is borrowed from r and must not be used once r is deleted. createRegion returns a separate
  // handle, which copy deletes on its own.
  const pixman_region32_t* p = qv::win32::regionOf(r);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(pixman_region32_n_rects(p), 1);
  Rgn copy(qv::win32::createRegion(p));
  ASSERT_NE(copy.h, nullptr);
  EXPECT_TRUE(EqualRgn(copy, r));
  EXPECT_EQ(qv::win32::createRegion(nullptr), nullptr);
  EXPECT_EQ(qv::win32::regionOf(nullptr), nullptr);
}

TEST(Regions, DeleteObjectFreesOnceAndRefusesStaleHandles) {
  const size_t before = qv::handles::liveCount();
  HRGN r = CreateRectRgn(0, 0, 5, 5);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(qv::handles::liveCount(), before + 1);
  EXPECT_TRUE(DeleteObject(r));
  EXPECT_FALSE(DeleteObject(r));
  EXPECT_EQ(qv::handles::liveCount(), before);
  HRGN reuse = CreateRectRgn(0, 0, 1, 1);  // may take the same slot
  // The new region contains (0, 0), so a true result here would mean the old handle had reached
  // the region that may have taken its slot.
  EXPECT_FALSE(PtInRegion(r, 0, 0));
  EXPECT_EQ(qv::win32::regionOf(r), nullptr);
  EXPECT_TRUE(DeleteObject(reuse));
}

}  // namespace
