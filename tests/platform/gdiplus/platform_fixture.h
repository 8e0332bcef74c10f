// Starts the platform for each test and checks that the test left no native
// object behind.
#pragma once

#include <gtest/gtest.h>

#include "gdiplus.h"
#include "gdiplus/core/test_switches.h"

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
    liveAtStart_ = QVGdipLiveObjectCount();
  }
  void TearDown() override {
    EXPECT_EQ(QVGdipLiveObjectCount(), liveAtStart_) << "native objects leaked by the test";
    GdiplusShutdown(token_);
  }

  ULONG_PTR token_ = 0;
  UINT liveAtStart_ = 0;
};
