// Start-up, shut-down and the allocation seam.
#include <gtest/gtest.h>

#include "gdiplus.h"
#include "gdiplus/core/test_switches.h"
#include "support/pixels.h"

using namespace Gdiplus;

namespace {

// The platform must be stopped on entry, so the test asserts this first: if an earlier test had
// left a token open, the calls below would fail for a reason that has nothing to do with them.
TEST(Startup, CallsWhileStoppedAnswerNotInitialized) {
  BOOL running = TRUE;
  QVGdipGetStartupState(&running, nullptr, nullptr, nullptr);
  ASSERT_FALSE(running);
  GpMatrix* m = nullptr;
  EXPECT_EQ(GdipCreateMatrix(&m), GdiplusNotInitialized);
  EXPECT_EQ(m, nullptr);
  GpBitmap* b = nullptr;
  EXPECT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat32bppARGB, nullptr, &b), GdiplusNotInitialized);
}

TEST(Startup, ArgumentsAreChecked) {
  GdiplusStartupInput input;
  ULONG_PTR token = 0;
  EXPECT_EQ(GdiplusStartup(nullptr, &input, nullptr), InvalidParameter);
  EXPECT_EQ(GdiplusStartup(&token, nullptr, nullptr), InvalidParameter);
  GdiplusStartupInput wrong;
  wrong.GdiplusVersion = 7;
  EXPECT_EQ(GdiplusStartup(&token, &wrong, nullptr), UnsupportedGdiplusVersion);
  // A suppressed background thread needs the output record for its hooks.
  GdiplusStartupInput suppressed(nullptr, TRUE);
  EXPECT_EQ(GdiplusStartup(&token, &suppressed, nullptr), InvalidParameter);
  GdiplusStartupOutput out{};
  // The same input that was just refused is accepted once an output record is passed, so the
  // refusal came from the missing record alone.
  ASSERT_EQ(GdiplusStartup(&token, &suppressed, &out), Ok);
  EXPECT_NE(out.NotificationHook, nullptr);
  EXPECT_NE(out.NotificationUnhook, nullptr);
  GdiplusShutdown(token);
}

TEST(Startup, NestedStartupsRunUntilTheLastShutdown) {
  GdiplusStartupInput input;
  LONG starts0, stops0;
  // The counters run on across the tests of the process, so only their growth from these starting
  // values is checked.
  QVGdipGetStartupState(nullptr, nullptr, &starts0, &stops0);
  ULONG_PTR a = 0, b = 0;
  ASSERT_EQ(GdiplusStartup(&a, &input, nullptr), Ok);
  ASSERT_EQ(GdiplusStartup(&b, &input, nullptr), Ok);
  EXPECT_NE(a, b);
  GdiplusShutdown(a);
  BOOL running = FALSE;
  ULONG_PTR token = 0;
  QVGdipGetStartupState(&running, &token, nullptr, nullptr);
  EXPECT_TRUE(running);
  EXPECT_EQ(token, b);
  GdiplusShutdown(a);  // an unknown token changes nothing
  QVGdipGetStartupState(&running, nullptr, nullptr, nullptr);
  EXPECT_TRUE(running);
  GdiplusShutdown(b);
  LONG starts, stops;
  QVGdipGetStartupState(&running, &token, &starts, &stops);
  EXPECT_FALSE(running);
  EXPECT_EQ(token, 0u);
  // Nested starts count one by one. Three shutdown calls were made, but the repeated one with
  // token a is not counted, which leaves 2.
  EXPECT_EQ(starts - starts0, 2);
  EXPECT_EQ(stops - stops0, 2);
}

TEST(Startup, LastShutdownFreesWhatCallersStillHold) {
  GdiplusStartupInput input;
  ULONG_PTR token = 0;
  UINT before = QVGdipLiveObjectCount();
  ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
  GpMatrix* m = nullptr;
  GpBitmap* b = nullptr;
  ASSERT_EQ(GdipCreateMatrix(&m), Ok);
  ASSERT_EQ(GdipCreateBitmapFromScan0(8, 8, 0, PixelFormat32bppPARGB, nullptr, &b), Ok);
  EXPECT_EQ(QVGdipLiveObjectCount(), before + 2);
  GdiplusShutdown(token);
  EXPECT_EQ(QVGdipLiveObjectCount(), before);
  // A restarted platform does not know the old handles.
  ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
  // The restart has to come first: a stopped platform answers calls with GdiplusNotInitialized,
  // which would say nothing about the handles.
  EXPECT_EQ(GdipDeleteMatrix(m), InvalidParameter);
  EXPECT_EQ(GdipDisposeImage(b), InvalidParameter);
  GdiplusShutdown(token);
}

TEST(Startup, NthAllocationFails) {
  // The count begins at this call and fires once: with 3, a and b succeed, c is null, and d
  // succeeds again.
  QVGdipFailNthAllocation(3);
  void* a = GdipAlloc(16);
  void* b = GdipAlloc(16);
  void* c = GdipAlloc(16);
  void* d = GdipAlloc(16);
  EXPECT_NE(a, nullptr);
  EXPECT_NE(b, nullptr);
  EXPECT_EQ(c, nullptr);
  EXPECT_NE(d, nullptr) << "only the n-th allocation fails";
  GdipFree(a);
  GdipFree(b);
  GdipFree(d);
  GdipFree(nullptr);
  // A wrapper whose record cannot be had is a null new-expression.
  QVGdipFailNthAllocation(1);
  // A null result from a non-throwing operator new skips the constructor, so the expression gives
  // null instead of an object without a record.
  Matrix* m = new Matrix();
  EXPECT_EQ(m, nullptr);
  // Sets the switch back to 0 so that no failure stays armed for later tests.
  QVGdipFailNthAllocation(0);
}

}  // namespace
