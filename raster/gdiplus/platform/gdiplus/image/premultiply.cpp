// Premultiplying rows: with SSE2, four pixels a step in 16-bit lanes, and
// runs of opaque or fully transparent pixels copied or cleared without
// arithmetic (images are mostly one or the other).
#include "gdiplus/image/premultiply.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QV_PREMULTIPLY_SSE2 1
#endif

namespace qv {

namespace detail {

void premultiplyRowPortable(const uint32_t* src, uint32_t* dst, size_t count) {
  for (size_t i = 0; i < count; ++i) dst[i] = premultiplyPixel(src[i]);
}

}  // namespace detail

#ifdef QV_PREMULTIPLY_SSE2

namespace {

// Two pixels widened to eight 16-bit lanes (b g r a b g r a): every lane
// times its pixel's alpha, rounded as mul255().
inline __m128i scaleByAlpha(__m128i px16) {
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xFF), 0xFF);
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(px16, a), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

}  // namespace

void premultiplyRow(const uint32_t* src, uint32_t* dst, size_t count) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i alpha = _mm_and_si128(p, alphaMask);
    __m128i out;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
      out = p;
    } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) {
      out = zero;
    } else {
      const __m128i lo = scaleByAlpha(_mm_unpacklo_epi8(p, zero));
      const __m128i hi = scaleByAlpha(_mm_unpackhi_epi8(p, zero));
      // Alpha lanes were scaled too; the original alpha goes back in.
      out = _mm_or_si128(_mm_andnot_si128(alphaMask, _mm_packus_epi16(lo, hi)), alpha);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
  }
  detail::premultiplyRowPortable(src + i, dst + i, count - i);
}

#else

void premultiplyRow(const uint32_t* src, uint32_t* dst, size_t count) {
  detail::premultiplyRowPortable(src, dst, count);
}

#endif

bool rowIsOpaque(const uint32_t* px, size_t count) {
  // AND of blocks of pixels (vectorised), checked once a block so that a
  // translucent pixel stops the scan early.
  constexpr size_t kBlock = 64;
  uint32_t all = 0xFFFFFFFFu;
  size_t i = 0;
  for (; i + kBlock <= count; i += kBlock) {
    for (size_t k = 0; k < kBlock; ++k) all &= px[i + k];
    if ((all >> 24) != 0xFFu) return false;
  }
  for (; i < count; ++i) all &= px[i];
  return (all >> 24) == 0xFFu;
}

}  // namespace qv
