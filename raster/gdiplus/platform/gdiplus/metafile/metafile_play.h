// What the image calls need of a metafile: its natural size on a surface
// and drawing it onto a parallelogram.
#pragma once

#include "gdiplus/device/graphics_object.h"
#include "gdiplus/metafile/metafile_object.h"

namespace qv {

// The frame's size in the surface's page units (its pixels at the
// picture's resolution, as a bitmap's are at its own).
void naturalSize(const GraphicsObject& g, const play::MetafileData& d, double* w, double* h);

// Plays the picture, or the source rectangle of it (reference-device
// pixels, as its bounds are), onto the corners (top-left, top-right,
// bottom-left) in the surface's world. Records that cannot be played are
// skipped; the metafile keeps the report of the last play.
Gdiplus::Status drawMetafileImage(GpGraphics* graphics, MetafileObject& metafile, const Gdiplus::RectF* sourcePx,
                                  const Gdiplus::PointF corners[3]);

}  // namespace qv
