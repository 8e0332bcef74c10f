// Failure statuses pass through one door: each failing call reaches the
// hook once, with its published status unchanged; successful calls never
// do; and QV_TRACE_FAILURES makes the hook log the status and its place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "gdiplus/core/failure.h"
#include "platform_fixture.h"

using namespace Gdiplus;

namespace {

// Makes flat calls that fail and calls that succeed, and compares qv::failureCount before and
// after them. Only the difference is used, with the baseline taken after the fixture has set up,
// so earlier failures do not matter. The fixture supplies a small bitmap and a graphics on it, and
// deletes the graphics before the bitmap it draws on. One test does without the fixture to call
// the library while it is stopped, and the last one checks the log text of a child process.
class FailureDoorTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ASSERT_EQ(GdipCreateBitmapFromScan0(8, 8, 0, PixelFormat32bppARGB, nullptr, &bitmap_), Ok);
    ASSERT_EQ(GdipGetImageGraphicsContext(bitmap_, &graphics_), Ok);
  }
  void TearDown() override {
    GdipDeleteGraphics(graphics_);
    GdipDisposeImage(bitmap_);
    PlatformTest::TearDown();
  }
  GpBitmap* bitmap_ = nullptr;
  GpGraphics* graphics_ = nullptr;
};

struct Call {
  const char* name;
  std::function<GpStatus()> run;
  Status expected;
};

// Each row must raise the count by exactly one, so a failure noted at two levels would show as
// well as one not noted. The "dead handle" row passes a live bitmap as a path: the call has to
// refuse it without freeing it, as TearDown still disposes of it.
TEST_F(FailureDoorTest, EveryFailingCallReachesTheHookOnceWithItsStatus) {
  GpPath* path = nullptr;
  GpFontFamily* family = nullptr;
  GpMatrix* matrix = nullptr;
  HDC dc = nullptr;
  const float nan = std::nanf("");
  const Call calls[] = {
      {"unknown fill mode", [&] { return GdipCreatePath(FillMode(7), &path); }, InvalidParameter},
      {"null out-parameter", [&] { return GdipCreateMatrix(nullptr); }, InvalidParameter},
      {"dead handle", [&] { return GdipDeletePath(reinterpret_cast<GpPath*>(bitmap_)); }, InvalidParameter},
      {"non-finite number", [&] { return GdipCreateMatrix2(nan, 0, 0, 1, 0, 0, &matrix); }, InvalidParameter},
      {"unknown family", [&] { return GdipCreateFontFamilyFromName(u"No Such Family Qv", nullptr, &family); },
       FontFamilyNotFound},
      {"private collection",
       [&] { return GdipCreateFontFamilyFromName(u"Arial", reinterpret_cast<GpFontCollection*>(bitmap_), &family); },
       NotImplemented},
      {"lent DC",
       [&] {
         if (GdipGetDC(graphics_, &dc) != Ok) return Ok;  // would fail the expectation below
         const GpStatus s = GdipGraphicsClear(graphics_, 0xFF000000u);
         // The status is taken before the DC goes back, and this release must itself succeed, or
         // the count would rise by two.
         GdipReleaseDC(graphics_, dc);
         return s;
       },
       ObjectBusy},
      {"unknown version",
       [&] {
         GdiplusStartupInput input;
         input.GdiplusVersion = 2;
         ULONG_PTR token = 0;
         return GdiplusStartup(&token, &input, nullptr);
       },
       UnsupportedGdiplusVersion},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(c.name);
    const unsigned long before = qv::failureCount();
    EXPECT_EQ(c.run(), c.expected);
    EXPECT_EQ(qv::failureCount(), before + 1);
  }
  // A refused call leaves its out-parameter as it was.
  EXPECT_EQ(path, nullptr);
  EXPECT_EQ(family, nullptr);
  EXPECT_EQ(matrix, nullptr);
}

TEST(FailureDoor, CallsWhileStoppedReachTheHook) {
  const unsigned long before = qv::failureCount();
  GpMatrix* matrix = nullptr;
  EXPECT_EQ(GdipCreateMatrix(&matrix), GdiplusNotInitialized);
  EXPECT_EQ(qv::failureCount(), before + 1);
}

TEST_F(FailureDoorTest, SucceedingCallsNeverReachTheHook) {
  const unsigned long before = qv::failureCount();
  GpPath* path = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeWinding, &path), Ok);
  EXPECT_EQ(GdipAddPathEllipse(path, 1, 1, 6, 5), Ok);
  // The arc's box has no width, which still counts as success.
  EXPECT_EQ(GdipAddPathArc(path, 0, 0, 0, 6, 90, 180), Ok);
  GpSolidFill* brush = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFF204060u, &brush), Ok);
  EXPECT_EQ(GdipSetSmoothingMode(graphics_, SmoothingModeAntiAlias), Ok);
  EXPECT_EQ(GdipFillPath(graphics_, brush, path), Ok);
  EXPECT_EQ(GdipFillRectangleI(graphics_, brush, 9, 9, 4, 4), Ok);  // wholly outside the bitmap
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen1(0xFF000000u, 1, UnitPixel, &pen), Ok);
  EXPECT_EQ(GdipDrawPath(graphics_, pen, path), Ok);
  GpFontFamily* family = nullptr;
  ASSERT_EQ(GdipCreateFontFamilyFromName(u"Arial", nullptr, &family), Ok);
  // Deleted before the last comparison, so a failing delete would raise the count too.
  GdipDeleteFontFamily(family);
  GdipDeletePen(pen);
  GdipDeleteBrush(brush);
  GdipDeletePath(path);
  EXPECT_EQ(qv::failureCount(), before);
}

// The switch is read once per process, so the log is checked in a fresh
// one: the death test re-runs this binary with the variable set.
TEST(FailureDoorTrace, LogsStatusFunctionAndPlace) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Set before the child starts, as the child inherits this environment.
  ASSERT_EQ(setenv("QV_TRACE_FAILURES", "1", 1), 0);
  // The block runs only in the child, whose stderr is matched against the pattern. _Exit ends it
  // with code 0 without running exit handlers. Function and line number are left open, but the
  // file name is fixed, so moving the fill mode check elsewhere means changing the pattern.
  EXPECT_EXIT(
      {
        const GdiplusStartupInput input;
        ULONG_PTR token = 0;
        GdiplusStartup(&token, &input, nullptr);
        GpPath* path = nullptr;
        GdipCreatePath(FillMode(7), &path);
        GdiplusShutdown(token);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "qvgdiplus: InvalidParameter \\(2\\) in [^ ]+ at [^ ]*flat_path\\.cpp:[0-9]+");
  unsetenv("QV_TRACE_FAILURES");
}

}  // namespace
