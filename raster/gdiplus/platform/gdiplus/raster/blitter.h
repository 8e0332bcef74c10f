// Where the scan converters' coverage goes: spans of one row are cut by
// the clip's rectangles and composited with the paint onto the target.
// The compositing loops are chosen once per drawing call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gdiplus/raster/clip_rows.h"
#include "gdiplus/raster/raster.h"

namespace qv::raster {

// Coverage of pixels [x, x + len) of a row: one value for all of them, or
// one per pixel.
struct Span {
  int32_t x;
  int32_t len;
  const uint8_t* covers;  // null: every pixel has `cover`
  uint32_t cover;
};

struct SolidColor {
  uint32_t premultiplied;
  uint32_t straight;
};

// The compositing loops of one target format and mode.
struct Kernels {
  void (*solidUniform)(uint32_t* d, int n, const SolidColor& s, uint32_t cover);
  void (*solidCovers)(uint32_t* d, int n, const SolidColor& s, const uint8_t* covers);
  void (*sourceUniform)(uint32_t* d, int n, const uint32_t* src, uint32_t cover);
  void (*sourceCovers)(uint32_t* d, int n, const uint32_t* src, const uint8_t* covers);
  // Pixels [0, n) of rows rows, strideBytes apart, all at cover.
  void (*solidBlock)(uint32_t* d, ptrdiff_t strideBytes, int rows, int n, const SolidColor& s, uint32_t cover);
};

// Null for a format the raster module cannot draw into.
const Kernels* kernelsFor(Gdiplus::PixelFormat format, Gdiplus::CompositingMode mode);

class Blitter {
 public:
  // colors holds at least the clip's width of pixels (for span sources).
  Blitter(const Target& target, const Kernels& kernels, const Paint& paint, ClipRows& clip, uint32_t* colors)
      : target_(target),
        k_(kernels),
        paint_(paint),
        clip_(clip),
        colors_(colors),
        solid_{paint.premultiplied, paint.straight} {}

  // Spans of row y, sorted by x, not overlapping, inside the clip's bounds.
  void row(int32_t y, const Span* spans, size_t n);

 private:
  void paint(uint32_t* line, int32_t y, int32_t x, int32_t len, const uint8_t* covers, uint32_t cover);

  const Target& target_;
  const Kernels& k_;
  const Paint& paint_;
  ClipRows& clip_;
  uint32_t* colors_;
  SolidColor solid_;
};

}  // namespace qv::raster
