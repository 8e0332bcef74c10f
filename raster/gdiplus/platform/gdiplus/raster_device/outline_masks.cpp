#include "raster_device/outline_masks.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "geometry/flatten.h"
#include "geometry/path_data.h"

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

uint64_t bitsOf(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

struct KeyHash {
  size_t operator()(const Key& k) const {
    uint64_t h = k.id * 0x9E3779B97F4A7C15ull;
    for (double v : {k.m11, k.m12, k.m21, k.m22}) h = (h ^ bitsOf(v)) * 0x100000001B3ull + (h >> 29);
    h ^= (uint64_t(k.phaseX) << 16) | (uint64_t(k.phaseY) << 8) | k.rule;
    return size_t(h * 0xBF58476D1CE4E5B9ull >> 7);
  }
};

using MaskRef = std::shared_ptr<const raster::CoverageMask>;

struct Store {
  std::mutex lock;
  std::unordered_map<Key, MaskRef, KeyHash> masks;
  size_t bytes = 0;
};

Store& store() {
  static Store* s = new Store();  // lives to the end of the process: masks may be used while it ends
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
  thread_local PathData outline;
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
  const Key key{piece.id, linear.m11, linear.m12, linear.m21, linear.m22, uint8_t(phaseX), uint8_t(phaseY),
                uint8_t(rule == raster::FillRule::Winding ? 1 : 0)};
  Store& s = store();
  {
    std::lock_guard<std::mutex> hold(s.lock);
    auto it = s.masks.find(key);
    if (it != s.masks.end()) return it->second->width < 0 ? nullptr : it->second;
  }
  // Rasterised outside the lock: another surface may do the same meanwhile,
  // and the first mask stored is kept.
  const Matrix2D at{linear.m11, linear.m12, linear.m21, linear.m22, double(phaseX) / kMaskPhases,
                    double(phaseY) / kMaskPhases};
  MaskRef made = rasterize(piece, at, rule);
  {
    std::lock_guard<std::mutex> hold(s.lock);
    const size_t bytes = made->bytes() + sizeof(Key) + 32;
    if (s.bytes + bytes > kMaxBytes) {
      s.masks.clear();
      s.bytes = 0;
    }
    auto ins = s.masks.emplace(key, made);
    if (ins.second) s.bytes += bytes;
    made = ins.first->second;
  }
  return made->width < 0 ? nullptr : made;
}

size_t cachedMaskCount() {
  Store& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  return s.masks.size();
}

}  // namespace qv
