// Sea, land, island, lake, forests, river, the graticule and the districts.
#include "map_scene.h"
#include "map_style.h"

namespace qvmap {

using Gdiplus::Point;
using Gdiplus::Rect;

void drawTerrain(MapPainter& paint) {
  paint.fillRect(Rect(0, 0, kMapWidth, kMapHeight), style::kSea);

  // Depth contours off the island: open arcs of growing ellipses, facing the
  // open sea.
  for (int ring = 1; ring <= 3; ++ring) {
    // Ring 1 has radii 144 and 110, ring 3 has 212 and 170.
    const int rx = 110 + 34 * ring, ry = 80 + 30 * ring;
    const Rect box(880 - rx, 420 - ry, 2 * rx, 2 * ry);
    // Angles grow counter-clockwise from the right. Ring 1 runs from 250 through 360 to 120
    // degrees, a sweep of 230, which leaves the gap on the left, towards the mainland.
    paint.drawArc(box, onCircle(880, 420, 1000, 250), onCircle(880, 420, 1000, 110 + 10 * ring),
                  Stroke{style::kDepth, 1, true});
  }

  // One set of points serves both fill and outline, so the coast line follows the edge of the
  // land. The land must come after the sea and the depth arcs, which it covers where they meet.
  const Points land = irregularArea(430, 400, 380, 300, 220, 0.22, 7);
  paint.fillArea(land, style::kLand);
  paint.outlineArea(land, style::kCoast);

  const Points island = irregularArea(880, 420, 90, 62, 80, 0.3, 11);
  paint.fillArea(island, style::kLand);
  paint.outlineArea(island, style::kCoast);

  paint.fillArea(irregularArea(230, 250, 95, 60, 60, 0.35, 21), style::kForest);
  paint.fillArea(irregularArea(560, 610, 80, 45, 60, 0.35, 23), style::kForest);
  paint.fillArea(irregularArea(880, 410, 40, 25, 40, 0.3, 25), style::kForest);

  const Points lake = irregularArea(330, 330, 60, 40, 70, 0.25, 31);
  paint.fillArea(lake, style::kWater);
  paint.outlineArea(lake, style::kCoast);

  paint.polyline(wanderingLine({Point(384, 350), Point(520, 520), Point(640, 640), Point(712, 766)}, 8, 10, 41),
                 style::kRiver);
  // The stream ends at (520, 520), which is also a point of the river; move both together to keep
  // the confluence.
  paint.polyline(wanderingLine({Point(640, 330), Point(600, 450), Point(520, 520)}, 6, 8, 43), style::kStream);

  // Starting at 128 and stopping short of the far edge gives seven vertical and five horizontal
  // lines, with none on the picture's border.
  for (int x = 128; x < kMapWidth; x += 128) paint.line(x, 0, x, kMapHeight, style::kGraticule);
  for (int y = 128; y < kMapHeight; y += 128) paint.line(0, y, kMapWidth, y, style::kGraticule);
}

void drawDistricts(MapPainter& paint) {
  const struct {
    double cx, cy, rx, ry;
  } districts[] = {{300, 460, 120, 85}, {430, 370, 110, 90}, {530, 480, 115, 80}, {410, 570, 120, 70}};
  int i = 0;
  for (const auto& d : districts) {
    // The index picks the seed, 51 to 54, as well as the colour, so a further district needs a
    // further entry in kDistricts.
    const Points area = irregularArea(d.cx, d.cy, d.rx, d.ry, 48, 0.2, uint32_t(51 + i));
    paint.fillArea(area, style::kDistricts[i]);
    // Setting the top byte makes the translucent fill colour opaque for the outline: 0x66E07A5F
    // becomes 0xFFE07A5F.
    paint.outlineArea(area, Stroke{style::kDistricts[i] | 0xFF000000u, 1, true});
    ++i;
  }
}

}  // namespace qvmap
