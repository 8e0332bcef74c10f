// Failing metafile calls reach the failure hook once each with their
// status; a recording that succeeds never does, its end included.
#include <functional>

#include "gdiplus/core/failure.h"
#include "platform/gdiplus/metafile/recording_test_support.h"

using namespace qvtest;
using Gdiplus::Ok;

namespace {

// Runs a table of calls that must fail against one open recording, then finishes that same
// recording. The refused calls must therefore leave it usable as well as raise the counter by one
// apiece.
TEST_F(RecordingTest, FailingMetafileCallsReachTheHookOnce) {
  GpMetafile* m = nullptr;
  ASSERT_EQ(
      GdipRecordMetafile(ref_.dc(), Gdiplus::EmfTypeEmfPlusDual, nullptr, Gdiplus::MetafileFrameUnitGdi, nullptr, &m),
      Ok);
  GpGraphics* g = nullptr;
  // g stays open through the table: the last three rows expect their errors because this recording
  // is running and its one Graphics is taken.
  ASSERT_EQ(GdipGetImageGraphicsContext(m, &g), Ok);
  GpMetafile* other = nullptr;
  GpGraphics* second = nullptr;
  Gdiplus::MetafileHeader h;
  HDC dc = nullptr;
  struct Call {
    const char* name;
    std::function<GpStatus()> run;
    Gdiplus::Status expected;
  } calls[] = {
      {"unknown type",
       [&] {
         return GdipRecordMetafile(ref_.dc(), Gdiplus::EmfType(9), nullptr, Gdiplus::MetafileFrameUnitGdi, nullptr,
                                   &other);
       },
       Gdiplus::InvalidParameter},
      {"missing folder",
       [&] {
         return GdipRecordMetafileFileName(u"/nonexistent-qv-folder/x.emf", ref_.dc(), Gdiplus::EmfTypeEmfOnly, nullptr,
                                           Gdiplus::MetafileFrameUnitGdi, nullptr, &other);
       },
       Gdiplus::Win32Error},
      {"second Graphics", [&] { return GdipGetImageGraphicsContext(m, &second); }, Gdiplus::ObjectBusy},
      {"header while recording", [&] { return GdipGetMetafileHeaderFromMetafile(m, &h); }, Gdiplus::WrongState},
      {"DC of a recording", [&] { return GdipGetDC(g, &dc); }, Gdiplus::WrongState},
  };
  for (const auto& c : calls) {
    SCOPED_TRACE(c.name);
    // Read again for each row, so a row that reports twice fails by itself and does not shift the
    // rows after it.
    const unsigned long before = qv::failureCount();
    EXPECT_EQ(c.run(), c.expected);
    EXPECT_EQ(qv::failureCount(), before + 1);
  }
  // A recording that works, from start to bytes, never reaches the hook.
  const unsigned long before = qv::failureCount();
  GpSolidFill* b = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFF000000, &b), Ok);
  EXPECT_EQ(GdipSetClipRectI(g, 1, 1, 5, 5, Gdiplus::CombineModeReplace), Ok);
  EXPECT_EQ(GdipFillEllipseI(g, b, 0, 0, 8, 8), Ok);
  // Ends the recording. The header and the bytes below cannot be had before this.
  EXPECT_EQ(GdipDeleteGraphics(g), Ok);
  EXPECT_EQ(GdipGetMetafileHeaderFromMetafile(m, &h), Ok);
  EXPECT_FALSE(hemfBytes(m).empty());
  EXPECT_EQ(GdipDeleteBrush(b), Ok);
  EXPECT_EQ(GdipDisposeImage(m), Ok);
  // Compared after the clean-up, so ending, reading, handing out the bytes and disposal are
  // covered by the same count.
  EXPECT_EQ(qv::failureCount(), before);
}

}  // namespace
