// How a surface's clip came to be, in the terms it was set in. Each step
// combined one shape with the clip before it, under the world-to-device
// matrix of that moment; the device pixels kept beside it (the settings'
// clip) are what the steps evaluate to. The raster device cuts by the
// pixels; a recording device writes the steps, each with its matrix.
// Steps are immutable and shared, so saving a state copies a pointer.
#pragma once

#include <memory>

#include "gdiplus/geometry/matrix2d.h"
#include "gdiplus/geometry/path_data.h"
#include "gdiplus/region/region_shape.h"
#include "gdiplustypes.h"

namespace qv {

struct ClipStep {
  enum class Kind : uint8_t {
    Rect,       // `rect`, world coordinates
    Path,       // `path`, world coordinates, by its fill mode
    Region,     // a platform region, `shape` in world coordinates
    Pixels,     // device pixels (a GDI region, another surface's clip):
                // `shape` holds them under the identity
    Translate,  // the clip moved by (dx, dy) world units
  };
  Kind kind = Kind::Rect;
  Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace;  // unused by Translate
  Matrix2D worldToDevice;                                   // world, page unit and page scale when taken
  RegionShape shape;                                        // the step's operand as a region (all but Translate)
  Gdiplus::RectF rect;
  PathData path;
  double dx = 0, dy = 0;
  std::shared_ptr<const ClipStep> before;  // null: the infinite clip
};

// The last step taken; null while the clip is infinite by reset or start.
using ClipSteps = std::shared_ptr<const ClipStep>;

}  // namespace qv
