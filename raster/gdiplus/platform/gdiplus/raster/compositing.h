// Per-pixel compositing of a premultiplied source with coverage onto the
// three 32-bit target formats, in exact integer arithmetic: every product
// of bytes is divided by 255 with rounding to nearest.
//
//   source over:  result = s' + d * (1 - alpha(s')),  s' = s * coverage
//   source copy:  result = d + (s - d) * coverage     (alpha included)
//
// PARGB blends premultiplied words; RGB blends the same way over an opaque
// destination and stores alpha 255; ARGB blends in premultiplied terms
// with the source and destination kept at 16-bit precision, and divides
// back once, so a colour drawn onto transparency reads back exactly.
#pragma once

#include <cstdint>

namespace qv::raster {

// round(t / 255) for 0 <= t <= 65535.
inline uint32_t div255(uint32_t t) {
  t += 128;
  return (t + (t >> 8)) >> 8;
}

// Every byte of p times a / 255, rounded; two bytes per multiply.
inline uint32_t mulPixel(uint32_t p, uint32_t a) {
  uint32_t rb = (p & 0x00FF00FFu) * a + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((p >> 8) & 0x00FF00FFu) * a + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

// Every byte: (d * (255 - c) + s * c) / 255, rounded once.
inline uint32_t lerpPixel(uint32_t d, uint32_t s, uint32_t c) {
  uint32_t ic = 255 - c;
  uint32_t rb = (s & 0x00FF00FFu) * c + (d & 0x00FF00FFu) * ic + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((s >> 8) & 0x00FF00FFu) * c + ((d >> 8) & 0x00FF00FFu) * ic + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

// Source over with an already covered premultiplied source (channels never
// exceed alpha, so the bytes cannot carry into each other).
inline uint32_t overPremultiplied(uint32_t d, uint32_t sCovered) {
  uint32_t a = sCovered >> 24;
  if (a == 255) return sCovered;
  return sCovered + mulPixel(d, 255 - a);
}

// ---- Straight-alpha targets ------------------------------------------------

// A source's contribution at 16-bit precision: premultiplied channels in
// units of 1/65025 and its alpha (0..255) after coverage.
struct WideSource {
  uint32_t r, g, b;
  uint32_t a;
};

// From a straight colour and a coverage: channels are colour * alpha'.
inline WideSource wideFromStraight(uint32_t argb, uint32_t c) {
  uint32_t a = div255((argb >> 24) * c);
  return {((argb >> 16) & 0xFF) * a, ((argb >> 8) & 0xFF) * a, (argb & 0xFF) * a, a};
}

// From a premultiplied colour and a coverage: channels are p * coverage.
inline WideSource wideFromPremultiplied(uint32_t pargb, uint32_t c) {
  return {((pargb >> 16) & 0xFF) * c, ((pargb >> 8) & 0xFF) * c, (pargb & 0xFF) * c, div255((pargb >> 24) * c)};
}

// d (straight ARGB) keeps weight w/255 of itself under the source:
//   premultiplied result = S + d * alpha(d) * w / 255
// and is divided back by its alpha once.
inline uint32_t blendStraight(uint32_t d, const WideSource& s, uint32_t w) {
  uint32_t da = d >> 24;
  uint32_t dw = da * w;  // destination alpha share, units of 1/65025
  uint32_t alpha2 = s.a * 255 + dw;
  if (alpha2 == 0) return 0;
  auto channel = [&](uint32_t sc, uint32_t dc) {
    uint32_t v = (sc * 255 + dc * dw + alpha2 / 2) / alpha2;
    return v > 255 ? 255u : v;
  };
  uint32_t r = channel(s.r, (d >> 16) & 0xFF);
  uint32_t g = channel(s.g, (d >> 8) & 0xFF);
  uint32_t b = channel(s.b, d & 0xFF);
  uint32_t a = (alpha2 + 127) / 255;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace qv::raster
