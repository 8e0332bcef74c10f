#include "gdiplus/raster_device/outline_masks.h"

#include <cstring>

#include "common/hash_mix.h"
#include "common/shared_cache.h"
#include "common/thread_scratch.h"
#include "gdiplus/geometry/flatten.h"
#include "gdiplus/geometry/path_data.h"

namespace qv {

namespace {

constexpr size_t kMaxBytes = size_t(32) << 20;

struct Key {
  uint64_t id;
  double m11, m12, m21, m22;
  uint8_t phaseX, phaseY, rule;
  bool operator==(const Key& o) const {
    return id == o.id && m11 == o.m11 && m12 == o.m12 && m21 == o.m21 && m22 == o.m22 && phaseX == o.phaseX &&
           phaseY == o.phaseY && rule == o.rule;
  }
};

struct KeyHash {
  size_t operator()(const Key& k) const {
    uint64_t h = hashSeed(k.id);
    for (double v : {k.m11, k.m12, k.m21, k.m22}) h = hashMix(h, v);
    return hashFinish(hashMix(h, (uint64_t(k.phaseX) << 16) | (uint64_t(k.phaseY) << 8) | k.rule));
  }
};

using MaskRef = std::shared_ptr<const raster::CoverageMask>;

SharedCache<Key, MaskRef, KeyHash>& store() {
  // Lives to the end of the process: masks may be used while it ends.
  static auto* s = new SharedCache<Key, MaskRef, KeyHash>(kMaxBytes);
  return *s;
}

// Masks that could not be made are kept as this empty one with a width of
// -1, so that the outline is not flattened again at every call.
MaskRef refusedMask() {
  static const MaskRef refused = [] {
    auto m = std::make_shared<raster::CoverageMask>();
    m->width = -1;
    return MaskRef(m);
  }();
  return refused;
}

MaskRef rasterize(const OutlinePiece& piece, const Matrix2D& at, raster::FillRule rule) {
  struct Outline;
  PathData& outline = threadScratch<PathData, Outline>();
  outline.points.assign(piece.points, piece.points + piece.count);
  outline.types.assign(piece.types, piece.types + piece.count);
  raster::ScratchContours shape;
  flattenPath(outline, at, kFlatness, &*shape);
  auto mask = std::make_shared<raster::CoverageMask>();
  if (raster::rasterizeMask(*shape, rule, kMaxMaskSide, mask.get()) != Gdiplus::Ok) return refusedMask();
  return mask;
}

}  // namespace

MaskRef outlineMask(const OutlinePiece& piece, const Matrix2D& linear, int phaseX, int phaseY, raster::FillRule rule) {
  const Key key{piece.id,   linear.m11,      linear.m12,      linear.m21,
                linear.m22, uint8_t(phaseX), uint8_t(phaseY), uint8_t(rule == raster::FillRule::Winding ? 1 : 0)};
  // Rasterised outside the cache's locks: another surface may do the same
  // meanwhile, and the first mask stored is kept.
  MaskRef mask = store().get(
      key,
      [&] {
        const Matrix2D at{
            linear.m11, linear.m12, linear.m21, linear.m22, double(phaseX) / kMaskPhases, double(phaseY) / kMaskPhases};
        return rasterize(piece, at, rule);
      },
      [](const MaskRef& m) { return m->bytes() + sizeof(Key) + 32; });
  return mask->width < 0 ? nullptr : mask;
}

size_t cachedMaskCount() { return store().size(); }

}  // namespace qv
