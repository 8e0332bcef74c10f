// Metafiles as images through the flat API: reading them from files and
// HENHMETAFILEs, what the image queries answer, every draw form placing the
// frame (or a source rectangle of it) on the destination under the
// surface's transform and clip, and enumeration with record playback.
#include <cstdio>
#include <fstream>

#include "platform/gdiplus/metafile/playback_test_support.h"

using namespace qvtest;
using Gdiplus::Ok;

namespace {

// A small two-square picture is recorded, turned into EMF bytes and read back before each test, so
// most checks run on a metafile that was loaded, not on the recorder's own object. The fixture
// keeps both the bytes and the loaded image. Tests write the bytes to disk, wrap them in handles
// or strip them of EMF+ records, and draw the image through a helper that supplies a white canvas
// and a graphics. Results are judged by probing or counting exact colours, or by comparing whole
// canvases.
constexpr int kW = 40, kH = 30;

// A 40 x 30 picture: white background, a red 10 x 10 square at (0, 0) and a
// blue one at (30, 20).
void squares(GpGraphics* g) {
  GpSolidFill *white = nullptr, *red = nullptr, *blue = nullptr;
  GdipCreateSolidFill(0xFFFFFFFF, &white);
  GdipCreateSolidFill(0xFFFF0000, &red);
  GdipCreateSolidFill(0xFF0000FF, &blue);
  // White goes first because it covers the whole frame and would hide the squares. The enumeration
  // test expects exactly three FillRects records, so adding or merging fills here changes its
  // count.
  GdipFillRectangleI(g, white, 0, 0, kW, kH);
  GdipFillRectangleI(g, red, 0, 0, 10, 10);
  GdipFillRectangleI(g, blue, 30, 20, 10, 10);
  GdipDeleteBrush(white);
  GdipDeleteBrush(red);
  GdipDeleteBrush(blue);
}

class MetafileImage : public RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    GpMetafile* rec = recordScene(ref_.dc(), Gdiplus::EmfTypeEmfPlusDual, kW, kH, squares);
    ASSERT_NE(rec, nullptr);
    // The bytes are taken while the recording still exists; from here on the tests depend only on
    // them and on the image read from them.
    bytes_ = hemfBytes(rec);
    GdipDisposeImage(rec);
    metafile_ = metafileFromBytes(bytes_);
    ASSERT_NE(metafile_, nullptr);
  }
  void TearDown() override {
    // The test framework runs TearDown even when an ASSERT ends SetUp early, so the image can
    // still be null here.
    if (metafile_) GdipDisposeImage(metafile_);
    RecordingTest::TearDown();
  }
  // Draws with draw(graphics) onto a white canvas.
  template <class F>
  void drawOn(DibCanvas& c, F&& draw) {
    // Filling on each call lets a test draw on the same canvas twice without the first result
    // showing through.
    c.fill(0xFFFFFFFF);
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(c.dc(), &g), Ok);
    draw(g);
    GdipDeleteGraphics(g);
  }
  std::vector<uint8_t> bytes_;
  GpMetafile* metafile_ = nullptr;
};

TEST_F(MetafileImage, AnswersTheImageQueriesFromItsHeader) {
  Gdiplus::ImageType type;
  ASSERT_EQ(GdipGetImageType(metafile_, &type), Ok);
  EXPECT_EQ(type, Gdiplus::ImageTypeMetafile);
  UINT w = 0, h = 0;
  EXPECT_EQ(GdipGetImageWidth(metafile_, &w), Ok);
  EXPECT_EQ(GdipGetImageHeight(metafile_, &h), Ok);
  EXPECT_EQ(w, UINT(kW));
  EXPECT_EQ(h, UINT(kH));
  GpRectF bounds;
  GpUnit unit;
  ASSERT_EQ(GdipGetImageBounds(metafile_, &bounds, &unit), Ok);
  EXPECT_EQ(unit, Gdiplus::UnitPixel);
  EXPECT_EQ(bounds.X, 0);
  EXPECT_EQ(bounds.Width, kW);
  EXPECT_EQ(bounds.Height, kH);
  REAL dx = 0, dy = 0;
  EXPECT_EQ(GdipGetImageHorizontalResolution(metafile_, &dx), Ok);
  EXPECT_EQ(GdipGetImageVerticalResolution(metafile_, &dy), Ok);
  EXPECT_NEAR(dx, 96, 0.01);
  EXPECT_NEAR(dy, 96, 0.01);
  Gdiplus::MetafileHeader header;
  ASSERT_EQ(GdipGetMetafileHeaderFromMetafile(metafile_, &header), Ok);
  EXPECT_EQ(header.Type, Gdiplus::MetafileTypeEmfPlusDual);
  EXPECT_EQ(header.Size, UINT(bytes_.size()));
  EXPECT_EQ(header.Width, kW);
  // 12 bytes of record header plus 16 bytes of data, which are four 32-bit fields.
  EXPECT_EQ(header.EmfPlusHeaderSize, 28);
  // A metafile that was read takes no drawing of its own.
  GpGraphics* g = nullptr;
  EXPECT_EQ(GdipGetImageGraphicsContext(metafile_, &g), Gdiplus::WrongState);
  EXPECT_EQ(g, nullptr);
}

TEST_F(MetafileImage, FileAndHeaderFromFileAgreeWithMemory) {
  std::string path = outputDir() + "/" + currentTestName() + ".emf";
  {
    // The inner scope closes the stream, so the bytes are flushed before the file is opened by
    // name.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes_.data()), std::streamsize(bytes_.size()));
  }
  // Each char becomes one UTF-16 unit, which is right for ASCII paths only. The string has to
  // outlive the pointer taken from it below.
  std::u16string wide(path.begin(), path.end());
  const WCHAR* name = reinterpret_cast<const WCHAR*>(wide.c_str());
  Gdiplus::MetafileHeader fromFile, fromMemory;
  ASSERT_EQ(GdipGetMetafileHeaderFromFile(name, &fromFile), Ok);
  ASSERT_EQ(GdipGetMetafileHeaderFromMetafile(metafile_, &fromMemory), Ok);
  // A byte comparison takes in the header union and any padding as well as the named fields, so
  // both calls must fill the struct alike.
  EXPECT_EQ(std::memcmp(&fromFile, &fromMemory, sizeof fromFile), 0);
  GpMetafile* m = nullptr;
  ASSERT_EQ(GdipCreateMetafileFromFile(name, &m), Ok);
  DibCanvas a(kW, kH), b(kW, kH);
  drawOn(a, [&](GpGraphics* g) { EXPECT_EQ(GdipDrawImageI(g, m, 0, 0), Ok); });
  drawOn(b, [&](GpGraphics* g) { EXPECT_EQ(GdipDrawImageI(g, metafile_, 0, 0), Ok); });
  EXPECT_EQ(a.pixels(), b.pixels());
  // Two blank canvases would also be equal; this probe shows that the picture was really drawn.
  EXPECT_EQ(a.at(5, 5), 0xFFFF0000u);
  GdipDisposeImage(m);
  HENHMETAFILE h = GetEnhMetaFileA(path.c_str());
  ASSERT_NE(h, nullptr);
  // With no buffer the call copies nothing and returns the size needed.
  EXPECT_EQ(GetEnhMetaFileBits(h, 0, nullptr), UINT(bytes_.size()));
  DeleteEnhMetaFile(h);
  std::remove(path.c_str());
  const WCHAR missing[] = u"/nonexistent/picture.emf";
  EXPECT_EQ(GdipCreateMetafileFromFile(missing, &m), Gdiplus::FileNotFound);
  EXPECT_EQ(GetEnhMetaFileW(missing), nullptr);
}

// Where each draw form puts the red square (frame pixels 0..9) and the blue
// one (30..39 x 20..29), probed at their centres.
struct Placement {
  const char* name;
  std::function<GpStatus(GpGraphics*, GpImage*)> draw;
  // Canvas coordinates; -1 marks a square that the source rectangle leaves out, and its probe is
  // then skipped.
  int redX, redY, blueX, blueY;
};

// The frame's centres are (5, 5) for red and (35, 25) for blue, and each row's probes follow from
// its mapping. Drawing at (10, 5) moves them to (15, 10) and (45, 30); stretching to 80 x 60
// doubles them to (10, 10) and (70, 50).
const Placement kPlacements[] = {
    {"DrawImageAtItsSize", [](GpGraphics* g, GpImage* m) { return GdipDrawImage(g, m, 10, 5); }, 15, 10, 45, 30},
    {"DrawImageRectDoubles", [](GpGraphics* g, GpImage* m) { return GdipDrawImageRect(g, m, 0, 0, 80, 60); }, 10, 10,
     70, 50},
    {"DrawImageRectRectSource",  // the blue corner alone, doubled
     [](GpGraphics* g, GpImage* m) {
       // Destination first, then source: the 20 x 20 source at (20, 10) doubles, so blue's centre
       // goes to ((35 - 20) * 2, (25 - 10) * 2) = (30, 30). Red lies outside the source.
       return GdipDrawImageRectRectI(g, m, 0, 0, 40, 40, 20, 10, 20, 20, Gdiplus::UnitPixel, nullptr, nullptr, nullptr);
     },
     -1, -1, 30, 30},
    {"DrawImagePointsMirrored",  // flipped left to right
     [](GpGraphics* g, GpImage* m) {
       // The points are where the upper left, upper right and lower left corners go, so x becomes
       // 40 - x: red's centre moves from 5 to 35 and blue's from 35 to 5.
       const GpPoint pts[3] = {{40, 0}, {0, 0}, {40, 30}};
       return GdipDrawImagePointsI(g, m, pts, 3);
     },
     35, 5, 5, 25},
    {"DrawImagePointsRectUnitInch",  // source in inches at 96 dpi: 0..0.3125 in
     [](GpGraphics* g, GpImage* m) {
       // 0.3125 in * 96 = 30 pixels, stretched to 60, so red's centre doubles to (10, 10). Blue
       // starts at x = 30, just past the source's right edge.
       const GpPointF pts[3] = {{0, 0}, {60, 0}, {0, 60}};
       return GdipDrawImagePointsRect(g, m, pts, 3, 0, 0, 0.3125f, 0.3125f, Gdiplus::UnitInch, nullptr, nullptr,
                                      nullptr);
     },
     10, 10, -1, -1},
};

class MetafilePlacement : public MetafileImage, public ::testing::WithParamInterface<Placement> {};

TEST_P(MetafilePlacement, FrameLandsOnTheDestination) {
  DibCanvas c(90, 70);
  drawOn(c, [&](GpGraphics* g) { EXPECT_EQ(GetParam().draw(g, metafile_), Ok); });
  if (GetParam().redX >= 0) {
    EXPECT_EQ(c.at(GetParam().redX, GetParam().redY), 0xFFFF0000u);
  }
  if (GetParam().blueX >= 0) {
    EXPECT_EQ(c.at(GetParam().blueX, GetParam().blueY), 0xFF0000FFu);
  }
  // Nothing of the picture lands outside the destination: red and blue
  // cover 100 or 400 pixels each, as scaled.
  int red = c.count(0xFFFF0000u), blue = c.count(0xFF0000FFu);
  // A square is 10 x 10 unscaled and 20 x 20 doubled; zero stands for one cropped away, and the
  // probes above rule that out where a square is expected. Only exact colours count, so a blended
  // edge would also miss these totals.
  EXPECT_TRUE(red == 0 || red == 100 || red == 400) << red;
  EXPECT_TRUE(blue == 0 || blue == 100 || blue == 400) << blue;
  if (HasFailure()) c.dump(currentTestName());
}

// The row names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Forms, MetafilePlacement, ::testing::ValuesIn(kPlacements),
                         [](const ::testing::TestParamInfo<Placement>& i) { return std::string(i.param.name); });

TEST_F(MetafileImage, PlaysUnderTheSurfacesTransformAndClipAndGivesThemBack) {
  DibCanvas c(80, 60);
  drawOn(c, [&](GpGraphics* g) {
    // The translation comes before the clip because the clip is given in world units: 0..15 x
    // 0..40 becomes 20..35 x 10..50 on the canvas. Red, at 20..30 x 10..20, fits inside; blue
    // starts at x = 50.
    GdipTranslateWorldTransform(g, 20, 10, Gdiplus::MatrixOrderPrepend);
    GdipSetClipRect(g, 0, 0, 15, 40, Gdiplus::CombineModeReplace);  // world: keeps x < 35 on the canvas
    EXPECT_EQ(GdipDrawImageRectI(g, metafile_, 0, 0, kW, kH), Ok);
    GpMatrix* m = nullptr;
    GdipCreateMatrix(&m);
    GdipGetWorldTransform(g, m);
    REAL e[6];
    GdipGetMatrixElements(m, e);
    GdipDeleteMatrix(m);
    // Elements 4 and 5 are the x and y offsets.
    EXPECT_EQ(e[4], 20);  // the surface's own transform, back
    GpRectF clip;
    GdipGetClipBounds(g, &clip);
    EXPECT_EQ(clip.Width, 15);
  });
  EXPECT_EQ(c.at(25, 15), 0xFFFF0000u);  // red square moved by (20, 10)
  EXPECT_EQ(c.at(55, 35), 0xFFFFFFFFu);  // blue square clipped away
  EXPECT_EQ(c.count(0xFF0000FFu), 0);
}

// Counts records and plays every other fill: the enumeration sees what a
// draw plays, and GdipPlayMetafileRecord draws what it is given.
struct Enumerated {
  // The callback receives only its data pointer, so the metafile that record playback needs
  // travels in here.
  GpMetafile* metafile;
  std::vector<int> types;
  bool playAll;
};

BOOL CALLBACK collect(Gdiplus::EmfPlusRecordType type, UINT flags, UINT size, const BYTE* data, void* p) {
  auto* e = static_cast<Enumerated*>(p);
  e->types.push_back(type);
  if (e->playAll) {
    EXPECT_EQ(GdipPlayMetafileRecord(e->metafile, type, flags, size, data), Ok);
  }
  // TRUE asks for the next record; FALSE would end the enumeration early.
  return TRUE;
}

TEST_F(MetafileImage, EnumerationSeesThePlayedRecordsAndPlaysThemOnRequest) {
  DibCanvas all(kW, kH), none(kW, kH), drawn(kW, kH);
  Enumerated played{metafile_, {}, true}, skipped{metafile_, {}, false};
  drawOn(all, [&](GpGraphics* g) {
    GpRectF dest(0, 0, kW, kH);
    EXPECT_EQ(GdipEnumerateMetafileDestRect(g, metafile_, &dest, collect, &played, nullptr), Ok);
  });
  drawOn(none, [&](GpGraphics* g) {
    GpPoint at(0, 0);
    EXPECT_EQ(GdipEnumerateMetafileDestPointI(g, metafile_, &at, collect, &skipped, nullptr), Ok);
  });
  drawOn(drawn, [&](GpGraphics* g) { GdipDrawImageRectI(g, metafile_, 0, 0, kW, kH); });
  // A dual picture enumerates its EMF+ records: header first, end last.
  ASSERT_FALSE(played.types.empty());
  EXPECT_EQ(played.types.front(), Gdiplus::EmfPlusRecordTypeHeader);
  EXPECT_EQ(played.types.back(), Gdiplus::EmfRecordTypeEOF);
  // The sequence must not depend on whether the callback plays the records.
  EXPECT_EQ(played.types, skipped.types);
  EXPECT_EQ(std::count(played.types.begin(), played.types.end(), int(Gdiplus::EmfPlusRecordTypeFillRects)), 3);
  EXPECT_EQ(all.pixels(), drawn.pixels());
  // Enumerating alone paints nothing: drawing happens only when the callback plays a record.
  EXPECT_EQ(none.count(0xFFFFFFFFu), kW * kH);
  // Outside an enumeration there is nothing to play onto.
  const BYTE data[4] = {};
  EXPECT_EQ(GdipPlayMetafileRecord(metafile_, Gdiplus::EmfPlusRecordTypeClear, 0, 4, data), Gdiplus::WrongState);
}

TEST_F(MetafileImage, TheGdiPictureOfADualFileDrawsTheSame) {
  // Without the EMF+ records only the GDI ones are left, so the header reports a plain EMF.
  GpMetafile* gdi = metafileFromBytes(withoutPlusRecords(bytes_));
  ASSERT_NE(gdi, nullptr);
  Gdiplus::MetafileHeader h;
  GdipGetMetafileHeaderFromMetafile(gdi, &h);
  EXPECT_EQ(h.Type, Gdiplus::MetafileTypeEmf);
  DibCanvas a(kW, kH), b(kW, kH);
  drawOn(a, [&](GpGraphics* g) { GdipDrawImageRectI(g, metafile_, 0, 0, kW, kH); });
  drawOn(b, [&](GpGraphics* g) { GdipDrawImageRectI(g, gdi, 0, 0, kW, kH); });
  // Whole-pixel squares come out the same from either set of records.
  EXPECT_EQ(a.pixels(), b.pixels());
  GdipDisposeImage(gdi);
}

TEST_F(MetafileImage, ARecordingPlaysOnceItsRecordingEnds) {
  GpMetafile* m = nullptr;
  GpRectF frame(0, 0, kW, kH);
  ASSERT_EQ(
      GdipRecordMetafile(ref_.dc(), Gdiplus::EmfTypeEmfPlusOnly, &frame, Gdiplus::MetafileFrameUnitPixel, nullptr, &m),
      Ok);
  GpGraphics* rec = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(m, &rec), Ok);
  squares(rec);
  DibCanvas c(kW, kH);
  // The recording graphics is still alive, so the picture is unfinished and drawing it is refused.
  // Deleting that graphics ends the recording, and the same call then succeeds.
  drawOn(c, [&](GpGraphics* g) { EXPECT_EQ(GdipDrawImageRectI(g, m, 0, 0, kW, kH), Gdiplus::WrongState); });
  GdipDeleteGraphics(rec);
  drawOn(c, [&](GpGraphics* g) { EXPECT_EQ(GdipDrawImageRectI(g, m, 0, 0, kW, kH), Ok); });
  EXPECT_EQ(c.at(5, 5), 0xFFFF0000u);
  UINT w = 0;
  EXPECT_EQ(GdipGetImageWidth(m, &w), Ok);
  EXPECT_EQ(w, UINT(kW));
  GdipDisposeImage(m);
}

TEST_F(MetafileImage, WrapperClassReadsPicturesFromFilesAndHandles) {
  std::string path = outputDir() + "/" + currentTestName() + ".emf";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes_.data()), std::streamsize(bytes_.size()));
  }
  std::u16string wide(path.begin(), path.end());
  {
    Gdiplus::Metafile fromFile(reinterpret_cast<const WCHAR*>(wide.c_str()));
    EXPECT_EQ(fromFile.GetLastStatus(), Ok);
    EXPECT_EQ(fromFile.GetType(), Gdiplus::ImageTypeMetafile);
    EXPECT_EQ(fromFile.GetWidth(), UINT(kW));
    // TRUE hands the handle to the wrapper, which deletes it; deleting it here as well would free
    // it twice.
    Gdiplus::Metafile fromHandle(SetEnhMetaFileBits(UINT(bytes_.size()), bytes_.data()), TRUE);
    EXPECT_EQ(fromHandle.GetLastStatus(), Ok);
    Gdiplus::MetafileHeader a, b;
    EXPECT_EQ(Gdiplus::Metafile::GetMetafileHeader(reinterpret_cast<const WCHAR*>(wide.c_str()), &a), Ok);
    EXPECT_EQ(fromHandle.GetMetafileHeader(&b), Ok);
    EXPECT_EQ(a.Size, b.Size);
    EXPECT_EQ(fromHandle.PlayRecord(Gdiplus::EmfPlusRecordTypeClear, 0, 0, nullptr), Gdiplus::WrongState);
  }
  std::remove(path.c_str());
}

TEST_F(MetafileImage, RefusesWhatIsNotAMetafile) {
  GpMetafile* m = nullptr;
  // The first eight bytes look like a header record of 100 bytes, matching the array's length; the
  // rest is zero, so there is no EMF signature.
  const uint8_t junk[100] = {1, 0, 0, 0, 100};
  EXPECT_EQ(SetEnhMetaFileBits(sizeof junk, junk), nullptr);
  EXPECT_EQ(GdipCreateMetafileFromEmf(nullptr, FALSE, &m), Gdiplus::InvalidParameter);
  HENHMETAFILE h = SetEnhMetaFileBits(UINT(bytes_.size()), bytes_.data());
  EXPECT_EQ(GdipCreateMetafileFromEmf(h, FALSE, nullptr), Gdiplus::InvalidParameter);
  // The refused call above must have left the handle intact, since it is used again here.
  ASSERT_EQ(GdipCreateMetafileFromEmf(h, FALSE, &m), Ok);
  EXPECT_EQ(GetEnhMetaFileBits(h, 0, nullptr), UINT(bytes_.size()));  // kept: deleteEmf was FALSE
  DeleteEnhMetaFile(h);
  GdipDisposeImage(m);
  EXPECT_EQ(GdipGetImageBounds(metafile_, nullptr, nullptr), Gdiplus::InvalidParameter);
}

}  // namespace
