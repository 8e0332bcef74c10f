/*
 * Draws the whole map on one surface, layer upon layer, with later layers covering earlier ones.
 * renderMap makes the surface from a DC, sets the view, draws, flushes and deletes; a caller with
 * its own surface, such as recordMap, calls applyView and then drawMapLayers.
 */
#include "map_scene.h"

#include "map_imagery.h"
#include "map_labels.h"
#include "map_patterns.h"

namespace qvmap {

int renderMap(QVGdiPlus& facade, HDC dc, const MapView& view) {
  Gdiplus::Graphics* surface = nullptr;
  if (!facade.CreateGraphics(dc, &surface, nullptr) || !surface || surface->GetLastStatus() != Gdiplus::Ok) {
    // A surface may have been made even though the test failed, so it is released on this path
    // too.
    facade.DeleteGraphics(&surface);
    return -1;
  }
  applyView(facade, surface, view);
  const int failures = drawMapLayers(facade, surface);
  facade.Flush(surface);
  facade.DeleteGraphics(&surface);
  return failures;
}

void applyView(QVGdiPlus& facade, Gdiplus::Graphics* surface, const MapView& view) {
  facade.SetAntiAlias(surface, view.antiAlias ? 1 : 0);
  // Text smoothing is only ever switched off here; otherwise the surface keeps its own setting.
  if (!view.antiAlias) facade.SetTextAntiAlias(surface, 0);
  if (view.scaleX != 1.0 || view.scaleY != 1.0)
    surface->ScaleTransform(Gdiplus::REAL(view.scaleX), Gdiplus::REAL(view.scaleY));
}

int drawMapLayers(QVGdiPlus& facade, Gdiplus::Graphics* surface) {
  int failures = 0;
  {
    MapPainter paint(facade, surface);
    drawTerrain(paint);
    drawDistricts(paint);
    const int patternFailures = drawPatterns(paint);
    drawNetwork(paint);
    drawTowns(paint);
    drawRadioCoverage(paint);
    const int imageryFailures = drawImagery(paint);
    drawMapFurniture(paint);
    drawAntiAliasPanel(paint);
    drawLegend(paint);
    const int labelFailures = drawLabels(paint);
    // The painter's count must be read before the scope ends.
    failures = paint.failures() + patternFailures + imageryFailures + labelFailures;
  }  // pens and brushes go before the surface
  return failures;
}

}  // namespace qvmap
