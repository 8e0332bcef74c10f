// The two exported functions of the resource cache.
#include "cache/cache_impl.h"
#include "exports/qvgdiplus.h"

extern "C" {

QV_EXPORT QVGdiPlusCache* CreateGdiPlusCache(QVGdiPlus* facade, uint32_t pens, uint32_t solidBrushes,
                                             uint32_t hatchBrushes, uint32_t patternBrushes, uint32_t bitmaps,
                                             uint32_t fonts) {
  // Filled by position: all six fields are uint32_t, so a swapped pair would still compile.
  QVCacheCapacities capacities = {pens, solidBrushes, hatchBrushes, patternBrushes, bitmaps, fonts};
  return QVGdiPlusCacheImpl::Create(facade, capacities);
}

QV_EXPORT bool DestroyGdiPlusCache(QVGdiPlusCache* cache) {
  if (!cache) return false;
  // The virtual destructor releases the entries through the facade, which must still exist; the
  // class's own operator delete then frees the block.
  delete cache;
  return true;
}

}  // extern "C"
