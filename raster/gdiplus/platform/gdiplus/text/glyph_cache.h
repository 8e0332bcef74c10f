// The per-process glyph cache: for a styled face and a code point, the
// glyph's linear advance and its unhinted outline in design units (y up),
// as path figures of lines and cubic Béziers. Outlines are kept unscaled,
// so one entry serves every size. Bounded (common/shared_cache.h): a shard
// that fills starts afresh; entries already handed out stay valid (shared
// ownership). Repeated look-ups on a thread take no lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gdiplus/text/family.h"
#include "gdiplustypes.h"

namespace qv::text {

struct Glyph {
  float advance = 0;                    // design units
  std::vector<Gdiplus::PointF> points;  // design units, y up
  std::vector<uint8_t> types;           // PathPointType bytes, figures closed
  // Outer contours run clockwise with y up (TrueType's rule; PostScript
  // outlines run the other way). Bars drawn with the glyphs follow it, so
  // that where they overlap a winding fill adds rather than cancels.
  bool clockwise = true;
  uint64_t id = 0;  // the outline's id (geometry/outline_run.h)
};

using GlyphRef = std::shared_ptr<const Glyph>;

// Never null: a glyph FreeType cannot load is an empty one with no advance.
// May throw std::bad_alloc.
GlyphRef glyphOf(const StyledFace& face, uint32_t codePoint);

// Entries held now (for tests).
size_t cachedGlyphCount();

}  // namespace qv::text
