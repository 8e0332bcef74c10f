// Prepared pixels kept per bitmap: drawing the same icon again prepares
// nothing, and every change of what is drawn (the caller's memory, a pixel
// set through the API, the attributes, another area) shows in the next
// draw exactly as a first draw would show it.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "image/prepared_cache.h"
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

namespace {

// Unscaled draws at whole pixels under no clip (or one rectangle) go row
// by row to the raster loops; under a clip of several rectangles through
// pixman. Both must give the same words: random translucent and opaque
// icons, with and without an opacity matrix, over random target words.
class WholePixelDrawTest : public ImageTest {};

TEST_F(WholePixelDrawTest, RowLoopsEqualTheGeneralTransfer) {
  const uint32_t seed = 41;
  std::mt19937 rng(seed);
  for (int round = 0; round < 24; ++round) {
    const bool opaque = round % 3 == 0;
    std::vector<uint32_t> icon(64);
    for (uint32_t& p : icon) p = opaque ? (rng() | 0xFF000000u) : rng();
    GpBitmap* src = bitmap(8, 8, icon);
    GpImageAttributes* a = nullptr;
    if (round % 2 == 1) {
      a = attributes();
      Gdiplus::ColorMatrix m = identity();
      m.m[3][3] = float(rng() % 256) / 255.0f;
      ASSERT_EQ(GdipSetImageAttributesColorMatrix(a, Gdiplus::ColorAdjustTypeDefault, TRUE, &m, nullptr,
                                                  Gdiplus::ColorMatrixFlagsDefault),
                Gdiplus::Ok);
    }
    std::vector<uint32_t> back(size_t(kSize) * kSize);
    for (uint32_t& p : back) p = rng();
    const int x = int(rng() % 28) - 2, y = int(rng() % 28) - 2;
    std::vector<uint32_t> words[2] = {back, back};
    for (int way = 0; way < 2; ++way) {
      GpBitmap* t = nullptr;
      ASSERT_EQ(GdipCreateBitmapFromScan0(kSize, kSize, kSize * 4, PixelFormat32bppPARGB,
                                          reinterpret_cast<BYTE*>(words[way].data()), &t),
                Gdiplus::Ok);
      GpGraphics* g = nullptr;
      ASSERT_EQ(GdipGetImageGraphicsContext(t, &g), Gdiplus::Ok);
      if (way == 1) {
        // All of the target but its last pixel: two rectangles.
        ASSERT_EQ(GdipSetClipRectI(g, 0, 0, kSize, kSize - 1, Gdiplus::CombineModeReplace), Gdiplus::Ok);
        ASSERT_EQ(GdipSetClipRectI(g, 0, kSize - 1, kSize - 1, 1, Gdiplus::CombineModeUnion), Gdiplus::Ok);
      }
      EXPECT_EQ(GdipDrawImageRectRectI(g, src, x, y, 8, 8, 0, 0, 8, 8, Gdiplus::UnitPixel, a, nullptr, nullptr),
                Gdiplus::Ok);
      GdipDeleteGraphics(g);
      GdipDisposeImage(t);
    }
    words[0].back() = words[1].back();  // the pixel the second clip leaves out
    EXPECT_EQ(words[0], words[1]) << "seed " << seed << " round " << round << (opaque ? " opaque" : " translucent")
                                  << (a ? " with opacity" : "");
    EXPECT_NE(words[0], back) << "round " << round << ": nothing drawn";
  }
}

}  // namespace
