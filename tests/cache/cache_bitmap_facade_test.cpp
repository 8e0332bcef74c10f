// Resource bitmaps end to end on the real facade: the cache loads the
// resource, CreateBitmapFromHandle turns it into a bitmap and deletes the
// handle, the bitmap draws through the facade, and nothing is left once the
// cache is gone.
#include <gtest/gtest.h>

#include "cache/cache_impl.h"
#include "gdiplus/core/test_switches.h"
#include "support/pixels.h"
#include "support/real_facade.h"

namespace qvtest {
namespace {

constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlack = 0xFF000000u;

class CacheBitmapOnFacadeTest : public RealFacadeTest {
 protected:
  void SetUp() override {
    RealFacadeTest::SetUp();
    if (HasFatalFailure()) return;
    module_ = QVCreateResourceModule();
    ASSERT_NE(nullptr, module_);
    // A 4 x 3 green symbol with a black figure in its second column.
    DibCanvas picture(4, 3);
    picture.fill(kGreen);
    Gdiplus::Graphics g(picture.dc());
    Gdiplus::SolidBrush black{Gdiplus::Color(kBlack)};
    ASSERT_EQ(Gdiplus::Ok, g.FillRectangle(&black, 1, 0, 1, 3));
    ASSERT_TRUE(QVAddBitmapResource(module_, "SYMBOL", picture.bitmap()));
  }
  void TearDown() override {
    QVDestroyResourceModule(module_);
    RealFacadeTest::TearDown();
  }

  HINSTANCE module_ = nullptr;
};

TEST_F(CacheBitmapOnFacadeTest, ResourceBitmapComesThroughGetBitmap) {
  CacheOwner cache(CreateGdiPlusCache(facade_.get(), 2, 2, 2, 2, 2, 2));
  ASSERT_TRUE(cache);
  const UINT withCache = QVGdipLiveObjectCount();

  Gdiplus::Bitmap* bitmap = cache->GetBitmap(module_, "SYMBOL");
  ASSERT_NE(nullptr, bitmap);
  EXPECT_EQ(Gdiplus::Ok, bitmap->GetLastStatus());
  EXPECT_EQ(4u, bitmap->GetWidth());
  EXPECT_EQ(3u, bitmap->GetHeight());
  Gdiplus::Color c;
  ASSERT_EQ(Gdiplus::Ok, bitmap->GetPixel(0, 0, &c));
  EXPECT_EQ(kGreen, c.GetValue());
  ASSERT_EQ(Gdiplus::Ok, bitmap->GetPixel(1, 2, &c));
  EXPECT_EQ(kBlack, c.GetValue());
  // The loaded handle is gone: only the bitmap is new.
  EXPECT_EQ(withCache + 1, QVGdipLiveObjectCount());
  EXPECT_EQ(bitmap, cache->GetBitmap(module_, "SYMBOL"));

  // Drawn through the facade, recoloured and keyed on its green background.
  DibCanvas canvas(8, 8);
  canvas.fill(0xFFFFFFFFu);
  Gdiplus::Graphics* graphics = nullptr;
  ASSERT_TRUE(facade_->CreateGraphics(canvas.dc(), &graphics, nullptr));
  const QVColor fore = 0xFFFF0000u, back = kGreen;
  const Gdiplus::Rect dst(2, 2, 4, 3), src(0, 0, 4, 3);
  EXPECT_TRUE(facade_->DrawBitmap(bitmap, &dst, &src, 1, &fore, 1, &back, graphics, 255));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool figure = x == 3 && y >= 2 && y < 5;
      EXPECT_EQ(figure ? 0xFFFF0000u : 0xFFFFFFFFu, canvas.at(x, y)) << x << "," << y;
    }
  facade_->DeleteGraphics(&graphics);
}

// A missing resource still gives a cached bitmap, whose status tells.
TEST_F(CacheBitmapOnFacadeTest, MissingResourceCachesAFailedBitmap) {
  CacheOwner cache(CreateGdiPlusCache(facade_.get(), 2, 2, 2, 2, 2, 2));
  ASSERT_TRUE(cache);
  Gdiplus::Bitmap* bitmap = cache->GetBitmap(module_, MAKEINTRESOURCE(42));
  ASSERT_NE(nullptr, bitmap);
  EXPECT_NE(Gdiplus::Ok, bitmap->GetLastStatus());
  EXPECT_EQ(bitmap, cache->GetBitmap(module_, MAKEINTRESOURCE(42)));
}

}  // namespace
}  // namespace qvtest
