// The sample map: a stretch of coast with an island, a lake and a river,
// translucent districts, a border, roads and a railway, towns with pie-chart
// symbols, radio coverage arcs, a north arrow, a scale bar, a legend and a
// panel that shows the same areas filled with and without anti-aliasing.
#pragma once

#include "map_painter.h"

namespace qvmap {

constexpr int kMapWidth = 1024;
constexpr int kMapHeight = 768;

// The layers, bottom to top; each draws through the painter.
void drawTerrain(MapPainter& paint);
void drawDistricts(MapPainter& paint);
void drawNetwork(MapPainter& paint);
void drawTowns(MapPainter& paint);
void drawRadioCoverage(MapPainter& paint);
void drawMapFurniture(MapPainter& paint);  // north arrow, scale bar, frame
void drawLegend(MapPainter& paint);
void drawAntiAliasPanel(MapPainter& paint);  // switches the fill anti-alias flag

// How the map lands on the DC: the scale from the map's kMapWidth x
// kMapHeight to the picture, and whether shapes and text are anti-aliased.
struct MapView {
  double scaleX = 1.0;
  double scaleY = 1.0;
  bool antiAlias = true;
};

// Paints the whole map on the DC through the facade. Answers the number of
// operations that failed (0 when the map is complete), or -1 when no surface
// could be made.
int renderMap(QVGdiPlus& facade, HDC dc, const MapView& view = MapView());

// Puts a surface the caller made into the view's anti-aliasing and scale.
void applyView(QVGdiPlus& facade, Gdiplus::Graphics* surface, const MapView& view);

// Every layer of the map on a surface the caller made and deletes; the
// number of operations that failed.
int drawMapLayers(QVGdiPlus& facade, Gdiplus::Graphics* surface);

}  // namespace qvmap
