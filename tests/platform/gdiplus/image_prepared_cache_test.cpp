// Prepared pixels kept per bitmap: drawing the same icon again prepares
// nothing, and every change of what is drawn (the caller's memory, a pixel
// set through the API, the attributes, another area) shows in the next
// draw exactly as a first draw would show it.
#include <gtest/gtest.h>

#include <vector>

#include "gdiplus/image/prepared_cache.h"
#include "image_test_support.h"

namespace {

class PreparedCacheTest : public ImageTest {
 public:
  // 4 x 4 straight ARGB icon in the caller's memory: a translucent red
  // ring around an opaque green centre.
  void SetUp() override {
    ImageTest::SetUp();
    icon_.assign(16, 0x80FF0000u);
    for (int y = 1; y < 3; ++y)
      for (int x = 1; x < 3; ++x) icon_[size_t(y) * 4 + x] = 0xFF00FF00u;
    ASSERT_EQ(GdipCreateBitmapFromScan0(4, 4, 16, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(icon_.data()), &b_),
              Gdiplus::Ok);
  }
  void TearDown() override {
    GdipDisposeImage(b_);
    ImageTest::TearDown();
  }
  void draw(int x, GpImageAttributes* a) {
    ASSERT_EQ(GdipDrawImageRectRectI(g_, b_, x, 0, 4, 4, 0, 0, 4, 4, Gdiplus::UnitPixel, a, nullptr, nullptr),
              Gdiplus::Ok);
  }
  // The 4 x 4 pixels drawn at column x.
  std::vector<uint32_t> drawn(int x) const {
    std::vector<uint32_t> px;
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) px.push_back(at(x + i, j));
    return px;
  }
  // What a bitmap that was never drawn gives for the same pixels.
  std::vector<uint32_t> fresh(int x, GpImageAttributes* a) {
    GpBitmap* other = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromScan0(4, 4, 16, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(icon_.data()), &other),
              Gdiplus::Ok);
    EXPECT_EQ(GdipDrawImageRectRectI(g_, other, x, 8, 4, 4, 0, 0, 4, 4, Gdiplus::UnitPixel, a, nullptr, nullptr),
              Gdiplus::Ok);
    GdipDisposeImage(other);
    std::vector<uint32_t> px;
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) px.push_back(at(x + i, 8 + j));
    return px;
  }

  std::vector<uint32_t> icon_;
  GpBitmap* b_ = nullptr;
};

TEST_F(PreparedCacheTest, RepeatedDrawsPrepareOnce) {
  GpImageAttributes* a = attributes();
  Gdiplus::ColorMap map{0x80FF0000u, 0xFF0000FFu};
  ASSERT_EQ(GdipSetImageAttributesRemapTable(a, Gdiplus::ColorAdjustTypeDefault, TRUE, 1, &map), Gdiplus::Ok);
  draw(0, a);
  const uint64_t before = qv::preparedAreasMade();
  for (int i = 1; i < 6; ++i) draw(4 * i, a);
  EXPECT_EQ(qv::preparedAreasMade(), before);
  for (int i = 1; i < 6; ++i) EXPECT_EQ(drawn(4 * i), drawn(0)) << "copy " << i;
  EXPECT_EQ(at(0, 0), 0xFF0000FFu) << "remapped ring";
}

TEST_F(PreparedCacheTest, ChangesShowInTheNextDraw) {
  GpImageAttributes* a = attributes();
  Gdiplus::ColorMap map{0x80FF0000u, 0xFF0000FFu};
  ASSERT_EQ(GdipSetImageAttributesRemapTable(a, Gdiplus::ColorAdjustTypeDefault, TRUE, 1, &map), Gdiplus::Ok);
  struct Step {
    const char* what;
    void (*change)(PreparedCacheTest&, GpImageAttributes*);
  } steps[] = {
      {"caller memory written", [](PreparedCacheTest& t, GpImageAttributes*) { t.icon_[5] = 0xFFFFFF00u; }},
      {"pixel set through the API",
       [](PreparedCacheTest& t, GpImageAttributes*) { EXPECT_EQ(GdipBitmapSetPixel(t.b_, 0, 3, 0xFF000000u), 0); }},
      {"remap table replaced",
       [](PreparedCacheTest&, GpImageAttributes* at) {
         Gdiplus::ColorMap m{0x80FF0000u, 0xFFFF00FFu};
         EXPECT_EQ(GdipSetImageAttributesRemapTable(at, Gdiplus::ColorAdjustTypeDefault, TRUE, 1, &m), 0);
       }},
      {"matrix added",
       [](PreparedCacheTest&, GpImageAttributes* at) {
         Gdiplus::ColorMatrix m = identity();
         m.m[0][0] = 0.5f;
         EXPECT_EQ(GdipSetImageAttributesColorMatrix(at, Gdiplus::ColorAdjustTypeDefault, TRUE, &m, nullptr,
                                                     Gdiplus::ColorMatrixFlagsDefault),
                   0);
       }},
      {"colour key set",
       [](PreparedCacheTest&, GpImageAttributes* at) {
         EXPECT_EQ(GdipSetImageAttributesColorKeys(at, Gdiplus::ColorAdjustTypeDefault, TRUE, 0xFF00FF00u, 0xFF00FF00u),
                   0);
       }},
      {"attributes reset",
       [](PreparedCacheTest&, GpImageAttributes* at) {
         EXPECT_EQ(GdipResetImageAttributes(at, Gdiplus::ColorAdjustTypeDefault), 0);
       }},
  };
  draw(0, a);
  int x = 4;
  for (const Step& s : steps) {
    const std::vector<uint32_t> previous = drawn(x - 4);
    s.change(*this, a);
    draw(x, a);
    EXPECT_EQ(drawn(x), fresh(x, a)) << s.what;
    EXPECT_NE(drawn(x), previous) << s.what;
    x += 4;
  }
  // Drawn without attributes after drawing with them.
  draw(x, nullptr);
  EXPECT_EQ(drawn(x), fresh(x, nullptr)) << "no attributes";
}

}  // namespace
