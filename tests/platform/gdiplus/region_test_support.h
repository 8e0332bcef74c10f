// Helpers of the region and clip tests: pixel masks read from HRGNs through
// GetRegionData (independently of the region code), from regions through
// the handles they give, and from a drawing, plus seeded random polygons.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "gdiplus.h"
#include "support/regions.h"

namespace regiontest {

// The bounds of an infinite region: left and top, and the width and height.
constexpr int kInfMin = -4194304;
constexpr int kInfSize = 8388608;

// Which pixels of a window [x0, x0 + w) x [y0, y0 + h) are set.
struct Mask {
  int x0 = 0, y0 = 0, w = 0, h = 0;
  std::vector<uint8_t> bits;
  Mask() = default;
  Mask(int x0, int y0, int w, int h) : x0(x0), y0(y0), w(w), h(h), bits(size_t(w) * h, 0) {}
  static Mask of(int x0, int y0, int w, int h, const std::function<bool(int, int)>& inside) {
    Mask m(x0, y0, w, h);
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) m.set(x, y, inside(x, y));
    return m;
  }
  bool at(int x, int y) const { return bits[size_t(y - y0) * w + (x - x0)] != 0; }
  void set(int x, int y, bool v) { bits[size_t(y - y0) * w + (x - x0)] = v ? 1 : 0; }
  int count() const {
    int n = 0;
    for (uint8_t b : bits) n += b;
    return n;
  }
  bool operator==(const Mask& o) const { return x0 == o.x0 && y0 == o.y0 && w == o.w && h == o.h && bits == o.bits; }
  bool operator!=(const Mask& o) const { return !(*this == o); }
};

// The pixels that differ, drawn as text for a failure message.
inline std::string diff(const Mask& actual, const Mask& expected) {
  std::string s;
  int shown = 0;
  for (int y = expected.y0; y < expected.y0 + expected.h && shown < 10; ++y)
    for (int x = expected.x0; x < expected.x0 + expected.w && shown < 10; ++x)
      if (actual.at(x, y) != expected.at(x, y)) {
        s += "(" + std::to_string(x) + ", " + std::to_string(y) + ") " + (actual.at(x, y) ? "extra" : "missing") + "; ";
        ++shown;
      }
  return s;
}

using qvtest::rectsOf;

inline Mask maskOfHrgn(HRGN h, int x0, int y0, int w, int hgt) {
  Mask m(x0, y0, w, hgt);
  for (const RECT& r : rectsOf(h))
    for (int y = std::max<int>(r.top, y0); y < std::min<int>(r.bottom, y0 + hgt); ++y)
      for (int x = std::max<int>(r.left, x0); x < std::min<int>(r.right, x0 + w); ++x) m.set(x, y, true);
  return m;
}

// The pixels of a region on a surface (null: identity) inside the window,
// through GdipGetRegionHRgn. An infinite region sets every pixel.
inline Mask maskOfRegion(GpRegion* region, GpGraphics* g, int x0, int y0, int w, int h) {
  HRGN hrgn = nullptr;
  EXPECT_EQ(GdipGetRegionHRgn(region, g, &hrgn), Gdiplus::Ok);
  if (!hrgn) return Mask::of(x0, y0, w, h, [](int, int) { return true; });
  Mask m = maskOfHrgn(hrgn, x0, y0, w, h);
  EXPECT_TRUE(DeleteObject(hrgn));
  return m;
}

// The surface's clip as pixels, through GdipGetClip.
inline Mask maskOfClip(GpGraphics* g, int x0, int y0, int w, int h) {
  GpRegion* r = nullptr;
  EXPECT_EQ(GdipCreateRegion(&r), Gdiplus::Ok);
  EXPECT_EQ(GdipGetClip(g, r), Gdiplus::Ok);
  Mask m = maskOfRegion(r, g, x0, y0, w, h);
  GdipDeleteRegion(r);
  return m;
}

// Expects the rectangle to be (x, y, w, h).
inline void expectRect(const Gdiplus::RectF& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.X, x);
  EXPECT_FLOAT_EQ(r.Y, y);
  EXPECT_FLOAT_EQ(r.Width, w);
  EXPECT_FLOAT_EQ(r.Height, h);
}

// A number in [lo, hi) from the raw generator (the standard distributions
// differ between libraries, so seeds would not reproduce everywhere).
inline float uniform(std::mt19937& rng, float lo, float hi) {
  return lo + (hi - lo) * float(double(rng()) / 4294967296.0);
}

// A polygon of n points with fractional coordinates in [lo, hi), often
// self-intersecting, from a seeded generator.
inline std::vector<Gdiplus::PointF> randomPolygon(std::mt19937& rng, int n, float lo, float hi) {
  std::vector<Gdiplus::PointF> p;
  for (int i = 0; i < n; ++i) {
    float x = uniform(rng, lo, hi);
    float y = uniform(rng, lo, hi);
    p.emplace_back(x, y);
  }
  return p;
}

// The region a combine mode makes of two pixel sets.
inline bool combined(Gdiplus::CombineMode mode, bool a, bool b) {
  switch (mode) {
    case Gdiplus::CombineModeReplace:
      return b;
    case Gdiplus::CombineModeIntersect:
      return a && b;
    case Gdiplus::CombineModeUnion:
      return a || b;
    case Gdiplus::CombineModeXor:
      return a != b;
    case Gdiplus::CombineModeExclude:
      return a && !b;
    case Gdiplus::CombineModeComplement:
      return b && !a;
  }
  return false;
}

constexpr Gdiplus::CombineMode kAllModes[] = {Gdiplus::CombineModeReplace, Gdiplus::CombineModeIntersect,
                                              Gdiplus::CombineModeUnion,   Gdiplus::CombineModeXor,
                                              Gdiplus::CombineModeExclude, Gdiplus::CombineModeComplement};

}  // namespace regiontest
