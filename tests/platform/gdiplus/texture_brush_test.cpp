// Texture brushes through the flat API: making them from part of a bitmap
// (recoloured by image attributes once, when made), the tile they hold,
// their transform and wrap mode with the argument rules, and the pixels
// they paint: each device pixel's centre mapped back through the world and
// brush transforms to the tile pixel it falls in.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "draw_test_fixture.h"

using namespace Gdiplus;

namespace {

// Makes texture brushes from tiny bitmaps of known colours, fills the surface with them and
// compares each pixel with a colour computed independently by a small function. Brushes and
// bitmaps go into the fixture's lists, which TearDown empties; a handle made by a direct call has
// to be passed to keep() or deleted by the test. Refusal tests check the status and also that the
// output or the brush is unchanged. The last test repeats the main calls through the C++ wrapper
// classes, whose objects own their handles.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Four opaque colours for the tile's pixels.
constexpr ARGB kA = 0xFFFF0000u, kB = 0xFF00FF00u, kC = 0xFF0000FFu, kD = 0xFF000000u;

// Adds owned textures and bitmaps to the drawing fixture, along with helpers that read a brush's
// matrix and compare the painted surface with an expected colour for each pixel.
class TextureTest : public DrawTest {
 protected:
  void TearDown() override {
    // Brushes go first, then the bitmaps they were made from, and the base fixture last.
    for (GpTexture* t : textures_) GdipDeleteBrush(t);
    for (GpBitmap* b : bitmaps_) GdipDisposeImage(b);
    DrawTest::TearDown();
  }
  // A w x h bitmap of straight ARGB pixels, row after row.
  GpBitmap* bitmap(int w, int h, const std::vector<ARGB>& px, PixelFormat f = PixelFormat32bppARGB) {
    GpBitmap* b = nullptr;
    // Stride 0 and no pixel pointer make the bitmap allocate its own storage, which the loop below
    // then fills.
    EXPECT_EQ(GdipCreateBitmapFromScan0(w, h, 0, f, nullptr, &b), Ok);
    // px needs at least w * h entries: in a 3 x 2 bitmap, pixel (1, 1) is px[4].
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) EXPECT_EQ(GdipBitmapSetPixel(b, x, y, px[size_t(y * w + x)]), Ok);
    bitmaps_.push_back(b);
    return b;
  }
  // The 2 x 2 tile  A B / C D.
  GpBitmap* quad() { return bitmap(2, 2, {kA, kB, kC, kD}); }
  GpTexture* texture(GpBitmap* b, WrapMode wrap = WrapModeTile) {
    GpTexture* t = nullptr;
    EXPECT_EQ(GdipCreateTexture(b, wrap, &t), Ok);
    textures_.push_back(t);
    return t;
  }
  // Takes over a brush made by a direct call; pass each handle once, since TearDown deletes every
  // entry.
  void keep(GpTexture* t) { textures_.push_back(t); }
  // The rectangle spans -64 to 96 on both axes, so it reaches well past the tile on every side
  // even when the world is moved or turned. A failed ASSERT leaves only this helper, and the
  // calling test goes on.
  void fillAll(GpBrush* b) { ASSERT_EQ(GdipFillRectangleI(g_, b, -64, -64, 160, 160), Ok); }
  // Reads the transform through a temporary matrix. The six values are m11, m12, m21, m22, dx, dy,
  // so a pure translation shows only in the last two.
  std::vector<REAL> elements(GpTexture* t) {
    GpMatrix* m = nullptr;
    EXPECT_EQ(GdipCreateMatrix(&m), Ok);
    EXPECT_EQ(GdipGetTextureTransform(t, m), Ok);
    std::vector<REAL> e(6);
    EXPECT_EQ(GdipGetMatrixElements(m, e.data()), Ok);
    GdipDeleteMatrix(m);
    return e;
  }
  // Pixels whose colour is not expect(x, y) (masked to RGB; -1: untouched).
  int mismatchesOf(uint32_t (*expect)(int, int)) {
    // The expectation is a plain function pointer, so tests can pass only lambdas without
    // captures; what those need has to be static or global.
    int bad = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Alpha is dropped on the expected side, so 0xFFFFFFFF stands for the untouched white
        // background.
        uint32_t e = expect(x, y) & 0xFFFFFFu;
        if (rgb(x, y) != e) {
          // Only the first four wrong pixels are reported, to keep a failed log short, but all of
          // them are counted.
          if (bad < 4) ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << rgb(x, y) << " not " << e;
          ++bad;
        }
      }
    return bad;
  }

 private:
  std::vector<GpTexture*> textures_;
  std::vector<GpBitmap*> bitmaps_;
};

// Colour of the endlessly repeated quad() tile. The low bit picks the column and the row, which
// holds for negative indices too: (3, 2) gives q[1], kB, and (-1, 0) gives kB as well.
uint32_t quadAt(int u, int v) {
  const ARGB q[4] = {kA, kB, kC, kD};
  return q[(v & 1) * 2 + (u & 1)];
}

TEST_F(TextureTest, MakesBrushesFromWholeOrPartOfABitmap) {
  // The rows are A B C and D A B, so the first pixel of a part tells where it was cut.
  GpBitmap* b = bitmap(3, 2, {kA, kB, kC, kD, kA, kB});
  const struct {
    const char* what;
    INT w, h;
    ARGB first;
  } expected[] = {
      {"whole", 3, 2, kA}, {"part", 2, 1, kB}, {"real part", 1, 2, kC}, {"IA", 2, 2, kB}, {"IAI", 1, 1, kA}};
  // Same order as expected[]: made[i] is checked against expected[i].
  GpTexture* made[5] = {};
  EXPECT_EQ(GdipCreateTexture(b, WrapModeTileFlipX, &made[0]), Ok);
  EXPECT_EQ(GdipCreateTexture2I(b, WrapModeTile, 1, 0, 2, 1, &made[1]), Ok);
  // The right edge is 1.6 + 1.2 = 2.8, rounded to 3, and the bottom is 0.2 + 1.7 = 1.9, rounded to
  // 2. That leaves column 2 alone, 1 x 2 pixels starting with kC.
  EXPECT_EQ(GdipCreateTexture2(b, WrapModeClamp, 1.6f, 0.2f, 1.2f, 1.7f, &made[2]), Ok);  // edges round to 2,0-3,2
  EXPECT_EQ(GdipCreateTextureIA(b, nullptr, 1.0f, 0.0f, 2.0f, 2.0f, &made[3]), Ok);
  EXPECT_EQ(GdipCreateTextureIAI(b, nullptr, 0, 0, 1, 1, &made[4]), Ok);
  for (int i = 0; i < 5; ++i) {
    // Stops before a null brush is kept or queried.
    ASSERT_NE(made[i], nullptr) << expected[i].what;
    keep(made[i]);
    GpImage* tile = nullptr;
    // The call hands out an image that the caller has to dispose of, as the end of the loop body
    // does.
    ASSERT_EQ(GdipGetTextureImage(made[i], &tile), Ok);
    UINT w = 0, h = 0;
    ARGB first = 0;
    PixelFormat f = 0;
    EXPECT_EQ(GdipGetImageWidth(tile, &w), Ok);
    EXPECT_EQ(GdipGetImageHeight(tile, &h), Ok);
    EXPECT_EQ(GdipGetImagePixelFormat(tile, &f), Ok);
    // The colours are opaque, so premultiplied storage gives them back unchanged.
    EXPECT_EQ(GdipBitmapGetPixel(static_cast<GpBitmap*>(tile), 0, 0, &first), Ok);
    EXPECT_EQ(w, UINT(expected[i].w)) << expected[i].what;
    EXPECT_EQ(h, UINT(expected[i].h)) << expected[i].what;
    EXPECT_EQ(first, expected[i].first) << expected[i].what;
    // The source bitmap is straight ARGB; the tile is premultiplied whichever call made it.
    EXPECT_EQ(f, PixelFormat32bppPARGB);
    EXPECT_EQ(GdipDisposeImage(tile), Ok);
    GpBrushType type = BrushTypeSolidColor;
    EXPECT_EQ(GdipGetBrushType(made[i], &type), Ok);
    EXPECT_EQ(type, BrushTypeTextureFill);
  }
  WrapMode wrap = WrapMode(-1);
  EXPECT_EQ(GdipGetTextureWrapMode(made[0], &wrap), Ok);
  EXPECT_EQ(wrap, WrapModeTileFlipX);
  EXPECT_EQ(GdipGetTextureWrapMode(made[3], &wrap), Ok);
  EXPECT_EQ(wrap, WrapModeTile);  // no attributes: tiles
}

TEST_F(TextureTest, RefusesBadImagesAreasAndModes) {
  GpBitmap* b = quad();
  // A marker that is neither null nor a real handle: a refused call that wrote anything to its
  // output, even null, would show.
  GpTexture* t = reinterpret_cast<GpTexture*>(this);
  // Each entry spoils one argument for the 2 x 2 bitmap. In the overflow case, 1 + 2147483647 does
  // not fit an INT; in "rounds to nothing", the edges 0.6 and 0.9 both round to 1 and leave no
  // width.
  const struct {
    const char* what;
    GpStatus status;
    GpStatus (*make)(GpBitmap*, GpTexture**);
  } cases[] = {
      {"null image", InvalidParameter,
       [](GpBitmap*, GpTexture** o) { return GdipCreateTexture(nullptr, WrapModeTile, o); }},
      {"null out", InvalidParameter,
       [](GpBitmap* i, GpTexture**) { return GdipCreateTexture(i, WrapModeTile, nullptr); }},
      {"wrap -1", InvalidParameter, [](GpBitmap* i, GpTexture** o) { return GdipCreateTexture(i, WrapMode(-1), o); }},
      {"wrap 5", InvalidParameter, [](GpBitmap* i, GpTexture** o) { return GdipCreateTexture(i, WrapMode(5), o); }},
      {"empty", InvalidParameter,
       [](GpBitmap* i, GpTexture** o) { return GdipCreateTexture2I(i, WrapModeTile, 0, 0, 0, 2, o); }},
      {"negative", InvalidParameter,
       [](GpBitmap* i, GpTexture** o) { return GdipCreateTexture2I(i, WrapModeTile, 0, 0, -1, 2, o); }},
      {"past the right", InvalidParameter,
       [](GpBitmap* i, GpTexture** o) { return GdipCreateTexture2I(i, WrapModeTile, 1, 0, 2, 2, o); }},
      {"above the top", InvalidParameter,
       [](GpBitmap* i, GpTexture** o) { return GdipCreateTexture2I(i, WrapModeTile, 0, -1, 1, 1, o); }},
      {"overflowing", InvalidParameter,
       [](GpBitmap* i, GpTexture** o) { return GdipCreateTexture2I(i, WrapModeTile, 1, 0, 2147483647, 1, o); }},
      {"NaN", InvalidParameter,
       [](GpBitmap* i, GpTexture** o) { return GdipCreateTexture2(i, WrapModeTile, kNaN, 0, 1, 1, o); }},
      {"infinite", InvalidParameter,
       [](GpBitmap* i, GpTexture** o) { return GdipCreateTexture2(i, WrapModeTile, 0, 0, kInf, 1, o); }},
      {"huge", InvalidParameter,
       [](GpBitmap* i, GpTexture** o) { return GdipCreateTexture2(i, WrapModeTile, -3e38f, 0, 3e38f, 1, o); }},
      {"rounds to nothing", InvalidParameter,
       [](GpBitmap* i, GpTexture** o) { return GdipCreateTexture2(i, WrapModeTile, 0.6f, 0, 0.3f, 1, o); }},
      {"IA NaN", InvalidParameter,
       [](GpBitmap* i, GpTexture** o) { return GdipCreateTextureIA(i, nullptr, 0, 0, 1, kNaN, o); }},
      {"IAI outside", InvalidParameter,
       [](GpBitmap* i, GpTexture** o) { return GdipCreateTextureIAI(i, nullptr, 0, 0, 3, 3, o); }},
      {"IAI attributes not attributes", InvalidParameter,
       [](GpBitmap* i, GpTexture** o) {
         // A live handle of the wrong kind: the bitmap itself is passed as the attributes.
         return GdipCreateTextureIAI(i, reinterpret_cast<GpImageAttributes*>(i), 0, 0, 1, 1, o);
       }},
  };
  for (const auto& c : cases) {
    // Set again for every case, so that one case's write cannot hide or fake another's.
    t = reinterpret_cast<GpTexture*>(this);
    EXPECT_EQ(c.make(b, &t), c.status) << c.what;
    EXPECT_EQ(t, reinterpret_cast<GpTexture*>(this)) << c.what << ": no handle is handed out";
  }

  // A bitmap locked for reading cannot give its pixels; a deleted one is gone.
  BitmapData data{};
  Rect all(0, 0, 2, 2);
  ASSERT_EQ(GdipBitmapLockBits(b, &all, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
  // The same call succeeds on an unlocked bitmap, so the status here comes from the lock alone.
  EXPECT_EQ(GdipCreateTexture(b, WrapModeTile, &t), WrongState);
  ASSERT_EQ(GdipBitmapUnlockBits(b, &data), Ok);
  // Made directly rather than through bitmap(), which would have TearDown dispose of it a second
  // time.
  GpBitmap* gone = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 2, 0, PixelFormat32bppARGB, nullptr, &gone), Ok);
  ASSERT_EQ(GdipDisposeImage(gone), Ok);
  EXPECT_EQ(GdipCreateTexture(gone, WrapModeTile, &t), InvalidParameter);
  // A brush handle is live but is no image, so it is refused like a deleted one.
  EXPECT_EQ(GdipCreateTexture(reinterpret_cast<GpImage*>(brush()), WrapModeTile, &t), InvalidParameter);
}

// The tile is taken when the brush is made: painting the bitmap afterwards
// changes nothing, and premultiplied pixels come back as such.
TEST_F(TextureTest, TileIsACopyTakenAtCreation) {
  GpBitmap* b = bitmap(2, 1, {0x80FF0000u, kB});
  GpTexture* t = texture(b);
  // If the tile still followed the bitmap, px[0] below would read as opaque blue.
  ASSERT_EQ(GdipBitmapSetPixel(b, 0, 0, kC), Ok);
  GpImage* tile = nullptr;
  ASSERT_EQ(GdipGetTextureImage(t, &tile), Ok);
  BitmapData data{};
  Rect all(0, 0, 2, 1);
  // Locked in the tile's own premultiplied format, so the stored values are read without
  // conversion.
  ASSERT_EQ(GdipBitmapLockBits(static_cast<GpBitmap*>(tile), &all, ImageLockModeRead, PixelFormat32bppPARGB, &data),
            Ok);
  const uint32_t* px = static_cast<const uint32_t*>(data.Scan0);
  // Red 0xFF at alpha 0x80 is stored as 0xFF * 0x80 / 0xFF = 0x80.
  EXPECT_EQ(px[0], 0x80800000u);
  EXPECT_EQ(px[1], kB);
  ASSERT_EQ(GdipBitmapUnlockBits(static_cast<GpBitmap*>(tile), &data), Ok);
  EXPECT_EQ(GdipDisposeImage(tile), Ok);

  // A clone shares the tile and copies the transform and wrap mode.
  ASSERT_EQ(GdipScaleTextureTransform(t, 2, 3, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipSetTextureWrapMode(t, WrapModeTileFlipY), Ok);
  GpBrush* copy = nullptr;
  ASSERT_EQ(GdipCloneBrush(t, &copy), Ok);
  // The clone is a handle of its own and needs its own deletion.
  keep(static_cast<GpTexture*>(copy));
  EXPECT_EQ(elements(static_cast<GpTexture*>(copy)), (std::vector<REAL>{2, 0, 0, 3, 0, 0}));
  WrapMode wrap = WrapModeTile;
  EXPECT_EQ(GdipGetTextureWrapMode(static_cast<GpTexture*>(copy), &wrap), Ok);
  EXPECT_EQ(wrap, WrapModeTileFlipY);
}

TEST_F(TextureTest, TransformCallsComposeInTheirOrder) {
  GpTexture* t = texture(quad());
  EXPECT_EQ(elements(t), (std::vector<REAL>{1, 0, 0, 1, 0, 0}));
  // Prepend puts the new step first: scale, then the translation before it.
  ASSERT_EQ(GdipScaleTextureTransform(t, 2, 2, MatrixOrderPrepend), Ok);
  // The offset passes through the scale that follows it: 3 * 2 = 6 and 4 * 2 = 8.
  ASSERT_EQ(GdipTranslateTextureTransform(t, 3, 4, MatrixOrderPrepend), Ok);
  EXPECT_EQ(elements(t), (std::vector<REAL>{2, 0, 0, 2, 6, 8}));
  // Append puts it last.
  ASSERT_EQ(GdipTranslateTextureTransform(t, 1, 1, MatrixOrderAppend), Ok);
  // An appended offset is not scaled: 6 + 1 and 8 + 1.
  EXPECT_EQ(elements(t), (std::vector<REAL>{2, 0, 0, 2, 7, 9}));
  ASSERT_EQ(GdipRotateTextureTransform(t, 90, MatrixOrderAppend), Ok);
  // A quarter turn maps (x, y) to (-y, x), so the offset (7, 9) becomes (-9, 7). The comparison is
  // exact, so the zeros may carry no rounding residue.
  EXPECT_EQ(elements(t), (std::vector<REAL>{0, 2, -2, 0, -9, 7}));
  ASSERT_EQ(GdipResetTextureTransform(t), Ok);
  EXPECT_EQ(elements(t), (std::vector<REAL>{1, 0, 0, 1, 0, 0}));

  GpMatrix* m = nullptr;
  ASSERT_EQ(GdipCreateMatrix2(1, 2, 3, 4, 5, 6, &m), Ok);
  ASSERT_EQ(GdipSetTextureTransform(t, m), Ok);
  EXPECT_EQ(elements(t), (std::vector<REAL>{1, 2, 3, 4, 5, 6}));
  ASSERT_EQ(GdipSetMatrixElements(m, 2, 0, 0, 2, 0, 0), Ok);
  ASSERT_EQ(GdipMultiplyTextureTransform(t, m, MatrixOrderAppend), Ok);
  // Scaling last doubles all six elements, the offset included.
  EXPECT_EQ(elements(t), (std::vector<REAL>{2, 4, 6, 8, 10, 12}));
  ASSERT_EQ(GdipSetMatrixElements(m, 1, 0, 0, 1, 1, 0), Ok);
  ASSERT_EQ(GdipMultiplyTextureTransform(t, m, MatrixOrderPrepend), Ok);
  // A shift of (1, 0) put first goes through the matrix: dx = 1 * 2 + 10 = 12 and dy = 1 * 4 + 12
  // = 16.
  EXPECT_EQ(elements(t), (std::vector<REAL>{2, 4, 6, 8, 12, 16}));
  GdipDeleteMatrix(m);
}

TEST_F(TextureTest, TransformCallsRefuseBadArgumentsAndKeepTheTransform) {
  GpTexture* t = texture(quad());
  // Starts from something other than identity, so that a refused call that reset the transform
  // would be noticed.
  ASSERT_EQ(GdipScaleTextureTransform(t, 2, 3, MatrixOrderPrepend), Ok);
  GpMatrix* m = nullptr;
  ASSERT_EQ(GdipCreateMatrix(&m), Ok);
  // Deleted straight away, to stand for a stale matrix handle in the calls below.
  GpMatrix* dead = nullptr;
  ASSERT_EQ(GdipCreateMatrix(&dead), Ok);
  ASSERT_EQ(GdipDeleteMatrix(dead), Ok);
  // A braced list is evaluated in order, so all these calls have run on the same brush before the
  // first status is checked. The overflow entry would need 2 * 3e38 = 6e38, beyond the largest
  // float of about 3.4e38.
  const GpStatus results[] = {
      GdipScaleTextureTransform(t, kNaN, 1, MatrixOrderPrepend),
      GdipScaleTextureTransform(t, 1, kInf, MatrixOrderAppend),
      GdipScaleTextureTransform(t, 3e38f, 3e38f, MatrixOrderAppend),  // the product overflows
      GdipScaleTextureTransform(t, 1, 1, MatrixOrder(2)),
      GdipTranslateTextureTransform(t, kInf, 0, MatrixOrderPrepend),
      GdipTranslateTextureTransform(t, 0, 0, MatrixOrder(-1)),
      GdipRotateTextureTransform(t, kNaN, MatrixOrderPrepend),
      GdipRotateTextureTransform(t, 10, MatrixOrder(7)),
      GdipMultiplyTextureTransform(t, nullptr, MatrixOrderPrepend),
      GdipMultiplyTextureTransform(t, dead, MatrixOrderPrepend),
      GdipMultiplyTextureTransform(t, m, MatrixOrder(3)),
      GdipSetTextureTransform(t, nullptr),
      GdipSetTextureTransform(t, dead),
      GdipGetTextureTransform(t, nullptr),
      GdipGetTextureTransform(t, dead),
      GdipSetTextureWrapMode(t, WrapMode(5)),
      GdipSetTextureWrapMode(t, WrapMode(-1)),
      GdipGetTextureWrapMode(t, nullptr),
      GdipGetTextureImage(t, nullptr),
  };
  for (size_t i = 0; i < sizeof results / sizeof results[0]; ++i) EXPECT_EQ(results[i], InvalidParameter) << i;
  // One look after all the refusals is enough: a change by any of them would remain here.
  EXPECT_EQ(elements(t), (std::vector<REAL>{2, 0, 0, 3, 0, 0}));

  // Calls on a deleted brush, or on a brush of another kind.
  GpTexture* other = reinterpret_cast<GpTexture*>(brush());
  // Not passed to keep(), since it is deleted here.
  GpTexture* gone = nullptr;
  ASSERT_EQ(GdipCreateTexture(quad(), WrapModeTile, &gone), Ok);
  ASSERT_EQ(GdipDeleteBrush(gone), Ok);
  // m stays valid throughout, so each refusal below is due to the brush alone.
  for (GpTexture* bad : {other, gone, static_cast<GpTexture*>(nullptr)}) {
    WrapMode wrap;
    GpImage* image = nullptr;
    EXPECT_EQ(GdipScaleTextureTransform(bad, 2, 2, MatrixOrderPrepend), InvalidParameter);
    EXPECT_EQ(GdipTranslateTextureTransform(bad, 2, 2, MatrixOrderPrepend), InvalidParameter);
    EXPECT_EQ(GdipRotateTextureTransform(bad, 2, MatrixOrderPrepend), InvalidParameter);
    EXPECT_EQ(GdipMultiplyTextureTransform(bad, m, MatrixOrderPrepend), InvalidParameter);
    EXPECT_EQ(GdipResetTextureTransform(bad), InvalidParameter);
    EXPECT_EQ(GdipSetTextureTransform(bad, m), InvalidParameter);
    EXPECT_EQ(GdipGetTextureTransform(bad, m), InvalidParameter);
    EXPECT_EQ(GdipSetTextureWrapMode(bad, WrapModeTile), InvalidParameter);
    EXPECT_EQ(GdipGetTextureWrapMode(bad, &wrap), InvalidParameter);
    EXPECT_EQ(GdipGetTextureImage(bad, &image), InvalidParameter);
    // A refused call leaves the output pointer as it was.
    EXPECT_EQ(image, nullptr);
  }
  GdipDeleteMatrix(m);
}

// Identity transforms lay the tile pixel for pixel from (0, 0), the same in
// both pixel offset modes (the half-pixel mode moves shapes and tiles
// together).
TEST_F(TextureTest, TilesRepeatFromTheWorldOrigin) {
  GpTexture* t = texture(quad());
  fillAll(t);
  EXPECT_EQ(mismatchesOf([](int x, int y) { return quadAt(x, y); }), 0);
  // Wiped first, or pixels left by the first fill could satisfy the second check.
  clear();
  ASSERT_EQ(GdipSetPixelOffsetMode(g_, PixelOffsetModeHalf), Ok);
  fillAll(t);
  EXPECT_EQ(mismatchesOf([](int x, int y) { return quadAt(x, y); }), 0);
}

TEST_F(TextureTest, WrapModesMirrorOrStopAtTheEdges) {
  GpBitmap* b = bitmap(3, 2, {kA, kB, kC, kD, kA, kB});
  // Index along an axis of n pixels: tile, or mirror every other tile.
  static auto tiled = [](int i, int n) { return ((i % n) + n) % n; };
  // Folds i into a period of 2n and counts back in its second half. For n = 3, indices 3, 4, 5
  // give 2, 1, 0, so the edge pixel appears twice in a row; -1 gives m = 5 and so 0.
  static auto mirror = [](int i, int n) {
    int m = ((i % (2 * n)) + 2 * n) % (2 * n);
    return m < n ? m : 2 * n - 1 - m;
  };
  // Static, like the two lambdas above, so that the expectations can use it without a capture and
  // still convert to function pointers.
  static const ARGB px[6] = {kA, kB, kC, kD, kA, kB};
  const struct {
    WrapMode mode;
    uint32_t (*expect)(int, int);
  } cases[] = {
      {WrapModeTile, [](int x, int y) { return px[tiled(y, 2) * 3 + tiled(x, 3)]; }},
      {WrapModeTileFlipX, [](int x, int y) { return px[tiled(y, 2) * 3 + mirror(x, 3)]; }},
      {WrapModeTileFlipY, [](int x, int y) { return px[mirror(y, 2) * 3 + tiled(x, 3)]; }},
      {WrapModeTileFlipXY, [](int x, int y) { return px[mirror(y, 2) * 3 + mirror(x, 3)]; }},
      {WrapModeClamp, [](int x, int y) { return x < 3 && y < 2 ? px[y * 3 + x] : 0xFFFFFFFFu; }},
  };
  for (const auto& c : cases) {
    // Clamp leaves the surface beyond the tile unpainted, so pixels from the previous mode must be
    // gone.
    clear();
    GpTexture* t = texture(b, c.mode);
    fillAll(t);
    EXPECT_EQ(mismatchesOf(c.expect), 0) << "wrap mode " << c.mode;
  }
  // The mode can change after creation.
  clear();
  GpTexture* t = texture(b, WrapModeTile);
  ASSERT_EQ(GdipSetTextureWrapMode(t, WrapModeClamp), Ok);
  fillAll(t);
  // Entry 4 is the clamp case; keep the index in step if the table is reordered.
  EXPECT_EQ(mismatchesOf(cases[4].expect), 0);
}

// Offsets 3, 4 then scale 2, 2: tile pixel (u, v) covers device pixels
// 2u + 6 and 2u + 7 across, 2v + 8 and 2v + 9 down.
TEST_F(TextureTest, BrushTransformScalesAndMovesTheTile) {
  // Clamped, so that a single copy shows exactly where the tile lands.
  GpTexture* t = texture(quad(), WrapModeClamp);
  ASSERT_EQ(GdipScaleTextureTransform(t, 2, 2, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipTranslateTextureTransform(t, 3, 4, MatrixOrderPrepend), Ok);
  fillAll(t);
  EXPECT_EQ(mismatchesOf([](int x, int y) -> uint32_t {
              // Two tile pixels at two device pixels each: 6 to 9 across and 8 to 11 down.
              if (x < 6 || x > 9 || y < 8 || y > 11) return 0xFFFFFFFFu;
              return quadAt((x - 6) / 2, (y - 8) / 2);
            }),
            0);
  clear();
  ASSERT_EQ(GdipSetTextureWrapMode(t, WrapModeTile), Ok);
  fillAll(t);
  // Adding 64 keeps the dividend positive, because integer division rounds toward zero; it moves
  // the index by 32, an even number, so the colour is the same. At x = 5, 63 / 2 = 31 picks column
  // 1, where -1 / 2 would give column 0.
  EXPECT_EQ(mismatchesOf([](int x, int y) { return quadAt((x - 6 + 64) / 2, (y - 8 + 64) / 2); }), 0);
}

// The world transform applies after the brush transform: a quarter turn of
// the world turns the tile, a world shift moves it.
TEST_F(TextureTest, WorldTransformCarriesTheTile) {
  GpTexture* t = texture(quad(), WrapModeClamp);
  ASSERT_EQ(GdipScaleTextureTransform(t, 3, 3, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipTranslateWorldTransform(g_, 20, 5, MatrixOrderPrepend), Ok);
  // Prepended after the shift, so the turn applies first: (wx, wy) becomes (-wy, wx) and is then
  // moved by (20, 5).
  ASSERT_EQ(GdipRotateWorldTransform(g_, 90, MatrixOrderPrepend), Ok);
  fillAll(t);
  // Device (x, y) = (20 - wy, 5 + wx): the tile's 6 x 6 world square lands
  // on x 15..20, y 5..10, its first row down the right-hand column.
  EXPECT_EQ(mismatchesOf([](int x, int y) -> uint32_t {
              if (x < 15 || x > 20 || y < 5 || y > 10) return 0xFFFFFFFFu;
              // Undoes the world transform. Pixel (20, 5) gives (0, 0), which is kA, and pixel
              // (15, 10) gives (5, 5), which is tile pixel (1, 1), kD.
              const int wx = y - 5, wy = 20 - x;
              return quadAt(wx / 3, wy / 3);
            }),
            0);
}

// A transform that folds the tile flat paints nothing.
TEST_F(TextureTest, FlatTransformPaintsNothing) {
  GpTexture* t = texture(quad());
  // The scale is accepted, but its matrix has determinant 0 and so no inverse to map device pixels
  // back to the tile.
  ASSERT_EQ(GdipScaleTextureTransform(t, 0, 1, MatrixOrderPrepend), Ok);
  fillAll(t);
  EXPECT_EQ(litCount(), 0);
}

// Image attributes recolour the tile once, when the brush is made; their
// wrap mode, when set, is the brush's.
TEST_F(TextureTest, AttributesRecolourTheTileAtCreation) {
  GpBitmap* b = bitmap(2, 1, {0xFF000000u, 0xFFFFFFFFu});
  GpImageAttributes* ia = nullptr;
  ASSERT_EQ(GdipCreateImageAttributes(&ia), Ok);
  // Black turns into opaque red and white into full transparency.
  const ColorMap map[2] = {{0xFF000000u, 0xFFFF0000u}, {0xFFFFFFFFu, 0x00000000u}};
  ASSERT_EQ(GdipSetImageAttributesRemapTable(ia, ColorAdjustTypeDefault, TRUE, 2, map), Ok);
  ASSERT_EQ(GdipSetImageAttributesWrapMode(ia, WrapModeClamp, 0, FALSE), Ok);
  GpTexture* t = nullptr;
  ASSERT_EQ(GdipCreateTextureIAI(b, ia, 0, 0, 2, 1, &t), Ok);
  // no
  keep(t);
  // Changing the attributes afterwards does not reach the brush.
  const ColorMap other[1] = {{0xFF000000u, 0xFF00FF00u}};
  // The new table would turn black green, and the attributes are then disposed of before the first
  // fill, so the red expected below can come only from the tile made earlier.
  ASSERT_EQ(GdipSetImageAttributesRemapTable(ia, ColorAdjustTypeDefault, TRUE, 1, other), Ok);
  ASSERT_EQ(GdipDisposeImageAttributes(ia), Ok);
  WrapMode wrap = WrapModeTile;
  EXPECT_EQ(GdipGetTextureWrapMode(t, &wrap), Ok);
  EXPECT_EQ(wrap, WrapModeClamp);
  fillAll(t);
  // Tile pixel (0, 0), black in the bitmap, painted in its remapped colour.
  EXPECT_EQ(rgb(0, 0), 0xFF0000u);
  EXPECT_EQ(litCount(), 1) << "white became transparent, and the tile does not repeat";
}

}  // namespace

namespace {

// The wrapper classes over the same calls: records keep the first failure
// until it is read.
TEST_F(TextureTest, WrapperClassesCallThrough) {
  // Wraps a handle that the fixture's list already owns, so for now it has two owners.
  Gdiplus::Bitmap image(quad(), Ok);
  {
    // The inner scope destroys the brush wrappers before the image wrapper lets go of its handle.
    Gdiplus::TextureBrush t(&image, WrapModeTileFlipY);
    EXPECT_EQ(t.GetLastStatus(), Ok);
    EXPECT_EQ(t.GetType(), BrushTypeTextureFill);
    EXPECT_EQ(t.GetWrapMode(), WrapModeTileFlipY);
    EXPECT_EQ(t.SetWrapMode(WrapModeClamp), Ok);
    EXPECT_EQ(t.GetWrapMode(), WrapModeClamp);
    EXPECT_EQ(t.RotateTransform(90), Ok);
    EXPECT_EQ(t.TranslateTransform(1, 2, MatrixOrderAppend), Ok);
    Gdiplus::Matrix m;
    EXPECT_EQ(t.GetTransform(&m), Ok);
    REAL e[6];
    EXPECT_EQ(m.GetElements(e), Ok);
    // The turn gives 0, 1, -1, 0, and the appended shift lands unrotated in the last two elements.
    EXPECT_EQ(std::vector<REAL>(e, e + 6), (std::vector<REAL>{0, 1, -1, 0, 1, 2}));
    EXPECT_EQ(t.ResetTransform(), Ok);
    EXPECT_EQ(t.MultiplyTransform(&m), Ok);
    EXPECT_EQ(t.SetTransform(&m), Ok);
    EXPECT_EQ(t.ScaleTransform(kNaN, 1), InvalidParameter);
    EXPECT_EQ(t.ScaleTransform(2, 2), Ok);
    // The successful scale in between did not clear the recorded failure; this read returns it and
    // resets it, so the next one gives Ok.
    EXPECT_EQ(t.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(t.GetLastStatus(), Ok);
    Gdiplus::Image* tile = t.GetImage();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetWidth(), 2u);
    // GetImage returns a new wrapper that belongs to the caller.
    delete tile;

    Gdiplus::TextureBrush part(&image, WrapModeTile, Rect(1, 1, 1, 1));
    Gdiplus::TextureBrush partF(&image, WrapModeTile, RectF(0, 0, 1, 2));
    Gdiplus::TextureBrush ia(&image, Rect(0, 0, 2, 1));
    // A 3 x 3 area does not fit the 2 x 2 image. A constructor returns no status, so the failure
    // is kept for GetLastStatus.
    Gdiplus::TextureBrush outside(&image, RectF(0, 0, 3, 3));
    EXPECT_EQ(part.GetLastStatus(), Ok);
    EXPECT_EQ(partF.GetLastStatus(), Ok);
    EXPECT_EQ(ia.GetLastStatus(), Ok);
    EXPECT_EQ(outside.GetLastStatus(), InvalidParameter);
  }
  // Otherwise the wrapper's destructor would dispose of the same handle that TearDown disposes of
  // later.
  image.nativeImage = nullptr;  // the fixture disposes of the bitmap

  Gdiplus::HatchBrush h(HatchStyleDivot, Color(0xFF112233u));
  Gdiplus::Color fore, back;
  EXPECT_EQ(h.GetHatchStyle(), HatchStyleDivot);
  EXPECT_EQ(h.GetForegroundColor(&fore), Ok);
  EXPECT_EQ(h.GetBackgroundColor(&back), Ok);
  EXPECT_EQ(fore.GetValue(), 0xFF112233u);
  EXPECT_EQ(back.GetValue(), 0xFF000000u);  // opaque black unless given
  EXPECT_EQ(h.GetForegroundColor(nullptr), InvalidParameter);
  // Hatch styles run from 0 to 52, so 53 is the first invalid value.
  Gdiplus::HatchBrush bad(HatchStyle(53), Color(0xFF112233u));
  EXPECT_EQ(bad.GetLastStatus(), InvalidParameter);
  Gdiplus::Brush* copy = h.Clone();
  // Clone returns a Brush pointer; the cast checks that the object behind it is really a
  // HatchBrush before the static cast relies on it.
  ASSERT_NE(dynamic_cast<Gdiplus::HatchBrush*>(copy), nullptr);
  EXPECT_EQ(static_cast<Gdiplus::HatchBrush*>(copy)->GetHatchStyle(), HatchStyleDivot);
  delete copy;
}

}  // namespace
