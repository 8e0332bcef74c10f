/*
 * Strokes each outline of a run once per linear transform and pen, keeps the result in a
 * process-wide cache, and reuses it wherever the same outline appears again. widenPieces looks
 * each piece up through widenedOf, which calls widen on a miss, and hands back pieces that point
 * into the cached arrays. widenRun builds on it and also writes the placed points out as one path.
 * Cached entries are shared and const, so a piece stays valid for as long as it holds its owner.
 */
#include "gdiplus/raster/widened_outlines.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>

#include "common/hash_mix.h"
#include "common/shared_cache.h"
#include "common/thread_scratch.h"
#include "gdiplus/raster/pen_space.h"

namespace qv::raster {

namespace {

// Counted in the units widenedOf reports, points plus 16 for each entry, not in bytes: 4 << 20 is
// 4,194,304.
constexpr size_t kMaxPointsKept = size_t(4) << 20;

// points and types run in parallel. The id is new for each widening, so caches keyed by outline id
// tell the widened shape from its source.
struct Widened {
  std::vector<Gdiplus::PointF> points;  // relative to the outline's origin
  std::vector<uint8_t> types;
  uint64_t id = 0;
  bool usable = false;  // false: the stroke failed; widen the path instead
};

// The translation is left out on purpose, so one glyph at many positions shares an entry. Dashes
// are left out too, which is sound only because widenPieces refuses dashed styles before any
// look-up.
struct Key {
  uint64_t id;
  double m11, m12, m21, m22;
  double width, miterLimit, tolerance;
  int32_t join, startCap, endCap;
  bool operator==(const Key& o) const {
    return id == o.id && m11 == o.m11 && m12 == o.m12 && m21 == o.m21 && m22 == o.m22 && width == o.width &&
           miterLimit == o.miterLimit && tolerance == o.tolerance && join == o.join && startCap == o.startCap &&
           endCap == o.endCap;
  }
};

struct KeyHash {
  size_t operator()(const Key& k) const {
    uint64_t h = hashSeed(k.id);
    for (double v : {k.m11, k.m12, k.m21, k.m22, k.width, k.miterLimit, k.tolerance}) h = hashMix(h, v);
    // Join, start cap and end cap take one byte each: 2, 1 and 3 pack to 0x030102. Larger values
    // would overlap and merely collide, since equality compares the full fields.
    return hashFinish(hashMix(
        h, uint64_t(uint32_t(k.join)) | (uint64_t(uint32_t(k.startCap)) << 8) | (uint64_t(uint32_t(k.endCap)) << 16)));
  }
};

using WidenedRef = std::shared_ptr<const Widened>;

SharedCache<Key, WidenedRef, KeyHash>& store() {
  static auto* s = new SharedCache<Key, WidenedRef, KeyHash>(kMaxPointsKept);  // lives to the end of the process
  return *s;
}

// The piece's outline under the linear part of its placement, widened.
WidenedRef widen(const OutlinePiece& piece, const StrokeStyle& style, double tolerance) {
  auto w = std::make_shared<Widened>();
  w->id = newOutlineId();
  struct Outline;
  PathData& outline = threadScratch<PathData, Outline>();
  outline.points.resize(piece.count);
  outline.types.assign(piece.types, piece.types + piece.count);
  const Matrix2D& m = piece.place;
  // Only the linear part is applied, in double before narrowing to float. With a scale of 2, point
  // (3, 1) becomes (6, 2) wherever the piece lies; dx and dy are added by the callers.
  for (size_t i = 0; i < piece.count; ++i) {
    const double u = piece.points[i].X, v = piece.points[i].Y;
    outline.points[i] = Gdiplus::PointF(float(u * m.m11 + v * m.m21), float(u * m.m12 + v * m.m22));
  }
  ScratchContours stroked;
  // Both matrices are identity because the points are mapped already. A failed stroke still
  // returns an entry, with usable false, so the failure can be cached like a result.
  if (strokeOutline(outline, Matrix2D(), style, Matrix2D(), tolerance, &*stroked) != Gdiplus::Ok) return w;
  appendPolygons(*stroked, w->points, w->types);
  w->usable = true;
  return w;
}

WidenedRef widenedOf(const OutlinePiece& piece, const StrokeStyle& style, double tolerance) {
  const Matrix2D& m = piece.place;
  const Key key{piece.id,
                m.m11,
                m.m12,
                m.m21,
                m.m22,
                style.width,
                style.miterLimit,
                tolerance,
                int32_t(style.join),
                int32_t(style.startCap),
                int32_t(style.endCap)};
  // The extra 16 gives empty and failed entries a cost as well; without it they would count
  // nothing towards the bound.
  return store().get(
      key, [&] { return widen(piece, style, tolerance); }, [](const WidenedRef& w) { return w->points.size() + 16; });
}

}  // namespace

void appendPolygons(const Contours& outline, std::vector<Gdiplus::PointF>& points, std::vector<uint8_t>& types) {
  points.reserve(points.size() + outline.points.size());
  types.reserve(types.size() + outline.points.size());
  for (const Contours::Figure& f : outline.figures) {
    if (f.end - f.begin < 2) continue;
    for (uint32_t i = f.begin; i < f.end; ++i) {
      points.push_back(Gdiplus::PointF(float(outline.points[i].x), float(outline.points[i].y)));
      types.push_back(i == f.begin ? uint8_t(Gdiplus::PathPointTypeStart) : uint8_t(Gdiplus::PathPointTypeLine));
    }
    // The skip above guarantees that this figure pushed at least two types, so back() is its own
    // last point. Four points give 0, 1, 1, 0x81.
    types.back() |= uint8_t(Gdiplus::PathPointTypeCloseSubpath);
  }
}

// On false, out may already hold some pieces, so the caller must discard it. On success it can
// have fewer pieces than run, as empty outlines are dropped.
bool widenPieces(const OutlineRun& run, const StrokeStyle& style, double tolerance, OutlineRun& out) {
  out.pieces.clear();
  // Dashes run along the whole path, not one glyph at a time.
  if (style.dashed()) return false;
  out.pieces.reserve(run.pieces.size());
  for (const OutlinePiece& piece : run.pieces) {
    WidenedRef w = widenedOf(piece, style, tolerance);
    if (!w->usable) return false;
    if (w->points.empty()) continue;
    OutlinePiece placed;
    placed.points = w->points.data();
    placed.types = w->types.data();
    placed.count = w->points.size();
    placed.id = w->id;
    // The linear part is already in the cached points; applying it again here would scale them
    // twice.
    placed.place = Matrix2D::translation(piece.place.dx, piece.place.dy);
    // Moving the reference leaves the Widened object where it is, so the pointers taken above stay
    // good.
    placed.owner = std::move(w);
    out.pieces.push_back(std::move(placed));
  }
  return true;
}

bool widenRun(const OutlineRun& run, const StrokeStyle& style, double tolerance, size_t maxPoints, PathData& path) {
  auto made = std::make_shared<PathRun>();
  if (!widenPieces(run, style, tolerance, made->run)) return false;
  size_t total = 0;
  for (const OutlinePiece& piece : made->run.pieces) total += piece.count;
  // Checked before anything of this size is reserved.
  if (total > maxPoints) return false;
  made->points.reserve(total);
  made->types.reserve(total);
  for (const OutlinePiece& piece : made->run.pieces) {
    for (size_t i = 0; i < piece.count; ++i) {
      const float x = float(piece.place.dx + piece.points[i].X), y = float(piece.place.dy + piece.points[i].Y);
      // A sum beyond float range turns infinite in the cast, and the whole run is then refused.
      if (!std::isfinite(x) || !std::isfinite(y)) return false;
      made->points.push_back(Gdiplus::PointF(x, y));
    }
    made->types.insert(made->types.end(), piece.types, piece.types + piece.count);
  }
  PathData widened;
  widened.fillMode = Gdiplus::FillModeWinding;
  // Copied, not moved, because the PathRun keeps the same arrays beside its pieces.
  widened.points = made->points;
  widened.types = made->types;
  widened.startNewFigure = true;
  widened.run = std::move(made);
  // run may belong to path itself, as in GdipWidenPath, so path is replaced only after the last
  // read of run.
  path = std::move(widened);
  return true;
}

bool strokeWidensInWorld(const Matrix2D& toDevice, const StrokeStyle& style, double deviceTolerance,
                         double* tolerance) {
  // As penSpaceFor decides it: world space is the pen's space when the pen
  // needs no widening to a pixel along either axis of its device ellipse.
  double largest, smallest;
  stretches(toDevice, &largest, &smallest);
  // The negated comparisons also turn away NaN. A width of 3 under a smallest stretch of 0.5
  // covers 1.5 pixels and passes.
  if (!(style.width > 0) || !std::isfinite(style.width) || !(style.width * smallest >= 1 - kThinPenSlack)) return false;
  *tolerance = deviceTolerance / (largest > 1e-300 ? largest : 1.0);
  // Dividing by the largest stretch keeps the error within the device tolerance in every
  // direction: 0.25 under a stretch of 2 gives 0.125.
  return std::isfinite(*tolerance) && *tolerance > 0;
}

size_t cachedWidenedCount() { return store().size(); }

}  // namespace qv::raster
