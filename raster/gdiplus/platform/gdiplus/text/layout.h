// Laying out one line of text: typographic (no margins), linear advances,
// no kerning, placed in the layout rectangle by the format's alignments.
// A rectangle of zero width or height places the line about its corner
// (near: from it, centre: around it, far: up to it) and never wraps.
#pragma once

#include <vector>

#include "gdiplus/geometry/path_data.h"
#include "gdiplus/text/glyph_cache.h"
#include "gdiplus/text/text_objects.h"

namespace qv::text {

struct PlacedGlyph {
  GlyphRef glyph;
  double x;  // pen position along the baseline, world units
};

struct Line {
  Gdiplus::RectF box;    // the measured box
  double baseline = 0;   // y of the baseline
  double scale = 0;      // world units per design unit
  double fullWidth = 0;  // advance of every glyph, trailing spaces included
  int unitsFitted = 0;   // UTF-16 units laid out
  int lines = 0;
  const StyledFace* face = nullptr;
};

// Units of text before its first NUL, reading at most `length` units (all
// up to the NUL when length is -1). Callers have refused length < -1.
int textUnits(const WCHAR* text, int length);

// Lays out `units` units of text in the family at `em` world units.
// glyphs is reused storage: once it has grown, layout allocates nothing
// for glyphs already cached. May throw std::bad_alloc.
void layoutLine(const WCHAR* text, int units, const FamilyData& family, int style, double em,
                const Gdiplus::RectF& rect, const StringFormatObject& format, std::vector<PlacedGlyph>& glyphs,
                Line& line);

// The run of the glyphs that appendOutline adds, one piece per glyph with
// an outline, replacing run's pieces. False when the outline also holds
// bars (underline, strike-out), which are no glyph's.
bool describeOutline(const Line& line, const std::vector<PlacedGlyph>& glyphs, int style, OutlineRun& run);

// Appends the laid-out glyph outlines (and the underline and strike-out
// bars the style asks for) to the path as closed figures.
void appendOutline(const Line& line, const std::vector<PlacedGlyph>& glyphs, int style, PathData& path);

}  // namespace qv::text
