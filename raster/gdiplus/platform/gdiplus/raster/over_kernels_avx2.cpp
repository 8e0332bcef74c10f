// The source-over loops eight pixels at a time; this file alone is built
// for AVX2 and runs only where the processor has it.
#include "gdiplus/raster/over_kernels.h"
#include "gdiplus/raster/over_kernels_simd.h"

namespace qv::raster {

namespace {

struct Avx2 {
  using R = __m256i;
  static constexpr int W = 8;
  static constexpr bool kMasked = true;
  // Lanes [0, k) on.
  static R mask(int k) { return _mm256_cmpgt_epi32(_mm256_set1_epi32(k), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)); }
  static R maskload(const uint32_t* p, R m) { return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), m); }
  static void maskstore(uint32_t* p, R m, R v) { _mm256_maskstore_epi32(reinterpret_cast<int*>(p), m, v); }
  static R zero() { return _mm256_setzero_si256(); }
  static R set16(int16_t v) { return _mm256_set1_epi16(v); }
  static R set32(uint32_t v) { return _mm256_set1_epi32(int32_t(v)); }
  static R load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void store(uint32_t* p, R v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static R unpacklo8(R a, R b) { return _mm256_unpacklo_epi8(a, b); }
  static R unpackhi8(R a, R b) { return _mm256_unpackhi_epi8(a, b); }
  static R packus16(R a, R b) { return _mm256_packus_epi16(a, b); }
  static R mullo16(R a, R b) { return _mm256_mullo_epi16(a, b); }
  static R add16(R a, R b) { return _mm256_add_epi16(a, b); }
  static R sub16(R a, R b) { return _mm256_sub_epi16(a, b); }
  static R add32(R a, R b) { return _mm256_add_epi32(a, b); }
  static R srl16(R a, int k) { return _mm256_srli_epi16(a, k); }
  static R alpha16(R v) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF); }
  // Alpha of pixels 0, 1 (2, 3) of each half in their four 16-bit lanes.
  static R alphaLo(R v) {
    const R pick = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,  //
                                    3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    return _mm256_shuffle_epi8(v, pick);
  }
  static R alphaHi(R v) {
    const R pick = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,  //
                                    11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    return _mm256_shuffle_epi8(v, pick);
  }
  static bool allZero(R v) { return _mm256_testz_si256(v, v); }
  static bool allOpaque(R v) {
    const R a = _mm256_set1_epi32(int32_t(0xFF000000u));
    return _mm256_testc_si256(v, a);  // every alpha bit set
  }
  // Coverage of pixels 0..7 in the lane order unpacklo8/unpackhi8 give
  // them (within each 128-bit half: pixels 0, 1 low, 2, 3 high).
  static void covers16(const uint8_t* c, R* lo, R* hi) {
    int64_t bytes;
    std::memcpy(&bytes, c, 8);
    R c32 = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(bytes));
    R pair = _mm256_or_si256(c32, _mm256_slli_epi32(c32, 16));
    *lo = _mm256_unpacklo_epi32(pair, pair);
    *hi = _mm256_unpackhi_epi32(pair, pair);
  }
};

using O = Over<Avx2>;

}  // namespace

namespace detail {
const OverLoops kOverAvx2 = {&O::colorRun, &O::colorCovers, &O::sourceUniform, &O::sourceCovers, &O::colorBlock};
}  // namespace detail

}  // namespace qv::raster
