// One-line layout and its outline.
#include "gdiplus/text/layout.h"

#include <climits>
#include <cstring>

namespace qv::text {

namespace {

// Places one line of UTF-16 text as glyphs on a baseline and turns the placed line into path
// figures. layoutLine decodes code points, takes their glyphs from the cache and moves a pen in
// world units, then shifts the line by the format's alignments and fills in the Line.
// appendOutline and describeOutline read that Line together with its glyph vector, so both must
// come from the same layoutLine call. appendFigures and describeOutline use the same mapping from
// design units to the page and must be changed together.
double alignFactor(Gdiplus::StringAlignment a) {
  return a == Gdiplus::StringAlignmentCenter ? 0.5 : a == Gdiplus::StringAlignmentFar ? 1.0 : 0.0;
}

// Moves *i on by one unit, or by two for a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 +
// 0x200 = 0x1F600. A lone half, also one whose partner lies beyond units, becomes U+FFFD.
uint32_t nextCodePoint(const WCHAR* text, int units, int* i) {
  uint32_t c = uint16_t(text[*i]);
  ++*i;
  if (c >= 0xD800 && c < 0xDC00 && *i < units) {
    uint32_t d = uint16_t(text[*i]);
    if (d >= 0xDC00 && d < 0xE000) {
      ++*i;
      return 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
    }
  }
  return (c >= 0xD800 && c < 0xE000) ? 0xFFFD : c;
}

bool isSpace(uint32_t c) { return c == ' ' || c == 0xA0 || c == 0x3000; }

// A bar turning the way the glyphs' outer contours turn. Flipping y keeps
// the turn as the eye sees it: a contour clockwise with y up runs down the
// right side, left along the bottom and up the left side of the page.
void addBar(PathData& path, double x0, double x1, double top, double height, bool clockwiseUp) {
  // The tests are negated so that a NaN is turned away along with zero and negative sizes.
  if (!(height > 0) || !(x1 > x0)) return;
  double xa = clockwiseUp ? x1 : x0, xb = clockwiseUp ? x0 : x1;
  const Gdiplus::PointF pts[4] = {
      Gdiplus::PointF(float(xa), float(top)), Gdiplus::PointF(float(xa), float(top + height)),
      Gdiplus::PointF(float(xb), float(top + height)), Gdiplus::PointF(float(xb), float(top))};
  const uint8_t types[4] = {Gdiplus::PathPointTypeStart, Gdiplus::PathPointTypeLine, Gdiplus::PathPointTypeLine,
                            Gdiplus::PathPointTypeLine | Gdiplus::PathPointTypeCloseSubpath};
  path.points.insert(path.points.end(), pts, pts + 4);
  path.types.insert(path.types.end(), types, types + 4);
}

}  // namespace

static void appendFigures(const Line& line, const std::vector<PlacedGlyph>& glyphs, int style, PathData& path);

int textUnits(const WCHAR* text, int length) {
  // The limit is tested before the unit is read, so a string without a NUL is read no further than
  // length.
  int limit = length < 0 ? INT_MAX : length;
  int n = 0;
  while (n < limit && text[n] != 0) ++n;
  return n;
}

void layoutLine(const WCHAR* text, int units, const FamilyData& family, int style, double em,
                const Gdiplus::RectF& rect, const StringFormatObject& format, std::vector<PlacedGlyph>& glyphs,
                Line& line) {
  glyphs.clear();
  const StyledFace& sf = family.forStyle(style);
  line.face = &sf;
  // An em of 16 over 2048 design units gives 1/128, so an advance of 1024 moves the pen by 8.
  line.scale = em / sf.face->emHeight;
  double pen = 0, inked = 0;
  for (int i = 0; i < units;) {
    uint32_t c = nextCodePoint(text, units, &i);
    // One line only: control characters (line breaks, tabs) take no room
    // and draw nothing, rather than showing the face's missing-glyph box.
    if (c < 0x20 || c == 0x7F) continue;
    GlyphRef g = glyphOf(sf, c);
    // Read before g is moved into the vector.
    double advance = g->advance * line.scale;
    glyphs.push_back(PlacedGlyph{std::move(g), pen});
    pen += advance;
    // inked stops after the last glyph that is not a space; pen counts trailing spaces too.
    if (!isSpace(c)) inked = pen;
  }
  double width = (format.flags & Gdiplus::StringFormatFlagsMeasureTrailingSpaces) ? pen : inked;
  double height = units > 0 ? sf.face->lineSpacing * line.scale : 0.0;
  double x = rect.X + (rect.Width - width) * alignFactor(format.align);
  double y = rect.Y + (rect.Height - height) * alignFactor(format.lineAlign);
  // The pens were counted from 0, as the start is known only once the width is.
  for (PlacedGlyph& p : glyphs) p.x += x;
  line.box = Gdiplus::RectF(float(x), float(y), float(width), float(height));
  line.baseline = y + sf.face->cellAscent * line.scale;
  line.fullWidth = pen;
  line.unitsFitted = units;
  line.lines = units > 0 ? 1 : 0;
}

void appendOutline(const Line& line, const std::vector<PlacedGlyph>& glyphs, int style, PathData& path) {
  // A call that runs out of memory leaves the path as it was.
  const size_t before = path.size();
  try {
    appendFigures(line, glyphs, style, path);
  } catch (...) {
    // Shrinking allocates nothing, so the undo cannot itself run out of memory.
    path.points.resize(before);
    path.types.resize(before);
    throw;
  }
  path.startNewFigure = true;
}

bool describeOutline(const Line& line, const std::vector<PlacedGlyph>& glyphs, int style, OutlineRun& run) {
  run.pieces.clear();
  if (style & (Gdiplus::FontStyleUnderline | Gdiplus::FontStyleStrikeout)) return false;
  // appendFigures maps design point (u, v) to (x + u s, baseline - v s).
  const double s = line.scale;
  for (const PlacedGlyph& p : glyphs) {
    const Glyph& g = *p.glyph;
    if (g.points.empty()) continue;
    OutlinePiece piece;
    piece.owner = p.glyph;
    piece.points = g.points.data();
    piece.types = g.types.data();
    piece.count = g.points.size();
    piece.id = g.id;
    piece.place = Matrix2D{s, 0, 0, -s, p.x, line.baseline};
    run.pieces.push_back(std::move(piece));
  }
  return true;
}

static void appendFigures(const Line& line, const std::vector<PlacedGlyph>& glyphs, int style, PathData& path) {
  const double s = line.scale, base = line.baseline;
  size_t total = path.points.size();
  for (const PlacedGlyph& p : glyphs) total += p.glyph->points.size();
  size_t at = path.points.size();
  path.points.resize(total);
  path.types.resize(total);
  for (const PlacedGlyph& p : glyphs) {
    const Glyph& g = *p.glyph;
    Gdiplus::PointF* to = path.points.data() + at;
    for (size_t i = 0; i < g.points.size(); ++i)
      to[i] = Gdiplus::PointF(float(p.x + g.points[i].X * s), float(base - g.points[i].Y * s));
    // An empty vector's data() may be null, which memcpy does not accept even for zero bytes.
    if (!g.types.empty()) std::memcpy(path.types.data() + at, g.types.data(), g.types.size());
    at += g.points.size();
  }
  if (!line.face || glyphs.empty()) return;
  const Face& f = *line.face->face;
  // The bars span the measured box, so trailing spaces are underlined just when the format
  // measures them.
  double x0 = glyphs.front().x, x1 = x0 + line.box.Width;
  bool clockwise = glyphs.front().glyph->clockwise;
  if (style & Gdiplus::FontStyleUnderline) {
    double t = f.underlineThickness * s;
    // The underline position is the middle of the bar, hence the half thickness; the strike-out
    // position is used as its top edge.
    addBar(path, x0, x1, base - f.underlinePosition * s - t / 2, t, clockwise);
  }
  if (style & Gdiplus::FontStyleStrikeout)
    addBar(path, x0, x1, base - f.strikeoutPosition * s, f.strikeoutSize * s, clockwise);
}

}  // namespace qv::text
