// Seeded inputs of the peer benchmark: the same numbers in every build, since
// only the raw generator is used (the standard distributions differ between
// libraries). Shapes follow the project's other benchmarks so that figures
// stay comparable.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gdiplusflat.h"

namespace peerbench {

constexpr int kSurface = 1024;

class Dice {
 public:
  explicit Dice(uint32_t seed) : engine_(seed) {}
  int between(int lo, int hi) { return lo + int(engine_() % uint32_t(hi - lo + 1)); }

 private:
  std::mt19937 engine_;
};

// A star-shaped polygon of 5 to 20 points, 20 to 80 px across: points at
// growing angles and random radii around a centre, simple like a map area.
inline std::vector<GpPoint> starPolygon(Dice& dice) {
  const int count = dice.between(5, 20);
  const int size = dice.between(20, 80);
  const int cx = dice.between(size, kSurface - size), cy = dice.between(size, kSurface - size);
  std::vector<GpPoint> points;
  for (int i = 0; i < count; ++i) {
    const double a = 6.283185307179586 * (i + dice.between(0, 80) / 100.0) / count;
    const double r = size * 0.5 * dice.between(35, 100) / 100.0;
    points.emplace_back(cx + int(r * std::cos(a)), cy + int(r * std::sin(a)));
  }
  return points;
}

// A random walk of 20 points with steps of up to 30 px, like a road.
inline std::vector<GpPoint> polyline(Dice& dice) {
  std::vector<GpPoint> points;
  int x = dice.between(100, kSurface - 100), y = dice.between(100, kSurface - 100);
  for (int i = 0; i < 20; ++i) {
    points.emplace_back(x, y);
    x = std::min(kSurface - 1, std::max(0, x + dice.between(-30, 30)));
    y = std::min(kSurface - 1, std::max(0, y + dice.between(-30, 30)));
  }
  return points;
}

// A closed shape of 2 to 5 cubic segments around a centre: 3n + 1 points,
// the last one repeating the first.
inline std::vector<GpPoint> bezierShape(Dice& dice) {
  const int segments = dice.between(2, 5);
  const int cx = dice.between(60, kSurface - 60), cy = dice.between(60, kSurface - 60);
  auto around = [&](double turn, int lo, int hi) {
    const double a = 6.283185307179586 * turn;
    const double r = dice.between(lo, hi);
    return GpPoint(cx + int(r * std::cos(a)), cy + int(r * std::sin(a)));
  };
  std::vector<GpPoint> points;
  points.push_back(around(0.0, 15, 40));
  for (int s = 0; s < segments; ++s) {
    points.push_back(around((s + 0.33) / segments, 20, 55));
    points.push_back(around((s + 0.66) / segments, 20, 55));
    points.push_back(s + 1 == segments ? points.front() : around(double(s + 1) / segments, 15, 40));
  }
  return points;
}

// A label of 12 letters and spaces at a point, 9 to 24 px high.
struct Label {
  std::u16string text;
  GpRectF at;
  int size = 0;
};

inline std::vector<Label> labels(uint32_t seed, int count) {
  Dice dice(seed);
  std::vector<Label> out(static_cast<size_t>(count));
  for (Label& l : out) {
    for (int k = 0; k < 12; ++k) l.text.push_back(char16_t(dice.between(0, 3) == 0 ? ' ' : 'a' + dice.between(0, 25)));
    l.at = GpRectF(float(dice.between(0, kSurface - 120)), float(dice.between(0, kSurface - 30)), 0.f, 0.f);
    l.size = dice.between(9, 24);
  }
  return out;
}

}  // namespace peerbench
