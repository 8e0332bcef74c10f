// Nearest-neighbour scaling of premultiplied pixels onto a premultiplied
// target without a transfer per pixel: which source column and row each
// destination column and row samples is asked of pixman once per draw (so
// the pixels are those its nearest filter gives), then rows are gathered
// through the column table, a source row gathered once for all the rows
// that repeat it, and composited with the source-over loops.
#pragma once

#include <pixman.h>

#include <cstdint>

namespace qv {

struct NearestDraw {
  const uint32_t* bits;              // premultiplied: no channel above alpha
  int width, height, stride;         // stride in bytes
  bool opaque;                       // every pixel has alpha 255
  uint32_t maskAlpha;                // constant opacity, 255 for none
  const pixman_transform* toSource;  // device to source, axis-aligned
};

// Source over of the scaled source into target pixels [x0, x1) x [y0, y1)
// (device pixel (x, y) samples the source at toSource (x + 1/2, y + 1/2)).
// False, with nothing drawn, when memory for the tables cannot be had.
bool drawNearest(const NearestDraw& d, uint32_t* targetRow0, int32_t targetStride, int x0, int y0, int x1, int y1);

}  // namespace qv
