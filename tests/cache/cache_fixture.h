// Fixture of the cache tests: the platform started for the suite, a
// recording facade, caches made through the exported function, and
// surfaces on DIB-section DCs for font requests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "cache/cache_impl.h"
#include "cache/recording_facade.h"
#include "support/pixels.h"

namespace qvtest {

struct CacheDestroyer {
  void operator()(QVGdiPlusCacheImpl* cache) const { DestroyGdiPlusCache(cache); }
};
using CachePtr = std::unique_ptr<QVGdiPlusCacheImpl, CacheDestroyer>;

// A surface on a small DIB-section DC, at a chosen resolution.
struct Surface {
  explicit Surface(int dpi = 96) : canvas(8, 8) {
    if (dpi != 96) QVSetDCResolution(canvas.dc(), dpi, dpi);
    graphics.reset(new Gdiplus::Graphics(canvas.dc()));
  }
  Gdiplus::Graphics* get() const { return graphics.get(); }

  DibCanvas canvas;
  std::unique_ptr<Gdiplus::Graphics> graphics;  // destroyed before its DC
};

class CacheTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::Ok, GdiplusStartup(&token_, &input, nullptr));
  }
  static void TearDownTestSuite() { GdiplusShutdown(token_); }

  // A cache on the recording facade (or on null), made through the exported
  // function; destroyed before the facade.
  static CachePtr MakeCache(QVGdiPlus* facade, uint32_t pens, uint32_t solid, uint32_t hatch, uint32_t pattern,
                            uint32_t bitmaps, uint32_t fonts) {
    QVGdiPlusCache* cache = CreateGdiPlusCache(facade, pens, solid, hatch, pattern, bitmaps, fonts);
    return CachePtr(static_cast<QVGdiPlusCacheImpl*>(cache));
  }
  CachePtr MakeCache(uint32_t all) { return MakeCache(&facade, all, all, all, all, all, all); }

  void TearDown() override {
    cache.reset();
    EXPECT_EQ(0, facade.foreignDeletes);
    EXPECT_EQ(0, facade.otherCalls);
  }

  RecordingFacade facade;
  CachePtr cache;  // declared after the facade, so destroyed before it

 private:
  static ULONG_PTR token_;
};

inline ULONG_PTR CacheTest::token_ = 0;

// A font description with a face name.
inline LOGFONTA Description(const char* face, LONG height = -16) {
  LOGFONTA d;
  std::memset(&d, 0, sizeof d);
  d.lfHeight = height;
  d.lfWeight = FW_NORMAL;
  std::strncpy(d.lfFaceName, face, LF_FACESIZE - 1);
  return d;
}

}  // namespace qvtest
