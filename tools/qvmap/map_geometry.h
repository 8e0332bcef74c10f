// Shapes of the sample map, made from a seed so that every run draws the
// same picture: irregular areas, wandering lines, and points on circles for
// the arc and pie operations.
#pragma once

#include <cstdint>
#include <vector>

#include "gdiplus.h"

namespace qvmap {

using Points = std::vector<Gdiplus::Point>;

// A small deterministic generator (the standard distributions differ
// between libraries).
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  // Uniform in [0, 1).
  double next();
  double between(double lo, double hi) { return lo + (hi - lo) * next(); }

 private:
  uint64_t state_;
};

// A closed area around (cx, cy) with radii rx, ry whose edge wanders by up
// to `roughness` of the radius; `count` points, not repeated at the end.
Points irregularArea(double cx, double cy, double rx, double ry, int count, double roughness, uint32_t seed);

// A line through the waypoints, each leg cut into `steps` pieces that
// wander sideways by up to `wander` pixels (the waypoints stay in place).
Points wanderingLine(const Points& waypoints, int steps, double wander, uint32_t seed);

// The point at `degrees` counter-clockwise on the screen from the positive
// x axis, on the circle of `radius` around (cx, cy).
Gdiplus::Point onCircle(int cx, int cy, double radius, double degrees);

// The same points moved by (dx, dy).
Points moved(const Points& points, int dx, int dy);

// The points followed by the first one again, to outline an area with a
// polyline.
Points closed(const Points& points);

}  // namespace qvmap
