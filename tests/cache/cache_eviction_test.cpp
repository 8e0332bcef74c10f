// Least-recently-used eviction, clearing and destruction, and the order of
// stamps across the wrap of the use counter.
#include "cache/cache_fixture.h"

namespace qvtest {
namespace {

class CacheEvictionTest : public CacheTest {
 protected:
  // Pens told apart by colour: pen(i) is key k_i.
  Gdiplus::Pen* Pen(uint32_t i) {
    QVColor color = 0xFF000000u | i;
    return cache->GetPen(&color, 1, 0);
  }
  // Whether key k_i is cached: asking for it again creates nothing.
  bool PenCached(uint32_t i) {
    int before = facade.Created(Kind::Pen);
    Pen(i);
    return facade.Created(Kind::Pen) == before;
  }
};

TEST_F(CacheEvictionTest, CapacityThreeEvictsTheKeyNotUsedAgain) {
  cache = MakeCache(3);
  ASSERT_TRUE(cache);
  Gdiplus::Pen* k1 = Pen(1);
  Gdiplus::Pen* k2 = Pen(2);
  Gdiplus::Pen* k3 = Pen(3);
  EXPECT_EQ(k1, Pen(1));
  Gdiplus::Pen* k4 = Pen(4);
  ASSERT_EQ(1u, facade.releases.size());
  EXPECT_EQ(k2, facade.releases[0].object);
  EXPECT_EQ(4, facade.Created(Kind::Pen));
  EXPECT_EQ(k1, Pen(1));
  EXPECT_EQ(k3, Pen(3));
  EXPECT_EQ(k4, Pen(4));
  EXPECT_EQ(4, facade.Created(Kind::Pen));
}

TEST_F(CacheEvictionTest, CapacityOneAlternatingAlwaysMissesAndReleasesTheOther) {
  cache = MakeCache(1);
  ASSERT_TRUE(cache);
  std::vector<const void*> handedOut;
  for (int i = 0; i < 6; ++i) handedOut.push_back(Pen(i % 2));
  EXPECT_EQ(6, facade.Created(Kind::Pen));
  // Each insertion released the object handed out just before it.
  ASSERT_EQ(5u, facade.releases.size());
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(handedOut[i], facade.releases[i].object) << i;
}

TEST_F(CacheEvictionTest, ClearAllReleasesEverythingAndTheCounterGoesOn) {
  cache = MakeCache(4);
  ASSERT_TRUE(cache);
  Gdiplus::Pen* k1 = Pen(1);
  Pen(2);
  Pen(1);
  QVColor color = 0xFF00FF00u;
  cache->GetSolidBrush(&color);
  EXPECT_EQ(3u, cache->Pens().UseCounter());

  cache->ClearAll();
  EXPECT_EQ(3u, facade.releases.size());
  EXPECT_TRUE(facade.live.empty());
  EXPECT_EQ(0u, cache->Pens().Occupied());
  EXPECT_EQ(3u, cache->Pens().UseCounter());

  // A key cached before misses and is made anew; the counter continues.
  Gdiplus::Pen* again = Pen(1);
  EXPECT_NE(nullptr, again);
  EXPECT_NE(k1, again);
  EXPECT_EQ(3, facade.Created(Kind::Pen));
  EXPECT_EQ(4u, cache->Pens().UseCounter());
  EXPECT_EQ(again, Pen(1));
}

TEST_F(CacheEvictionTest, DestructionReleasesEveryEntryOnceInArrayOrder) {
  cache = MakeCache(2);
  ASSERT_TRUE(cache);
  HINSTANCE module = QVCreateResourceModule();
  Surface surface;
  LOGFONTA arial = Description("Arial");
  LOGFONTA courier = Description("Courier New");
  QVColor a = 0xFF102030u, b = 0xFF405060u;
  // Asked for in an order unlike the array order.
  cache->GetFont(&arial, surface.get());
  cache->GetFont(&courier, surface.get());
  cache->GetBitmap(module, MAKEINTRESOURCE(1));
  cache->GetBitmap(module, MAKEINTRESOURCE(2));
  cache->GetPatternBrush(nullptr, &a, &b, 0, 1, 1, 0, 0);
  cache->GetPatternBrush(nullptr, &b, &a, 0, 1, 1, 0, 0);
  cache->GetHatchBrush(1, &a, &b);
  cache->GetHatchBrush(2, &a, &b);
  cache->GetSolidBrush(&a);
  cache->GetSolidBrush(&b);
  cache->GetPen(&a, 1, 0);
  cache->GetPen(&b, 1, 0);
  ASSERT_EQ(12u, facade.live.size());
  std::map<const void*, Kind> handedOut = facade.live;

  EXPECT_TRUE(DestroyGdiPlusCache(cache.release()));
  QVDestroyResourceModule(module);

  const Kind order[] = {Kind::Pen, Kind::SolidBrush, Kind::HatchBrush, Kind::PatternBrush, Kind::Bitmap, Kind::Font};
  ASSERT_EQ(12u, facade.releases.size());
  for (size_t i = 0; i < facade.releases.size(); ++i) {
    EXPECT_EQ(order[i / 2], facade.releases[i].kind) << i;
  }
  for (const auto& object : handedOut) EXPECT_EQ(1, facade.ReleasedCount(object.first));
  EXPECT_TRUE(facade.live.empty());
}

// k1 k2 k3 k1 k4 with capacity 3 evicts k2 wherever the counter starts,
// also when the stamps straddle the wrap from 2^32 - 1 to 0.
TEST_F(CacheEvictionTest, LeastRecentlyUsedAcrossTheCounterWrap) {
  for (uint32_t back = 0; back <= 6; ++back) {
    uint32_t start = 0u - back;
    SCOPED_TRACE(testing::Message() << "counter starts at " << start);
    cache = MakeCache(3);
    ASSERT_TRUE(cache);
    cache->Pens().SetUseCounter(start);
    facade.releases.clear();
    Pen(1);
    Gdiplus::Pen* k2 = Pen(2);
    Pen(3);
    Pen(1);
    Pen(4);
    ASSERT_EQ(1u, facade.releases.size());
    EXPECT_EQ(k2, facade.releases[0].object);
    EXPECT_TRUE(PenCached(1));
    EXPECT_TRUE(PenCached(3));
    EXPECT_TRUE(PenCached(4));
    cache.reset();
  }
}

// The object handed out last survives capacity - 1 further insertions and is
// the next victim after that, before, at and after the wrap.
TEST_F(CacheEvictionTest, NewestObjectSurvivesCapacityMinusOneInsertionsAcrossTheWrap) {
  const uint32_t capacity = 4;
  for (uint32_t start = 0xFFFFFFF0u; start != 0x00000010u; ++start) {
    SCOPED_TRACE(testing::Message() << "counter starts at " << start);
    cache = MakeCache(capacity);
    ASSERT_TRUE(cache);
    cache->Pens().SetUseCounter(start);
    for (uint32_t i = 1; i <= capacity; ++i) Pen(i);
    Gdiplus::Pen* held = Pen(2);  // a hit: now the newest
    facade.releases.clear();
    for (uint32_t i = 0; i < capacity - 1; ++i) Pen(100 + i);
    for (const Released& r : facade.releases) ASSERT_NE(held, r.object);
    Pen(200);
    ASSERT_FALSE(facade.releases.empty());
    EXPECT_EQ(held, facade.releases.back().object);
    cache.reset();
  }
}

// An entry left idle for more than 2^32 uses still goes first. The counter
// jumps stand for hits on the busy entry; none of them passes a point where
// an age clamp would have changed anything.
TEST_F(CacheEvictionTest, EntryIdleForMoreThanAFullCounterPeriodIsStillEvictedFirst) {
  cache = MakeCache(3);
  ASSERT_TRUE(cache);
  QVGdiPlusCacheImpl::PenArray& pens = cache->Pens();
  Gdiplus::Pen* idle = Pen(1);  // stamp 0, never used again
  Gdiplus::Pen* once = Pen(2);
  Gdiplus::Pen* busy = Pen(3);
  pens.SetUseCounter(0xBFFFFFFFu);
  EXPECT_EQ(busy, Pen(3));  // reaches 0xC0000000: ages above 2^31 are clamped
  pens.SetUseCounter(0xEFFFFFFFu);
  EXPECT_EQ(once, Pen(2));
  pens.SetUseCounter(0xFFFFFFFFu);
  EXPECT_EQ(busy, Pen(3));  // wraps to 0: clamped again
  pens.SetUseCounter(0x000000FFu);
  EXPECT_EQ(busy, Pen(3));
  // The idle entry's stamp taken at face value would look 256 uses old,
  // younger than the entry used 2^28 uses ago.
  EXPECT_TRUE(facade.releases.empty());
  Pen(4);
  ASSERT_EQ(1u, facade.releases.size());
  EXPECT_EQ(idle, facade.releases[0].object);
  EXPECT_TRUE(PenCached(2));
}

}  // namespace
}  // namespace qvtest
