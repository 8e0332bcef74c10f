// Loading glyphs through FreeType and keeping them.
#include "gdiplus/text/glyph_cache.h"

#include "gdiplus/geometry/outline_run.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <mutex>

#include "common/hash_mix.h"
#include "common/shared_cache.h"

namespace qv::text {

namespace {

// Turns a styled face and a code point into a shared, unscaled outline and keeps it for the next
// request. glyphOf packs the face pointer, the code point and the synthetic styles into a key. On
// a miss the cache runs load, which has FreeType fill the face's glyph slot, applies synthetic
// bold and then the slant to it, and walks the contours through the Sink callbacks into a Glyph.
// The text lock has to cover the whole of load, since the next FT_Load_Glyph on the same face
// overwrites that slot.
constexpr size_t kMaxGlyphs = 16384;

struct Key {
  const Face* face;
  uint32_t codePoint;
  uint8_t synth;
  bool operator==(const Key& o) const { return face == o.face && codePoint == o.codePoint && synth == o.synth; }
};

struct KeyHash {
  size_t operator()(const Key& k) const {
    // The style bits take the low byte below the code point, so U+0041 in bold italic contributes
    // 0x4103 and its plain form 0x4100.
    return hashFinish(
        hashMix(hashSeed(uint64_t(reinterpret_cast<uintptr_t>(k.face))), (uint64_t(k.codePoint) << 8) | k.synth));
  }
};

SharedCache<Key, GlyphRef, KeyHash>& cache() {
  static auto* c = new SharedCache<Key, GlyphRef, KeyHash>(kMaxGlyphs);  // lives to the end of the process
  return *c;
}

// Decomposition callbacks: conics become cubics (exactly), every contour
// a closed figure.
struct Sink {
  Glyph* g;
  FT_Vector last{0, 0};
  bool open = false;
  // FreeType reports no end of a contour, so the close flag goes on the last point added, either
  // when the next contour starts or once more after the walk. open keeps the first moveTo from
  // closing anything.
  void close() {
    if (open && !g->types.empty()) g->types.back() |= Gdiplus::PathPointTypeCloseSubpath;
    open = false;
  }
  void add(double x, double y, uint8_t type) {
    g->points.push_back(Gdiplus::PointF(float(x), float(y)));
    g->types.push_back(type);
  }
};

int moveTo(const FT_Vector* to, void* user) {
  auto* s = static_cast<Sink*>(user);
  s->close();
  s->add(to->x, to->y, Gdiplus::PathPointTypeStart);
  s->last = *to;
  s->open = true;
  return 0;
}
int lineTo(const FT_Vector* to, void* user) {
  auto* s = static_cast<Sink*>(user);
  s->add(to->x, to->y, Gdiplus::PathPointTypeLine);
  s->last = *to;
  return 0;
}
// A quadratic equals the cubic whose controls lie two thirds of the way from each end to c. From
// (0,0) over (30,60) to (60,0) they are (20,40) and (40,40).
int conicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
  auto* s = static_cast<Sink*>(user);
  double x0 = s->last.x, y0 = s->last.y;
  s->add(x0 + 2.0 / 3.0 * (c->x - x0), y0 + 2.0 / 3.0 * (c->y - y0), Gdiplus::PathPointTypeBezier);
  s->add(to->x + 2.0 / 3.0 * (c->x - to->x), to->y + 2.0 / 3.0 * (c->y - to->y), Gdiplus::PathPointTypeBezier);
  s->add(to->x, to->y, Gdiplus::PathPointTypeBezier);
  s->last = *to;
  return 0;
}
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* s = static_cast<Sink*>(user);
  s->add(c1->x, c1->y, Gdiplus::PathPointTypeBezier);
  s->add(c2->x, c2->y, Gdiplus::PathPointTypeBezier);
  s->add(to->x, to->y, Gdiplus::PathPointTypeBezier);
  s->last = *to;
  return 0;
}

std::shared_ptr<Glyph> load(const StyledFace& sf, uint32_t codePoint) {
  auto g = std::make_shared<Glyph>();
  g->id = newOutlineId();
  auto f = static_cast<FT_Face>(sf.face->ftFace);
  FT_UInt index = FT_Get_Char_Index(f, codePoint);
  if (FT_Load_Glyph(f, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return g;
  FT_GlyphSlot slot = f->glyph;
  g->advance = float(slot->metrics.horiAdvance);  // unscaled, unhinted: design units
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return g;
  FT_Outline* o = &slot->outline;
  // An undecided orientation counts as clockwise too; an outline without points keeps the default.
  if (o->n_points > 0) g->clockwise = FT_Outline_Get_Orientation(o) != FT_ORIENTATION_POSTSCRIPT;
  if (sf.synthBold) {
    // Widens the strokes by a 32nd of the em, half of it to each side, and
    // the advance with it, so that the glyphs keep their spacing.
    FT_Pos strength = FT_Pos(sf.face->emHeight) / 32;
    // An em height of 2048 gives a strength of 64, and the advance grows by the same 64.
    FT_Outline_Embolden(o, strength);
    g->advance += float(strength);
  }
  if (sf.synthItalic) {
    FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};  // x += 0.22 y (about 12 degrees)
    FT_Outline_Transform(o, &shear);
  }
  FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
  Sink sink{g.get()};
  // A walk that stops halfway leaves a partial figure, so points and types are emptied together;
  // the advance stays, and the glyph still takes its room.
  if (FT_Outline_Decompose(o, &funcs, &sink) != 0) {
    g->points.clear();
    g->types.clear();
    return g;
  }
  sink.close();
  return g;
}

}  // namespace

GlyphRef glyphOf(const StyledFace& face, uint32_t codePoint) {
  const Key key{face.face, codePoint, uint8_t((face.synthBold ? 1 : 0) | (face.synthItalic ? 2 : 0))};
  return cache().get(
      key,
      [&]() -> GlyphRef {
        // FreeType faces are not safe for concurrent use.
        std::lock_guard<std::mutex> lock(textLock());
        return load(face, codePoint);
      },
      [](const GlyphRef&) { return size_t(1); });
}

size_t cachedGlyphCount() { return cache().size(); }

}  // namespace qv::text
