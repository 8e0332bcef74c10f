// The vector source-over loops, written once over a vector width. Included
// by over_kernels.cpp (SSE2) and over_kernels_avx2.cpp (built for AVX2);
// everything here has internal linkage, so no code built for one width is
// shared with the other.
#pragma once

#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace qv::raster {
namespace {

// One pixel, as the plain loops do it: the tails of the vector loops.
inline uint32_t mulPixelOne(uint32_t p, uint32_t a) {
  uint32_t rb = (p & 0x00FF00FFu) * a + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((p >> 8) & 0x00FF00FFu) * a + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

inline uint32_t overOne(uint32_t d, uint32_t s) { return s + mulPixelOne(d, 255 - (s >> 24)); }

// V: the vector type and its operations (W pixels a vector). Bytes are
// widened to 16-bit lanes, where p * a + 128 + ((p * a + 128) >> 8) stays
// below 65536: the same per-byte rounding as the plain code, and words are
// added as 32-bit integers as the plain code adds them.
template <class V>
struct Over {
  using R = typename V::R;
  static constexpr int W = V::W;

  // The last n < W pixels: one masked vector step where the width has
  // masked loads and stores, else pixel by pixel (`one`). Lanes past n
  // read and write nothing; coverage is copied so that none is read past
  // its end.
  template <class Step, class One>
  static void tail(int i, int n, Step step, One one) {
    if (i >= n) return;
    if constexpr (V::kMasked) {
      step(V::mask(n - i));
    } else {
      for (; i < n; ++i) one(i);
    }
  }
  static void tailCovers(const uint8_t* covers, int rem, uint8_t* out) {
    for (int k = 0; k < W; ++k) out[k] = k < rem ? covers[k] : 0;
  }

  static R mul16(R p, R a) {
    R t = V::add16(V::mullo16(p, a), V::set16(0x80));
    return V::srl16(V::add16(t, V::srl16(t, 8)), 8);
  }
  static R alphaInv(R s16) { return V::sub16(V::set16(255), V::alpha16(s16)); }
  // d + s' for covered colours s16lo/hi (16-bit lanes).
  static R blend(R d, R sLo, R sHi) {
    const R z = V::zero();
    R dLo = mul16(V::unpacklo8(d, z), alphaInv(sLo));
    R dHi = mul16(V::unpackhi8(d, z), alphaInv(sHi));
    return V::add32(V::packus16(sLo, sHi), V::packus16(dLo, dHi));
  }

  static void colorBlock(uint32_t* d, ptrdiff_t strideBytes, int rows, int n, uint32_t s) {
    auto next = [strideBytes](uint32_t* p) {
      return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(p) + strideBytes);
    };
    if (n == 1) {
      // A column: one pixel a step in 128-bit lanes.
      const __m128i z = _mm_setzero_si128(), ia = _mm_set1_epi16(int16_t(255 - (s >> 24)));
      const __m128i sv = _mm_cvtsi32_si128(int32_t(s)), round = _mm_set1_epi16(0x80);
      for (int r = 0; r < rows; ++r, d = next(d)) {
        __m128i x = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(*d)), z);
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, ia), round);
        t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        *d = uint32_t(_mm_cvtsi128_si32(_mm_add_epi32(_mm_packus_epi16(t, z), sv)));
      }
      return;
    }
    for (int r = 0; r < rows; ++r, d = next(d)) colorRun(d, n, s);
  }

  static void colorRun(uint32_t* d, int n, uint32_t s) {
    const R ia = V::set16(int16_t(255 - (s >> 24))), sv = V::set32(s), z = V::zero();
    int i = 0;
    for (; i + W <= n; i += W) {
      R x = V::load(d + i);
      R r = V::packus16(mul16(V::unpacklo8(x, z), ia), mul16(V::unpackhi8(x, z), ia));
      V::store(d + i, V::add32(r, sv));
    }
    tail(
        i, n,
        [&](R m) {
          R x = V::maskload(d + i, m);
          R r = V::packus16(mul16(V::unpacklo8(x, z), ia), mul16(V::unpackhi8(x, z), ia));
          V::maskstore(d + i, m, V::add32(r, sv));
        },
        [&](int k) { d[k] = overOne(d[k], s); });
  }

  static void colorCovers(uint32_t* d, int n, uint32_t s, const uint8_t* covers) {
    const R z = V::zero(), s16 = V::unpacklo8(V::set32(s), z);
    int i = 0;
    for (; i + W <= n; i += W) {
      R cLo, cHi;
      V::covers16(covers + i, &cLo, &cHi);
      V::store(d + i, blend(V::load(d + i), mul16(s16, cLo), mul16(s16, cHi)));
    }
    tail(
        i, n,
        [&](R m) {
          uint8_t c[W];
          tailCovers(covers + i, n - i, c);
          R cLo, cHi;
          V::covers16(c, &cLo, &cHi);
          V::maskstore(d + i, m, blend(V::maskload(d + i, m), mul16(s16, cLo), mul16(s16, cHi)));
        },
        [&](int k) { d[k] = overOne(d[k], mulPixelOne(s, covers[k])); });
  }

  // Full coverage: the colours are the covered ones (s * 255 / 255 = s),
  // added to what they leave of d.
  static void sourceRunFull(uint32_t* d, int n, const uint32_t* src) {
    const R z = V::zero();
    int i = 0;
    for (; i + W <= n; i += W) {
      R sv = V::load(src + i);
      if (V::allZero(sv)) continue;
      if (V::allOpaque(sv)) {
        V::store(d + i, sv);
        continue;
      }
      R x = V::load(d + i);
      R dLo = mul16(V::unpacklo8(x, z), V::sub16(V::set16(255), V::alphaLo(sv)));
      R dHi = mul16(V::unpackhi8(x, z), V::sub16(V::set16(255), V::alphaHi(sv)));
      V::store(d + i, V::add32(sv, V::packus16(dLo, dHi)));
    }
    tail(
        i, n,
        [&](R m) {
          R sv = V::maskload(src + i, m);
          R x = V::maskload(d + i, m);
          R dLo = mul16(V::unpacklo8(x, z), V::sub16(V::set16(255), V::alphaLo(sv)));
          R dHi = mul16(V::unpackhi8(x, z), V::sub16(V::set16(255), V::alphaHi(sv)));
          V::maskstore(d + i, m, V::add32(sv, V::packus16(dLo, dHi)));
        },
        [&](int k) { d[k] = overOne(d[k], src[k]); });
  }

  static void sourceUniform(uint32_t* d, int n, const uint32_t* src, uint32_t c) {
    if (c == 255) {
      sourceRunFull(d, n, src);
      return;
    }
    const R z = V::zero(), c16 = V::set16(int16_t(c));
    int i = 0;
    for (; i + W <= n; i += W) {
      R sv = V::load(src + i);
      // Transparent colours leave d; opaque ones at full coverage replace
      // it: what the blend gives them, without it.
      if (V::allZero(sv)) continue;
      if (c == 255 && V::allOpaque(sv)) {
        V::store(d + i, sv);
        continue;
      }
      V::store(d + i, blend(V::load(d + i), mul16(V::unpacklo8(sv, z), c16), mul16(V::unpackhi8(sv, z), c16)));
    }
    tail(
        i, n,
        [&](R m) {
          R sv = V::maskload(src + i, m);
          V::maskstore(d + i, m,
                       blend(V::maskload(d + i, m), mul16(V::unpacklo8(sv, z), c16), mul16(V::unpackhi8(sv, z), c16)));
        },
        [&](int k) { d[k] = overOne(d[k], mulPixelOne(src[k], c)); });
  }

  static void sourceCovers(uint32_t* d, int n, const uint32_t* src, const uint8_t* covers) {
    const R z = V::zero();
    int i = 0;
    for (; i + W <= n; i += W) {
      R cLo, cHi;
      V::covers16(covers + i, &cLo, &cHi);
      R sv = V::load(src + i);
      V::store(d + i, blend(V::load(d + i), mul16(V::unpacklo8(sv, z), cLo), mul16(V::unpackhi8(sv, z), cHi)));
    }
    tail(
        i, n,
        [&](R m) {
          uint8_t c[W];
          tailCovers(covers + i, n - i, c);
          R cLo, cHi;
          V::covers16(c, &cLo, &cHi);
          R sv = V::maskload(src + i, m);
          V::maskstore(d + i, m,
                       blend(V::maskload(d + i, m), mul16(V::unpacklo8(sv, z), cLo), mul16(V::unpackhi8(sv, z), cHi)));
        },
        [&](int k) { d[k] = overOne(d[k], mulPixelOne(src[k], covers[k])); });
  }
};

}  // namespace
}  // namespace qv::raster
