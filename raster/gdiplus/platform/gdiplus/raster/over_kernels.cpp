/*
 * Composites runs and blocks of 32-bit premultiplied pixels over a destination, from one colour or
 * a row of source pixels, with or without coverage. The same five operations exist as plain
 * per-pixel loops and as vector loops, the SSE2 ones made by giving the Over template a struct of
 * register operations. Callers get a table of function pointers, either for a named instruction
 * set or the best one the processor runs.
 */
#include "gdiplus/raster/over_kernels.h"

#include "gdiplus/raster/compositing.h"
#include "gdiplus/raster/over_kernels_simd.h"

namespace qv::raster {

namespace {

// The plain loops, the reference the vector ones are held to.
void plainColorRun(uint32_t* d, int n, uint32_t s) {
  // The sum is not clamped, so s must be premultiplied: with alpha 128 its channels are at most
  // 128 and the destination keeps 127/255, which together reach 255 at most. A larger channel
  // would carry into its neighbour.
  for (int i = 0; i < n; ++i) d[i] = s + mulPixel(d[i], 255 - (s >> 24));
}

void plainColorCovers(uint32_t* d, int n, uint32_t s, const uint8_t* covers) {
  for (int i = 0; i < n; ++i) {
    // Coverage scales alpha along with the colour, so the destination's share must come from c,
    // not s: an opaque colour at cover 64 leaves the destination 191/255.
    const uint32_t c = mulPixel(s, covers[i]);
    d[i] = c + mulPixel(d[i], 255 - (c >> 24));
  }
}

void plainSourceRun(uint32_t* d, int n, const uint32_t* src, uint32_t cover) {
  for (int i = 0; i < n; ++i) {
    const uint32_t c = mulPixel(src[i], cover);
    d[i] = c + mulPixel(d[i], 255 - (c >> 24));
  }
}

void plainSourceCovers(uint32_t* d, int n, const uint32_t* src, const uint8_t* covers) {
  for (int i = 0; i < n; ++i) {
    const uint32_t c = mulPixel(src[i], covers[i]);
    d[i] = c + mulPixel(d[i], 255 - (c >> 24));
  }
}

void plainColorBlock(uint32_t* d, ptrdiff_t strideBytes, int rows, int n, uint32_t s) {
  // The stride counts bytes, hence the step through a byte pointer.
  for (int r = 0; r < rows; ++r, d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(d) + strideBytes))
    plainColorRun(d, n, s);
}

const OverLoops kOverPlain = {&plainColorRun, &plainColorCovers, &plainSourceRun, &plainSourceCovers, &plainColorBlock};

struct Sse2 {
  using R = __m128i;
  static constexpr int W = 4;
  // With this false the mask functions only complete the interface: maskstore writes nothing, so
  // pixels sent through it would be lost.
  static constexpr bool kMasked = false;
  static R mask(int) { return zero(); }
  static R maskload(const uint32_t*, R) { return zero(); }
  static void maskstore(uint32_t*, R, R) {}
  static R zero() { return _mm_setzero_si128(); }
  static R set16(int16_t v) { return _mm_set1_epi16(v); }
  static R set32(uint32_t v) { return _mm_set1_epi32(int32_t(v)); }
  static R load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void store(uint32_t* p, R v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static R unpacklo8(R a, R b) { return _mm_unpacklo_epi8(a, b); }
  static R unpackhi8(R a, R b) { return _mm_unpackhi_epi8(a, b); }
  static R packus16(R a, R b) { return _mm_packus_epi16(a, b); }
  static R mullo16(R a, R b) { return _mm_mullo_epi16(a, b); }
  static R add16(R a, R b) { return _mm_add_epi16(a, b); }
  static R sub16(R a, R b) { return _mm_sub_epi16(a, b); }
  static R add32(R a, R b) { return _mm_add_epi32(a, b); }
  static R srl16(R a, int k) { return _mm_srli_epi16(a, k); }
  // 0xFF picks lane 3 four times in each half, which is where a widened pixel holds its alpha.
  static R alpha16(R v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }
  // Alpha of pixels 0, 1 (2, 3) in their four 16-bit lanes.
  static R alphaLo(R v) { return alpha16(_mm_unpacklo_epi8(v, _mm_setzero_si128())); }
  static R alphaHi(R v) { return alpha16(_mm_unpackhi_epi8(v, _mm_setzero_si128())); }
  static bool allZero(R v) { return _mm_movemask_epi8(_mm_cmpeq_epi32(v, _mm_setzero_si128())) == 0xFFFF; }
  static bool allOpaque(R v) {
    const R a = _mm_set1_epi32(int32_t(0xFF000000u));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(v, a), a)) == 0xFFFF;
  }
  // Coverage of pixels 0..3, each in the four 16-bit lanes of its pixel.
  static void covers16(const uint8_t* c, R* lo, R* hi) {
    int32_t bytes;
    // Reads exactly four covers at any alignment.
    std::memcpy(&bytes, c, 4);
    const R z = _mm_setzero_si128();
    // Covers 10, 20, 30, 40 become one 32-bit lane each, are doubled into both 16-bit halves, then
    // spread so lo holds 10 four times and 20 four times.
    R c32 = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), z), z);
    R pair = _mm_or_si128(c32, _mm_slli_epi32(c32, 16));
    *lo = _mm_unpacklo_epi32(pair, pair);
    *hi = _mm_unpackhi_epi32(pair, pair);
  }
};

using O = Over<Sse2>;

bool hasAvx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}

}  // namespace

namespace detail {
const OverLoops kOverSse2 = {&O::colorRun, &O::colorCovers, &O::sourceUniform, &O::sourceCovers, &O::colorBlock};
}  // namespace detail

const OverLoops* overLoops(OverIsa isa) {
  switch (isa) {
    case OverIsa::Plain:
      return &kOverPlain;
    case OverIsa::Sse2:
      return &detail::kOverSse2;
    case OverIsa::Avx2:
      // Null without AVX2, so callers asking for it must check.
      return hasAvx2() ? &detail::kOverAvx2 : nullptr;
  }
  return nullptr;
}

const OverLoops& bestOverLoops() {
  static const OverLoops* best = hasAvx2() ? &detail::kOverAvx2 : &detail::kOverSse2;
  return *best;
}

}  // namespace qv::raster
