#include "gdiplus/geometry/outline_run.h"

#include <atomic>

#include "gdiplus/geometry/path_data.h"

namespace qv {

uint64_t newOutlineId() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

const OutlineRun* currentRun(const PathData& path) {
  const PathRun* r = path.run.get();
  if (!r || r->points.size() != path.points.size() || r->types.size() != path.types.size()) return nullptr;
  if (path.points.empty()) return nullptr;
  // Bytewise: a point rewritten with the same value still matches, which is
  // all that matters here.
  if (std::memcmp(r->points.data(), path.points.data(), path.points.size() * sizeof(Gdiplus::PointF)) != 0 ||
      std::memcmp(r->types.data(), path.types.data(), path.types.size()) != 0)
    return nullptr;
  return &r->run;
}

}  // namespace qv
