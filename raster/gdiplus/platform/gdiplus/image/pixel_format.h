// The 32-bit pixel formats the platform draws into and their conversions.
// Pixels are 0xAARRGGBB words; PARGB is premultiplied, ARGB straight, RGB
// opaque (alpha stored as 255).
#pragma once

#include <cstdint>

#include "gdiplustypes.h"

namespace qv {

inline bool isDrawableFormat(Gdiplus::PixelFormat f) {
  return f == PixelFormat32bppPARGB || f == PixelFormat32bppARGB || f == PixelFormat32bppRGB;
}

// Rounded x * a / 255 for bytes.
inline uint32_t mul255(uint32_t x, uint32_t a) {
  uint32_t t = x * a + 128;
  return (t + (t >> 8)) >> 8;
}

inline uint32_t premultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  if (a == 255) return argb;
  if (a == 0) return 0;
  return (a << 24) | (mul255((argb >> 16) & 0xFF, a) << 16) | (mul255((argb >> 8) & 0xFF, a) << 8) |
         mul255(argb & 0xFF, a);
}

inline uint32_t unpremultiply(uint32_t pargb) {
  uint32_t a = pargb >> 24;
  if (a == 255) return pargb;
  if (a == 0) return 0;
  auto ch = [&](uint32_t c) {
    uint32_t v = (c * 255 + a / 2) / a;
    return v > 255 ? 255u : v;
  };
  return (a << 24) | (ch((pargb >> 16) & 0xFF) << 16) | (ch((pargb >> 8) & 0xFF) << 8) | ch(pargb & 0xFF);
}

// A straight ARGB colour as stored in a pixel of format f.
inline uint32_t encodePixel(uint32_t argb, Gdiplus::PixelFormat f) {
  switch (f) {
    case PixelFormat32bppPARGB:
      return premultiply(argb);
    case PixelFormat32bppRGB:
      return argb | 0xFF000000u;
    default:
      return argb;
  }
}

// The straight ARGB colour of a pixel stored in format f.
inline uint32_t decodePixel(uint32_t px, Gdiplus::PixelFormat f) {
  switch (f) {
    case PixelFormat32bppPARGB:
      return unpremultiply(px);
    case PixelFormat32bppRGB:
      return px | 0xFF000000u;
    default:
      return px;
  }
}

}  // namespace qv
