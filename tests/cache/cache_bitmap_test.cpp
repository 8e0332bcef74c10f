// Resource bitmaps: the key loads the resource, the facade turns the handle
// into a bitmap and deletes the handle, and the cache deletes the bitmap
// itself when the entry goes.
#include "cache/cache_fixture.h"
#include "gdiplus/core/test_switches.h"

namespace qvtest {
namespace {

class CacheBitmapTest : public CacheTest {
 protected:
  void SetUp() override {
    module_ = QVCreateResourceModule();
    ASSERT_NE(nullptr, module_);
    DibCanvas picture(4, 3);
    picture.fill(0xFF00FF00u);
    ASSERT_TRUE(QVAddBitmapResource(module_, "ROAD", picture.bitmap()));
  }
  void TearDown() override {
    CacheTest::TearDown();
    QVDestroyResourceModule(module_);
  }
  HINSTANCE module_ = nullptr;
};

TEST_F(CacheBitmapTest, LoadedHandleIsDeletedOnceAndTheBitmapWithItsEntry) {
  UINT baseline = QVGdipLiveObjectCount();
  cache = MakeCache(2);
  ASSERT_TRUE(cache);
  const char name[] = "road";  // resource names match regardless of case
  Gdiplus::Bitmap* bitmap = cache->GetBitmap(module_, name);
  ASSERT_NE(nullptr, bitmap);
  EXPECT_NE(nullptr, facade.bitmap.handle);
  EXPECT_EQ(1, facade.bitmap.deleteHandle);
  EXPECT_TRUE(facade.bitmap.handleDeleted);
  EXPECT_EQ(bitmap, cache->GetBitmap(module_, name));
  EXPECT_EQ(1, facade.Created(Kind::Bitmap));

  cache->ClearAll();
  EXPECT_EQ(1, facade.ReleasedCount(bitmap));
  EXPECT_TRUE(facade.live.empty());
  // Neither the loaded copy of the resource nor anything else is left.
  EXPECT_EQ(baseline, QVGdipLiveObjectCount());
}

TEST_F(CacheBitmapTest, MissingResourceStillCachesTheBitmapTheFacadeAnswers) {
  cache = MakeCache(2);
  ASSERT_TRUE(cache);
  Gdiplus::Bitmap* bitmap = cache->GetBitmap(module_, MAKEINTRESOURCE(77));
  ASSERT_NE(nullptr, bitmap);
  EXPECT_EQ(nullptr, facade.bitmap.handle);
  EXPECT_EQ(bitmap, cache->GetBitmap(module_, MAKEINTRESOURCE(77)));
  EXPECT_EQ(1, facade.Created(Kind::Bitmap));
}

TEST_F(CacheBitmapTest, EvictedBitmapIsDeletedAndTheOthersStay) {
  cache = MakeCache(1);
  ASSERT_TRUE(cache);
  Gdiplus::Bitmap* first = cache->GetBitmap(module_, "ROAD");
  Gdiplus::Bitmap* second = cache->GetBitmap(module_, MAKEINTRESOURCE(5));
  ASSERT_EQ(1u, facade.releases.size());
  EXPECT_EQ(first, facade.releases[0].object);
  EXPECT_EQ(1u, facade.live.count(second));
}

}  // namespace
}  // namespace qvtest
