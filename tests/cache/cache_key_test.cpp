// Key equality: which requests are the same key, field by field, and what
// the font key reads from its surface.
#include <cmath>
#include <limits>

#include "cache/cache_fixture.h"

namespace qvtest {
namespace {

// Sends pairs of requests to one cache and tells from the facade's creation count whether they
// were the same key. For values not yet cached, 2 means two keys and 1 means the second request
// was a hit; 0 means an earlier pair had left entries for both. The cache is new for each test but
// shared by the pairs within it, so a pair either uses values of its own or counts on entries made
// before it. The font tests also watch the status left in the surface record.
class CacheKeyTest : public CacheTest {
 protected:
  void SetUp() override {
    // Room for eight entries of each kind: the font and bitmap tests make at most five, so the
    // hits they expect are not lost to eviction.
    cache = MakeCache(8);
    ASSERT_TRUE(cache);
  }
  // How many objects two requests in a row made.
  template <class First, class Second>
  int CreationsFor(Kind kind, First first, Second second) {
    // Taken as a difference, so objects of earlier pairs do not count: 4 pens before and 6 after
    // give 2.
    int before = facade.Created(kind);
    first();
    second();
    return facade.Created(kind) - before;
  }
};

TEST_F(CacheKeyTest, PenFieldsAreComparedAtTheirWidths) {
  QVColor red = 0xFFFF0000u, halfRed = 0x80FF0000u;
  // Round-join flags 1 and 2 both ask for round joins, yet are two keys.
  EXPECT_EQ(2, CreationsFor(
                   Kind::Pen, [&] { cache->GetPen(&red, 1, 1); }, [&] { cache->GetPen(&red, 1, 2); }));
  // Each pair has widths of its own (1, then 3 and 4, then 5, then -6), so none can hit an entry
  // of an earlier pair.
  EXPECT_EQ(2, CreationsFor(
                   Kind::Pen, [&] { cache->GetPen(&red, 3, 0); }, [&] { cache->GetPen(&red, 4, 0); }));
  // The two reds differ in the top byte alone, 0xFF against 0x80.
  EXPECT_EQ(2, CreationsFor(
                   Kind::Pen, [&] { cache->GetPen(&red, 5, 0); }, [&] { cache->GetPen(&halfRed, 5, 0); }));
  EXPECT_EQ(1, CreationsFor(
                   Kind::Pen, [&] { cache->GetPen(&red, -6, 0); }, [&] { cache->GetPen(&red, -6, 0); }));
}

TEST_F(CacheKeyTest, HatchBrushFieldsAllCount) {
  QVColor a = 0xFF112233u, b = 0xFF445566u, c = 0x00445566u;
  EXPECT_EQ(2,
            CreationsFor(
                Kind::HatchBrush, [&] { cache->GetHatchBrush(1, &a, &b); }, [&] { cache->GetHatchBrush(2, &a, &b); }));
  // The same two colours swapped: each is compared in its own place.
  EXPECT_EQ(2,
            CreationsFor(
                Kind::HatchBrush, [&] { cache->GetHatchBrush(3, &a, &b); }, [&] { cache->GetHatchBrush(3, &b, &a); }));
  EXPECT_EQ(2,
            CreationsFor(
                Kind::HatchBrush, [&] { cache->GetHatchBrush(4, &a, &b); }, [&] { cache->GetHatchBrush(4, &a, &c); }));
}

TEST_F(CacheKeyTest, PatternBrushComparesTheBackgroundTopByteAndScalesAsNumbers) {
  QVColor fore = 0x80102030u, back = 0xFF405060u, backOtherTop = 0x00405060u;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The parameters are captured by copy because they are gone when the returned request runs; the
  // colours they point to live until the test ends.
  auto pattern = [&](const QVColor* f, const QVColor* b, BYTE transparent, double sx, double sy, int ox, int oy) {
    return [=] { cache->GetPatternBrush(nullptr, f, b, transparent, sx, sy, ox, oy); };
  };
  // The brush ignores the background's top byte, the key does not.
  EXPECT_EQ(2, CreationsFor(Kind::PatternBrush, pattern(&fore, &back, 1, 1, 1, 0, 0),
                            pattern(&fore, &backOtherTop, 1, 1, 1, 0, 0)));
  // Flags 1 and 2 are both non-zero, yet they are compared as numbers.
  EXPECT_EQ(
      2, CreationsFor(Kind::PatternBrush, pattern(&fore, &back, 1, 2, 2, 0, 0), pattern(&fore, &back, 2, 2, 2, 0, 0)));
  EXPECT_EQ(
      2, CreationsFor(Kind::PatternBrush, pattern(&fore, &back, 0, 1, 1, 3, 0), pattern(&fore, &back, 0, 1, 1, 3, 1)));
  // +0 and -0 are the same number.
  EXPECT_EQ(1, CreationsFor(Kind::PatternBrush, pattern(&fore, &back, 0, 0.0, 1, 0, 0),
                            pattern(&fore, &back, 0, -0.0, 1, 0, 0)));
  // A NaN scale matches nothing, not even itself: every request makes a brush.
  EXPECT_EQ(2, CreationsFor(Kind::PatternBrush, pattern(&fore, &back, 0, nan, 1, 0, 0),
                            pattern(&fore, &back, 0, nan, 1, 0, 0)));
  EXPECT_EQ(2, CreationsFor(Kind::PatternBrush, pattern(&fore, &back, 0, 1, nan, 0, 0),
                            pattern(&fore, &back, 0, 1, nan, 0, 0)));

  // Neither record has a native bitmap, so only their addresses tell them apart.
  Gdiplus::Bitmap one(static_cast<GpBitmap*>(nullptr)), two(static_cast<GpBitmap*>(nullptr));
  EXPECT_EQ(2, CreationsFor(
                   Kind::PatternBrush, [&] { cache->GetPatternBrush(&one, &fore, &back, 0, 1, 1, 0, 0); },
                   [&] { cache->GetPatternBrush(&two, &fore, &back, 0, 1, 1, 0, 0); }));
}

TEST_F(CacheKeyTest, FontDescriptionIsComparedAsRawMemory) {
  Surface surface;
  // Description zeroes the whole structure first, so the bytes after the name are equal until one
  // is changed on purpose.
  LOGFONTA arial = Description("Arial");
  LOGFONTA sameNameOtherTail = arial;
  sameNameOtherTail.lfFaceName[20] = 'x';  // after the terminating zero
  LOGFONTA sameBytes = arial;
  EXPECT_EQ(2, CreationsFor(
                   Kind::Font, [&] { cache->GetFont(&arial, surface.get()); },
                   [&] { cache->GetFont(&sameNameOtherTail, surface.get()); }));
  // Both requests hit the entry the first pair made for arial; where the description lies in
  // memory does not matter.
  EXPECT_EQ(0, CreationsFor(
                   Kind::Font, [&] { cache->GetFont(&arial, surface.get()); },
                   [&] { cache->GetFont(&sameBytes, surface.get()); }));
  LOGFONTA heavier = arial;
  heavier.lfWeight = FW_BOLD;
  EXPECT_EQ(1, CreationsFor(
                   Kind::Font, [&] { cache->GetFont(&arial, surface.get()); },
                   [&] { cache->GetFont(&heavier, surface.get()); }));
}

TEST_F(CacheKeyTest, FontKeyHoldsTheSurfaceAndItsResolution) {
  Surface first, sameResolution, finer(120);
  LOGFONTA arial = Description("Arial");
  Gdiplus::Font* onFirst = cache->GetFont(&arial, first.get());
  EXPECT_EQ(onFirst, cache->GetFont(&arial, first.get()));
  EXPECT_EQ(1, facade.Created(Kind::Font));
  // Another surface at the same resolution is another key.
  EXPECT_NE(onFirst, cache->GetFont(&arial, sameResolution.get()));
  // Rules out the resolution as the reason for the second font, which leaves the surface itself.
  ASSERT_EQ(first.get()->GetDpiY(), sameResolution.get()->GetDpiY());
  EXPECT_EQ(2, facade.Created(Kind::Font));
  ASSERT_EQ(120.0f, finer.get()->GetDpiY());
  EXPECT_NE(nullptr, cache->GetFont(&arial, finer.get()));
  EXPECT_EQ(3, facade.Created(Kind::Font));
}

TEST_F(CacheKeyTest, FontKeyReadsTheResolutionOnEveryRequest) {
  // A surface record without a native surface: both reads fail, and their
  // status lands in the record, on a miss and on a hit alike.
  Gdiplus::Graphics broken(static_cast<GpGraphics*>(nullptr), Gdiplus::Ok);
  LOGFONTA arial = Description("Arial");
  Gdiplus::Font* font = cache->GetFont(&arial, &broken);
  // GetLastStatus hands out the status and sets it back to Ok, so the InvalidParameter seen after
  // the second request must come from that request's own read.
  EXPECT_EQ(Gdiplus::InvalidParameter, broken.GetLastStatus());
  EXPECT_EQ(Gdiplus::Ok, broken.GetLastStatus());
  EXPECT_EQ(font, cache->GetFont(&arial, &broken));
  EXPECT_EQ(Gdiplus::InvalidParameter, broken.GetLastStatus());
  EXPECT_EQ(1, facade.Created(Kind::Font));
}

TEST_F(CacheKeyTest, BitmapResourceNameIsComparedByItsValue) {
  HINSTANCE module = QVCreateResourceModule();
  HINSTANCE otherModule = QVCreateResourceModule();
  // Two arrays, because equal string literals may share one address.
  char name[] = "ROAD";
  char sameText[] = "ROAD";
  EXPECT_EQ(1, CreationsFor(
                   Kind::Bitmap, [&] { cache->GetBitmap(module, MAKEINTRESOURCE(12)); },
                   [&] { cache->GetBitmap(module, MAKEINTRESOURCE(12)); }));
  // Equal texts at two addresses are two keys, each cached on its own.
  EXPECT_EQ(2, CreationsFor(
                   Kind::Bitmap, [&] { cache->GetBitmap(module, name); }, [&] { cache->GetBitmap(module, sameText); }));
  // Zero, because the pair before has already cached a bitmap for each address.
  EXPECT_EQ(0, CreationsFor(
                   Kind::Bitmap, [&] { cache->GetBitmap(module, name); }, [&] { cache->GetBitmap(module, sameText); }));
  EXPECT_EQ(2, CreationsFor(
                   Kind::Bitmap, [&] { cache->GetBitmap(module, MAKEINTRESOURCE(13)); },
                   [&] { cache->GetBitmap(otherModule, MAKEINTRESOURCE(13)); }));
  // The cache goes while the modules named in its keys still exist; the reset in TearDown then
  // finds nothing left to destroy.
  cache.reset();
  QVDestroyResourceModule(module);
  QVDestroyResourceModule(otherModule);
}

}  // namespace
}  // namespace qvtest
