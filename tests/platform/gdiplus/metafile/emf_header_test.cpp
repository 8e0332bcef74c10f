// The EMF header and EOF: fields read back byte by byte after a recording.
#include <gtest/gtest.h>

#include "platform/gdiplus/metafile/emf_test_support.h"

using namespace qv::emf;
using namespace qvtest;

TEST(EmfHeader, FieldsOfARecordingWithTwoDrawings) {
  MemoryRecording rec;
  ASSERT_EQ(rec.emf->start(), Gdiplus::Ok);
  uint32_t brush = 0;
  ASSERT_EQ(rec.emf->createBrushIndirect({0, 0x0000FF, 0}, &brush), Gdiplus::Ok);
  ASSERT_EQ(rec.emf->selectObject(brush), Gdiplus::Ok);
  PointL tri[3] = {{10, 20}, {50, 20}, {30, 60}};
  ASSERT_EQ(rec.emf->polygon({10, 20, 50, 60}, tri, 3), Gdiplus::Ok);
  rec.emf->includeBounds({5, 70, 8, 90});  // an EMF+-only drawing elsewhere
  ASSERT_EQ(rec.emf->finish(), Gdiplus::Ok);

  const std::vector<uint8_t>& b = rec.bytes();
  ParsedEmf p = parseEmf(b);
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(u32at(b, 0), 1u);
  EXPECT_EQ(u32at(b, 4), 152u);  // 108 fixed + 42 description bytes padded to 44
  // Bounds: the union of what was drawn, inclusive device pixels.
  EXPECT_EQ(i32at(b, 8), 5);
  EXPECT_EQ(i32at(b, 12), 20);
  EXPECT_EQ(i32at(b, 16), 50);
  EXPECT_EQ(i32at(b, 20), 90);
  // Frame: 480 x 240 px at 96 dpi is 127 x 63.5 mm, inclusive in 0.01 mm.
  EXPECT_EQ(i32at(b, 24), 0);
  EXPECT_EQ(i32at(b, 28), 0);
  EXPECT_EQ(i32at(b, 32), 12699);
  EXPECT_EQ(i32at(b, 36), 6349);
  EXPECT_EQ(u32at(b, 40), 0x464D4520u);
  EXPECT_EQ(u32at(b, 44), 0x00010000u);
  EXPECT_EQ(u32at(b, 48), b.size());
  EXPECT_EQ(u32at(b, 52), p.records.size());
  EXPECT_EQ(p.records.size(), 5u);  // header, brush, select, polygon, EOF
  EXPECT_EQ(u16at(b, 56), 2u);      // one object: index 1, plus the reserved 0
  EXPECT_EQ(u16at(b, 58), 0u);
  EXPECT_EQ(u32at(b, 60), 21u);
  EXPECT_EQ(u32at(b, 64), 108u);
  EXPECT_EQ(u32at(b, 68), 0u);
  EXPECT_EQ(i32at(b, 72), 1440);
  EXPECT_EQ(i32at(b, 76), 960);
  EXPECT_EQ(i32at(b, 80), 381);
  EXPECT_EQ(i32at(b, 84), 254);
  EXPECT_EQ(u32at(b, 88), 0u);
  EXPECT_EQ(u32at(b, 92), 0u);
  EXPECT_EQ(u32at(b, 96), 0u);
  EXPECT_EQ(i32at(b, 100), 381000);
  EXPECT_EQ(i32at(b, 104), 254000);
  const char16_t* expect = u"Quarvel\0EnhMetafile\0\0";
  for (size_t i = 0; i < 21; ++i) EXPECT_EQ(u16at(b, 108 + 2 * i), uint16_t(expect[i])) << "unit " << i;
  EXPECT_EQ(u16at(b, 150), 0u);  // padding
}

TEST(EmfHeader, EmptyRecordingIsHeaderAndEof) {
  MemoryRecording rec;
  ASSERT_EQ(rec.emf->start(), Gdiplus::Ok);
  ASSERT_EQ(rec.emf->finish(), Gdiplus::Ok);
  const std::vector<uint8_t>& b = rec.bytes();
  ParsedEmf p = parseEmf(b);
  ASSERT_EQ(p.error, "");
  ASSERT_EQ(p.records.size(), 2u);
  // Nothing drawn: an empty bounds rectangle.
  EXPECT_EQ(i32at(b, 16), -1);
  EXPECT_EQ(i32at(b, 20), -1);
  EXPECT_EQ(u16at(b, 56), 1u);
  const EmfRecord& eof = p.records.back();
  EXPECT_EQ(eof.type, 14u);
  EXPECT_EQ(eof.size, 20u);
  EXPECT_EQ(u32at(b, eof.offset + 8), 0u);
  EXPECT_EQ(u32at(b, eof.offset + 12), 16u);
  EXPECT_EQ(u32at(b, eof.offset + 16), 20u);  // SizeLast, the record's last word
  EXPECT_EQ(eof.offset + eof.size, b.size());
}

TEST(EmfHeader, NoDescriptionHasNoOffset) {
  EmfHeaderInfo h = headerAt96();
  h.description.clear();
  MemoryRecording rec(h);
  rec.emf->start();
  rec.emf->finish();
  EXPECT_EQ(u32at(rec.bytes(), 4), 108u);
  EXPECT_EQ(u32at(rec.bytes(), 60), 0u);
  EXPECT_EQ(u32at(rec.bytes(), 64), 0u);
}

TEST(EmfHeader, CallsOutOfOrderFailAndStick) {
  MemoryRecording rec;
  EXPECT_EQ(rec.emf->saveDC(), Gdiplus::WrongState);  // before start
  EXPECT_EQ(rec.emf->start(), Gdiplus::WrongState);   // the failure sticks
  EXPECT_NE(rec.emf->finish(), Gdiplus::Ok);
  EXPECT_TRUE(rec.bytes().empty());

  MemoryRecording done;
  done.emf->start();
  ASSERT_EQ(done.emf->finish(), Gdiplus::Ok);
  size_t size = done.bytes().size();
  EXPECT_EQ(done.emf->saveDC(), Gdiplus::WrongState);  // after finish
  EXPECT_EQ(done.bytes().size(), size);
}

struct FrameCase {
  RectF px;
  float dpi;
  RectL expect;
};

TEST(EmfHeader, FrameFromPixelsIsInclusiveHundredthsOfAMillimetre) {
  const FrameCase cases[] = {
      {{0, 0, 96, 96}, 96, {0, 0, 2539, 2539}},  // one inch
      {{0, 0, 480, 240}, 96, {0, 0, 12699, 6349}},
      {{10, 20, 300, 150}, 300, {85, 169, 2624, 1438}},  // offset origin, 300 dpi
      {{0, 0, 1, 1}, 96, {0, 0, 25, 25}},                // 26.46 rounds to 26
  };
  for (const FrameCase& c : cases) {
    RectL r = frameFromPixels(c.px, c.dpi, c.dpi);
    EXPECT_EQ(r.left, c.expect.left) << c.px.width << " at " << c.dpi;
    EXPECT_EQ(r.top, c.expect.top);
    EXPECT_EQ(r.right, c.expect.right);
    EXPECT_EQ(r.bottom, c.expect.bottom);
  }
}

TEST(EmfHeader, ReferenceDeviceSizeIsWholeMillimetres) {
  struct Case {
    float dpi;
    int32_t minW, minH, px, mm;
  } cases[] = {
      {96, 1024, 768, 1440, 381},  // 480 px = 127 mm steps; height 960 px = 254 mm
      {96, 1, 1, 480, 127},
      {72, 800, 600, 1080, 381},   // 360 px = 127 mm steps
      {300, 100, 100, 1500, 127},  // 1500 px = 127 mm
  };
  for (const Case& c : cases) {
    ReferenceDevice d = ReferenceDevice::atDpi(c.dpi, c.dpi, c.minW, c.minH);
    EXPECT_EQ(d.widthPx, c.px) << c.dpi;
    EXPECT_EQ(d.widthMm, c.mm) << c.dpi;
    EXPECT_GE(d.heightPx, c.minH);
    // The pixel-to-millimetre ratio is exact: px * 25.4 / dpi == mm.
    EXPECT_EQ(int64_t(d.widthPx) * 254, int64_t(d.widthMm) * 10 * int64_t(c.dpi));
    EXPECT_EQ(int64_t(d.heightPx) * 254, int64_t(d.heightMm) * 10 * int64_t(c.dpi));
    EXPECT_EQ(d.widthUm, d.widthMm * 1000);
  }
}
