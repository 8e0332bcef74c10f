// Pens as the raster module strokes them.
#pragma once

#include "gdiplus/device/device.h"
#include "gdiplus/paint/pen_object.h"
#include "gdiplus/raster/raster.h"

namespace qv {

// The pen as it was set: its width counts in whatever space the path is
// stroked in (GdipWidenPath's).
raster::StrokeStyle strokeStyleOf(const PenObject& pen);

// The pen on a surface: its width in world units (penWidthInWorld).
raster::StrokeStyle strokeStyleFor(const PenObject& pen, const DrawContext& ctx);

}  // namespace qv
