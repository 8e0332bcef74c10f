#include "gdiplus/raster/blitter.h"

#include <algorithm>
#include <type_traits>

#include "gdiplus/image/pixel_format.h"
#include "gdiplus/raster/compositing.h"
#include "gdiplus/raster/over_kernels.h"
#include "gdiplus/raster/span_source.h"

namespace qv::raster {

namespace {

// Each operation prepares a source at one coverage, then applies it to
// destination pixels. A prepared source that overwrites whatever is there
// says so (`constant`), and a stretch of it at one coverage is a plain fill; the per-pixel
// path gives the same value, so uniform stretches and per-pixel covers agree.

struct PargbOver {
  struct Prepared {
    bool constant;
    uint32_t value;
  };
  static Prepared prepare(uint32_t premultiplied, uint32_t, uint32_t c) {
    uint32_t s = c == 255 ? premultiplied : mulPixel(premultiplied, c);
    return {(s >> 24) == 255, s};
  }
  static uint32_t apply(uint32_t d, const Prepared& p) { return p.constant ? p.value : overPremultiplied(d, p.value); }
};

struct PargbCopy {
  struct Prepared {
    bool constant;
    uint32_t value, cover;
  };
  static Prepared prepare(uint32_t premultiplied, uint32_t, uint32_t c) { return {c == 255, premultiplied, c}; }
  static uint32_t apply(uint32_t d, const Prepared& p) { return p.constant ? p.value : lerpPixel(d, p.value, p.cover); }
};

// Opaque targets: the destination is taken as opaque and stays so.
struct RgbOver {
  using Prepared = PargbOver::Prepared;
  static Prepared prepare(uint32_t premultiplied, uint32_t straight, uint32_t c) {
    Prepared p = PargbOver::prepare(premultiplied, straight, c);
    if (p.constant) p.value |= 0xFF000000u;
    return p;
  }
  static uint32_t apply(uint32_t d, const Prepared& p) {
    return p.constant ? p.value : overPremultiplied(d | 0xFF000000u, p.value);
  }
};

struct RgbCopy {
  using Prepared = PargbCopy::Prepared;
  static Prepared prepare(uint32_t premultiplied, uint32_t, uint32_t c) {
    return {c == 255, premultiplied | 0xFF000000u, c};
  }
  static uint32_t apply(uint32_t d, const Prepared& p) {
    return p.constant ? p.value : lerpPixel(d, p.value, p.cover) | 0xFF000000u;
  }
};

// Straight-alpha targets. A solid colour blends from its straight value
// (exact); span sources give premultiplied colours.
struct ArgbPrepared {
  bool constant;
  uint32_t value;
  WideSource s;
  uint32_t keep;  // weight of the destination, 0..255
};

struct ArgbOver {
  using Prepared = ArgbPrepared;
  static Prepared prepare(uint32_t premultiplied, uint32_t straight, uint32_t c, bool exact) {
    WideSource s = exact ? wideFromStraight(straight, c) : wideFromPremultiplied(premultiplied, c);
    Prepared p{false, 0, s, 255 - s.a};
    if (s.a == 255) p = {true, blendStraight(0, s, 0), s, 0};
    return p;
  }
  static Prepared prepare(uint32_t premultiplied, uint32_t straight, uint32_t c) {
    return prepare(premultiplied, straight, c, true);
  }
  static uint32_t apply(uint32_t d, const Prepared& p) {
    if (p.constant) return p.value;
    if (p.s.a == 0) return d;
    return blendStraight(d, p.s, p.keep);
  }
};

struct ArgbCopy {
  using Prepared = ArgbPrepared;
  static Prepared prepare(uint32_t premultiplied, uint32_t straight, uint32_t c, bool exact) {
    WideSource s = exact ? wideFromStraight(straight, c) : wideFromPremultiplied(premultiplied, c);
    Prepared p{false, 0, s, 255 - c};
    // Full coverage writes the colour itself, as a clear does.
    if (c == 255) p = {true, exact ? straight : blendStraight(0, s, 0), s, 0};
    return p;
  }
  static Prepared prepare(uint32_t premultiplied, uint32_t straight, uint32_t c) {
    return prepare(premultiplied, straight, c, true);
  }
  static uint32_t apply(uint32_t d, const Prepared& p) { return p.constant ? p.value : blendStraight(d, p.s, p.keep); }
};

// Span-source colours are premultiplied; straight targets prepare them so.
template <class Op>
typename Op::Prepared prepareSource(uint32_t src, uint32_t c) {
  if constexpr (std::is_same_v<typename Op::Prepared, ArgbPrepared>)
    return Op::prepare(src, 0, c, false);
  else
    return Op::prepare(src, 0, c);
}

template <class Op>
void solidUniform(uint32_t* d, int n, const SolidColor& s, uint32_t cover) {
  typename Op::Prepared p = Op::prepare(s.premultiplied, s.straight, cover);
  if (p.constant) {
    std::fill(d, d + n, p.value);
    return;
  }
  if constexpr (std::is_same_v<Op, PargbOver>) {
    // Single edge pixels are not worth a vector loop's set-up.
    if (n == 1)
      *d = p.value + mulPixel(*d, 255 - (p.value >> 24));
    else
      bestOverLoops().colorRun(d, n, p.value);
    return;
  }
  for (int i = 0; i < n; ++i) d[i] = Op::apply(d[i], p);
}

template <class Op>
void solidCovers(uint32_t* d, int n, const SolidColor& s, const uint8_t* covers) {
  if constexpr (std::is_same_v<Op, PargbOver>) {
    // Without branches: coverage of glyph edges changes from pixel to
    // pixel, too irregularly to predict. Over with the colour at coverage c
    // is s + d (255 - alpha(s)) / 255, where s is the colour times c; at c
    // 0 it leaves d and at 255 it is the colour, as the general loop gives.
    bestOverLoops().colorCovers(d, n, s.premultiplied, covers);
    return;
  }
  // Full coverage recurs inside shapes: it is prepared once.
  const typename Op::Prepared full = Op::prepare(s.premultiplied, s.straight, 255);
  for (int i = 0; i < n; ++i) {
    const uint32_t c = covers[i];
    if (c == 255)
      d[i] = Op::apply(d[i], full);
    else if (c)
      d[i] = Op::apply(d[i], Op::prepare(s.premultiplied, s.straight, c));
  }
}

// Over onto premultiplied pixels needs no branch per pixel: a colour s at
// coverage c is s * c, and s' + d (255 - alpha(s')) / 255 leaves d at c 0
// and is s' itself where s' is opaque.
template <class Op>
void sourceUniform(uint32_t* d, int n, const uint32_t* src, uint32_t cover) {
  if constexpr (std::is_same_v<Op, PargbOver>) {
    bestOverLoops().sourceUniform(d, n, src, cover);
    return;
  }
  for (int i = 0; i < n; ++i) d[i] = Op::apply(d[i], prepareSource<Op>(src[i], cover));
}

template <class Op>
void sourceCovers(uint32_t* d, int n, const uint32_t* src, const uint8_t* covers) {
  if constexpr (std::is_same_v<Op, PargbOver>) {
    bestOverLoops().sourceCovers(d, n, src, covers);
    return;
  }
  for (int i = 0; i < n; ++i)
    if (uint32_t c = covers[i]) d[i] = Op::apply(d[i], prepareSource<Op>(src[i], c));
}

inline uint32_t* nextRow(uint32_t* d, ptrdiff_t strideBytes) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(d) + strideBytes);
}

// The colour is prepared once for the block; a translucent one over
// premultiplied pixels goes to the vector loops.
template <class Op>
void solidBlock(uint32_t* d, ptrdiff_t strideBytes, int rows, int n, const SolidColor& s, uint32_t cover) {
  const typename Op::Prepared p = Op::prepare(s.premultiplied, s.straight, cover);
  if (p.constant) {
    for (int r = 0; r < rows; ++r, d = nextRow(d, strideBytes)) std::fill(d, d + n, p.value);
    return;
  }
  if constexpr (std::is_same_v<Op, PargbOver>) {
    bestOverLoops().colorBlock(d, strideBytes, rows, n, p.value);
    return;
  }
  for (int r = 0; r < rows; ++r, d = nextRow(d, strideBytes))
    for (int i = 0; i < n; ++i) d[i] = Op::apply(d[i], p);
}

template <class Op>
constexpr Kernels kernels() {
  return {&solidUniform<Op>, &solidCovers<Op>, &sourceUniform<Op>, &sourceCovers<Op>, &solidBlock<Op>};
}

constexpr Kernels kPargbOver = kernels<PargbOver>();
constexpr Kernels kPargbCopy = kernels<PargbCopy>();
constexpr Kernels kArgbOver = kernels<ArgbOver>();
constexpr Kernels kArgbCopy = kernels<ArgbCopy>();
constexpr Kernels kRgbOver = kernels<RgbOver>();
constexpr Kernels kRgbCopy = kernels<RgbCopy>();

}  // namespace

const Kernels* kernelsFor(Gdiplus::PixelFormat format, Gdiplus::CompositingMode mode) {
  bool copy = mode == Gdiplus::CompositingModeSourceCopy;
  switch (format) {
    case PixelFormat32bppPARGB:
      return copy ? &kPargbCopy : &kPargbOver;
    case PixelFormat32bppARGB:
      return copy ? &kArgbCopy : &kArgbOver;
    case PixelFormat32bppRGB:
      return copy ? &kRgbCopy : &kRgbOver;
    default:
      return nullptr;
  }
}

void Blitter::paint(uint32_t* line, int32_t y, int32_t x, int32_t len, const uint8_t* covers, uint32_t cover) {
  if (!paint_.source) {
    if (covers)
      k_.solidCovers(line + x, len, solid_, covers);
    else
      k_.solidUniform(line + x, len, solid_, cover);
    return;
  }
  paint_.source->spanAt(x, y, len, colors_);
  if (covers)
    k_.sourceCovers(line + x, len, colors_, covers);
  else
    k_.sourceUniform(line + x, len, colors_, cover);
}

void Blitter::row(int32_t y, const Span* spans, size_t n) {
  uint32_t* line = target_.pixels.row(y);
  if (clip_.isBox()) {
    for (size_t i = 0; i < n; ++i) paint(line, y, spans[i].x, spans[i].len, spans[i].covers, spans[i].cover);
    return;
  }
  const pixman_box32_t *rect, *end;
  clip_.row(y, &rect, &end);
  for (size_t i = 0; i < n && rect != end; ++i) {
    const Span& s = spans[i];
    int32_t sx1 = s.x + s.len;
    // Spans go left to right: rectangles left of this one stay behind,
    // found by a binary search in wide bands.
    rect = std::upper_bound(rect, end, s.x, [](int32_t v, const pixman_box32_t& r) { return v < r.x2; });
    for (const pixman_box32_t* r = rect; r != end && r->x1 < sx1; ++r) {
      int32_t x0 = std::max(s.x, r->x1), x1 = std::min(sx1, r->x2);
      if (x0 < x1) paint(line, y, x0, x1 - x0, s.covers ? s.covers + (x0 - s.x) : nullptr, s.cover);
    }
  }
}

}  // namespace qv::raster
