// Draws the map's features through the facade, as a host does: pens and
// brushes are made through the facade on first use and kept for the next
// feature of the same style, every operation's answer is checked, and the
// failures are counted.
#pragma once

#include <map>
#include <tuple>

#include "exports/qvgdiplus.h"
#include "map_geometry.h"

namespace qvmap {

// The style of a line: colour, width in pixels, round or miter joins.
struct Stroke {
  QVColor color;
  short width;
  bool roundJoin;
};

class MapPainter {
 public:
  MapPainter(QVGdiPlus& facade, Gdiplus::Graphics* surface) : facade_(facade), surface_(surface) {}
  ~MapPainter();
  MapPainter(const MapPainter&) = delete;
  MapPainter& operator=(const MapPainter&) = delete;

  void fillArea(const Points& area, QVColor color);
  void outlineArea(const Points& area, const Stroke& stroke);  // the closed polyline
  void polyline(const Points& line, const Stroke& stroke);
  void line(int x1, int y1, int x2, int y2, const Stroke& stroke);
  void fillRect(const Gdiplus::Rect& r, QVColor color);
  void drawRect(const Gdiplus::Rect& r, const Stroke& stroke);
  void fillEllipse(const Gdiplus::Rect& r, QVColor color);
  void drawEllipse(const Gdiplus::Rect& r, const Stroke& stroke);
  // Pies and arcs run counter-clockwise on the screen from `from` to `to`.
  void fillPie(const Gdiplus::Rect& r, Gdiplus::Point from, Gdiplus::Point to, QVColor color);
  void drawPie(const Gdiplus::Rect& r, Gdiplus::Point from, Gdiplus::Point to, const Stroke& stroke);
  void drawArc(const Gdiplus::Rect& r, Gdiplus::Point from, Gdiplus::Point to, const Stroke& stroke);
  void roundRect(const Gdiplus::Rect& r, int corner, QVColor fill, const Stroke& outline);

  QVGdiPlus& facade() { return facade_; }
  Gdiplus::Graphics* surface() { return surface_; }
  int failures() const { return failures_; }

 private:
  Gdiplus::Brush* brush(QVColor color);
  Gdiplus::Pen* pen(const Stroke& stroke);
  void check(bool ok, const char* operation);

  QVGdiPlus& facade_;
  Gdiplus::Graphics* surface_;
  std::map<QVColor, Gdiplus::Brush*> brushes_;
  std::map<std::tuple<QVColor, short, bool>, Gdiplus::Pen*> pens_;
  int failures_ = 0;
};

}  // namespace qvmap
