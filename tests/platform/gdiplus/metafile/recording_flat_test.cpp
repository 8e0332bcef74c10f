// Recording metafiles through the flat API: arguments, the one Graphics a
// recording takes, the header the finished picture reports, and the bytes
// of memory recordings.
#include <cmath>

#include "platform/gdiplus/metafile/recording_test_support.h"

using namespace qvtest;
using Gdiplus::Ok;

namespace {

using Gdiplus::EmfType;
using Gdiplus::MetafileFrameUnit;

// Each row spoils one argument and leaves the others usable, so InvalidParameter can be traced to
// that argument. The result pointer must also come back null.
TEST_F(RecordingTest, ArgumentsAreCheckedBeforeAnythingIsMade) {
  GpRectF frame(0, 0, 100, 50);
  GpRectF nanFrame(0, NAN, 100, 50);
  GpRectF negative(0, 0, -1, 50);
  // Both numbers are finite floats, but the right edge is 3e38 + 3e38 = 6e38, beyond the float
  // maximum of about 3.4e38. Checking the fields one by one would let this frame through.
  GpRectF huge(3e38f, 0, 3e38f, 50);
  struct Case {
    const char* what;
    HDC dc;
    // Type and unit are plain ints so that rows can hold values outside the enums; they are cast
    // at the call.
    int type;
    const GpRectF* frame;
    int unit;
    bool nullOut;
  } cases[] = {
      {"null reference DC", nullptr, Gdiplus::EmfTypeEmfPlusDual, &frame, Gdiplus::MetafileFrameUnitPixel, false},
      {"unknown reference DC", reinterpret_cast<HDC>(uintptr_t(0x1234)), 5, &frame, 2, false},
      {"EmfType 2", ref_.dc(), 2, &frame, 2, false},
      {"EmfType 6", ref_.dc(), 6, &frame, 2, false},
      {"frame unit 1", ref_.dc(), 5, &frame, 1, false},
      {"frame unit 8", ref_.dc(), 5, &frame, 8, false},
      {"NaN frame", ref_.dc(), 5, &nanFrame, 2, false},
      {"negative width", ref_.dc(), 5, &negative, 2, false},
      {"frame whose far edge overflows", ref_.dc(), 5, &huge, 2, false},
      {"null result", ref_.dc(), 5, &frame, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A non-null marker that is compared but not dereferenced. It shows that the failing call
    // itself writes null to the result.
    GpMetafile* m = reinterpret_cast<GpMetafile*>(uintptr_t(1));
    EXPECT_EQ(GdipRecordMetafile(c.dc, EmfType(c.type), c.frame, MetafileFrameUnit(c.unit), nullptr,
                                 c.nullOut ? nullptr : &m),
              Gdiplus::InvalidParameter);
    if (!c.nullOut) {
      EXPECT_EQ(m, nullptr);
    }
  }
  GpMetafile* m = nullptr;
  EXPECT_EQ(GdipRecordMetafileFileNameI(nullptr, ref_.dc(), Gdiplus::EmfTypeEmfOnly, nullptr,
                                        Gdiplus::MetafileFrameUnitPixel, nullptr, &m),
            Gdiplus::InvalidParameter);
  EXPECT_EQ(m, nullptr);
  // A description that never ends in a pair of NULs is refused.
  std::vector<WCHAR> endless(40000, u'x');
  // The 39,999 letters are followed by a single NUL. The string ends, but the second NUL that
  // closes a description is missing.
  endless.back() = 0;
  EXPECT_EQ(GdipRecordMetafile(ref_.dc(), Gdiplus::EmfTypeEmfPlusDual, &frame, Gdiplus::MetafileFrameUnitPixel,
                               endless.data(), &m),
            Gdiplus::InvalidParameter);
}

// Walks one metafile through its states: recording with its Graphics taken, finished with a header
// to read, and emptied once its bytes are handed out. The same call gives a different status in
// each state, so the order of the steps matters.
TEST_F(RecordingTest, OneGraphicsPerRecordingAndAMetafileImageType) {
  GpMetafile* m = nullptr;
  GpRect frame(0, 0, 64, 32);
  ASSERT_EQ(GdipRecordMetafileI(ref_.dc(), Gdiplus::EmfTypeEmfPlusDual, &frame, Gdiplus::MetafileFrameUnitPixel,
                                recordingDescriptionW(), &m),
            Ok);
  Gdiplus::ImageType type = Gdiplus::ImageTypeUnknown;
  EXPECT_EQ(GdipGetImageType(m, &type), Ok);
  EXPECT_EQ(type, Gdiplus::ImageTypeMetafile);

  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(m, &g), Ok);
  GpGraphics* second = reinterpret_cast<GpGraphics*>(uintptr_t(1));
  EXPECT_EQ(GdipGetImageGraphicsContext(m, &second), Gdiplus::ObjectBusy);
  EXPECT_EQ(second, nullptr);
  // The header and bytes exist once the recording has ended.
  Gdiplus::MetafileHeader h;
  EXPECT_EQ(GdipGetMetafileHeaderFromMetafile(m, &h), Gdiplus::WrongState);
  // A recording has no pixels to lend.
  HDC dc = nullptr;
  EXPECT_EQ(GdipGetDC(g, &dc), Gdiplus::WrongState);
  EXPECT_EQ(GdipDeleteGraphics(g), Ok);
  // The refusal changes from ObjectBusy to WrongState: the Graphics is gone, but the recording has
  // ended and cannot be resumed.
  EXPECT_EQ(GdipGetImageGraphicsContext(m, &second), Gdiplus::WrongState);
  EXPECT_EQ(GdipGetMetafileHeaderFromMetafile(m, &h), Ok);
  // The bytes go out once; the metafile keeps no picture afterwards.
  std::vector<uint8_t> b = hemfBytes(m);
  EXPECT_FALSE(b.empty());
  HENHMETAFILE again = nullptr;
  EXPECT_EQ(GdipGetHemfFromMetafile(m, &again), Gdiplus::WrongState);
  EXPECT_EQ(GdipDisposeImage(m), Ok);
}

// Takes the handle from a recording that had no Graphics at all; asking for it is enough to finish
// the picture. From then on the test owns the handle and deletes it apart from the metafile.
TEST_F(RecordingTest, EnhMetafileBitsAnswerSizeAndRefuseShortBuffers) {
  GpMetafile* m = nullptr;
  ASSERT_EQ(GdipRecordMetafile(ref_.dc(), Gdiplus::EmfTypeEmfOnly, nullptr, Gdiplus::MetafileFrameUnitGdi, nullptr, &m),
            Ok);
  HENHMETAFILE h = nullptr;
  ASSERT_EQ(GdipGetHemfFromMetafile(m, &h), Ok);
  // A zero size with a null buffer asks for the length needed.
  UINT n = GetEnhMetaFileBits(h, 0, nullptr);
  ASSERT_GT(n, 0u);
  std::vector<uint8_t> b(n);
  // One byte too few copies nothing and returns 0, rather than a truncated file.
  EXPECT_EQ(GetEnhMetaFileBits(h, n - 1, b.data()), 0u);
  EXPECT_EQ(GetEnhMetaFileBits(h, n, b.data()), n);
  // Offset 48 of the header is nBytes, the file's own idea of its length.
  EXPECT_EQ(u32at(b, 48), n);
  EXPECT_TRUE(DeleteEnhMetaFile(h));
  // A handle already deleted is refused, and the size query below answers 0 for it.
  EXPECT_FALSE(DeleteEnhMetaFile(h));
  EXPECT_EQ(GetEnhMetaFileBits(h, 0, nullptr), 0u);
  EXPECT_EQ(GdipDisposeImage(m), Ok);
}

// The frame a recording reports for a rectangle in each frame unit, at a
// 96 dpi reference DC; pixels follow the DC's resolution (120 dpi here).
TEST_F(RecordingTest, FrameInEachUnitIsHundredthsOfAMillimetre) {
  // Expected edges are inclusive, hence one less than the converted far edge. 480 pixels at 96 dpi
  // are 5 inches, or 12700 hundredths of a millimetre, so right is 12699. In points, x 72 and
  // width 72 give left 2540 and right 2540 + 2540 - 1 = 5079. In millimetres, 10 + 30 = 40 gives
  // 3999. GDI units are already hundredths: 100 + 1000 - 1 = 1099.
  struct Case {
    MetafileFrameUnit unit;
    GpRectF frame;
    float dpi;
    int left, top, right, bottom;
  } cases[] = {
      {Gdiplus::MetafileFrameUnitPixel, {0, 0, 480, 240}, 96, 0, 0, 12699, 6349},
      {Gdiplus::MetafileFrameUnitPixel, {0, 0, 120, 60}, 120, 0, 0, 2539, 1269},
      {Gdiplus::MetafileFrameUnitPoint, {72, 0, 72, 36}, 96, 2540, 0, 5079, 1269},
      {Gdiplus::MetafileFrameUnitInch, {0, 1, 2, 1}, 96, 0, 2540, 5079, 5079},
      {Gdiplus::MetafileFrameUnitDocument, {0, 0, 300, 150}, 96, 0, 0, 2539, 1269},
      {Gdiplus::MetafileFrameUnitMillimeter, {10, 20, 30, 40}, 96, 1000, 2000, 3999, 5999},
      {Gdiplus::MetafileFrameUnitGdi, {100, 200, 1000, 500}, 96, 100, 200, 1099, 699},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.unit));
    // Set again for each row because the DC is shared; the 120 dpi row would otherwise pass its
    // resolution on to the rows after it.
    ASSERT_TRUE(QVSetDCResolution(ref_.dc(), int(c.dpi), int(c.dpi)));
    GpMetafile* m = nullptr;
    ASSERT_EQ(GdipRecordMetafile(ref_.dc(), Gdiplus::EmfTypeEmfPlusDual, &c.frame, c.unit, nullptr, &m), Ok);
    Gdiplus::MetafileHeader h;
    // No Graphics was taken, so the header can be read straight away.
    ASSERT_EQ(GdipGetMetafileHeaderFromMetafile(m, &h), Ok);
    EXPECT_EQ(h.EmfHeader.rclFrame.left, c.left);
    EXPECT_EQ(h.EmfHeader.rclFrame.top, c.top);
    EXPECT_EQ(h.EmfHeader.rclFrame.right, c.right);
    EXPECT_EQ(h.EmfHeader.rclFrame.bottom, c.bottom);
    EXPECT_EQ(h.LogicalDpiX, int(c.dpi));
    EXPECT_FLOAT_EQ(h.DpiX, c.dpi);
    EXPECT_EQ(GdipDisposeImage(m), Ok);
  }
}

// With no frame given, the frame is worked out from the bounds of what was drawn, after the world
// transform.
TEST_F(RecordingTest, NullFrameMeasuresTheDeviceSpaceDrawn) {
  GpMetafile* m = nullptr;
  ASSERT_EQ(
      GdipRecordMetafile(ref_.dc(), Gdiplus::EmfTypeEmfPlusDual, nullptr, Gdiplus::MetafileFrameUnitGdi, nullptr, &m),
      Ok);
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(m, &g), Ok);
  GpSolidFill* brush = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFF0000FF, &brush), Ok);
  // Pixels 96 to 191 by 48 to 95: an inch by half an inch at 96 dpi, moved
  // there by the world transform.
  ASSERT_EQ(GdipTranslateWorldTransform(g, 90, 40, Gdiplus::MatrixOrderPrepend), Ok);
  // The translation moves the corner to 90 + 6 = 96 and 40 + 8 = 48; the far edges are 192 and 96,
  // so the last pixels are 191 and 95.
  ASSERT_EQ(GdipFillRectangleI(g, brush, 6, 8, 96, 48), Ok);
  EXPECT_EQ(GdipDeleteGraphics(g), Ok);
  EXPECT_EQ(GdipDeleteBrush(brush), Ok);
  Gdiplus::MetafileHeader h;
  ASSERT_EQ(GdipGetMetafileHeaderFromMetafile(m, &h), Ok);
  EXPECT_EQ(h.EmfHeader.rclBounds.left, 96);
  EXPECT_EQ(h.EmfHeader.rclBounds.top, 48);
  EXPECT_EQ(h.EmfHeader.rclBounds.right, 191);  // inclusive: the last pixel lit
  EXPECT_EQ(h.EmfHeader.rclBounds.bottom, 95);
  // The frame covers whole pixels: left is 96 / 96 inch = 2540, and right is 192 / 96 inches =
  // 5080, less one for the inclusive edge.
  EXPECT_EQ(h.EmfHeader.rclFrame.left, 2540);
  EXPECT_EQ(h.EmfHeader.rclFrame.top, 1270);
  EXPECT_EQ(h.EmfHeader.rclFrame.right, 5079);
  EXPECT_EQ(h.EmfHeader.rclFrame.bottom, 2539);
  EXPECT_EQ(h.Type, Gdiplus::MetafileTypeEmfPlusDual);
  EXPECT_TRUE(h.IsDisplay());
  EXPECT_EQ(GdipDisposeImage(m), Ok);
}

TEST_F(RecordingTest, GivenFrameBoundsTheDrawnPixels) {
  // A 200 x 100 pixel frame; a shape that runs past every edge, an
  // anti-aliased one that touches the half pixel beyond them, and one drawn
  // wholly inside. The bounds are the pixels drawn inside the frame.
  struct Case {
    const char* what;
    float x, y, w, h;
    bool aa;
    int32_t left, top, right, bottom;
  };
  // With pixel centres on whole coordinates, the rectangle from 20 to 50 covers half of pixel 20
  // and half of pixel 50, so anti-aliasing gives bounds 20 to 50, not 49. In the row above it, 0
  // to 200 touches pixel 200 in the same way, and the frame cuts that back to 199.
  const Case cases[] = {
      {"past every edge", -30, -20, 300, 200, false, 0, 0, 199, 99},
      {"anti-aliased on the frame's edges", 0, 0, 200, 100, true, 0, 0, 199, 99},
      {"inside", 20, 10, 30, 40, true, 20, 10, 50, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GpMetafile* m = nullptr;
    GpRect frame(0, 0, 200, 100);
    ASSERT_EQ(GdipRecordMetafileI(ref_.dc(), Gdiplus::EmfTypeEmfPlusDual, &frame, Gdiplus::MetafileFrameUnitPixel,
                                  nullptr, &m),
              Ok);
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(m, &g), Ok);
    ASSERT_EQ(GdipSetSmoothingMode(g, c.aa ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeNone), Ok);
    GpSolidFill* brush = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(0xFF0000FF, &brush), Ok);
    ASSERT_EQ(GdipFillRectangle(g, brush, c.x, c.y, c.w, c.h), Ok);
    EXPECT_EQ(GdipDeleteGraphics(g), Ok);
    EXPECT_EQ(GdipDeleteBrush(brush), Ok);
    std::vector<uint8_t> b = hemfBytes(m);
    // The last bounds field read below starts at offset 20 and takes four bytes.
    ASSERT_GE(b.size(), 24u);
    EXPECT_EQ(i32at(b, 8), c.left);
    EXPECT_EQ(i32at(b, 12), c.top);
    EXPECT_EQ(i32at(b, 16), c.right);
    EXPECT_EQ(i32at(b, 20), c.bottom);
    EXPECT_EQ(GdipDisposeImage(m), Ok);
  }
}

// Compares the header GDI+ reports with the bytes for types 3, 4 and 5: EMF only, EMF+ only and
// dual.
TEST_F(RecordingTest, HeaderReportsTheFileAsWritten) {
  for (int type : {3, 4, 5}) {
    SCOPED_TRACE(type);
    GpMetafile* m = nullptr;
    GpRect frame(0, 0, 480, 240);
    ASSERT_EQ(GdipRecordMetafileI(ref_.dc(), EmfType(type), &frame, Gdiplus::MetafileFrameUnitPixel,
                                  recordingDescriptionW(), &m),
              Ok);
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(m, &g), Ok);
    GpPen* pen = nullptr;
    ASSERT_EQ(GdipCreatePen1(0xFF000000, 2, Gdiplus::UnitPixel, &pen), Ok);
    ASSERT_EQ(GdipDrawLineI(g, pen, 10, 10, 100, 10), Ok);
    EXPECT_EQ(GdipDeletePen(pen), Ok);
    EXPECT_EQ(GdipDeleteGraphics(g), Ok);
    Gdiplus::MetafileHeader h;
    // The header is read before the bytes, because handing out the bytes leaves the metafile
    // without its picture.
    ASSERT_EQ(GdipGetMetafileHeaderFromMetafile(m, &h), Ok);
    std::vector<uint8_t> b = hemfBytes(m);
    ParsedEmf p = parseEmf(b);
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(int(h.Type), type);
    EXPECT_EQ(h.Size, b.size());
    EXPECT_EQ(h.EmfHeader.nBytes, b.size());
    // Checked against the records actually parsed, and then against the count stored at offset 52,
    // so a wrong count cannot agree with itself.
    EXPECT_EQ(h.EmfHeader.nRecords, p.records.size());
    EXPECT_EQ(h.EmfHeader.nRecords, u32at(b, 52));
    EXPECT_EQ(h.EmfHeader.nHandles, u16at(b, 56));
    EXPECT_EQ(h.EmfHeader.nDescription, 21u);
    // 108 bytes is the full size of ENHMETAHEADER, so the description follows it directly.
    EXPECT_EQ(h.EmfHeader.offDescription, 108u);
    // The device size agrees with 96 dpi: 1440 / 96 = 15 inches, and 15 x 25.4 = 381 mm.
    EXPECT_EQ(h.EmfHeader.szlDevice.cx, 1440);
    EXPECT_EQ(h.EmfHeader.szlMillimeters.cx, 381);
    EXPECT_EQ(h.EmfHeader.rclBounds.left, i32at(b, 8));
    EXPECT_EQ(h.EmfHeader.rclBounds.right, i32at(b, 16));
    EXPECT_EQ(h.X, 0);
    EXPECT_EQ(h.Width, 480);
    EXPECT_EQ(h.Height, 240);
    // The EMF+ header record is 12 bytes of record header and 16 of data. A GDI-only file has
    // none, so its size is 0 and Version is the one from the EMF header.
    EXPECT_EQ(h.EmfPlusHeaderSize, type == 3 ? 0 : 28);
    EXPECT_EQ(h.Version, type == 3 ? 0x10000u : 0xDBC01002u);
    EXPECT_EQ(GdipDisposeImage(m), Ok);
  }
}

}  // namespace
