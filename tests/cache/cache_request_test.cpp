// Requests: hits and misses of every kind, what the keys hand to the facade,
// null facades and null arguments, capacity 0 and stored failures.
#include <functional>

#include "cache/cache_fixture.h"

namespace qvtest {
namespace {

class CacheRequestTest : public CacheTest {
 protected:
  void SetUp() override {
    module_ = QVCreateResourceModule();
    ASSERT_NE(nullptr, module_);
  }
  void TearDown() override {
    CacheTest::TearDown();
    QVDestroyResourceModule(module_);
  }

  // One request of every kind, each with fixed arguments.
  struct KindRequest {
    const char* name;
    Kind kind;
    std::function<const void*(QVGdiPlusCache&)> request;
  };
  std::vector<KindRequest> EveryKind() {
    return {
        {"pen", Kind::Pen, [this](QVGdiPlusCache& c) { return c.GetPen(&red_, 2, 1); }},
        {"solid brush", Kind::SolidBrush, [this](QVGdiPlusCache& c) { return c.GetSolidBrush(&red_); }},
        {"hatch brush", Kind::HatchBrush, [this](QVGdiPlusCache& c) { return c.GetHatchBrush(5, &red_, &blue_); }},
        {"pattern brush", Kind::PatternBrush,
         [this](QVGdiPlusCache& c) { return c.GetPatternBrush(nullptr, &red_, &blue_, 1, 1.0, 1.0, 0, 0); }},
        {"font", Kind::Font, [this](QVGdiPlusCache& c) { return c.GetFont(&arial_, surface_.get()); }},
        {"bitmap", Kind::Bitmap, [this](QVGdiPlusCache& c) { return c.GetBitmap(module_, MAKEINTRESOURCE(9)); }},
    };
  }

  QVColor red_ = 0xFFFF0000u;
  QVColor blue_ = 0x800000FFu;
  LOGFONTA arial_ = Description("Arial");
  Surface surface_;
  HINSTANCE module_ = nullptr;
};

TEST_F(CacheRequestTest, SameKeyTwiceGivesTheSameObjectFromOneCreation) {
  cache = MakeCache(4);
  ASSERT_TRUE(cache);
  for (const KindRequest& k : EveryKind()) {
    SCOPED_TRACE(k.name);
    int before = facade.CreatedTotal();
    const void* first = k.request(*cache);
    const void* second = k.request(*cache);
    EXPECT_NE(nullptr, first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, facade.Created(k.kind));
    EXPECT_EQ(before + 1, facade.CreatedTotal());
  }
  EXPECT_TRUE(facade.releases.empty());
}

TEST_F(CacheRequestTest, KeysHandTheirFieldsToTheFacade) {
  cache = MakeCache(4);
  ASSERT_TRUE(cache);
  QVColor color = 0x80112233u;
  cache->GetPen(&color, -3, 2);
  EXPECT_EQ(color, facade.pen.color);
  EXPECT_EQ(-3, facade.pen.width);
  EXPECT_EQ(2, facade.pen.roundJoin);  // the flag's value as given, not normalised

  cache->GetSolidBrush(&color);
  EXPECT_EQ(0x80, facade.solid.alpha);
  EXPECT_EQ(0x11, facade.solid.red);
  EXPECT_EQ(0x22, facade.solid.green);
  EXPECT_EQ(0x33, facade.solid.blue);

  QVColor back = 0x7F445566u;
  cache->GetHatchBrush(17, &color, &back);
  EXPECT_EQ(17, facade.hatch.style);
  EXPECT_EQ(color, facade.hatch.foreground);
  EXPECT_EQ(back, facade.hatch.background);

  Gdiplus::Bitmap pattern(static_cast<GpBitmap*>(nullptr));  // only its address matters
  QVColor fore = 0x40AABBCCu;
  cache->GetPatternBrush(&pattern, &fore, &back, 3, 1.5, -2.5, -7, 8);
  EXPECT_EQ(&pattern, facade.pattern.pattern);
  EXPECT_EQ(fore, facade.pattern.foreground);
  EXPECT_EQ(back, facade.pattern.background);
  EXPECT_EQ(3, facade.pattern.transparentBackground);
  EXPECT_EQ(0x40, facade.pattern.alpha);  // the foreground's own top byte
  EXPECT_EQ(1.5, facade.pattern.scaleX);
  EXPECT_EQ(-2.5, facade.pattern.scaleY);
  EXPECT_EQ(-7, facade.pattern.offsetX);
  EXPECT_EQ(8, facade.pattern.offsetY);

  LOGFONTA times = Description("Times New Roman", -30);
  times.lfItalic = 1;
  cache->GetFont(&times, surface_.get());
  EXPECT_EQ(0, std::memcmp(&times, &facade.font.description, sizeof times));
  EXPECT_EQ(surface_.get(), facade.font.surface);

  // The bitmap key loads the resource and asks the facade to delete the
  // handle once the bitmap is made.
  DibCanvas picture(3, 2);
  ASSERT_TRUE(QVAddBitmapResource(module_, MAKEINTRESOURCE(4), picture.bitmap()));
  cache->GetBitmap(module_, MAKEINTRESOURCE(4));
  EXPECT_NE(nullptr, facade.bitmap.handle);
  EXPECT_TRUE(facade.bitmap.convertedFlagGiven);
  EXPECT_EQ(1, facade.bitmap.deleteHandle);
  EXPECT_TRUE(facade.bitmap.handleDeleted);
}

TEST_F(CacheRequestTest, NullFacadeAnswersNullForEveryRequest) {
  CachePtr orphan = MakeCache(nullptr, 2, 2, 2, 2, 2, 2);
  ASSERT_TRUE(orphan);
  for (const KindRequest& k : EveryKind()) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(nullptr, k.request(*orphan));
    EXPECT_EQ(nullptr, k.request(*orphan));
  }
  orphan->ClearAll();
  EXPECT_EQ(0, facade.CreatedTotal());
  EXPECT_TRUE(DestroyGdiPlusCache(orphan.release()));
}

TEST_F(CacheRequestTest, NullArgumentsAnswerNullAndStoreNothing) {
  cache = MakeCache(2);
  ASSERT_TRUE(cache);
  EXPECT_EQ(nullptr, cache->GetPen(nullptr, 1, 0));
  EXPECT_EQ(nullptr, cache->GetSolidBrush(nullptr));
  EXPECT_EQ(nullptr, cache->GetHatchBrush(0, nullptr, &blue_));
  EXPECT_EQ(nullptr, cache->GetHatchBrush(0, &red_, nullptr));
  EXPECT_EQ(nullptr, cache->GetPatternBrush(nullptr, nullptr, &blue_, 0, 1, 1, 0, 0));
  EXPECT_EQ(nullptr, cache->GetPatternBrush(nullptr, &red_, nullptr, 0, 1, 1, 0, 0));
  EXPECT_EQ(nullptr, cache->GetFont(nullptr, surface_.get()));
  // Without a surface there is no resolution to read: nothing is made.
  EXPECT_EQ(nullptr, cache->GetFont(&arial_, nullptr));
  EXPECT_EQ(0, facade.CreatedTotal());
  EXPECT_EQ(0u, cache->Pens().Occupied() + cache->SolidBrushes().Occupied() + cache->HatchBrushes().Occupied() +
                    cache->PatternBrushes().Occupied() + cache->Fonts().Occupied());
  EXPECT_EQ(0u, cache->Fonts().UseCounter());
}

TEST_F(CacheRequestTest, DestroyingNullIsFalse) { EXPECT_FALSE(DestroyGdiPlusCache(nullptr)); }

TEST_F(CacheRequestTest, CapacityZeroCreatesEveryTimeAndKeepsNothing) {
  cache = MakeCache(&facade, 0, 2, 2, 2, 2, 2);
  ASSERT_TRUE(cache);
  Gdiplus::Pen* first = cache->GetPen(&red_, 1, 0);
  Gdiplus::Pen* second = cache->GetPen(&red_, 1, 0);
  EXPECT_NE(nullptr, first);
  EXPECT_NE(nullptr, second);
  EXPECT_NE(first, second);
  EXPECT_EQ(2, facade.Created(Kind::Pen));
  EXPECT_EQ(0u, cache->Pens().UseCounter());

  // The other kinds cache as usual.
  EXPECT_EQ(cache->GetSolidBrush(&red_), cache->GetSolidBrush(&red_));
  EXPECT_EQ(1, facade.Created(Kind::SolidBrush));

  // The pens were never the cache's: neither clearing nor destruction
  // releases them.
  cache->ClearAll();
  cache.reset();
  EXPECT_EQ(0, facade.ReleasedCount(first));
  EXPECT_EQ(0, facade.ReleasedCount(second));
  facade.DeletePen(&first);
  facade.DeletePen(&second);
}

TEST_F(CacheRequestTest, FailedCreationIsStoredAndCreatedAgainOnTheNextRequest) {
  cache = MakeCache(4);
  ASSERT_TRUE(cache);
  facade.failCreations = true;
  EXPECT_EQ(nullptr, cache->GetPen(&red_, 1, 0));
  EXPECT_EQ(nullptr, cache->GetPen(&red_, 1, 0));
  // The second request found the stored failure (a use), asked again and
  // stored a second entry for the same key.
  EXPECT_EQ(2, facade.Created(Kind::Pen));
  EXPECT_EQ(2u, cache->Pens().Occupied());
  EXPECT_EQ(3u, cache->Pens().UseCounter());

  facade.failCreations = false;
  Gdiplus::Pen* pen = cache->GetPen(&red_, 1, 0);
  EXPECT_NE(nullptr, pen);
  EXPECT_EQ(3, facade.Created(Kind::Pen));
  EXPECT_EQ(3u, cache->Pens().Occupied());
  // The stored failures come first in the scan, so the key keeps missing
  // until they are evicted or cleared; the pen handed out stays valid.
  EXPECT_NE(nullptr, cache->GetPen(&red_, 1, 0));
  EXPECT_EQ(4, facade.Created(Kind::Pen));
  EXPECT_EQ(0, facade.ReleasedCount(pen));

  cache->ClearAll();
  pen = cache->GetPen(&red_, 1, 0);
  EXPECT_EQ(pen, cache->GetPen(&red_, 1, 0));
  EXPECT_EQ(5, facade.Created(Kind::Pen));
}

}  // namespace
}  // namespace qvtest
