// The border, the railway, the roads, the towns with their pie charts and
// the radio mast's coverage arcs.
#include "map_scene.h"
#include "map_style.h"

namespace qvmap {

using Gdiplus::Point;
using Gdiplus::Rect;

void drawNetwork(MapPainter& paint) {
  const Points border = wanderingLine({Point(470, 100), Point(455, 300), Point(565, 470), Point(545, 715)}, 9, 16, 61);
  paint.polyline(border, style::kBorderBand);
  paint.polyline(border, style::kBorder);

  // Sharp turns, so the miter joins show.
  paint.polyline({Point(150, 480), Point(300, 468), Point(360, 560), Point(520, 560), Point(640, 380), Point(700, 300)},
                 style::kRailway);

  // Streets of the capital: a small grid.
  for (int i = 0; i <= 6; ++i) {
    paint.line(372 + 16 * i, 330, 372 + 16 * i, 430, style::kMinorRoad);
    paint.line(372, 330 + 16 * i + 4, 468, 330 + 16 * i + 4, style::kMinorRoad);
  }

  const Points mainRoads[] = {
      wanderingLine({Point(420, 380), Point(380, 520), Point(300, 660)}, 6, 6, 71),
      wanderingLine({Point(420, 380), Point(470, 200), Point(560, 130)}, 6, 6, 73),
      wanderingLine({Point(600, 460), Point(620, 620)}, 5, 6, 75),
  };
  for (const Points& road : mainRoads) paint.polyline(road, style::kMainCasing);
  for (const Points& road : mainRoads) paint.polyline(road, style::kMainRoad);

  const Points motorway =
      wanderingLine({Point(60, 250), Point(250, 300), Point(420, 380), Point(600, 460), Point(760, 470)}, 6, 7, 81);
  paint.polyline(motorway, style::kMotorwayCasing);
  paint.polyline(motorway, style::kMotorway);
}

namespace {

// A pie chart of `shares` (summing to 1) around (cx, cy), slices running
// counter-clockwise from the top.
void pieChart(MapPainter& paint, int cx, int cy, int radius, const double* shares, int count) {
  const Rect box(cx - radius, cy - radius, 2 * radius, 2 * radius);
  double angle = 90;
  for (int i = 0; i < count; ++i) {
    const double next = angle + 360 * shares[i];
    // End points far out, so that rounding them to pixels barely turns them.
    const Point from = onCircle(cx, cy, 1000, angle), to = onCircle(cx, cy, 1000, next);
    paint.fillPie(box, from, to, style::kSlices[i % 4]);
    paint.drawPie(box, from, to, Stroke{0xFFFFFFFFu, 1, true});
    angle = next;
  }
  paint.drawEllipse(box, style::kThinInk);
}

}  // namespace

void drawTowns(MapPainter& paint) {
  const struct {
    int x, y, radius;
  } towns[] = {{420, 380, 9}, {250, 300, 6}, {300, 660, 6}, {560, 130, 5}, {620, 620, 6},
               {150, 480, 5}, {700, 300, 5}, {880, 420, 6}, {760, 470, 4}};
  for (const auto& t : towns) {
    const Rect dot(t.x - t.radius, t.y - t.radius, 2 * t.radius, 2 * t.radius);
    paint.fillEllipse(dot, 0xFFFFFFFFu);
    paint.drawEllipse(dot, style::kTownOutline);
  }
  paint.fillEllipse(Rect(417, 377, 6, 6), style::kInk);  // the capital

  const double capital[] = {0.45, 0.3, 0.15, 0.1};
  const double port[] = {0.6, 0.25, 0.15};
  const double market[] = {0.2, 0.5, 0.3};
  pieChart(paint, 460, 330, 22, capital, 4);
  pieChart(paint, 282, 630, 15, port, 3);
  pieChart(paint, 905, 372, 16, market, 3);
}

void drawRadioCoverage(MapPainter& paint) {
  const int cx = 640, cy = 240;
  paint.fillArea({Point(cx, cy - 12), Point(cx + 6, cy + 6), Point(cx - 6, cy + 6)}, style::kRadio.color);
  for (int ring = 1; ring <= 3; ++ring) {
    const int r = 12 + 12 * ring;
    const Rect box(cx - r, cy - r, 2 * r, 2 * r);
    // Two fans, up and down; the host's arcs run counter-clockwise.
    paint.drawArc(box, onCircle(cx, cy, 1000, 35), onCircle(cx, cy, 1000, 145), style::kRadio);
    paint.drawArc(box, onCircle(cx, cy, 1000, 215), onCircle(cx, cy, 1000, 325), style::kRadio);
  }
}

}  // namespace qvmap
