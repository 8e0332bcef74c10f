// Test fixture for tests on the real facade: a facade made through the
// exported function, and the check that every platform object made during
// a test is gone at its end.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "exports/qvgdiplus.h"
#include "gdiplus/core/test_switches.h"

namespace qvtest {

struct FacadeDestroyer {
  void operator()(QVGdiPlus* facade) const { DestroyGdiPlus(facade); }
};

// Owns a cache made through CreateGdiPlusCache.
struct CacheInterfaceDestroyer {
  void operator()(QVGdiPlusCache* cache) const { DestroyGdiPlusCache(cache); }
};
using CacheOwner = std::unique_ptr<QVGdiPlusCache, CacheInterfaceDestroyer>;

class RealFacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    facade_.reset(CreateGdiPlus());
    ASSERT_TRUE(facade_);
    baseline_ = QVGdipLiveObjectCount();
  }
  void TearDown() override {
    EXPECT_EQ(baseline_, QVGdipLiveObjectCount());
    facade_.reset();
  }

  std::unique_ptr<QVGdiPlus, FacadeDestroyer> facade_;
  UINT baseline_ = 0;  // live platform objects once the facade is made
};

}  // namespace qvtest
