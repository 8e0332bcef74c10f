#include "gdiplus/raster/stroker.h"

#include "gdiplus/raster/dasher.h"

#include <agg_math_stroke.h>
#include <agg_vertex_sequence.h>

#include <algorithm>
#include <limits>
#include <new>

namespace qv::raster {

namespace {

// AGG's stroke math hands its vertices to a consumer; this one appends
// them to the outline (AGG empties its consumer before each join, which
// here would drop what came before, so emptying does nothing).
class OutlineSink {
 public:
  using value_type = agg::point_d;
  explicit OutlineSink(Contours* out) : out_(out) {}
  void add(const agg::point_d& p) {
    if (out_->points.size() >= std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
    out_->points.push_back({p.x, p.y});
  }
  void remove_all() {}
  uint32_t size() const { return uint32_t(out_->points.size()); }
  void figure(uint32_t begin) {
    if (size() > begin) out_->figures.push_back({begin, size(), true});
  }

 private:
  Contours* out_;
};

using Vertices = agg::vertex_sequence<agg::vertex_dist, 6>;
using Math = agg::math_stroke<OutlineSink>;

enum class CapShape { Flat, Square, Round, Triangle };

// Anchor caps take the plain cap of their shape; a custom cap is flat.
CapShape capShape(Gdiplus::LineCap cap) {
  switch (cap) {
    case Gdiplus::LineCapSquare:
    case Gdiplus::LineCapSquareAnchor:
      return CapShape::Square;
    case Gdiplus::LineCapRound:
    case Gdiplus::LineCapRoundAnchor:
      return CapShape::Round;
    case Gdiplus::LineCapTriangle:
    case Gdiplus::LineCapDiamondAnchor:
    case Gdiplus::LineCapArrowAnchor:
      return CapShape::Triangle;
    default:
      return CapShape::Flat;
  }
}

CapShape dashCapShape(Gdiplus::DashCap cap) {
  switch (cap) {
    case Gdiplus::DashCapRound:
      return CapShape::Round;
    case Gdiplus::DashCapTriangle:
      return CapShape::Triangle;
    default:
      return CapShape::Flat;
  }
}

agg::line_join_e joinOf(Gdiplus::LineJoin join) {
  switch (join) {
    case Gdiplus::LineJoinBevel:
      return agg::bevel_join;
    case Gdiplus::LineJoinRound:
      return agg::round_join;
    case Gdiplus::LineJoinMiterClipped:
      return agg::miter_join_revert;  // a bevel beyond the limit
    default:
      return agg::miter_join;  // cut at the limit beyond it
  }
}

class FigureStroker {
 public:
  FigureStroker(const StrokeStyle& style, double approximationScale, Contours* out)
      : lineStart_(capShape(style.startCap)),
        lineEnd_(capShape(style.endCap)),
        dash_(dashCapShape(style.dashCap)),
        start_(lineStart_),
        end_(lineEnd_),
        halfWidth_(style.width / 2),
        sink_(out) {
    math_.width(style.width);
    math_.line_join(joinOf(style.join));
    // Limits too large to matter are bounded, so that a miter of an
    // almost reversed path stays near the drawing.
    math_.miter_limit(std::min(std::max(style.miterLimit, 1.0), 1e4));
    math_.approximation_scale(approximationScale);
  }

  // Caps of the next figure: a dash's ends take the dash cap unless they
  // are the path's own ends.
  void ends(uint8_t set) {
    start_ = set & kDashAtFigureStart ? lineStart_ : dash_;
    end_ = set & kDashAtFigureEnd ? lineEnd_ : dash_;
  }

  void stroke(const Contours& centre, const Contours::Figure& f) {
    v_.remove_all();
    for (uint32_t i = f.begin; i < f.end; ++i) v_.add(agg::vertex_dist(centre.points[i].x, centre.points[i].y));
    bool closed = f.closed;
    v_.close(closed);
    if (v_.size() < 3) closed = false;
    if (v_.size() < 2) return;
    if (closed)
      strokeClosed();
    else
      strokeOpen();
  }

 private:
  void strokeOpen() {
    const unsigned n = v_.size();
    uint32_t begin = sink_.size();
    cap(start_, v_[0], v_[1], v_[0].dist);
    for (unsigned i = 1; i + 1 < n; ++i)
      math_.calc_join(sink_, v_[i - 1], v_[i], v_[i + 1], v_[i - 1].dist, v_[i].dist);
    cap(end_, v_[n - 1], v_[n - 2], v_[n - 2].dist);
    for (unsigned i = n - 2; i >= 1; --i)
      math_.calc_join(sink_, v_[i + 1], v_[i], v_[i - 1], v_[i].dist, v_[i - 1].dist);
    sink_.figure(begin);
  }

  void strokeClosed() {
    const unsigned n = v_.size();
    uint32_t begin = sink_.size();
    for (unsigned i = 0; i < n; ++i)
      math_.calc_join(sink_, v_.prev(i), v_.curr(i), v_.next(i), v_.prev(i).dist, v_.curr(i).dist);
    sink_.figure(begin);
    begin = sink_.size();
    for (unsigned i = n; i-- > 0;)
      math_.calc_join(sink_, v_.next(i), v_.curr(i), v_.prev(i), v_.curr(i).dist, v_.prev(i).dist);
    sink_.figure(begin);
  }

  // The cap at v0 of the segment v0-v1, pointing away from v1.
  void cap(CapShape shape, const agg::vertex_dist& v0, const agg::vertex_dist& v1, double len) {
    if (shape == CapShape::Triangle) {
      // Base across the line end, tip half the width beyond it.
      double dx = (v1.y - v0.y) / len * halfWidth_, dy = (v1.x - v0.x) / len * halfWidth_;
      sink_.add(agg::point_d(v0.x - dx, v0.y + dy));
      sink_.add(agg::point_d(v0.x - dy, v0.y - dx));
      sink_.add(agg::point_d(v0.x + dx, v0.y - dy));
      return;
    }
    math_.line_cap(shape == CapShape::Round    ? agg::round_cap
                   : shape == CapShape::Square ? agg::square_cap
                                               : agg::butt_cap);
    math_.calc_cap(sink_, v0, v1, len);
  }

  CapShape lineStart_, lineEnd_, dash_, start_, end_;
  double halfWidth_;
  OutlineSink sink_;
  Math math_;
  Vertices v_;
};

}  // namespace

void strokeFigures(const Contours& centre, const StrokeStyle& style, double approximationScale, Contours* out,
                   const uint8_t* ends) {
  FigureStroker stroker(style, approximationScale, out);
  for (size_t i = 0; i < centre.figures.size(); ++i) {
    if (ends) stroker.ends(ends[i]);
    stroker.stroke(centre, centre.figures[i]);
  }
}

}  // namespace qv::raster
