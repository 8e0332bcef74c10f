// What the recording device writes for state, clips, images and the GDI
// fallback forms, read back record by record.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "platform/gdiplus/metafile/recording_test_support.h"

using namespace qvtest;
using Gdiplus::Ok;

namespace {

constexpr uint16_t kSave = 0x4025, kRestore = 0x4026, kSetAntiAlias = 0x401E, kFillRects = 0x400A, kResetClip = 0x4031,
                   kSetClipRect = 0x4032, kSetClipPath = 0x4033, kSetClipRegion = 0x4034, kOffsetClip = 0x4035,
                   kDrawImagePoints = 0x401B, kDrawString = 0x401C, kFillPath = 0x4014;
constexpr uint32_t kSetWorldTransform = 35, kCreateBrushIndirect = 39, kStretchDIBits = 81, kAlphaBlend = 114,
                   kExtTextOutW = 84, kGdiFillPath = 62, kCreateDibPatternBrush = 94;

struct Recorded {
  std::vector<uint8_t> bytes;
  ParsedEmf parsed;
  // EMF+ record types in order.
  std::vector<uint16_t> plusTypes() const {
    std::vector<uint16_t> t;
    for (const PlusRecord& r : parsed.plus) t.push_back(r.type);
    return t;
  }
  size_t plusIndex(uint16_t type, size_t from = 0) const {
    for (size_t i = from; i < parsed.plus.size(); ++i)
      if (parsed.plus[i].type == type) return i;
    return SIZE_MAX;
  }
};

class RecordingStateTest : public RecordingTest {
 protected:
  Recorded record(int type, const std::function<void(GpGraphics*)>& draw) {
    GpMetafile* m = nullptr;
    GpRect frame(0, 0, 100, 80);
    EXPECT_EQ(
        GdipRecordMetafileI(ref_.dc(), Gdiplus::EmfType(type), &frame, Gdiplus::MetafileFrameUnitPixel, nullptr, &m),
        Ok);
    GpGraphics* g = nullptr;
    EXPECT_EQ(GdipGetImageGraphicsContext(m, &g), Ok);
    draw(g);
    EXPECT_EQ(GdipDeleteGraphics(g), Ok);
    Recorded r;
    r.bytes = hemfBytes(m);
    r.parsed = parseEmf(r.bytes);
    EXPECT_EQ(r.parsed.error, "");
    EXPECT_EQ(GdipDisposeImage(m), Ok);
    return r;
  }
  GpSolidFill* solid(Gdiplus::ARGB c) {
    GpSolidFill* b = nullptr;
    EXPECT_EQ(GdipCreateSolidFill(c, &b), Ok);
    brushes_.push_back(b);
    return b;
  }
  void TearDown() override {
    for (GpBrush* b : brushes_) GdipDeleteBrush(b);
    RecordingTest::TearDown();
  }
  std::vector<GpBrush*> brushes_;
};

TEST_F(RecordingStateTest, SavedStatesAreSaveAndRestoreRecordsAndARestoreRewritesNothing) {
  GpSolidFill* b = solid(0xFF000080);
  Gdiplus::GraphicsState token = 0;
  Recorded r = record(Gdiplus::EmfTypeEmfPlusOnly, [&](GpGraphics* g) {
    EXPECT_EQ(GdipSetSmoothingMode(g, Gdiplus::SmoothingModeAntiAlias), Ok);
    EXPECT_EQ(GdipFillRectangleI(g, b, 0, 0, 10, 10), Ok);
    EXPECT_EQ(GdipSaveGraphics(g, &token), Ok);
    EXPECT_EQ(GdipSetSmoothingMode(g, Gdiplus::SmoothingModeNone), Ok);
    EXPECT_EQ(GdipFillRectangleI(g, b, 20, 0, 10, 10), Ok);
    EXPECT_EQ(GdipRestoreGraphics(g, token), Ok);
    EXPECT_EQ(GdipFillRectangleI(g, b, 40, 0, 10, 10), Ok);
  });
  size_t save = r.plusIndex(kSave), restore = r.plusIndex(kRestore);
  ASSERT_NE(save, SIZE_MAX);
  ASSERT_NE(restore, SIZE_MAX);
  EXPECT_EQ(u32at(r.bytes, r.parsed.plus[save].offset + 12), token);
  EXPECT_EQ(u32at(r.bytes, r.parsed.plus[restore].offset + 12), token);
  // Between save and restore: the new mode, then the draw.
  size_t aa2 = r.plusIndex(kSetAntiAlias, save);
  ASSERT_LT(aa2, restore);
  EXPECT_EQ(r.parsed.plus[aa2].flags, 3 << 1);  // SmoothingModeNone, off
  // After the restore the file is back at anti-aliasing: the next draw
  // follows at once.
  EXPECT_EQ(r.parsed.plus[restore + 1].type, kFillRects);
}

TEST_F(RecordingStateTest, ClipStepsAreWrittenWithTheirCombineModesOnce) {
  GpSolidFill* b = solid(0xFF008000);
  GpPath* path = nullptr;
  ASSERT_EQ(GdipCreatePath(Gdiplus::FillModeAlternate, &path), Ok);
  ASSERT_EQ(GdipAddPathEllipseI(path, 0, 0, 60, 40), Ok);
  HRGN rgn = CreateRectRgn(5, 5, 50, 30);
  Recorded r = record(Gdiplus::EmfTypeEmfPlusDual, [&](GpGraphics* g) {
    EXPECT_EQ(GdipSetClipRectI(g, 2, 3, 70, 50, Gdiplus::CombineModeReplace), Ok);
    EXPECT_EQ(GdipSetClipPath(g, path, Gdiplus::CombineModeIntersect), Ok);
    EXPECT_EQ(GdipTranslateClipI(g, 4, 1), Ok);
    EXPECT_EQ(GdipFillRectangleI(g, b, 0, 0, 100, 80), Ok);
    EXPECT_EQ(GdipFillRectangleI(g, b, 0, 0, 90, 70), Ok);  // same clip: nothing new
    EXPECT_EQ(GdipSetClipHrgn(g, rgn, Gdiplus::CombineModeExclude), Ok);
    EXPECT_EQ(GdipFillRectangleI(g, b, 0, 0, 80, 60), Ok);
    EXPECT_EQ(GdipResetClip(g), Ok);
    EXPECT_EQ(GdipFillRectangleI(g, b, 0, 0, 70, 50), Ok);
  });
  EXPECT_EQ(GdipDeletePath(path), Ok);
  EXPECT_TRUE(DeleteObject(rgn));
  size_t rect = r.plusIndex(kSetClipRect), clipPath = r.plusIndex(kSetClipPath), offset = r.plusIndex(kOffsetClip);
  size_t fill1 = r.plusIndex(kFillRects);
  ASSERT_LT(rect, clipPath);
  ASSERT_LT(clipPath, offset);
  ASSERT_LT(offset, fill1);
  EXPECT_EQ(r.parsed.plus[rect].flags & 0x0F00, Gdiplus::CombineModeReplace << 8);
  EXPECT_EQ(r.parsed.plus[clipPath].flags & 0x0F00, Gdiplus::CombineModeIntersect << 8);
  EXPECT_FLOAT_EQ(f32at(r.bytes, r.parsed.plus[offset].offset + 12), 4);
  EXPECT_FLOAT_EQ(f32at(r.bytes, r.parsed.plus[offset].offset + 16), 1);
  // The rectangle as given, under the matrix of its moment.
  EXPECT_FLOAT_EQ(f32at(r.bytes, r.parsed.plus[rect].offset + 12), 2);
  EXPECT_FLOAT_EQ(f32at(r.bytes, r.parsed.plus[rect].offset + 24), 50);
  // The second fill follows the first without clip records.
  size_t fill2 = r.plusIndex(kFillRects, fill1 + 1);
  for (size_t i = fill1 + 1; i < fill2; ++i) {
    uint16_t t = r.parsed.plus[i].type;
    EXPECT_TRUE(t < kResetClip || t > kOffsetClip) << "clip record " << t << " between equal clips";
  }
  // The GDI region goes as its pixels (one rectangle here), excluded from
  // what was there.
  size_t region = std::min(r.plusIndex(kSetClipRegion, fill2), r.plusIndex(kSetClipRect, fill2));
  size_t fill3 = r.plusIndex(kFillRects, fill2 + 1);
  ASSERT_LT(region, fill3);
  EXPECT_EQ(r.parsed.plus[region].flags & 0x0F00, Gdiplus::CombineModeExclude << 8);
  size_t reset = r.plusIndex(kResetClip, fill3);
  EXPECT_LT(reset, r.plusIndex(kFillRects, fill3 + 1));
}

// GDI has no translucency and no 53 hatch styles: a fill over the mean
// colour, then the exact 8 x 8 cell as a pattern brush; colours lose alpha.
TEST_F(RecordingStateTest, GdiFallbackForHatchesAndTranslucentColours) {
  GpHatch* hatch = nullptr;
  ASSERT_EQ(GdipCreateHatchBrush(Gdiplus::HatchStyle50Percent, 0xFF000000, 0xFFFFFFFF, &hatch), Ok);
  brushes_.push_back(hatch);
  GpSolidFill* glass = solid(0x40336699);
  Recorded r = record(Gdiplus::EmfTypeEmfOnly, [&](GpGraphics* g) {
    EXPECT_EQ(GdipFillRectangleI(g, hatch, 0, 0, 16, 16), Ok);
    EXPECT_EQ(GdipFillRectangleI(g, glass, 0, 0, 16, 16), Ok);
  });
  std::vector<uint32_t> colours;
  for (const EmfRecord& rec : r.parsed.records)
    if (rec.type == kCreateBrushIndirect) colours.push_back(u32at(r.bytes, rec.offset + 16));
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_EQ(colours[0], 0x808080u);  // half black, half white
  EXPECT_EQ(colours[1], 0x996633u);  // COLORREF of 0x336699, alpha dropped
  EXPECT_EQ(countRecords(r.parsed, kCreateDibPatternBrush), 1u);
  EXPECT_EQ(countRecords(r.parsed, kGdiFillPath), 3u);
}

TEST_F(RecordingStateTest, KeyedImagesAreOpaqueBlitsClippedToTheirOpaquePixels) {
  // 4 x 4 pixels drawn 10x at (10, 20): the left two columns opaque, the
  // rest clear (a keyed symbol), or one pixel half transparent among them.
  struct Case {
    const char* what;
    uint32_t odd;  // the pixel at (3, 3)
    bool keyed;
  };
  const Case cases[] = {{"opaque or clear", 0x00000000u, true}, {"one half-transparent pixel", 0x80400000u, false}};
  constexpr uint32_t kBeginPath = 59, kEndPath = 60, kSelectClipPath = 67, kMoveTo = 27, kSaveDC = 33, kRestoreDC = 34;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t px[16];
    for (int i = 0; i < 16; ++i) px[i] = i % 4 < 2 ? 0xFFC02020u : 0x00000000u;
    px[15] = c.odd;
    GpBitmap* bmp = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(4, 4, 16, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(px), &bmp), Ok);
    Recorded r = record(Gdiplus::EmfTypeEmfOnly,
                        [&](GpGraphics* g) { EXPECT_EQ(GdipDrawImageRectI(g, bmp, 10, 20, 40, 40), Ok); });
    EXPECT_EQ(GdipDisposeImage(bmp), Ok);
    const auto& recs = r.parsed.records;
    EXPECT_EQ(countRecords(r.parsed, kStretchDIBits), c.keyed ? 1u : 0u);
    EXPECT_EQ(countRecords(r.parsed, kAlphaBlend), c.keyed ? 0u : 1u);
    if (!c.keyed) {
      EXPECT_EQ(countRecords(r.parsed, kSaveDC), 0u);
      continue;
    }
    // save, the mask path, its selection as the clip, the blit, restore.
    std::vector<uint32_t> order;
    std::vector<size_t> moves;
    bool inPath = false;
    for (const EmfRecord& rec : recs) {
      if (rec.type == kBeginPath) inPath = true;
      if (rec.type == kEndPath) inPath = false;
      if (inPath && rec.type == kMoveTo) moves.push_back(rec.offset);
      if (rec.type == kSaveDC || rec.type == kSelectClipPath || rec.type == kStretchDIBits || rec.type == kRestoreDC)
        order.push_back(rec.type);
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{kSaveDC, kSelectClipPath, kStretchDIBits, kRestoreDC}));
    // The opaque columns, merged down the rows: one figure from device
    // (10, 20) in sixteenths of a pixel.
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(i32at(r.bytes, moves[0] + 8), 160);
    EXPECT_EQ(i32at(r.bytes, moves[0] + 12), 320);
  }
}

TEST_F(RecordingStateTest, GdiTexturesOfOpaqueAndClearPixelsAreFillsOfTheirPixels) {
  // An 8 x 8 tile, scaled x2: two dots at (1, 1) and (5, 4) on clear pixels,
  // or the same dots on a half-transparent ground (no such form there).
  struct Case {
    const char* what;
    uint32_t ground;
    bool asFills;
  };
  const Case cases[] = {{"clear ground", 0x00000000u, true}, {"half-transparent ground", 0x80FFFFFFu, false}};
  constexpr uint32_t kBeginPath = 59, kEndPath = 60, kSelectClipPath = 67, kMoveTo = 27, kFillPath = 62,
                     kPatternBrush = 94;
  constexpr uint32_t kDot = 0xFF6B2F78u;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t px[64];
    for (uint32_t& p : px) p = c.ground;
    px[1 * 8 + 1] = px[4 * 8 + 5] = kDot;
    GpBitmap* bmp = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(8, 8, 32, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(px), &bmp), Ok);
    GpTexture* texture = nullptr;
    ASSERT_EQ(GdipCreateTexture(bmp, Gdiplus::WrapModeTile, &texture), Ok);
    ASSERT_EQ(GdipScaleTextureTransform(texture, 2, 2, Gdiplus::MatrixOrderPrepend), Ok);
    Recorded r = record(Gdiplus::EmfTypeEmfOnly,
                        [&](GpGraphics* g) { EXPECT_EQ(GdipFillRectangleI(g, texture, 0, 0, 32, 16), Ok); });
    EXPECT_EQ(GdipDeleteBrush(texture), Ok);
    EXPECT_EQ(GdipDisposeImage(bmp), Ok);
    EXPECT_EQ(countRecords(r.parsed, kPatternBrush), c.asFills ? 0u : 1u);
    if (!c.asFills) continue;
    // The fill as the clip, then the dots as one filled path: each dot a
    // 2 x 2 pixel square at 2 x (8 i + x, 8 j + y), in sixteenths.
    std::set<std::pair<int32_t, int32_t>> starts;
    bool inPath = false, clipped = false;
    size_t fills = 0;
    for (const EmfRecord& rec : r.parsed.records) {
      if (rec.type == kSelectClipPath) clipped = true;
      if (rec.type == kBeginPath) inPath = true, starts.clear();
      if (rec.type == kEndPath) inPath = false;
      if (inPath && rec.type == kMoveTo)
        starts.insert({i32at(r.bytes, rec.offset + 8), i32at(r.bytes, rec.offset + 12)});
      if (rec.type == kFillPath && clipped) {
        ++fills;
        break;
      }
    }
    ASSERT_EQ(fills, 1u);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(starts.count({(16 * i + 2) * 16, 2 * 16}), 1u) << "dot (1, 1) of copy " << i;
      EXPECT_EQ(starts.count({(16 * i + 10) * 16, 8 * 16}), 1u) << "dot (5, 4) of copy " << i;
    }
    // Nothing but dots: no figure starts on the ground.
    EXPECT_EQ(starts.count({0, 0}), 0u);
  }
}

TEST_F(RecordingStateTest, ImagesLandWhereTheRasterDrawsThemAsTheyAppear) {
  uint32_t px[16];
  for (int i = 0; i < 16; ++i) px[i] = i % 2 ? 0xFF2080C0u : 0xFFFF0000u;
  GpBitmap* bmp = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(4, 4, 16, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(px), &bmp), Ok);
  GpImageAttributes* faded = nullptr;
  ASSERT_EQ(GdipCreateImageAttributes(&faded), Ok);
  Gdiplus::ColorMatrix cm = {};
  for (int i = 0; i < 5; ++i) cm.m[i][i] = 1;
  cm.m[3][3] = 0.25f;
  ASSERT_EQ(GdipSetImageAttributesColorMatrix(faded, Gdiplus::ColorAdjustTypeDefault, TRUE, &cm, nullptr,
                                              Gdiplus::ColorMatrixFlagsDefault),
            Ok);
  Recorded r = record(Gdiplus::EmfTypeEmfPlusDual, [&](GpGraphics* g) {
    EXPECT_EQ(GdipDrawImageRectI(g, bmp, 10, 20, 40, 40), Ok);
    EXPECT_EQ(GdipDrawImageRectRectI(g, bmp, 60, 0, 8, 8, 0, 0, 4, 4, Gdiplus::UnitPixel, faded, nullptr, nullptr), Ok);
  });
  EXPECT_EQ(GdipDisposeImageAttributes(faded), Ok);
  EXPECT_EQ(GdipDisposeImage(bmp), Ok);
  // GDI: the opaque image as a stretch under a transform of 10x from
  // (10, 20) px, the faded one as an alpha blend with alpha a quarter.
  const EmfRecord* stretch = nullptr;
  const EmfRecord* blend = nullptr;
  const EmfRecord* transformBefore = nullptr;
  for (const EmfRecord& rec : r.parsed.records) {
    if (rec.type == kSetWorldTransform && !stretch) transformBefore = &rec;
    if (rec.type == kStretchDIBits) stretch = &rec;
    if (rec.type == kAlphaBlend) blend = &rec;
  }
  ASSERT_TRUE(stretch && blend && transformBefore);
  EXPECT_FLOAT_EQ(f32at(r.bytes, transformBefore->offset + 8), 10);
  EXPECT_FLOAT_EQ(f32at(r.bytes, transformBefore->offset + 20), 10);
  EXPECT_FLOAT_EQ(f32at(r.bytes, transformBefore->offset + 24), 10);
  EXPECT_FLOAT_EQ(f32at(r.bytes, transformBefore->offset + 28), 20);
  EXPECT_EQ(i32at(r.bytes, stretch->offset + 72), 4);  // cxDest in image pixels
  uint32_t offBits = u32at(r.bytes, blend->offset + 92), cbBits = u32at(r.bytes, blend->offset + 96);
  ASSERT_EQ(cbBits, 64u);
  // A quarter of 255, rounded either way.
  for (uint32_t i = 0; i < 16; ++i) {
    uint8_t a = r.bytes[blend->offset + offBits + 4 * i + 3];
    EXPECT_TRUE(a == 63 || a == 64) << i << ": " << int(a);
  }
  // EMF+: both images as image objects drawn onto their corners.
  size_t first = SIZE_MAX, second = SIZE_MAX;
  for (size_t i = 0; i < r.parsed.plus.size(); ++i)
    if (r.parsed.plus[i].type == kDrawImagePoints) (first == SIZE_MAX ? first : second) = i;
  ASSERT_NE(second, SIZE_MAX);
  size_t at = r.parsed.plus[first].offset;
  EXPECT_EQ(i32at(r.bytes, at + 16), 2);        // source unit: pixels
  EXPECT_FLOAT_EQ(f32at(r.bytes, at + 28), 4);  // source width
  EXPECT_EQ(u32at(r.bytes, at + 36), 3u);
  EXPECT_FLOAT_EQ(f32at(r.bytes, at + 40), 10);
  EXPECT_FLOAT_EQ(f32at(r.bytes, at + 44), 20);
  EXPECT_FLOAT_EQ(f32at(r.bytes, at + 48), 50);  // upper-right x
  EXPECT_FLOAT_EQ(f32at(r.bytes, at + 60), 60);  // lower-left y
  // The two draws use different pixels, so two image objects.
  EXPECT_NE(r.parsed.plus[first].flags & 0xFF, r.parsed.plus[second].flags & 0xFF);
}

// Text is recorded as its glyph outlines in both forms, so it lands where
// the raster device puts it whatever fonts a reader has.
TEST_F(RecordingStateTest, TextIsRecordedAsOutlines) {
  GpFontFamily* family = nullptr;
  ASSERT_EQ(GdipGetGenericFontFamilySansSerif(&family), Ok);
  GpFont* font = nullptr;
  ASSERT_EQ(GdipCreateFont(family, 20, 0, Gdiplus::UnitPixel, &font), Ok);
  GpSolidFill* b = solid(0xFF000000);
  Recorded r = record(Gdiplus::EmfTypeEmfPlusDual, [&](GpGraphics* g) {
    Gdiplus::RectF at(5, 5, 0, 0);
    EXPECT_EQ(GdipDrawString(g, u"Ab", 2, font, &at, nullptr, b), Ok);
  });
  EXPECT_EQ(GdipDeleteFont(font), Ok);
  EXPECT_EQ(GdipDeleteFontFamily(family), Ok);
  // The surface is aliased, the default text hint anti-aliases: the fill
  // of the glyphs goes with anti-aliasing on.
  size_t fill = r.plusIndex(kFillPath), aa = SIZE_MAX;
  for (size_t i = 0; i < fill && fill != SIZE_MAX; ++i)
    if (r.parsed.plus[i].type == kSetAntiAlias) aa = i;
  ASSERT_NE(aa, SIZE_MAX);
  EXPECT_EQ(r.parsed.plus[aa].flags & 1, 1);
  EXPECT_EQ(countPlus(r.parsed, kDrawString), 0u);
  EXPECT_EQ(countRecords(r.parsed, kExtTextOutW), 0u);
  EXPECT_EQ(countPlus(r.parsed, kFillPath), 1u);
  EXPECT_EQ(countRecords(r.parsed, kGdiFillPath), 1u);
  // The glyphs' device pixels are the picture's bounds: inside the text
  // line below and right of (5, 5).
  EXPECT_GE(i32at(r.bytes, 8), 5);
  EXPECT_GE(i32at(r.bytes, 12), 5);
  EXPECT_LE(i32at(r.bytes, 20), 5 + 26);
}

}  // namespace

namespace {

// Each setting reaches the file as its record, with the value in the flags
// or the data, before the draw that uses it.
TEST_F(RecordingStateTest, ModesReachTheFileAsTheirRecords) {
  struct Case {
    const char* what;
    std::function<GpStatus(GpGraphics*)> set;
    uint16_t record;
    uint16_t flags;  // the record's flags
    int32_t data0;   // INT32_MIN: not checked
  } cases[] = {
      {"compositing copy", [](GpGraphics* g) { return GdipSetCompositingMode(g, Gdiplus::CompositingModeSourceCopy); },
       0x4023, 1, INT32_MIN},
      {"compositing quality",
       [](GpGraphics* g) { return GdipSetCompositingQuality(g, Gdiplus::CompositingQualityHighQuality); }, 0x4024, 3,
       INT32_MIN},  // the record counts from 1
      {"interpolation",
       [](GpGraphics* g) { return GdipSetInterpolationMode(g, Gdiplus::InterpolationModeNearestNeighbor); }, 0x4021, 5,
       INT32_MIN},
      {"pixel offset", [](GpGraphics* g) { return GdipSetPixelOffsetMode(g, Gdiplus::PixelOffsetModeHalf); }, 0x4022, 4,
       INT32_MIN},
      {"text hint",
       [](GpGraphics* g) { return GdipSetTextRenderingHint(g, Gdiplus::TextRenderingHintSingleBitPerPixel); }, 0x401F,
       2, INT32_MIN},
      {"text contrast", [](GpGraphics* g) { return GdipSetTextContrast(g, 7); }, 0x4020, 1700,
       INT32_MIN},  // gamma 1.7 times 1000,
      {"rendering origin", [](GpGraphics* g) { return GdipSetRenderingOrigin(g, 3, -7); }, 0x401D, 0, 3},
      {"page unit", [](GpGraphics* g) { return GdipSetPageUnit(g, Gdiplus::UnitMillimeter); }, 0x4030, 6, INT32_MIN},
  };
  GpSolidFill* b = solid(0xFF000000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recorded r = record(Gdiplus::EmfTypeEmfPlusOnly, [&](GpGraphics* g) {
      EXPECT_EQ(GdipFillRectangleI(g, b, 0, 0, 2, 2), Ok);
      EXPECT_EQ(c.set(g), Ok);
      EXPECT_EQ(GdipFillRectangleI(g, b, 0, 0, 2, 2), Ok);
    });
    size_t first = r.plusIndex(kFillRects), second = r.plusIndex(kFillRects, first + 1);
    ASSERT_NE(second, SIZE_MAX);
    // Between the fills: exactly the one record of the change.
    ASSERT_EQ(second, first + 2);
    const PlusRecord& rec = r.parsed.plus[first + 1];
    EXPECT_EQ(rec.type, c.record);
    EXPECT_EQ(rec.flags, c.flags);
    if (c.data0 != INT32_MIN) {
      EXPECT_EQ(i32at(r.bytes, rec.offset + 12), c.data0);
    }
  }
}

TEST_F(RecordingStateTest, PensKeepWidthUnitCapsJoinsAndMiterLimit) {
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen1(0xFF112233, 2.5f, Gdiplus::UnitMillimeter, &pen), Ok);
  ASSERT_EQ(GdipSetPenLineCap197819(pen, Gdiplus::LineCapRound, Gdiplus::LineCapTriangle, Gdiplus::DashCapFlat), Ok);
  ASSERT_EQ(GdipSetPenLineJoin(pen, Gdiplus::LineJoinBevel), Ok);
  ASSERT_EQ(GdipSetPenMiterLimit(pen, 3), Ok);
  Recorded r =
      record(Gdiplus::EmfTypeEmfPlusDual, [&](GpGraphics* g) { EXPECT_EQ(GdipDrawLineI(g, pen, 10, 10, 60, 30), Ok); });
  EXPECT_EQ(GdipDeletePen(pen), Ok);
  // EMF+: the pen object as set: unit millimetre, width 2.5, caps, join, limit.
  const PlusRecord* obj = nullptr;
  for (const PlusRecord& p : r.parsed.plus)
    if (p.type == 0x4008 && ((p.flags >> 8) & 0x7F) == 2) obj = &p;
  ASSERT_NE(obj, nullptr);
  size_t at = obj->offset + 12;
  EXPECT_EQ(u32at(r.bytes, at + 8), 0x2u | 0x4u | 0x8u | 0x10u);
  EXPECT_EQ(u32at(r.bytes, at + 12), uint32_t(Gdiplus::UnitMillimeter));
  EXPECT_FLOAT_EQ(f32at(r.bytes, at + 16), 2.5f);
  EXPECT_EQ(i32at(r.bytes, at + 20), Gdiplus::LineCapRound);
  EXPECT_EQ(i32at(r.bytes, at + 24), Gdiplus::LineCapTriangle);
  EXPECT_EQ(u32at(r.bytes, at + 28), uint32_t(Gdiplus::LineJoinBevel));
  EXPECT_FLOAT_EQ(f32at(r.bytes, at + 32), 3);
  // GDI: a geometric pen of the same device width (2.5 mm at 96 dpi, in
  // sixteenths of a pixel), flat end (no triangle caps in GDI), bevel join.
  const EmfRecord* gdiPen = nullptr;
  for (const EmfRecord& e : r.parsed.records)
    if (e.type == 95) gdiPen = &e;
  ASSERT_NE(gdiPen, nullptr);
  EXPECT_EQ(u32at(r.bytes, gdiPen->offset + 28), 0x10000u | 0x200u | 0x1000u);
  EXPECT_EQ(u32at(r.bytes, gdiPen->offset + 32), uint32_t(std::lround(2.5 * 96 / 25.4 * 16)));
  EXPECT_EQ(u32at(r.bytes, gdiPen->offset + 40), 0x332211u);
}

}  // namespace

namespace {

// The half-pixel offset modes move GDI geometry as they move the raster
// device's: pixel (i, j) then covers [i, i + 1).
TEST_F(RecordingStateTest, GdiGeometryFollowsThePixelOffsetMode) {
  GpSolidFill* b = solid(0xFF000000);
  for (auto mode : {Gdiplus::PixelOffsetModeNone, Gdiplus::PixelOffsetModeHalf}) {
    SCOPED_TRACE(int(mode));
    Recorded r = record(Gdiplus::EmfTypeEmfOnly, [&](GpGraphics* g) {
      EXPECT_EQ(GdipSetPixelOffsetMode(g, mode), Ok);
      EXPECT_EQ(GdipFillRectangle(g, b, 0.5f, 2.5f, 10, 10), Ok);
    });
    const EmfRecord* move = nullptr;
    for (const EmfRecord& e : r.parsed.records)
      if (e.type == 27 && !move) move = &e;
    ASSERT_NE(move, nullptr);
    int shift = mode == Gdiplus::PixelOffsetModeHalf ? 8 : 0;  // sixteenths of a pixel
    EXPECT_EQ(i32at(r.bytes, move->offset + 8), 8 - shift);
    EXPECT_EQ(i32at(r.bytes, move->offset + 12), 40 - shift);
    // Bounds: the pixel centres inside.
    EXPECT_EQ(i32at(r.bytes, 8), mode == Gdiplus::PixelOffsetModeHalf ? 0 : 1);
    EXPECT_EQ(i32at(r.bytes, 16), mode == Gdiplus::PixelOffsetModeHalf ? 9 : 10);
  }
}

}  // namespace

namespace {

// A clip rectangle under a turned transform goes as its four corners
// (LibreOffice would set it unturned); under a scale it stays a rectangle.
TEST_F(RecordingStateTest, TurnedClipRectanglesGoAsOutlines) {
  GpSolidFill* b = solid(0xFF000000);
  for (bool turned : {false, true}) {
    SCOPED_TRACE(turned);
    Recorded r = record(Gdiplus::EmfTypeEmfPlusOnly, [&](GpGraphics* g) {
      if (turned) {
        EXPECT_EQ(GdipRotateWorldTransform(g, 30, Gdiplus::MatrixOrderPrepend), Ok);
      } else {
        EXPECT_EQ(GdipScaleWorldTransform(g, 2, 3, Gdiplus::MatrixOrderPrepend), Ok);
      }
      EXPECT_EQ(GdipSetClipRectI(g, 10, 10, 40, 20, Gdiplus::CombineModeReplace), Ok);
      EXPECT_EQ(GdipFillRectangleI(g, b, 0, 0, 100, 100), Ok);
    });
    EXPECT_EQ(countPlus(r.parsed, kSetClipRect), turned ? 0u : 1u);
    EXPECT_EQ(countPlus(r.parsed, kSetClipPath), turned ? 1u : 0u);
    if (turned) {
      // The path object just before: four points, the rectangle's corners.
      size_t clip = r.plusIndex(kSetClipPath);
      const PlusRecord& obj = r.parsed.plus[clip - 1];
      ASSERT_EQ(obj.type, 0x4008);
      EXPECT_EQ(u32at(r.bytes, obj.offset + 16), 4u);
      EXPECT_FLOAT_EQ(f32at(r.bytes, obj.offset + 24), 10);
      EXPECT_FLOAT_EQ(f32at(r.bytes, obj.offset + 32), 50);
    }
  }
}

}  // namespace
