// Every drawing call reaches the file for each kind of metafile; the file
// structure holds (sizes, counts, end records, reused slots); files and
// memory recordings hold the same bytes; failures leave no file.
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "platform/gdiplus/metafile/recording_test_support.h"

using namespace qvtest;
using Gdiplus::Ok;

namespace {

// EMF records that draw.
constexpr uint32_t kFillPath = 62, kStrokePath = 64, kStretchDIBits = 81, kAlphaBlend = 114, kComment = 70, kEof = 14,
                   kHeader = 1, kExtSelectClipRgn = 75, kCreateDibPatternBrush = 94;
// EMF+ records.
constexpr uint16_t kPlusHeader = 0x4001, kPlusEof = 0x4002, kPlusObject = 0x4008, kPlusClear = 0x4009,
                   kPlusFillRects = 0x400A, kPlusFillPath = 0x4014, kPlusDrawPath = 0x4015,
                   kPlusDrawImagePoints = 0x401B, kPlusSetAntiAlias = 0x401E, kPlusSetClipRect = 0x4032,
                   kPlusSetClipRegion = 0x4034, kPlusSetWorldTransform = 0x402A;

// Sets, so that count() gives 0 or 1 and can be summed over the records.
const std::set<uint32_t> kGdiDraws = {kFillPath, kStrokePath, kStretchDIBits, kAlphaBlend};
const std::set<uint16_t> kPlusDraws = {kPlusClear, kPlusFillRects, kPlusFillPath, kPlusDrawPath, kPlusDrawImagePoints};

// What a scene draws with; all made before recording and deleted after.
struct Paint {
  GpSolidFill* solid = nullptr;
  GpSolidFill* translucent = nullptr;
  GpHatch* hatch = nullptr;
  GpTexture* texture = nullptr;
  GpPen* pen = nullptr;
  GpBitmap* bitmap = nullptr;
  GpImageAttributes* faded = nullptr;
  GpFontFamily* family = nullptr;
  GpFont* font = nullptr;
  GpPath* path = nullptr;
  // GDI+ requires a Scan0 buffer to outlive its bitmap. The destructor body disposes of the bitmap
  // before this member goes away.
  uint32_t pixels[16];

  Paint() {
    // Pixels 0, 3, 6, 9, 12 and 15 are half-transparent red and the rest opaque, so the bitmap and
    // the texture made from it have real alpha to record.
    for (int i = 0; i < 16; ++i) pixels[i] = i % 3 ? 0xFF2080C0u : 0x80FF0000u;
    EXPECT_EQ(GdipCreateSolidFill(0xFF3060A0, &solid), Ok);
    EXPECT_EQ(GdipCreateSolidFill(0x803060A0, &translucent), Ok);
    EXPECT_EQ(GdipCreateHatchBrush(Gdiplus::HatchStyleDiagonalBrick, 0xFF000000, 0xFFFFFF00, &hatch), Ok);
    // The stride of 16 is 4 pixels of 4 bytes.
    EXPECT_EQ(GdipCreateBitmapFromScan0(4, 4, 16, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(pixels), &bitmap), Ok);
    EXPECT_EQ(GdipCreateTexture(bitmap, Gdiplus::WrapModeTile, &texture), Ok);
    EXPECT_EQ(GdipCreatePen1(0xFF102030, 3, Gdiplus::UnitPixel, &pen), Ok);
    EXPECT_EQ(GdipSetPenLineJoin(pen, Gdiplus::LineJoinRound), Ok);
    EXPECT_EQ(GdipCreateImageAttributes(&faded), Ok);
    Gdiplus::ColorMatrix cm = {};
    for (int i = 0; i < 5; ++i) cm.m[i][i] = 1;
    // The matrix is the identity except for alpha, which is halved: colours stay as they are and
    // opaque pixels come out at half strength.
    cm.m[3][3] = 0.5f;
    EXPECT_EQ(GdipSetImageAttributesColorMatrix(faded, Gdiplus::ColorAdjustTypeDefault, TRUE, &cm, nullptr,
                                                Gdiplus::ColorMatrixFlagsDefault),
              Ok);
    EXPECT_EQ(GdipGetGenericFontFamilySansSerif(&family), Ok);
    EXPECT_EQ(GdipCreateFont(family, 16, 0, Gdiplus::UnitPixel, &font), Ok);
    EXPECT_EQ(GdipCreatePath(Gdiplus::FillModeWinding, &path), Ok);
    EXPECT_EQ(GdipAddPathEllipseI(path, 10, 10, 30, 20), Ok);
    EXPECT_EQ(GdipAddPathBezierI(path, 50, 50, 60, 20, 70, 80, 90, 50), Ok);
  }
  ~Paint() {
    GdipDeleteBrush(solid);
    GdipDeleteBrush(translucent);
    GdipDeleteBrush(hatch);
    GdipDeleteBrush(texture);
    GdipDeletePen(pen);
    GdipDisposeImage(bitmap);
    GdipDisposeImageAttributes(faded);
    GdipDeleteFont(font);
    GdipDeleteFontFamily(family);
    GdipDeletePath(path);
  }
};

struct Call {
  const char* name;
  // Takes the Graphics and Paint at call time, so one table serves each recording, and returns the
  // status for the test to check.
  std::function<GpStatus(GpGraphics*, Paint&)> draw;
  bool image;  // drawn as an image record rather than a fill or stroke
};

// The table that EveryDrawingCallIsRecorded walks; a new drawing call is covered by adding a row
// here. The point arrays are captured by copy because the lambdas outlive this function's locals.
std::vector<Call> everyCall() {
  GpPoint tri[3] = {{10, 10}, {60, 15}, {30, 50}};
  GpPoint zig[4] = {{5, 5}, {40, 30}, {60, 5}, {90, 40}};
  return {
      {"FillRectangle", [](GpGraphics* g, Paint& p) { return GdipFillRectangle(g, p.solid, 5.5f, 6, 40, 20); }, false},
      {"FillRectanglesI",
       [](GpGraphics* g, Paint& p) {
         GpRect r[2] = {{0, 0, 10, 10}, {20, 20, 5, 5}};
         return GdipFillRectanglesI(g, p.translucent, r, 2);
       },
       false},
      {"FillPolygonI",
       [tri](GpGraphics* g, Paint& p) { return GdipFillPolygonI(g, p.solid, tri, 3, Gdiplus::FillModeAlternate); },
       false},
      {"FillEllipse hatch", [](GpGraphics* g, Paint& p) { return GdipFillEllipse(g, p.hatch, 0, 0, 50, 30); }, false},
      {"FillPie texture", [](GpGraphics* g, Paint& p) { return GdipFillPie(g, p.texture, 0, 0, 80, 60, 30, 120); },
       false},
      {"FillPath winding", [](GpGraphics* g, Paint& p) { return GdipFillPath(g, p.solid, p.path); }, false},
      {"DrawLineI", [](GpGraphics* g, Paint& p) { return GdipDrawLineI(g, p.pen, 0, 0, 90, 40); }, false},
      {"DrawLinesI", [zig](GpGraphics* g, Paint& p) { return GdipDrawLinesI(g, p.pen, zig, 4); }, false},
      {"DrawRectangleI", [](GpGraphics* g, Paint& p) { return GdipDrawRectangleI(g, p.pen, 3, 4, 50, 20); }, false},
      {"DrawEllipseI", [](GpGraphics* g, Paint& p) { return GdipDrawEllipseI(g, p.pen, 3, 4, 50, 20); }, false},
      {"DrawArcI", [](GpGraphics* g, Paint& p) { return GdipDrawArcI(g, p.pen, 3, 4, 50, 20, 10, 200); }, false},
      {"DrawPieI", [](GpGraphics* g, Paint& p) { return GdipDrawPieI(g, p.pen, 3, 4, 50, 20, 10, 200); }, false},
      {"DrawPath", [](GpGraphics* g, Paint& p) { return GdipDrawPath(g, p.pen, p.path); }, false},
      {"GraphicsClear", [](GpGraphics* g, Paint&) { return GdipGraphicsClear(g, 0xFFEEDDCC); }, false},
      {"DrawString",
       [](GpGraphics* g, Paint& p) {
         // A layout rectangle of zero width and height sets no limit, so the text is neither
         // wrapped nor cut.
         Gdiplus::RectF at(10, 10, 0, 0);
         return GdipDrawString(g, u"Quay", 4, p.font, &at, nullptr, p.solid);
       },
       false},
      {"DrawImageRectI", [](GpGraphics* g, Paint& p) { return GdipDrawImageRectI(g, p.bitmap, 10, 10, 40, 40); }, true},
      {"DrawImageRectRectI faded",
       [](GpGraphics* g, Paint& p) {
         // Stretches the inner 2 x 2 pixels of the bitmap to 30 x 20, which covers a source
         // rectangle and image attributes in a single call.
         return GdipDrawImageRectRectI(g, p.bitmap, 0, 0, 30, 20, 1, 1, 2, 2, Gdiplus::UnitPixel, p.faded, nullptr,
                                       nullptr);
       },
       true},
  };
}

// Returns a finished recording: the Graphics is deleted here, so the caller can take the header or
// bytes at once and must dispose of the metafile. The frame and description are fixed, and the
// file test repeats them so as to compare bytes.
GpMetafile* record(HDC ref, int type, const std::function<void(GpGraphics*)>& draw) {
  GpMetafile* m = nullptr;
  GpRect frame(0, 0, 100, 80);
  EXPECT_EQ(GdipRecordMetafileI(ref, Gdiplus::EmfType(type), &frame, Gdiplus::MetafileFrameUnitPixel,
                                recordingDescriptionW(), &m),
            Ok);
  GpGraphics* g = nullptr;
  EXPECT_EQ(GdipGetImageGraphicsContext(m, &g), Ok);
  draw(g);
  EXPECT_EQ(GdipDeleteGraphics(g), Ok);
  return m;
}

std::vector<uint8_t> recordBytes(HDC ref, int type, const std::function<void(GpGraphics*)>& draw) {
  GpMetafile* m = record(ref, type, draw);
  std::vector<uint8_t> b = hemfBytes(m);
  EXPECT_EQ(GdipDisposeImage(m), Ok);
  return b;
}

// The structure every finished file has.
void expectSoundFile(const std::vector<uint8_t>& b, int type) {
  ParsedEmf p = parseEmf(b);
  // A failed ASSERT returns from this helper and not from the calling test, which runs on.
  ASSERT_EQ(p.error, "");
  ASSERT_GE(p.records.size(), 2u);
  EXPECT_EQ(p.records.front().type, kHeader);
  EXPECT_EQ(p.records.back().type, kEof);
  EXPECT_EQ(u32at(b, 48), b.size());
  EXPECT_EQ(u32at(b, 52), p.records.size());
  // A GDI-only file must hold no comment records whatever, so the EMF+ checks below do not apply
  // to it.
  if (type == Gdiplus::EmfTypeEmfOnly) {
    EXPECT_EQ(countRecords(p, kComment), 0u);
    return;
  }
  ASSERT_GE(p.plus.size(), 2u);
  // The EMF+ header is the record right after EMR_HEADER, EmfPlusEndOfFile
  // the last EMF+ record, in a comment just before EMR_EOF.
  EXPECT_EQ(p.plus.front().type, kPlusHeader);
  // The comment field is the index of the EMF record that holds the EMF+ record; EMR_HEADER is 0,
  // so 1 is the next one.
  EXPECT_EQ(p.plus.front().comment, 1u);
  // Bit 0 of the header's flags marks a dual file, whose GDI records draw the whole picture by
  // themselves.
  EXPECT_EQ(p.plus.front().flags, type == Gdiplus::EmfTypeEmfPlusDual ? 1 : 0);
  // After the 12-byte record header come the version and the EMF+ flags, four bytes each, which
  // puts the horizontal resolution at 20.
  EXPECT_EQ(u32at(b, p.plus.front().offset + 20), 96u);  // the reference DC's resolution
  EXPECT_EQ(p.plus.back().type, kPlusEof);
  // With 10 records, EMR_EOF is number 9 and the comment must be number 8.
  EXPECT_EQ(p.plus.back().comment, p.records.size() - 2);
}

// Joins the fixture's reference DC to a parameter, the EmfType, so that each test below runs once
// for each kind of file.
class RecordingSceneTest : public RecordingTest, public ::testing::WithParamInterface<int> {};

// Gives every call in the table a recording of its own. A call that returned Ok but wrote nothing
// is caught by counting drawing records, and is not hidden by its neighbours.
TEST_P(RecordingSceneTest, EveryDrawingCallIsRecorded) {
  const int type = GetParam();
  Paint paint;
  for (const Call& c : everyCall()) {
    SCOPED_TRACE(c.name);
    // Starts as an error, so a callback that did not run cannot pass for a success. The status
    // leaves through the capture because the callback returns nothing.
    GpStatus drawn = Gdiplus::GenericError;
    std::vector<uint8_t> b = recordBytes(ref_.dc(), type, [&](GpGraphics* g) { drawn = c.draw(g, paint); });
    EXPECT_EQ(drawn, Ok);
    expectSoundFile(b, type);
    ParsedEmf p = parseEmf(b);
    size_t gdi = 0, plus = 0;
    for (const EmfRecord& r : p.records) gdi += kGdiDraws.count(r.type);
    for (const PlusRecord& r : p.plus) plus += kPlusDraws.count(r.type);
    // Compares two truths: drawing records must be present where the type has that half and absent
    // where it does not. A dual file needs both.
    EXPECT_EQ(gdi > 0, type != Gdiplus::EmfTypeEmfPlusOnly) << gdi << " GDI drawing records";
    EXPECT_EQ(plus > 0, type != Gdiplus::EmfTypeEmfOnly) << plus << " EMF+ drawing records";
    if (c.image) {
      // Either GDI record will do, so the test does not fix which one a given image takes.
      EXPECT_EQ(countRecords(p, kStretchDIBits) + countRecords(p, kAlphaBlend) > 0,
                type != Gdiplus::EmfTypeEmfPlusOnly);
      EXPECT_EQ(countPlus(p, kPlusDrawImagePoints) > 0, type != Gdiplus::EmfTypeEmfOnly);
    }
    // Something was drawn inside the frame: the bounds are not empty.
    EXPECT_LE(i32at(b, 8), i32at(b, 16));
    // Bounds are inclusive, so equal edges still mean one pixel; empty bounds have right below
    // left.
    EXPECT_LE(i32at(b, 12), i32at(b, 20));
  }
}

// Sets up state through several calls and then makes a single fill, so that the order of records
// in the file can be compared with it.
TEST_P(RecordingSceneTest, StateAndClipReachTheFileBeforeTheDrawThatUsesThem) {
  const int type = GetParam();
  Paint paint;
  std::vector<uint8_t> b = recordBytes(ref_.dc(), type, [&](GpGraphics* g) {
    EXPECT_EQ(GdipSetSmoothingMode(g, Gdiplus::SmoothingModeAntiAlias), Ok);
    EXPECT_EQ(GdipSetClipRectI(g, 10, 10, 50, 40, Gdiplus::CombineModeReplace), Ok);
    // 10,10 to 60,50 joined with 30,0 to 80,30 is not a rectangle, so the region needs two or
    // more; a count of 1 would mean its bounding box was written. Both clips come before the
    // rotation and so stay upright.
    EXPECT_EQ(GdipSetClipRectI(g, 30, 0, 50, 30, Gdiplus::CombineModeUnion), Ok);
    EXPECT_EQ(GdipRotateWorldTransform(g, 30, Gdiplus::MatrixOrderPrepend), Ok);
    EXPECT_EQ(GdipFillRectangle(g, paint.solid, 0, 0, 100, 100), Ok);
  });
  expectSoundFile(b, type);
  ParsedEmf p = parseEmf(b);
  if (type != Gdiplus::EmfTypeEmfPlusOnly) {
    // Region data in device pixels: the union is two bands of rectangles.
    ASSERT_EQ(countRecords(p, kExtSelectClipRgn), 2u);  // reset, then AND
    // Both indexes end on the last match. For the clip that is the AND record, since the reset
    // comes first.
    size_t fill = 0, clip = 0;
    for (size_t i = 0; i < p.records.size(); ++i) {
      if (p.records[i].type == kExtSelectClipRgn) clip = i;
      if (p.records[i].type == kFillPath) fill = i;
    }
    EXPECT_LT(clip, fill);
    // The mode is at offset 12. The region data starts at 16, and its third field, at 24, is the
    // number of rectangles.
    EXPECT_EQ(u32at(b, p.records[clip].offset + 12), 1u);  // RGN_AND
    EXPECT_GE(u32at(b, p.records[clip].offset + 24), 2u);  // rectangles
  }
  if (type != Gdiplus::EmfTypeEmfOnly) {
    // 0 stands for "not found", which works because index 0 is the EMF+ header.
    size_t aa = 0, clip = 0, world = 0, fill = 0;
    for (size_t i = 0; i < p.plus.size(); ++i) {
      uint16_t t = p.plus[i].type;
      if (t == kPlusSetAntiAlias) aa = i;
      if (t == kPlusSetClipRegion || t == kPlusSetClipRect) clip = i;
      if (t == kPlusSetWorldTransform) world = i;
      if (t == kPlusFillRects) fill = i;
    }
    ASSERT_GT(fill, 0u);
    EXPECT_GT(aa, 0u);
    EXPECT_LT(aa, fill);
    EXPECT_GT(clip, 0u);
    EXPECT_LT(clip, fill);
    // The mode is stored above the on bit: 4 shifted left by one, plus 1, is 9.
    EXPECT_EQ(p.plus[aa].flags, (4 << 1) | 1);  // SmoothingModeAntiAlias, on
    // The world transform: a 30 degree turn.
    EXPECT_NEAR(f32at(b, p.plus[world].offset + 12), 0.866f, 1e-3);
    // The matrix starts at offset 12 with m11, the cosine of 30 degrees, so m12 at 16 is the sine,
    // 0.5.
    EXPECT_NEAR(f32at(b, p.plus[world].offset + 16), 0.5f, 1e-3);
  }
}

// Makes more objects than a table can hold at once, to show that slots are taken over in turn and
// that objects still in use are not written again.
TEST_P(RecordingSceneTest, ObjectSlotsAreReusedAcrossDraws) {
  const int type = GetParam();
  Paint paint;
  std::vector<uint8_t> b = recordBytes(ref_.dc(), type, [&](GpGraphics* g) {
    for (int i = 0; i < 200; ++i) {
      // The brush changes on each round. The positions give 50 different ellipses and the line
      // below 70 different lines, which makes the 120 paths counted further down.
      EXPECT_EQ(GdipFillEllipseI(g, i % 2 ? static_cast<GpBrush*>(paint.hatch) : paint.texture, i % 50, 3, 20, 10), Ok);
      EXPECT_EQ(GdipDrawLineI(g, paint.pen, 0, i % 70, 90, 5), Ok);
    }
  });
  expectSoundFile(b, type);
  ParsedEmf p = parseEmf(b);
  // GDI: one pen and one brush at a time, so the table stays small.
  if (type != Gdiplus::EmfTypeEmfPlusOnly) {
    // nHandles counts the reserved entry 0, so one pen and one brush make 3.
    EXPECT_LE(u16at(b, 56), 3u);
    EXPECT_EQ(countRecords(p, kCreateDibPatternBrush), 200u);  // one each time the brush changes
  }
  // EMF+: the hatch, texture and pen objects, defined once each while they
  // stay in use; 120 different paths go through the 64 slots, so slots are
  // redefined; a path drawn again while its slot holds it is not.
  if (type != Gdiplus::EmfTypeEmfOnly) {
    std::map<uint16_t, int> definitions;
    size_t brushes = 0, pens = 0, paths = 0;
    for (const PlusRecord& r : p.plus)
      if (r.type == kPlusObject) {
        // The low byte of the flags is the slot and the next seven bits the kind: 1 brush, 2 pen,
        // 3 path, 5 image. The top bit marks a continued object and is masked off.
        ++definitions[r.flags & 0xFF];
        int kind = (r.flags >> 8) & 0x7F;
        brushes += kind == 1, pens += kind == 2, paths += kind == 3;
      }
    EXPECT_EQ(brushes, 2u);
    EXPECT_EQ(pens, 1u);
    EXPECT_GT(paths, 64u);
    // 200 rounds of two paths would write 400 if none were reused, so this is the upper limit.
    EXPECT_LE(paths, 400u);
    int redefined = 0;
    // Counts slots defined more than once, not the definitions themselves.
    for (const auto& d : definitions) redefined += d.second > 1;
    EXPECT_GT(redefined, 0);
  }
}

// The counterpart of the test above: with nothing changing between draws, the object count must
// stay flat while the drawing records grow.
TEST_P(RecordingSceneTest, TheSameShapeAgainReusesItsObjects) {
  const int type = GetParam();
  if (type == Gdiplus::EmfTypeEmfOnly) GTEST_SKIP() << "GDI-only files hold no EMF+ objects";
  Paint paint;
  std::vector<uint8_t> b = recordBytes(ref_.dc(), type, [&](GpGraphics* g) {
    for (int i = 0; i < 100; ++i) EXPECT_EQ(GdipFillEllipseI(g, paint.hatch, 3, 3, 20, 10), Ok);
  });
  ParsedEmf p = parseEmf(b);
  EXPECT_EQ(countPlus(p, kPlusObject), 2u);  // the brush and the path, once
  // Objects are shared but the draws are not merged: 100 calls leave 100 records.
  EXPECT_EQ(countPlus(p, kPlusFillPath), 100u);
}

INSTANTIATE_TEST_SUITE_P(EachEmfType, RecordingSceneTest,
                         ::testing::Values(int(Gdiplus::EmfTypeEmfOnly), int(Gdiplus::EmfTypeEmfPlusOnly),
                                           int(Gdiplus::EmfTypeEmfPlusDual)),
                         [](const ::testing::TestParamInfo<int>& i) {
                           // Readable suffixes in place of indexes; 3, 4 and 5 are the EmfType
                           // values listed above.
                           return i.param == 3 ? "EmfOnly" : i.param == 4 ? "EmfPlusOnly" : "EmfPlusDual";
                         });

// ---- files ------------------------------------------------------------------

std::string tempDir() {
  // mkdtemp writes the name it chose over the X's, so this has to be a writable array and not a
  // literal.
  char tmpl[] = "/tmp/qv_mf_XXXXXX";
  const char* d = mkdtemp(tmpl);
  EXPECT_NE(d, nullptr);
  return d ? d : "/tmp";
}

// A file that cannot be opened reads as empty, so callers see a failed comparison or parse and no
// exception.
std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Names in a folder, hidden ones included.
size_t entries(const std::string& dir) {
  size_t n = 0;
  // A folder that cannot be opened counts as 0 entries.
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) ++n;
    closedir(d);
  }
  return n;
}

// Widens byte by byte and decodes nothing, so it suits ASCII paths; the test with other characters
// appends a u"" literal instead.
std::u16string wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class RecordingFileTest : public RecordingTest {
 protected:
  void TearDown() override {
    std::string cmd = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(system(cmd.c_str()), 0);
    RecordingTest::TearDown();
  }
  // GoogleTest builds a new fixture for each test, so each gets a folder of its own and the entry
  // counts start from nothing.
  std::string dir_ = tempDir();
};

// One hatch fill, one stroke and one image. It is shared so that the file recording and the memory
// recording get identical calls, without which their bytes could not be compared.
void drawSample(GpGraphics* g, Paint& paint) {
  EXPECT_EQ(GdipFillRectangleI(g, paint.hatch, 5, 5, 60, 40), Ok);
  EXPECT_EQ(GdipDrawEllipseI(g, paint.pen, 10, 10, 50, 30), Ok);
  EXPECT_EQ(GdipDrawImageRectI(g, paint.bitmap, 40, 40, 20, 20), Ok);
}

// Holds three copies of one picture against each other: the file on disk, the bytes the file's
// metafile hands out, and a separate memory recording.
TEST_F(RecordingFileTest, FileAppearsWhenTheGraphicsGoesAndHoldsTheMemoryBytes) {
  Paint paint;
  for (int type : {3, 4, 5}) {
    SCOPED_TRACE(type);
    std::string path = dir_ + "/map " + std::to_string(type) + ".emf";
    GpMetafile* m = nullptr;
    GpRect frame(0, 0, 100, 80);
    // Frame, unit and description match those in record(); a difference in any of them would show
    // in the header and break the comparison of bytes.
    ASSERT_EQ(GdipRecordMetafileFileNameI(wide(path).c_str(), ref_.dc(), Gdiplus::EmfType(type), &frame,
                                          Gdiplus::MetafileFrameUnitPixel, recordingDescriptionW(), &m),
              Ok);
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(m, &g), Ok);
    drawSample(g, paint);
    // While recording, only a temporary file beside the target exists.
    EXPECT_FALSE(exists(path));
    EXPECT_EQ(GdipDeleteGraphics(g), Ok);
    // The picture is complete once its Graphics is deleted.
    ASSERT_TRUE(exists(path));
    std::vector<uint8_t> onDisk = readFile(path);
    EXPECT_EQ(hemfBytes(m), onDisk);
    EXPECT_EQ(GdipDisposeImage(m), Ok);
    std::vector<uint8_t> inMemory = recordBytes(ref_.dc(), type, [&](GpGraphics* g2) { drawSample(g2, paint); });
    EXPECT_EQ(onDisk, inMemory);
    expectSoundFile(onDisk, type);
  }
  // One file for each of the three types.
  EXPECT_EQ(entries(dir_), 3u);  // no temporary file left behind
}

TEST_F(RecordingFileTest, MetafileDisposedWithoutGraphicsIsAnEmptyPicture) {
  std::string path = dir_ + "/empty.emf";
  GpMetafile* m = nullptr;
  ASSERT_EQ(GdipRecordMetafileFileName(wide(path).c_str(), ref_.dc(), Gdiplus::EmfTypeEmfPlusDual, nullptr,
                                       Gdiplus::MetafileFrameUnitGdi, nullptr, &m),
            Ok);
  // With no Graphics to wait for, disposal itself ends the recording and puts the file in place.
  EXPECT_EQ(GdipDisposeImage(m), Ok);
  std::vector<uint8_t> b = readFile(path);
  expectSoundFile(b, Gdiplus::EmfTypeEmfPlusDual);
  // The width is right - left + 1, so -1 means zero pixels.
  EXPECT_EQ(i32at(b, 16) - i32at(b, 8), -1);  // nothing drawn: empty bounds
}

TEST_F(RecordingFileTest, MetafileDisposedWhileItsGraphicsLivesEndsWithTheGraphics) {
  Paint paint;
  std::string path = dir_ + "/late.emf";
  GpMetafile* m = nullptr;
  ASSERT_EQ(GdipRecordMetafileFileName(wide(path).c_str(), ref_.dc(), Gdiplus::EmfTypeEmfPlusDual, nullptr,
                                       Gdiplus::MetafileFrameUnitGdi, nullptr, &m),
            Ok);
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(m, &g), Ok);
  // Disposal succeeds but does not end the recording: the Graphics keeps it going. The file is
  // still missing below, and a fill made after this point must reach it.
  EXPECT_EQ(GdipDisposeImage(m), Ok);
  EXPECT_FALSE(exists(path));
  EXPECT_EQ(GdipFillRectangleI(g, paint.solid, 0, 0, 4, 4), Ok);
  EXPECT_EQ(GdipDeleteGraphics(g), Ok);
  std::vector<uint8_t> b = readFile(path);
  expectSoundFile(b, Gdiplus::EmfTypeEmfPlusDual);
  EXPECT_EQ(countPlus(parseEmf(b), kPlusFillRects), 1u);
}

// Names beyond ASCII reach the file system as UTF-8; a lone surrogate is
// no name.
TEST_F(RecordingFileTest, WideNamesAreUtf8OnDisk) {
  // U+00E9 becomes two bytes in UTF-8. U+1F5FA is a surrogate pair in UTF-16 and must come out as
  // one four-byte sequence, not as two halves.
  const char16_t name[] = u"/Kai\u00e9 \U0001F5FA.emf";
  std::u16string path = wide(dir_) + name;
  GpMetafile* m = nullptr;
  ASSERT_EQ(GdipRecordMetafileFileName(path.c_str(), ref_.dc(), Gdiplus::EmfTypeEmfOnly, nullptr,
                                       Gdiplus::MetafileFrameUnitGdi, nullptr, &m),
            Ok);
  EXPECT_EQ(GdipDisposeImage(m), Ok);
  EXPECT_TRUE(exists(dir_ + "/Kai\xC3\xA9 \xF0\x9F\x97\xBA.emf"));
  std::u16string lone = wide(dir_) + u"/a";
  // Appended as a number because a literal may not name a surrogate code point.
  lone.push_back(char16_t(0xD800));
  lone += u".emf";
  m = reinterpret_cast<GpMetafile*>(uintptr_t(1));
  EXPECT_EQ(GdipRecordMetafileFileName(lone.c_str(), ref_.dc(), Gdiplus::EmfTypeEmfOnly, nullptr,
                                       Gdiplus::MetafileFrameUnitGdi, nullptr, &m),
            Gdiplus::InvalidParameter);
  EXPECT_EQ(m, nullptr);
  // The first file alone: the refused name left nothing behind.
  EXPECT_EQ(entries(dir_), 1u);
}

// The target is checked when recording starts, not when the picture is finished, so the caller
// learns of a bad name before drawing anything.
TEST_F(RecordingFileTest, UnwritableNamesFailAtRecordTimeAndLeaveWhatWasThere) {
  mkdir((dir_ + "/folder.emf").c_str(), 0755);
  { std::ofstream(dir_ + "/plain") << "x"; }
  struct Case {
    const char* what;
    std::string path;
  } cases[] = {
      {"missing folder", dir_ + "/none/map.emf"},
      {"folder in the way", dir_ + "/folder.emf"},
      {"file as a folder", dir_ + "/plain/map.emf"},
      {"empty name", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GpMetafile* m = reinterpret_cast<GpMetafile*>(uintptr_t(1));
    GpStatus s = GdipRecordMetafileFileNameI(wide(c.path).c_str(), ref_.dc(), Gdiplus::EmfTypeEmfPlusDual, nullptr,
                                             Gdiplus::MetafileFrameUnitPixel, nullptr, &m);
    // Either status is accepted, since the rows fail for different file system reasons.
    EXPECT_TRUE(s == Gdiplus::Win32Error || s == Gdiplus::AccessDenied) << s;
    EXPECT_EQ(m, nullptr);
  }
  struct stat st;
  ASSERT_EQ(stat((dir_ + "/folder.emf").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(readFile(dir_ + "/plain"), std::vector<uint8_t>{'x'});
  // The folder and the plain file made above, with no temporary file from the failed attempts.
  EXPECT_EQ(entries(dir_), 2u);
}

// A disk that fills up while the recording streams: the recording fails,
// no partial file appears and the file that was there survives.
TEST_F(RecordingFileTest, FullDiskLeavesThePreviousFile) {
  std::string path = dir_ + "/map.emf";
  { std::ofstream(path) << "previous"; }
  std::vector<uint32_t> noise(256 * 256);
  uint32_t x = 12345;
  // Seeded noise that repeats from run to run and does not compress well. Alpha is forced to
  // opaque.
  for (uint32_t& px : noise) px = (x = x * 1103515245u + 12345u) | 0xFF000000u;
  GpBitmap* big = nullptr;
  ASSERT_EQ(
      GdipCreateBitmapFromScan0(256, 256, 1024, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(noise.data()), &big), Ok);

  GpMetafile* m = nullptr;
  ASSERT_EQ(GdipRecordMetafileFileName(wide(path).c_str(), ref_.dc(), Gdiplus::EmfTypeEmfPlusDual, nullptr,
                                       Gdiplus::MetafileFrameUnitGdi, nullptr, &m),
            Ok);
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(m, &g), Ok);
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Going over RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignored, it lets
  // the write fail with an error that the recorder can report.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // One image is 256 x 256 x 4 = 262,144 bytes, four times this limit. The hard limit is left
  // alone so that the old value can be restored.
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  GpStatus s = Ok;
  // Allows up to eight draws, so the failure need not show on the first, and stops at the first
  // one that reports it.
  for (int i = 0; i < 8 && s == Ok; ++i) s = GdipDrawImageRectI(g, big, i, i, 256, 256);
  // Still under the limit, so the end of the recording is tested on the full disk as well.
  // Deleting the Graphics succeeds even so.
  EXPECT_EQ(GdipDeleteGraphics(g), Ok);
  // Limit and handler go back before the remaining checks, as they apply to the whole process and
  // would disturb later tests.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(s, Gdiplus::Win32Error);
  Gdiplus::MetafileHeader h;
  // The metafile remembers why it failed and answers later requests with that status, not with
  // WrongState.
  EXPECT_EQ(GdipGetMetafileHeaderFromMetafile(m, &h), Gdiplus::Win32Error);
  EXPECT_EQ(GdipDisposeImage(m), Ok);
  EXPECT_EQ(GdipDisposeImage(big), Ok);
  EXPECT_EQ(readFile(path), std::vector<uint8_t>({'p', 'r', 'e', 'v', 'i', 'o', 'u', 's'}));
  // The old file alone: the temporary one is gone.
  EXPECT_EQ(entries(dir_), 1u);
}

}  // namespace

namespace {

// Counts EMF+ object records of one kind, read from bits 8 to 14 of the flags.
size_t objectsOfKind(const ParsedEmf& p, int kind) {
  size_t n = 0;
  for (const PlusRecord& r : p.plus) n += r.type == kPlusObject && ((r.flags >> 8) & 0x7F) == kind;
  return n;
}

// An image drawn again while its slot holds it is not written again; one
// whose slot went to other objects meanwhile is; changed pixels are a new
// image.
TEST_F(RecordingTest, ImagesAreWrittenOncePerSlotLife) {
  Paint paint;
  std::vector<uint8_t> b = recordBytes(ref_.dc(), Gdiplus::EmfTypeEmfPlusOnly, [&](GpGraphics* g) {
    // The position belongs to the drawing record, so 50 places share one image object.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(GdipDrawImageRectI(g, paint.bitmap, i, 0, 8, 8), Ok);
    // Each line is a different path, and 70 of them go through 64 slots, which pushes the image
    // out of its own.
    for (int i = 0; i < 70; ++i) EXPECT_EQ(GdipDrawLineI(g, paint.pen, 0, i, 50, 0), Ok);  // 70 paths
    EXPECT_EQ(GdipDrawImageRectI(g, paint.bitmap, 0, 0, 8, 8), Ok);
    // Same bitmap object, new content: reuse must depend on the pixels and not just on the handle.
    EXPECT_EQ(GdipBitmapSetPixel(paint.bitmap, 1, 1, 0xFF00FF00), Ok);
    EXPECT_EQ(GdipDrawImageRectI(g, paint.bitmap, 0, 0, 8, 8), Ok);
    EXPECT_EQ(GdipDrawImageRectI(g, paint.bitmap, 9, 0, 8, 8), Ok);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(GdipFillRectangleI(g, paint.texture, i, 0, 8, 8), Ok);
  });
  ParsedEmf p = parseEmf(b);
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(objectsOfKind(p, 5), 3u);  // first, after eviction, changed pixels
  EXPECT_EQ(objectsOfKind(p, 1), 1u);  // the texture brush, once
  // 50 at first, one after the lines and two after the pixel change.
  EXPECT_EQ(countPlus(p, kPlusDrawImagePoints), 53u);
}

}  // namespace
