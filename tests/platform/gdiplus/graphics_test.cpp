// Surfaces: defaults, settings and their checks, transforms, saved states,
// lent DCs, clip and clear.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform_fixture.h"
#include "support/pixels.h"

using namespace Gdiplus;

namespace {

// Runs the flat GDI+ API on surfaces and checks the status codes, the values the getters give back
// and the pixels that result. Nearly every test makes its own canvas or bitmap, wraps it in a
// graphics object, changes some settings and then reads them back, maps a point or clears the
// surface to see their effect. The fixture keeps no graphics object, so each test deletes the ones
// it makes. The last test needs no surface and maps integer points through a matrix alone.
class GraphicsTest : public PlatformTest {
 protected:
  // Gives the caller a surface it must delete. EXPECT is used because ASSERT cannot return from a
  // function with a result, so a failed creation is recorded and the test carries on with whatever
  // g holds.
  GpGraphics* onDc(qvtest::DibCanvas& c) {
    GpGraphics* g = nullptr;
    EXPECT_EQ(GdipCreateFromHDC(c.dc(), &g), Ok);
    return g;
  }
};

TEST_F(GraphicsTest, NewSurfaceDefaults) {
  qvtest::DibCanvas canvas(8, 8);
  GpGraphics* g = onDc(canvas);
  Unit unit;
  REAL scale;
  CompositingMode cm;
  SmoothingMode sm;
  TextRenderingHint th;
  InterpolationMode im;
  PixelOffsetMode pm;
  // The starting values differ from the expected ones (0, 0 and FALSE), so a getter that writes
  // nothing fails the checks below.
  INT ox = -1, oy = -1;
  BOOL empty = TRUE;
  REAL dpiX, dpiY;
  ASSERT_EQ(GdipGetPageUnit(g, &unit), Ok);
  GdipGetPageScale(g, &scale);
  GdipGetCompositingMode(g, &cm);
  GdipGetSmoothingMode(g, &sm);
  GdipGetTextRenderingHint(g, &th);
  GdipGetInterpolationMode(g, &im);
  GdipGetPixelOffsetMode(g, &pm);
  GdipGetRenderingOrigin(g, &ox, &oy);
  GdipIsClipEmpty(g, &empty);
  GdipGetDpiX(g, &dpiX);
  GdipGetDpiY(g, &dpiY);
  EXPECT_EQ(unit, UnitDisplay);
  EXPECT_EQ(scale, 1.0f);
  EXPECT_EQ(cm, CompositingModeSourceOver);
  EXPECT_EQ(sm, SmoothingModeDefault);
  EXPECT_EQ(th, TextRenderingHintSystemDefault);
  EXPECT_EQ(im, InterpolationModeDefault);
  EXPECT_EQ(pm, PixelOffsetModeDefault);
  EXPECT_EQ(ox, 0);
  EXPECT_EQ(oy, 0);
  EXPECT_FALSE(empty);
  EXPECT_EQ(dpiX, 96.0f);
  EXPECT_EQ(dpiY, 96.0f);
  GpMatrix* m = nullptr;
  GdipCreateMatrix(&m);
  GdipGetWorldTransform(g, m);
  BOOL identity = FALSE;
  GdipIsMatrixIdentity(m, &identity);
  EXPECT_TRUE(identity);
  GdipDeleteMatrix(m);
  EXPECT_EQ(GdipDeleteGraphics(g), Ok);
}

TEST_F(GraphicsTest, ResolutionComesFromTheDc) {
  qvtest::DibCanvas canvas(8, 8);
  // Set before the surface is made, as the surface is expected to take it from the DC. The two
  // values differ so that swapped axes would show.
  ASSERT_TRUE(QVSetDCResolution(canvas.dc(), 120, 144));
  GpGraphics* g = onDc(canvas);
  REAL x = 0, y = 0;
  GdipGetDpiX(g, &x);
  GdipGetDpiY(g, &y);
  EXPECT_EQ(x, 120.0f);
  EXPECT_EQ(y, 144.0f);
  GdipDeleteGraphics(g);
}

TEST_F(GraphicsTest, CreationRefusesWhatCannotBeDrawnOn) {
  // A junk non-null start value: the null check below then proves that the failed call itself
  // cleared the output.
  GpGraphics* g = reinterpret_cast<GpGraphics*>(1);
  EXPECT_EQ(GdipCreateFromHDC(nullptr, &g), InvalidParameter);
  EXPECT_EQ(g, nullptr);
  EXPECT_EQ(GdipCreateFromHDC(reinterpret_cast<HDC>(0x12340), &g), InvalidParameter);
  HDC mono = CreateCompatibleDC(nullptr);  // only the default 1-bit bitmap
  EXPECT_NE(GdipCreateFromHDC(mono, &g), Ok);
  EXPECT_EQ(g, nullptr);
  DeleteDC(mono);
  qvtest::DibCanvas canvas(4, 4);
  EXPECT_EQ(GdipCreateFromHDC(canvas.dc(), nullptr), InvalidParameter);
}

// Every setter refuses values outside its enumeration and keeps the old one.
TEST_F(GraphicsTest, SettersCheckTheirRange) {
  qvtest::DibCanvas canvas(4, 4);
  GpGraphics* g = onDc(canvas);
  // UnitWorld is a real member of the enumeration but is no page unit, so a plain range check from
  // zero would not be enough.
  EXPECT_EQ(GdipSetPageUnit(g, UnitWorld), InvalidParameter);
  // 7 is one past UnitMillimeter, the last unit. The other cast numbers below are likewise the
  // first value after their enumeration's end.
  EXPECT_EQ(GdipSetPageUnit(g, Unit(7)), InvalidParameter);
  EXPECT_EQ(GdipSetPageScale(g, 0), InvalidParameter);
  EXPECT_EQ(GdipSetPageScale(g, -2), InvalidParameter);
  // NaN compares false with everything, so a test such as "scale <= 0" would let it through; it
  // has to be refused separately.
  EXPECT_EQ(GdipSetPageScale(g, std::nanf("")), InvalidParameter);
  EXPECT_EQ(GdipSetCompositingMode(g, CompositingMode(2)), InvalidParameter);
  EXPECT_EQ(GdipSetCompositingQuality(g, CompositingQualityInvalid), InvalidParameter);
  EXPECT_EQ(GdipSetSmoothingMode(g, SmoothingModeInvalid), InvalidParameter);
  EXPECT_EQ(GdipSetSmoothingMode(g, SmoothingMode(6)), InvalidParameter);
  EXPECT_EQ(GdipSetTextRenderingHint(g, TextRenderingHint(6)), InvalidParameter);
  EXPECT_EQ(GdipSetInterpolationMode(g, InterpolationModeInvalid), InvalidParameter);
  EXPECT_EQ(GdipSetInterpolationMode(g, InterpolationMode(8)), InvalidParameter);
  EXPECT_EQ(GdipSetPixelOffsetMode(g, PixelOffsetModeInvalid), InvalidParameter);
  // Text contrast runs from 0 to 12, so 13 is the first value too high.
  EXPECT_EQ(GdipSetTextContrast(g, 13), InvalidParameter);
  SmoothingMode sm;
  InterpolationMode im;
  Unit u;
  GdipGetSmoothingMode(g, &sm);
  GdipGetInterpolationMode(g, &im);
  GdipGetPageUnit(g, &u);
  EXPECT_EQ(sm, SmoothingModeDefault);
  EXPECT_EQ(im, InterpolationModeDefault);
  EXPECT_EQ(u, UnitDisplay);
  EXPECT_EQ(GdipGetSmoothingMode(g, nullptr), InvalidParameter);
  // A valid value must still be taken after the refusals; otherwise a setter that refuses
  // everything would pass.
  EXPECT_EQ(GdipSetSmoothingMode(g, SmoothingModeAntiAlias), Ok);
  GdipGetSmoothingMode(g, &sm);
  EXPECT_EQ(sm, SmoothingModeAntiAlias);
  GdipDeleteGraphics(g);
  // g still holds the old pointer value here, so the call has to recognise a dead handle and
  // report it.
  EXPECT_EQ(GdipSetSmoothingMode(g, SmoothingModeNone), InvalidParameter) << "deleted surface";
}

TEST_F(GraphicsTest, WorldTransformOrdersAndCoordinateSpaces) {
  qvtest::DibCanvas canvas(4, 4);
  ASSERT_TRUE(QVSetDCResolution(canvas.dc(), 120, 120));
  GpGraphics* g = onDc(canvas);
  // Prepend applies the new transform first: translate then scale.
  ASSERT_EQ(GdipScaleWorldTransform(g, 2, 3, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipTranslateWorldTransform(g, 1, 1, MatrixOrderPrepend), Ok);
  GpPointF p{1, 1};
  // (1 + 1) * 2 = 4 and (1 + 1) * 3 = 6. Scaling first would give 1 * 2 + 1 = 3 and 1 * 3 + 1 = 4.
  ASSERT_EQ(GdipTransformPoints(g, CoordinateSpaceDevice, CoordinateSpaceWorld, &p, 1), Ok);
  EXPECT_FLOAT_EQ(p.X, 4);
  EXPECT_FLOAT_EQ(p.Y, 6);
  // Append applies it last.
  ASSERT_EQ(GdipTranslateWorldTransform(g, 10, 0, MatrixOrderAppend), Ok);
  // Points are mapped in place, so p must be set again. Appended, the move adds 10 device pixels:
  // 4 + 10 = 14; prepended it would be scaled too, giving (1 + 10 + 1) * 2 = 24.
  p = {1, 1};
  GdipTransformPoints(g, CoordinateSpaceDevice, CoordinateSpaceWorld, &p, 1);
  EXPECT_FLOAT_EQ(p.X, 14);
  // Rotation is clockwise on the y-down screen: +x turns into +y.
  GdipResetWorldTransform(g);
  ASSERT_EQ(GdipRotateWorldTransform(g, 90, MatrixOrderPrepend), Ok);
  p = {1, 0};
  GdipTransformPoints(g, CoordinateSpaceDevice, CoordinateSpaceWorld, &p, 1);
  // The cosine of 90 degrees is not exactly zero in floating point, hence the tolerance.
  EXPECT_NEAR(p.X, 0, 1e-6);
  EXPECT_NEAR(p.Y, 1, 1e-6);
  // Page units use the DC's resolution: one inch at 120 dpi is 120 pixels.
  GdipResetWorldTransform(g);
  ASSERT_EQ(GdipSetPageUnit(g, UnitInch), Ok);
  ASSERT_EQ(GdipSetPageScale(g, 0.5f), Ok);
  // One page unit is 0.5 inch * 120 dpi = 60 pixels, so (2, 1) becomes (120, 60).
  p = {2, 1};
  GdipTransformPoints(g, CoordinateSpaceDevice, CoordinateSpacePage, &p, 1);
  EXPECT_FLOAT_EQ(p.X, 120);
  EXPECT_FLOAT_EQ(p.Y, 60);
  // p still holds the device point. The world transform is identity here, so only the page mapping
  // is undone: 120 / 60 = 2.
  GdipTransformPoints(g, CoordinateSpaceWorld, CoordinateSpaceDevice, &p, 1);
  EXPECT_FLOAT_EQ(p.X, 2);
  // Singular and non-finite transforms are refused and change nothing.
  EXPECT_EQ(GdipScaleWorldTransform(g, 0, 1, MatrixOrderPrepend), InvalidParameter);
  EXPECT_EQ(GdipTranslateWorldTransform(g, INFINITY, 0, MatrixOrderPrepend), InvalidParameter);
  EXPECT_EQ(GdipTranslateWorldTransform(g, 1, 0, MatrixOrder(2)), InvalidParameter);
  GpMatrix* singular = nullptr;
  // The determinant is 1 * 4 - 2 * 2 = 0, so there is no inverse, which mapping from device back
  // to world needs.
  GdipCreateMatrix2(1, 2, 2, 4, 0, 0, &singular);
  EXPECT_EQ(GdipSetWorldTransform(g, singular), InvalidParameter);
  EXPECT_EQ(GdipSetWorldTransform(g, nullptr), InvalidParameter);
  EXPECT_EQ(GdipTransformPoints(g, CoordinateSpaceDevice, CoordinateSpaceWorld, &p, 0), InvalidParameter);
  GdipDeleteMatrix(singular);
  GdipDeleteGraphics(g);
}

TEST_F(GraphicsTest, SavedStatesRestoreTransformClipAndModes) {
  qvtest::DibCanvas canvas(8, 8);
  GpGraphics* g = onDc(canvas);
  GraphicsState s1 = 0, s2 = 0;
  ASSERT_EQ(GdipSaveGraphics(g, &s1), Ok);
  // Zero is kept free as a token that stands for no state; restoring 0 is refused below.
  EXPECT_NE(s1, 0u);
  GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
  GdipTranslateWorldTransform(g, 5, 5, MatrixOrderPrepend);
  HRGN r = CreateRectRgn(0, 0, 2, 2);
  GdipSetClipHrgn(g, r, CombineModeReplace);
  DeleteObject(r);
  ASSERT_EQ(GdipSaveGraphics(g, &s2), Ok);
  EXPECT_NE(s1, s2);
  // Changed after the second save, so it belongs to neither saved state, yet restoring s1 must
  // undo it as well.
  GdipSetInterpolationMode(g, InterpolationModeNearestNeighbor);

  // Goes straight back to the outer state, past s2, without restoring s2 first.
  ASSERT_EQ(GdipRestoreGraphics(g, s1), Ok);
  SmoothingMode sm;
  InterpolationMode im;
  GdipGetSmoothingMode(g, &sm);
  GdipGetInterpolationMode(g, &im);
  EXPECT_EQ(sm, SmoothingModeDefault);
  EXPECT_EQ(im, InterpolationModeDefault);
  GpPointF p{0, 0};
  GdipTransformPoints(g, CoordinateSpaceDevice, CoordinateSpaceWorld, &p, 1);
  // A surviving translation would give 5 here.
  EXPECT_EQ(p.X, 0.0f);
  GdipGraphicsClear(g, 0xFF00FF00);
  // All 8 * 8 = 64 pixels; had the 2 x 2 clip stayed, only 4 would be green.
  EXPECT_EQ(canvas.count(0xFF00FF00, true), 64) << "the clip came back infinite";
  // Restoring s1 discarded s2; unknown tokens are refused.
  EXPECT_EQ(GdipRestoreGraphics(g, s2), InvalidParameter);
  EXPECT_EQ(GdipRestoreGraphics(g, 0), InvalidParameter);
  EXPECT_EQ(GdipSaveGraphics(g, nullptr), InvalidParameter);
  GdipDeleteGraphics(g);
}

TEST_F(GraphicsTest, LentDcMakesTheSurfaceBusy) {
  qvtest::DibCanvas canvas(8, 8);
  GpGraphics* g = onDc(canvas);
  HDC dc = nullptr;
  ASSERT_EQ(GdipGetDC(g, &dc), Ok);
  // The surface lends the very DC it was made from, not a compatible copy.
  EXPECT_EQ(dc, canvas.dc());
  SmoothingMode sm;
  // Even reading a setting is refused while the DC is out, not just drawing.
  EXPECT_EQ(GdipGetSmoothingMode(g, &sm), ObjectBusy);
  EXPECT_EQ(GdipSetSmoothingMode(g, SmoothingModeNone), ObjectBusy);
  EXPECT_EQ(GdipGraphicsClear(g, 0xFFFFFFFF), ObjectBusy);
  HDC again = nullptr;
  EXPECT_EQ(GdipGetDC(g, &again), ObjectBusy);
  // Returning the wrong DC must not end the loan: the right one is still accepted on the next
  // line.
  EXPECT_EQ(GdipReleaseDC(g, reinterpret_cast<HDC>(0x1230)), InvalidParameter);
  ASSERT_EQ(GdipReleaseDC(g, dc), Ok);
  EXPECT_EQ(GdipGetSmoothingMode(g, &sm), Ok);
  EXPECT_EQ(GdipReleaseDC(g, dc), InvalidParameter) << "nothing is lent any more";
  GdipDeleteGraphics(g);
}

TEST_F(GraphicsTest, BitmapSurfaceLendsADcOverItsPixels) {
  GpBitmap* b = nullptr;
  // With no memory passed in, the bitmap allocates its own pixels. Width and height differ so that
  // swapped sizes would show in the DC's caps.
  ASSERT_EQ(GdipCreateBitmapFromScan0(6, 5, 0, PixelFormat32bppARGB, nullptr, &b), Ok);
  GdipBitmapSetResolution(b, 150, 150);
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(b, &g), Ok);
  REAL dpi = 0;
  GdipGetDpiX(g, &dpi);
  EXPECT_EQ(dpi, 150.0f);
  HDC dc = nullptr;
  ASSERT_EQ(GdipGetDC(g, &dc), Ok);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 6);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 5);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 150);
  // The DC has to be back before the clear, which would otherwise report ObjectBusy.
  ASSERT_EQ(GdipReleaseDC(g, dc), Ok);
  GdipGraphicsClear(g, 0x80FF0000);
  ARGB px = 0;
  // (5, 4) is the last pixel of the 6 x 5 bitmap, so the clear must have reached the far corner.
  GdipBitmapGetPixel(b, 5, 4, &px);
  EXPECT_EQ(px, 0x80FF0000u);
  GdipDeleteGraphics(g);
  GdipDisposeImage(b);
}

// Clear writes the colour in the target's format: straight, premultiplied or
// over black for an opaque target.
TEST_F(GraphicsTest, ClearStoresTheColourInTheTargetFormat) {
  // Alpha 0x80 is 128, so premultiplied red is 255 * 128 / 255 = 128 = 0x80. Over black the red
  // comes out the same, but the opaque format stores 0xFF in the top byte.
  struct Case {
    PixelFormat format;
    uint32_t stored;
  } cases[] = {
      {PixelFormat32bppARGB, 0x80FF0000},
      {PixelFormat32bppPARGB, 0x80800000},
      {PixelFormat32bppRGB, 0xFF800000},
  };
  for (const Case& c : cases) {
    // The bitmap works directly on this array: two pixels of 4 bytes make the stride of 8, and two
    // rows fill all four elements. It must therefore outlive the bitmap.
    uint32_t mem[4] = {};
    GpBitmap* b = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(2, 2, 8, c.format, reinterpret_cast<BYTE*>(mem), &b), Ok);
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(b, &g), Ok);
    ASSERT_EQ(GdipGraphicsClear(g, 0x80FF0000), Ok);
    for (uint32_t v : mem) EXPECT_EQ(v, c.stored) << std::hex << c.format;
    GdipDeleteGraphics(g);
    GdipDisposeImage(b);
  }
}

// The host reads a DIB row by row from its memory; a surface's top row must
// be the host's top row whichever way the DIB is laid out.
TEST_F(GraphicsTest, ClippedClearLandsWhereTheHostReadsIt) {
  for (bool bottomUp : {false, true}) {
    qvtest::DibCanvas canvas(16, 12, bottomUp);
    canvas.fill(0xFF000000);
    GpGraphics* g = onDc(canvas);
    // Placed off centre on purpose: drawn upside down in the 12 rows, it would land on rows 9-10
    // instead.
    HRGN r = CreateRectRgn(2, 1, 6, 3);  // columns 2-5, rows 1-2
    ASSERT_EQ(GdipSetClipHrgn(g, r, CombineModeReplace), Ok);
    // Deleted before the clear, so the clip must not depend on the caller's region handle.
    DeleteObject(r);
    ASSERT_EQ(GdipGraphicsClear(g, 0xFFFFFFFF), Ok);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        bool inside = x >= 2 && x < 6 && y >= 1 && y < 3;
        ASSERT_EQ(canvas.at(x, y), inside ? 0xFFFFFFFFu : 0xFF000000u)
            << "bottomUp " << bottomUp << " at " << x << "," << y << " " << canvas.dump("clear_landing");
      }
    GdipDeleteGraphics(g);
  }
}

// Each combine mode against a brute-force oracle on the pixels it clears.
TEST_F(GraphicsTest, ClipCombineModes) {
  // The bounds are half-open like those of CreateRectRgn. The two 5 x 5 squares share columns 4-5
  // and rows 3-5, 6 pixels, so union covers 25 + 25 - 6 = 44 and exclude 25 - 6 = 19; the six
  // modes all give different pictures.
  auto inA = [](int x, int y) { return x >= 1 && x < 6 && y >= 1 && y < 6; };
  auto inB = [](int x, int y) { return x >= 4 && x < 9 && y >= 3 && y < 8; };
  struct Case {
    CombineMode mode;
    bool (*expect)(bool a, bool b);
  } cases[] = {
      {CombineModeReplace, [](bool, bool b) { return b; }},
      {CombineModeIntersect, [](bool a, bool b) { return a && b; }},
      {CombineModeUnion, [](bool a, bool b) { return a || b; }},
      {CombineModeXor, [](bool a, bool b) { return a != b; }},
      {CombineModeExclude, [](bool a, bool b) { return a && !b; }},
      {CombineModeComplement, [](bool a, bool b) { return b && !a; }},
  };
  for (const Case& c : cases) {
    qvtest::DibCanvas canvas(10, 10);
    GpGraphics* g = onDc(canvas);
    HRGN a = CreateRectRgn(1, 1, 6, 6);
    HRGN b = CreateRectRgn(4, 3, 9, 8);
    // A goes in first as the current clip and B is then combined with it. The order matters for
    // exclude (current minus new) and complement (new minus current).
    GdipSetClipHrgn(g, a, CombineModeReplace);
    ASSERT_EQ(GdipSetClipHrgn(g, b, c.mode), Ok);
    GdipGraphicsClear(g, 0xFFFFFFFF);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        ASSERT_EQ(canvas.at(x, y) == 0xFFFFFFFFu, c.expect(inA(x, y), inB(x, y)))
            << "mode " << c.mode << " at " << x << "," << y;
    DeleteObject(a);
    DeleteObject(b);
    GdipDeleteGraphics(g);
  }
  // Complement of an infinite clip is empty; an unknown region is refused.
  qvtest::DibCanvas canvas(4, 4);
  GpGraphics* g = onDc(canvas);
  HRGN r = CreateRectRgn(0, 0, 2, 2);
  ASSERT_EQ(GdipSetClipHrgn(g, r, CombineModeComplement), Ok);
  BOOL empty = FALSE;
  GdipIsClipEmpty(g, &empty);
  EXPECT_TRUE(empty);
  EXPECT_EQ(GdipSetClipHrgn(g, nullptr, CombineModeReplace), InvalidParameter);
  EXPECT_EQ(GdipSetClipHrgn(g, r, CombineMode(6)), InvalidParameter);
  // Resetting must bring back the infinite clip from an empty one, not just drop the last region.
  ASSERT_EQ(GdipResetClip(g), Ok);
  GdipIsClipEmpty(g, &empty);
  EXPECT_FALSE(empty);
  DeleteObject(r);
  GdipDeleteGraphics(g);
}

// The surface holds on to the pixel memory: deleting the DC and the bitmap
// first must not leave it drawing into freed memory.
TEST_F(GraphicsTest, SurfaceOutlivesTheHostsHandles) {
  GpGraphics* g = nullptr;
  {
    // The block ends the canvas's life while g lives on, so the clear below runs after the canvas
    // is destroyed.
    qvtest::DibCanvas canvas(8, 8);
    g = onDc(canvas);
  }
  EXPECT_EQ(GdipGraphicsClear(g, 0xFF123456), Ok);
  GdipDeleteGraphics(g);
}

}  // namespace

namespace {

// A point that would overflow its type refuses the whole call and leaves
// every point, the ones before it included, as it was.
TEST_F(GraphicsTest, PointMappingIsAllOrNothing) {
  GpMatrix* m = nullptr;
  ASSERT_EQ(GdipCreateMatrix2(1e6f, 0, 0, 1e6f, 0, 0, &m), Ok);
  // 5000 * 1e6 = 5e9 is beyond the 32-bit maximum of 2147483647, while the first point maps to
  // 1000000 and fits. The bad point comes second so that a loop writing as it goes would already
  // have changed the first.
  GpPoint pts[2] = {{1, 1}, {5000, 1}};
  EXPECT_EQ(GdipTransformMatrixPointsI(m, pts, 2), ValueOverflow);
  EXPECT_EQ(pts[0].X, 1);
  EXPECT_EQ(pts[1].X, 5000);
  // With the large point replaced, the same matrix and call succeed. The first point is not set
  // again, so its result of 1000000 also relies on the refused call having left it at 1.
  pts[1] = {2, 3};
  ASSERT_EQ(GdipTransformMatrixPointsI(m, pts, 2), Ok);
  EXPECT_EQ(pts[0].X, 1000000);
  EXPECT_EQ(pts[1].Y, 3000000);
  GdipDeleteMatrix(m);
}

}  // namespace
