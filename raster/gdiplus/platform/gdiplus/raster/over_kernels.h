// Source-over loops onto premultiplied pixels, the hot part of every fill:
//
//   s' = s * c / 255 (rounded; c the coverage),  d := s' + d * (255 - alpha(s')) / 255
//
// with the same rounding as mulPixel() in compositing.h. Each loop exists
// as plain code, as SSE2 and as AVX2; the vector ones give the same words
// as the plain ones for every input, and the best one the processor runs
// is picked once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv::raster {

struct OverLoops {
  // Every pixel under one already covered colour s.
  void (*colorRun)(uint32_t* d, int n, uint32_t s);
  // The colour s at coverage covers[i].
  void (*colorCovers)(uint32_t* d, int n, uint32_t s, const uint8_t* covers);
  // Colours src[i] at one coverage c.
  void (*sourceRun)(uint32_t* d, int n, const uint32_t* src, uint32_t c);
  // Colours src[i] at coverage covers[i].
  void (*sourceCovers)(uint32_t* d, int n, const uint32_t* src, const uint8_t* covers);
  // colorRun on pixels [0, n) of rows rows, strideBytes apart.
  void (*colorBlock)(uint32_t* d, ptrdiff_t strideBytes, int rows, int n, uint32_t s);
};

enum class OverIsa { Plain, Sse2, Avx2 };

// Null when the processor cannot run isa.
const OverLoops* overLoops(OverIsa isa);
// The widest the processor runs.
const OverLoops& bestOverLoops();

namespace detail {
extern const OverLoops kOverSse2;
extern const OverLoops kOverAvx2;
}  // namespace detail

}  // namespace qv::raster
