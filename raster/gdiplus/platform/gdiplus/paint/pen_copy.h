// Copying a pen's settings (PenObject is not copyable: it is a handle-table
// object). A field added to PenObject must be added here, or clones and the
// draw-time copies of a pen lose it.
#pragma once

#include "gdiplus/paint/pen_object.h"

namespace qv {

inline void copyPenSettings(const PenObject& from, PenObject& to) {
  to.color = from.color;
  to.width = from.width;
  to.unit = from.unit;
  to.startCap = from.startCap;
  to.endCap = from.endCap;
  to.dashCap = from.dashCap;
  to.lineJoin = from.lineJoin;
  to.miterLimit = from.miterLimit;
  to.dashStyle = from.dashStyle;
  to.dashPattern = from.dashPattern;
  to.dashOffset = from.dashOffset;
  to.alignment = from.alignment;
}

}  // namespace qv
