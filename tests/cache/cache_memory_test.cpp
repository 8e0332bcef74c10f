// Out of memory: a cache that cannot be made completely is not made at all
// and leaves nothing behind; a hit allocates nothing; a request whose entry
// cannot be allocated keeps no half-owned object.
#include "cache/cache_fixture.h"

namespace qvtest {
namespace {

class CacheMemoryTest : public CacheTest {
 protected:
  void TearDown() override {
    qvcache::FailNthAllocation(0);
    CacheTest::TearDown();
  }
};

TEST_F(CacheMemoryTest, EveryFailingAllocationOfCreationGivesNullAndLeaksNothing) {
  struct Case {
    uint32_t capacities[6];
    uint32_t allocations;  // the cache object and one table per non-zero capacity
  };
  const Case cases[] = {
      {{1, 2, 3, 4, 5, 6}, 7},
      {{0, 1, 0, 1, 0, 1}, 4},
      {{0, 0, 0, 0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    const uint32_t* k = c.capacities;
    for (uint32_t n = 1; n <= c.allocations; ++n) {
      SCOPED_TRACE(testing::Message() << "allocation " << n << " of " << c.allocations);
      size_t before = qvcache::LiveAllocations();
      qvcache::FailNthAllocation(n);
      EXPECT_EQ(nullptr, CreateGdiPlusCache(&facade, k[0], k[1], k[2], k[3], k[4], k[5]));
      qvcache::FailNthAllocation(0);
      EXPECT_EQ(before, qvcache::LiveAllocations());
    }
    // One allocation more than the cache needs: it is made, and the armed
    // failure is still pending.
    size_t before = qvcache::LiveAllocations();
    qvcache::FailNthAllocation(c.allocations + 1);
    QVGdiPlusCache* made = CreateGdiPlusCache(&facade, k[0], k[1], k[2], k[3], k[4], k[5]);
    EXPECT_NE(nullptr, made);
    EXPECT_EQ(before + c.allocations, qvcache::LiveAllocations());
    qvcache::FailNthAllocation(0);
    EXPECT_TRUE(DestroyGdiPlusCache(made));
    EXPECT_EQ(before, qvcache::LiveAllocations());
  }
  EXPECT_EQ(0, facade.CreatedTotal());
}

TEST_F(CacheMemoryTest, HitsAllocateNothing) {
  cache = MakeCache(4);
  ASSERT_TRUE(cache);
  Surface surface;
  LOGFONTA arial = Description("Arial");
  QVColor color = 0xFF123456u;
  Gdiplus::Pen* pen = cache->GetPen(&color, 2, 0);
  Gdiplus::Font* font = cache->GetFont(&arial, surface.get());
  size_t before = qvcache::LiveAllocations();
  qvcache::FailNthAllocation(1);  // any allocation now would fail the request
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pen, cache->GetPen(&color, 2, 0));
    EXPECT_EQ(font, cache->GetFont(&arial, surface.get()));
  }
  EXPECT_EQ(before, qvcache::LiveAllocations());
}

TEST_F(CacheMemoryTest, RequestWhoseEntryCannotBeAllocatedReleasesTheNewObjectAndKeepsTheOld) {
  cache = MakeCache(1);
  ASSERT_TRUE(cache);
  QVColor a = 0xFF0000AAu, b = 0xFF0000BBu;
  Gdiplus::Pen* kept = cache->GetPen(&a, 1, 0);
  qvcache::FailNthAllocation(1);
  EXPECT_EQ(nullptr, cache->GetPen(&b, 1, 0));
  EXPECT_EQ(2, facade.Created(Kind::Pen));
  // The pen made for the request went back to the facade; the full array's
  // entry was not evicted for nothing.
  ASSERT_EQ(1u, facade.releases.size());
  EXPECT_NE(kept, facade.releases[0].object);
  EXPECT_EQ(kept, cache->GetPen(&a, 1, 0));
  EXPECT_EQ(2, facade.Created(Kind::Pen));

  // The same for bitmaps, which the cache deletes itself.
  HINSTANCE module = QVCreateResourceModule();
  qvcache::FailNthAllocation(1);
  EXPECT_EQ(nullptr, cache->GetBitmap(module, MAKEINTRESOURCE(3)));
  EXPECT_EQ(1, facade.Created(Kind::Bitmap));
  EXPECT_EQ(2u, facade.releases.size());
  EXPECT_EQ(Kind::Bitmap, facade.releases.back().kind);
  QVDestroyResourceModule(module);
}

}  // namespace
}  // namespace qvtest
