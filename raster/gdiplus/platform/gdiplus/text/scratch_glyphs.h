// Per-thread storage that one text call borrows: its laid-out glyphs and
// its outline run, emptied after the call and kept grown for the next.
#pragma once

#include <vector>

#include "geometry/outline_run.h"
#include "text/layout.h"

namespace qv::text {

struct GlyphsInUse {
  std::vector<PlacedGlyph>& v = store();
  ~GlyphsInUse() { v.clear(); }
  static std::vector<PlacedGlyph>& store() {
    thread_local std::vector<PlacedGlyph> g;
    return g;
  }
};

struct RunInUse {
  OutlineRun& run = store();
  ~RunInUse() { run.pieces.clear(); }
  static OutlineRun& store() {
    thread_local OutlineRun r;
    return r;
  }
};

}  // namespace qv::text
