// Per-thread storage that one text call borrows: its laid-out glyphs and
// its outline run, emptied after the call and kept grown for the next.
#pragma once

#include <vector>

#include "common/thread_scratch.h"
#include "gdiplus/geometry/outline_run.h"
#include "gdiplus/text/layout.h"

namespace qv::text {

struct GlyphsInUse {
  std::vector<PlacedGlyph>& v = store();
  ~GlyphsInUse() { v.clear(); }
  static std::vector<PlacedGlyph>& store() {
    struct Glyphs;
    std::vector<PlacedGlyph>& g = threadScratch<std::vector<PlacedGlyph>, Glyphs>();
    return g;
  }
};

struct RunInUse {
  OutlineRun& run = store();
  ~RunInUse() { run.pieces.clear(); }
  static OutlineRun& store() {
    struct Run;
    OutlineRun& r = threadScratch<OutlineRun, Run>();
    return r;
  }
};

}  // namespace qv::text
