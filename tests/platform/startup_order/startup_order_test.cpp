// The platform started before main: its process-wide state must be usable
// from a static initializer, keep the token handed out there, and stop when
// that token is shut down.
#include <gtest/gtest.h>

#include "early_start.h"

using namespace Gdiplus;

namespace {

TEST(StartupFromAStaticInitializer, KeepsItsTokenAndStopsAtItsShutdown) {
  const EarlyStart& early = earlyStart();
  ASSERT_EQ(early.status, Ok);
  ASSERT_NE(early.token, 0u);
  EXPECT_TRUE(early.running);
  EXPECT_EQ(early.current, early.token);

  // Still running in main, under the same token, and the handle table works.
  BOOL running = FALSE;
  ULONG_PTR token = 0;
  LONG startups = 0, shutdowns = 0;
  QVGdipGetStartupState(&running, &token, &startups, &shutdowns);
  EXPECT_TRUE(running);
  EXPECT_EQ(token, early.token);
  EXPECT_EQ(startups, 1);
  EXPECT_EQ(shutdowns, 0);
  GpMatrix* matrix = nullptr;
  ASSERT_EQ(GdipCreateMatrix(&matrix), Ok);
  EXPECT_EQ(QVGdipLiveObjectCount(), 1u);

  // Its shut-down stops the platform and sweeps what was left.
  GdiplusShutdown(early.token);
  QVGdipGetStartupState(&running, &token, &startups, &shutdowns);
  EXPECT_FALSE(running);
  EXPECT_EQ(token, 0u);
  EXPECT_EQ(shutdowns, 1);
  EXPECT_EQ(QVGdipLiveObjectCount(), 0u);
  EXPECT_EQ(GdipCreateMatrix(&matrix), GdiplusNotInitialized);

  // And it starts again as usual.
  const GdiplusStartupInput input;
  ULONG_PTR again = 0;
  ASSERT_EQ(GdiplusStartup(&again, &input, nullptr), Ok);
  EXPECT_NE(again, early.token);
  GdiplusShutdown(again);
  QVGdipGetStartupState(&running, nullptr, nullptr, nullptr);
  EXPECT_FALSE(running);
}

}  // namespace
