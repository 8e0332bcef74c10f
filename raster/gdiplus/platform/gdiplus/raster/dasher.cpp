#include "gdiplus/raster/dasher.h"

#include <algorithm>
#include <cmath>
#include "common/thread_scratch.h"

namespace qv::raster {

namespace {

// The walk along one figure: the pattern position and the dash being made.
class DashWalk {
 public:
  DashWalk(const std::vector<double>& lengths, size_t maxDashes, Contours* out, std::vector<uint8_t>* ends)
      : lengths_(lengths), maxDashes_(maxDashes), out_(out), ends_(ends) {}

  // Dashes one figure; false when there are too many dashes.
  bool figure(const PointD* p, uint32_t n, bool closed, size_t entry, double left) {
    entry_ = entry;
    left_ = left;
    const uint32_t figuresBefore = uint32_t(out_->figures.size());
    const bool onAtStart = on();
    if (onAtStart) begin(p[0], closed ? 0 : kDashAtFigureStart);
    const uint32_t segments = closed ? n : n - 1;
    bool broken = false;  // the pattern turned off somewhere
    for (uint32_t i = 0; i < segments; ++i) {
      const PointD a = p[i], b = p[i + 1 == n ? 0 : i + 1];
      const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
      if (!(len > 0)) continue;
      double t = 0;
      while (len - t > left_) {
        t += left_;
        const PointD q{a.x + dx * (t / len), a.y + dy * (t / len)};
        if (on()) {
          out_->points.push_back(q);
          end(0);
          broken = true;
        } else {
          begin(q, 0);
        }
        if (++dashes_ > maxDashes_) return false;
        entry_ = entry_ + 1 == lengths_.size() ? 0 : entry_ + 1;
        left_ = lengths_[entry_];
      }
      left_ -= len - t;
      if (on()) out_->points.push_back(b);
    }
    if (!on()) return true;
    if (!closed) {
      end(kDashAtFigureEnd);
      return true;
    }
    if (!onAtStart) {
      end(0);
      return true;
    }
    if (!broken) {
      // Drawn all round: the figure itself, closed.
      end(0);
      out_->figures.back().closed = true;
      return true;
    }
    // The last dash runs on into the first: the first dash's points move
    // behind the last one's, and the two become one figure.
    Contours::Figure& first = out_->figures[figuresBefore];
    const uint32_t firstBegin = first.begin, firstEnd = first.end, moved = firstEnd - firstBegin;
    std::rotate(out_->points.begin() + firstBegin, out_->points.begin() + firstEnd, out_->points.end());
    out_->figures.erase(out_->figures.begin() + figuresBefore);
    ends_->erase(ends_->begin() + figuresBefore);
    for (size_t f = figuresBefore; f < out_->figures.size(); ++f) {
      out_->figures[f].begin -= moved;
      out_->figures[f].end -= moved;
    }
    open_ -= moved;
    end(0);
    return true;
  }

 private:
  bool on() const { return entry_ % 2 == 0; }
  void begin(const PointD& at, uint8_t flags) {
    open_ = uint32_t(out_->points.size());
    openFlags_ = flags;
    out_->points.push_back(at);
  }
  void end(uint8_t flags) {
    out_->figures.push_back({open_, uint32_t(out_->points.size()), false});
    ends_->push_back(uint8_t(openFlags_ | flags));
  }

  const std::vector<double>& lengths_;
  size_t maxDashes_;
  Contours* out_;
  std::vector<uint8_t>* ends_;
  size_t entry_ = 0, dashes_ = 0;
  double left_ = 0;
  uint32_t open_ = 0;
  uint8_t openFlags_ = 0;
};

}  // namespace

bool dashFigures(const Contours& centre, const float* pattern, size_t count, double unit, double offset,
                 size_t maxDashes, Contours* out, std::vector<uint8_t>* ends) {
  if (!pattern || count == 0 || !(unit > 0) || !std::isfinite(unit)) return false;
  // An odd pattern repeats with drawn and skipped swapped: twice over it
  // is even.
  struct Lengths;
  std::vector<double>& lengths = threadScratch<std::vector<double>, Lengths>();
  lengths.clear();
  double period = 0;
  for (size_t r = 0; r < (count % 2 ? 2 : 1); ++r)
    for (size_t i = 0; i < count; ++i) {
      lengths.push_back(double(pattern[i]) * unit);
      period += lengths.back();
    }
  if (!(period > 0) || !std::isfinite(period)) return false;
  // Where the walk starts in the pattern.
  double into = std::fmod(offset * unit, period);
  if (!std::isfinite(into)) into = 0;
  if (into < 0) into += period;
  size_t entry = 0;
  while (entry + 1 < lengths.size() && into >= lengths[entry]) into -= lengths[entry++];
  const double left = std::max(lengths[entry] - into, 0.0);

  // Too many dashes are known from the length before any is made.
  double length = 0;
  for (const Contours::Figure& f : centre.figures)
    for (uint32_t i = f.begin; i < f.end; ++i) {
      const PointD& a = centre.points[i];
      const PointD& b = centre.points[i + 1 < f.end ? i + 1 : f.begin];
      if (i + 1 < f.end || f.closed) length += std::hypot(b.x - a.x, b.y - a.y);
    }
  if (!(length / period * double(lengths.size() / 2) <= double(maxDashes))) return false;

  const size_t pointsBefore = out->points.size(), figuresBefore = out->figures.size(), endsBefore = ends->size();
  DashWalk walk(lengths, maxDashes, out, ends);
  for (const Contours::Figure& f : centre.figures) {
    if (f.end <= f.begin) continue;
    if (!walk.figure(centre.points.data() + f.begin, f.end - f.begin, f.closed, entry, left)) {
      out->points.resize(pointsBefore);
      out->figures.resize(figuresBefore);
      ends->resize(endsBefore);
      return false;
    }
  }
  return true;
}

}  // namespace qv::raster
