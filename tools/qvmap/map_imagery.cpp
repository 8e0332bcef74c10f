// Raster imagery of the sample map, drawn as a host draws it:
//
// - point symbols (peaks, chapels, springs) held as two-coloured bitmap
//   resources, fetched through a resource cache, recoloured per class and
//   keyed on their white background;
// - a weather raster made in a layer at low resolution and laid over the
//   northern coast, translucent and scaled x1.6, its edges mirrored so that
//   the border keeps the raster's colours;
// - the ferry route, drawn into a layer, panned by (-40, 25) as a host
//   scrolls its view, and composited through a cached bitmap.
#include "map_imagery.h"

#include <cmath>
#include <cstdio>

#include <cstring>

#include "map_style.h"

namespace qvmap {

using Gdiplus::Point;
using Gdiplus::Rect;

namespace {

constexpr QVColor kBlack = 0xFF000000u;
constexpr QVColor kWhite = 0xFFFFFFFFu;
constexpr int kSymbolSize = 12;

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

// The resource names; the cache tells names apart by their address.
const char kPeak[] = "PEAK";
const char kChapel[] = "CHAPEL";
const char kSpring[] = "SPRING";

// A small DC with a 32-bit DIB section selected, whose bitmap becomes a
// resource.
class SymbolCanvas {
 public:
  SymbolCanvas() {
    BITMAPINFO bmi;
    std::memset(&bmi, 0, sizeof bmi);
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = kSymbolSize;
    bmi.bmiHeader.biHeight = -kSymbolSize;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dc_ && bitmap_) previous_ = SelectObject(dc_, bitmap_);
  }
  ~SymbolCanvas() {
    if (dc_ && previous_) SelectObject(dc_, previous_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
  }
  SymbolCanvas(const SymbolCanvas&) = delete;
  SymbolCanvas& operator=(const SymbolCanvas&) = delete;
  bool ok() const { return previous_ != nullptr; }
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

// Black figures on white, aliased so that only the two colours occur.
void drawSymbolFigure(MapPainter& paint, const char* name) {
  paint.fillRect(Rect(0, 0, kSymbolSize, kSymbolSize), kWhite);
  if (name == kPeak) {
    paint.fillArea({Point(6, 1), Point(11, 10), Point(1, 10)}, kBlack);
  } else if (name == kChapel) {
    paint.fillRect(Rect(5, 1, 2, 10), kBlack);
    paint.fillRect(Rect(2, 4, 8, 2), kBlack);
  } else {
    paint.fillEllipse(Rect(1, 1, 10, 10), kBlack);
    paint.fillEllipse(Rect(4, 4, 4, 4), kWhite);
  }
}

// Paints the three symbols and adds them to the module as bitmap resources.
bool addSymbolResources(QVGdiPlus& facade, HINSTANCE module, Checker& check) {
  bool all = true;
  for (const char* name : {kPeak, kChapel, kSpring}) {
    SymbolCanvas canvas;
    if (!canvas.ok()) return false;
    Gdiplus::Graphics* surface = nullptr;
    const bool made = facade.CreateGraphics(canvas.dc(), &surface, nullptr);
    check(made, "CreateGraphics");
    if (made) {
      facade.SetAntiAlias(surface, 0);
      {
        MapPainter paint(facade, surface);
        drawSymbolFigure(paint, name);
        check(paint.failures() == 0, "symbol figure");
      }
      facade.Flush(surface);
    }
    facade.DeleteGraphics(&surface);
    const bool added = QVAddBitmapResource(module, name, canvas.bitmap()) != FALSE;
    check(added, "QVAddBitmapResource");
    all = all && made && added;
  }
  return all;
}

struct SymbolClass {
  const char* name;
  QVColor colour;
  int size;  // drawn size: the peaks are enlarged
  Point places[4];
};

const SymbolClass kSymbolClasses[] = {
    {kPeak, 0xFF7A4A1Eu, 18, {Point(170, 218), Point(214, 206), Point(262, 226), Point(198, 250)}},
    {kChapel, 0xFF6A3D9Au, 12, {Point(338, 446), Point(522, 476), Point(872, 396), Point(262, 606)}},
    {kSpring, 0xFF1F78B4u, 12, {Point(626, 338), Point(590, 530), Point(448, 472), Point(616, 676)}},
};

void drawPointSymbols(MapPainter& paint, Checker& check) {
  QVGdiPlus& facade = paint.facade();
  HINSTANCE module = QVCreateResourceModule();
  check(module != nullptr, "QVCreateResourceModule");
  if (!module) return;
  if (addSymbolResources(facade, module, check)) {
    QVGdiPlusCache* cache = CreateGdiPlusCache(&facade, 1, 1, 1, 1, 4, 1);
    check(cache != nullptr, "CreateGdiPlusCache");
    if (cache) {
      const QVColor background = kWhite;
      const Rect source(0, 0, kSymbolSize, kSymbolSize);
      for (const SymbolClass& c : kSymbolClasses) {
        for (const Point& at : c.places) {
          // Asked for at every place: the cache keeps the bitmap.
          Gdiplus::Bitmap* symbol = cache->GetBitmap(module, c.name);
          check(symbol != nullptr && symbol->lastResult == Gdiplus::Ok, "GetBitmap");
          if (!symbol) continue;
          const Rect target(at.X - c.size / 2, at.Y - c.size / 2, c.size, c.size);
          check(facade.DrawBitmap(symbol, &target, &source, 1, &c.colour, 1, &background, paint.surface(), 255),
                "DrawBitmap");
        }
      }
      DestroyGdiPlusCache(cache);  // before the module and the facade
    }
  }
  QVDestroyResourceModule(module);
}

// The weather raster: 3 x 3 pixel cells of a smooth field, transparent where
// it is dry, blue through green to red where it rains.
QVColor rainColour(double value) {
  if (value < 0.25) return 0x00000000u;
  if (value < 0.45) return 0xFF6FA8DCu;
  if (value < 0.65) return 0xFF4CAF50u;
  if (value < 0.85) return 0xFFF2C14Eu;
  return 0xFFD9553Fu;
}

void drawWeatherRaster(MapPainter& paint, Checker& check) {
  QVGdiPlus& facade = paint.facade();
  constexpr int kCell = 3, kColumns = 50, kRows = 20;
  Gdiplus::Bitmap* raster = nullptr;
  Gdiplus::Graphics* rasterSurface = nullptr;
  // Source-copy: each cell replaces what the layer held, alpha included.
  const bool made = facade.CreateLayer(kColumns * kCell, kRows * kCell, 0, &raster, &rasterSurface);
  check(made, "CreateLayer");
  if (made) {
    MapPainter cells(facade, rasterSurface);
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column) {
        const double x = column / double(kColumns), y = row / double(kRows);
        const double value =
            0.5 + 0.35 * std::sin(6.0 * x + 1.3) * std::cos(4.0 * y - 0.7) + 0.25 * std::cos(11.0 * x * y + 0.4);
        cells.fillRect(Rect(column * kCell, row * kCell, kCell, kCell), rainColour(value));
      }
    check(cells.failures() == 0, "weather cells");
  }
  if (made) {
    // 150 x 60 pixels onto 240 x 96: x1.6, smoothed, the host's mode kept.
    Gdiplus::Graphics* surface = paint.surface();
    const int quality = facade.GetInterpolationQuality(surface);
    facade.SetInterpolationQuality(surface, 1);
    const Rect target(250, 8, 240, 96), source(0, 0, kColumns * kCell, kRows * kCell);
    check(facade.DrawBitmap(raster, &target, &source, 0, nullptr, 0, nullptr, surface, 150), "DrawBitmap");
    facade.SetInterpolationQuality(surface, quality);
  }
  facade.DeleteLayer(&raster, &rasterSurface);
}

void drawFerryRoute(MapPainter& paint, Checker& check) {
  QVGdiPlus& facade = paint.facade();
  const Rect area(700, 440, 180, 160);
  Gdiplus::Bitmap* layer = nullptr;
  Gdiplus::Graphics* layerSurface = nullptr;
  const bool made = facade.CreateLayerForRect(&area, 1, &layer, &layerSurface);
  check(made, "CreateLayerForRect");
  if (made) {
    // Drawn in the host's coordinates before the view pans by (-40, 25).
    const Points route = {Point(870, 458), Point(846, 492), Point(816, 528), Point(788, 565)};
    facade.SetAntiAlias(layerSurface, 1);
    MapPainter routePaint(facade, layerSurface);
    routePaint.polyline(route, Stroke{0xE0FFFFFFu, 7, true});
    routePaint.polyline(route, Stroke{0xFF1F4E79u, 2, true});
    for (const Point& stop : {route.front(), route.back()}) {
      routePaint.fillEllipse(Rect(stop.X - 5, stop.Y - 5, 10, 10), 0xFFFFFFFFu);
      routePaint.drawEllipse(Rect(stop.X - 5, stop.Y - 5, 10, 10), Stroke{0xFF1F4E79u, 2, true});
    }
    check(routePaint.failures() == 0, "ferry route");
  }
  if (made) {
    // The pan: the content moves by (-40, 25); the uncovered strips are
    // cleared, and the layer comes back as a new pair.
    check(facade.ScrollLayer(paint.surface(), &layer, &layerSurface, 0, -40, 25, 1), "ScrollLayer");
    Gdiplus::Matrix view;
    paint.surface()->GetTransform(&view);
    if (view.IsIdentity()) {
      Gdiplus::CachedBitmap* cached = nullptr;
      const bool cachedMade = facade.CreateCachedBitmap(layer, paint.surface(), &cached);
      check(cachedMade, "CreateCachedBitmap");
      if (cachedMade) check(facade.DrawCachedBitmap(cached, paint.surface(), area.X, area.Y), "DrawCachedBitmap");
      facade.DeleteCachedBitmap(&cached);
    } else {
      // A cached bitmap draws only unscaled: a scaled view draws the layer
      // as a bitmap instead.
      const Rect source(0, 0, area.Width, area.Height);
      check(facade.DrawBitmap(layer, &area, &source, 0, nullptr, 0, nullptr, paint.surface(), 255), "DrawBitmap");
    }
  }
  facade.DeleteLayer(&layer, &layerSurface);
}

}  // namespace

int drawImagery(MapPainter& paint) {
  Checker check;
  drawWeatherRaster(paint, check);
  drawFerryRoute(paint, check);
  drawPointSymbols(paint, check);
  return check.failures();
}

}  // namespace qvmap
