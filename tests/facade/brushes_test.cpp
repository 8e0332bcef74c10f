// Hatch and pattern brushes of the facade: the host's fill-pattern numbers
// as hatch styles, hatch brushes with the platform's answer, pattern brushes
// whose opaque black and white pixels take the two colours (the back one
// transparent when asked), laid through offset then scale, the alpha step
// reaching CreatePatternBrush through the interface, and deletion.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "facade/facade_fixture.h"
#include "facade/image_test_support.h"
#include "gdiplus/core/test_switches.h"

using Gdiplus::Brush;
using Gdiplus::Ok;
using Gdiplus::Status;

namespace {

constexpr QVColor kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kGreen = 0xFF00FF00u;
constexpr QVColor kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;

class Brushes : public qvfacadetest::SurfaceTest {
 protected:
  void TearDown() override {
    for (Gdiplus::Bitmap* b : bitmaps) delete b;
    SurfaceTest::TearDown();
  }
  // A pattern whose pixels follow `rule`.
  Gdiplus::Bitmap* pattern(int w, int h, const qvimagetest::PixelRule& rule) {
    Gdiplus::Bitmap* b = qvimagetest::makeBitmap(w, h, rule);
    EXPECT_NE(b, nullptr);
    bitmaps.push_back(b);
    return b;
  }
  // Fills the whole canvas (and beyond, so no edge is partly covered).
  void fillAll(Brush* brush) {
    const Gdiplus::Rect all(-2, -2, 36, 36);
    ASSERT_TRUE(facade.FillRect(&all, graphics, brush));
  }
  uint32_t rgb(int x, int y) const { return canvas.at(x, y) & 0xFFFFFFu; }
  // Pixels whose colour differs from expect(x, y) (RGB only).
  int mismatches(uint32_t (*expect)(int, int)) const {
    int bad = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (rgb(x, y) != (expect(x, y) & 0xFFFFFFu)) {
          if (bad < 4) ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << rgb(x, y);
          ++bad;
        }
    return bad;
  }

  std::vector<Gdiplus::Bitmap*> bitmaps;
};

TEST(MapHatchStyle, GivesTheTableEntryAndMinusOneOutsideIt) {
  QVGdiPlusImpl facade;
  const int table[11] = {-1, -1, -1, 0, 1, 3, 2, 4, 5, -1, -1};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(facade.MapHatchStyle(i), table[i]) << i;
  EXPECT_EQ(facade.MapHatchStyle(5), Gdiplus::HatchStyleBackwardDiagonal);
  EXPECT_EQ(facade.MapHatchStyle(6), Gdiplus::HatchStyleForwardDiagonal);
  // Outside the table: no style, instead of a read past its end.
  for (int i : {-1, 11, 12, 100, INT_MIN, INT_MAX}) EXPECT_EQ(facade.MapHatchStyle(i), -1) << i;
}

TEST_F(Brushes, HatchBrushKeepsStyleAndColours) {
  const QVColor fore = 0x80123456u, back = 0x00ABCDEFu;
  for (int style : {0, 4, 5, 52}) {
    Brush* brush = nullptr;
    EXPECT_EQ(facade.CreateHatchBrush(style, &fore, &back, &brush), Ok);
    auto* hatch = dynamic_cast<Gdiplus::HatchBrush*>(brush);
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(hatch->GetLastStatus(), Ok);
    EXPECT_EQ(hatch->GetHatchStyle(), style);
    Gdiplus::Color f, b;
    EXPECT_EQ(hatch->GetForegroundColor(&f), Ok);
    EXPECT_EQ(hatch->GetBackgroundColor(&b), Ok);
    EXPECT_EQ(f.GetValue(), fore);
    EXPECT_EQ(b.GetValue(), back);
    facade.DeleteBrush(&brush);
    EXPECT_EQ(brush, nullptr);
  }
}

// An unknown style still hands out the record, with the failure in it; -1
// from MapHatchStyle is one.
TEST_F(Brushes, UnknownHatchStyleGivesAFailedBrush) {
  for (int style : {facade.MapHatchStyle(0), 53, INT_MAX}) {
    Brush* brush = nullptr;
    EXPECT_EQ(facade.CreateHatchBrush(style, &kRed, &kBlue, &brush), Gdiplus::InvalidParameter) << style;
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->GetLastStatus(), Gdiplus::InvalidParameter);
    facade.DeleteBrush(&brush);
  }
}

TEST_F(Brushes, UnallocatableRecordsLeaveNullAndNothingBehind) {
  const UINT live = QVGdipLiveObjectCount();
  int sentinel = 0;
  Brush* brush = reinterpret_cast<Brush*>(&sentinel);
  QVGdipFailNthAllocation(1);
  EXPECT_EQ(facade.CreateHatchBrush(4, &kRed, &kBlue, &brush), Ok);  // 0: no record, no platform call
  QVGdipFailNthAllocation(0);
  EXPECT_EQ(brush, nullptr);
  EXPECT_EQ(QVGdipLiveObjectCount(), live);

  Gdiplus::Bitmap* tile = pattern(2, 2, [](int, int) { return kBlack; });
  const UINT withTile = QVGdipLiveObjectCount();
  // First the attributes' record, then the brush's.
  for (int n : {1, 2}) {
    brush = reinterpret_cast<Brush*>(&sentinel);
    QVGdipFailNthAllocation(n);
    facade.CreatePatternBrush(tile, &kRed, &kBlue, 1.0, 1.0, 0, 0, &brush);
    QVGdipFailNthAllocation(0);
    EXPECT_EQ(brush, nullptr) << n;
    EXPECT_EQ(QVGdipLiveObjectCount(), withTile) << "allocation " << n << ": no attributes or brush left behind";
  }
}

TEST_F(Brushes, HatchFillMovesWithTheRenderingOrigin) {
  Brush* brush = nullptr;
  ASSERT_EQ(facade.CreateHatchBrush(facade.MapHatchStyle(7), &kRed, &kBlue, &brush), Ok);  // a cross
  fillAll(brush);
  EXPECT_EQ(mismatches([](int x, int y) { return x % 8 == 0 || y % 8 == 0 ? kRed : kBlue; }), 0);
  ASSERT_TRUE(facade.SetRenderingOrigin(3, 5, graphics));
  fillAll(brush);
  EXPECT_EQ(mismatches([](int x, int y) { return x % 8 == 3 || y % 8 == 5 ? kRed : kBlue; }), 0);
  facade.DeleteBrush(&brush);
}

// Records what CreatePatternBrushRgb hands to CreatePatternBrush.
class RecordingFacade : public QVGdiPlusImpl {
 public:
  void CreatePatternBrush(Gdiplus::Bitmap* p, const QVColor* fore, const QVColor* back, double sx, double sy, int ox,
                          int oy, Brush** brush) override {
    ++calls;
    pattern = p;
    foreground = *fore;
    background = *back;
    scaleX = sx;
    scaleY = sy;
    offsetX = ox;
    offsetY = oy;
    slot = brush;
    *brush = nullptr;
  }
  int calls = 0;
  Gdiplus::Bitmap* pattern = nullptr;
  QVColor foreground = 0, background = 0;
  double scaleX = 0, scaleY = 0;
  int offsetX = 0, offsetY = 0;
  Brush** slot = nullptr;
};

TEST(PatternBrushRgb, AppliesTheAlphaThenCallsCreatePatternBrush) {
  const struct {
    QVColor fore, back;
    BYTE transparent, alpha;
    QVColor wantFore, wantBack;
  } cases[] = {
      {0x00FF0000u, 0x000000FFu, 0, 255, 0xFFFF0000u, 0xFF0000FFu},
      {0x00FF0000u, 0x000000FFu, 1, 255, 0xFFFF0000u, 0x000000FFu},
      {0x12345678u, 0xFF9ABCDEu, 0, 0x40, 0x40345678u, 0x409ABCDEu},  // the top bytes are ignored
      {0x12345678u, 0xFF9ABCDEu, 7, 0x40, 0x40345678u, 0x009ABCDEu},
      {0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0x00FFFFFFu, 0x00FFFFFFu},
  };
  for (const auto& c : cases) {
    RecordingFacade facade;
    Gdiplus::Bitmap* tile = reinterpret_cast<Gdiplus::Bitmap*>(&facade);  // passed along, never read
    Brush* brush = nullptr;
    facade.CreatePatternBrushRgb(tile, &c.fore, &c.back, c.transparent, c.alpha, 2.5, -3.0, 7, -8, &brush);
    EXPECT_EQ(facade.calls, 1);
    EXPECT_EQ(facade.foreground, c.wantFore) << std::hex << c.fore;
    EXPECT_EQ(facade.background, c.wantBack) << std::hex << c.back;
    EXPECT_EQ(facade.pattern, tile);
    EXPECT_EQ(facade.scaleX, 2.5);
    EXPECT_EQ(facade.scaleY, -3.0);
    EXPECT_EQ(facade.offsetX, 7);
    EXPECT_EQ(facade.offsetY, -8);
    EXPECT_EQ(facade.slot, &brush);
  }
}

// Black pixels take the fore colour and white ones the back colour; with a
// transparent back, only the black ones paint.
TEST_F(Brushes, PatternColoursWithAndWithoutTransparentBack) {
  // A one-pixel checkerboard: black where x + y is even.
  Gdiplus::Bitmap* tile = pattern(2, 2, [](int x, int y) { return (x + y) % 2 == 0 ? kBlack : kWhite; });
  for (BYTE transparent : {0, 1}) {
    canvas.fill(kGreen);
    Brush* brush = nullptr;
    facade.CreatePatternBrushRgb(tile, &kRed, &kBlue, transparent, 255, 1.0, 1.0, 0, 0, &brush);
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->GetLastStatus(), Ok);
    EXPECT_EQ(brush->GetType(), Gdiplus::BrushTypeTextureFill);
    fillAll(brush);
    if (transparent)
      EXPECT_EQ(mismatches([](int x, int y) { return (x + y) % 2 == 0 ? kRed : kGreen; }), 0);
    else
      EXPECT_EQ(mismatches([](int x, int y) { return (x + y) % 2 == 0 ? kRed : kBlue; }), 0);
    facade.DeleteBrush(&brush);
    EXPECT_EQ(brush, nullptr);
  }
}

// Pixels neither opaque black nor opaque white keep their own colour.
TEST_F(Brushes, OtherPatternColoursStay) {
  Gdiplus::Bitmap* tile = pattern(2, 1, [](int x, int) { return x == 0 ? kBlack : kGreen; });
  Brush* brush = nullptr;
  facade.CreatePatternBrush(tile, &kRed, &kBlue, 1.0, 1.0, 0, 0, &brush);
  ASSERT_NE(brush, nullptr);
  fillAll(brush);
  EXPECT_EQ(mismatches([](int x, int) { return x % 2 == 0 ? kRed : kGreen; }), 0);
  facade.DeleteBrush(&brush);
}

// Offsets 3, 4 apply before scale 2, 2: the tile's first pixel covers
// device pixels 6-7 x 8-9, and the tile repeats every 4 pixels from there.
TEST_F(Brushes, OffsetsApplyBeforeTheScale) {
  // Black only at the tile's first pixel.
  Gdiplus::Bitmap* tile = pattern(2, 2, [](int x, int y) { return x == 0 && y == 0 ? kBlack : kWhite; });
  Brush* brush = nullptr;
  facade.CreatePatternBrush(tile, &kRed, &kBlue, 2.0, 2.0, 3, 4, &brush);
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->GetLastStatus(), Ok);
  Gdiplus::Matrix m;
  ASSERT_EQ(static_cast<Gdiplus::TextureBrush*>(brush)->GetTransform(&m), Ok);
  Gdiplus::REAL e[6];
  ASSERT_EQ(m.GetElements(e), Ok);
  EXPECT_EQ(std::vector<Gdiplus::REAL>(e, e + 6), (std::vector<Gdiplus::REAL>{2, 0, 0, 2, 6, 8}));
  fillAll(brush);
  EXPECT_EQ(rgb(6, 8), kRed & 0xFFFFFFu);
  EXPECT_EQ(rgb(7, 9), kRed & 0xFFFFFFu);
  EXPECT_EQ(rgb(8, 8), kBlue & 0xFFFFFFu);
  EXPECT_EQ(rgb(5, 7), kBlue & 0xFFFFFFu);
  EXPECT_EQ(mismatches([](int x, int y) { return (x - 6 + 32) % 4 < 2 && (y - 8 + 32) % 4 < 2 ? kRed : kBlue; }), 0);
  facade.DeleteBrush(&brush);
}

TEST_F(Brushes, DeleteBrushServesEveryKindAndIgnoresNull) {
  Gdiplus::Bitmap* tile = pattern(1, 1, [](int, int) { return kBlack; });
  const UINT live = QVGdipLiveObjectCount();
  Brush* brushes[3] = {};
  facade.CreateSolidBrush(&kRed, &brushes[0]);
  facade.CreateHatchBrush(4, &kRed, &kBlue, &brushes[1]);
  facade.CreatePatternBrush(tile, &kRed, &kBlue, 1.0, 1.0, 0, 0, &brushes[2]);
  for (Brush*& b : brushes) {
    ASSERT_NE(b, nullptr);
    facade.DeleteBrush(&b);
    EXPECT_EQ(b, nullptr);
    facade.DeleteBrush(&b);  // null: nothing
  }
  facade.DeleteBrush(nullptr);
  EXPECT_EQ(QVGdipLiveObjectCount(), live);
}

}  // namespace
