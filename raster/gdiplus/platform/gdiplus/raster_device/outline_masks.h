// The process's cache of outline coverage: for an outline (by its id), the
// linear part of its outline-to-device matrix, a subpixel phase and a fill
// rule, the mask a fill of the outline there gives. Bounded by bytes (a
// shard that fills starts afresh, see common/shared_cache.h), and masks
// already handed out stay valid. Safe under concurrent surfaces; repeated
// look-ups on a thread take no lock.
#pragma once

#include <cstdint>
#include <memory>

#include "gdiplus/geometry/outline_run.h"
#include "gdiplus/raster/coverage_mask.h"

namespace qv {

// Phases per pixel on each axis: a mask is drawn at most 1/16 pixel from
// where the outline lies.
constexpr int kMaskPhases = 8;

// Masks wider or higher than this are not kept; such outlines are filled
// as paths.
constexpr int32_t kMaxMaskSide = 384;

// The mask of piece's outline mapped by `linear` (its translation unused)
// and moved by (phaseX, phaseY) / kMaskPhases pixels. Null when the mask
// would be too large or the outline cannot be rasterised; the caller fills
// the path instead. Throws bad_alloc.
std::shared_ptr<const raster::CoverageMask> outlineMask(const OutlinePiece& piece, const Matrix2D& linear, int phaseX,
                                                        int phaseY, raster::FillRule rule);

// Masks held now (for tests).
size_t cachedMaskCount();

}  // namespace qv
