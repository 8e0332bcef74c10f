// The cache on the real facade: objects made and freed through it, and
// nothing of the platform left afterwards.
#include <gtest/gtest.h>

#include <cstring>

#include "cache/cache_impl.h"
#include "support/real_facade.h"

namespace qvtest {
namespace {

// The real facade, and nothing of the platform left after each test.
class CacheOnFacadeTest : public RealFacadeTest {};

// Pens and solid brushes are made and released through the real facade;
// the other kinds go through it the same way once the facade makes them.
TEST_F(CacheOnFacadeTest, PensAndSolidBrushesRoundTrip) {
  // Declared last, so destroyed first.
  CacheOwner cache(CreateGdiPlusCache(facade_.get(), 2, 2, 2, 2, 2, 2));
  ASSERT_TRUE(cache);

  QVColor fore = 0xFF204080u;
  Gdiplus::Pen* pen = cache->GetPen(&fore, 2, 1);
  Gdiplus::Brush* brush = cache->GetSolidBrush(&fore);
  ASSERT_NE(nullptr, pen);
  ASSERT_NE(nullptr, brush);
  EXPECT_EQ(Gdiplus::Ok, pen->lastResult);
  EXPECT_EQ(Gdiplus::Ok, brush->lastResult);
  EXPECT_EQ(pen, cache->GetPen(&fore, 2, 1));
  EXPECT_EQ(brush, cache->GetSolidBrush(&fore));
  // Evicting through the facade: a third pen pushes out the first; the
  // fixture checks that every native object went with the cache.
  QVColor other = 0xFF000000u, third = 0xFF0000FFu;
  cache->GetPen(&other, 1, 0);
  cache->GetPen(&third, 1, 0);
}

}  // namespace
}  // namespace qvtest
