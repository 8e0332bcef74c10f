// GDI records: type, size and the fields a reader depends on, one recording
// per case.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/gdiplus/metafile/emf_test_support.h"

using namespace qv::emf;
using namespace qvtest;

namespace {

// The records written between the header and EOF by `body`.
struct Written {
  // The whole file, header included, since the offsets in `records` count from its first byte.
  std::vector<uint8_t> bytes;
  std::vector<EmfRecord> records;
};

// Runs `body` between start() and finish(), parses the result back and strips the first and last
// records. The checks are EXPECT rather than ASSERT because a function that returns a value cannot
// use gtest's ASSERT macros.
Written record(const std::function<void(EmfWriter&)>& body) {
  MemoryRecording rec;
  EXPECT_EQ(rec.emf->start(), Gdiplus::Ok);
  body(*rec.emf);
  EXPECT_EQ(rec.emf->finish(), Gdiplus::Ok);
  ParsedEmf p = parseEmf(rec.bytes());
  EXPECT_EQ(p.error, "");
  // Copied, because the sink's bytes go away with `rec` on return.
  Written w{rec.bytes(), {}};
  // With fewer than two records the list stays empty; begin() + 1 and end() - 1 would otherwise
  // cross.
  if (p.records.size() >= 2) w.records.assign(p.records.begin() + 1, p.records.end() - 1);
  return w;
}

// 2 x 2 pixels, straight alpha: top row red, half-transparent green; bottom row blue, white.
const uint32_t kImage[4] = {0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0xFFFFFFFF};
// A row is 2 pixels of 4 bytes, hence the 8. The view points straight into kImage, whose static
// lifetime keeps the pointer valid in every case.
ImageView image2x2() { return {reinterpret_cast<const uint8_t*>(kImage), 2, 2, 8, false}; }

}  // namespace

// One writer call with the record type and total size expected of it. The size includes the 8
// bytes of type and size that open every record.
struct SizeCase {
  const char* name;
  std::function<void(EmfWriter&)> body;
  uint32_t type, size;
};

// Plays each call into its own recording, so no case sees handles or state left by another, and
// checks that it writes exactly one record. Sizes follow from the layouts: a 16-bit polygon is 8 +
// 16 bounds + 4 count + 3 x 4 = 40 bytes and a 32-bit one 28 + 3 x 8 = 52.
TEST(EmfGdiRecords, TypesAndSizes) {
  PointL small[3] = {{1, 2}, {3, 4}, {5, 6}};
  // 70000 does not fit in a signed 16-bit coordinate, so these points need the 32-bit record
  // types.
  PointL big[3] = {{1, 2}, {70000, 4}, {5, 6}};
  RectL b{1, 2, 70000, 6};
  const SizeCase cases[] = {
      {"savedc", [](EmfWriter& e) { e.saveDC(); }, 33, 8},
      {"restoredc", [](EmfWriter& e) { e.restoreDC(-1); }, 34, 12},
      {"setworldtransform", [](EmfWriter& e) { e.setWorldTransform({}); }, 35, 32},
      {"modifyworldtransform", [](EmfWriter& e) { e.modifyWorldTransform({}, 2); }, 36, 36},
      {"setmapmode", [](EmfWriter& e) { e.setMapMode(1); }, 17, 12},
      {"setbkmode", [](EmfWriter& e) { e.setBkMode(1); }, 18, 12},
      {"setpolyfillmode", [](EmfWriter& e) { e.setPolyFillMode(2); }, 19, 12},
      {"settextalign", [](EmfWriter& e) { e.setTextAlign(0x18); }, 22, 12},
      {"settextcolor", [](EmfWriter& e) { e.setTextColor(0x112233); }, 24, 12},
      {"createpen",
       [](EmfWriter& e) {
         uint32_t ih;
         e.createPen({}, &ih);
       },
       38, 28},
      {"extcreatepen",
       [](EmfWriter& e) {
         uint32_t ih;
         LogPenEx p;
         // Style 7 is PS_USERSTYLE, the one that uses the dash entries. The two entries add 8
         // bytes to the fixed 52, giving 60.
         p.style |= 7;
         p.styleEntries = {4, 2};
         e.extCreatePen(p, &ih);
       },
       95, 60},
      {"createbrushindirect",
       [](EmfWriter& e) {
         uint32_t ih;
         e.createBrushIndirect({}, &ih);
       },
       39, 24},
      {"dibpatternbrush",
       [](EmfWriter& e) {
         uint32_t ih;
         // 32 fixed bytes, a 40-byte bitmap header and 2 x 2 x 4 = 16 bytes of pixels make 88. The
         // two blits below add the same 56 bytes to fixed parts of 80 and 108.
         e.createDibPatternBrush(image2x2(), &ih);
       },
       94, 88},
      {"extcreatefont",
       [](EmfWriter& e) {
         uint32_t ih;
         LogFontW f;
         // The name sits in a fixed field of 32 units, so its length does not change the record
         // size of 104.
         f.faceName = u"DejaVu Sans";
         e.extCreateFontIndirectW(f, &ih);
       },
       82, 104},
      {"beginpath", [](EmfWriter& e) { e.beginPath(); }, 59, 8},
      {"endpath", [](EmfWriter& e) { e.endPath(); }, 60, 8},
      {"closefigure", [](EmfWriter& e) { e.closeFigure(); }, 61, 8},
      {"movetoex",
       [](EmfWriter& e) {
         e.moveTo({1, 2});
       },
       27, 16},
      {"lineto",
       [](EmfWriter& e) {
         e.lineTo({1, 2});
       },
       54, 16},
      {"fillpath", [](EmfWriter& e) { e.fillPath({}); }, 62, 24},
      {"strokepath", [](EmfWriter& e) { e.strokePath({}); }, 64, 24},
      {"strokeandfillpath", [](EmfWriter& e) { e.strokeAndFillPath({}); }, 63, 24},
      {"polygon16",
       [&](EmfWriter& e) {
         e.polygon({1, 2, 5, 6}, small, 3);
       },
       86, 40},
      {"polygon32", [&](EmfWriter& e) { e.polygon(b, big, 3); }, 3, 52},
      {"polyline16",
       [&](EmfWriter& e) {
         e.polyline({1, 2, 5, 6}, small, 3);
       },
       87, 40},
      {"polyline32", [&](EmfWriter& e) { e.polyline(b, big, 3); }, 4, 52},
      {"polylineto16",
       [&](EmfWriter& e) {
         e.polylineTo({1, 2, 5, 6}, small, 3);
       },
       89, 40},
      {"polybezierto16",
       [&](EmfWriter& e) {
         // Three points are exactly one Bézier segment: two control points and an end point.
         e.polyBezierTo({1, 2, 5, 6}, small, 3);
       },
       88, 40},
      {"polybezierto32", [&](EmfWriter& e) { e.polyBezierTo(b, big, 3); }, 5, 52},
      {"selectclippath", [](EmfWriter& e) { e.selectClipPath(1); }, 67, 12},
      {"resetclip", [](EmfWriter& e) { e.resetClip(); }, 75, 16},
      {"intersectcliprect",
       [](EmfWriter& e) {
         e.intersectClipRect({0, 0, 9, 9});
       },
       30, 24},
      {"stretchdibits", [](EmfWriter& e) { e.stretchDIBits({}, image2x2()); }, 81, 136},
      {"alphablend", [](EmfWriter& e) { e.alphaBlend({}, image2x2()); }, 114, 164},
  };
  for (const SizeCase& c : cases) {
    Written w = record(c.body);
    // ASSERT, because the next lines index records[0]; a failure here also skips the remaining
    // cases.
    ASSERT_EQ(w.records.size(), 1u) << c.name;
    EXPECT_EQ(w.records[0].type, c.type) << c.name;
    EXPECT_EQ(w.records[0].size, c.size) << c.name;
  }
}

// Checks that the polygon counts come before one run of points shared by all polygons. The fixed
// part is 32 bytes, followed by two 4-byte counts and seven 4-byte points.
TEST(EmfGdiRecords, PolyPolygonCountsThenPoints) {
  // A triangle and then a four-sided figure, stored back to back; only `counts` tells where one
  // ends.
  PointL pts[7] = {{0, 0}, {9, 0}, {9, 9}, {2, 2}, {5, 2}, {5, 5}, {2, 5}};
  uint32_t counts[2] = {3, 4};
  Written w = record([&](EmfWriter& e) { e.polyPolygon({0, 0, 9, 9}, counts, 2, pts); });
  ASSERT_EQ(w.records.size(), 1u);
  size_t at = w.records[0].offset;
  EXPECT_EQ(w.records[0].type, 91u);
  EXPECT_EQ(w.records[0].size, 32u + 8 + 28);
  EXPECT_EQ(u32at(w.bytes, at + 24), 2u);
  EXPECT_EQ(u32at(w.bytes, at + 28), 7u);
  EXPECT_EQ(u32at(w.bytes, at + 32), 3u);
  EXPECT_EQ(u32at(w.bytes, at + 36), 4u);
  // The points start at 40, after the two counts, and take 4 bytes each. The fourth is the first
  // point of the second polygon.
  EXPECT_EQ(int16_t(u16at(w.bytes, at + 40 + 4 * 3)), 2);      // fourth point x
  EXPECT_EQ(int16_t(u16at(w.bytes, at + 40 + 4 * 6 + 2)), 5);  // last point y
}

// Checks the region data: 16 bytes of record fields, a 32-byte region header, then 16 bytes per
// rectangle. The header's bounds must be the union of both rectangles, so right is max(10, 20) =
// 20 and bottom is max(5, 8) = 8.
TEST(EmfGdiRecords, ClipRegionRectanglesAndBounds) {
  RectL rects[2] = {{0, 0, 10, 5}, {3, 5, 20, 8}};
  Written w = record([&](EmfWriter& e) { e.extSelectClipRgn(1, rects, 2); });
  ASSERT_EQ(w.records.size(), 1u);
  size_t at = w.records[0].offset;
  EXPECT_EQ(w.records[0].size, 16u + 32 + 32);
  EXPECT_EQ(u32at(w.bytes, at + 8), 64u);  // RgnDataSize
  EXPECT_EQ(u32at(w.bytes, at + 12), 1u);  // RGN_AND
  EXPECT_EQ(u32at(w.bytes, at + 16), 32u);
  EXPECT_EQ(u32at(w.bytes, at + 20), 1u);
  EXPECT_EQ(u32at(w.bytes, at + 24), 2u);
  EXPECT_EQ(u32at(w.bytes, at + 28), 32u);
  EXPECT_EQ(i32at(w.bytes, at + 40), 20);  // bounds right
  EXPECT_EQ(i32at(w.bytes, at + 44), 8);   // bounds bottom
  // Rectangles start at 48, so this is the left edge of the second one.
  EXPECT_EQ(i32at(w.bytes, at + 48 + 16), 3);
}

// Checks that the string and the advances are found through the offsets stored in the record,
// first without a rectangle and then with one.
TEST(EmfGdiRecords, TextStringAndAdvancesAtTheirOffsets) {
  TextOut t;
  t.bounds = {10, 10, 40, 30};
  t.reference = {10, 30};
  t.text = u"Hi!";
  t.dx = {7, 3, 5};
  Written w = record([&](EmfWriter& e) { e.extTextOutW(t); });
  ASSERT_EQ(w.records.size(), 1u);
  size_t at = w.records[0].offset;
  EXPECT_EQ(w.records[0].type, 84u);
  // 60 fixed bytes, 3 units of text padded from 6 to 8, and three 4-byte advances.
  EXPECT_EQ(w.records[0].size, 80u);
  EXPECT_EQ(i32at(w.bytes, at + 36), 10);
  EXPECT_EQ(i32at(w.bytes, at + 40), 30);
  EXPECT_EQ(u32at(w.bytes, at + 44), 3u);
  uint32_t offString = u32at(w.bytes, at + 48), offDx = u32at(w.bytes, at + 56);
  // This flag says that the rectangle is left out, which is why the advance offset is read at 56
  // and not 16 bytes later.
  EXPECT_EQ(u32at(w.bytes, at + 52), 0x100u);
  EXPECT_EQ(offString, 60u);
  EXPECT_EQ(offDx, 68u);
  EXPECT_EQ(u16at(w.bytes, at + offString), u'H');
  EXPECT_EQ(u16at(w.bytes, at + offString + 4), u'!');
  EXPECT_EQ(i32at(w.bytes, at + offDx + 8), 5);
  // With a rectangle the string moves to 76.
  t.options = 0x4;
  t.rect = {1, 2, 3, 4};
  Written r = record([&](EmfWriter& e) { e.extTextOutW(t); });
  EXPECT_EQ(u32at(r.bytes, r.records[0].offset + 48), 76u);
  // The rectangle now occupies 56 to 71, and its left edge is the first value there.
  EXPECT_EQ(i32at(r.bytes, r.records[0].offset + 56), 1);
}

// Writes the same image through both blits and compares offsets, row order and alpha.
// stretchDIBits() keeps the straight colours, while alphaBlend() must store them multiplied by
// alpha.
TEST(EmfGdiRecords, ImagesAreBottomUpWithTheRightAlpha) {
  BlitGeometry g;
  g.bounds = {0, 0, 3, 3};
  g.cxDest = g.cyDest = 4;
  g.cxSrc = g.cySrc = 2;
  Written s = record([&](EmfWriter& e) { e.stretchDIBits(g, image2x2()); });
  size_t at = s.records[0].offset;
  EXPECT_EQ(u32at(s.bytes, at + 48), 80u);   // offBmi
  EXPECT_EQ(u32at(s.bytes, at + 56), 120u);  // offBits
  // Pixel bytes: 2 rows of 2 pixels at 4 bytes.
  EXPECT_EQ(u32at(s.bytes, at + 60), 16u);
  EXPECT_EQ(u32at(s.bytes, at + 68), 0x00CC0020u);
  EXPECT_EQ(i32at(s.bytes, at + 72), 4);
  EXPECT_EQ(i32at(s.bytes, at + 80 + 8), 2);  // biHeight > 0: bottom-up
  EXPECT_EQ(u16at(s.bytes, at + 80 + 14), 32u);
  // The first DIB row is the image's bottom row.
  EXPECT_EQ(u32at(s.bytes, at + 120), 0xFF0000FFu);
  // 12 is one 8-byte row plus one pixel: the right pixel of the image's top row, still with
  // straight alpha.
  EXPECT_EQ(u32at(s.bytes, at + 120 + 12), 0x8000FF00u);

  // The constant alpha of 200 goes into the record's blend field only; the stored pixel below
  // keeps its own alpha of 0x80.
  Written a = record([&](EmfWriter& e) { e.alphaBlend(g, image2x2(), 200); });
  at = a.records[0].offset;
  EXPECT_EQ(a.bytes[at + 42], 200);  // SrcConstantAlpha
  EXPECT_EQ(a.bytes[at + 43], 1);    // AC_SRC_ALPHA
  EXPECT_EQ(u32at(a.bytes, at + 84), 108u);
  EXPECT_EQ(u32at(a.bytes, at + 92), 148u);
  // Premultiplied for the blend: half-transparent green becomes 0x80008000.
  EXPECT_EQ(u32at(a.bytes, at + 148 + 12), 0x80008000u);
}

// The face name field holds 32 units including its terminator, so a name of 40 units keeps 31 and
// unit 31 is zero. The font structure starts at 12, after the handle, which puts the height at 12,
// the weight at 28 and the name at 40.
TEST(EmfGdiRecords, FontFaceNameIsNulTerminatedAndCut) {
  LogFontW f;
  f.height = -24;
  f.weight = 700;
  f.faceName = std::u16string(40, u'x');
  Written w = record([&](EmfWriter& e) {
    uint32_t ih;
    e.extCreateFontIndirectW(f, &ih);
  });
  size_t at = w.records[0].offset;
  EXPECT_EQ(u32at(w.bytes, at + 8), 1u);
  EXPECT_EQ(i32at(w.bytes, at + 12), -24);
  EXPECT_EQ(i32at(w.bytes, at + 28), 700);
  EXPECT_EQ(u16at(w.bytes, at + 40 + 2 * 30), u'x');
  EXPECT_EQ(u16at(w.bytes, at + 40 + 2 * 31), 0u);
}

// Follows handle numbers through creation and deletion. Indices start at 1, pens and brushes share
// one table, and a new object takes the smallest index that is free.
TEST(EmfGdiRecords, HandlesReuseTheLowestFreeIndex) {
  MemoryRecording rec;
  EmfWriter& e = *rec.emf;
  e.start();
  uint32_t a, b, c, d, f;
  e.createBrushIndirect({}, &a);
  e.createPen({}, &b);
  e.createBrushIndirect({}, &c);
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(b, 2u);
  EXPECT_EQ(c, 3u);
  e.selectObject(0x80000000u);  // a stock brush back in before deleting
  e.deleteObject(b);
  e.createPen({}, &d);
  EXPECT_EQ(d, 2u);
  e.deleteObject(a);
  e.deleteObject(c);
  // 1 and 3 are free here while 2 is still held by `d`. Taking 1 leaves 3 free for the refusals
  // below.
  e.createPen({}, &f);
  EXPECT_EQ(f, 1u);
  // Selecting or deleting a free index is refused and writes nothing.
  uint32_t before = e.recordCount();
  EXPECT_EQ(e.selectObject(3), Gdiplus::InvalidParameter);
  EXPECT_EQ(e.deleteObject(3), Gdiplus::InvalidParameter);
  EXPECT_EQ(e.selectObject(0), Gdiplus::InvalidParameter);
  EXPECT_EQ(e.recordCount(), before);
  // A refused handle does not spoil the recording: finish() still succeeds.
  ASSERT_EQ(e.finish(), Gdiplus::Ok);
  // The count is the highest index plus the reserved 0, not the number of live objects, of which
  // only two remain.
  EXPECT_EQ(u16at(rec.bytes(), 56), 4u);  // highest index ever used was 3
}

// Checks how a path of points and type bytes turns into records: a start gives a move, a run of
// equal segments gives one record, and the close flag gives a separate close record. Coordinates
// are multiplied by the last argument, 16 here.
TEST(EmfGdiRecords, PathFiguresFromPlatformPath) {
  // A closed figure: start, two lines, one Bézier closing; then a lone start.
  PointF pts[7] = {{1, 1}, {4, 1}, {4, 4}, {3, 5}, {2, 5}, {1, 4}, {8.5f, 8.25f}};
  // 0 starts a figure, 1 is a line and 3 a Bézier point; 0x80 closes the figure at that point.
  uint8_t types[7] = {0, 1, 1, 3, 3, 3 | 0x80, 0};
  Written w = record([&](EmfWriter& e) { EXPECT_EQ(e.pathFigures({0, 0, 9, 9}, {pts, types, 7}, 16), Gdiplus::Ok); });
  std::vector<uint32_t> seen;
  for (const EmfRecord& r : w.records) seen.push_back(r.type);
  EXPECT_EQ(seen, (std::vector<uint32_t>{27, 89, 88, 61, 27}));
  EXPECT_EQ(i32at(w.bytes, w.records[0].offset + 8), 16);
  EXPECT_EQ(u32at(w.bytes, w.records[1].offset + 24), 2u);
  // Points start at 28 after bounds and count; this is the second point's y, 4 x 16 = 64.
  EXPECT_EQ(int16_t(u16at(w.bytes, w.records[1].offset + 28 + 4 + 2)), 64);
  EXPECT_EQ(u32at(w.bytes, w.records[2].offset + 24), 3u);
  EXPECT_EQ(i32at(w.bytes, w.records[4].offset + 8), 136);  // 8.5 x 16
  EXPECT_EQ(i32at(w.bytes, w.records[4].offset + 12), 132);
}

// Checks that rejected arguments leave no record behind and, unlike a call in the wrong state, do
// not make later calls fail.
TEST(EmfGdiRecords, BadArgumentsWriteNothingAndTheRecordingGoesOn) {
  PointF pts[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  // Only two Bézier points follow the start, and a segment needs three.
  uint8_t badBezier[3] = {0, 3, 3};
  uint8_t noStart[2] = {1, 1};
  // The close flag sits on the first of three Bézier points, in the middle of a segment.
  uint8_t closedMidBezier[4] = {0, 3 | 0x80, 3, 3};
  // NaN cannot be turned into an integer device coordinate.
  PointF nan[2] = {{0, 0}, {NAN, 0}};
  uint8_t two[2] = {0, 1};
  PointL p[2] = {{0, 0}, {1, 1}};
  uint32_t zero = 0;
  Written w = record([&](EmfWriter& e) {
    EXPECT_EQ(e.pathFigures({}, {pts, badBezier, 3}, 1), Gdiplus::InvalidParameter);
    EXPECT_EQ(e.pathFigures({}, {pts, noStart, 2}, 1), Gdiplus::InvalidParameter);
    EXPECT_EQ(e.pathFigures({}, {pts, closedMidBezier, 4}, 1), Gdiplus::InvalidParameter);
    EXPECT_EQ(e.pathFigures({}, {nan, two, 2}, 1), Gdiplus::InvalidParameter);
    EXPECT_EQ(e.polyBezierTo({}, p, 2), Gdiplus::InvalidParameter);
    EXPECT_EQ(e.polygon({}, p, 0), Gdiplus::InvalidParameter);
    EXPECT_EQ(e.polyPolygon({}, &zero, 1, p), Gdiplus::InvalidParameter);
    EXPECT_EQ(e.extSelectClipRgn(1, nullptr, 0), Gdiplus::InvalidParameter);
    EXPECT_EQ(e.modifyWorldTransform({}, 9), Gdiplus::InvalidParameter);
    EXPECT_EQ(e.stretchDIBits({}, ImageView{}), Gdiplus::InvalidParameter);
    // Must still succeed after ten refusals, and supplies the one record counted below.
    EXPECT_EQ(e.saveDC(), Gdiplus::Ok);
  });
  ASSERT_EQ(w.records.size(), 1u);
  EXPECT_EQ(w.records[0].type, 33u);
}
