// Hatched and patterned areas, drawn as a host draws them: the host's
// fill-pattern numbers go through MapHatchStyle; a hatch is made through
// the facade directly (and deleted after use) or asked for from a resource
// cache; a pattern is a small black-and-white bitmap whose two colours the
// brush replaces, tiled opaque or with a transparent background.
#include "map_patterns.h"

#include <cstdint>
#include <cstdio>

#include "map_style.h"

namespace qvmap {

using Gdiplus::Point;

namespace {

// Counts and reports failures as the painter does for its own operations.
class Checker {
 public:
  void operator()(bool ok, const char* operation) {
    if (ok) return;
    if (++failures_ <= 5) std::fprintf(stderr, "qvmap: %s failed\n", operation);
  }
  int failures() const { return failures_; }

 private:
  int failures_ = 0;
};

struct ColourPair {
  QVColor fore, back;
};

// Water-blue lines on pale reed green, and brown on sand.
constexpr ColourPair kWetland{0xFF2F6DA8u, 0xFFD3E6CCu};
constexpr ColourPair kEarth{0xFF7A5634u, 0xFFE6D6B0u};

// Host fill-pattern numbers (the indexes of MapHatchStyle).
constexpr int kHostHorizontal = 3;
constexpr int kHostForwardDiagonal = 6;
constexpr int kHostDiagonalCross = 8;
constexpr int kHostPatternCount = 11;

// A host's fill-pattern number has a hatch style, or none (-1).
bool validHatchStyle(int style) { return style >= Gdiplus::HatchStyleMin && style <= Gdiplus::HatchStyleMax; }

Points rectArea(int x, int y, int w, int h) {
  return {Point(x, y), Point(x + w, y), Point(x + w, y + h), Point(x, y + h)};
}

void fillWith(MapPainter& paint, Checker& check, const Points& area, Gdiplus::Brush* brush) {
  check(paint.facade().FillPolygon(area.data(), int(area.size()), paint.surface(), brush), "FillPolygon");
}

// The marsh by the south-east coast, between the river and the ferry, with a brush of its own that is
// deleted as soon as the area is filled.
void drawMarsh(MapPainter& paint, Checker& check) {
  QVGdiPlus& facade = paint.facade();
  const int style = facade.MapHatchStyle(kHostHorizontal);
  check(style == Gdiplus::HatchStyleHorizontal, "MapHatchStyle");
  if (!validHatchStyle(style)) return;
  Gdiplus::Brush* hatch = nullptr;
  const Gdiplus::Status status = facade.CreateHatchBrush(style, &kWetland.fore, &kWetland.back, &hatch);
  check(status == Gdiplus::Ok && hatch != nullptr, "CreateHatchBrush");
  const Points marsh = irregularArea(676, 566, 28, 15, 36, 0.3, 101);
  if (status == Gdiplus::Ok && hatch) fillWith(paint, check, marsh, hatch);
  facade.DeleteBrush(&hatch);
  check(hatch == nullptr, "DeleteBrush");
  paint.outlineArea(marsh, Stroke{kWetland.fore, 1, true});
}

// Areas hatched with brushes the cache keeps.
void drawCachedHatches(MapPainter& paint, Checker& check, QVGdiPlusCache& cache) {
  const struct {
    double cx, cy, rx, ry;
    uint32_t seed;
    int hostPattern;
    ColourPair colours;
  } areas[] = {
      {738, 336, 24, 16, 103, kHostDiagonalCross, kEarth},    // a quarry
      {326, 160, 30, 19, 105, kHostForwardDiagonal, kEarth},  // an orchard
  };
  for (const auto& a : areas) {
    const int style = paint.facade().MapHatchStyle(a.hostPattern);
    check(validHatchStyle(style), "MapHatchStyle");
    if (!validHatchStyle(style)) continue;
    Gdiplus::Brush* hatch = cache.GetHatchBrush(style, &a.colours.fore, &a.colours.back);
    check(hatch != nullptr && hatch->GetLastStatus() == Gdiplus::Ok, "GetHatchBrush");
    const Points area = irregularArea(a.cx, a.cy, a.rx, a.ry, 36, 0.3, a.seed);
    if (hatch) fillWith(paint, check, area, hatch);
    paint.outlineArea(area, Stroke{a.colours.fore, 1, true});
  }
}

// The host's fill-pattern numbers 0 to 10 side by side in the sea, in the
// two colour pairs by turns; a number without a hatch style is filled
// plain with the background colour, as the host does.
void drawHatchSwatches(MapPainter& paint, Checker& check, QVGdiPlusCache& cache) {
  paint.roundRect(Gdiplus::Rect(204, 718, 338, 34), 10, style::kPaper, Stroke{0xFF707070u, 1, true});
  for (int index = 0; index < kHostPatternCount; ++index) {
    const ColourPair& colours = index % 2 ? kEarth : kWetland;
    const Points swatch = rectArea(212 + 30 * index, 725, 24, 20);
    const int style = paint.facade().MapHatchStyle(index);
    check(style == -1 || validHatchStyle(style), "MapHatchStyle");
    if (validHatchStyle(style)) {
      Gdiplus::Brush* hatch = cache.GetHatchBrush(style, &colours.fore, &colours.back);
      check(hatch != nullptr && hatch->GetLastStatus() == Gdiplus::Ok, "GetHatchBrush");
      if (hatch) fillWith(paint, check, swatch, hatch);
    } else {
      paint.fillArea(swatch, colours.back);
    }
    paint.outlineArea(swatch, style::kThinInk);
  }
}

// An 8 x 8 tile: bit 7 of each row is its left pixel; set bits are opaque
// black, the rest opaque white. Null when the bitmap cannot be made.
Gdiplus::Bitmap* makeTile(const uint8_t (&rows)[8], Checker& check) {
  Gdiplus::Bitmap* tile = new Gdiplus::Bitmap(8, 8, PixelFormat32bppARGB);
  check(tile != nullptr && tile->GetLastStatus() == Gdiplus::Ok, "Bitmap");
  if (!tile) return nullptr;
  bool painted = true;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool black = (rows[y] >> (7 - x)) & 1;
      painted = tile->SetPixel(x, y, Gdiplus::Color(black ? 0xFF000000u : 0xFFFFFFFFu)) == Gdiplus::Ok && painted;
    }
  check(painted, "SetPixel");
  if (!painted) {
    delete tile;
    return nullptr;
  }
  return tile;
}

// Farmland south-west of the capital: furrows in an opaque tile, the brush
// made through the facade and deleted after use.
void drawFarmland(MapPainter& paint, Checker& check) {
  const uint8_t furrows[8] = {0xF8, 0x00, 0x00, 0x00, 0x8F, 0x00, 0x00, 0x00};
  Gdiplus::Bitmap* tile = makeTile(furrows, check);
  if (!tile) return;
  QVGdiPlus& facade = paint.facade();
  const QVColor fore = 0xFF8C6A2Eu, back = 0xFFEFE2A2u;
  Gdiplus::Brush* pattern = nullptr;
  facade.CreatePatternBrushRgb(tile, &fore, &back, 0, 255, 1.0, 1.0, 0, 0, &pattern);
  check(pattern != nullptr && pattern->GetLastStatus() == Gdiplus::Ok, "CreatePatternBrushRgb");
  const Points farmland = irregularArea(195, 562, 40, 17, 40, 0.2, 107);
  if (pattern) fillWith(paint, check, farmland, pattern);
  facade.DeleteBrush(&pattern);
  delete tile;
  paint.outlineArea(farmland, Stroke{fore, 1, true});
}

// A vineyard north of the radio mast: dots of a tile scaled x2, whose white
// stays transparent so the land shows through, the brush kept by the cache.
void drawVineyard(MapPainter& paint, Checker& check, QVGdiPlusCache& cache, Gdiplus::Bitmap* tile) {
  const QVColor fore = 0xFF6B2F78u, back = 0xFFFFFFFFu;
  Gdiplus::Brush* pattern = cache.GetPatternBrush(tile, &fore, &back, 1, 2.0, 2.0, 0, 0);
  check(pattern != nullptr && pattern->GetLastStatus() == Gdiplus::Ok, "GetPatternBrush");
  const Points vineyard = irregularArea(536, 236, 28, 18, 32, 0.25, 109);
  if (pattern) fillWith(paint, check, vineyard, pattern);
  paint.outlineArea(vineyard, Stroke{fore, 1, true});
}

}  // namespace

int drawPatterns(MapPainter& paint) {
  Checker check;
  drawMarsh(paint, check);
  drawFarmland(paint, check);
  const uint8_t dots[8] = {0x00, 0x44, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00};
  // The cache tells patterns apart by address: the tile outlives the cache.
  Gdiplus::Bitmap* vineTile = makeTile(dots, check);
  QVGdiPlusCache* cache = CreateGdiPlusCache(&paint.facade(), 1, 1, 4, 1, 1, 1);
  check(cache != nullptr, "CreateGdiPlusCache");
  if (cache) {
    drawCachedHatches(paint, check, *cache);
    drawHatchSwatches(paint, check, *cache);
    if (vineTile) drawVineyard(paint, check, *cache, vineTile);
    DestroyGdiPlusCache(cache);  // before the tile and the facade
  }
  delete vineTile;
  return check.failures();  // the painter counts its own
}

}  // namespace qvmap
