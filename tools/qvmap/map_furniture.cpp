// What sits on top of the map: the north arrow, the scale bar, the frame,
// the legend, and the panel comparing fills with and without anti-aliasing.
#include "map_scene.h"
#include "map_style.h"

namespace qvmap {

using Gdiplus::Point;
using Gdiplus::Rect;

void drawMapFurniture(MapPainter& paint) {
  // North arrow: a dark and a light half inside a ring.
  paint.fillEllipse(Rect(22, 22, 56, 56), style::kPaper);
  paint.drawEllipse(Rect(22, 22, 56, 56), style::kThinInk);
  paint.fillArea({Point(50, 28), Point(50, 62), Point(36, 72)}, style::kInk);
  paint.fillArea({Point(50, 28), Point(64, 72), Point(50, 62)}, 0xFFFFFFFFu);
  paint.outlineArea({Point(50, 28), Point(64, 72), Point(50, 62), Point(36, 72)}, Stroke{style::kInk, 1, false});

  // Scale bar: four alternating blocks.
  for (int i = 0; i < 4; ++i) paint.fillRect(Rect(24 + 40 * i, 736, 40, 8), i % 2 ? 0xFFFFFFFFu : style::kInk);
  paint.drawRect(Rect(24, 736, 160, 8), style::kThinInk);

  paint.drawRect(Rect(1, 1, kMapWidth - 2, kMapHeight - 2), Stroke{style::kInk, 2, false});
}

void drawLegend(MapPainter& paint) {
  const Stroke frame{0xFF707070u, 1, true};
  paint.roundRect(Rect(774, 598, 230, 150), 18, style::kPaper, frame);

  // Areas: land, water, forest.
  const QVColor areas[] = {style::kLand, style::kWater, style::kForest};
  for (int i = 0; i < 3; ++i) {
    paint.fillRect(Rect(792 + 36 * i, 612, 28, 16), areas[i]);
    paint.drawRect(Rect(792 + 36 * i, 612, 28, 16), style::kThinInk);
  }
  // Districts overlap and mix.
  for (int i = 0; i < 4; ++i) paint.fillRect(Rect(910 + 14 * i, 610, 26, 20), style::kDistricts[i]);

  // Roads: motorway, main road, street.
  paint.line(792, 652, 852, 652, style::kMotorwayCasing);
  paint.line(792, 652, 852, 652, style::kMotorway);
  paint.line(868, 652, 928, 652, style::kMainCasing);
  paint.line(868, 652, 928, 652, style::kMainRoad);
  paint.line(944, 652, 988, 652, style::kMinorRoad);

  // Border (band and sharp line) and railway: zigzags show the joins.
  const Points zigzag = {Point(794, 690), Point(806, 674), Point(818, 690), Point(830, 674), Point(842, 690)};
  paint.polyline(zigzag, style::kBorderBand);
  paint.polyline(zigzag, style::kBorder);
  paint.polyline(moved(zigzag, 72, 0), style::kRailway);
  paint.polyline(moved(zigzag, 144, 0), style::kRiver);

  // Town, pie chart and radio mast.
  paint.fillEllipse(Rect(794, 712, 16, 16), 0xFFFFFFFFu);
  paint.drawEllipse(Rect(794, 712, 16, 16), style::kTownOutline);
  const Rect pie(830, 704, 32, 32);
  const Point top = onCircle(846, 720, 1000, 90), left = onCircle(846, 720, 1000, 200),
              right = onCircle(846, 720, 1000, 320);
  paint.fillPie(pie, top, left, style::kSlices[0]);
  paint.fillPie(pie, left, right, style::kSlices[1]);
  paint.fillPie(pie, right, top, style::kSlices[2]);
  paint.drawEllipse(pie, style::kThinInk);
  for (int r = 8; r <= 16; r += 8) {
    const Rect box(900 - r, 724 - r, 2 * r, 2 * r);
    paint.drawArc(box, onCircle(900, 724, 1000, 35), onCircle(900, 724, 1000, 145), style::kRadio);
  }
  paint.fillArea({Point(900, 714), Point(905, 728), Point(895, 728)}, style::kRadio.color);
}

namespace {

// Spiky fields, a thin sliver, an ellipse and a pie, with their left edge at x.
void comparisonShapes(MapPainter& paint, int x) {
  const Points field = irregularArea(x + 56, 72, 38, 30, 14, 0.7, 91);
  paint.fillArea(field, style::kDistricts[1] | 0xFF000000u);
  paint.fillArea({Point(x + 4, 150), Point(x + 104, 136), Point(x + 104, 143)}, style::kInk);
  paint.fillEllipse(Rect(x + 8, 112, 36, 18), style::kSlices[0]);
  paint.fillPie(Rect(x + 60, 106, 36, 36), onCircle(x + 78, 124, 1000, 20), onCircle(x + 78, 124, 1000, 250),
                style::kSlices[2]);
}

}  // namespace

void drawAntiAliasPanel(MapPainter& paint) {
  paint.roundRect(Rect(760, 20, 244, 150), 14, style::kPaper, Stroke{0xFF707070u, 1, true});
  paint.line(882, 30, 882, 160, style::kThinInk);
  // The same shapes twice: left with the fill anti-alias flag off, right
  // with it on. The surface's own switch stays on throughout.
  QVGdiPlus& facade = paint.facade();
  facade.SetFillAntiAlias(0);
  comparisonShapes(paint, 768);
  facade.SetFillAntiAlias(1);
  comparisonShapes(paint, 888);
}

}  // namespace qvmap
