// Row conversions of straight ARGB words to premultiplied ones, bit for bit
// what premultiply() in pixel_format.h gives for each pixel, and the alpha
// test that lets an opaque straight-alpha image be read as premultiplied.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv {

// dst[i] = premultiply(src[i]) for count pixels; dst may equal src (the
// same words, not a shifted overlap).
void premultiplyRow(const uint32_t* src, uint32_t* dst, size_t count);

// True when every one of the count pixels has alpha 255 (then the straight
// and premultiplied words are the same).
bool rowIsOpaque(const uint32_t* px, size_t count);

namespace detail {

// The same rounding as mul255() on the red/blue pair and green at once:
// each 16-bit lane holds at most 255 * 255 + 128 + 254, so no lane
// carries into the next. a == 0 gives 0 and a == 255 the pixel itself.
inline uint32_t premultiplyPixel(uint32_t p) {
  const uint32_t a = p >> 24;
  uint32_t rb = (p & 0x00FF00FFu) * a + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t g = ((p >> 8) & 0xFFu) * a + 0x80u;
  g = (g + (g >> 8)) & 0xFF00u;
  return (p & 0xFF000000u) | rb | g;
}

// The portable loop (the compiler vectorises it); premultiplyRow uses it
// where no vector path is built and for the tail of a row.
void premultiplyRowPortable(const uint32_t* src, uint32_t* dst, size_t count);

}  // namespace detail

}  // namespace qv
