/*
 * Carries out the map's drawing calls by pairing each with a pen or brush and handing both to the
 * facade. An operation first asks brush() or pen(), which look in the painter's own maps and make
 * the tool on a miss, then passes the facade's answer to check(), which keeps the failure count.
 * If the tool could not be made, the operation is skipped, so one bad style adds one failure and
 * not one for each shape. The tools belong to the painter and are given back in its destructor, so
 * the facade must outlive it.
 */
#include "map_painter.h"

#include <cstdio>

namespace qvmap {

MapPainter::~MapPainter() {
  // The maps may hold null entries left by failed creations, and these go to the facade too.
  for (auto& entry : brushes_) facade_.DeleteBrush(&entry.second);
  for (auto& entry : pens_) facade_.DeletePen(&entry.second);
}

Gdiplus::Brush* MapPainter::brush(QVColor color) {
  auto found = brushes_.find(color);
  if (found != brushes_.end()) return found->second;
  Gdiplus::Brush* made = nullptr;
  facade_.CreateSolidBrush(&color, &made);
  // A brush can exist and still carry a failed status. It is deleted here, and the check below
  // relies on DeleteBrush clearing the pointer through its address.
  if (made && made->GetLastStatus() != Gdiplus::Ok) facade_.DeleteBrush(&made);
  check(made != nullptr, "CreateSolidBrush");
  brushes_[color] = made;  // a null brush is not asked for again
  return made;
}

Gdiplus::Pen* MapPainter::pen(const Stroke& stroke) {
  // All three fields form the key, so strokes of equal colour and width but different joins get
  // separate pens.
  const auto key = std::make_tuple(stroke.color, stroke.width, stroke.roundJoin);
  auto found = pens_.find(key);
  if (found != pens_.end()) return found->second;
  Gdiplus::Pen* made = nullptr;
  const Gdiplus::Status status = facade_.CreatePen(&stroke.color, stroke.width, stroke.roundJoin ? 1 : 0, &made);
  if (status != Gdiplus::Ok) facade_.DeletePen(&made);
  check(made != nullptr, "CreatePen");
  // As with brushes, a null pen is stored too, so the failure is counted once and later lines in
  // this stroke are skipped.
  pens_[key] = made;
  return made;
}

void MapPainter::check(bool ok, const char* operation) {
  if (ok) return;
  // A few are enough to see what went wrong; the count tells the rest.
  if (++failures_ <= 5) std::fprintf(stderr, "qvmap: %s failed\n", operation);
}

void MapPainter::fillArea(const Points& area, QVColor color) {
  if (Gdiplus::Brush* b = brush(color))
    check(facade_.FillPolygon(area.data(), int(area.size()), surface_, b), "FillPolygon");
}

void MapPainter::outlineArea(const Points& area, const Stroke& stroke) { polyline(closed(area), stroke); }

void MapPainter::polyline(const Points& line, const Stroke& stroke) {
  if (Gdiplus::Pen* p = pen(stroke))
    check(facade_.DrawPolyline(line.data(), int(line.size()), surface_, p, 0), "DrawPolyline");
}

void MapPainter::line(int x1, int y1, int x2, int y2, const Stroke& stroke) {
  if (Gdiplus::Pen* p = pen(stroke)) check(facade_.DrawLine(x1, y1, x2, y2, surface_, p), "DrawLine");
}

void MapPainter::fillRect(const Gdiplus::Rect& r, QVColor color) {
  if (Gdiplus::Brush* b = brush(color)) check(facade_.FillRect(&r, surface_, b), "FillRect");
}

void MapPainter::drawRect(const Gdiplus::Rect& r, const Stroke& stroke) {
  if (Gdiplus::Pen* p = pen(stroke)) check(facade_.DrawRect(&r, surface_, p), "DrawRect");
}

void MapPainter::fillEllipse(const Gdiplus::Rect& r, QVColor color) {
  if (Gdiplus::Brush* b = brush(color)) check(facade_.FillEllipse(&r, surface_, b), "FillEllipse");
}

void MapPainter::drawEllipse(const Gdiplus::Rect& r, const Stroke& stroke) {
  if (Gdiplus::Pen* p = pen(stroke)) check(facade_.DrawEllipse(&r, surface_, p), "DrawEllipse");
}

// The two points only give directions from the centre and need not lie on the ellipse; the pie
// charts pass points 1000 pixels out.
void MapPainter::fillPie(const Gdiplus::Rect& r, Gdiplus::Point from, Gdiplus::Point to, QVColor color) {
  if (Gdiplus::Brush* b = brush(color)) check(facade_.FillPie(&r, from.X, from.Y, to.X, to.Y, surface_, b), "FillPie");
}

void MapPainter::drawPie(const Gdiplus::Rect& r, Gdiplus::Point from, Gdiplus::Point to, const Stroke& stroke) {
  if (Gdiplus::Pen* p = pen(stroke)) check(facade_.DrawPie(&r, from.X, from.Y, to.X, to.Y, surface_, p), "DrawPie");
}

void MapPainter::drawArc(const Gdiplus::Rect& r, Gdiplus::Point from, Gdiplus::Point to, const Stroke& stroke) {
  if (Gdiplus::Pen* p = pen(stroke)) check(facade_.DrawArc(&r, from.X, from.Y, to.X, to.Y, surface_, p), "DrawArc");
}

void MapPainter::roundRect(const Gdiplus::Rect& r, int corner, QVColor fill, const Stroke& outline) {
  // Both tools are fetched before the test, so each one's failure is counted. The shape is skipped
  // only when both are missing.
  Gdiplus::Brush* b = brush(fill);
  Gdiplus::Pen* p = pen(outline);
  if (b || p) check(facade_.DrawRoundRect(&r, corner, corner, surface_, b, p), "DrawRoundRect");
}

}  // namespace qvmap
