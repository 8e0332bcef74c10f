/*
 * Computes the map's outlines and lines in double precision and rounds them to integer points only
 * at the end. The irregular shapes draw from a generator built afresh from the caller's seed, so
 * the number and order of draws decide the picture: an added or reordered draw changes each later
 * point.
 */
#include "map_geometry.h"

#include <cmath>

namespace qvmap {

namespace {

constexpr double kPi = 3.141592653589793;

Gdiplus::Point rounded(double x, double y) { return Gdiplus::Point(int(std::lround(x)), int(std::lround(y))); }

}  // namespace

double Random::next() {
  // xorshift64*: plenty for scenery, identical everywhere.
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  // The shift keeps the top 53 bits, as many as a double holds exactly, so the quotient stays
  // below 1.
  return double((state_ * 2685821657736338717ull) >> 11) / double(1ull << 53);
}

Points irregularArea(double cx, double cy, double rx, double ry, int count, double roughness, uint32_t seed) {
  Random random(seed);
  // Harmonics with random phases; higher ones weigh less, so the edge has
  // bays and capes with some fine detail rather than noise.
  constexpr int kHarmonics = 14;
  double phase[kHarmonics], weight[kHarmonics];
  double total = 0;
  for (int k = 0; k < kHarmonics; ++k) {
    phase[k] = random.between(0, 2 * kPi);
    weight[k] = random.between(0.3, 1.0) / std::pow(k + 1, 0.9);
    total += weight[k];
  }
  Points points;
  points.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    const double t = 2 * kPi * i / count;
    double wobble = 0;
    // Whole-number frequencies make the edge meet itself after a full turn.
    for (int k = 0; k < kHarmonics; ++k) wobble += weight[k] * std::sin((k + 2) * t + phase[k]);
    // Dividing by total keeps the wobble within -1 to 1; roughness 0.7 gives r between 0.3 and
    // 1.7.
    const double r = 1 + roughness * wobble / total;
    points.push_back(rounded(cx + rx * r * std::cos(t), cy + ry * r * std::sin(t)));
  }
  return points;
}

Points wanderingLine(const Points& waypoints, int steps, double wander, uint32_t seed) {
  Random random(seed);
  Points points;
  if (waypoints.empty()) return points;
  points.push_back(waypoints.front());
  for (size_t leg = 1; leg < waypoints.size(); ++leg) {
    const Gdiplus::Point a = waypoints[leg - 1], b = waypoints[leg];
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double length = std::hypot(dx, dy);
    // Unit normal of the leg: (30, 40) has length 50 and gives (-0.8, 0.6). Coinciding waypoints
    // get a zero normal instead of a division by zero.
    const double nx = length > 0 ? -dy / length : 0, ny = length > 0 ? dx / length : 0;
    for (int s = 1; s < steps; ++s) {
      const double t = double(s) / steps;
      // Sideways offsets fade towards both waypoints.
      const double side = random.between(-wander, wander) * std::sin(kPi * t);
      points.push_back(rounded(a.X + dx * t + nx * side, a.Y + dy * t + ny * side));
    }
    points.push_back(b);
  }
  return points;
}

Gdiplus::Point onCircle(int cx, int cy, double radius, double degrees) {
  const double a = degrees * kPi / 180;
  // Screen y grows downwards, hence the minus: centre (846, 720), radius 1000 and 90 degrees give
  // (846, -280).
  return rounded(cx + radius * std::cos(a), cy - radius * std::sin(a));
}

Points moved(const Points& points, int dx, int dy) {
  Points out(points);
  for (Gdiplus::Point& p : out) {
    p.X += dx;
    p.Y += dy;
  }
  return out;
}

Points closed(const Points& points) {
  Points out(points);
  if (!out.empty()) out.push_back(out.front());
  return out;
}

}  // namespace qvmap
